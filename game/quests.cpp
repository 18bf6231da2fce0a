#include "game/quests.h"

#include "core/console.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "core/snd_sound.h"
#include "core/status.h"
#include "game/creature.h"
#include "game/decals.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/spawn.h"
#include "game/terrain.h"
#include "game/weapons.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

QuestRecord g_questTable[QUEST_COUNT];
QuestRecord* g_questHiddenEvil = nullptr;
SpawnEntry g_spawnEntries[MAX_SPAWN_ENTRIES];
int32_t g_spawnEntryCount = 0;
int32_t g_questTimeMs = 0;
int32_t g_questTitleTimerMs = 0;
int32_t g_questCompleteTimerMs = -1;

namespace {
QuestRecord* s_current = nullptr; // the builder's current record
// Time since the field became empty. Neither a new game nor a quest set-up
// clears it: the idle end of a won quest carries into the next one.
int32_t s_idleMs = 0;
// The completion is counted and saved once per completed quest, however long
// the play frame keeps running while the results screen swings in.
bool s_completionSaved = false;

struct QuestDef {
    const char* name;
    int startWeapon;
    QuestScript script;
    int unlockWeapon;
    int unlockPerk;
};

// In table order: 1.1 .. 4.10.
const QuestDef kQuests[QUEST_COUNT] = {
    {"Land Hostile", 1, QUEST_ScriptLandHostile, 2, 0},
    {"Minor Alien Breach", 1, QUEST_ScriptMinorAlienBreach, 3, 0},
    {"Target Practice", 1, QUEST_ScriptTargetPractice, 0, 28},
    {"Frontline Assault", 1, QUEST_ScriptFrontlineAssault, 8, 0},
    {"Alien Dens", 1, QUEST_ScriptAlienDens, 0, 29},
    {"The Random Factor", 1, QUEST_ScriptTheRandomFactor, 5, 0},
    {"Spider Wave Syndrome", 1, QUEST_ScriptSpiderWaveSyndrome, 0, 30},
    {"Alien Squads", 1, QUEST_ScriptAlienSquads, 6, 0},
    {"Nesting Grounds", 1, QUEST_ScriptNestingGrounds, 0, 31},
    {"8-legged Terror", 1, QUEST_ScriptEightLeggedTerror, 12, 0},
    {"Everred Pastures", 1, QUEST_ScriptEverredPastures, 0, 32},
    {"Spider Spawns", 1, QUEST_ScriptSpiderSpawns, 9, 0},
    {"Arachnoid Farm", 1, QUEST_ScriptArachnoidFarm, 0, 33},
    {"Two Fronts", 1, QUEST_ScriptTwoFronts, 21, 0},
    {"Sweep Stakes", 6, QUEST_ScriptSweepStakes, 0, 34},
    {"Evil Zombies At Large", 1, QUEST_ScriptEvilZombiesAtLarge, 7, 0},
    {"Survival Of The Fastest", 5, QUEST_ScriptSurvivalOfTheFastest, 0, 35},
    {"Land Of Lizards", 1, QUEST_ScriptLandOfLizards, 4, 0},
    {"Ghost Patrols", 1, QUEST_ScriptGhostPatrols, 0, 36},
    {"Spideroids", 1, QUEST_ScriptSpideroids, 11, 0},
    {"The Blighting", 1, QUEST_ScriptTheBlighting, 0, 37},
    {"Lizard Kings", 1, QUEST_ScriptLizardKings, 10, 0},
    {"The Killing", 1, QUEST_ScriptTheKilling, 0, 38},
    {"Hidden Evil", 1, QUEST_ScriptHiddenEvil, 13, 0},
    {"Surrounded By Reptiles", 1, QUEST_ScriptSurroundedByReptiles, 0, 39},
    {"The Lizquidation", 1, QUEST_ScriptTheLizquidation, 15, 0},
    {"Spiders Inc.", 11, QUEST_ScriptSpidersInc, 0, 40},
    {"Lizard Raze", 1, QUEST_ScriptLizardRaze, 18, 0},
    {"Deja vu", 6, QUEST_ScriptDejaVu, 0, 41},
    {"Zombie Masters", 1, QUEST_ScriptZombieMasters, 20, 0},
    {"Major Alien Breach", 18, QUEST_ScriptMajorAlienBreach, 0, 42},
    {"Zombie Time", 1, QUEST_ScriptZombieTime, 19, 0},
    {"Lizard Zombie Pact", 1, QUEST_ScriptLizardZombiePact, 0, 43},
    {"The Collaboration", 1, QUEST_ScriptTheCollaboration, 14, 0},
    {"The Massacre", 1, QUEST_ScriptTheMassacre, 0, 44},
    {"The Unblitzkrieg", 1, QUEST_ScriptTheUnblitzkrieg, 17, 0},
    {"Gauntlet", 1, QUEST_ScriptGauntlet, 0, 45},
    {"Syntax Terror", 1, QUEST_ScriptSyntaxTerror, 22, 0},
    {"The Annihilation", 1, QUEST_ScriptTheAnnihilation, 0, 46},
    {"The End of All", 1, QUEST_ScriptTheEndOfAll, 23, 0},
};

char* CopyName(const char* name) {
    const size_t n = std::strlen(name);
    char* copy = new char[n + 1];
    std::memcpy(copy, name, n + 1);
    return copy;
}

// The record of the current quest, or null when the pair names none.
QuestRecord* CurrentRecord(int tier, int number) {
    const int index = QUEST_Index(tier, number);
    return index < 0 ? nullptr : &g_questTable[index];
}

void FireEntry(SpawnEntry& e) {
    for (int j = 0; j < e.count; ++j) {
        float offset = 40.0f * static_cast<float>(j);
        if (j & 1) offset = -offset;
        float pos[2] = {e.pos[0], e.pos[1]};
        // Groups entering from the left or right spread along the edge.
        if (e.pos[0] < 0.0f || e.pos[0] > static_cast<float>(g_worldWidth))
            pos[1] += offset;
        else
            pos[0] += offset;
        CREATURE_SpawnTemplate(e.templateId, pos, e.heading);
    }
    e.count = 0;
    g_noCreatureAlive = 0;
}

// The last step of the end sequence: count the quest, save and leave play.
void CompleteQuest() {
    const int q = QUEST_Index(g_questTier, g_questNumber) + 1; // quests done, this one included
    g_questsCompleted = std::max(g_questsCompleted, q);
    if (g_config.hardcore) g_hardcoreCompleted = std::max(g_hardcoreCompleted, q);
    GAME_SaveStatus();
    MENU_RequestState(STATE_QUEST_COMPLETE);
    CON_DropKeyboardInput();
    // Quest results rank by time.
    g_currentScore.score = 0;
}
} // namespace

QuestRecord::~QuestRecord() {
    delete[] name;
}

int QUEST_Index(int tier, int number) {
    if (tier < 1 || tier > 4 || number < 1 || number > 10) return -1;
    return (tier - 1) * 10 + (number - 1);
}

void QUEST_Normalise(int* tier, int* number) {
    while (*number > 10) {
        *number -= 10;
        ++*tier;
    }
    if (*number < 1) *number = 1;
    if (*tier < 1) *tier = 1;
    if (*tier > 4) {
        *tier = 4;
        *number = 10;
    }
}

void QUEST_Define(QuestRecord* record, int tier, int number, const char* name) {
    s_current = record;
    if (record->name) {
        delete[] record->name;
        record->name = nullptr;
        CON_Printf(g_console, "Quest overwritten!\n");
    }
    record->name = CopyName(name);
    record->unlockPerk = 0;
    record->unlockWeapon = 0;
    record->tier = tier;
    record->number = number;
    record->terrainLayers[0] = 2 * tier - 2;
    if (number > 5) {
        record->terrainLayers[1] = 2 * tier - 2;
        record->terrainLayers[2] = 2 * tier - 1;
    } else {
        record->terrainLayers[1] = 2 * tier - 1;
        record->terrainLayers[2] = 2 * tier - 2;
    }
}

void QUEST_Advance(int* tier, int* number) {
    ++*number;
    if (*number > 9) {
        *number = 0;
        ++*tier;
    }
}

void QUEST_BuildTable() {
    int tier = 0, number = 0;
    for (int i = 0; i < QUEST_COUNT; ++i) {
        QUEST_Define(&g_questTable[tier * 10 + number], tier + 1, number + 1, kQuests[i].name);
        QUEST_Advance(&tier, &number);
    }
    g_questHiddenEvil = &g_questTable[23];
    for (int i = 0; i < QUEST_COUNT; ++i) {
        g_questTable[i].startWeapon = kQuests[i].startWeapon;
        g_questTable[i].script = kQuests[i].script;
    }
    for (int i = 0; i < QUEST_COUNT; ++i) {
        g_questTable[i].unlockWeapon = kQuests[i].unlockWeapon;
        g_questTable[i].unlockPerk = kQuests[i].unlockPerk;
    }
}

void QUEST_ClearTable() {
    for (QuestRecord& r : g_questTable) {
        delete[] r.name;
        r.name = nullptr;
        r.tier = r.number = 0;
        r.terrainLayers[0] = 0;
        r.terrainLayers[1] = 1;
        r.terrainLayers[2] = 2;
        r.script = nullptr;
        r.unlockPerk = r.unlockWeapon = 0;
        r.startWeapon = WEAPON_PISTOL;
    }
    s_current = nullptr;
    g_questHiddenEvil = nullptr;
}

void QUEST_ResetForNewGame() {
    g_questTimeMs = 0;
    g_questCompleteTimerMs = -1;
    s_completionSaved = false;
}

int32_t QUEST_GetIdleMs() {
    return s_idleMs;
}

void QUEST_ResetState() {
    QUEST_ResetForNewGame();
    g_questTitleTimerMs = 0;
    s_idleMs = 0;
}

void QUEST_Setup(int tier, int number) {
    CREATURE_ClearAll();
    g_spawnEntryCount = 0;
    g_questTimeMs = 0;
    g_questTitleTimerMs = 0;
    g_terrainDecalCount = 0;
    g_corpseStampCount = 0;

    GAME_ClearCurrentScore();

    PROJECTILE_ClearAll();
    g_players[0].actor.pos[0] = static_cast<float>(g_worldWidth) * 0.5f;
    g_players[0].actor.pos[1] = static_cast<float>(g_worldHeight) * 0.5f;

    QUEST_Normalise(&tier, &number);
    const QuestRecord* q = CurrentRecord(tier, number);
    if (q && q->name) {
        const TerrainSet set = {q->tier, {q->terrainLayers[0], q->terrainLayers[1], q->terrainLayers[2]}};
        TERRAIN_RenderLayers(&set);
    }
    const int weapon = q ? q->startWeapon : WEAPON_PISTOL;
    WEAPON_GiveToPlayer(0, weapon);
    WEAPON_GiveToPlayer(1, weapon);

    CON_Printf(g_console, "Setup tier %d quest %d.\n", tier, number);

    // Heading 0 for entries a script leaves unset, never a previous quest's.
    for (SpawnEntry& e : g_spawnEntries)
        e = SpawnEntry{};
    if (q && q->script)
        q->script(g_spawnEntries, &g_spawnEntryCount);
    else
        QUEST_BuildFallback(g_spawnEntries, &g_spawnEntryCount);
    g_spawnEntryCount = std::clamp(g_spawnEntryCount, 0, MAX_SPAWN_ENTRIES);

    if (g_config.hardcore) {
        for (int i = 0; i < g_spawnEntryCount; ++i) {
            SpawnEntry& e = g_spawnEntries[i];
            if (e.count <= 1 || e.templateId == 53) continue;
            e.count += e.templateId == 36 ? 2 : 8;
        }
    }
}

bool QUEST_AllSpawnsDone() {
    for (int i = 0; i < g_spawnEntryCount; ++i)
        if (g_spawnEntries[i].count > 0) return false;
    return true;
}

void QUEST_UpdateSpawns() {
    if (g_noCreatureAlive)
        s_idleMs += g_frameMs;
    else
        s_idleMs = 0;
    const bool idle = g_noCreatureAlive && s_idleMs > 3000 && g_questTimeMs > 1700;
    for (int i = 0; i < g_spawnEntryCount; ++i) {
        SpawnEntry& e = g_spawnEntries[i];
        if (e.count <= 0 || !(e.triggerMs < g_questTimeMs || idle)) continue;
        FireEntry(e);
        for (int j = i + 1; j < g_spawnEntryCount; ++j) {
            if (g_spawnEntries[j].triggerMs != g_spawnEntries[j - 1].triggerMs) break;
            FireEntry(g_spawnEntries[j]);
        }
        return;
    }
}

void QUEST_UpdateProgress() {
    if (!CON_IsOpen() && g_gameRunning) {
        const bool allDead = CREATURE_CheckAllDead();
        if (!(allDead && QUEST_AllSpawnsDone())) g_questTimeMs += g_frameMs;
        g_questTitleTimerMs += g_frameMs;
    }
    QUEST_UpdateSpawns();
    const bool allDead = CREATURE_CheckAllDead();
    if (!(allDead && QUEST_AllSpawnsDone())) return;

    g_reflexBoostTimer = 0.0f;
    int32_t& e = g_questCompleteTimerMs;
    if (e < 0) {
        SFX_MuteTune(TUNE_RANDOM_GAME);
        const int index = QUEST_Index(g_questTier, g_questNumber);
        if (index >= 0) ++g_status.questCompletions[index];
        s_completionSaved = false;
        e = g_frameMs;
        return;
    }
    if (e > 800 && e < 851) {
        SFX_PlaySample(sfx_questHit, 1.0f);
        e = g_frameMs + 851;
        return;
    }
    if (e > 2000 && e < 2051) {
        e = 2051;
        SFX_PlayTune(tune_quest);
        e += g_frameMs;
        if (tune_quest >= 0 && tune_quest < SOUND_TUNE_SLOTS) tuneLevel[tune_quest] = 0.0f;
        return;
    }
    if (e > 2500 && !s_completionSaved) {
        s_completionSaved = true;
        CompleteQuest();
    }
    e += g_frameMs;
}

void QUEST_BuildFallback(SpawnEntry* entries, int32_t* count) {
    CON_Printf(g_console, "Generating a fallback quest.\n");
    const float y = static_cast<float>(g_worldHeight) * 0.5f;
    entries[0] = SpawnEntry{{-50.0f, y}, 0.0f, 57, 500, 10};
    entries[1] = SpawnEntry{{-50.0f, y}, 0.0f, 57, 5000, 20};
    *count = 2;
}
