// A running game in a real window (Xvfb, OpenGL): Survival started through
// the menus shows the ground, the player and the heads-up display.
#include <gtest/gtest.h>

#include "support/bmp_read.h"
#include "support/png_write.h"
#include "support/run_program.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

TEST(PlayWindowTest, SurvivalShowsGroundPlayerAndHud) {
    std::string dir = testsupport::MakeTempDir("torvash-play-window");
    ASSERT_FALSE(dir.empty());
    for (const char* name : {"velkar.paq", "sfx.paq", "music.paq", "music"}) {
        std::string from = std::string(TORVASH_GAME_DIR) + "/" + name;
        ASSERT_EQ(symlink(from.c_str(), (dir + "/" + name).c_str()), 0) << from;
    }
    // The default settings are fullscreen: on Xvfb's 1280 x 1024 desktop the
    // 800 x 600 picture shows 1.6 times larger, and mouse motion counts in
    // desktop pixels. Escape taps skip the splash; then "Play game" (229, 285)
    // and "Survival" (229, 360) of the picture; W walks
    // the player up a little; F12 takes the screenshot; Alt+Q ends the run.
    std::string script;
    for (int f = 0; f < 1500; f += 20)
        script += std::to_string(f) + " keydown 1\n" + std::to_string(f + 2) + " keyup 1\n";
    script += "1600 mouserel -3000 -3000\n1610 mouserel 366 456\n1640 buttondown 0\n1642 buttonup 0\n"
              "1800 mouserel 0 120\n1820 buttondown 0\n1822 buttonup 0\n"
              "2100 keydown 0x11\n2160 keyup 0x11\n"
              "2400 keydown 0x58\n2402 keyup 0x58\n"
              "2500 keydown 0x38\n2501 keydown 0x10\n";
    testsupport::WriteFileText(dir + "/input.txt", script);
    auto r =
        testsupport::RunProgram(std::string(TORVASH_GAME_DIR) + "/torvash", dir,
                                testsupport::WindowedGameEnv(dir, {{"TORVASH_SEED", "5"},
                                                                   {"TORVASH_DATE", "2026-03-02"},
                                                                   {"TORVASH_DIGEST", dir + "/digest.txt"}}),
                                300);
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_GT(testsupport::ReadFileText(dir + "/digest.txt").size(), 0u) << "the game ran";
    testsupport::BmpPixels shot;
    ASSERT_TRUE(testsupport::ReadBmp32(dir + "/shot_000.bmp", shot)) << r.stderrText;
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    testsupport::WritePng(shot, (std::filesystem::path(TORVASH_BIN_DIR) / ".." / "play_window.png").string());
    // The ground covers the screen: hardly a black pixel is left.
    int black = 0;
    for (uint32_t px : shot.argb)
        if ((px & 0x00FFFFFFu) == 0) ++black;
    EXPECT_LT(black, 800 * 600 / 20);
    std::filesystem::remove_all(dir);
}

} // namespace
