// What entering a state asks of the other modules: the steps of the state
// switch that reach outside the menus.
#pragma once

typedef void (*PanelFn)(void);

void STATE_GameReset();
void STATE_CountGameStart();
void STATE_CountModeStart(int gameMode);
bool STATE_AnyModsPresent();
void STATE_SetMainItemRows();
void STATE_ForceOnePlayer();
void STATE_ResetTypedLine();
// The content drawn in a state's screen panel; null for states without one.
PanelFn STATE_ScreenContent(int state);
void STATE_ReloadScores();
void STATE_SaveStatus();
bool STATE_ConsoleOpen();
