#include "frontend/state_setup.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/status.h"
#include "frontend/states.h"

StateHooks g_stateHooks = {};

void STATE_GameReset() {
    if (g_stateHooks.gameReset) g_stateHooks.gameReset();
}

void STATE_CountGameStart() {
    switch (g_config.gameMode) {
    case 3: {
        int index = (g_questTier - 1) * 10 + (g_questNumber - 1);
        if (index >= 0 && index < STATUS_QUESTS) ++g_status.questStarts[index];
        if (g_stateHooks.questSetup) g_stateHooks.questSetup(g_questTier, g_questNumber);
        break;
    }
    case 1:
    case 2:
    case 4:
        STATE_CountModeStart(g_config.gameMode);
        break;
    default:
        ++g_status.otherStarts;
        break;
    }
}

void STATE_CountModeStart(int gameMode) {
    switch (gameMode) {
    case 1:
        ++g_status.survivalStarts;
        break;
    case 2:
        ++g_status.rushStarts;
        break;
    case 4:
        ++g_status.typoStarts;
        break;
    default:
        ++g_status.otherStarts;
        break;
    }
}

void STATE_DiscardTypedChar() {
    CON_PollTypedChar();
}

bool STATE_AnyModsPresent() {
    return g_stateHooks.anyModsPresent && g_stateHooks.anyModsPresent();
}

void STATE_SetMainItemRows() {
    if (g_stateHooks.setMainItemRows) g_stateHooks.setMainItemRows();
}

void STATE_ForceOnePlayer() {
    g_config.playerCount = 1;
}

void STATE_ResetTypedLine() {
    if (g_stateHooks.resetTypedLine) g_stateHooks.resetTypedLine();
}

PanelFn STATE_ScreenContent(int state) {
    return state >= 0 && state < 32 ? g_stateHooks.screenContent[state] : nullptr;
}

void STATE_ReloadScores() {
    if (g_stateHooks.reloadScores) g_stateHooks.reloadScores();
}

void STATE_SaveStatus() {
    GAME_SaveStatus();
}

bool STATE_ConsoleOpen() {
    return CON_IsOpen();
}
