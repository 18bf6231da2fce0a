// Runs the program headless in a temporary folder with the game data linked
// in, a fixed step, seed and date, and reads back what it wrote: the world
// digest (one-player lines) and the draw trace.
#pragma once
#include <gtest/gtest.h>

#include "formats/config_block.h"
#include "run_script.h"
#include "support/run_program.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Escape taps skip the loading screen and the splash; the cursor goes to the
// corner, then onto "Play game" (229, 285) and "Survival" (229, 360) of the
// 800 x 600 menus. Play starts 20 frames after the Survival click.
inline std::string StartSurvivalScript() {
    std::string s = e2e_script::SkipIntroTaps();
    s += "1000 mouserel -3000 -3000\n1010 mouserel 229 285\n1040 buttondown 0\n1042 buttonup 0\n";
    s += "1200 mouserel 0 75\n1220 buttondown 0\n1222 buttonup 0\n";
    return s;
}

using e2e_script::QuitAt;

using e2e_script::DigestLine;

// Digest lines of a one-player game (a second player's fields fail the test).
inline std::vector<DigestLine> ParseDigest(const std::string& text) {
    return e2e_script::ParseDigest(text, true);
}

struct RunOutput {
    int exitCode = -1;
    std::string stderrText;
    std::string digest;
    std::string tracePath; // empty when no trace was asked for
    std::string dir;
};

// One run per call; the folders are removed when the object goes.
class GameRunner {
  public:
    ~GameRunner() {
        for (const std::string& dir : dirs_)
            std::filesystem::remove_all(dir);
    }

    RunOutput Run(const std::string& script, const std::string& seed, const ConfigBlock* cfg, bool trace) {
        RunOutput out;
        out.dir = e2e_script::MakeGameFolder();
        dirs_.push_back(out.dir);
        if (cfg) e2e_script::WriteSettings(out.dir, *cfg);
        if (trace) out.tracePath = out.dir + "/trace.txt";
        auto r = e2e_script::RunHeadless(out.dir, script, seed, out.tracePath);
        EXPECT_FALSE(r.timedOut);
        out.exitCode = r.exitCode;
        out.stderrText = r.stderrText;
        out.digest = testsupport::ReadFileText(out.dir + "/digest.txt");
        return out;
    }

  private:
    std::vector<std::string> dirs_;
};

// One record of the draw trace with the frame it belongs to.
struct TraceQuad {
    int frame = -1;
    float x = 0, y = 0, w = 0, h = 0;
    unsigned colour = 0;
    std::string texture;
};

struct TraceText {
    int frame = -1;
    std::string text;
};

// Reads the quads whose texture is one of `textures` and every text record.
inline void ReadTrace(const std::string& path, const std::vector<std::string>& textures,
                      std::vector<TraceQuad>& quads, std::vector<TraceText>& texts) {
    std::ifstream in(path);
    std::string line;
    int frame = -1;
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "frame ") == 0) {
            frame = std::stoi(line.substr(6));
        } else if (line.compare(0, 5, "quad ") == 0) {
            std::istringstream f(line.substr(5));
            TraceQuad q;
            q.frame = frame;
            f >> q.x >> q.y >> q.w >> q.h >> std::hex >> q.colour >> std::dec;
            f.get();
            std::getline(f, q.texture);
            for (const std::string& t : textures)
                if (q.texture == t) quads.push_back(q);
        } else if (line.compare(0, 5, "text ") == 0) {
            // text FONT X Y COLOUR SCALE TEXT
            std::istringstream f(line.substr(5));
            std::string font, x, y, colour, scale;
            f >> font >> x >> y >> colour >> scale;
            f.get();
            TraceText t;
            t.frame = frame;
            std::getline(f, t.text);
            texts.push_back(t);
        }
    }
}

} // namespace e2e
