// Stand-ins for what other parts of the simulation will provide. Each is
// empty until its owner lands; search here to see what is still missing.
#include "game/creature_ai.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/play_frame.h"
#include "game/projectiles.h"
#include "game/quests.h"

// Effect pool.
EffectQuad g_effectTemplate = {};
EffectQuad* FX_Alloc(int, const float*) {
    return nullptr;
}
void FX_SpawnPuffs(const float*, int) {}
void FX_SpawnBlast(const float*, float) {}
void FX_SpawnShard(const float*, float) {}
void FX_SpawnBurst(const float*, float) {}
void FX_DrawAll() {}

// Particles and sprite effects.
int PARTICLE_Spawn(const float*, float, float) {
    return 0;
}
void PARTICLE_DrawAll() {}
void SPRITE_DrawAll() {}

// Projectiles and rockets.
Projectile g_projectiles[MAX_PROJECTILES] = {};
int32_t shockChainProjectile = -1;
int32_t shockChainLinks = 0;
int PROJECTILE_Spawn(const float*, float, int, int) {
    return 0;
}
void ROCKET_DrawBlasts() {}

// Creature damage and death.
bool CREATURE_Damage(int32_t, float, int32_t, const float*) {
    return false;
}
int32_t CREATURE_FindAtPoint(const float*, float, int32_t) {
    return -1;
}
int32_t CREATURE_FindNearest(const float*, int32_t, float) {
    return 0;
}

// World drawing.
float g_worldAlpha = 1.0f;
void GAME_DrawWorld() {}

// Quest table, spawn entries and quest clocks.
QuestRecord g_questTable[QUEST_COUNT] = {};
SpawnEntry g_spawnEntries[MAX_SPAWN_ENTRIES] = {};
int32_t g_spawnEntryCount = 0;
int32_t g_questTimeMs = 0;
int32_t g_questTitleTimerMs = 0;
int32_t g_questCompleteTimerMs = -1;
