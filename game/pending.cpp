// Stand-ins for simulation work whose module is not built yet. Each goes
// away when its owner lands; what is still missing is this file.
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/directors.h"
#include "game/effects.h"
#include "game/hud_data.h"
#include "game/particles.h"
#include "game/perk_effects.h"
#include "game/play_frame.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/quests.h"

// Effect pool.
void FX_SelectAtlasCell(int) {}
void FX_SpawnPuffs(const float*, int) {}

// Projectiles.
int32_t shockChainProjectile = -1;
int32_t shockChainLinks = 0;

// Bonuses on the ground and the heads-up display's values.
Bonus g_bonuses[MAX_BONUSES];
float g_freezeTimer = 0.0f;
float g_weaponPickupFlash[2];

// Quest table and set-up.
QuestRecord g_questTable[QUEST_COUNT];
void QUEST_Setup(int, int) {}

// New-game reset.
void GAME_Reset() {}

// Creature update.
void CREATURE_UpdateAll() {}

// Directors.
int32_t g_spawnTimerMs = 0;

// Projectiles, sprite effects and the effect pool's update.
Projectile g_projectiles[MAX_PROJECTILES];
int PROJECTILE_Spawn(const float*, float, int, int) {
    return -1;
}
void PROJECTILE_UpdateAll() {}
SpriteEffect g_spriteEffects[MAX_SPRITE_EFFECTS];
int SPRITE_Spawn(const float*, const float*, float) {
    return -1;
}
void FX_UpdateAll() {}

// Perk effects and the bonus timers.
void PERK_UpdateTimedEffects() {}
float g_weaponPowerUpTimer = 0.0f;

// Play frame, world drawing and the quest clock.
float g_timeScale = 1.0f;
void GAME_DrawWorld() {}
int32_t g_questTimeMs = 0;

// Player firing.
void PLAYER_StartReload() {}
