// Stand-ins for simulation work whose module is not built yet. Each goes
// away when its owner lands; what is still missing is this file.
#include "game/bonuses.h"
#include "game/effects.h"
#include "game/hud_data.h"
#include "game/particles.h"
#include "game/play_frame.h"
#include "game/projectiles.h"
#include "game/quests.h"
#include "game/typo.h"

// Effect pool.
void FX_SelectAtlasCell(int) {}
void FX_SpawnPuffs(const float*, int) {}

// Projectiles and rockets.
int32_t shockChainProjectile = -1;
int32_t shockChainLinks = 0;
void PROJECTILE_ClearAll() {}
void ROCKET_ClearAll() {}

// Sprite effects.
void SPRITE_ClearAll() {}

// Bonuses on the ground and the heads-up display's values.
Bonus g_bonuses[MAX_BONUSES];
float g_freezeTimer = 0.0f;
float g_weaponPickupFlash[2];

// Quest table and set-up.
QuestRecord g_questTable[QUEST_COUNT];
void QUEST_Setup(int, int) {}

// New-game reset and mode names.
bool g_hidePlayers = false;
void GAME_Reset() {}
char* GAME_GetModeName() {
    static char name[68];
    return name;
}

// World drawing.
void GAME_DrawWorld() {}

// Typing mode.
uint8_t g_typoLineReset = 0;
