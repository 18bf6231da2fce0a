// Stand-ins for simulation work whose module is not built yet. Each goes
// away when its owner lands; what is still missing is this file.
#include "game/pending.h"
#include "game/quests.h"
#include "game/typo.h"

// Quest table, set-up, spawn entries and quest clocks.
QuestRecord g_questTable[QUEST_COUNT] = {};
SpawnEntry g_spawnEntries[MAX_SPAWN_ENTRIES] = {};
int32_t g_spawnEntryCount = 0;
int32_t g_questTimeMs = 0;
int32_t g_questTitleTimerMs = 0;
int32_t g_questCompleteTimerMs = -1;
void QUEST_Setup(int, int) {}

// Tutorial.
void TUT_ResetForNewGame() {}

// Typing mode.
uint8_t g_typoLineReset = 0;
void TYPO_ResetForNewGame() {}
