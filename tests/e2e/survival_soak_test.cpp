// A one-player Survival game whose settings hand moving and aiming to the
// Computer methods plays itself, with no input past the menus, until the
// player is killed and the game-over screen shows; two runs with the same
// seed give the same world frame for frame, and Alt+Q then ends the program.
#include <gtest/gtest.h>

#include "e2e/game_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using e2e::DigestLine;
using e2e::TraceQuad;
using e2e::TraceText;

constexpr int STATE_PLAYING = 9;
constexpr int STATE_GAME_OVER = 7;
constexpr int kComputer = 5;  // both the moving and the aiming method
constexpr int kQuit = 8000;   // well after the game is over (play starts near frame 1240)
constexpr float kStart = 512; // player 0 starts at the centre of the world

ConfigBlock ComputerPlayerSettings() {
    ConfigBlock cfg;
    ConfigBlock_SetDefaults(cfg);
    cfg.playerCount = 1;
    cfg.moveMethod[0] = kComputer;
    cfg.aimMethod[0] = kComputer;
    return cfg;
}

std::string GameTimeText(int ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", ms / 60000, ms / 1000 % 60);
    return buf;
}

TEST(SurvivalSoakTest, ComputerPlayerPlaysUntilGameOverTheSameWayTwice) {
    const ConfigBlock cfg = ComputerPlayerSettings();
    const std::string script = e2e::StartSurvivalScript() + e2e::QuitAt(kQuit);
    e2e::GameRunner runner;
    const e2e::RunOutput first = runner.Run(script, "4242", &cfg, true);
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const std::vector<DigestLine> lines = e2e::ParseDigest(first.digest);
    ASSERT_GT(lines.size(), 100u) << "the game did not start";

    // Every frame of play is in the playing state, 16 ms apart, and the last
    // line is the frame that asked for the game-over state.
    const DigestLine& last = lines.back();
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].frame, static_cast<int>(i));
        ASSERT_EQ(lines[i].timeMs, 16 * static_cast<int>(i + 1)) << "line " << i;
        if (i + 1 < lines.size()) {
            ASSERT_EQ(lines[i].state, STATE_PLAYING) << "line " << i;
        }
    }
    ASSERT_EQ(last.state, STATE_GAME_OVER) << "the game never ended (Alt+Q came first?)";

    // The player was killed and stayed dead through the dying frames.
    EXPECT_EQ(lines.front().health, 100.0f);
    size_t death = 0;
    while (death < lines.size() && lines[death].health > 0)
        ++death;
    ASSERT_LT(death, lines.size()) << "game over with the player alive";
    for (size_t i = death; i < lines.size(); ++i)
        EXPECT_LE(lines[i].health, 0.0f) << "line " << i << ": a dead player came back";
    EXPECT_GT(lines.size() - death, 1u) << "game over must wait for the dying player";
    EXPECT_EQ(last.x, lines[death].x) << "a dead player does not move";

    // With no input the Computer methods moved, aimed and shot: the player left
    // the centre, rounds were spent and creatures killed.
    float farthest = 0;
    bool spent = false;
    for (const DigestLine& d : lines) {
        farthest = std::max(farthest, std::hypot(d.x - kStart, d.y - kStart));
        spent = spent || d.ammo < lines.front().ammo;
    }
    EXPECT_GT(farthest, 50.0f) << "the Computer moving method did not move the player";
    EXPECT_TRUE(spent) << "the Computer aiming method never fired";
    EXPECT_GT(last.experience, 0) << "nothing was killed";
    EXPECT_EQ(last.score, last.experience);

    // The game-over screen replaces the play HUD and shows this game's score
    // and time; it stays until Alt+Q ends the program.
    std::vector<TraceQuad> quads;
    std::vector<TraceText> texts;
    const std::string kHud = "iGameUI", kReaper = "ui\\\\ui_textReaper.jaz";
    e2e::ReadTrace(first.tracePath, {kHud, kReaper}, quads, texts);
    int lastHud = -1, firstOver = -1, lastFrame = -1;
    for (const TraceQuad& q : quads) {
        if (q.texture == kHud) lastHud = std::max(lastHud, q.frame);
        if (q.texture == kReaper && firstOver < 0) firstOver = q.frame;
        lastFrame = std::max(lastFrame, q.frame);
    }
    ASSERT_GT(firstOver, 0) << "the game-over screen was never drawn";
    EXPECT_GT(firstOver, lastHud) << "the game-over screen came up while the game still ran";
    EXPECT_GE(lastFrame, kQuit - 2) << "the program stopped before Alt+Q";
    EXPECT_LE(lastFrame, kQuit + 5) << "Alt+Q did not end the program";
    auto shown = [&](const std::string& text) {
        for (const TraceText& t : texts)
            if (t.frame == lastFrame && t.text == text) return true;
        return false;
    };
    EXPECT_TRUE(shown("Score"));
    EXPECT_TRUE(shown(std::to_string(last.score))) << "the final score " << last.score;
    EXPECT_TRUE(shown("Game time"));
    EXPECT_TRUE(shown(GameTimeText(last.timeMs))) << "the game time " << GameTimeText(last.timeMs);
    EXPECT_NE(testsupport::ReadFileText(first.dir + "/console.log").find("Leaving Torvash.."),
              std::string::npos)
        << "the program did not shut down in order";

    // The same seed, settings and input: the same world, frame by frame.
    const e2e::RunOutput second = runner.Run(script, "4242", &cfg, false);
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_TRUE(first.digest == second.digest) << "two runs gave different worlds";
}

} // namespace
