// Stand-ins for simulation work whose module is not built yet. Each goes
// away when its owner lands; what is still missing is this file.
#include "game/quests.h"

// Quest table, set-up, spawn entries and quest clocks.
QuestRecord g_questTable[QUEST_COUNT] = {};
SpawnEntry g_spawnEntries[MAX_SPAWN_ENTRIES] = {};
int32_t g_spawnEntryCount = 0;
int32_t g_questTimeMs = 0;
int32_t g_questTitleTimerMs = 0;
int32_t g_questCompleteTimerMs = -1;
void QUEST_Setup(int, int) {}
void QUEST_UpdateProgress() {}
