// The order a running game advances in, the new-game reset, the world drawing
// and the values they share.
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

// Landing time of the heads-up timing panel: the world fades in with it.
constexpr int32_t WORLD_FADE_MS = 500;

// The name of the current game mode, in a static 68-byte buffer.
char* GAME_GetModeName();
// The game in progress starts from nothing but the player's name, with a
// fresh random id as a new record gets (one draw).
void GAME_ClearCurrentScore();
// Every part of the simulation back to a fresh game; draws random numbers and
// generates a new ground.
void GAME_Reset();

// How opaque the world is in the current state and transition.
float GAME_ComputeWorldAlpha();
// Weapons 24, 25 and 29 go back to the pistol when they were not earned.
void GAME_TakeBackSecretWeapons();
// The playing field in its layer order.
void GAME_DrawWorld();
