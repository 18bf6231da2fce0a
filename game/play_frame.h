// The play frame's values and the new-game reset.
#pragma once

// Opacity of the world for the current state and fade (0..1); nothing of the
// world is drawn while it is 0 or less.
extern float g_worldAlpha;

// Brings every part of the simulation to the state of a fresh game.
void GAME_Reset();
