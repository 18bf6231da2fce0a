/*
 * Tests the credits screen: building the line table, scrolling by elapsed time, and the hidden
 * puzzle. In the puzzle, clicking a line that holds a lowercase 'o' marks it, and clicking any
 * other line takes back the nearest mark at or above it. Solving the puzzle reveals a message and
 * a Secret button that requests the puzzle state. The fixture resets the credits state around each
 * test. Enter runs the screen's first frame, and ClickLine pins the scroll time so that each line
 * sits at a known row.
 */
#include "frontend/credits.h"
#include "unit/frontend/extras_fixture.h"

#include <cstring>

namespace {

// Without panels: X = 198, list top Yl = 60.
constexpr float X = 198, Yl = 60;

class CreditsTest : public ExtrasTest {
  protected:
    // Frame time starts at zero, so a frame leaves the scroll time where a test put it unless the
    // test sets g_frameDt itself.
    void SetUp() override {
        ExtrasTest::SetUp();
        CRED_ResetState();
        g_frameDt = 0;
    }
    void TearDown() override {
        CRED_ResetState();
        ExtrasTest::TearDown();
    }
    // Enters the screen: the first frame only builds the lines.
    void Enter() {
        g_screenPhase = 0;
        NextFrame();
        CRED_CreditsScreen();
    }
    // At t = 16.5 line i (1..16) is row i - 1, drawn at y = Yl + 16 (i - 1) - 8.
    void ClickLine(int i) {
        // Pinning the time here makes the row position independent of earlier frames.
        g_creditsTime = 16.5f;
        const char* text = g_creditsLines[i].text;
        const int w = engine.MeasureTextSmall(text);
        const float x = X + 140 - static_cast<float>(w / 2);
        const float y = Yl + 16.0f * static_cast<float>(i - 1) - 8;
        ClickAt(x + static_cast<float>(w / 2), y + 8, CRED_CreditsScreen);
    }
    bool Marked(int i) const { return g_creditsLines[i].flags & CREDITS_MARKED; }
    // Marking every line with a lowercase 'o' is exactly what CRED_IsSolved accepts, as the
    // lowercase test shows.
    void MarkEveryRoundLine() {
        for (CreditsLine& line : g_creditsLines)
            if (line.text && std::strchr(line.text, 'o')) line.flags |= CREDITS_MARKED;
    }
};

TEST_F(CreditsTest, BuildWritesTheTableUpToLine125) {
    CRED_BuildText();
    EXPECT_EQ(g_creditsLastLine, 125);
    EXPECT_EQ(g_creditsMessageStart, 84);
    struct Case {
        int line;
        const char* text;
        int flags;
    } cases[] = {
        {0, "", 0},
        {1, "Torvash", CREDITS_HEADING},
        {4, "Game Design:", CREDITS_HEADING},
        {16, "3D Modelling:", CREDITS_HEADING},
        {24, "Sound Effects:", CREDITS_HEADING},
        {34, "Special thanks to:", CREDITS_HEADING},
        {38, "Play testers:", CREDITS_HEADING},
        {69, "Ostrel logo by", 0},
        {74, "Uses Vorbis Audio Decompression", 0},
        {76, "(see vorbis.txt)", 0},
        {87, "You can stop watching now.", 0},
        {119, "Click the ones with the round ones!", 0},
        {120, "(and be patient!)", 0},
        {125, "", 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(g_creditsLines[c.line].text, nullptr) << c.line;
        EXPECT_STREQ(g_creditsLines[c.line].text, c.text) << c.line;
        EXPECT_EQ(g_creditsLines[c.line].flags, c.flags) << c.line;
    }
    for (int i = 39; i <= 64; ++i)
        EXPECT_GT(std::strlen(g_creditsLines[i].text), 0u) << "tester " << i;
    // Slots after the last line stay null.
    for (int i = 126; i < CREDITS_LINE_COUNT; ++i)
        EXPECT_EQ(g_creditsLines[i].text, nullptr);
}

TEST_F(CreditsTest, UnmarkTakesBackTheNearestMarkAtOrAbove) {
    CRED_BuildText();
    CRED_UnmarkPrevious(50); // nothing marked: nothing happens
    g_creditsLines[1].flags |= CREDITS_MARKED;
    g_creditsLines[5].flags |= CREDITS_MARKED;
    CRED_UnmarkPrevious(4);
    EXPECT_FALSE(Marked(1));
    EXPECT_TRUE(Marked(5));
    CRED_UnmarkPrevious(5);
    EXPECT_FALSE(Marked(5));
    EXPECT_EQ(g_creditsLines[1].flags, CREDITS_HEADING) << "the heading bit stays";
}

TEST_F(CreditsTest, OnlyLowercaseOCountsTowardsTheSolution) {
    CRED_InitLines();
    CRED_SetLine(0, "ABC", 0);
    CRED_SetLine(1, "OK", 0);
    CRED_SetLine(2, "", 0);
    EXPECT_TRUE(CRED_IsSolved()) << "no lowercase o at all";
    CRED_SetLine(3, "Heading one", CREDITS_HEADING);
    EXPECT_FALSE(CRED_IsSolved()) << "a heading counts too";
    g_creditsLines[3].flags |= CREDITS_MARKED;
    EXPECT_TRUE(CRED_IsSolved());
    EXPECT_EQ(g_creditsLastLine, 3);
}

// The entry frame moves the phase to 1 and draws no text.
TEST_F(CreditsTest, ClicksMarkRoundLinesAndOtherLinesTakeOneBack) {
    Enter();
    EXPECT_EQ(g_screenPhase, 1);
    EXPECT_TRUE(engine.texts.empty()) << "the entry frame draws nothing";

    ClickLine(2); // blank: nothing above is marked
    EXPECT_FALSE(Marked(1));
    ClickLine(1); // "Torvash"
    EXPECT_TRUE(Marked(1));
    ClickLine(1); // again: stays marked
    EXPECT_TRUE(Marked(1));
    // A non-round click never marks its own line, even when nothing above is marked.
    ClickLine(4); // "Game Design:" has no lowercase o: takes back line 1
    EXPECT_FALSE(Marked(1));
    EXPECT_FALSE(Marked(4));
    ClickLine(1);
    ClickLine(5); // "Arvo Lindqvist"
    ClickLine(8); // a name without o: takes back the nearest mark, line 5
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Marked(5));
}

// After 0.5 s the first visible line is -15 and the end line is 1, so the list starts below the
// view.
TEST_F(CreditsTest, ScrollStartsBelowAndRestartsPastTheLastLine) {
    Enter();
    g_frameDt = 0.5f;
    NextFrame();
    CRED_CreditsScreen();
    EXPECT_EQ(g_creditsFirstLine, -15);
    EXPECT_EQ(g_creditsEndLine, 1);

    g_frameDt = 1;
    // With time at 142 and a step of 1, the time reaches 143 and the first line is 128, past 125 +
    // 2. The next frame restarts the time at this frame's step of 1, and the first line becomes
    // -14.
    g_creditsTime = 142;
    NextFrame();
    CRED_CreditsScreen(); // t = 143: first line 128, past 125 + 2
    EXPECT_EQ(g_creditsFirstLine, 128);
    NextFrame();
    CRED_CreditsScreen();
    EXPECT_FLOAT_EQ(g_creditsTime, 1);
    EXPECT_EQ(g_creditsFirstLine, -14);
}

// Before solving, no Secret button is drawn.
TEST_F(CreditsTest, SolvingRevealsTheMessageOnceAndTheSecretButton) {
    Enter();
    g_creditsTime = 16.5f;
    NextFrame();
    CRED_CreditsScreen();
    EXPECT_EQ(Text("Secret"), nullptr);

    MarkEveryRoundLine();
    NextFrame();
    CRED_CreditsScreen();
    EXPECT_TRUE(g_creditsMessageShown);
    EXPECT_NE(Text("Secret"), nullptr);
    for (int i = 84; i < 94; ++i) {
        EXPECT_TRUE(Marked(i)) << i;
        // Whole lines: an encoded 0 byte inside a line must not cut it short.
        EXPECT_GE(std::strlen(g_creditsLines[i].text), 20u) << i << ": " << g_creditsLines[i].text;
        for (const char* c = g_creditsLines[i].text; *c; ++c)
            EXPECT_TRUE(*c >= 32 && *c < 127) << i;
    }
    EXPECT_STREQ(g_creditsLines[88].text, "Behind this one waits a game");
    EXPECT_STREQ(g_creditsLines[89].text, "nobody got round to finishing.");
    EXPECT_STREQ(g_creditsLines[91].text, "before the clock runs down.");
    EXPECT_STRNE(g_creditsLines[87].text, "You can stop watching now.");
    // The message replaces text in place, so the last line stays 125.
    EXPECT_EQ(g_creditsLastLine, 125) << "the message keeps the scroll length";

    // The Secret button sits 94 to the right of the Back button.
    ClickAt(X + 194 + 40, Yl + 250 + 16, CRED_CreditsScreen);
    EXPECT_EQ(g_requestedState, STATE_PUZZLE);

    // Coming back clears the marks; a second solution shows only the button.
    Enter();
    EXPECT_FALSE(Marked(1));
    EXPECT_STREQ(g_creditsLines[87].text, "You can stop watching now.");
    MarkEveryRoundLine();
    g_creditsTime = 16.5f;
    NextFrame();
    CRED_CreditsScreen();
    EXPECT_STREQ(g_creditsLines[87].text, "You can stop watching now.");
    EXPECT_NE(Text("Secret"), nullptr);
}

// Back sits at X + 100. Escape leaves the screen even on the entry frame, with phase 0.
TEST_F(CreditsTest, BackAndEscapeReturnToTheExtras) {
    Enter();
    ClickAt(X + 100 + 40, Yl + 250 + 16, CRED_CreditsScreen);
    EXPECT_EQ(g_requestedState, STATE_EXTRAS);
    g_requestedState = -1;
    engine.pressed.insert(KEY_ESCAPE);
    Enter(); // in any phase
    EXPECT_EQ(g_requestedState, STATE_EXTRAS);
}

} // namespace
