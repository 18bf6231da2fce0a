// A game started through the menus runs frame by frame, and the world digest
// of two runs with the same seed, date and input is the same.
#include <gtest/gtest.h>

#include "e2e/game_run.h"

#include <string>
#include <vector>

namespace {

TEST(PlayTest, SurvivalFromTheMenusRunsAndRepeats) {
    // W is held for 200 frames of play, then Alt+Q.
    const std::string script =
        e2e::StartSurvivalScript() + "1500 keydown 0x11\n1700 keyup 0x11\n" + e2e::QuitAt(2000);
    e2e::GameRunner runner;
    const e2e::RunOutput first = runner.Run(script, "77", nullptr, false);
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const std::vector<e2e::DigestLine> lines = e2e::ParseDigest(first.digest);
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

    EXPECT_TRUE(first.digest == runner.Run(script, "77", nullptr, false).digest)
        << "two runs gave different worlds";
}

} // namespace
