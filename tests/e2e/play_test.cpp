// A game started through the menus runs frame by frame, and the world digest
// of two runs with the same seed, date and input is the same.
#include <gtest/gtest.h>

#include "support/run_program.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using testsupport::ReadFileText;
using testsupport::RunProgram;
using testsupport::WriteFileText;

const std::string kProgram = std::string(TORVASH_GAME_DIR) + "/torvash";

// Escape taps skip the loading screen and the splash; the cursor goes to the
// corner, then onto "Play game" (229, 285) and "Survival" (229, 360) of the
// 800 x 600 menus. W is held for 200 frames of play, then Alt+Q.
std::string SurvivalScript() {
    std::string s;
    for (int f = 0; f < 900; f += 20)
        s += std::to_string(f) + " keydown 1\n" + std::to_string(f + 2) + " keyup 1\n";
    s += "1000 mouserel -3000 -3000\n1010 mouserel 229 285\n1040 buttondown 0\n1042 buttonup 0\n";
    s += "1200 mouserel 0 75\n1220 buttondown 0\n1222 buttonup 0\n";
    s += "1500 keydown 0x11\n1700 keyup 0x11\n";
    s += "2000 keydown 0x38\n2001 keydown 0x10\n";
    return s;
}

struct DigestLine {
    int frame = -1, state = -1;
    std::string hash;
    float x = 0, y = 0, health = 0;
    int creatures = 0, timeMs = 0;
};

// Fields of a one-player line: frame state hash, x y health weapon ammo
// experience level, creatures projectiles bonuses score time.
std::vector<DigestLine> ParseDigest(const std::string& text) {
    std::vector<DigestLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        DigestLine d;
        int weapon = 0, experience = 0, level = 0, projectiles = 0, bonuses = 0, score = 0;
        float ammo = 0;
        f >> d.frame >> d.state >> d.hash >> d.x >> d.y >> d.health >> weapon >> ammo >> experience >> level >>
            d.creatures >> projectiles >> bonuses >> score >> d.timeMs;
        EXPECT_FALSE(f.fail()) << line;
        lines.push_back(d);
    }
    return lines;
}

class PlayTest : public ::testing::Test {
  protected:
    std::string RunOnce(const std::string& script) {
        std::string dir = testsupport::MakeTempDir("torvash-play");
        EXPECT_FALSE(dir.empty());
        dirs.push_back(dir);
        for (const char* name : {"velkar.paq", "sfx.paq", "music.paq", "music"}) {
            std::string from = std::string(TORVASH_GAME_DIR) + "/" + name;
            EXPECT_EQ(symlink(from.c_str(), (dir + "/" + name).c_str()), 0) << from;
        }
        WriteFileText(dir + "/input.txt", script);
        auto r = RunProgram(kProgram, dir,
                            {{"DRUSK_VIDEO", "null"},
                             {"DRUSK_AUDIO", "null"},
                             {"DRUSK_FIXED_STEP_MS", "16"},
                             {"DRUSK_LAUNCHER", "play"},
                             {"DRUSK_MSGBOX", "ok"},
                             {"DRUSK_DEVICE_FAULTS", ""},
                             {"DRUSK_TRACE", ""},
                             {"DRUSK_INPUT_RECORD", ""},
                             {"TORVASH_SEED", "77"},
                             {"TORVASH_DATE", "2026-03-02"},
                             {"XDG_CONFIG_HOME", dir + "/config"},
                             {"DRUSK_INPUT", dir + "/input.txt"},
                             {"TORVASH_DIGEST", dir + "/digest.txt"}});
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        return ReadFileText(dir + "/digest.txt");
    }
    void TearDown() override {
        for (const std::string& dir : dirs)
            std::filesystem::remove_all(dir);
    }
    std::vector<std::string> dirs;
};

TEST_F(PlayTest, SurvivalFromTheMenusRunsAndRepeats) {
    const std::string script = SurvivalScript();
    const std::string first = RunOnce(script);
    const std::vector<DigestLine> lines = ParseDigest(first);
    ASSERT_GT(lines.size(), 500u) << "the game did not start";

    // One line a frame of play, in the playing state, the clock 16 ms a frame.
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].frame, static_cast<int>(i));
        ASSERT_EQ(lines[i].state, 9) << i;
        ASSERT_EQ(lines[i].timeMs, 16 * static_cast<int>(i + 1)) << i;
    }
    EXPECT_FLOAT_EQ(lines.front().x, 512.0f);
    EXPECT_FLOAT_EQ(lines.front().y, 512.0f);
    EXPECT_FLOAT_EQ(lines.back().x, 512.0f);
    EXPECT_LT(lines.back().y, 300.0f) << "W walks the player up the field";
    EXPECT_GT(lines.back().creatures, 0) << "Survival sends creatures";

    EXPECT_TRUE(first == RunOnce(script)) << "two runs gave different worlds";
}

} // namespace
