/*
 * Defines the shared state-machine values with their start-up values. MENU_ResetStateMachine
 * writes those same values back, and MENU_RequestState records the wanted state.
 */
#include "core/game_state.h"

int g_gameState = STATE_MAIN_MENU;
int g_previousState = STATE_MAIN_MENU;
int g_requestedState = STATE_NONE;
bool g_stateSettled = false;
int g_menuClock = 0;
bool g_gameRunning = false;
bool g_gameJustStarted = false;
bool g_fadeToBlack = false;
bool g_scoresFromEndScreen = false;
int g_screenPhase = 0;

void MENU_ResetStateMachine() {
    g_gameState = STATE_MAIN_MENU;
    g_previousState = STATE_MAIN_MENU;
    g_requestedState = STATE_NONE;
    g_stateSettled = false;
    g_menuClock = 0;
    g_gameRunning = false;
    g_gameJustStarted = false;
    g_fadeToBlack = false;
    g_scoresFromEndScreen = false;
    g_screenPhase = 0;
}

void MENU_RequestState(int state) {
    g_requestedState = state;
    // Each request clears g_stateSettled, and a second request made before it settles simply
    // overwrites g_requestedState.
    g_stateSettled = false;
}

