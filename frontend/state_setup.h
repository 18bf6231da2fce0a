// What entering a state asks of other modules. Modules that land later
// register themselves here; until then the step does nothing.
#pragma once

typedef void (*PanelFn)(void);

void STATE_GameReset();
void STATE_CountGameStart();
void STATE_CountModeStart(int gameMode);
void STATE_DiscardTypedChar();
bool STATE_AnyModsPresent();
void STATE_SetMainItemRows();
void STATE_ForceOnePlayer();
void STATE_ResetTypedLine();
PanelFn STATE_ScreenContent(int state);
void STATE_ReloadScores();
void STATE_SaveStatus();
bool STATE_ConsoleOpen();

struct StateHooks {
    void (*gameReset)(void);
    void (*questSetup)(int tier, int number);
    bool (*anyModsPresent)(void);
    void (*setMainItemRows)(void);
    void (*resetTypedLine)(void);
    void (*reloadScores)(void);
    PanelFn screenContent[32];
};
extern StateHooks g_stateHooks;
