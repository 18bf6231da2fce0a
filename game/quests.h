// The quest table, the spawn entries and the quest clocks.
#pragma once
#include <cstdint>

constexpr int QUEST_COUNT = 40;
constexpr int MAX_SPAWN_ENTRIES = 256;

struct SpawnEntry {
    float pos[2];
    float heading;
    int32_t templateId;
    int32_t triggerMs;
    int32_t count; // creatures still to come; 0 once fired
};

typedef void (*QuestScript)(SpawnEntry* entries, int32_t* count);

struct QuestRecord {
    int32_t tier;
    int32_t number;
    char* name;
    int32_t terrainLayers[3];
    QuestScript script;
    int32_t unlockPerk;
    int32_t unlockWeapon;
    int32_t startWeapon;
};

extern QuestRecord g_questTable[QUEST_COUNT];
extern SpawnEntry g_spawnEntries[MAX_SPAWN_ENTRIES];
extern int32_t g_spawnEntryCount;

extern int32_t g_questTimeMs;
extern int32_t g_questTitleTimerMs;
extern int32_t g_questCompleteTimerMs;

// Prepares the world for quest tier.number, after the new-game reset.
void QUEST_Setup(int tier, int number);

// Mode clock of quests, Survival and the tutorial.
extern int32_t g_questTimeMs;
// Once per play frame in quest mode: releases spawn entries by the quest
// clock and ends the quest.
void QUEST_UpdateProgress();
