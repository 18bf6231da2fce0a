// Stand-ins for simulation work whose module is not built yet. Each goes
// away when its owner lands; what is still missing is this file.
#include "game/bonuses.h"
#include "game/effects.h"
#include "game/hud_data.h"
#include "game/play_frame.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/quests.h"
#include "game/typo.h"

// Play frame and world drawing.
float g_timeScale = 1.0f;
float g_worldAlpha = 1.0f;
bool g_hidePlayers = false;

// Bonuses on the ground and the heads-up display's values.
Bonus g_bonuses[MAX_BONUSES];
float g_freezeTimer = 0.0f;
float g_energizerTimer = 0.0f;
float g_doubleExperienceTimer = 0.0f;
float g_weaponPowerUpTimer = 0.0f;
uint8_t bonusShotsActive = 0;
float g_weaponPickupFlash[2];
Bonus* BONUS_Spawn(const float*, int, int) {
    return nullptr;
}
void BONUS_TryDropOnKill(const float*) {}

// Quest table, set-up and progress.
QuestRecord g_questTable[QUEST_COUNT];
void QUEST_Setup(int, int) {}
int32_t g_questTimeMs = 0;

// New-game reset.
void GAME_Reset() {}

// Typing mode.
uint8_t g_typoLineReset = 0;
