// The real program in a real window (Xvfb, OpenGL): it comes up, reaches the
// menu, and its screenshot is not blank.
#include <gtest/gtest.h>

#include "support/bmp_read.h"
#include "support/run_program.h"

#include <string>

namespace {

TEST(ProgramWindowTest, StartsInAWindowAndShowsTheConsoleOverTheMenu) {
    std::string dir = testsupport::MakeTempDir("torvash-window");
    ASSERT_FALSE(dir.empty());
    std::string script;
    for (int f = 0; f < 3000; f += 20) // Escape taps skip the splash
        script += std::to_string(f) + " keydown 1\n" + std::to_string(f + 2) + " keyup 1\n";
    script += "3100 keydown 0x29\n3102 keyup 0x29\n"    // open the console
              "3200 keydown 0x58\n3202 keyup 0x58\n"    // F12
              "3300 keydown 0x38\n3301 keydown 0x10\n"; // Alt+Q
    testsupport::WriteFileText(dir + "/input.txt", script);
    auto r = testsupport::RunProgram(std::string(TORVASH_GAME_DIR) + "/torvash", dir,
                                     testsupport::WindowedGameEnv(dir), 300);
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    testsupport::BmpPixels shot;
    ASSERT_TRUE(testsupport::ReadBmp32(dir + "/shot_000.bmp", shot)) << r.stderrText;
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 600);
    int lit = 0;
    for (uint32_t px : shot.argb)
        if ((px & 0x00FFFFFFu) != 0) ++lit;
    EXPECT_GT(lit, 1000) << "the console band is drawn over the menu";
}

} // namespace
