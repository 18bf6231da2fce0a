// The play frame's values and the new-game reset.
#pragma once

// Players are not drawn (the high-score screen returns to an end screen).
extern bool g_hidePlayers;

// The name of the current game mode, in a static 68-byte buffer.
char* GAME_GetModeName();
// Brings every part of the simulation to the state of a fresh game.
void GAME_Reset();
// The playing field in its layer order.
void GAME_DrawWorld();
