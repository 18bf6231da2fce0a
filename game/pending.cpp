// Stand-ins for what other parts of the simulation provide and have not
// landed yet: each does nothing, so what is missing is one search away.
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/quests.h"

// Creature damage and death.
bool CREATURE_Damage(int32_t, float, int32_t, float, float) {
    return false;
}
void CREATURE_Kill(int32_t, bool) {}
void CREATURE_DamageInRadius(float, float, float, float, int32_t) {}
int32_t CREATURE_FindAtPoint(float, float, float, int32_t) {
    return -1;
}
int32_t CREATURE_FindNearest(float, float, int32_t, float) {
    return 0;
}

// Bonus timers.
float g_freezeTimer = 0.0f;
uint8_t bonusShotsActive = 0;

// Quest progress.
int32_t g_questTimeMs = 0;
