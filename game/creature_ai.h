// Creature update, damage and death.
#pragma once
#include <cstdint>

bool CREATURE_Damage(int32_t index, float amount, int32_t kind, const float push[2]);
int32_t CREATURE_FindAtPoint(const float pos[2], float radius, int32_t first);
int32_t CREATURE_FindNearest(const float pos[2], int32_t exclude, float minDistance);
