/*
 * Tests the extras screen drawn with no menu panels. It covers the play-time line, the buttons
 * that request other states, the high-scores button that clamps the quest, and both ways back to
 * the main menu. Positions are given relative to the screen origin X0, Y0, and each outcome is
 * read from g_requestedState.
 */
#include "core/status.h"
#include "frontend/extras_screen.h"
#include "unit/frontend/extras_fixture.h"

namespace {

using ExtrasScreenTest = ExtrasTest;

// Screen origin without panels: X0 = 242, Y0 = 40.
constexpr float X0 = 242, Y0 = 40;

// A play time of 2 h 5 min 59.999 s is shown as whole hours and minutes, with the seconds dropped,
// in a faint text of alpha 0.23. The total appears only while key code 59 is down and its whole
// hours differ from the status hours. In the third case, 2 h 50 min has the same two whole hours,
// so no total is shown.
TEST_F(ExtrasScreenTest, PlayTimeLineAndTotalOnlyWhileF1ShowsOtherHours) {
    constexpr int kHour = 3600 * 1000;
    struct Case {
        int statusMs;
        uint32_t totalMs;
        bool f1;
        bool totalShown;
    } cases[] = {
        {2 * kHour + 5 * 60000 + 59999, 7 * kHour, true, true},
        {2 * kHour + 5 * 60000 + 59999, 7 * kHour, false, false},
        {2 * kHour + 5 * 60000 + 59999, 2 * kHour + 50 * 60000, true, false}, // same whole hours
    };
    for (const Case& c : cases) {
        NextFrame();
        g_status.playTimeMs = c.statusMs;
        g_totalPlayMs = c.totalMs;
        if (c.f1)
            engine.codesDown.insert(59);
        else
            engine.codesDown.clear();
        MENU_ExtrasScreen();
        const auto* played = Text("played for 2 hours 5 minutes");
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(played->x, X0 - 38);
        EXPECT_EQ(played->y, Y0 + 294);
        EXPECT_FLOAT_EQ(played->rgba[3], 0.23f);
        EXPECT_EQ(Text("(total 7h)") != nullptr, c.totalShown) << c.f1 << " " << c.totalMs;
    }
    // The key and both play times are reset, so later tests start with no play time and no key
    // down.
    engine.codesDown.clear();
    g_status.playTimeMs = 0;
    g_totalPlayMs = 0;
}

TEST_F(ExtrasScreenTest, ButtonsRequestTheirStates) {
    struct Case {
        float y;
        int state;
    } cases[] = {
        {Y0 + 98, STATE_WEAPONS_DATABASE}, {Y0 + 132, STATE_PERKS_DATABASE}, {Y0 + 166, STATE_CREDITS}};
    for (const Case& c : cases) {
        g_requestedState = -1;
        ClickAt(X0 + 28 + 40, c.y + 16, MENU_ExtrasScreen);
        EXPECT_EQ(g_requestedState, c.state);
    }
}

// Before the high-scores state is requested, tier 7 is brought down to 4 and quest number 0 is
// raised to 1.
TEST_F(ExtrasScreenTest, HighScoresClampsTheQuestBeforeLoading) {
    g_questTier = 7;
    g_questNumber = 0;
    ClickAt(X0 + 28 + 40, Y0 + 64 + 16, MENU_ExtrasScreen);
    EXPECT_EQ(g_requestedState, STATE_HIGH_SCORES);
    EXPECT_EQ(g_questTier, 4);
    EXPECT_EQ(g_questNumber, 1);
}

TEST_F(ExtrasScreenTest, BackAndEscapeReturnToTheMainMenu) {
    ClickAt(X0 + 152 + 40, Y0 + 250 + 16, MENU_ExtrasScreen);
    EXPECT_EQ(g_requestedState, STATE_MAIN_MENU);

    g_requestedState = -1;
    NextFrame();
    // With the cursor far outside the screen, no button is hovered.
    CursorAt(-1000, -1000);
    MENU_ExtrasScreen();
    EXPECT_EQ(g_requestedState, -1) << "nothing without a click or key";
    engine.pressed.insert(KEY_ESCAPE);
    MENU_ExtrasScreen();
    EXPECT_EQ(g_requestedState, STATE_MAIN_MENU);
}

} // namespace
