/*
 * Fills the 40 quest records from the built-in table, prepares one quest and then runs it frame by
 * frame until it ends. QUEST_BuildTable must run before QUEST_Setup; otherwise the records have no
 * name, so no terrain is drawn, and no script, so the fallback script is used. QUEST_Setup has the
 * quest's script write g_spawnEntries, and QUEST_UpdateSpawns releases those entries as the quest
 * clock passes their trigger times. QUEST_UpdateProgress drives the clock and, once the field is
 * clear and every entry has fired, runs g_questCompleteTimerMs through a timed end sequence that
 * ends in CompleteQuest.
 */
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
#include "game/perks.h"
#include "game/weapons.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

QuestRecord g_questTable[QUEST_COUNT];
// Null until QUEST_BuildTable runs, and null again after QUEST_ClearTable.
QuestRecord* g_questHiddenEvil = nullptr;
SpawnEntry g_spawnEntries[MAX_SPAWN_ENTRIES];
int32_t g_spawnEntryCount = 0;
int32_t g_questTimeMs = 0;
int32_t g_questTitleTimerMs = 0;
int32_t g_questCompleteTimerMs = -1;

namespace {
// Set by QUEST_Define and cleared by QUEST_ClearTable.
QuestRecord* s_current = nullptr; // the builder's current record
// Time since the field became empty. Neither a new game nor a quest set-up
// clears it: the idle end of a won quest carries into the next one.
int32_t s_idleMs = 0;
// The completion is counted and saved once per completed quest, however long
// the play frame keeps running while the results screen swings in.
bool s_completionSaved = false;

// One row of kQuests; QUEST_BuildTable copies it into the record at the same index.
struct QuestDef {
    const char* name;
    int startWeapon;
    QuestScript script;
    int unlockWeapon;
    int unlockPerk;
};

// A quest that unlocks no weapon or no perk.
constexpr int kNone = 0;

// In table order: 1.1 .. 4.10.
const QuestDef kQuests[QUEST_COUNT] = {
    {"Land Hostile", WEAPON_PISTOL, QUEST_ScriptLandHostile, WEAPON_ASSAULT_RIFLE, kNone},
    {"Minor Alien Breach", WEAPON_PISTOL, QUEST_ScriptMinorAlienBreach, WEAPON_SHOTGUN, kNone},
    {"Target Practice", WEAPON_PISTOL, QUEST_ScriptTargetPractice, kNone, PERK_URANIUM_FILLED_BULLETS},
    {"Frontline Assault", WEAPON_PISTOL, QUEST_ScriptFrontlineAssault, WEAPON_FLAMETHROWER, kNone},
    {"Alien Dens", WEAPON_PISTOL, QUEST_ScriptAlienDens, kNone, PERK_DOCTOR},
    {"The Random Factor", WEAPON_PISTOL, QUEST_ScriptTheRandomFactor, WEAPON_SUBMACHINE_GUN, kNone},
    {"Spider Wave Syndrome", WEAPON_PISTOL, QUEST_ScriptSpiderWaveSyndrome, kNone, PERK_MONSTER_VISION},
    {"Alien Squads", WEAPON_PISTOL, QUEST_ScriptAlienSquads, WEAPON_GAUSS_GUN, kNone},
    {"Nesting Grounds", WEAPON_PISTOL, QUEST_ScriptNestingGrounds, kNone, PERK_HOT_TEMPERED},
    {"8-legged Terror", WEAPON_PISTOL, QUEST_ScriptEightLeggedTerror, WEAPON_ROCKET_LAUNCHER, kNone},
    {"Everred Pastures", WEAPON_PISTOL, QUEST_ScriptEverredPastures, kNone, PERK_BONUS_ECONOMIST},
    {"Spider Spawns", WEAPON_PISTOL, QUEST_ScriptSpiderSpawns, WEAPON_PLASMA_RIFLE, kNone},
    {"Arachnoid Farm", WEAPON_PISTOL, QUEST_ScriptArachnoidFarm, kNone, PERK_THICK_SKINNED},
    {"Two Fronts", WEAPON_PISTOL, QUEST_ScriptTwoFronts, WEAPON_ION_RIFLE, kNone},
    {"Sweep Stakes", WEAPON_GAUSS_GUN, QUEST_ScriptSweepStakes, kNone, PERK_BARREL_GREASER},
    {"Evil Zombies At Large", WEAPON_PISTOL, QUEST_ScriptEvilZombiesAtLarge, WEAPON_MEAN_MINIGUN, kNone},
    {"Survival Of The Fastest", WEAPON_SUBMACHINE_GUN, QUEST_ScriptSurvivalOfTheFastest, kNone,
     PERK_AMMUNITION_WITHIN},
    {"Land Of Lizards", WEAPON_PISTOL, QUEST_ScriptLandOfLizards, WEAPON_SAWED_OFF_SHOTGUN, kNone},
    {"Ghost Patrols", WEAPON_PISTOL, QUEST_ScriptGhostPatrols, kNone, PERK_VEINS_OF_POISON},
    {"Spideroids", WEAPON_PISTOL, QUEST_ScriptSpideroids, WEAPON_PLASMA_MINIGUN, kNone},
    {"The Blighting", WEAPON_PISTOL, QUEST_ScriptTheBlighting, kNone, PERK_TOXIC_AVENGER},
    {"Lizard Kings", WEAPON_PISTOL, QUEST_ScriptLizardKings, WEAPON_MULTI_PLASMA, kNone},
    {"The Killing", WEAPON_PISTOL, QUEST_ScriptTheKilling, kNone, PERK_REGENERATION},
    {"Hidden Evil", WEAPON_PISTOL, QUEST_ScriptHiddenEvil, WEAPON_SEEKER_ROCKETS, kNone},
    {"Surrounded By Reptiles", WEAPON_PISTOL, QUEST_ScriptSurroundedByReptiles, kNone, PERK_PYROMANIAC},
    {"The Lizquidation", WEAPON_PISTOL, QUEST_ScriptTheLizquidation, WEAPON_BLOW_TORCH, kNone},
    {"Spiders Inc.", WEAPON_PLASMA_MINIGUN, QUEST_ScriptSpidersInc, kNone, PERK_NINJA},
    {"Lizard Raze", WEAPON_PISTOL, QUEST_ScriptLizardRaze, WEAPON_ROCKET_MINIGUN, kNone},
    {"Deja vu", WEAPON_GAUSS_GUN, QUEST_ScriptDejaVu, kNone, PERK_HIGHLANDER},
    {"Zombie Masters", WEAPON_PISTOL, QUEST_ScriptZombieMasters, WEAPON_JACKHAMMER, kNone},
    {"Major Alien Breach", WEAPON_ROCKET_MINIGUN, QUEST_ScriptMajorAlienBreach, kNone, PERK_JINXED},
    {"Zombie Time", WEAPON_PISTOL, QUEST_ScriptZombieTime, WEAPON_PULSE_GUN, kNone},
    {"Lizard Zombie Pact", WEAPON_PISTOL, QUEST_ScriptLizardZombiePact, kNone, PERK_PERK_MASTER},
    {"The Collaboration", WEAPON_PISTOL, QUEST_ScriptTheCollaboration, WEAPON_PLASMA_SHOTGUN, kNone},
    {"The Massacre", WEAPON_PISTOL, QUEST_ScriptTheMassacre, kNone, PERK_REFLEX_BOOSTED},
    {"The Unblitzkrieg", WEAPON_PISTOL, QUEST_ScriptTheUnblitzkrieg, WEAPON_MINI_ROCKET_SWARMERS, kNone},
    {"Gauntlet", WEAPON_PISTOL, QUEST_ScriptGauntlet, kNone, PERK_GREATER_REGENERATION},
    {"Syntax Terror", WEAPON_PISTOL, QUEST_ScriptSyntaxTerror, WEAPON_ION_MINIGUN, kNone},
    {"The Annihilation", WEAPON_PISTOL, QUEST_ScriptTheAnnihilation, kNone, PERK_BREATHING_ROOM},
    {"The End of All", WEAPON_PISTOL, QUEST_ScriptTheEndOfAll, WEAPON_ION_CANNON, kNone},
};

// Heap copy including the terminator; the record owns it and frees it with delete[]. The name must
// not be null.
char* CopyName(const char* name) {
    const size_t n = std::strlen(name);
    char* copy = new char[n + 1];
    std::memcpy(copy, name, n + 1);
    return copy;
}

// The record of the current quest, or null when the pair names none.
QuestRecord* CurrentRecord(int tier, int number) {
    // Tier 3, number 4 gives index 23.
    const int index = QUEST_Index(tier, number);
    return index < 0 ? nullptr : &g_questTable[index];
}

// Releases every creature of the entry at once, fanning them out in alternating directions:
// offsets for j = 0, 1, 2, 3 are 0, -40, +80, -120.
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
    // A zero count marks the entry as fired, so it never fires again and QUEST_AllSpawnsDone can
    // see it.
    e.count = 0;
    // The next QUEST_UpdateSpawns then zeroes s_idleMs unless the flag is set again in between, so
    // the idle rule cannot release another group at once.
    g_noCreatureAlive = 0;
}

// The last step of the end sequence: count the quest, save and leave play.
void CompleteQuest() {
    // Tier 2, number 3 gives index 12, so 13 quests done. An invalid pair gives index -1 and q =
    // 0, which leaves both counters unchanged.
    const int q = QUEST_Index(g_questTier, g_questNumber) + 1; // quests done, this one included
    // Using max means replaying an earlier quest never lowers progress.
    g_questsCompleted = std::max(g_questsCompleted, q);
    if (g_config.hardcore) g_hardcoreCompleted = std::max(g_hardcoreCompleted, q);
    // The counters are updated first so that the save includes them.
    GAME_SaveStatus();
    MENU_RequestState(STATE_QUEST_COMPLETE);
    CON_DropKeyboardInput();
    // Quest results rank by time.
    g_currentScore.score = 0;
}
} // namespace

// Copying is deleted, so each name is freed exactly once.
QuestRecord::~QuestRecord() {
    delete[] name;
}

// (4,10) gives 39, while (0,5) and (2,11) give -1.
int QUEST_Index(int tier, int number) {
    if (tier < 1 || tier > 4 || number < 1 || number > 10) return -1;
    return (tier - 1) * 10 + (number - 1);
}

// (1,23) becomes (3,3), and (4,15) first becomes (5,5), then (4,10). A number of 0 or below
// becomes 1.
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

// Clears the unlocks, so they must be set after this call. Layer 0 is 2*tier-2, and numbers 6 to
// 10 swap layers 1 and 2: tier 2 number 3 gives {2,3,2}, and tier 2 number 7 gives {2,2,3}.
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

// (0,9) becomes (1,0), so tier*10+number counts 0..39 in step with the loop.
void QUEST_Advance(int* tier, int* number) {
    ++*number;
    if (*number > 9) {
        *number = 0;
        ++*tier;
    }
}

// The first loop defines record i from row i. The unlocks are copied only after every
// QUEST_Define, because QUEST_Define zeroes them.
void QUEST_BuildTable() {
    int tier = 0, number = 0;
    for (int i = 0; i < QUEST_COUNT; ++i) {
        QUEST_Define(&g_questTable[tier * 10 + number], tier + 1, number + 1, kQuests[i].name);
        QUEST_Advance(&tier, &number);
    }
    // Index 23 is tier 3, number 4.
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

// Freeing and nulling each name lets a later QUEST_BuildTable redefine the records without the
// "overwritten" log.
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

// Leaves s_idleMs and the title timer alone. A -1 timer and a cleared flag let the next completion
// start its end sequence and save again.
void QUEST_ResetForNewGame() {
    g_questTimeMs = 0;
    g_questCompleteTimerMs = -1;
    s_completionSaved = false;
}

int32_t QUEST_GetIdleMs() {
    return s_idleMs;
}

// Also zeroes the two timers that QUEST_ResetForNewGame keeps.
void QUEST_ResetState() {
    QUEST_ResetForNewGame();
    g_questTitleTimerMs = 0;
    s_idleMs = 0;
}

// Clears the field, clocks and score before the script runs. Normalising first means (1,11) sets
// up quest 2.1, and the start weapon goes to both players.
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
    // A record with no script, as before QUEST_BuildTable or after QUEST_ClearTable, gets the
    // fallback.
    if (q && q->script)
        q->script(g_spawnEntries, &g_spawnEntryCount);
    else
        QUEST_BuildFallback(g_spawnEntries, &g_spawnEntryCount);
    // Keeps a script's count within the array; entries past it are never scanned.
    g_spawnEntryCount = std::clamp(g_spawnEntryCount, 0, MAX_SPAWN_ENTRIES);

    // Groups of more than one gain 8 creatures, or 2 for template 36, and template 53 is left
    // unchanged. For example, a count of 10 becomes 18, and single creatures stay single.
    if (g_config.hardcore) {
        for (int i = 0; i < g_spawnEntryCount; ++i) {
            SpawnEntry& e = g_spawnEntries[i];
            if (e.count <= 1 || e.templateId == 53) continue;
            e.count += e.templateId == 36 ? 2 : 8;
        }
    }
}

// Scans only the first g_spawnEntryCount entries, so an empty list counts as done.
bool QUEST_AllSpawnsDone() {
    for (int i = 0; i < g_spawnEntryCount; ++i)
        if (g_spawnEntries[i].count > 0) return false;
    return true;
}

// Releases at most one group per call. It scans from index 0, fires the first pending entry whose
// triggerMs is strictly below the clock, then fires each following entry whose triggerMs equals
// its predecessor's. With triggers 500, 500, 500 and 5000, the first three fire together once the
// clock passes 500.
void QUEST_UpdateSpawns() {
    if (g_noCreatureAlive)
        s_idleMs += g_frameMs;
    else
        s_idleMs = 0;
    // After more than 3000 ms with an empty field, and past 1700 ms of the quest, the next pending
    // entry fires whatever its trigger time.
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
    // The quest clock stops once the field is clear and every entry has fired, while the title
    // timer keeps running.
    if (!CON_IsOpen() && g_gameRunning) {
        const bool allDead = CREATURE_CheckAllDead();
        if (!(allDead && QUEST_AllSpawnsDone())) g_questTimeMs += g_frameMs;
        g_questTitleTimerMs += g_frameMs;
    }
    // Runs on every call, console open or not, so idle time still builds up.
    QUEST_UpdateSpawns();
    const bool allDead = CREATURE_CheckAllDead();
    // Until the quest is won, the end sequence and its timer stay untouched.
    if (!(allDead && QUEST_AllSpawnsDone())) return;

    // Zeroed on every frame of the end sequence.
    g_reflexBoostTimer = 0.0f;
    int32_t& e = g_questCompleteTimerMs;
    // The first frame of the end sequence mutes the tune, counts one more completion for this
    // quest in the status, and starts the timer at the frame length.
    if (e < 0) {
        SFX_MuteTune(TUNE_RANDOM_GAME);
        const int index = QUEST_Index(g_questTier, g_questNumber);
        if (index >= 0) ++g_status.questCompletions[index];
        s_completionSaved = false;
        e = g_frameMs;
        return;
    }
    // The chime plays only if the timer lands in 801..850. The jump past 851 stops it from playing
    // again, and a frame long enough to skip the window skips the chime.
    if (e > 800 && e < 851) {
        SFX_PlaySample(sfx_questHit, 1.0f);
        e = g_frameMs + 851;
        return;
    }
    // Likewise, 2001..2050 starts the quest tune once, with its level set to zero when the slot is
    // in range.
    if (e > 2000 && e < 2051) {
        e = 2051;
        SFX_PlayTune(tune_quest);
        e += g_frameMs;
        if (tune_quest >= 0 && tune_quest < SOUND_TUNE_SLOTS) tuneLevel[tune_quest] = 0.0f;
        return;
    }
    // The flag makes CompleteQuest run once, while the timer keeps counting afterward.
    if (e > 2500 && !s_completionSaved) {
        s_completionSaved = true;
        CompleteQuest();
    }
    e += g_frameMs;
}

// Writes two groups of template 57 that enter from x = -50 at mid-height: 10 at 500 ms and 20 at
// 5000 ms. Being left of the field, FireEntry spreads them along y.
void QUEST_BuildFallback(SpawnEntry* entries, int32_t* count) {
    CON_Printf(g_console, "Generating a fallback quest.\n");
    const float y = static_cast<float>(g_worldHeight) * 0.5f;
    entries[0] = SpawnEntry{{-50.0f, y}, 0.0f, 57, 500, 10};
    entries[1] = SpawnEntry{{-50.0f, y}, 0.0f, 57, 5000, 20};
    *count = 2;
}
