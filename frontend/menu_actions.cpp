/*
 * Menu item handlers: each asks MENU_RequestState for the next state, and some also switch music
 * or unfreeze the title sign panel. MENU_GoBack picks its target from whether a mod or a game is
 * running. MENU_ApplyDetailLevel turns the detail level into three flags.
 */
#include "frontend/menu_actions.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/snd_sound.h"
#include "formats/game_mode.h"
#include "frontend/panels.h"
#include "frontend/states.h"

namespace {
// Does nothing when the title sign panel does not exist.
void UnfreezeTitleSign() {
    if (g_menuPanels[PANEL_TITLE_SIGN]) g_menuPanels[PANEL_TITLE_SIGN]->frozen = 0;
}
} // namespace

void MENU_GoMods() {
    MENU_RequestState(STATE_MODS_MENU);
}

void MENU_GoOptions() {
    MENU_RequestState(STATE_OPTIONS);
}

void MENU_GoExtras() {
    MENU_RequestState(STATE_EXTRAS);
    SFX_MuteGameTunes();
    SFX_PlayTune(tune_varnok);
}

void MENU_GoControls() {
    MENU_RequestState(STATE_CONTROLS);
}

void MENU_GoPlayGame() {
    MENU_RequestState(STATE_PLAY_MENU);
}

void MENU_GoBack() {
    // A running mod comes before a running game.
    if (g_modRunning)
        MENU_RequestState(STATE_MOD_RUNNING);
    else if (g_gameRunning)
        MENU_RequestState(STATE_PAUSE_MENU);
    else
        MENU_RequestState(STATE_MAIN_MENU);
}

void MENU_GoQuit() {
    MENU_RequestState(STATE_QUIT);
    UnfreezeTitleSign();
    SFX_MuteGameTunes();
}

void MENU_GoPlay() {
    // Typo mode has its own playing state.
    MENU_RequestState(g_config.gameMode == GAME_MODE_TYPO ? STATE_TYPO_PLAYING : STATE_PLAYING);
    UnfreezeTitleSign();
}

void MENU_GoMainMenu() {
    MENU_RequestState(STATE_MAIN_MENU);
    // Ending the game here makes a later MENU_GoBack lead to the main menu, not the pause menu.
    g_gameRunning = false;
    SFX_MuteGameTunes();
    SFX_PlayTune(tune_theme);
}

void MENU_ApplyDetailLevel() {
    // Levels outside 1 to 5 leave all three flags as they are.
    switch (g_config.detailLevel) {
    case 1:
        g_config.detailFlagA = 0;
        g_config.detailFlagB = 0;
        g_config.detailFlagC = 0;
        break;
    case 2:
        // Level 2 keeps whatever sprite effects setting it finds.
        g_config.detailFlagA = 0;
        g_config.detailFlagB = 0;
        break;
    case 3:
    case 4:
    case 5:
        g_config.detailFlagA = 1;
        g_config.detailFlagB = 1;
        g_config.detailFlagC = 1;
        break;
    default:
        break;
    }
}
