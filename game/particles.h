// Particles (flames, bubbles) and sprite effects.
#pragma once

int PARTICLE_Spawn(const float pos[2], float angle, float intensity);
// Flame glows, flames and bubbles.
void PARTICLE_DrawAll();
void SPRITE_DrawAll();
