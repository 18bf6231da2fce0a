// The playing field drawn in its layer order, and how opaque it is while
// menus swing in and out.
#pragma once
#include <cstdint>

// Landing time of the heads-up timing panel: the world fades in with it.
constexpr int32_t WORLD_FADE_MS = 500;

// How opaque the world is in the current state and transition.
float GAME_ComputeWorldAlpha();
// The playing field in its layer order.
void GAME_DrawWorld();
