// Stand-ins for simulation work whose module is not built yet. Each goes
// away when its owner lands; what is still missing is this file.
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/effects.h"
#include "game/hud_data.h"
#include "game/play_frame.h"
#include "game/projectiles.h"
#include "game/quests.h"
#include "game/typo.h"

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

// Bonuses on the ground and the heads-up display's values.
Bonus g_bonuses[MAX_BONUSES];
float g_freezeTimer = 0.0f;
uint8_t bonusShotsActive = 0;
float g_weaponPickupFlash[2];

// Quest table, set-up and progress.
QuestRecord g_questTable[QUEST_COUNT];
void QUEST_Setup(int, int) {}
int32_t g_questTimeMs = 0;

// New-game reset.
void GAME_Reset() {}

// Typing mode.
uint8_t g_typoLineReset = 0;
