// The quest selection and quest results screens drawn by the program's own
// code on the real OpenGL device with the game folder's data set. Each
// picture is checked where the layout puts its texts and where it leaves the
// background; set TORVASH_KEEP_SHOTS=DIR to keep the pictures for a look.
#include <gtest/gtest.h>

#include "support/bmp_read.h"
#include "support/screen_shot.h"
#include "support/game_window_test.h"
#include "support/temp_files.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/textures.h"
#include "frontend/panels.h"
#include "frontend/quest_results.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "frontend/widgets.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/quests.h"
#include "game/weapons.h"

#include <cstdlib>
#include <string>

namespace {

class QuestScreensRenderTest : public testsupport::GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* path : {"ui\\ui_textQuest.jaz", "ui\\ui_num1.jaz", "ui\\ui_num2.jaz",
                                 "ui\\ui_num3.jaz", "ui\\ui_num4.jaz", "ui\\ui_cursor.jaz"})
            GFX_LoadTexture(path);
        GFX_LoadTextureAs("DRUSK_Font2", "load\\smallWhite.tga");
        GFX_LoadTextureAs("ui_buttonSm", "ui\\ui_button_82x32.jaz");
        GFX_LoadTextureAs("ui_buttonMd", "ui\\ui_button_145x32.jaz");
        GFX_LoadTextureAs("ui_checkOn", "ui\\ui_checkOn.jaz");
        GFX_LoadTextureAs("ui_checkOff", "ui\\ui_checkOff.jaz");
        // The ground behind the end screens, unrendered: its base tile.
        g_groundTexture = GFX_LoadTexture("ter\\ter_q1_base.jaz");
        MENU_InitPanelRecords();
        UI_LoadMenuElements();
        MENU_ResetStateMachine();
        UI_ResetWidgets();
        QUEST_ClearTable();
        QUEST_BuildTable();
        WEAPON_InitTable();
        PERK_InitTable();
        g_frameMs = 16;
        g_frameDt = 0.016f;
        g_cursorX = g_cursorY = -100;
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        QUEST_ClearTable();
        PERK_FreeTable();
        WEAPON_ClearTable();
        STATUS_ResetState();
        SCORE_ResetState();
        g_basePath[0] = 0;
    }

    // Frames of `frame` until the panels have landed; the last one is kept.
    testsupport::BmpPixels Shot(const char* name, void (*frame)(), int frames = 90) {
        for (int i = 0; i < frames; ++i) {
            EXPECT_TRUE(e->Clear(0, 0, 0, 1));
            g_uiClockMs += g_frameMs;
            frame();
            e->SetConfigVar(ECFG_PRESENT_NOW, ConfigValue{});
        }
        return testsupport::ReadPresentedShot(e, name, kWidth);
    }
    // Pixels brighter than the panel body (a channel above 140): text,
    // buttons and images, in a rectangle.
    static int Lit(const testsupport::BmpPixels& p, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const uint32_t c = p.argb[static_cast<size_t>(y) * p.width + x];
                n += ((c >> 16) & 0xFF) > 140 || ((c >> 8) & 0xFF) > 140 || (c & 0xFF) > 140;
            }
        return n;
    }
    static void PanelOrigin(int slot, int* x, int* y) {
        const MenuPanel* p = g_menuPanels[slot];
        *x = static_cast<int>(p->x + p->body.vertices[0].x + p->swingOffsetX);
        *y = static_cast<int>(p->y + p->body.vertices[0].y);
    }
};

TEST_F(QuestScreensRenderTest, QuestSelectionShowsOpenQuestsAndLockedRows) {
    g_questsCompleted = 3;
    MENU_EnterState(STATE_QUEST_SELECT);
    testsupport::BmpPixels shot = Shot("quest_select", [] { MENU_UpdateStateTransition(); });
    int px, py;
    PanelOrigin(PANEL_QUEST_SELECT, &px, &py);
    const int xr = px + 219 + 32, yr = py + 44 + 50;
    // The open rows carry names far to the right of the number; a locked
    // row's "???" ends early.
    EXPECT_GT(Lit(shot, xr + 32, yr, 100, 14), 40) << "quest 1.1's name";
    EXPECT_GT(Lit(shot, xr + 32, yr + 60, 100, 14), 40) << "quest 1.4's name";
    EXPECT_EQ(Lit(shot, xr + 80, yr + 80, 100, 12), 0) << "quest 1.5 is locked";
    EXPECT_GT(Lit(shot, px + 219 + 80, py + 44 + 3, 32, 32), 100) << "stage tab 1";
}

TEST_F(QuestScreensRenderTest, QuestResultsCountUpAndButtons) {
    testsupport::TempDir tmp;
    std::snprintf(g_basePath, sizeof(g_basePath), "%s", tmp.path().c_str());
    SCORE_ResetState();
    g_config.gameMode = 3;
    g_config.playerCount = 1;
    g_questTier = 1;
    g_questNumber = 10;
    g_questTimeMs = 95000;
    pendingPerkPicks = 1;
    g_players[0].actor.health = 80;
    g_gameRunning = true;
    MENU_EnterState(STATE_QUEST_COMPLETE);
    // Partway through the count-up: the base time has run for a while.
    testsupport::BmpPixels counting = Shot("quest_results_count", GAME_QuestResultsFrame, 70);
    int px, py;
    PanelOrigin(PANEL_RESULTS, &px, &py);
    const int x = px + 220 + 32, y = py + 96 + 60;
    EXPECT_GT(Lit(counting, x, y, 120, 14), 30) << "Base Time row";
    EXPECT_GT(Lit(counting, x, y + 68, 80, 14), 30) << "Final Time row";
    EXPECT_EQ(Lit(counting, x, y + 90, 150, 40), 0) << "nothing below the final time yet";
    // Skipped to the buttons: the unlock of 1.10 and "Play Next".
    g_screenPhase = 2;
    testsupport::BmpPixels buttons = Shot("quest_results_buttons", GAME_QuestResultsFrame, 40);
    PanelOrigin(PANEL_RESULTS, &px, &py);
    const int bx = px + 220 + 30;
    EXPECT_GT(Lit(buttons, bx, py + 96 + 84, 100, 14), 30) << "Weapon unlocked:";
    EXPECT_GT(Lit(buttons, bx + 20, py + 96 + 120, 82, 32), 200) << "Play Next";
}

} // namespace
