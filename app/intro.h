// The loading sequence, the intro and the texture-loading helpers.
#pragma once

#include "core/textures.h"

bool GAME_LoadResourcesStep();
void GAME_InitData();
bool GAME_InitCore();
bool GAME_IntroFrame();
// Waits for the sound loader thread, if it was started.
void GAME_WaitForWorkers();

// Puts the intro into its start-up state (tests).
void GAME_ResetIntro();
