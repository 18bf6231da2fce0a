/*
 * Tests the quest select screen and the quest results and end-note screens against the fake UI
 * engine. QuestSelectTest rebuilds the quest table and zeroes progress. It then runs
 * MENU_QuestSelectScreen one frame at a time and reads back the texts drawn, by position and
 * content. QuestResultsTest points g_basePath at a temporary directory so score files land there,
 * and starts a won quest 1.1 with a 60 s clock and full health. It steps GAME_QuestResultsFrame
 * through g_screenPhase: -2 sets up, -1 counts up, 0 places the time, 1 asks for a name, and 2
 * shows the final buttons.
 */
#include "unit/frontend/ui_fake.h"

#include "core/scores.h"
#include "core/status.h"
#include "frontend/quest_results.h"
#include "frontend/quest_select.h"
#include "frontend/states.h"
#include "game/player.h"
#include "game/quests.h"
#include "game/weapons.h"
#include "support/temp_files.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Panels at the origin: the quest rows start at x 251, y 94 (104 with the
// Hardcore box), one row every 20 px.
class QuestSelectTest : public UiTest {
  protected:
    static constexpr float kXr = 251, kYr = 94;
    // Game mode starts at 1, so ExpectStarted's check for 3 proves the screen itself switched it;
    // the fade flag is cleared for the same reason.
    void SetUp() override {
        UiTest::SetUp();
        MENU_InitPanelRecords();
        MENU_ResetStateMachine();
        MENU_QuestSelectReset();
        QUEST_ClearTable();
        QUEST_BuildTable();
        g_status = StatusBlock{};
        g_questsCompleted = g_hardcoreCompleted = 0;
        g_config.hardcore = 0;
        g_config.gameMode = 1;
        g_fadeToBlack = false;
    }
    void TearDown() override {
        QUEST_ClearTable();
        g_config.hardcore = 0;
        UiTest::TearDown();
    }
    void Frame() {
        NextFrame();
        MENU_QuestSelectScreen();
    }
    // Texts drawn at the name column, top to bottom.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& t : engine.texts)
            if (t.x == kXr + 32) out.push_back(t.text);
        return out;
    }
    const FakeEngine::Text* TextAt(const std::string& s) const {
        for (const auto& t : engine.texts)
            if (t.text == s) return &t;
        return nullptr;
    }
    // The first frame lets the screen see the hover, the second delivers the press, and the button
    // is then released so later frames see no press.
    void Click(float x, float y) {
        CursorAt(x, y);
        Frame();
        engine.mouseDown.insert(0);
        Frame();
        engine.mouseDown.clear();
    }
    void ExpectStarted(int tier, int number) {
        EXPECT_EQ(g_requestedState, STATE_PLAYING);
        EXPECT_EQ(g_config.gameMode, 3);
        EXPECT_EQ(g_questTier, tier);
        EXPECT_EQ(g_questNumber, number);
        EXPECT_TRUE(g_fadeToBlack);
    }
};

TEST_F(QuestSelectTest, AFreshStatusOpensOnlyTheFirstQuest) {
    Frame();
    std::vector<std::string> want(10, "???");
    want[0] = "Land Hostile";
    EXPECT_EQ(Names(), want);
    const FakeEngine::Text* row = TextAt("1.1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->y, kYr);
    EXPECT_EQ(TextAt("Hardcore"), nullptr);
}

TEST_F(QuestSelectTest, ProgressOpensTheNextQuestAndLockedRowsDoNothing) {
    // Eleven completions cover all ten quests of stage 1 plus 2.1, so stage 2 shows two named rows
    // and 2.3 is still locked.
    g_questsCompleted = 11;
    engine.pressed.insert(KEY_RIGHT);
    Frame();
    EXPECT_EQ(MENU_QuestSelectStage(), 2);
    Frame();
    std::vector<std::string> want(10, "???");
    want[0] = "Everred Pastures";
    want[1] = "Spider Spawns";
    EXPECT_EQ(Names(), want);
    // Pressing a locked row's digit must leave the request empty before the open digit is tried.
    engine.pressed.insert(4); // the digit 3
    Frame();
    EXPECT_EQ(g_requestedState, STATE_NONE);
    engine.pressed.insert(3); // the digit 2
    Frame();
    ExpectStarted(2, 2);
}

// Left from stage 1 stays at 1; six rights from there stop at 4, the last stage.
TEST_F(QuestSelectTest, ArrowsStopAtTheFirstAndLastStage) {
    engine.pressed.insert(KEY_LEFT);
    Frame();
    EXPECT_EQ(MENU_QuestSelectStage(), 1);
    for (int i = 0; i < 6; ++i) {
        engine.pressed.insert(KEY_RIGHT);
        Frame();
    }
    EXPECT_EQ(MENU_QuestSelectStage(), 4);
    EXPECT_EQ(TextAt("4.10")->text, "4.10");
}

TEST_F(QuestSelectTest, HardcoreBoxMovesTheRowsAndTurnsThemRed) {
    // With 40 completions the Hardcore box appears and pushes every row down 10 px.
    g_questsCompleted = 40;
    g_hardcoreCompleted = 0;
    Frame();
    ASSERT_NE(TextAt("Hardcore"), nullptr);
    EXPECT_EQ(TextAt("1.1")->y, kYr + 10);
    EXPECT_EQ(Names()[1], "Minor Alien Breach");
    // Turning Hardcore on switches to g_hardcoreCompleted, which is 0 here, so only the first
    // quest stays open, and its label turns red (250/255).
    g_config.hardcore = 1;
    Frame();
    EXPECT_EQ(Names()[0], "Land Hostile");
    EXPECT_EQ(Names()[1], "???"); // Hardcore progress decides
    EXPECT_NEAR(TextAt("1.1")->rgba[0], 250.0f / 255.0f, 1e-6);
}

TEST_F(QuestSelectTest, AClickOnAnOpenRowStartsItsQuest) {
    // Three completions open 1.4 too; the click lands 5 px into the third row (y = 94 + 40 + 5),
    // which starts 1.3.
    g_questsCompleted = 3;
    Click(kXr + 40, kYr + 20 * 2 + 5);
    ExpectStarted(1, 3);
}

// Enter is held from the moment the screen opens, so five frames start nothing. It only counts
// once it has been released and pressed again.
TEST_F(QuestSelectTest, AnEnterHeldFromOpeningTheScreenStartsNothing) {
    MENU_QuestSelectEnter();
    engine.held.insert(KEY_RETURN);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(g_requestedState, STATE_NONE);
    engine.held.clear();
    Frame();
    engine.held.insert(KEY_RETURN);
    Frame();
    ExpectStarted(1, 1); // the last hovered row, 0 at start-up
}

TEST_F(QuestSelectTest, BackReturnsToThePlayGameMenu) {
    Frame();
    const FakeEngine::Text* back = TextAt("Back");
    ASSERT_NE(back, nullptr);
    Click(back->x + 2, back->y + 2);
    EXPECT_EQ(g_requestedState, STATE_PLAY_MENU);
}

// The results panel at the origin: X0 = 220, Y0 = 96.
class QuestResultsTest : public UiTest {
  protected:
    // Quest 1.1 is won with a 60000 ms clock, no unpicked perks and health 100, and phase -2 makes
    // the first frame compute the results.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(tmp.ok());
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", tmp.path().c_str());
        MENU_InitPanelRecords();
        MENU_ResetStateMachine();
        QUEST_ClearTable();
        QUEST_BuildTable();
        QUEST_ResetResultsScreens();
        SCORE_ResetState();
        g_gameState = STATE_QUEST_COMPLETE;
        g_screenPhase = -2;
        g_config.playerCount = 1;
        g_config.hardcore = 0;
        g_config.gameMode = 3;
        g_questTier = 1;
        g_questNumber = 1;
        g_questTimeMs = 60000;
        pendingPerkPicks = 0;
        g_players[0].actor.health = 100;
        g_gameRunning = true;
    }
    void TearDown() override {
        QUEST_ClearTable();
        SCORE_ResetState();
        g_basePath[0] = 0;
        g_gameRunning = false;
        MENU_ResetStateMachine();
        UiTest::TearDown();
    }
    // The frame length feeds g_frameMs, so count-up timings can be stepped in 10 ms units.
    void Frame(int ms = 16) {
        g_frameMs = ms;
        NextFrame();
        GAME_QuestResultsFrame();
    }
    const FakeEngine::Text* TextAt(const std::string& s) const {
        for (const auto& t : engine.texts)
            if (t.text == s) return &t;
        return nullptr;
    }
    // Runs frames until the count-up hands over to placing the time.
    int CountUpFrames() {
        int n = 0;
        while (g_screenPhase < 0 && n < 10000) {
            Frame(10);
            ++n;
        }
        return n;
    }
    // Unlike QuestSelectTest's Click, this sets the cursor globals directly, then runs a hover
    // frame and a press frame.
    void ClickLabel(const std::string& label) {
        const FakeEngine::Text* t = TextAt(label);
        ASSERT_NE(t, nullptr) << label;
        const float x = t->x + 2, y = t->y + 2;
        g_cursorX = x;
        g_cursorY = y;
        Frame();
        engine.mouseDown.insert(0);
        Frame();
        engine.mouseDown.clear();
    }
    testsupport::TempDir tmp;
};

TEST_F(QuestResultsTest, FinalTimeTakesOffLifeAndUnpickedPerks) {
    // Life bonus is 50 ms per whole point of health. Final time is the clock minus the bonus minus
    // 1000 ms per unpicked perk; e.g. 60000 - 2000 - 2 * 1000 = 56000.
    struct Case {
        int clock, picks;
        float health;
        int lifeBonus, finalTime, stored;
    };
    const Case cases[] = {
        {60000, 0, 100.7f, 5000, 55000, 55000},
        {60000, 2, 40.0f, 2000, 56000, 56000},
        {7000, 2, 100.0f, 5000, 0, 1}, // exactly 0 is kept as 1 ms
        {3000, 1, 100.0f, 5000, -3000, -3000},
        {60000, 0, -12.5f, 0, 60000, 60000}, // only health left counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock + c.picks);
        QUEST_ResetResultsScreens();
        g_screenPhase = -2;
        g_questTimeMs = c.clock;
        pendingPerkPicks = c.picks;
        g_players[0].actor.health = c.health;
        Frame();
        EXPECT_EQ(QUEST_ResultsLifeBonus(), c.lifeBonus);
        EXPECT_EQ(QUEST_ResultsFinalTime(), c.finalTime);
        EXPECT_EQ(g_currentScore.timeMs, c.stored);
        EXPECT_EQ(g_screenPhase, -1);
    }
    // The last case also leaves health written back as -12.0 from -12.5.
    EXPECT_EQ(g_players[0].actor.health, -12.0f);
}

TEST_F(QuestResultsTest, CountUpStepsEveryStageThenFades) {
    // The final time comes to 4000 - 2000 = 2000, which the record must hold once the count-up
    // ends.
    g_questTimeMs = 4000;
    g_players[0].actor.health = 40; // life bonus 2000
    // 700 before the first step; base: two steps, each followed by 40;
    // life: two, each followed by 150; unpicked: one step even with nothing
    // to show, followed by 1000; then fade steps of 50 until the eleventh.
    const int frames = CountUpFrames();
    // 3080 ms in 10 ms frames: the count-up ends exactly on a frame boundary.
    EXPECT_EQ(frames * 10, 700 + 40 + 40 + 150 + 150 + 1000 + 50 * 10);
    EXPECT_EQ(g_screenPhase, 0);
    EXPECT_EQ(g_currentScore.timeMs, 2000);
}

TEST_F(QuestResultsTest, AClickSkipsTheCountUpAndTheRecordHoldsTheFinalTime) {
    Frame();
    ASSERT_EQ(g_screenPhase, -1);
    engine.mouseDown.insert(0);
    Frame();
    engine.mouseDown.clear();
    EXPECT_EQ(g_screenPhase, 0);
    // 60000 minus the 5000 life bonus; skipping still stores the full result.
    EXPECT_EQ(g_currentScore.timeMs, 55000);
    Frame(); // placing: an empty table asks for a name
    EXPECT_EQ(g_screenPhase, 1);
    Frame();
    EXPECT_NE(TextAt("State your name trooper!"), nullptr);
}

TEST_F(QuestResultsTest, APressHeldThroughTheWinSkipsNothingUntilLetGo) {
    // Run once with the mouse button and once with the key bound as player 0's fire code.
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "fire");
        QUEST_ResetResultsScreens();
        UI_ResetWidgets();
        g_screenPhase = -2;
        g_players[0].bindings[4] = 300;
        auto hold = [&](bool down) {
            engine.mouseDown.clear();
            engine.codesDown.clear();
            if (down) mouse ? (void)engine.mouseDown.insert(0) : (void)engine.codesDown.insert(300);
        };
        hold(true);
        for (int i = 0; i < 5; ++i)
            Frame();
        // Five frames of the press held since the win must not skip; a release then a fresh press
        // does.
        EXPECT_EQ(g_screenPhase, -1) << "the held press skipped the count-up";
        hold(false);
        Frame();
        hold(true);
        Frame();
        EXPECT_EQ(g_screenPhase, 0) << "a new press skips it";
        hold(false);
    }
}

TEST_F(QuestResultsTest, AKeyHeldFromPlayTypesAndConfirmsNothingUntilLetGo) {
    // Held through the win: W repeats its letter, which the engine writes into
    // the buffer it was handed last; Enter repeats its character and reads as
    // pressed for the Ok button, which has the focus.
    struct Case {
        int key;
        char repeats;
    };
    for (const Case& c : {Case{0x11, 'w'}, Case{KEY_RETURN, 13}}) {
        SCOPED_TRACE(c.key);
        QUEST_ResetResultsScreens();
        UI_ResetWidgets();
        g_screenPhase = -2;
        // A preset name lets the test see whether the held key typed into it.
        std::snprintf(g_currentScore.name, sizeof(g_currentScore.name), "Ostrel");
        engine.held.insert(c.key);
        Frame();
        engine.mouseDown.insert(0); // skips the count-up
        Frame();
        engine.mouseDown.clear();
        Frame(); // placing: an empty table asks for a name
        ASSERT_EQ(g_screenPhase, 1);
        // Six repeats of the held key: letters reach the engine's buffer and Enter reaches both
        // the char queue and the pressed set, yet the name and phase must not change.
        for (int i = 0; i < 6; ++i) {
            engine.chars.push_back(c.repeats);
            if (c.repeats == 13)
                engine.pressed.insert(KEY_RETURN);
            else
                engine.TypeIntoBuffer(std::string(1, c.repeats));
            Frame();
        }
        EXPECT_EQ(g_screenPhase, 1) << "the held key confirmed the name";
        EXPECT_STREQ(g_currentScore.name, "Ostrel");

        // Let go: a fresh letter and Enter work as ever.
        engine.held.clear();
        engine.pressed.clear();
        Frame();
        engine.TypeIntoBuffer("x");
        engine.chars.push_back('x');
        Frame();
        engine.chars.push_back(13);
        Frame();
        EXPECT_EQ(g_screenPhase, 2);
        EXPECT_STREQ(g_currentScore.name, "Ostrelx");
    }
}

TEST_F(QuestResultsTest, PlayNextMovesToTheNextQuestAcrossStages) {
    struct Case {
        int tier, number, nextTier, nextNumber;
    };
    // Quest 10 rolls over to quest 1 of the next stage, including 3.10 to 4.1, and starting it
    // clears g_gameRunning.
    for (const Case& c : {Case{1, 3, 1, 4}, Case{1, 10, 2, 1}, Case{3, 10, 4, 1}}) {
        MENU_ResetStateMachine();
        g_gameState = STATE_QUEST_COMPLETE;
        g_questTier = c.tier;
        g_questNumber = c.number;
        g_gameRunning = true;
        g_screenPhase = 2;
        Frame();
        ClickLabel("Play Next");
        EXPECT_EQ(g_requestedState, STATE_PLAYING);
        EXPECT_EQ(g_questTier, c.nextTier);
        EXPECT_EQ(g_questNumber, c.nextNumber);
        EXPECT_FALSE(g_gameRunning);
    }
}

TEST_F(QuestResultsTest, TheLastQuestLeadsToTheEndNote) {
    // Running phase -2 first computes the results for 4.10 before jumping to the final buttons.
    g_questTier = 4;
    g_questNumber = 10;
    g_screenPhase = -2;
    Frame();
    g_screenPhase = 2;
    Frame();
    EXPECT_EQ(TextAt("Play Next"), nullptr);
    EXPECT_NE(TextAt("Weapon unlocked:"), nullptr);
    // The last quest swaps Play Next for an unlock notice naming the weapon and a button to the
    // end note; the tier and number stay at 4.10.
    EXPECT_NE(TextAt(WEAPON_GetName(23)), nullptr);
    ClickLabel("Show End Note");
    EXPECT_EQ(g_requestedState, STATE_ALL_QUESTS_DONE);
    EXPECT_EQ(g_questTier, 4);
    EXPECT_EQ(g_questNumber, 10);
}

TEST_F(QuestResultsTest, EndNoteTextsForNormalAndHardcore) {
    g_gameState = STATE_ALL_QUESTS_DONE;
    g_screenPhase = -1;
    // One frame moves the end note from phase -1 to 0.
    NextFrame();
    GAME_AllQuestsDoneFrame();
    EXPECT_EQ(g_screenPhase, 0);
    EXPECT_NE(TextAt("Congratulations!"), nullptr);
    EXPECT_NE(TextAt("mode is unlocked for you: Raz'u'Deduzez."), nullptr);
    g_config.hardcore = 1;
    NextFrame();
    GAME_AllQuestsDoneFrame();
    EXPECT_NE(TextAt("   Incredible!"), nullptr);
    const FakeEngine::Text* splitter = TextAt("for you: Splitter Gun.");
    const FakeEngine::Text* last = TextAt("Good luck with your battles, trooper!");
    ASSERT_NE(splitter, nullptr);
    ASSERT_NE(last, nullptr);
    // Lines are 14 px apart plus 22 px more, so the two lines sit 50 px apart.
    EXPECT_EQ(last->y - splitter->y, 14 * 2 + 22); // two empty lines between
}

} // namespace
