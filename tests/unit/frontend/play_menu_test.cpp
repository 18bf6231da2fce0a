/*
 * Drives the play-game menu through MENU_PlayGameScreen. It checks which mode buttons appear and
 * in what order, the F1 play counts, the mode and state each button sets, the player-count list
 * with its score reload, the hover texts, and Escape. SetUp resets the screen and sets one
 * survival player, an empty StatusBlock and no completed quests, so button order depends only on
 * what each test writes into g_status. Buttons reads back the drawn labels. Press and Click give
 * the two input timings: a press in the frame the cursor arrives, or a press after one frame at
 * rest.
 */
#include "unit/frontend/ui_fake.h"

#include "core/scores.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "formats/score_record.h"
#include "frontend/play_menu.h"
#include "frontend/states.h"
#include "support/temp_files.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The play-game panel at the origin: buttons at x 266, rows from y 50.
class PlayMenuTest : public UiTest {
  protected:
    // Button x and the y the rows count from, on the panel at the origin.
    static constexpr float kX = 266, kY0 = 50;
    void SetUp() override {
        UiTest::SetUp();
        MENU_InitPanelRecords();
        MENU_ResetStateMachine();
        MENU_ResetPlayMenu();
        g_texItemTexts = 7;
        g_status = StatusBlock{};
        g_questsCompleted = 0;
        g_config.playerCount = 1;
        g_config.gameMode = GAME_MODE_SURVIVAL;
    }
    void Frame() {
        NextFrame();
        MENU_PlayGameScreen();
    }
    // The y of each button label drawn this frame, in drawing order.
    std::vector<std::pair<std::string, float>> Buttons() const {
        static const char* const labels[] = {" Quests ", "  Rush  ", "Survival", "Raz'u'Deduzez", "Tutorial"};
        std::vector<std::pair<std::string, float>> out;
        for (const auto& t : engine.texts)
            for (const char* l : labels)
                if (t.text == l) out.push_back({t.text, t.y - 10});
        return out;
    }
    // A press in the frame the cursor arrives.
    void Press(float x, float y) {
        CursorAt(x, y);
        engine.mouseDown.insert(0);
        Frame();
        // Releasing at once makes the next Press a new press rather than a held button.
        engine.mouseDown.clear();
    }
    // The cursor moves there, rests a frame, then presses.
    void Click(float x, float y) {
        CursorAt(x, y);
        Frame();
        Press(x, y);
    }
};

using Layout = std::vector<std::pair<std::string, float>>;

TEST_F(PlayMenuTest, TutorialLeadsUntilSomethingWasPlayed) {
    Frame();
    // With nothing played the tutorial leads, and rows step by 32 from kY0 + 32.
    EXPECT_EQ(Buttons(), (Layout{{"Tutorial", kY0 + 32},
                                 {" Quests ", kY0 + 64},
                                 {"  Rush  ", kY0 + 96},
                                 {"Survival", kY0 + 128}}));
    // One survival start is enough to send the tutorial to the bottom.
    g_status.survivalStarts = 1;
    Frame();
    EXPECT_EQ(Buttons(), (Layout{{" Quests ", kY0 + 32},
                                 {"  Rush  ", kY0 + 64},
                                 {"Survival", kY0 + 96},
                                 {"Tutorial", kY0 + 128}}));
    // Only quest 1.1 counts among the quests.
    g_status.survivalStarts = 0;
    g_status.questStarts[1] = 3;
    Frame();
    EXPECT_EQ(Buttons().front().first, "Tutorial");
}

TEST_F(PlayMenuTest, AllQuestsDoneWidensTheMenuForOnePlayerOnly) {
    // Forty completed quests add the Raz'u'Deduzez button for one player; with five buttons the
    // step shrinks to 28, starting at kY0 + 26.
    g_questsCompleted = 40;
    g_status.rushStarts = 1;
    Frame();
    EXPECT_EQ(Buttons(), (Layout{{" Quests ", kY0 + 26},
                                 {"  Rush  ", kY0 + 54},
                                 {"Survival", kY0 + 82},
                                 {"Raz'u'Deduzez", kY0 + 110},
                                 {"Tutorial", kY0 + 138}}));
    g_config.playerCount = 2;
    Frame();
    // With two players Raz'u'Deduzez and the tutorial are gone, and the step returns to 32.
    EXPECT_EQ(Buttons(), (Layout{{" Quests ", kY0 + 32}, {"  Rush  ", kY0 + 64}, {"Survival", kY0 + 96}}));
    // Nothing played: the hidden tutorial still takes its step.
    g_status.rushStarts = 0;
    Frame();
    EXPECT_EQ(Buttons().front(), (std::pair<std::string, float>{" Quests ", kY0 + 64}));
}

TEST_F(PlayMenuTest, HoldingF1ShowsHowOftenEachModeWasPlayed) {
    g_questsCompleted = 45;
    g_status.questStarts[0] = 2;
    // Quest starts are summed, so 2 + 5 gives the 7 beside Quests.
    g_status.questStarts[39] = 5;
    g_status.rushStarts = 3;
    g_status.survivalStarts = 4;
    g_status.typoStarts = 6;
    g_status.otherStarts = 9;
    Frame();
    EXPECT_EQ(engine.FindText("times played:"), nullptr);
    engine.held.insert(KEY_F1);
    Frame();
    const FakeEngine::Text* heading = engine.FindText("times played:");
    ASSERT_NE(heading, nullptr);
    EXPECT_FLOAT_EQ(heading->x, kX + 132);
    EXPECT_FLOAT_EQ(heading->y, kY0 + 16);
    struct {
        const char* count;
        float y;
    } counts[] = {{"7", kY0 + 26}, {"3", kY0 + 54}, {"4", kY0 + 82}, {"6", kY0 + 110}};
    for (const auto& c : counts) {
        const FakeEngine::Text* t = engine.FindText(c.count);
        ASSERT_NE(t, nullptr) << c.count;
        EXPECT_FLOAT_EQ(t->x, kX + 158) << c.count;
        // Each count is drawn at kX + 158, 8 below its button's row.
        EXPECT_FLOAT_EQ(t->y, c.y + 8) << c.count;
    }
    EXPECT_EQ(engine.FindText("9"), nullptr) << "the tutorial has no count";
}

TEST_F(PlayMenuTest, ModeButtonsSetTheModeAndRequestTheirState) {
    g_questsCompleted = 40;
    g_status.survivalStarts = 1;
    struct Case {
        float y;
        int mode, state;
        bool leaves; // fades out, stops the music, frees the title sign
    } cases[] = {
        {kY0 + 26, GAME_MODE_RUSH, STATE_QUEST_SELECT, false}, // Quests leaves the mode alone
        {kY0 + 54, GAME_MODE_RUSH, STATE_PLAYING, true},
        {kY0 + 82, GAME_MODE_SURVIVAL, STATE_PLAYING, true},
        {kY0 + 110, GAME_MODE_TYPO, STATE_TYPO_PLAYING, true},
        {kY0 + 138, GAME_MODE_TUTORIAL, STATE_PLAYING, true},
    };
    for (const Case& c : cases) {
        g_config.gameMode = GAME_MODE_RUSH;
        g_requestedState = STATE_NONE;
        g_fadeToBlack = false;
        g_gameRunning = true;
        g_menuPanels[PANEL_TITLE_SIGN]->frozen = 1;
        // The point lies 15 into each 28-pixel row of the five-button layout.
        Click(kX + 20, c.y + 15);
        EXPECT_EQ(g_requestedState, c.state) << c.y;
        EXPECT_EQ(g_config.gameMode, c.mode) << c.y;
        EXPECT_EQ(g_fadeToBlack, c.leaves) << c.y;
        EXPECT_EQ(g_menuPanels[PANEL_TITLE_SIGN]->frozen, c.leaves ? 0 : 1) << c.y;
        // Only the typo button clears g_gameRunning; the other buttons leave it set.
        EXPECT_EQ(g_gameRunning, c.mode != GAME_MODE_TYPO) << c.y;
    }
}

TEST_F(PlayMenuTest, OpenPlayerListHoldsTheMainModesAndTwoPlayersReloadScores) {
    // g_basePath points at a temp dir holding scores4/survival_2.hi with one encoded entry, the
    // file this test expects the two-player survival scores to load from.
    testsupport::TempDir tmp;
    ASSERT_TRUE(tmp.ok());
    std::snprintf(g_basePath, sizeof(g_basePath), "%s", tmp.path().c_str());
    ASSERT_EQ(mkdir((tmp.path() + "/scores4").c_str(), 0755), 0);
    ScoreRecord r;
    ScoreRecord_Init(r, 77);
    std::snprintf(r.name, sizeof(r.name), "Pair");
    r.score = 500;
    r.timeMs = 1000;
    r.gameMode = GAME_MODE_SURVIVAL;
    uint8_t entry[SCORE_ENTRY_SIZE];
    ScoreEntry_Encode(r, entry);
    FILE* f = std::fopen((tmp.path() + "/scores4/survival_2.hi").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(entry, 1, sizeof(entry), f);
    std::fclose(f);
    // The table is emptied, so a count of 1 afterwards can only come from the file.
    g_scoreTable.count = 0;
    g_config.scorePeriod = 0;
    g_config.selectedList = 0;
    g_status.survivalStarts = 1;

    Click(kX + 100, kY0 + 6); // the header opens the list
    Frame();
    ASSERT_NE(engine.FindText("2 players"), nullptr);
    Press(kX + 20, kY0 + 64 + 15); // Rush is held while the list is open
    EXPECT_EQ(g_requestedState, STATE_NONE);
    EXPECT_EQ(g_config.playerCount, 1);
    // List rows start at kY0 + 1 + 16 and are 16 apart; the + 7 aims into the second row, "2
    // players".
    Click(kX + 100, kY0 + 1 + 16 + 16 + 7); // "2 players"
    EXPECT_EQ(g_config.playerCount, 2);
    // Choosing two players reloads the table for the current mode, survival, from the file written
    // above.
    EXPECT_EQ(g_scoreTable.count, 1);
    EXPECT_STREQ(g_scoreTable.entries[0].name, "Pair");
    Frame();
    EXPECT_EQ(engine.FindText("1 player"), nullptr) << "closed again";
    EXPECT_EQ(engine.FindText("Tutorial"), nullptr);
    // With the list closed and two players, Rush is still the second row at kY0 + 64, and the same
    // click now starts it.
    Click(kX + 20, kY0 + 64 + 15);
    EXPECT_EQ(g_requestedState, STATE_PLAYING);
    EXPECT_EQ(g_config.gameMode, GAME_MODE_RUSH);
    // Cleared so later tests do not read from the removed temp dir.
    g_basePath[0] = 0;
}

// Nothing played yet: the Tutorial button lies under the open list's
// "2 players" row. A click on the row is the list's alone.
TEST_F(PlayMenuTest, ClickOnAnOpenListRowStartsNothingUnderIt) {
    testsupport::TempDir tmp;
    ASSERT_TRUE(tmp.ok());
    std::snprintf(g_basePath, sizeof(g_basePath), "%s", tmp.path().c_str());
    Click(kX + 100, kY0 + 6); // the header opens the list
    Frame();
    ASSERT_NE(engine.FindText("2 players"), nullptr);
    // The row point, kY0 + 40, lies within the tutorial button's band from 2 to 30 below kY0 + 32.
    const float rowX = kX + 80 + 20, rowY = kY0 + 1 + 16 + 16 + 7;
    ASSERT_EQ(Buttons().front(), (std::pair<std::string, float>{"Tutorial", kY0 + 32}));
    ASSERT_TRUE(rowY > kY0 + 32 + 2 && rowY < kY0 + 32 + 30) << "the row lies over the Tutorial button";
    Click(rowX, rowY);
    EXPECT_EQ(g_config.playerCount, 2);
    EXPECT_EQ(g_requestedState, STATE_NONE) << "the Tutorial did not start";
    EXPECT_EQ(g_config.gameMode, GAME_MODE_SURVIVAL);
    // Closed again, the same place is the Tutorial button's.
    Frame();
    EXPECT_EQ(engine.FindText("1 player"), nullptr);
    // Back to one player, so the tutorial is shown under the same point again.
    g_config.playerCount = 1;
    Frame();
    Click(rowX, rowY);
    EXPECT_EQ(g_requestedState, STATE_PLAYING);
    EXPECT_EQ(g_config.gameMode, GAME_MODE_TUTORIAL);
    g_basePath[0] = 0;
}

TEST_F(PlayMenuTest, HoverTextsShowBelowTheButtons) {
    g_status.survivalStarts = 1;
    CursorAt(kX + 20, kY0 + 64 + 15); // over Rush
    Frame();
    const FakeEngine::Text* t = engine.FindText("Face a rush of aliens in Rush mode.");
    ASSERT_NE(t, nullptr);
    // Hover texts are drawn at kX - 55 + 32 and 16 below kY0 + 160, and after one hovered frame
    // their alpha is 96 * 0.0009 = 0.0864.
    EXPECT_FLOAT_EQ(t->x, kX - 55 + 32);
    EXPECT_FLOAT_EQ(t->y, kY0 + 160 + 16);
    EXPECT_FLOAT_EQ(t->rgba[3], 96 * 0.0009f);

    // A glowing tutorial button that disappears takes its text with it.
    CursorAt(kX + 20, kY0 + 128 + 15);
    Frame();
    ASSERT_NE(engine.FindText("Learn how to play Torvash."), nullptr);
    g_config.playerCount = 2;
    // Two players hide the tutorial, and its hover text disappears in the same frame.
    Frame();
    EXPECT_EQ(engine.FindText("Learn how to play Torvash."), nullptr);
}

TEST_F(PlayMenuTest, EscapeGoesBack) {
    engine.pressed.insert(KEY_ESCAPE);
    Frame();
    EXPECT_EQ(g_requestedState, STATE_MAIN_MENU);
}

} // namespace
