// The camera: the offset g_cameraX/g_cameraY (core/globals.h) that turns world
// positions into screen positions, and the screen shake added to it.
#pragma once
#include <cstdint>

// Shake state. Other modules start a shake by setting the count and the timer
// (the Nuke bonus) or by raising the count of a running shake (hard hits).
extern float g_shakeTimer;   // seconds left of the current shake step
extern int32_t g_shakeCount; // shake steps left
extern float g_shakeOffsetX; // offset of the current step, pixels
extern float g_shakeOffsetY;

// Once per play frame: steps the shake, centres the view on the player (or
// the midpoint of two living players), adds the shake and keeps the view
// inside the world.
void GAME_UpdateCamera();

// Camera and shake back to program start (tests).
void CAMERA_Reset();
