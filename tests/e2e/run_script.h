// What every end-to-end harness shares: a folder with the game data linked
// in, the headless run of the program there, the DRUSK_INPUT lines that get
// past the loading screen and the splash, and end the program, and the world
// digest's one-player lines.
#pragma once
#include <gtest/gtest.h>

#include "formats/config_block.h"
#include "support/run_program.h"

#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace e2e_script {

// A new temporary folder with the game folder's data linked in; empty when
// it cannot be made.
inline std::string MakeGameFolder() {
    const std::string dir = testsupport::MakeTempDir("torvash-e2e");
    EXPECT_FALSE(dir.empty());
    if (dir.empty()) return dir;
    for (const char* name : {"velkar.paq", "sfx.paq", "music.paq", "music"}) {
        const std::string from = std::string(TORVASH_GAME_DIR) + "/" + name;
        EXPECT_TRUE(testsupport::FileExists(from)) << from << " is missing: build the game_data target";
        EXPECT_EQ(symlink(from.c_str(), (dir + "/" + name).c_str()), 0) << from;
    }
    return dir;
}

inline void WriteSettings(const std::string& dir, const ConfigBlock& cfg) {
    std::vector<uint8_t> bytes(CONFIG_BLOCK_SIZE);
    ConfigBlock_ToBytes(cfg, bytes.data());
    testsupport::WriteFileText(dir + "/velkar.cfg", std::string(bytes.begin(), bytes.end()));
}

// Runs the program in `dir` on `script`, headless, with a fixed step, seed and
// date; the digest goes to digest.txt and, when `tracePath` is not empty, the
// draw trace there.
inline testsupport::ProgramResult RunHeadless(const std::string& dir, const std::string& script,
                                              const std::string& seed, const std::string& tracePath) {
    testsupport::WriteFileText(dir + "/input.txt", script);
    return testsupport::RunProgram(std::string(TORVASH_GAME_DIR) + "/torvash", dir,
                                   {{"DRUSK_VIDEO", "null"},
                                    {"DRUSK_AUDIO", "null"},
                                    {"DRUSK_FIXED_STEP_MS", "16"},
                                    {"DRUSK_LAUNCHER", "play"},
                                    {"DRUSK_MSGBOX", "ok"},
                                    {"DRUSK_DEVICE_FAULTS", ""},
                                    {"DRUSK_TRACE", tracePath},
                                    {"DRUSK_INPUT_RECORD", ""},
                                    {"TORVASH_SEED", seed},
                                    {"TORVASH_DATE", "2026-03-02"},
                                    {"XDG_CONFIG_HOME", dir + "/config"},
                                    {"DRUSK_INPUT", dir + "/input.txt"},
                                    {"TORVASH_DIGEST", dir + "/digest.txt"}});
}

// Escape taps every 20 frames up to frame 900 skip the loading screen and
// the splash.
inline std::string SkipIntroTaps() {
    std::string s;
    for (int f = 0; f < 900; f += 20)
        s += std::to_string(f) + " keydown 1\n" + std::to_string(f + 2) + " keyup 1\n";
    return s;
}

// Alt+Q ends the program.
inline std::string QuitAt(int frame) {
    return std::to_string(frame) + " keydown 0x38\n" + std::to_string(frame + 1) + " keydown 0x10\n";
}

// Fields of a one-player digest line: frame state hash, x y health weapon ammo
// experience level, creatures projectiles bonuses score time.
struct DigestLine {
    int frame = -1, state = -1;
    std::string hash;
    float x = 0, y = 0, health = 0, ammo = 0;
    int weapon = 0, experience = 0, level = 0;
    int creatures = 0, projectiles = 0, bonuses = 0, score = 0, timeMs = 0;
};

// With `onePlayerOnly`, a line with fields past those (a second player's)
// fails the test.
inline std::vector<DigestLine> ParseDigest(const std::string& text, bool onePlayerOnly = false) {
    std::vector<DigestLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        DigestLine d;
        f >> d.frame >> d.state >> d.hash >> d.x >> d.y >> d.health >> d.weapon >> d.ammo >> d.experience >>
            d.level >> d.creatures >> d.projectiles >> d.bonuses >> d.score >> d.timeMs;
        EXPECT_FALSE(f.fail()) << line;
        std::string extra;
        if (onePlayerOnly) {
            EXPECT_FALSE(f >> extra) << "not a one-player line: " << line;
        }
        lines.push_back(d);
    }
    return lines;
}

} // namespace e2e_script
