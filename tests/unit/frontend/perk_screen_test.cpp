/*
 * Checks the perk selection screen drawn by PERK_SelectScreenFrame and the level-up prompt drawn
 * by PERK_DrawLevelUpPrompt, through the extras fixture's fake engine. SetUp puts a fixture-owned,
 * frozen panel in the PANEL_PERKS slot. It also enters the perk selection state during a running
 * survival game, and fills perkChoices with seven fixed perks with one pick pending. TearDown
 * clears the pending pick and frees the perk table SetUp built. A choice counts as shown only when
 * its perk name is drawn as text.
 */
#include "unit/frontend/extras_fixture.h"

#include <cmath>

#include "formats/game_mode.h"
#include "frontend/perk_screen.h"
#include "game/perk_effects.h"
#include "game/perks.h"

namespace {

// A perk panel whose contents start at O = (319, 97).
class PerkScreenTest : public ExtrasTest {
  protected:
    // Owned by the fixture; SetUp points the PANEL_PERKS slot at it.
    MenuPanel panel{};
    void SetUp() override {
        ExtrasTest::SetUp();
        g_engine = &engine;
        PERK_InitTable();
        PERK_ResetScreen();
        PERK_ResetEffects();
        // These values put the panel contents at x 100 + 5 - 10 = 95 and y 50 + 7 = 57, and the
        // screen's own offsets carry them on to O.
        panel.x = 100;
        panel.y = 50;
        panel.swingOffsetX = -10;
        panel.body.vertices[0].x = 5;
        panel.body.vertices[0].y = 7;
        panel.frozen = 1; // neither moved nor drawn by the transition driver
        panel.body.texture = panel.overlay.texture = -1;
        g_menuPanels[PANEL_PERKS] = &panel;
        g_gameState = STATE_PERK_SELECT;
        g_gameRunning = true; // the screen interrupts a game; returning to play starts none
        g_stateSettled = true;
        g_menuClock = 300;
        g_config.gameMode = GAME_MODE_SURVIVAL;
        g_players[0] = Player{};
        pendingPerkPicks = 1;
        const int32_t choices[PERK_CHOICE_COUNT] = {PERK_FASTSHOT,     PERK_INSTANT_WINNER, PERK_FASTLOADER,
                                                    PERK_SHARPSHOOTER, PERK_DODGER,         PERK_NINJA,
                                                    PERK_TELEKINETIC};
        for (int i = 0; i < PERK_CHOICE_COUNT; ++i)
            perkChoices[i] = choices[i];
        g_perkChoicesStale = 0;
    }
    void TearDown() override {
        pendingPerkPicks = 0;
        PERK_FreeTable();
        ExtrasTest::TearDown();
    }
    // Null when the name of choice i was not drawn this frame.
    const FakeEngine::Text* Link(int i) const { return Text(g_perks[perkChoices[i]].name); }
};

TEST_F(PerkScreenTest, LayoutByHowManyChoices) {
    struct {
        bool expert, master;
        int shown;
        float top, step;
        const char* note;
        float noteX;
    } cases[] = {
        {false, false, 5, 147, 19, nullptr, 0},
        {true, false, 6, 137, 18, "extra perk sponsored by the Perk Expert", 293},
        {false, true, 7, 147, 19, "extra perks sponsored by the Perk Master", 291},
        {true, true, 7, 137, 18, "extra perks sponsored by the Perk Master", 291},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        g_players[0].perkCounts[PERK_PERK_EXPERT] = c.expert;
        g_players[0].perkCounts[PERK_PERK_MASTER] = c.master;
        NextFrame();
        PERK_SelectScreenFrame();
        for (int i = 0; i < PERK_CHOICE_COUNT; ++i) {
            const FakeEngine::Text* t = Link(i);
            if (i >= c.shown) {
                EXPECT_EQ(t, nullptr) << i;
                continue;
            }
            ASSERT_NE(t, nullptr) << i;
            EXPECT_FLOAT_EQ(t->x, 319);
            EXPECT_FLOAT_EQ(t->y, c.top + c.step * i);
        }
        if (c.note) {
            ASSERT_NE(Text(c.note), nullptr);
            EXPECT_FLOAT_EQ(Text(c.note)->x, c.noteX);
            EXPECT_FLOAT_EQ(Text(c.note)->y, 89);
            EXPECT_FLOAT_EQ(Text(c.note)->rgba[3], 0.5f);
        }
        const FakeEngine::Text* description = Text(g_perks[perkChoices[0]].description);
        ASSERT_NE(description, nullptr);
        EXPECT_FLOAT_EQ(description->x, 307);
        // The description sits 32 below the last row, but 20 less when more than five choices are
        // shown: five rows give 147 + 5 * 19 + 32 = 274.
        EXPECT_FLOAT_EQ(description->y, c.top + c.step * c.shown + 32 - (c.shown > 5 ? 20 : 0));
    }
    NextFrame();
    g_players[0].perkCounts[PERK_PERK_EXPERT] = g_players[0].perkCounts[PERK_PERK_MASTER] = 0;
    PERK_SelectScreenFrame();
    // 274 is written here as O's y, 97, plus 177.
    EXPECT_FLOAT_EQ(Text(g_perks[perkChoices[0]].description)->y, 97 + 177);
}

TEST_F(PerkScreenTest, HoverShowsTheDescriptionAndAClickPicks) {
    // Row 1 spans 166 to 185 (top 147, step 19), so y 171 is inside it; hovering alone selects the
    // row but picks nothing.
    CursorAt(322, 147 + 19 + 5); // over choice 1
    PERK_SelectScreenFrame();
    EXPECT_EQ(g_perkSelectedChoice, 1);
    EXPECT_NE(Text(g_perks[PERK_INSTANT_WINNER].description), nullptr);
    EXPECT_EQ(pendingPerkPicks, 1);

    ClickAt(322, 147 + 19 + 5, [] { PERK_SelectScreenFrame(); });
    EXPECT_EQ(g_players[0].perkCounts[PERK_INSTANT_WINNER], 1);
    EXPECT_EQ(g_players[0].experience, 2500);
    EXPECT_EQ(pendingPerkPicks, 0);
    EXPECT_EQ(g_requestedState, STATE_PLAYING);
    // A pick marks the choices stale and asks to return to play.
    EXPECT_EQ(g_perkChoicesStale, 1);

    // A second click while the screen swings out applies nothing more.
    pendingPerkPicks = 1; // even with another pick pending
    // Row 3 is Sharpshooter; once the screen is leaving, this click changes nothing.
    ClickAt(322, 147 + 3 * 19 + 5, [] { PERK_SelectScreenFrame(); });
    EXPECT_EQ(g_players[0].perkCounts[PERK_SHARPSHOOTER], 0);
    EXPECT_EQ(pendingPerkPicks, 1);
}

TEST_F(PerkScreenTest, CancelKeepsThePickAndTheChoices) {
    // The cancel button lies at O + (162, 276), and the point aims 10 and 12 into it.
    ClickAt(319 + 162 + 10, 97 + 276 + 12, [] { PERK_SelectScreenFrame(); });
    EXPECT_EQ(g_requestedState, STATE_PLAYING);
    EXPECT_EQ(pendingPerkPicks, 1);
    EXPECT_EQ(g_perkChoicesStale, 0);
    EXPECT_EQ(perkChoices[0], PERK_FASTSHOT);
}

TEST_F(PerkScreenTest, SignSwingsInWhilePicksArePending) {
    g_levelUpSign.y = 40;
    g_config.infoTexts = 1;
    g_config.levelUpKey = 0x39;
    g_gameState = STATE_PLAYING;
    // While picks are pending, each prompt call adds g_frameMs to g_levelUpSlideMs, up to 200. At
    // 120 the sign is still (200 - 120) / 200 = 0.4 of a quarter turn short, hence cos(-pi/2 *
    // 0.4).
    g_frameMs = 120;
    PERK_DrawLevelUpPrompt();
    EXPECT_EQ(g_levelUpSlideMs, 120);
    const FakeEngine::Text* prompt = nullptr;
    for (const auto& t : engine.texts)
        if (t.text.rfind("Press ", 0) == 0) prompt = &t;
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE(prompt->text.find(" to pick a perk"), std::string::npos);
    // The prompt is right-aligned at 6 pixels per character with a 16 pixel margin, and drawn 8
    // below the sign's y of 40.
    EXPECT_FLOAT_EQ(prompt->x, g_screenWidth - 6.0f * prompt->text.size() - 16);
    EXPECT_FLOAT_EQ(prompt->y, 48);
    EXPECT_FLOAT_EQ(prompt->rgba[3], 0.6f);
    EXPECT_NEAR(g_levelUpSign.rotation[0], std::cos(-3.14159265f / 2 * 0.4f), 1e-5);

    PERK_DrawLevelUpPrompt();
    EXPECT_EQ(g_levelUpSlideMs, 200);
    EXPECT_FLOAT_EQ(g_levelUpSign.rotation[0], 1.0f);

    // With no pick pending, two calls bring the slide from 200 back to 0, and at 0 nothing is
    // drawn.
    pendingPerkPicks = 0;
    for (int f = 0; f < 2; ++f)
        PERK_DrawLevelUpPrompt();
    EXPECT_EQ(g_levelUpSlideMs, 0);
    engine.texts.clear();
    PERK_DrawLevelUpPrompt();
    EXPECT_TRUE(engine.texts.empty());

    pendingPerkPicks = 1;
    // Rush mode does not slide the sign in, even with a pick pending.
    g_config.gameMode = GAME_MODE_RUSH;
    PERK_DrawLevelUpPrompt();
    EXPECT_EQ(g_levelUpSlideMs, 0);
}

} // namespace
