// Game states, the request protocol and the transition driver.
#pragma once

#include "core/game_state.h"

// Enters a state at once, with its set-up.
void MENU_EnterState(int state);
// The transition driver, called at the end of every state's frame.
void MENU_UpdateStateTransition();

