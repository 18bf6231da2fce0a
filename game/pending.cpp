// Stand-ins for simulation Parts that are not built yet: each is named as the
// Part names it and does nothing, so what is missing is one search away.
#include "game/bonuses.h"
#include "game/effects.h"
#include "game/play_frame.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/quests.h"

// Play frame and world drawing.
float g_worldAlpha = 1.0f;

// Quests.
int32_t g_questTimeMs = 0;

// Bonuses.
float g_freezeTimer = 0;
float g_energizerTimer = 0;
float g_doubleExperienceTimer = 0;
uint8_t bonusShotsActive = 0;
Bonus* BONUS_Spawn(const float*, int, int) {
    return nullptr;
}
void BONUS_TryDropOnKill(const float*) {}

// Projectiles.
int PROJECTILE_Spawn(const float*, float, int, int) {
    return 0;
}

// Effect pool.
EffectQuad EffectTemplate = {};
EffectQuad* FX_Alloc(int, const float*) {
    return nullptr;
}
void FX_SelectAtlasCell(int) {}
void FX_SpawnPuffs(const float*, int) {}
void FX_SpawnBloodSpray(const float*, float, float) {}
void FX_SpawnShard(const float*, float) {}
void FX_SpawnBurst(const float*, float) {}

// Player damage and movement.
void PLAYER_Damage(int32_t, float) {}
float MATH_TurnAngleTowards(float*, float, float) {
    return 0;
}
