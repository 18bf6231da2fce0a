/*
 * Tests the in-game HUD drawn through the fake engine. It covers which blocks each game mode
 * shows, the fade-in, ammo cells, the experience counter and level bar, the quest and doctor bars,
 * bonus panels and the key-info panel. Each texture name gets its own nonzero id, so quads can be
 * told apart by texture, and the timing panel is removed. Each frame lasts 100 ms unless a test
 * changes it. Each player starts with 100 health, level 1 and a full 12-round pistol. The bonus
 * panels are set up again before and after each test.
 */
#include "unit/frontend/ui_fake.h"

#include <cmath>
#include <set>

#include "core/game_state.h"
#include "core/textures.h"
#include "core/scores.h"
#include "formats/game_mode.h"
#include "frontend/hud.h"
#include "game/hud_data.h"
#include "game/perk_effects.h"
#include "game/quests.h"
#include "game/weapons.h"

namespace {

class HudTest : public UiTest {
  protected:
    MenuPanel* savedTiming = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        savedTiming = g_menuPanels[PANEL_TIMING];
        g_menuPanels[PANEL_TIMING] = nullptr;
        // Each name gets the next free id from the map's size, so all ids are distinct and none is
        // 0.
        for (const char* name :
             {"iGameUI", "iHeart", "ui_wicons", "ui\\ui_indLife.jaz", "ui\\ui_indPanel.jaz",
              "ui\\ui_indBullet.jaz", "ui\\ui_indFire.jaz", "ui\\ui_indRocket.jaz", "ui\\ui_indElectric.jaz",
              "bonuses", "ui\\ui_textLevComp.jaz"})
            engine.textures[name] = static_cast<int>(engine.textures.size()) + 1;
        // The bonus icon texture global shares the id of the fake "bonuses" texture, so bonus
        // icons can be found by that id.
        g_texBonuses = engine.textures["bonuses"];
        HUD_ResetState();
        HUD_InitBonusPanels();
        WEAPON_InitTable();
        g_doctorTarget = -1;
        g_menuClock = 1000;
        g_frameDt = 0.1f;
        g_frameMs = 100;
        g_config.gameMode = GAME_MODE_SURVIVAL;
        g_config.playerCount = 1;
        g_currentScore = ScoreRecord{};
        for (Player& p : g_players) {
            p.actor.health = 100.0f;
            p.experience = 0;
            p.level = 1;
            p.weapon = {WEAPON_PISTOL, 12, 0, 12, 0, 0, 1.2f};
        }
    }
    void TearDown() override {
        g_menuPanels[PANEL_TIMING] = savedTiming;
        HUD_InitBonusPanels();
        HUD_ResetState();
        WEAPON_ClearTable();
        UiTest::TearDown();
    }
    int Tex(const char* name) { return engine.textures[name]; }
    // The filled part of a progress bar drawn with its top-left at (x, y).
    const FakeEngine::Rect* BarFill(float x, float y) const {
        for (const FakeEngine::Rect& r : engine.rects)
            if (r.x == x + 1 && r.y == y + 1 && r.h == 2) return &r;
        return nullptr;
    }
};

// The tutorial shows no block at all. Rush shows health and the clock, and typo adds experience to
// those. Each mode is checked both through the flag and through what is actually drawn.
TEST_F(HudTest, BlocksByGameMode) {
    struct {
        int mode;
        bool health, weapon, xp, quest, rush;
    } cases[] = {
        {GAME_MODE_QUESTS, true, true, true, true, false},
        {GAME_MODE_SURVIVAL, true, true, true, false, false},
        {GAME_MODE_RUSH, true, false, false, false, true},
        {GAME_MODE_TYPO, true, false, true, false, true},
        {GAME_MODE_TUTORIAL, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        g_config.gameMode = c.mode;
        NextFrame();
        HUD_Draw();
        EXPECT_EQ(g_hudShowHealth, c.health);
        EXPECT_EQ(g_hudShowWeapon, c.weapon);
        EXPECT_EQ(g_hudShowXp, c.xp);
        EXPECT_EQ(g_hudShowQuest, c.quest);
        EXPECT_EQ(g_hudShowRushClock, c.rush);
        EXPECT_EQ(engine.QuadsOf(Tex("iHeart")).empty(), !c.health);
        EXPECT_EQ(engine.QuadsOf(Tex("ui\\ui_indBullet.jaz")).empty(), !c.weapon);
        EXPECT_EQ(engine.FindText("Xp") != nullptr, c.xp);
        EXPECT_EQ(engine.FindText("Progress") != nullptr, c.quest);
        EXPECT_EQ(engine.FindText("0 seconds") != nullptr, c.rush);
    }
}

// The tutorial draws only the top bar, the panel, the bonus icon and the weapon icon. Its only
// texts are the bonus label, followed by the pistol name.
TEST_F(HudTest, TutorialShowsTopBarPanelsAndFlashOnly) {
    g_config.gameMode = GAME_MODE_TUTORIAL;
    static float timer = 5.0f;
    HUD_AddBonusPanel("Speed", 9, &timer, nullptr);
    g_weaponPickupFlash[0] = 1.0f;
    HUD_Draw();
    std::set<int> textures;
    for (const auto& q : engine.quads)
        textures.insert(q.texture);
    EXPECT_EQ(textures,
              (std::set<int>{Tex("iGameUI"), Tex("ui\\ui_indPanel.jaz"), Tex("bonuses"), Tex("ui_wicons")}));
    ASSERT_EQ(engine.texts.size(), 2u);
    EXPECT_EQ(engine.texts[0].text, "Speed");
    EXPECT_EQ(engine.texts[1].text, WEAPON_GetName(WEAPON_PISTOL));
}

// Alpha rises with the clock, 0.35 at 250 ms and 0.7 at 500 ms. The just-started flag is cleared
// only once 500 ms is reached.
TEST_F(HudTest, FadesInOverHalfASecond) {
    g_menuClock = 250;
    g_gameJustStarted = true;
    HUD_Draw();
    ASSERT_FALSE(engine.QuadsOf(Tex("iGameUI")).empty());
    EXPECT_FLOAT_EQ(engine.QuadsOf(Tex("iGameUI"))[0].rgba[3], 0.35f);
    EXPECT_TRUE(g_gameJustStarted);
    NextFrame();
    g_menuClock = 500;
    HUD_Draw();
    EXPECT_FLOAT_EQ(engine.QuadsOf(Tex("iGameUI"))[0].rgba[3], 0.7f);
    EXPECT_FALSE(g_gameJustStarted);
}

// A clip of 40 draws 20 cells, 6 px apart from x = 300. The rest is printed as "+ 20" 8 px after
// the twentieth cell, at 300 + 120 + 8 = 428.
TEST_F(HudTest, LargeClipShowsTwentyCellsAndTheRest) {
    g_players[0].weapon.clipSize = 40;
    g_players[0].weapon.ammo = 40;
    HUD_Draw();
    const auto cells = engine.QuadsOf(Tex("ui\\ui_indBullet.jaz"));
    ASSERT_EQ(cells.size(), 20u);
    EXPECT_FLOAT_EQ(cells[0].x, 300.0f);
    EXPECT_FLOAT_EQ(cells[19].x, 300.0f + 6 * 19);
    const FakeEngine::Text* rest = engine.FindText("+ 20");
    ASSERT_NE(rest, nullptr);
    EXPECT_FLOAT_EQ(rest->x, 300.0f + 6 * 20 + 8);
    EXPECT_FLOAT_EQ(rest->y, 11.0f);

    // Spent cells are faint; a second player's row lies 14 px lower.
    NextFrame();
    // With two players, the rows start at x = 290 and the second player's cells begin at index 12.
    // With ammo 5, cells 0 to 4 are solid and cells from 5 on have alpha 0.3.
    g_config.playerCount = 2;
    g_players[0].weapon.clipSize = 12;
    g_players[0].weapon.ammo = 5;
    HUD_Draw();
    const auto two = engine.QuadsOf(Tex("ui\\ui_indBullet.jaz"));
    ASSERT_EQ(two.size(), 24u);
    EXPECT_FLOAT_EQ(two[4].rgba[3], 1.0f);
    EXPECT_FLOAT_EQ(two[5].rgba[3], 0.3f);
    EXPECT_FLOAT_EQ(two[0].x, 290.0f);
    EXPECT_FLOAT_EQ(two[12].y, 18.0f);
}

// With 16 ms frames, the counter jumps by 80 while the gap is 1200, 1120 or 1040, and by 8 once
// the gap is 960. It stops at the real value: 1195 goes to 1200. When experience drops to 0, the
// counter falls straight to 0.
TEST_F(HudTest, ExperienceFigureRunsAfterTheRealValue) {
    g_frameMs = 16;
    g_players[0].experience = 1200;
    HUD_Draw();
    EXPECT_EQ(g_shownXp, 80); // 1200 behind: ten times the step
    for (int f = 0; f < 2; ++f)
        HUD_Draw();
    EXPECT_EQ(g_shownXp, 240); // 960 behind now
    HUD_Draw();
    EXPECT_EQ(g_shownXp, 248);
    g_shownXp = 1195;
    HUD_Draw();
    EXPECT_EQ(g_shownXp, 1200) << "never past the value";
    g_players[0].experience = 0;
    HUD_Draw();
    EXPECT_EQ(g_shownXp, 0);
}

// A level-1 bar of 52 px covers 0 to 2000 xp, so 500 xp fills 13 px. Level 2 covers 2000 to 4482,
// so 1241 xp past 2000 is half, which is 26 px.
TEST_F(HudTest, LevelBarStartsFromThePreviousLevel) {
    struct {
        int level, xp;
        float fill;
    } cases[] = {{1, 0, 0}, {1, 500, 52 * 0.25f}, {2, 2000, 0}, {2, 2000 + 1241, 26}};
    // Level 2 ends at 1000 + trunc(1000 x 2^1.8) = 4482.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xp);
        NextFrame();
        g_players[0].level = c.level;
        g_players[0].experience = c.xp;
        HUD_Draw();
        // The experience bar's top-left is at (26, 91).
        const FakeEngine::Rect* fill = BarFill(26, 78 + 13);
        ASSERT_NE(fill, nullptr);
        EXPECT_NEAR(fill->w, c.fill, 0.01);
    }
}

// With no spawns, no creatures and a doctor target whose maxHealth is 0, both fills are 0 wide.
TEST_F(HudTest, ZeroDenominatorsGiveEmptyBars) {
    g_config.gameMode = GAME_MODE_QUESTS;
    g_currentScore.frags = 5;
    g_spawnEntryCount = 0;
    g_creaturesSpawned = 0;
    g_creatures[3].health = 10;
    g_creatures[3].maxHealth = 0;
    g_creatures[3].pos[0] = g_creatures[3].pos[1] = 100;
    g_cameraX = g_cameraY = 0;
    g_doctorTarget = 3;
    HUD_Draw();
    const FakeEngine::Rect* progress = BarFill(10, 139);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->w, 0.0f);
    const FakeEngine::Rect* doctor = BarFill(68, 132);
    ASSERT_NE(doctor, nullptr);
    EXPECT_EQ(doctor->w, 0.0f);
    g_doctorTarget = -1;

    // With spawns left the fraction is the kills over everything the quest brings.
    NextFrame();
    // With 7 creatures spawned and 3 still to come, 5 frags give 5 / 10, so 34 of the bar's 68 px
    // are filled.
    g_spawnEntryCount = 2;
    g_spawnEntries[0].count = 3;
    g_spawnEntries[1].count = 0;
    g_creaturesSpawned = 7;
    HUD_Draw();
    ASSERT_NE(BarFill(10, 139), nullptr);
    EXPECT_FLOAT_EQ(BarFill(10, 139)->w, 68 * 0.5f);
    g_spawnEntryCount = 0;
    g_creaturesSpawned = 0;
}

// Each call draws two rectangles: a 50 px background with red 0.3 and alpha 0.2, then a fill inset
// to at most 48 px. A fraction of 1.7 fills it completely, while -1 and NaN leave it empty.
TEST_F(HudTest, ProgressBarClampsItsFraction) {
    const float at[2] = {10, 20}, colour[4] = {0.5f, 1, 0.25f, 0.5f};
    HUD_DrawProgressBar(at, 50, 1.7f, colour);
    HUD_DrawProgressBar(at, 50, -1, colour);
    HUD_DrawProgressBar(at, 50, NAN, colour);
    ASSERT_EQ(engine.rects.size(), 6u);
    EXPECT_FLOAT_EQ(engine.rects[0].w, 50);
    EXPECT_FLOAT_EQ(engine.rects[0].rgba[0], 0.3f);
    EXPECT_FLOAT_EQ(engine.rects[0].rgba[3], 0.2f);
    EXPECT_FLOAT_EQ(engine.rects[1].w, 48);
    EXPECT_FLOAT_EQ(engine.rects[3].w, 0);
    EXPECT_FLOAT_EQ(engine.rects[5].w, 0);
}

// Adding Freeze a second time does not take a slot. Panels start at slide -184 and reach -2 after
// ten more frames. Icons are drawn at slide + 35 - 1 and labels at slide + 35 + 36, with each
// further panel 52 px lower.
TEST_F(HudTest, BonusPanelsStackAndShareATimer) {
    static float freeze, speed;
    freeze = speed = 10.0f;
    HUD_AddBonusPanel("Freeze", 8, &freeze, nullptr);
    HUD_AddBonusPanel("Freeze", 8, &freeze, nullptr);
    HUD_AddBonusPanel("Speed", 9, &speed, &speed);
    EXPECT_EQ(g_bonusPanels[0].active, 1);
    EXPECT_EQ(g_bonusPanels[1].active, 1);
    EXPECT_EQ(g_bonusPanels[1].timer1, &speed) << "the duplicate's slot was freed for the next";
    EXPECT_EQ(g_bonusPanels[1].timer2, nullptr) << "no second timer with one player";
    EXPECT_EQ(g_bonusPanels[2].active, 0);
    EXPECT_FLOAT_EQ(g_bonusPanels[0].slide, -184.0f);

    HUD_Draw();
    const auto icons = engine.QuadsOf(Tex("bonuses"));
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_FLOAT_EQ(icons[0].x, -184 + 35 - 1);
    EXPECT_FLOAT_EQ(icons[0].y, 121.0f); // below the experience block
    EXPECT_FLOAT_EQ(icons[1].y, 121.0f + 52);
    const FakeEngine::Text* label = engine.FindText("Freeze");
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->x, -184 + 35 + 36);
    EXPECT_FLOAT_EQ(label->y, 127.0f);
    ASSERT_NE(BarFill(-184 + 35 + 36, 142), nullptr);
    EXPECT_FLOAT_EQ(BarFill(-184 + 35 + 36, 142)->w, 98 * 0.5f);

    for (int f = 0; f < 10; ++f)
        HUD_Draw();
    EXPECT_FLOAT_EQ(g_bonusPanels[0].slide, -2.0f);
}

// A, whose timer is 0, keeps slot 0 but is not drawn, so B stays in the second place, 52 px lower.
// After B's timer reaches 0, B's slot is freed after two frames and A's one frame after that.
TEST_F(HudTest, SpentPanelKeepsItsPlaceUntilTheLaterOnesAreGone) {
    static float first, second;
    first = 0.0f;
    second = 5.0f;
    HUD_AddBonusPanel("A", 1, &first, nullptr);
    HUD_AddBonusPanel("B", 2, &second, nullptr);
    HUD_Draw(); // A slides back below -184: gone from view, slot kept
    EXPECT_EQ(g_bonusPanels[0].active, 1);
    EXPECT_EQ(engine.FindText("A"), nullptr);
    ASSERT_NE(engine.FindText("B"), nullptr);
    EXPECT_FLOAT_EQ(engine.FindText("B")->y, 121.0f + 52 + 6);

    second = 0.0f;
    for (int f = 0; f < 2; ++f) {
        NextFrame();
        HUD_Draw();
    }
    EXPECT_EQ(g_bonusPanels[1].active, 0);
    EXPECT_EQ(g_bonusPanels[0].active, 1) << "freed from the top, one frame later";
    HUD_Draw();
    EXPECT_EQ(g_bonusPanels[0].active, 0);
}

// Both timers get a bar, at 121 + 17 and 121 + 23. The second timer, at 4, fills 98 × 0.2 px. The
// panel stays slid in at -2 even though the first player's timer is 0.
TEST_F(HudTest, TwoPlayerPanelStaysWhileEitherTimerRuns) {
    g_config.playerCount = 2;
    g_players[0].shieldTimer = 0.0f;
    g_players[1].shieldTimer = 4.0f;
    HUD_AddBonusPanel("Shield", 6, &g_players[0].shieldTimer, &g_players[1].shieldTimer);
    for (int f = 0; f < 10; ++f) {
        NextFrame();
        HUD_Draw();
    }
    EXPECT_FLOAT_EQ(g_bonusPanels[0].slide, -2.0f);
    ASSERT_NE(engine.FindText("Shield"), nullptr);
    EXPECT_FLOAT_EQ(engine.FindText("Shield")->y, 121.0f + 2);
    ASSERT_NE(BarFill(34, 121 + 17), nullptr);
    ASSERT_NE(BarFill(34, 121 + 23), nullptr);
    EXPECT_FLOAT_EQ(BarFill(34, 121 + 23)->w, 98 * 0.2f);
}

// The pistol name is drawn at (8, 122). Starting from 2.0, one frame brings the flash to 1.86.
// From 0.8, the name is drawn at alpha 0.8 and the flash steps to 0.75.
TEST_F(HudTest, WeaponPickupFlashFadesInAndOut) {
    g_weaponPickupFlash[0] = 2.0f;
    HUD_Draw();
    const FakeEngine::Text* name = engine.FindText(WEAPON_GetName(WEAPON_PISTOL));
    ASSERT_NE(name, nullptr);
    EXPECT_FLOAT_EQ(name->rgba[3], 0.0f); // alpha from the value before this frame's step
    EXPECT_FLOAT_EQ(name->x, 8.0f);
    EXPECT_FLOAT_EQ(name->y, 122.0f);
    EXPECT_FLOAT_EQ(g_weaponPickupFlash[0], 1.86f);
    g_weaponPickupFlash[0] = 0.8f;
    NextFrame();
    HUD_Draw();
    EXPECT_FLOAT_EQ(engine.FindText(WEAPON_GetName(WEAPON_PISTOL))->rgba[3], 0.8f);
    EXPECT_FLOAT_EQ(g_weaponPickupFlash[0], 0.75f);
}

TEST_F(HudTest, KeyInfoForBothPlayers) {
    g_config.levelUpKey = 0x1d; // left control
    const float at[2] = {64, 100};
    // The panel's single rectangle is 512 px wide with alpha 0.8. Player 1's column is at x = 96
    // and player 2's at x = 352.
    HUD_DrawKeyInfo(at, 1.0f);
    ASSERT_EQ(engine.rects.size(), 1u);
    EXPECT_FLOAT_EQ(engine.rects[0].w, 512);
    EXPECT_FLOAT_EQ(engine.rects[0].rgba[3], 0.8f);
    const struct {
        const char* text;
        float x, y;
    } cases[] = {{"key info", 80, 116},  {"Level Up:", 96, 150}, {"Reload:", 96, 168},
                 {"Player 1", 96, 206},  {"Up:", 96, 228},       {"Fire:", 96, 292},
                 {"Player 2", 352, 198}, {"Right:", 352, 268},   {"Press F1 to return to game", 332, 316}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool found = false;
        for (const auto& t : engine.texts)
            found |= t.text == c.text && t.x == c.x && t.y == c.y;
        EXPECT_TRUE(found);
    }
    bool levelUpValue = false;
    // The level-up value is drawn at (224, 150) and lists the extra keys after the configured one.
    for (const auto& t : engine.texts)
        levelUpValue |=
            t.x == 224 && t.y == 150 && t.text.find(" or SPACE BAR or KeyPadAdd") != std::string::npos;
    EXPECT_TRUE(levelUpValue);
}

} // namespace
