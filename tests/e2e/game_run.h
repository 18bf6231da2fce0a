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
        out.dir = testsupport::MakeTempDir("torvash-e2e");
        EXPECT_FALSE(out.dir.empty());
        dirs_.push_back(out.dir);
        const std::string& dir = out.dir;
        for (const char* name : {"velkar.paq", "sfx.paq", "music.paq", "music"}) {
            std::string from = std::string(TORVASH_GAME_DIR) + "/" + name;
            EXPECT_TRUE(testsupport::FileExists(from)) << from << " is missing: build the game_data target";
            EXPECT_EQ(symlink(from.c_str(), (dir + "/" + name).c_str()), 0) << from;
        }
        if (cfg) {
            std::vector<uint8_t> bytes(CONFIG_BLOCK_SIZE);
            ConfigBlock_ToBytes(*cfg, bytes.data());
            std::ofstream(dir + "/velkar.cfg", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        testsupport::WriteFileText(dir + "/input.txt", script);
        if (trace) out.tracePath = dir + "/trace.txt";
        auto r = testsupport::RunProgram(std::string(TORVASH_GAME_DIR) + "/torvash", dir,
                                         {{"DRUSK_VIDEO", "null"},
                                          {"DRUSK_AUDIO", "null"},
                                          {"DRUSK_FIXED_STEP_MS", "16"},
                                          {"DRUSK_LAUNCHER", "play"},
                                          {"DRUSK_MSGBOX", "ok"},
                                          {"DRUSK_DEVICE_FAULTS", ""},
                                          {"DRUSK_TRACE", out.tracePath},
                                          {"DRUSK_INPUT_RECORD", ""},
                                          {"TORVASH_SEED", seed},
                                          {"TORVASH_DATE", "2026-03-02"},
                                          {"XDG_CONFIG_HOME", dir + "/config"},
                                          {"DRUSK_INPUT", dir + "/input.txt"},
                                          {"TORVASH_DIGEST", dir + "/digest.txt"}});
        EXPECT_FALSE(r.timedOut);
        out.exitCode = r.exitCode;
        out.stderrText = r.stderrText;
        out.digest = testsupport::ReadFileText(dir + "/digest.txt");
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
