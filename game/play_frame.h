// The play frame's values, the world drawing and the new-game reset.
#pragma once

extern float g_timeScale;  // Reflex Boost slow-motion factor, 0.3..1.0
// Opacity of the world for the current state and fade (0..1); nothing of the
// world is drawn while it is 0 or less.
extern float g_worldAlpha;
extern bool g_hidePlayers; // players are not drawn (back from the high-score screen)

// Brings every part of the simulation to the state of a fresh game.
void GAME_Reset();
// The playing field in its layer order.
void GAME_DrawWorld();
