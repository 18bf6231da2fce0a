// The game-over screen with its name entry and the high-score screen with a
// card, drawn by the program's code on the real OpenGL device with the game
// folder's data set. Each picture is checked where the layout puts something
// and where it leaves the background bare; set TORVASH_KEEP_SHOTS=DIR to keep
// the pictures for a look.
#include <gtest/gtest.h>

#include "support/bmp_read.h"
#include "support/screen_shot.h"
#include "support/game_window_test.h"
#include "support/temp_files.h"
#include "unit/core/scores_fixture.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/online.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/textures.h"
#include "formats/game_mode.h"
#include "frontend/end_screens.h"
#include "frontend/extras_screen.h"
#include "frontend/high_scores.h"
#include "frontend/panels.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "game/weapons.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

class EndScreensRenderTest : public testsupport::GameWindowTest {
  protected:
    // Checks the temporary folder before the base SetUp opens the window, and returns at once if
    // that SetUp failed, because an ASSERT inside it only leaves that function.
    void SetUp() override {
        ASSERT_TRUE(tmp.ok());
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // Score files go to a folder of the test's own.
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", tmp.path().c_str());
        // The small font is loaded under the name DRUSK_Font2, the name the engine's small-text
        // drawing looks for.
        GFX_LoadTextureAs("DRUSK_Font2", "load\\smallWhite.tga");
        for (const char* path :
             {"ui\\ui_clockTable.jaz", "ui\\ui_clockPointer.jaz", "ui\\ui_cursor.jaz", "ui\\ui_arrow.jaz"})
            GFX_LoadTexture(path);
        g_texParticles = GFX_LoadTexture("game\\particles.jaz"); // the cursor's glow
        GFX_LoadTextureAs("ui_wicons", "ui\\ui_wicons.jaz");
        GFX_LoadTextureAs("ui_buttonSm", "ui\\ui_button_82x32.jaz");
        GFX_LoadTextureAs("ui_buttonMd", "ui\\ui_button_145x32.jaz");
        GFX_LoadTextureAs("ui_checkOn", "ui\\ui_checkOn.jaz");
        GFX_LoadTextureAs("ui_checkOff", "ui\\ui_checkOff.jaz");
        GFX_LoadTextureAs("ui_dropOn", "ui\\ui_dropDownOn.jaz");
        GFX_LoadTextureAs("ui_dropOff", "ui\\ui_dropDownOff.jaz");
        UI_LoadMenuElements();
        // Every screen's state is reset here, so a screen left half-animated by an earlier test
        // cannot change what this picture shows.
        WEAPON_InitTable();
        SCORE_ResetState();
        END_ResetState();
        HS_ResetState();
        MENU_ResetStateMachine();
        g_config.gameMode = GAME_MODE_SURVIVAL;
        g_config.playerCount = 1;
        g_frameDt = 0.05f;
        g_frameMs = 50;
        // The cursor starts at a fixed place, so it is drawn in the same spot on every run.
        g_cursorX = 700;
        g_cursorY = 560;
    }
    // Online state is reset while the window still exists. The base path is then emptied so that
    // later tests do not write scores into this test's folder.
    void TearDown() override {
        ONLINE_ResetState();
        GameWindowTest::TearDown();
        WEAPON_ClearTable();
        SCORE_ResetState();
        g_basePath[0] = 0;
    }

    // The frozen world lies off screen, so only the screen's own parts show.
    testsupport::BmpPixels Shot(const char* name, void (*draw)()) {
        g_cameraX = g_cameraY = -8192.0f;
        return GameWindowTest::Shot(name, draw);
    }
    // A record of the game that just ended (or of a stored one).
    static ScoreRecord Record(const char* name, int score, int timeMs, int weapon) {
        // Shots, hits and frags are fixed at 400, 250 and 120, so every card has the same
        // statistics to show.
        ScoreRecord r = scoretest::Rec(name, score, timeMs);
        r.weaponId = static_cast<uint8_t>(weapon);
        r.shots = 400;
        r.hits = 250;
        r.frags = 120;
        return r;
    }
    void StoreScores() {
        ::mkdir((tmp.path() + "/scores4").c_str(), 0755);
        // Twelve records are stored, more than the ten rows shown. Record i scores 20000 - 1000*i
        // and lasts 200000 - 9000*i ms; its weapon cycles through 1..8. For example, i = 11 gives
        // 9000 points, 101000 ms and weapon 4.
        for (int i = 0; i < 12; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "Trooper %d", i + 1);
            g_currentScore = Record(name, 20000 - 1000 * i, 200000 - 9000 * i, 1 + i % 8);
            SCORE_SaveCurrent();
        }
    }
    // The panel origin is a float and is truncated to whole pixels for the pixel checks.
    static void Origin(int slot, int* x, int* y) {
        float fx, fy;
        EXTRAS_PanelOrigin(slot, &fx, &fy);
        *x = static_cast<int>(fx);
        *y = static_cast<int>(fy);
    }

    testsupport::TempDir tmp{"torvash_end_render"};
};

TEST_F(EndScreensRenderTest, GameOverAsksForTheName) {
    StoreScores();
    g_currentScore = Record("Kim the Brave", 14500, 171000, 3);
    MENU_EnterState(STATE_GAME_OVER);
    // At g_frameDt 0.05, thirty frames give the panel 1.5 s to finish swinging in before the
    // picture that is checked.
    for (int f = 0; f < 30; ++f) // the panel swings in
        Shot("game_over_swing", [] { GAME_GameOverFrame(); });
    const auto shot = Shot("game_over_name", [] { GAME_GameOverFrame(); });
    ASSERT_EQ(shot.width, kWidth);
    // The screen must still be in its first phase when the picture is taken.
    ASSERT_EQ(g_screenPhase, 0);
    int px, py;
    Origin(PANEL_GAME_OVER, &px, &py);
    // The checked points are offsets from (px + 214, py + 40), so they follow the panel wherever
    // its origin lies.
    const int X0 = px + 214, Y0 = py + 40;
    EXPECT_TRUE(Drawn(shot, X0 + 100, Y0 + 30)) << "title image";
    EXPECT_TRUE(Drawn(shot, X0 + 60, Y0 + 90)) << "name prompt";
    EXPECT_TRUE(Drawn(shot, X0 + 30, Y0 + 133)) << "name field with the name";
    EXPECT_TRUE(Drawn(shot, X0 + 215, Y0 + 132)) << "Ok button";
    EXPECT_TRUE(Drawn(shot, X0 + 60, Y0 + 220)) << "score card";
    // The corner at (40, 580) is checked to be bare, which shows nothing is drawn across the whole
    // screen.
    EXPECT_FALSE(Drawn(shot, 40, 580, 10)) << "the corner stays bare";
}

TEST_F(EndScreensRenderTest, HighScoresShowRowsAndTheCardOfTheRowUnderTheMouse) {
    StoreScores();
    MENU_EnterState(STATE_HIGH_SCORES);
    for (int f = 0; f < 30; ++f)
        Shot("high_scores_swing", [] {
            MENU_UpdateStateTransition();
            UI_DrawMenuCursor();
        });
    int sx, sy;
    Origin(PANEL_SCREEN, &sx, &sy);
    const int C = sx + 202;
    // The first row lies 41 + 15 + 20 + 8 + 17 = 101 px below the panel top. Rows are 16 px apart,
    // so the tenth row is at rowY + 144, and each check adds 8 to land mid-row.
    const int rowY = sy + 41 + 15 + 20 + 8 + 17; // first row
    const auto filters = Shot("high_scores", [] {
        MENU_UpdateStateTransition();
        UI_DrawMenuCursor();
    });
    ASSERT_EQ(filters.width, kWidth);
    EXPECT_TRUE(Drawn(filters, C + 128, sy + 48)) << "title";
    EXPECT_TRUE(Drawn(filters, C + 20, rowY + 8)) << "first row";
    EXPECT_TRUE(Drawn(filters, C + 20, rowY + 16 * 9 + 8)) << "tenth row";
    int rx, ry;
    Origin(PANEL_SIDE, &rx, &ry);
    EXPECT_TRUE(Drawn(filters, rx + 60, ry + 50)) << "internet scores check box";

    // The cursor is put 16 px below the first row, on the second row. The side panel then shows
    // that row's card in place of the check boxes' neighbourhood.
    g_cursorX = static_cast<float>(C + 60);
    g_cursorY = static_cast<float>(rowY + 16 + 8); // the second row
    const auto card = Shot("high_scores_card", [] {
        MENU_UpdateStateTransition();
        UI_DrawMenuCursor();
    });
    EXPECT_TRUE(Drawn(card, rx + 90, ry + 50)) << "the card's name";
    EXPECT_TRUE(Drawn(card, rx + 110, ry + 170)) << "the card's weapon icon";
    EXPECT_FALSE(Drawn(card, 40, 580, 10)) << "the corner stays bare";
}

} // namespace
