/*
 * Drives the tutorial screen frame by frame against the fake UI engine and checks its stage
 * machine through shared globals: g_tutorialStage, the transition value (-1 while a stage's text
 * stands, -1000 once the stage has closed, 0 and up while it fades in), the tutorial clock, waves,
 * carriers and hints. Each test starts from SetUp's reset of config, creature tables, players,
 * menu state, random seed and tutorial state. It then either lets Frame run from the start or
 * jumps with AtStage to a stage whose text already stands. Frame advances the UI clock and clears
 * the recorded draws before TUT_Update, so each check reads only that frame's texts, rects and
 * quads.
 */
#include "unit/frontend/ui_fake.h"

#include "core/game_state.h"
#include "core/rand.h"
#include "game/bonuses.h"
#include "game/creature.h"
#include "game/player.h"
#include "game/tutorial_stages.h"
#include "frontend/tutorial_screen.h"

#include <cstring>
#include <string>

namespace {

// Binding code that no test puts in codesDown, so a binding set to it never reads as held and a
// goal is reached only through a key a test binds on purpose.
constexpr int kUnbound = 382;

class TutorialTest : public UiTest {
  protected:
    // The base SetUp installs the fake engine first. The game tables are then rebuilt and the seed
    // fixed at 77, so random draws repeat from run to run. The 1024 world and 800x600 screen are
    // what the expected positions below assume, e.g. 1056 = 1024 + 32 and the box centred on x
    // 400.
    void SetUp() override {
        UiTest::SetUp();
        CFG_ResetState();
        CREATURE_InitTables();
        PLAYER_InitArray();
        MENU_ResetStateMachine();
        CRT_Srand(77);
        TUT_ResetState();
        TUT_ResetButtons();
        g_worldWidth = g_worldHeight = 1024;
        g_config.screenWidth = 800;
        g_config.screenHeight = 600;
        g_config.playerCount = 1;
        g_frameMs = 100;
        g_gameRunning = true;
        pendingPerkPicks = 0;
        // Empty bonus slots, so stage 1's spawned bonuses land in slots 0-2 and stage 2 starts
        // with nothing left to take.
        std::memset(g_bonuses, 0, sizeof(Bonus) * MAX_BONUSES);
        // Overwrites UiTest::SetUp's zero in slot 4 as well, so no goal is met unless a test binds
        // a key.
        for (Player& p : g_players)
            for (int32_t& b : p.bindings)
                b = kUnbound;
    }
    // The creature tables and config are rebuilt before the base TearDown drops the engine
    // pointer, so spawned creatures do not carry into the next test.
    void TearDown() override {
        CREATURE_InitTables();
        CFG_ResetState();
        UiTest::TearDown();
    }
    // One game frame: NextFrame adds g_frameMs (100 ms here) to the UI clock and clears the draw
    // record, then the tutorial updates and draws.
    void Frame() {
        NextFrame();
        TUT_Update();
    }
    // Frames until the stage's text stands and its goal is watched.
    void UntilStanding() {
        // Capped at 40 frames (4 s at 100 ms), so a fade that never ends fails the assertion
        // instead of looping forever.
        for (int i = 0; i < 40 && g_tutorialTransitionMs != -1; ++i)
            Frame();
        ASSERT_EQ(g_tutorialTransitionMs, -1);
    }
    // Straight to a stage whose text stands.
    void AtStage(int stage) {
        // Skips the fade by writing the globals directly; the clock, wave and creatures keep
        // whatever the test set.
        g_tutorialStage = stage;
        g_tutorialTransitionMs = -1;
    }
    // Sums the active flags of all MAX_CREATURES slots; the tests set them only to 0 or 1.
    static int Alive() {
        int n = 0;
        for (int i = 0; i < MAX_CREATURES; ++i)
            n += g_creatures[i].active;
        return n;
    }
    static void KillAll() {
        for (Actor& a : g_creatures)
            a.active = 0;
    }
    // The first rect of the frame, which the tests read as the stage text box; null when the frame
    // drew none.
    const UiFakeEngine::Rect* Box() const { return engine.rects.empty() ? nullptr : &engine.rects.front(); }
};

// A new tutorial: one second of nothing, stage 0 fades in over a second, and
// its goal closes it once the clock passes 6 s.
TEST_F(TutorialTest, StageZeroTimeline) {
    // Ten 100 ms frames make the first second: stage 0 is chosen but its fade sits at 0.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(g_tutorialStage, 0);
    EXPECT_EQ(g_tutorialTransitionMs, 0);
    // Five more frames bring the fade to 500 of 1000 ms, so the box alpha is its 0.8 base times
    // 0.5.
    for (int i = 0; i < 5; ++i)
        Frame();
    ASSERT_NE(engine.FindText("In this tutorial you'll learn how to play Torvash"), nullptr);
    ASSERT_NE(Box(), nullptr);
    EXPECT_FLOAT_EQ(Box()->rgba[3], 0.8f * 0.5f);
    UntilStanding();
    // The text must stand on every frame up to 6000 ms; the frame that moves the clock past 6000
    // closes the stage.
    while (g_tutorialClockMs <= 6000) {
        ASSERT_EQ(g_tutorialTransitionMs, -1);
        Frame();
    }
    EXPECT_EQ(g_tutorialTransitionMs, -1000) << "closed when the clock passed 6000 ms";
    // Closing stage 0 leaves no hint index and no wave started.
    EXPECT_EQ(g_tutorialHintIndex, -1);
    EXPECT_EQ(g_tutorialWave, 0);
}

TEST_F(TutorialTest, PlayerCannotDieOrLevelOutsideStageSix) {
    // A live creature keeps stage 4 open, so this frame shows only the guard: health back to 100
    // and experience back to 0.
    AtStage(4);
    g_players[0].actor.health = 3;
    g_players[0].experience = 900;
    g_creatures[0].active = 1; // keeps stage 4 open
    Frame();
    EXPECT_EQ(g_players[0].actor.health, 100);
    EXPECT_EQ(g_players[0].experience, 0);
    // At stage 6 with a perk pick pending, experience is left as it is.
    AtStage(6);
    pendingPerkPicks = 1;
    g_players[0].experience = 900;
    Frame();
    EXPECT_EQ(g_players[0].experience, 900);
}

// The second player's keys pass stages 1 and 3 even in a one-player game.
TEST_F(TutorialTest, SecondPlayersKeysPassMoveAndShootStages) {
    // Player index 1 is the second player, bound here while playerCount is 1; the frame without
    // the key keeps the stage standing.
    AtStage(1);
    g_players[1].bindings[2] = 205;
    Frame();
    EXPECT_EQ(g_tutorialTransitionMs, -1);
    engine.codesDown.insert(205);
    Frame();
    EXPECT_EQ(g_tutorialTransitionMs, -1000);
    // Rows are x, y and amount of bonus slots 0-2 after stage 1 closes.
    const float expected[3][3] = {{260, 260, 500}, {600, 400, 1000}, {300, 400, 500}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_bonuses[i].type, 1);
        EXPECT_EQ(g_bonuses[i].timeLeft, 100);
        EXPECT_EQ(g_bonuses[i].lifetime, 100);
        EXPECT_EQ(g_bonuses[i].pos[0], expected[i][0]);
        EXPECT_EQ(g_bonuses[i].pos[1], expected[i][1]);
        EXPECT_EQ(g_bonuses[i].amount, expected[i][2]);
    }
    engine.codesDown.clear();

    // Stage 2 waits for the bonuses to be taken.
    AtStage(2);
    Frame();
    EXPECT_EQ(g_tutorialTransitionMs, -1);
    // Zeroed slots count as taken, and the next frame closes the stage.
    std::memset(g_bonuses, 0, sizeof(Bonus) * MAX_BONUSES);
    Frame();
    EXPECT_EQ(g_tutorialTransitionMs, -1000);

    AtStage(3);
    // Slot 4 is the binding the widget tests use as each player's fire key.
    g_players[1].bindings[4] = 256;
    engine.codesDown.insert(256);
    Frame();
    EXPECT_EQ(g_tutorialTransitionMs, -1000);
    // Closing stage 3 spawns three creatures, all left of x 0.
    EXPECT_EQ(Alive(), 3) << "the left group";
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(g_creatures[i].pos[0], 0);
}

TEST_F(TutorialTest, GoalsWaitForTheStandingText) {
    AtStage(1);
    // While the transition is above -1 the goal is not checked: the held move key neither closes
    // the stage nor spawns bonuses, and the fade goes on.
    g_tutorialTransitionMs = 500; // still fading in
    g_players[0].bindings[0] = 200;
    engine.codesDown.insert(200);
    Frame();
    EXPECT_GT(g_tutorialTransitionMs, 500);
    EXPECT_EQ(g_bonuses[0].type, 0);
}

TEST_F(TutorialTest, StageFourSetsTheClockBackAndSendsTheRightGroup) {
    AtStage(4);
    // Closing stage 4 sets the 9000 ms clock back to 1000 and spawns three creatures past the
    // right edge, x > 1024.
    g_tutorialClockMs = 9000;
    Frame();
    EXPECT_EQ(g_tutorialClockMs, 1000);
    EXPECT_EQ(g_tutorialTransitionMs, -1000);
    EXPECT_EQ(Alive(), 3);
    EXPECT_GT(g_creatures[0].pos[0], 1024);
    // The Skip button turns invisible and fades in again.
    Frame();
    const UiFakeEngine::Text* skip = engine.FindText("Skip tutorial");
    ASSERT_NE(skip, nullptr);
    EXPECT_LT(skip->rgba[3], 0.1f);
}

// Waves 1-5 bring carriers with the main bonus kinds; the eighth empty frame
// closes the stage with one level's worth of experience.
TEST_F(TutorialTest, StageFiveWavesAndCarriers) {
    AtStage(5);
    // Expected link word of the carrier in waves 1-5, compared as unsigned so the high bits match.
    const int32_t bonus[5] = {13 | (0xFFFF << 16), 3 | (5 << 16), 6 | (0xFFFF << 16), 5 | (0xFFFF << 16),
                              9 | static_cast<int32_t>(0xFFFF0000u)};
    // Each round clears the field and sets the shown mark; one frame must start the next wave and
    // clear the mark.
    for (int w = 1; w <= 7; ++w) {
        KillAll();
        g_tutorialHintShown = 1;
        Frame();
        EXPECT_EQ(g_tutorialWave, w);
        EXPECT_EQ(g_tutorialHintShown, 0) << w;
        if (w < 6) {
            ASSERT_NE(g_tutorialCarrier, nullptr);
            EXPECT_EQ(static_cast<uint32_t>(g_tutorialCarrier->link), static_cast<uint32_t>(bonus[w - 1]))
                << w;
            // Odd waves put the carrier at -32 and even ones at 1056, 32 px beyond either edge of
            // the 1024 world.
            EXPECT_EQ(g_tutorialCarrier->pos[0], w % 2 ? -32 : 1056) << w;
            EXPECT_TRUE(g_tutorialCarrier->flags & CF_CARRIES_BONUS);
        }
        EXPECT_GE(Alive(), 3) << w;
        EXPECT_EQ(g_tutorialTransitionMs, -1);
    }
    // An empty field after wave 7 gives wave 8, closes the stage and grants 3000 experience, with
    // nothing alive.
    KillAll();
    Frame();
    EXPECT_EQ(g_tutorialWave, 8);
    EXPECT_EQ(g_tutorialTransitionMs, -1000);
    EXPECT_EQ(g_players[0].experience, 3000);
    EXPECT_EQ(Alive(), 0);
}

TEST_F(TutorialTest, StageFiveTextGoneSixSecondsIn) {
    AtStage(5);
    g_creatures[0].active = 1;
    struct Case {
        int clock;
        float alpha;
    } cases[] = {{4000, 1.0f}, {5500, 0.5f}, {6000, 0.0f}};
    // Each case sets the clock one 100 ms frame short of its target and the transition back to
    // standing, so one TUT_AdvanceClocks call lands on the case's clock.
    for (const Case& c : cases) {
        g_tutorialClockMs = c.clock - g_frameMs;
        g_tutorialTransitionMs = -1;
        TUT_AdvanceClocks();
        EXPECT_NEAR(TUT_StageTextAlpha(), c.alpha, 1e-4) << c.clock;
    }
}

// The carrier dies and its body goes: the hint and two creatures to try it on;
// after the last carrier the index passes 5 and 6 without any text.
TEST_F(TutorialTest, HintsFollowTheCarriers) {
    AtStage(5);
    // A carrier that is inactive and at 0 health: the frame moves the hint index from -1 to 0,
    // marks it shown and spawns three creatures, one at x 128.
    g_creatures[10].active = 0;
    g_creatures[10].health = 0;
    g_creatures[10].flags = CF_CARRIES_BONUS;
    g_tutorialCarrier = &g_creatures[10];
    g_tutorialHintIndex = -1;
    g_creatures[0].active = 1; // no wave this frame
    Frame();
    EXPECT_EQ(g_tutorialHintIndex, 0);
    EXPECT_EQ(g_tutorialHintShown, 1);
    EXPECT_EQ(Alive(), 3);
    EXPECT_EQ(g_creatures[1].pos[0], 128);
    // After four more frames the hint fade reads 1000 and hint 0's text is drawn.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(g_tutorialHintFadeMs, 1000);
    EXPECT_NE(engine.FindText(g_tutorialHintTexts[0]), nullptr);

    // Hints 5 and 6 have no text, nor any index beyond.
    for (int index : {5, 6, 7}) {
        g_tutorialHintIndex = index;
        Frame();
        EXPECT_EQ(TUT_HintText(), nullptr) << index;
        EXPECT_EQ(engine.texts.size(), 2u) << "only the stage box and the Skip button";
    }
    // A carrier still alive, or none at all, brings nothing.
    g_tutorialHintShown = 0;
    g_tutorialCarrier = nullptr;
    // With no carrier, a direct call leaves the shown mark at 0.
    TUT_CheckHint();
    EXPECT_EQ(g_tutorialHintShown, 0);
}

TEST_F(TutorialTest, StageSixTextOnlyWithAPickPending) {
    AtStage(6);
    pendingPerkPicks = 1;
    // Transition 100 is mid-fade; the stage text exists only while pendingPerkPicks is non-zero.
    g_tutorialTransitionMs = 100;
    Frame();
    EXPECT_NE(TUT_StageText(), nullptr);
    pendingPerkPicks = 0;
    EXPECT_EQ(TUT_StageText(), nullptr);
    // The pick was taken: the stage closes as soon as its text stands.
    for (int i = 0; i < 20 && g_tutorialTransitionMs != -1000; ++i)
        Frame();
    EXPECT_EQ(g_tutorialTransitionMs, -1000);
    EXPECT_EQ(g_tutorialStage, 6);
    EXPECT_GE(Alive(), 7) << "both groups and one more";
}

TEST_F(TutorialTest, LastStageButtons) {
    AtStage(8);
    Frame();
    const UiFakeEngine::Text* play = engine.FindText("Play a game");
    const UiFakeEngine::Text* repeat = engine.FindText("Repeat tutorial");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(repeat, nullptr);
    ASSERT_NE(Box(), nullptr);
    // The box is 16 * 4 + 6 = 70 px tall, and its left edge is the screen centre 400 minus half
    // the text width at the fake's 6 px per character, minus 20.
    EXPECT_EQ(Box()->h, 16 * 4 + 6);
    const float x0 = Box()->x;
    EXPECT_EQ(x0, static_cast<int>(400 - 0.5f * 6 * std::strlen(g_tutorialStageTexts[8]) - 20));

    // Repeat: level 1, no perks, the clock at 2 s and stage 0 after the fade.
    g_players[0].level = 4;
    g_players[0].perkCounts[14] = 2;
    pendingPerkPicks = 1;
    // The buttons sit at y 90, Repeat 192 px into the box and Play 32 px in; the cursor goes 20 px
    // right and 10 px down from each.
    CursorAt(x0 + 192 + 20, 90 + 10);
    // A hover frame comes first, then the frame with button 0 down, on which the click is read.
    Frame();
    engine.mouseDown.insert(0);
    Frame();
    engine.mouseDown.clear();
    EXPECT_EQ(g_players[0].level, 1);
    EXPECT_EQ(g_players[0].perkCounts[14], 0);
    EXPECT_EQ(pendingPerkPicks, 0);
    EXPECT_EQ(g_tutorialTransitionMs, -1000);
    EXPECT_EQ(g_tutorialClockMs, 2000);
    // Ten frames (1 s) finish the closing fade and restart at stage 0, with the game still
    // running.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(g_tutorialStage, 0);
    EXPECT_TRUE(g_gameRunning);

    // Play a game: the game ends and the play-game menu comes.
    AtStage(8);
    CursorAt(x0 + 32 + 20, 90 + 10);
    Frame();
    engine.mouseDown.insert(0);
    Frame();
    EXPECT_EQ(g_requestedState, STATE_PLAY_MENU);
    EXPECT_FALSE(g_gameRunning);
    EXPECT_GE(engine.flushes, 1);
}

TEST_F(TutorialTest, SkipButtonFadesInAndLeaves) {
    AtStage(1);
    // At 1400 ms the Skip button's own alpha is 0.5.
    g_tutorialClockMs = 1400;
    Frame();
    const UiFakeEngine::Text* skip = engine.FindText("Skip tutorial");
    ASSERT_NE(skip, nullptr);
    EXPECT_NEAR(skip->rgba[3], 0.5f * 0.7f, 1e-4); // not hovered: 0.7 of the button's alpha
    // Skip sits 50 px above the bottom of the 600 px screen; the cursor goes 20 px right and 10 px
    // down from its corner.
    CursorAt(20, 600 - 50 + 10);
    Frame();
    engine.mouseDown.insert(0);
    Frame();
    EXPECT_EQ(g_requestedState, STATE_PLAY_MENU);
    EXPECT_FALSE(g_gameRunning);
    EXPECT_EQ(g_tutorialTransitionMs, -1000);
}

TEST_F(TutorialTest, TextIsNeverAFormat) {
    // The message reaches the engine as given, with its % sequences unchanged.
    TUT_DrawMessage("100% %s %d sure", 1.0f, false);
    EXPECT_NE(engine.FindText("100% %s %d sure"), nullptr);
}

TEST_F(TutorialTest, NothingWhileTheConsoleIsOpen) {
    CON_SetOpen(g_console, true);
    g_players[0].actor.health = 5;
    // With the console open, a frame leaves the clock at 0 and health at 5, draws no text and
    // leaves the transition at -1000.
    Frame();
    CON_SetOpen(g_console, false);
    EXPECT_EQ(g_tutorialClockMs, 0);
    EXPECT_EQ(g_tutorialTransitionMs, -1000);
    EXPECT_EQ(g_players[0].actor.health, 5);
    EXPECT_TRUE(engine.texts.empty());
}

} // namespace
