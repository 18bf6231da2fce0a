// Particles and sprite effects.
#pragma once

// Every sprite effect inactive (new-game reset).
void SPRITE_ClearAll();
