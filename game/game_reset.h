// The new-game reset, the mode names and the values a running game shares
// between its frame, its reset and its drawing.
#pragma once
#include <cstdint>

// Slow-motion factor while Reflex Boost runs (0.3 .. 1).
extern float g_timeScale;
// The F1 key-information overlay is on: the game stands still.
extern bool g_keyInfoShown;
// Fade of the key-information overlay, 0..1000 ms.
extern int32_t g_keyInfoFade;
// Opacity of the world layers while menus swing in and out, 0..1.
extern float g_worldAlpha;
// Players are not drawn (the high-score screen returns to an end screen).
extern bool g_hidePlayers;

// The name of the current game mode, in a static 68-byte buffer.
char* GAME_GetModeName();
// The game in progress starts from nothing but the player's name, with a
// fresh random id as a new record gets (one draw).
void GAME_ClearCurrentScore();
// Every part of the simulation back to a fresh game; draws random numbers and
// generates a new ground.
void GAME_Reset();
