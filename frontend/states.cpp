/*
 * Drives the menu state machine. MENU_EnterState clears the panels, records the previous state and
 * shows the panels the new state needs. MENU_UpdateStateTransition runs each frame: it moves
 * g_menuClock forward while g_stateSettled is true and backward while it is false. When the clock
 * drops below zero, the requested state is entered, so the old panels leave before the new ones
 * arrive. Entering a play state starts a game only when none is running, and counts the start by
 * mode.
 */
#include "frontend/states.h"

#include "core/console.h"
#include "core/globals.h"
#include "frontend/panels.h"
#include "frontend/quest_select.h"
#include "frontend/state_setup.h"

namespace {
void ShowTitleSign() {
    MENU_ShowPanel(PANEL_TITLE_SIGN);
}

// The slot can be empty, and then there is nothing to freeze.
void SetTitleSignFrozen(bool frozen) {
    if (g_menuPanels[PANEL_TITLE_SIGN]) g_menuPanels[PANEL_TITLE_SIGN]->frozen = frozen ? 1 : 0;
}

// The screen panel is shown before its content is set; an empty slot keeps no content.
void SetScreenContent(PanelFn content) {
    MENU_ShowPanel(PANEL_SCREEN);
    if (g_menuPanels[PANEL_SCREEN]) g_menuPanels[PANEL_SCREEN]->content = content;
}

// A new game starts on entering play only when none is in progress.
void StartGameIfIdle(bool typing) {
    if (g_gameRunning) return;
    g_scoresFromEndScreen = false;
    STATE_GameReset();
    if (typing) {
        // The typing state counts its start with a fixed mode value rather than the configured
        // one.
        STATE_CountModeStart(4);
    } else {
        STATE_CountGameStart();
    }
    g_gameRunning = true;
    // The next MENU_EnterState call clears g_gameJustStarted again, so it holds only for the state
    // that started the game.
    g_gameJustStarted = true;
}
} // namespace

void MENU_EnterState(int state) {
    // Panels are reset first, so each case below starts from nothing shown and adds only its own
    // panels.
    MENU_ResetPanels();
    g_previousState = g_gameState;
    g_gameState = state;
    g_gameJustStarted = false;
    CON_DropKeyboardInput();

    // The first switch handles states with set-up of their own. The second, after the side panel
    // is emptied, handles the screens fed by STATE_ScreenContent and the end-of-game states. A
    // state found in neither switch gets only the common steps.
    switch (state) {
    case STATE_MAIN_MENU:
        g_scoresFromEndScreen = false;
        g_gameRunning = false;
        ShowTitleSign();
        if (STATE_AnyModsPresent()) MENU_ShowPanel(PANEL_MODS_ITEM);
        STATE_SetMainItemRows();
        MENU_ShowPanel(PANEL_PLAY_ITEM);
        MENU_ShowPanel(PANEL_OPTIONS_ITEM);
        MENU_ShowPanel(PANEL_OTHER_ITEM);
        MENU_ShowPanel(PANEL_QUIT_ITEM);
        break;
    case STATE_MOD_RUNNING:
        g_gameRunning = false;
        SetTitleSignFrozen(false);
        break;
    case STATE_PLAYING:
        MENU_ShowPanel(PANEL_TIMING);
        g_fadeToBlack = false;
        // Entering from the pause menu leaves g_gameRunning as it was, so a running game resumes
        // instead of restarting.
        StartGameIfIdle(false);
        break;
    case STATE_TYPO_PLAYING:
        STATE_ForceOnePlayer();
        STATE_ResetTypedLine();
        MENU_ShowPanel(PANEL_TIMING);
        g_fadeToBlack = false;
        StartGameIfIdle(true);
        break;
    case STATE_PLAY_MENU:
        ShowTitleSign();
        MENU_ShowPanel(PANEL_PLAY_GAME);
        MENU_ShowPanel(PANEL_PLAY_BACK);
        break;
    case STATE_OPTIONS:
        ShowTitleSign();
        MENU_ShowPanel(PANEL_OPTIONS);
        MENU_ShowPanel(PANEL_OPTIONS_BACK);
        g_screenPhase = 0;
        break;
    case STATE_EXTRAS:
        g_scoresFromEndScreen = false;
        ShowTitleSign();
        MENU_ShowPanel(PANEL_EXTRAS);
        // The extras content goes into PANEL_EXTRAS itself, not through SetScreenContent, which
        // would fill PANEL_SCREEN.
        if (g_menuPanels[PANEL_EXTRAS])
            g_menuPanels[PANEL_EXTRAS]->content = STATE_ScreenContent(STATE_EXTRAS);
        break;
    case STATE_CONTROLS:
        ShowTitleSign();
        MENU_ShowPanel(PANEL_CONTROLS);
        MENU_ShowPanel(PANEL_CONTROLS_BACK);
        MENU_ShowPanel(PANEL_CONTROLS_RIGHT);
        break;
    case STATE_HIGH_SCORES:
        ShowTitleSign();
        SetScreenContent(STATE_ScreenContent(STATE_HIGH_SCORES));
        MENU_ShowPanel(PANEL_SIDE);
        STATE_ReloadScores();
        break;
    default:
        break;
    }

    // Whatever the state, the side panel carries no content of its own.
    if (g_menuPanels[PANEL_SIDE]) g_menuPanels[PANEL_SIDE]->content = nullptr;

    switch (state) {
    case STATE_PUZZLE:
    case STATE_MODS_MENU:
    case STATE_CREDITS:
        // Credits restart their phase at 0; the puzzle and mods screens keep theirs.
        if (state == STATE_CREDITS) g_screenPhase = 0;
        ShowTitleSign();
        SetScreenContent(STATE_ScreenContent(state));
        break;
    case STATE_WEAPONS_DATABASE:
    case STATE_PERKS_DATABASE:
        ShowTitleSign();
        SetScreenContent(STATE_ScreenContent(state));
        MENU_ShowPanel(PANEL_SIDE);
        break;
    case STATE_QUEST_SELECT:
        ShowTitleSign();
        MENU_ShowPanel(PANEL_QUEST_SELECT);
        MENU_QuestSelectEnter();
        break;
    case STATE_PAUSE_MENU:
        ShowTitleSign();
        SetTitleSignFrozen(false);
        MENU_ShowPanel(PANEL_PAUSE_OPTIONS);
        MENU_ShowPanel(PANEL_PAUSE_MAIN_MENU);
        MENU_ShowPanel(PANEL_PAUSE_RESUME);
        break;
    case STATE_PERK_SELECT:
        MENU_ShowPanel(PANEL_PERKS);
        break;
    // A completed quest saves the status and uses phase -2. Failed quests, all quests done and
    // game over use -1 and save nothing here.
    case STATE_QUEST_COMPLETE:
        MENU_ShowPanel(PANEL_RESULTS);
        STATE_SaveStatus();
        g_screenPhase = -2;
        break;
    case STATE_ALL_QUESTS_DONE:
    case STATE_QUEST_FAILED:
        MENU_ShowPanel(PANEL_RESULTS);
        g_screenPhase = -1;
        break;
    case STATE_GAME_OVER:
        MENU_ShowPanel(PANEL_GAME_OVER);
        g_screenPhase = -1;
        break;
    default:
        break;
    }

    // Runs after both switches, because most cases show the sign. Reaching a screen from an end
    // screen's scores keeps the sign hidden.
    if (g_scoresFromEndScreen && g_menuPanels[PANEL_TITLE_SIGN]) g_menuPanels[PANEL_TITLE_SIGN]->visible = 0;
    g_menuClock = 0;
    // The clock restarts at 0 and the state counts as settled, so the following frames move the
    // panels in.
    g_stateSettled = true;
}

void MENU_UpdateStateTransition() {
    if (g_engine) g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
    // While the console is open the clock stands still, so panels neither arrive nor leave. A
    // settled state adds the frame time; a state being left subtracts it.
    if (!STATE_ConsoleOpen()) g_menuClock += g_stateSettled ? g_frameMs : -g_frameMs;
    // The clock falling below zero means the outgoing panels are gone. The requested state is then
    // entered, which itself resets the clock and settles it, and the request is cleared.
    if (g_menuClock < 0) {
        g_menuClock = 0;
        MENU_EnterState(g_requestedState);
        g_requestedState = STATE_NONE;
    }
    int last = MENU_LastPanelStart();
    // Past the last panel's start time, the clock is held there and the sign is frozen with its
    // rotation reset to the identity matrix (1, 0, 0, 1).
    if (g_menuClock > last) {
        MenuPanel* sign = g_menuPanels[PANEL_TITLE_SIGN];
        if (sign) {
            sign->frozen = 1;
            sign->rotation[0] = sign->rotation[3] = 1.0f;
            sign->rotation[1] = sign->rotation[2] = 0.0f;
        }
        g_menuClock = last;
    }
    // During play, panels are not updated or drawn, and the quit check and the text scale are
    // skipped.
    if (g_gameState == STATE_PLAYING) return;
    // Slots run from last to first, so slot 0 is updated and drawn last.
    for (int slot = PANEL_SLOT_COUNT - 1; slot >= 0; --slot) {
        MENU_UpdatePanel(g_menuPanels[slot]);
        MENU_DrawPanel(g_menuPanels[slot]);
    }
    if (g_engine) g_engine->SetColor(1, 1, 1, 1);
    if (g_gameState == STATE_QUIT) g_quitRequested = true;
    if (g_engine) g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));
}
