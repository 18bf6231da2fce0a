/*
 * Tests the menu state machine. MENU_RequestState queues a target; MENU_UpdateStateTransition
 * advances g_menuClock by g_frameMs, swinging the current panels out and entering the target once
 * the clock runs back past zero. MENU_EnterState switches at once and applies each state's side
 * effects: start counters, the status file, screen phases and panel visibility. The fixture runs
 * on null backends with a temporary base path and starts every test in the main menu.
 */
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/status.h"
#include "frontend/panels.h"
#include "frontend/state_setup.h"
#include "frontend/states.h"
#include "support/null_env.h"
#include "support/temp_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class StatesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends();
        ASSERT_TRUE(dir.ok());
        // The base path is saved here and restored in TearDown, so later tests see the directory
        // they had.
        savedBasePath = g_basePath;
        snprintf(g_basePath, sizeof(g_basePath), "%s", dir.path().c_str());
        g_engine = DRUSK__GetInterface();
        ASSERT_NE(g_engine, nullptr);
        MENU_InitPanelRecords();
        MENU_ResetStateMachine();
        g_status = StatusBlock{};
        g_config.gameMode = 1;
        g_config.playerCount = 2;
        g_quitRequested = false;
        CON_SetOpen(g_console, false);
        MENU_EnterState(STATE_MAIN_MENU);
    }
    void TearDown() override {
        CON_SetOpen(g_console, false);
        g_engine->Release();
        g_engine = nullptr;
        snprintf(g_basePath, sizeof(g_basePath), "%s", savedBasePath.c_str());
    }
    // Runs the transition driver for a number of frames of the given length.
    void Frames(int count, int ms = 16) {
        g_frameMs = ms;
        for (int i = 0; i < count; ++i)
            MENU_UpdateStateTransition();
    }
    testsupport::TempDir dir{"torvash-states-"};
    std::string savedBasePath;
};

// Thirty 16 ms frames would reach 480, but the clock stops at the panels' 300 ms landing time.
TEST_F(StatesTest, RequestSwingsOutThenEnters) {
    Frames(30); // main menu panels land at 300 ms
    EXPECT_EQ(g_menuClock, 300);
    MENU_RequestState(STATE_OPTIONS);
    EXPECT_FALSE(g_stateSettled);
    // Swinging out runs the clock back: 300 - 18 * 16 = 12 is still positive, and two more frames
    // pass zero and enter Options.
    Frames(18); // 288 ms back: still swinging out
    EXPECT_EQ(g_gameState, STATE_MAIN_MENU);
    Frames(2);
    EXPECT_EQ(g_gameState, STATE_OPTIONS);
    EXPECT_EQ(g_previousState, STATE_MAIN_MENU);
    EXPECT_EQ(g_requestedState, STATE_NONE);
    EXPECT_TRUE(g_stateSettled);
    EXPECT_TRUE(g_menuPanels[PANEL_OPTIONS]->visible);
    EXPECT_FALSE(g_menuPanels[PANEL_PLAY_ITEM]->visible);
}

// The title sign freezes once it lands at rotation (1, 0); only entering the pause menu releases
// it.
TEST_F(StatesTest, TitleSignFreezesOnLandingAndThePauseMenuSwingsIt) {
    MenuPanel* sign = g_menuPanels[PANEL_TITLE_SIGN];
    Frames(10);
    EXPECT_FALSE(sign->frozen);
    EXPECT_NE(sign->rotation[1], 0.0f) << "still swinging";
    Frames(20);
    EXPECT_TRUE(sign->frozen);
    EXPECT_EQ(sign->rotation[0], 1.0f);
    EXPECT_EQ(sign->rotation[1], 0.0f);
    MENU_RequestState(STATE_OPTIONS);
    Frames(20);
    EXPECT_TRUE(sign->frozen) << "a plain request leaves it in place";
    MENU_EnterState(STATE_PAUSE_MENU);
    EXPECT_FALSE(sign->frozen);
    EXPECT_TRUE(sign->visible);
}

TEST_F(StatesTest, QuestResultsWriteTheStatusFileOnEveryEntry) {
    // Entering the quest-complete state writes game.cfg each time, while quest failed writes
    // nothing.
    std::string file = std::string(g_basePath) + "/game.cfg";
    for (int entry = 0; entry < 2; ++entry) {
        std::remove(file.c_str());
        MENU_EnterState(STATE_QUEST_COMPLETE);
        FILE* f = std::fopen(file.c_str(), "rb");
        EXPECT_NE(f, nullptr) << "entry " << entry;
        if (f) std::fclose(f);
    }
    std::remove(file.c_str());
    MENU_EnterState(STATE_QUEST_FAILED);
    EXPECT_EQ(std::fopen(file.c_str(), "rb"), nullptr);
}

TEST_F(StatesTest, LaterRequestWins) {
    MENU_RequestState(STATE_OPTIONS);
    MENU_RequestState(STATE_EXTRAS);
    Frames(1);
    EXPECT_EQ(g_gameState, STATE_EXTRAS);
}

// While the console is open, frames leave the clock alone; the first frame after closing adds 16.
TEST_F(StatesTest, OpenConsoleFreezesTheClock) {
    Frames(10);
    int clock = g_menuClock;
    CON_SetOpen(g_console, true);
    Frames(10);
    EXPECT_EQ(g_menuClock, clock);
    CON_SetOpen(g_console, false);
    Frames(1);
    EXPECT_EQ(g_menuClock, clock + 16);
}

// The first entry starts a game and counts one survival start. Resuming from pause keeps the
// running game, adds no count and leaves g_gameJustStarted false.
TEST_F(StatesTest, PlayingResetsOnlyWhenNoGameIsRunning) {
    MENU_RequestState(STATE_PLAYING);
    Frames(1);
    EXPECT_EQ(g_gameState, STATE_PLAYING);
    EXPECT_TRUE(g_gameRunning);
    EXPECT_TRUE(g_gameJustStarted);
    EXPECT_EQ(g_status.survivalStarts, 1);
    Frames(100);
    EXPECT_EQ(g_menuClock, 500); // the timing panel's landing time

    MENU_RequestState(STATE_PAUSE_MENU);
    Frames(40);
    EXPECT_EQ(g_gameState, STATE_PAUSE_MENU);
    MENU_RequestState(STATE_PLAYING);
    Frames(40);
    EXPECT_EQ(g_gameState, STATE_PLAYING);
    EXPECT_EQ(g_status.survivalStarts, 1);
    EXPECT_FALSE(g_gameJustStarted);
}

TEST_F(StatesTest, StartsAreCountedByMode) {
    struct Case {
        int mode;
        int32_t StatusBlock::*counter;
    } cases[] = {
        {1, &StatusBlock::survivalStarts}, {2, &StatusBlock::rushStarts}, {8, &StatusBlock::otherStarts}};
    // Modes 1, 2 and 8 each bump their own counter; a quest start is counted per quest, with tier
    // 2 quest 4 landing in slot 13.
    for (const Case& c : cases) {
        g_status = StatusBlock{};
        g_gameRunning = false;
        g_config.gameMode = c.mode;
        MENU_EnterState(STATE_PLAYING);
        EXPECT_EQ(g_status.*(c.counter), 1) << "mode " << c.mode;
    }
    g_gameRunning = false;
    g_config.gameMode = 3;
    g_questTier = 2;
    g_questNumber = 4;
    MENU_EnterState(STATE_PLAYING);
    EXPECT_EQ(g_status.questStarts[13], 1);
}

// Typing mode forces one player on every entry, but counts a start only on the first.
TEST_F(StatesTest, TypingModeForcesOnePlayerAlsoOnResume) {
    MENU_EnterState(STATE_TYPO_PLAYING);
    EXPECT_EQ(g_config.playerCount, 1);
    EXPECT_EQ(g_status.typoStarts, 1);
    g_config.playerCount = 2;
    MENU_EnterState(STATE_TYPO_PLAYING);
    EXPECT_EQ(g_config.playerCount, 1);
    EXPECT_EQ(g_status.typoStarts, 1);
}

// With no panels the clock stays at 0, and the quit flag is raised.
TEST_F(StatesTest, QuitStateHasNoPanelsAndRequestsQuit) {
    MENU_RequestState(STATE_QUIT);
    Frames(1);
    EXPECT_EQ(g_gameState, STATE_QUIT);
    Frames(5);
    EXPECT_EQ(g_menuClock, 0);
    EXPECT_TRUE(g_quitRequested);
}

TEST_F(StatesTest, EndScreensSetTheirPhase) {
    struct Case {
        int state;
        int phase;
        int panel;
    } cases[] = {{STATE_GAME_OVER, -1, PANEL_GAME_OVER},
                 {STATE_QUEST_FAILED, -1, PANEL_RESULTS},
                 {STATE_ALL_QUESTS_DONE, -1, PANEL_RESULTS},
                 {STATE_QUEST_COMPLETE, -2, PANEL_RESULTS}};
    for (const Case& c : cases) {
        // Each end state must overwrite the stale phase 5 and show its panel without the title
        // sign.
        g_screenPhase = 5;
        MENU_EnterState(c.state);
        EXPECT_EQ(g_screenPhase, c.phase) << c.state;
        EXPECT_TRUE(g_menuPanels[c.panel]->visible) << c.state;
        EXPECT_FALSE(g_menuPanels[PANEL_TITLE_SIGN]->visible) << c.state;
    }
}

// Entering the main menu ends the running game, clears the end-screen score flag and brings the
// title sign back.
TEST_F(StatesTest, MainMenuEndsTheGameInProgress) {
    g_gameRunning = true;
    g_scoresFromEndScreen = true;
    MENU_EnterState(STATE_MAIN_MENU);
    EXPECT_FALSE(g_gameRunning);
    EXPECT_FALSE(g_scoresFromEndScreen);
    EXPECT_TRUE(g_menuPanels[PANEL_TITLE_SIGN]->visible);
    EXPECT_FALSE(g_menuPanels[PANEL_MODS_ITEM]->visible);
}

} // namespace
