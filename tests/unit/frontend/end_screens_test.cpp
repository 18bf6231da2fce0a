/*
 * Tests the game-over and quest-failed screens on the shared end-screen fixture, which has no
 * panels and uses a temporary folder for score files. Game over first asks for a name in phase 0,
 * saves the record to the mode's score file on Enter or Ok, then shows its buttons in phase 1. A
 * score below a full table skips the name step. Quest failed cycles its message by the fail
 * streak. Play Again keeps the streak, and the other buttons end it. A last test checks that a
 * press held from play clicks nothing until it is released and pressed again.
 */
#include "unit/frontend/end_fixture.h"

#include "core/console.h"

namespace {

using scoretest::Rec;

// With no panels the pen origin of both screens is (214, 40).
constexpr float X0 = 214, Y0 = 40;

class GameOverTest : public EndScreenTest {
  protected:
    // Each test starts in survival mode with one player and a score of 500 named Ostrel, already
    // entered into game over.
    void SetUp() override {
        EndScreenTest::SetUp();
        g_config.gameMode = GAME_MODE_SURVIVAL;
        g_config.playerCount = 1;
        std::snprintf(g_currentScore.name, sizeof(g_currentScore.name), "Ostrel");
        g_currentScore.score = 500;
        g_currentScore.timeMs = 40000;
        Enter(STATE_GAME_OVER);
    }
    void Frame() {
        NextFrame();
        GAME_GameOverFrame();
    }
    // Clearing goes through the engine's length and buffer so the typed text replaces the
    // prefilled name.
    void TypeName(const std::string& text, bool clear = true) {
        if (clear && engine.inputLength) {
            *engine.inputLength = 0;
            engine.inputBuffer[0] = 0;
        }
        engine.TypeIntoBuffer(text);
    }
    void PressEnter() {
        // Code 13 is the Enter character. The frame that follows consumes it.
        engine.chars.push_back(13);
        Frame();
    }
    // Takes a button's position and clicks 40 to the right and 16 below it.
    void Click(float x, float y) { ClickAt(x + 40, y + 16, GAME_GameOverFrame); }
};

// A score of 500 falls between 900 and 100, so the card shows rank 2nd before anything is saved.
TEST_F(GameOverTest, NameIsAskedTypedAndSavedOnce) {
    Store("survival.hi", {Rec("Ana", 900), Rec("Bo", 100)});
    Frame();
    ASSERT_EQ(g_screenPhase, 0);
    EXPECT_TRUE(Drawn("State your name, trooper!"));
    EXPECT_GE(engine.flushes, 1) << "keys held from play are dropped";
    // The field starts with the record's name.
    ASSERT_NE(engine.inputBuffer, nullptr);
    EXPECT_STREQ(engine.inputBuffer, "Ostrel");
    // The card shows the place it would take: second.
    EXPECT_TRUE(Drawn("Rank: 2nd"));

    TypeName("  Zed  ");
    PressEnter();
    EXPECT_EQ(g_screenPhase, 1);
    // Leading blanks stay as typed; trailing blanks go at saving.
    std::vector<ScoreRecord> stored = Stored("survival.hi");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_STREQ(stored[2].name, "  Zed");
    EXPECT_EQ(stored[2].score, 500);
    EXPECT_EQ(stored[2].gameMode, GAME_MODE_SURVIVAL);
    EXPECT_EQ(g_playerNameLength, 7);
    EXPECT_EQ(g_scoreTable.count, 3);

    // The buttons now; a further Enter saves nothing more.
    PressEnter();
    Frame();
    EXPECT_TRUE(Drawn("Play Again"));
    EXPECT_TRUE(Drawn("High scores"));
    EXPECT_EQ(Stored("survival.hi").size(), 3u);
}

TEST_F(GameOverTest, BlankNameIsRefusedAndTheFieldStays) {
    Frame();
    // An empty or all-blank name keeps phase 0 on Enter and on Ok, and nothing is written.
    for (const char* blank : {"", "   "}) {
        TypeName(blank);
        PressEnter();
        EXPECT_EQ(g_screenPhase, 0) << "'" << blank << "'";
        Click(X0 + 178, Y0 + 116); // Ok
        EXPECT_EQ(g_screenPhase, 0) << "'" << blank << "'";
    }
    EXPECT_TRUE(Stored("survival.hi").empty());
    TypeName("Kim");
    Click(X0 + 178, Y0 + 116);
    EXPECT_EQ(g_screenPhase, 1);
    EXPECT_EQ(Stored("survival.hi").size(), 1u);
}

// A name filling the record's whole array is cut to END_NAME_CAPACITY - 1 characters in the field,
// and that length is what gets saved.
TEST_F(GameOverTest, LongStoredNameFillsTheFieldOnlyToItsCapacity) {
    std::memset(g_currentScore.name, 'N', sizeof(g_currentScore.name) - 1);
    g_currentScore.name[sizeof(g_currentScore.name) - 1] = 0;
    Frame();
    ASSERT_NE(engine.inputBuffer, nullptr);
    EXPECT_EQ(std::strlen(engine.inputBuffer), static_cast<size_t>(END_NAME_CAPACITY - 1));
    EXPECT_EQ(engine.inputCapacity, END_NAME_CAPACITY);
    PressEnter();
    ASSERT_EQ(Stored("survival.hi").size(), 1u);
    EXPECT_EQ(std::string(Stored("survival.hi")[0].name), std::string(END_NAME_CAPACITY - 1, 'N'));
}

// One hundred records of 1000 or more all beat 500, so the screen opens in phase 1 with the
// too-low line and saves nothing.
TEST_F(GameOverTest, ScoreBelowAFullTableIsNotOffered) {
    std::vector<ScoreRecord> full;
    for (int i = 0; i < 100; ++i)
        full.push_back(Rec("Top", 1000 + i));
    Store("survival.hi", full);
    Frame();
    EXPECT_EQ(g_screenPhase, 1);
    EXPECT_TRUE(Drawn("Score too low for top100."));
    EXPECT_FALSE(Drawn("State your name, trooper!"));
    Frame();
    EXPECT_EQ(Stored("survival.hi").size(), 100u);
}

// Play Again restarts the same mode. Typing mode goes to its own playing state.
TEST_F(GameOverTest, PlayAgainStartsTheSameModeAndTypingModeItsOwnState) {
    for (int mode : {GAME_MODE_SURVIVAL, GAME_MODE_RUSH, GAME_MODE_TYPO}) {
        g_config.gameMode = mode;
        Enter(STATE_GAME_OVER);
        g_screenPhase = 1;
        Click(X0 + 52, Y0 + 214); // a table that is not full: buttons from Y0 + 210
        EXPECT_EQ(g_requestedState, mode == GAME_MODE_TYPO ? STATE_TYPO_PLAYING : STATE_PLAYING) << mode;
    }
}

// High scores records that it came from the end screen and remembers the game mode to return to.
TEST_F(GameOverTest, HighScoresAndBackReturnToTheButtonsWithoutASecondSave) {
    g_config.gameMode = GAME_MODE_RUSH;
    Frame();
    TypeName("Eve");
    PressEnter();
    ASSERT_EQ(Stored("rush.hi").size(), 1u);
    Frame();
    Click(X0 + 52, Y0 + 242); // High scores
    EXPECT_EQ(g_requestedState, STATE_HIGH_SCORES);
    EXPECT_TRUE(g_scoresFromEndScreen);
    EXPECT_EQ(g_highScoreReturn.gameMode, GAME_MODE_RUSH);
    // Frames carry out the requested switch, so the game state becomes the high-score screen.
    RunUntilStateChanges(&GAME_GameOverFrame);
    ASSERT_EQ(g_gameState, STATE_HIGH_SCORES);

    // The view changes on the high-score screen; Back puts the game's settings back.
    g_config.gameMode = GAME_MODE_SURVIVAL;
    engine.pressed.insert(KEY_ESCAPE);
    NextFrame();
    MENU_HighScoresScreen();
    EXPECT_EQ(g_requestedState, STATE_GAME_OVER);
    EXPECT_EQ(g_config.gameMode, GAME_MODE_RUSH);
    EXPECT_TRUE(g_hidePlayers);
    // Coming back lands in phase 1 with the flag cleared and no second save. g_hidePlayers is
    // reset because the Back path left it set.
    Enter(STATE_GAME_OVER);
    Frame();
    EXPECT_EQ(g_screenPhase, 1);
    EXPECT_FALSE(g_scoresFromEndScreen);
    EXPECT_FALSE(Drawn("State your name, trooper!"));
    EXPECT_TRUE(Drawn("Play Again"));
    EXPECT_EQ(Stored("rush.hi").size(), 1u);
    g_hidePlayers = false;
}

// Main Menu unfreezes the title sign panel. The pointer to the local panel is cleared before the
// test returns.
TEST_F(GameOverTest, MainMenuLetsTheTitleSignSwingIn) {
    MenuPanel sign = {};
    sign.frozen = 1;
    g_menuPanels[PANEL_TITLE_SIGN] = &sign;
    g_screenPhase = 1;
    Click(X0 + 52, Y0 + 274);
    EXPECT_EQ(g_requestedState, STATE_MAIN_MENU);
    EXPECT_EQ(sign.frozen, 0);
    g_menuPanels[PANEL_TITLE_SIGN] = nullptr;
}

class QuestFailedTest : public EndScreenTest {
  protected:
    void SetUp() override {
        EndScreenTest::SetUp();
        g_config.gameMode = GAME_MODE_QUESTS;
        g_currentScore.timeMs = 30000;
        Enter(STATE_QUEST_FAILED);
    }
    void Click(float x, float y) { ClickAt(x + 40, y + 16, GAME_QuestFailedFrame); }
};

// Each Play Again adds one to the fail streak and picks the next message. The seventh message
// repeats the first, and no rank is drawn.
TEST_F(QuestFailedTest, PlayAgainWalksThroughTheMessagesInOrder) {
    const char* messages[] = {"Quest failed, try again.",     "You didn't make it, do try again.",
                              "Third time no good.",          "No luck this time, have another go?",
                              "Persistence will be rewared.", "Try one more time?",
                              "Quest failed, try again."};
    for (int i = 0; i < 7; ++i) {
        Enter(STATE_QUEST_FAILED);
        g_gameRunning = true;
        NextFrame();
        GAME_QuestFailedFrame();
        EXPECT_TRUE(Drawn(messages[i])) << i;
        EXPECT_FALSE(Drawn("Rank: 1st")) << "no rank on a failed quest";
        Click(X0 + 52, Y0 + 200);
        EXPECT_EQ(g_requestedState, STATE_PLAYING);
        // Play Again clears g_gameRunning so the same quest is set up again.
        EXPECT_FALSE(g_gameRunning) << "the same quest is set up anew";
        EXPECT_EQ(g_questFailStreak, i + 1);
    }
    EXPECT_TRUE(Stored("questhc1_1.hi").empty()) << "a failed quest saves nothing";
}

// Play Another at Y0 + 232 and Main Menu at Y0 + 264 both reset a streak of 4 to zero.
TEST_F(QuestFailedTest, PlayAnotherAndMainMenuEndTheStreak) {
    struct {
        float y;
        int state;
    } cases[] = {{Y0 + 232, STATE_QUEST_SELECT}, {Y0 + 264, STATE_MAIN_MENU}};
    for (const auto& c : cases) {
        g_questFailStreak = 4;
        Enter(STATE_QUEST_FAILED);
        NextFrame();
        GAME_QuestFailedFrame();
        Click(X0 + 52, c.y);
        EXPECT_EQ(g_requestedState, c.state);
        EXPECT_EQ(g_questFailStreak, 0);
    }
}

// A press held through the end of play, by the mouse or a fire control, on
// a button of the screen that follows: nothing happens until it is let go
// (here with the cursor off the button), then a new press clicks.
TEST_F(EndScreenTest, APressHeldFromPlayClicksNothingUntilLetGo) {
    struct Case {
        const char* name;
        int state, mode;
        void (*frame)();
        float x, y; // the button under the cursor
        bool (*done)();
    };
    const Case cases[] = {
        {"game over: Ok", STATE_GAME_OVER, GAME_MODE_SURVIVAL, &GAME_GameOverFrame, X0 + 178, Y0 + 116,
         [] { return g_screenPhase == 1; }},
        {"typing mode's end: Ok", STATE_GAME_OVER, GAME_MODE_TYPO, &GAME_GameOverFrame, X0 + 178, Y0 + 116,
         [] { return g_screenPhase == 1; }},
        {"quest failed: Main Menu", STATE_QUEST_FAILED, GAME_MODE_QUESTS, &GAME_QuestFailedFrame, X0 + 52,
         Y0 + 264, [] { return g_requestedState == STATE_MAIN_MENU; }},
    };
    const char* presses[] = {"mouse", "player 1's fire", "player 2's fire"};
    for (const Case& c : cases) {
        for (int press = 0; press < 3; ++press) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << presses[press]);
            // Each combination of screen and press starts from a fresh fixture.
            TearDown();
            SetUp();
            // Binding slot 4 is set to codes 300 and 301, and the press loop holds code 300 +
            // press - 1 for either player's fire.
            g_players[0].bindings[4] = 300;
            g_players[1].bindings[4] = 301;
            g_config.gameMode = c.mode;
            std::snprintf(g_currentScore.name, sizeof(g_currentScore.name), "Ostrel");
            Enter(c.state);
            auto hold = [&](bool down) {
                engine.mouseDown.clear();
                engine.codesDown.clear();
                if (down && press == 0) engine.mouseDown.insert(0);
                if (down && press > 0) engine.codesDown.insert(300 + press - 1);
            };
            // UI_FollowPress runs before the screen's frame so the held press is tracked the way
            // it is during play.
            auto frame = [&] {
                NextFrame();
                UI_FollowPress();
                c.frame();
            };
            CursorAt(c.x + 40, c.y + 16);
            hold(true);
            for (int i = 0; i < 5; ++i)
                frame();
            // Five frames with the press held over the button must neither click nor save the
            // name.
            EXPECT_FALSE(c.done()) << "the held press clicked (or saved the name)";
            EXPECT_EQ(g_requestedState, STATE_NONE);
            // A click that asked for another screen has been carried out by now.
            EXPECT_EQ(g_gameState, c.state) << "the held press left the screen";

            // Releasing with the cursor off the button, then pressing again over it, must click.
            CursorAt(10, 10);
            hold(false);
            frame();
            CursorAt(c.x + 40, c.y + 16);
            frame();
            hold(true);
            frame();
            EXPECT_TRUE(c.done()) << "a new press clicks";
        }
    }
}

} // namespace
