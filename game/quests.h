// Quests: the table of 40 quests, the spawn entries their scripts write, the
// scheduler that releases those entries by the quest clock, and the progress
// that ends a quest.
#pragma once
#include <cstdint>

constexpr int QUEST_COUNT = 40;
constexpr int MAX_SPAWN_ENTRIES = 256;

// One group of creatures that enters at a given time of the quest clock.
struct SpawnEntry {
    float pos[2];
    float heading; // -100 for random
    int32_t templateId;
    int32_t triggerMs;
    int32_t count; // creatures (or formations) still to come; 0 once fired
};

// Writes a quest's entries from index 0 in firing order and sets the count.
typedef void (*QuestScript)(SpawnEntry* entries, int32_t* count);

// Indexed (tier - 1) * 10 + (number - 1). The record owns its name.
struct QuestRecord {
    int32_t tier = 0;
    int32_t number = 0;
    char* name = nullptr; // null until the quest is defined
    int32_t terrainLayers[3] = {0, 1, 2};
    QuestScript script = nullptr;
    int32_t unlockPerk = 0;   // 0 (AntiPerk) when the quest unlocks a weapon
    int32_t unlockWeapon = 0; // 0 when it unlocks a perk
    int32_t startWeapon = 1;

    QuestRecord() = default;
    QuestRecord(const QuestRecord&) = delete;
    QuestRecord& operator=(const QuestRecord&) = delete;
    ~QuestRecord();
};

extern QuestRecord g_questTable[QUEST_COUNT];
// The record of "Hidden Evil" (3.4), where Monster Vision is offered first.
extern QuestRecord* g_questHiddenEvil;

extern SpawnEntry g_spawnEntries[MAX_SPAWN_ENTRIES];
extern int32_t g_spawnEntryCount;

// The quest clock (also the mode clock of Survival and the tutorial); stands
// still once the quest is complete.
extern int32_t g_questTimeMs;
// Runs on while the game runs; times the quest title caption.
extern int32_t g_questTitleTimerMs;
// -1 until the quest is complete, then the time into the end sequence.
extern int32_t g_questCompleteTimerMs;

// Names a record and makes it the builder's current one; terrain from the tier.
void QUEST_Define(QuestRecord* record, int tier, int number, const char* name);
// Next quest in 0-based tier and number.
void QUEST_Advance(int* tier, int* number);
// Defines the 40 quests with their start weapons, scripts and unlocks.
void QUEST_BuildTable();
// Every record back to its default (tests).
void QUEST_ClearTable();
// A quest number above 10 moves on to the next stage, so the pair always
// names a real quest (a stage past 4 stays at 4.10).
void QUEST_Normalise(int* tier, int* number);
// 0-based index of quest tier.number, or -1 when there is no such quest.
int QUEST_Index(int tier, int number);

// Prepares quest tier.number, after the new-game reset.
void QUEST_Setup(int tier, int number);
// The quest clock and the completion timer for a fresh game.
void QUEST_ResetForNewGame();
// How long the field has been empty: it decides when the next group comes.
int32_t QUEST_GetIdleMs();
// The scheduler as at program start, idle time included (tests).
void QUEST_ResetState();

// Once per play frame in Quests mode: clock, spawns, the end sequence.
void QUEST_UpdateProgress();
// Fires the next due entry and the entries grouped with it.
void QUEST_UpdateSpawns();
// True when no entry has creatures still to come.
bool QUEST_AllSpawnsDone();
// The script of a quest without one.
void QUEST_BuildFallback(SpawnEntry* entries, int32_t* count);

// The 40 scripts, in table order.
void QUEST_ScriptLandHostile(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptMinorAlienBreach(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTargetPractice(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptFrontlineAssault(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptAlienDens(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTheRandomFactor(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptSpiderWaveSyndrome(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptAlienSquads(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptNestingGrounds(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptEightLeggedTerror(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptEverredPastures(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptSpiderSpawns(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptArachnoidFarm(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTwoFronts(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptSweepStakes(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptEvilZombiesAtLarge(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptSurvivalOfTheFastest(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptLandOfLizards(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptGhostPatrols(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptSpideroids(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTheBlighting(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptLizardKings(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTheKilling(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptHiddenEvil(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptSurroundedByReptiles(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTheLizquidation(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptSpidersInc(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptLizardRaze(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptDejaVu(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptZombieMasters(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptMajorAlienBreach(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptZombieTime(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptLizardZombiePact(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTheCollaboration(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTheMassacre(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTheUnblitzkrieg(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptGauntlet(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptSyntaxTerror(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTheAnnihilation(SpawnEntry* entries, int32_t* count);
void QUEST_ScriptTheEndOfAll(SpawnEntry* entries, int32_t* count);
