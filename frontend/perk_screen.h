// The level-up sign with its prompt, and the perk selection screen: the
// frame of the perk-selection state over the frozen world.
#pragma once
#include <cstdint>

extern int32_t g_levelUpSlideMs;     // prompt slide timer, 0..200 ms
extern int32_t g_perkSelectedChoice; // choice whose description is shown; kept between visits

// Per frame: slides and draws the prompt and the sign (nothing in Rush).
void PERK_DrawLevelUpPrompt();
// The frame of the perk-selection state.
void PERK_SelectScreenFrame();
// Slide timer and selection back to program start (tests).
void PERK_ResetScreen();
