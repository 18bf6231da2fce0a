/*
 * Checks the creature record table and the spawner slots. The tests cover their program-start
 * values, and how CREATURE_FindFreeSlot hands out and prepares the first free record or falls back
 * to the spare record at index MAX_CREATURES. They also cover how CREATURE_CheckAllDead and
 * CREATURE_ClearAll treat live records and the slots those records own, and how CREATURE_FillTypes
 * builds the type table from engine texture indices and sfx sample ids. Each test starts from
 * GameRecordsTest's fresh tables and fixed seed, so a local RandState copy can replay the expected
 * draws and be compared with the main generator afterwards.
 */
#include "unit/game/game_fixture.h"

#include <list>
#include <map>
#include <string>

#include "core/snd_samples.h"
#include "support/restore_value.h"
#include "unit/core/fake_engine.h"

namespace {

using CreatureTest = GameRecordsTest;

// Marks every ordinary record from 0 to MAX_CREATURES - 1 as active and leaves the spare record at
// MAX_CREATURES untouched, so a lookup finds no free ordinary record.
void FillTable() {
    for (int i = 0; i < MAX_CREATURES; ++i)
        g_creatures[i].active = 1;
}

// The loop runs over CREATURE_TABLE_SIZE, so it also checks the spare record. Every spawner slot
// must start unowned, with spawn limit -1 and interval and timer both at 0.5.
TEST_F(CreatureTest, ProgramStartValues) {
    for (int i = 0; i < CREATURE_TABLE_SIZE; ++i) {
        EXPECT_EQ(g_creatures[i].link, -1) << i;
        EXPECT_EQ(g_creatures[i].active, 0) << i;
    }
    for (const SpawnerSlot& s : g_spawnerSlots) {
        EXPECT_EQ(s.owner, nullptr);
        EXPECT_EQ(s.spawnedCount, 0);
        EXPECT_EQ(s.spawnLimit, -1);
        EXPECT_FLOAT_EQ(s.interval, 0.5f);
        EXPECT_FLOAT_EQ(s.timer, 0.5f);
        EXPECT_EQ(s.childTemplate, 0);
    }
}

// Records 0, 1 and 3 are taken, so index 2 is the first free one. Its stale flags and anim phase
// are set so the test can see the allocation reset them.
TEST_F(CreatureTest, FindFreeSlotTakesFirstFreeAndPreparesIt) {
    g_creatures[0].active = 1;
    g_creatures[1].active = 1;
    g_creatures[3].active = 1;
    Actor& a = g_creatures[2];
    a.flags = CF_SPAWNER | CF_SHOOTER;
    a.animPhase = 12;
    a.link = 7; // the caller's to fill

    // Copying the main random state and drawing once from the copy predicts the phase seed the
    // allocation stores, without advancing the real generator.
    RandState expected = CRT_MainRandState();
    int seed = RAND_Next(expected) & 0x17F;

    // The record is prepared but not claimed: flags and anim phase are cleared, the masked draw
    // becomes its phase seed, link is kept, active stays 0 and one spawn is counted.
    EXPECT_EQ(CREATURE_FindFreeSlot(), 2);
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(a.phaseSeed, seed);
    EXPECT_FLOAT_EQ(a.animPhase, 0);
    EXPECT_EQ(a.link, 7);
    EXPECT_EQ(a.active, 0) << "the caller marks the record active";
    EXPECT_EQ(g_creaturesSpawned, 1);
    EXPECT_EQ(CRT_MainRandState().state, expected.state) << "one draw per allocation";

    // Not yet active, so it is handed out again.
    EXPECT_EQ(CREATURE_FindFreeSlot(), 2);
    // The spawn counter goes up on every call, even when the same record is handed back, so it now
    // reads 2.
    EXPECT_EQ(g_creaturesSpawned, 2);
}

// With every ordinary record active, the lookup returns the spare index. The warning line is
// logged only when cv_verbose is on.
TEST_F(CreatureTest, FullTableGivesTheSpareAndLogsOnlyWhenVerbose) {
    FillTable();
    // A flag set on the spare shows that, unlike a normal allocation, the fallback does not reset
    // the record it returns.
    g_creatures[MAX_CREATURES].flags = CF_SPLITS;
    uint32_t randBefore = CRT_MainRandState().state;

    for (bool verbose : {false, true}) {
        SetVerbose(verbose);
        // Counting matching log lines before and after each call isolates that call's own line:
        // the quiet pass must add none and the verbose pass exactly one.
        size_t before = Count(contest::Log(), "No free creatures to spawn!\n");
        EXPECT_EQ(CREATURE_FindFreeSlot(), MAX_CREATURES);
        EXPECT_EQ(Count(contest::Log(), "No free creatures to spawn!\n") - before, verbose ? 1u : 0u);
    }
    // The fallback counts no spawn and draws no random number, so the generator state is unchanged
    // after both calls.
    EXPECT_EQ(g_creaturesSpawned, 0);
    EXPECT_EQ(CRT_MainRandState().state, randBefore);
    EXPECT_EQ(g_creatures[MAX_CREATURES].flags, static_cast<uint32_t>(CF_SPLITS));

    // The last record frees up: it is found again.
    g_creatures[MAX_CREATURES - 1].active = 0;
    EXPECT_EQ(CREATURE_FindFreeSlot(), MAX_CREATURES - 1);
}

// CheckAllDead returns whether no ordinary record is active, and writes the same answer to
// g_noCreatureAlive as 1 or 0.
TEST_F(CreatureTest, CheckAllDeadSetsTheFlag) {
    g_noCreatureAlive = 0;
    EXPECT_TRUE(CREATURE_CheckAllDead());
    EXPECT_EQ(g_noCreatureAlive, 1);

    // The last ordinary record alone is enough to make the check fail.
    g_creatures[MAX_CREATURES - 1].active = 1;
    EXPECT_FALSE(CREATURE_CheckAllDead());
    EXPECT_EQ(g_noCreatureAlive, 0);

    // The spare never counts as a living creature.
    g_creatures[MAX_CREATURES - 1].active = 0;
    g_creatures[MAX_CREATURES].active = 1;
    EXPECT_TRUE(CREATURE_CheckAllDead());
}

// ClearAll deactivates every record. It releases a spawner slot only when a CF_SPAWNER record's
// link indexes a slot that this record actually owns.
TEST_F(CreatureTest, ClearAllFreesOnlySpawnersSlots) {
    // Every slot first gets record 0 as its owner, so any slot that ClearAll frees wrongly would
    // show up as a null owner.
    for (SpawnerSlot& s : g_spawnerSlots)
        s.owner = &g_creatures[0];
    g_spawnerSlots[3].owner = &g_creatures[10];
    g_spawnerSlots[4].owner = &g_creatures[11];
    g_spawnerSlots[3].spawnedCount = 5;

    struct {
        int index;
        uint32_t flags;
        int32_t link;
    } records[] = {
        {10, CF_SPAWNER, 3},
        {11, CF_SPAWNER | CF_SPAWNER_MOVES, 4},
        {12, 0, 5},                // a follower: link is its leader
        {13, CF_STOP_AND_GO, 6},   // link is a timer
        {14, CF_CARRIES_BONUS, 7}, // link is a packed bonus
        {15, CF_SPAWNER, -1},      // no slot
        {16, CF_SPAWNER, 0},       // its slot was taken by another spawner meanwhile
    };
    // Only records 10 and 11 are spawners whose link names a slot they own. The other rows use
    // link for other purposes, or point at a slot owned by someone else.
    for (const auto& r : records) {
        g_creatures[r.index].active = 1;
        g_creatures[r.index].flags = r.flags;
        g_creatures[r.index].link = r.link;
    }

    CREATURE_ClearAll();

    // Slots 3 and 4 lose their owners. Slots 5, 6 and 7, linked by non-spawners, keep theirs, and
    // so do slot 0 (owned by record 0, not by record 16) and the untouched slot 31.
    EXPECT_TRUE(CREATURE_CheckAllDead());
    EXPECT_EQ(g_spawnerSlots[3].owner, nullptr);
    EXPECT_EQ(g_spawnerSlots[3].spawnedCount, 5) << "only the owner is released";
    EXPECT_EQ(g_spawnerSlots[4].owner, nullptr);
    for (int s : {0, 5, 6, 7, 31})
        EXPECT_NE(g_spawnerSlots[s].owner, nullptr) << s;
}

// FindFreeSpawnerSlot returns the first unowned slot. With all MAX_SPAWNER_SLOTS owned it returns
// 31 rather than failing.
TEST_F(CreatureTest, SpawnerSlotsReuseTheLastWhenFull) {
    EXPECT_EQ(CREATURE_FindFreeSpawnerSlot(), 0);
    for (int i = 0; i < MAX_SPAWNER_SLOTS; ++i)
        g_spawnerSlots[i].owner = &g_creatures[i];
    EXPECT_EQ(CREATURE_FindFreeSpawnerSlot(), 31);
    g_spawnerSlots[17].owner = nullptr;
    // Freeing slot 17 makes it the answer again, so the first-free search takes precedence over
    // the fallback.
    EXPECT_EQ(CREATURE_FindFreeSpawnerSlot(), 17);
}

// Knows only the six texture names the type table asks for. Any other name gets -1.
struct TextureEngine : FakeEngine {
    std::map<std::string, int> textures{{"zombie", 11},     {"lizard", 12},     {"alien", 13},
                                        {"spider_sp1", 14}, {"spider_sp2", 15}, {"trooper", 16}};
    int GetTextureIndex(const char* name) override {
        auto it = textures.find(name);
        return it == textures.end() ? -1 : it->second;
    }
};

// FillTypes reads texture indices through g_engine and sample ids from the sfx globals. Both are
// swapped for test values, and RestoreValue puts them back when the test ends.
TEST_F(CreatureTest, FillTypesWritesTheSixTypes) {
    TextureEngine engine;
    testsupport::RestoreValue<EngineInterface*> engineBack(g_engine);
    g_engine = &engine;
    // Distinct sample ids so that each lands in its own place; each goes back
    // to its value when the test ends.
    std::list<testsupport::RestoreValue<int>> idsBack;
    int next = 100;
    for (int* id : {&sfx_zombie_die_01, &sfx_zombie_die_04, &sfx_zombie_attack_02, &sfx_lizard_die_01,
                    &sfx_lizard_attack_01, &sfx_alien_die_02, &sfx_spider_die_03, &sfx_spider_attack_02,
                    &sfx_trooper_die_01, &sfx_trooper_die_03}) {
        // Each RestoreValue captures the id's current value before it is overwritten. The list
        // holds the guards until the end of scope without moving them.
        idsBack.emplace_back(*id);
        *id = next++;
    }

    CREATURE_FillTypes();

    struct {
        int texture;
        float animRate;
        int deathFrame, corpseFrame;
        uint32_t typeFlags;
    } expected[6] = {{11, 1.2f, 32, 0, 0}, {12, 1.6f, 16, 3, 1}, {13, 1.35f, 32, 4, 0},
                     {14, 1.5f, 16, 1, 1}, {15, 1.5f, 16, 2, 1}, {16, 0.0f, 0, 7, 0}};
    // Each of the six types is compared field by field with its row. The trooper row expects no
    // animation rate and no death frame.
    for (int t = 0; t < 6; ++t) {
        const CreatureType& ct = g_creatureTypes[t];
        EXPECT_EQ(ct.texture, expected[t].texture) << t;
        EXPECT_FLOAT_EQ(ct.animRate, expected[t].animRate) << t;
        EXPECT_EQ(ct.deathFrame, expected[t].deathFrame) << t;
        EXPECT_EQ(ct.corpseFrame, expected[t].corpseFrame) << t;
        EXPECT_EQ(ct.typeFlags, expected[t].typeFlags) << t;
    }
    // Ids were handed out from 100 upward in list order, so each expected number shows which sfx
    // variable landed in which slot. For example, 101 is the fourth zombie death sound at index 3.
    EXPECT_EQ(g_creatureTypes[0].deathSamples[0], 100);
    EXPECT_EQ(g_creatureTypes[0].deathSamples[3], 101);
    EXPECT_EQ(g_creatureTypes[0].attackSamples[1], 102);
    EXPECT_EQ(g_creatureTypes[1].deathSamples[0], 103);
    EXPECT_EQ(g_creatureTypes[1].attackSamples[0], 104);
    EXPECT_EQ(g_creatureTypes[2].deathSamples[1], 105);
    // Both spider looks share one sound set.
    EXPECT_EQ(g_creatureTypes[3].deathSamples[2], 106);
    EXPECT_EQ(g_creatureTypes[4].deathSamples[2], 106);
    EXPECT_EQ(g_creatureTypes[4].attackSamples[1], 107);
    // The trooper has three death sounds and no bite.
    EXPECT_EQ(g_creatureTypes[5].deathSamples[0], 108);
    EXPECT_EQ(g_creatureTypes[5].deathSamples[2], 109);
    EXPECT_EQ(g_creatureTypes[5].deathSamples[3], 0);
    EXPECT_EQ(g_creatureTypes[5].attackSamples[0], 0);
    EXPECT_EQ(g_creatureTypes[5].attackSamples[1], 0);
    // Entry 6 is never set; entry 7 holds only the standing spawner's corpse cell.
    EXPECT_EQ(g_creatureTypes[6].texture, 0);
    EXPECT_EQ(g_creatureTypes[6].corpseFrame, 0);
    EXPECT_EQ(g_creatureTypes[7].corpseFrame, 6);
    EXPECT_EQ(g_creatureTypes[7].texture, 0);
}

} // namespace
