// Stand-ins for simulation work whose module is not built yet. Each goes
// away when its owner lands; what is still missing is this file.
#include "game/bonuses.h"
#include "game/effects.h"
#include "game/hud_data.h"
#include "game/play_frame.h"
#include "game/projectiles.h"
#include "game/terrain.h"
#include "game/typo.h"

// Effect pool.
void FX_SelectAtlasCell(int) {}
void FX_SpawnPuffs(const float*, int) {}

// Projectile records.
int32_t shockChainProjectile = -1;
int32_t shockChainLinks = 0;

// Bonuses on the ground and the heads-up display's values.
Bonus g_bonuses[MAX_BONUSES];
float g_freezeTimer = 0.0f;
float g_weaponPickupFlash[2];

// Projectiles.
void PROJECTILE_ClearAll() {}

// New-game reset.
void GAME_Reset() {}

// World drawing: until it lands, the bare ground.
void GAME_DrawWorld() {
    TERRAIN_Draw();
}

// Typing mode.
uint8_t g_typoLineReset = 0;
