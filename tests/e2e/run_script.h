// What every end-to-end harness shares: the DRUSK_INPUT lines that get past
// the loading screen and the splash, and end the program, and the world
// digest's one-player lines.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace e2e_script {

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
