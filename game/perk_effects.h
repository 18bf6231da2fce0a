// Level-up choices and perk effects.
#pragma once
#include <cstdint>

// Once per frame of play, before players and creatures are updated.
void PERK_UpdateTimedEffects();
