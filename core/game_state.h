// Game state values and the state request, read by every layer.
#pragma once

enum GameState {
    STATE_MAIN_MENU = 0,
    STATE_PLAY_MENU = 1,
    STATE_OPTIONS = 2,
    STATE_CONTROLS = 3,
    STATE_EXTRAS = 4,
    STATE_PAUSE_MENU = 5,
    STATE_PERK_SELECT = 6,
    STATE_GAME_OVER = 7,
    STATE_QUEST_COMPLETE = 8,
    STATE_PLAYING = 9,
    STATE_QUIT = 10,
    STATE_QUEST_SELECT = 11,
    STATE_QUEST_FAILED = 12,
    STATE_HIGH_SCORES = 14,
    STATE_WEAPONS_DATABASE = 15,
    STATE_PERKS_DATABASE = 16,
    STATE_CREDITS = 17,
    STATE_TYPO_PLAYING = 18,
    STATE_MODS_MENU = 20,
    STATE_ALL_QUESTS_DONE = 21,
    STATE_MOD_RUNNING = 22,
    STATE_PUZZLE = 23,
    STATE_NONE = 25
};

extern int g_gameState;
extern int g_previousState;
extern int g_requestedState;
extern bool g_stateSettled;
extern int g_menuClock;
extern bool g_gameRunning;
extern bool g_gameJustStarted;
extern bool g_fadeToBlack;
extern bool g_scoresFromEndScreen;
extern int g_screenPhase;

// Asks for the next state: the last request before the transition completes wins.
void MENU_RequestState(int state);
// Puts the state values into their start-up form (tests).
void MENU_ResetStateMachine();
