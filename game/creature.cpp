/*
 * Holds the creature table, the creature type records and the spawner slots, with the bookkeeping
 * on them: start values, filling the types from a fixed table, handing out free records and
 * spawner slots, clearing all creatures and checking for survivors. A spawner is tied to its slot
 * two ways: the actor's link holds the slot index and the slot's owner points back at the actor. A
 * slot counts as free only while its owner is null, and releasing it clears the owner only when
 * that pointer still names the releasing actor.
 */
#include "game/creature.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/snd_samples.h"

#include <cstring>

// Loops in this file stop at MAX_CREATURES, so the last record is never handed out, cleared by
// CREATURE_ClearAll or counted by CREATURE_CheckAllDead.
Actor g_creatures[CREATURE_TABLE_SIZE];
CreatureType g_creatureTypes[CREATURE_TYPE_COUNT];
SpawnerSlot g_spawnerSlots[MAX_SPAWNER_SLOTS];
// Raised once for each record CREATURE_FindFreeSlot hands out; a full table does not raise it.
int32_t g_creaturesSpawned = 0;
uint8_t g_noCreatureAlive = 0;

namespace {

// A free slot has no owner and a limit of -1, so SpawnerProduce, which compares spawnedCount
// (reset to 0 here) against the limit, makes nothing until a spawner sets a real limit.
void FreeSpawnerSlot(SpawnerSlot& slot) {
    slot = {};
    slot.spawnLimit = -1;
    slot.interval = 0.5f;
    slot.timer = 0.5f;
}

} // namespace

void CREATURE_InitTables() {
    for (Actor& a : g_creatures) {
        a = {};
        // A link of -1 lies outside every slot index, so CREATURE_ReleaseSpawnerSlot ignores a
        // record that was never used.
        a.link = -1;
    }
    // Zeroing clears every texture, sample id and flag; entries 6 and 7 keep these zeros after
    // CREATURE_FillTypes, apart from entry 7's corpse cell.
    std::memset(g_creatureTypes, 0, sizeof(g_creatureTypes));
    for (SpawnerSlot& s : g_spawnerSlots)
        FreeSpawnerSlot(s);
    g_creaturesSpawned = 0;
    g_noCreatureAlive = 0;
}

void CREATURE_FillTypes() {
    struct Row {
        const char* texture;
        float animRate;
        int32_t deathFrame, corpseFrame;
        uint32_t typeFlags;
        int* death[4];
        int* attack[2];
    };
    // Sample ids are read at fill time: the sound loader sets them after start-up.
    // The trooper is the players' look; nothing spawns it, so it has no bite or animation.
    // clang-format off
    const Row rows[6] = {
        {"zombie", 1.2f, 32, 0, 0,
         {&sfx_zombie_die_01, &sfx_zombie_die_02, &sfx_zombie_die_03, &sfx_zombie_die_04},
         {&sfx_zombie_attack_01, &sfx_zombie_attack_02}},
        {"lizard", 1.6f, 16, 3, CTF_PINGPONG,
         {&sfx_lizard_die_01, &sfx_lizard_die_02, &sfx_lizard_die_03, &sfx_lizard_die_04},
         {&sfx_lizard_attack_01, &sfx_lizard_attack_02}},
        {"alien", 1.35f, 32, 4, 0,
         {&sfx_alien_die_01, &sfx_alien_die_02, &sfx_alien_die_03, &sfx_alien_die_04},
         {&sfx_alien_attack_01, &sfx_alien_attack_02}},
        {"spider_sp1", 1.5f, 16, 1, CTF_PINGPONG,
         {&sfx_spider_die_01, &sfx_spider_die_02, &sfx_spider_die_03, &sfx_spider_die_04},
         {&sfx_spider_attack_01, &sfx_spider_attack_02}},
        {"spider_sp2", 1.5f, 16, 2, CTF_PINGPONG,
         {&sfx_spider_die_01, &sfx_spider_die_02, &sfx_spider_die_03, &sfx_spider_die_04},
         {&sfx_spider_attack_01, &sfx_spider_attack_02}},
        {"trooper", 0, 0, 7, 0,
         {&sfx_trooper_die_01, &sfx_trooper_die_02, &sfx_trooper_die_03, nullptr},
         {nullptr, nullptr}},
    };
    // clang-format on
    for (int t = 0; t < 6; ++t) {
        const Row& r = rows[t];
        CreatureType& ct = g_creatureTypes[t];
        ct.texture = g_engine->GetTextureIndex(r.texture);
        for (int i = 0; i < 4; ++i)
            ct.deathSamples[i] = r.death[i] ? *r.death[i] : 0;
        for (int i = 0; i < 2; ++i)
            ct.attackSamples[i] = r.attack[i] ? *r.attack[i] : 0;
        ct.animRate = r.animRate;
        ct.deathFrame = r.deathFrame;
        ct.corpseFrame = r.corpseFrame;
        ct.typeFlags = r.typeFlags;
    }
    // The corpse cell of a standing spawner.
    g_creatureTypes[7].corpseFrame = 6;
}

int32_t CREATURE_FindFreeSlot() {
    for (int32_t i = 0; i < MAX_CREATURES; ++i) {
        Actor& a = g_creatures[i];
        if (a.active) continue;
        a.flags = 0;
        // The 0x17F mask keeps the seed in 0..383; the AI multiplies it into the creature's
        // circling angle.
        a.phaseSeed = CRT_Rand() & 0x17F;
        a.animPhase = 0;
        g_creaturesSpawned++;
        return i;
    }
    if (cv_verbose && cv_verbose->number != 0.0f) CON_Printf(g_console, "No free creatures to spawn!\n");
    // Callers write into this index even when the table is full; loops that stop at MAX_CREATURES
    // never visit it.
    return MAX_CREATURES;
}

void CREATURE_ClearAll() {
    for (int i = 0; i < MAX_CREATURES; ++i) {
        Actor& a = g_creatures[i];
        a.active = 0;
        // Release is tried on every record, active or not; it acts only on a spawner that still
        // owns its slot.
        CREATURE_ReleaseSpawnerSlot(a);
    }
}

bool CREATURE_CheckAllDead() {
    bool none = true;
    for (int i = 0; i < MAX_CREATURES; ++i)
        if (g_creatures[i].active) {
            none = false;
            break;
        }
    g_noCreatureAlive = none ? 1 : 0;
    return none;
}

int32_t CREATURE_FindFreeSpawnerSlot() {
    for (int32_t i = 0; i < MAX_SPAWNER_SLOTS; ++i)
        if (!g_spawnerSlots[i].owner) return i;
    // With every slot owned, new spawners share the last slot; each takes it over, and the earlier
    // owner's release then leaves it alone because the owner no longer matches.
    return MAX_SPAWNER_SLOTS - 1;
}

void CREATURE_ReleaseSpawnerSlot(const Actor& a) {
    // Only a spawner's link names a slot; others hold leaders, timers or bonuses.
    if (!(a.flags & CF_SPAWNER) || a.link < 0 || a.link >= MAX_SPAWNER_SLOTS) return;
    // The owner check keeps a later spawner's claim on a shared slot, such as the last one, from
    // being undone.
    SpawnerSlot& slot = g_spawnerSlots[a.link];
    if (slot.owner == &a) slot.owner = nullptr;
}
