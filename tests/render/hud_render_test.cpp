// The heads-up display and the perk selection screen drawn on the real
// OpenGL device with the game folder's data set: one-player Survival, a
// two-player game, a quest and the perk screen. Each picture is checked at
// the places where the layout puts something and where it leaves the ground
// bare; set TORVASH_KEEP_SHOTS=DIR to keep the pictures for a look.
#include <gtest/gtest.h>

#include "support/bmp_read.h"
#include "support/screen_shot.h"
#include "support/game_window_test.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/textures.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "formats/game_mode.h"
#include "frontend/hud.h"
#include "frontend/panels.h"
#include "frontend/perk_screen.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "game/bonus_types.h"
#include "game/bonuses.h"
#include "game/hud_data.h"
#include "game/perk_effects.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/quests.h"
#include "game/weapons.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each test starts from the same state: the base fixture's window and device, the textures below,
// freshly built weapon, bonus and perk tables, cleared HUD, bonus and perk state, and one-player
// Survival in which every player slot has 100 health, no experience and level 1.
class HudRenderTest : public testsupport::GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        // A fatal failure in the base setup ends the test before the body runs, so stop before
        // loading textures or building tables for it.
        if (HasFatalFailure()) return;
        LoadTextures();

        WEAPON_InitTable();
        WEAPON_UpdateAvailability();
        BONUS_InitTable();
        PERK_InitTable();
        HUD_InitBonusPanels();
        // These globals outlive a test in the same process, so they are reset here after the
        // tables are built rather than left to each test.
        HUD_ResetState();
        BONUS_Reset();
        PERK_ResetEffects();
        // Survival with one player is the default; TwoPlayers and Quest change only the field they
        // need.
        g_config.gameMode = GAME_MODE_SURVIVAL;
        g_config.playerCount = 1;
        g_config.infoTexts = 1;
        // Fixed clock and frame times, so a picture does not depend on how fast the machine runs.
        g_menuClock = 1000;
        g_frameDt = 0.016f;
        g_frameMs = 16;
        g_timeSeconds = 3.0f;
        // All slots are reset, not only the first, so the second player in TwoPlayers starts from
        // the same health and level.
        for (Player& p : g_players) {
            p.actor.health = 100.0f;
            p.experience = 0;
            p.level = 1;
        }
    }
    // The tables are freed in the reverse of the order SetUp built them: perks, bonuses, then
    // weapons.
    void TearDown() override {
        GameWindowTest::TearDown();
        HUD_InitBonusPanels();
        PERK_FreeTable();
        BONUS_FreeTable();
        WEAPON_ClearTable();
    }

    // Some textures are loaded under a short alias, the rest under their own path; the bonus and
    // particle indices are kept in globals.
    static void LoadTextures() {
        GFX_LoadTextureAs("DRUSK_Font2", "load\\smallWhite.tga");
        GFX_LoadTextureAs("bonuses", "game\\bonuses.jaz");
        // The lookup uses the alias from the line above, so that load must come first.
        g_texBonuses = g_engine->GetTextureIndex("bonuses");
        g_texParticles = GFX_LoadTexture("game\\particles.jaz");
        for (const char* path :
             {"ui\\ui_indBullet.jaz", "ui\\ui_indRocket.jaz", "ui\\ui_indElectric.jaz", "ui\\ui_indFire.jaz",
              "ui\\ui_indLife.jaz", "ui\\ui_indPanel.jaz", "ui\\ui_textLevComp.jaz", "ui\\ui_clockTable.jaz",
              "ui\\ui_clockPointer.jaz", "ui\\ui_cursor.jaz", "ui\\ui_aim.jaz", "ui\\ui_arrow.jaz"})
            GFX_LoadTexture(path);
        GFX_LoadTextureAs("ui_wicons", "ui\\ui_wicons.jaz");
        GFX_LoadTextureAs("iGameUI", "ui\\ui_gameTop.jaz");
        GFX_LoadTextureAs("iHeart", "ui\\ui_lifeHeart.jaz");
        GFX_LoadTextureAs("ui_buttonSm", "ui\\ui_button_82x32.jaz");
        GFX_LoadTextureAs("ui_buttonMd", "ui\\ui_button_145x32.jaz");
    }
};

TEST_F(HudRenderTest, OnePlayerSurvival) {
    g_players[0].weapon = {WEAPON_PISTOL, 12, 0, 7, 0, 0, 1.2f};
    g_players[0].experience = 1500;
    g_shownXp = 1500;
    g_players[0].actor.health = 70.0f;
    g_energizerTimer = 8.0f;
    // The panel watches g_energizerTimer, set to 8 just above; the second timer is null because
    // only one player plays.
    HUD_AddBonusPanel("Energizer", 10, &g_energizerTimer, nullptr);
    g_bonusPanels[0].slide = -2.0f;
    g_weaponPickupFlash[0] = 1.0f;
    const auto shot = Shot("hud_survival", [] { HUD_Draw(); });
    ASSERT_EQ(shot.width, kWidth);
    EXPECT_TRUE(Drawn(shot, 256, 20)) << "top bar";
    EXPECT_TRUE(Drawn(shot, 90, 20)) << "health bar";
    EXPECT_TRUE(Drawn(shot, 303, 18)) << "first ammunition cell";
    EXPECT_TRUE(Drawn(shot, 50, 94)) << "level bar";
    EXPECT_TRUE(Drawn(shot, 80, 150)) << "bonus panel";
    EXPECT_TRUE(Drawn(shot, 130, 180)) << "pick-up flash";
    // The extra argument is used only for the checks of empty ground; the place where Quest draws
    // its block stays bare in Survival.
    EXPECT_FALSE(Drawn(shot, 600, 400, 20)) << "the middle stays bare";
    EXPECT_FALSE(Drawn(shot, 60, 300, 20)) << "no quest block";
}

TEST_F(HudRenderTest, TwoPlayers) {
    g_config.playerCount = 2;
    g_players[0].weapon = {WEAPON_PISTOL, 12, 0, 12, 0, 0, 1.2f};
    g_players[1].weapon = {WEAPON_SHOTGUN, 12, 0, 4, 0, 0, 1.2f};
    g_players[1].actor.health = 25.0f;
    g_players[0].shieldTimer = 5.0f;
    g_players[1].shieldTimer = 10.0f;
    // Both players' shield timers, 5 and 10, feed one panel; the test expects their two bars 6
    // pixels apart, at heights 139 and 145.
    HUD_AddBonusPanel("Shield", 6, &g_players[0].shieldTimer, &g_players[1].shieldTimer);
    g_bonusPanels[0].slide = -2.0f;
    const auto shot = Shot("hud_two_players", [] { HUD_Draw(); });
    ASSERT_EQ(shot.width, kWidth);
    EXPECT_TRUE(Drawn(shot, 90, 10)) << "player 1's health bar";
    EXPECT_TRUE(Drawn(shot, 70, 26)) << "player 2's health bar";
    EXPECT_TRUE(Drawn(shot, 292, 10)) << "player 1's ammunition";
    EXPECT_TRUE(Drawn(shot, 292, 24)) << "player 2's ammunition";
    EXPECT_TRUE(Drawn(shot, 60, 139)) << "player 1's shield bar";
    EXPECT_TRUE(Drawn(shot, 60, 145)) << "player 2's shield bar";
    EXPECT_FALSE(Drawn(shot, 600, 400, 20));
}

TEST_F(HudRenderTest, Quest) {
    g_config.gameMode = GAME_MODE_QUESTS;
    g_questTier = 2;
    g_questNumber = 3;
    // The table keeps a pointer into this local array, so the entry is cleared again right after
    // the shot, before any assertion can return.
    char name[] = "Arachnoid Farm";
    g_questTable[12].name = name;
    g_questTimeMs = 65000;
    g_questTitleTimerMs = 1000;
    // One spawn entry of 10 creatures, all spawned, and 5 frags give the HUD the quest progress it
    // draws.
    g_spawnEntryCount = 1;
    g_spawnEntries[0].count = 10;
    g_creaturesSpawned = 10;
    g_currentScore.frags = 5;
    g_players[0].weapon = {WEAPON_PISTOL, 12, 0, 12, 0, 0, 1.2f};
    const auto shot = Shot("hud_quest", [] { HUD_Draw(); });
    // The fixture does not reset these quest globals, so they are put back here before later tests
    // run.
    g_questTable[12].name = nullptr;
    g_spawnEntryCount = 0;
    g_creaturesSpawned = 0;
    ASSERT_EQ(shot.width, kWidth);
    EXPECT_TRUE(Drawn(shot, 16, 94)) << "clock";
    EXPECT_TRUE(Drawn(shot, 20, 140)) << "progress bar, a quarter filled";
    EXPECT_TRUE(Drawn(shot, 400, 272, 6)) << "quest title";
    EXPECT_TRUE(Drawn(shot, 50, 174)) << "level bar below the quest block";
    EXPECT_FALSE(Drawn(shot, 600, 450, 20));
}

TEST_F(HudRenderTest, PerkSelection) {
    UI_LoadMenuElements();
    // A default Player with one Perk Expert, and a fixed seed, so the generated choices are the
    // same on every run.
    g_players[0] = Player{};
    g_players[0].perkCounts[PERK_PERK_EXPERT] = 1;
    CRT_Srand(5);
    PERK_GenerateChoices();
    pendingPerkPicks = 1;
    MENU_EnterState(STATE_PERK_SELECT);
    // 20 frames of 50 ms each, 1000 ms in all, let the panel finish its swing before the checked
    // shot.
    g_frameMs = 50;
    for (int f = 0; f < 20; ++f) // the panel swings in
        Shot("perk_select_swing", [] { PERK_SelectScreenFrame(); });
    // The cursor goes to the bottom-left corner, away from every spot checked below.
    g_cursorX = 10;
    g_cursorY = 590;
    const auto shot = Shot("perk_select", [] { PERK_SelectScreenFrame(); });
    // Cleared before the assertions, which can return early.
    pendingPerkPicks = 0;
    ASSERT_EQ(shot.width, kWidth);
    const MenuPanel* panel = g_menuPanels[PANEL_PERKS];
    ASSERT_NE(panel, nullptr);
    // The content origin is the panel position plus its swing offset and first vertex, moved by
    // 224 and 40; the first link is at oy+46 and the sixth at oy+136, which is 90 pixels for five
    // steps, 18 per link.
    const int ox = static_cast<int>(panel->x + panel->swingOffsetX + panel->body.vertices[0].x + 224);
    const int oy = static_cast<int>(panel->y + panel->body.vertices[0].y + 40);
    EXPECT_TRUE(Drawn(shot, ox + 10, oy + 46)) << "first link";
    EXPECT_TRUE(Drawn(shot, ox + 10, oy + 136)) << "sixth link";
    EXPECT_TRUE(Drawn(shot, ox + 180, oy + 290)) << "cancel";
    EXPECT_FALSE(Drawn(shot, 700, 540, 20)) << "nothing but the panel and the cursor";
}

} // namespace
