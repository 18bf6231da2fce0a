// A whole game run for the end-to-end tests: a temporary folder with the data
// linked in, an optional velkar.cfg, a DRUSK_INPUT script, and the trace,
// digest and console log read back afterwards.
#pragma once
#include <gtest/gtest.h>

#include "formats/config_block.h"
#include "run_script.h"
#include "support/run_program.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace menu_run {

// Escape taps skip the loading screen and the splash, then the cursor is
// pushed into the top-left corner of the 800 x 600 menus at frame 1000.
inline std::string SkipToMainMenu() {
    return e2e_script::SkipIntroTaps() + "1000 mouserel -3000 -3000\n";
}

// A left click at (x, y) of the screen: the cursor goes to the corner first,
// then to the point, and the button goes down 8 frames later, up 2 after.
inline std::string ClickAt(int frame, int x, int y) {
    return std::to_string(frame) + " mouserel -3000 -3000\n" + std::to_string(frame + 2) + " mouserel " +
           std::to_string(x) + " " + std::to_string(y) + "\n" + std::to_string(frame + 10) +
           " buttondown 0\n" + std::to_string(frame + 12) + " buttonup 0\n";
}

using e2e_script::QuitAt;

// The settings record with both players moved and aimed by the computer.
inline ConfigBlock ComputerPlayerConfig() {
    ConfigBlock cfg;
    ConfigBlock_SetDefaults(cfg);
    cfg.moveMethod[0] = 5;
    cfg.aimMethod[0] = 5;
    cfg.moveMethod[1] = 5;
    cfg.aimMethod[1] = 5;
    return cfg;
}

// One frame of the trace: its number and its records in drawing order.
struct TraceFrame {
    int number = -1;
    std::vector<std::string> records;

    bool HasText(const std::string& text) const {
        for (const std::string& r : records)
            if (r.rfind("text ", 0) == 0 && r.size() > text.size() &&
                r.compare(r.size() - text.size(), text.size(), text) == 0 &&
                r[r.size() - text.size() - 1] == ' ')
                return true;
        return false;
    }
    bool HasRecord(const std::string& record) const {
        for (const std::string& r : records)
            if (r == record) return true;
        return false;
    }
    // A record that starts with the prefix (e.g. "text small 116 194.5").
    bool HasRecordStarting(const std::string& prefix) const {
        for (const std::string& r : records)
            if (r.rfind(prefix, 0) == 0) return true;
        return false;
    }
    bool HasTexture(const std::string& name) const {
        for (const std::string& r : records)
            if (r.rfind("quad ", 0) == 0 && r.size() > name.size() &&
                r.compare(r.size() - name.size(), name.size(), name) == 0 &&
                r[r.size() - name.size() - 1] == ' ')
                return true;
        return false;
    }
};

using e2e_script::DigestLine;
using e2e_script::ParseDigest;

struct GameRun {
    std::string dir;
    int exitCode = -1;
    bool timedOut = false;
    std::string stderrText;
    std::vector<TraceFrame> trace;
    std::vector<DigestLine> digest;
    std::string console;

    // The first frame at or after `from` for which the test holds, or -1.
    template <class Test> int FirstFrame(int from, Test test) const {
        for (const TraceFrame& f : trace)
            if (f.number >= from && test(f)) return f.number;
        return -1;
    }
    const TraceFrame* Frame(int number) const {
        for (const TraceFrame& f : trace)
            if (f.number == number) return &f;
        return nullptr;
    }
};

inline std::vector<TraceFrame> ParseTrace(const std::string& path) {
    std::vector<TraceFrame> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("frame ", 0) == 0) {
            frames.push_back(TraceFrame{std::stoi(line.substr(6)), {}});
        } else if (!frames.empty()) {
            frames.back().records.push_back(line);
        }
    }
    return frames;
}

// Runs the game once with the script (and the settings record when given)
// and reads back what it wrote. The folder is removed afterwards.
inline GameRun RunGame(const std::string& script, const ConfigBlock* cfg, const char* seed = "77") {
    GameRun run;
    run.dir = e2e_script::MakeGameFolder();
    if (run.dir.empty()) return run;
    if (cfg) e2e_script::WriteSettings(run.dir, *cfg);
    auto r = e2e_script::RunHeadless(run.dir, script, seed, run.dir + "/trace.txt");
    run.exitCode = r.exitCode;
    run.timedOut = r.timedOut;
    run.stderrText = r.stderrText;
    run.trace = ParseTrace(run.dir + "/trace.txt");
    run.digest = ParseDigest(testsupport::ReadFileText(run.dir + "/digest.txt"));
    run.console = testsupport::ReadFileText(run.dir + "/console.log");
    std::filesystem::remove_all(run.dir);
    return run;
}

} // namespace menu_run
