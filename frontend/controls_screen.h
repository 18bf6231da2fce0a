// The controls screen: per player the aiming and moving methods, the
// direction arrow, and the bindings those methods use, redefined by pressing
// an input or moving a joystick axis. Draws on the controls panel (left
// column) and the controls right panel (the list of bindings).
#pragma once
#include "frontend/widgets.h"

constexpr int CONTROLS_RECORDS = 15; // 0-12 binding slots, 13 level-up key, 14 reload key
constexpr int CONTROLS_LEVEL_UP = 13;
constexpr int CONTROLS_RELOAD = 14;
constexpr int CONTROLS_AXES = 6;

struct ControlsScreen {
    int configuredPlayer; // 0 or 1
    bool firstUse;        // selections not yet taken from player 0's methods
    UiLink links[CONTROLS_RECORDS];
    char linkTexts[CONTROLS_RECORDS][64]; // each link's text, rewritten every frame
    int redefining;                       // record being redefined, -1 none
    bool armed;                           // every input was released since the start
    float axisMax[CONTROLS_AXES];         // largest |value| of each axis since arming
    UiDropDown playerDrop;
    UiDropDown aimDrop;
    UiDropDown moveDrop; // item i is moving method i + 1
    UiCheckBox arrowBox;
    const char* aimItems[5];
    const char* moveItems[4];
};
extern ControlsScreen g_controls;

// The content callback of the controls panel, every frame of the controls state.
void MENU_ControlsScreen();
// Puts the screen into its start-up state; before the panels are built.
void MENU_InitControlsScreen();
// Back to program start (tests).
void MENU_ResetControlsScreen();
