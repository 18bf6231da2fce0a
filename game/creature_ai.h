// Creature update, damage and death.
#pragma once
#include <cstdint>

// Hurts creature `index`; true when its health is 0 or less afterwards.
bool CREATURE_Damage(int32_t index, float amount, int32_t kind, const float push[2]);
