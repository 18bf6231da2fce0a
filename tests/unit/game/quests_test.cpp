/*
 * Checks the quest scripts, the quest table and the per-frame quest scheduler. Scripts run from a
 * fixed seed into a zeroed spawn-entry array and are compared with stored counts and hashes, exact
 * places and player-count or Hardcore variants; QUEST_Setup, the entry writer's overflow and tier
 * stepping follow. QuestSchedulerTest feeds hand-made entries to QUEST_UpdateProgress frame by
 * frame to pin down when entries fire, how groups spread and how completion is counted and saved.
 * QuestStartTest starts quests through GAME_Reset then QUEST_Setup, as the state switch does, to
 * time the first group after a won quest.
 */
#include "unit/game/game_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "core/scores.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "game/game_reset.h"
#include "game/quest_writer.h"
#include "game/quests.h"
#include "support/temp_files.h"
#include "unit/game/world_fixture.h"

namespace {

using Entries = std::vector<SpawnEntry>;

// FNV-1a over every field of every entry, floats by their bits.
uint64_t Hash(const Entries& list) {
    // The standard 64-bit FNV-1a offset basis; the multiplier below is the matching FNV prime.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    // Mixing field by field keeps any padding bytes in SpawnEntry out of the hash, so equal lists
    // give equal hashes.
    for (const SpawnEntry& e : list) {
        mix(&e.pos[0], 4);
        mix(&e.pos[1], 4);
        mix(&e.heading, 4);
        mix(&e.templateId, 4);
        mix(&e.triggerMs, 4);
        mix(&e.count, 4);
    }
    return h;
}

// Rebuilds the quest table before each test and clears it after, so a test that swaps a script, as
// the Setup tests below do, leaves nothing behind for the next.
class QuestTest : public GameRecordsTest {
  protected:
    void SetUp() override {
        GameRecordsTest::SetUp();
        QUEST_ClearTable();
        QUEST_BuildTable();
        g_config.playerCount = 1;
        g_config.hardcore = 0;
    }
    void TearDown() override {
        QUEST_ClearTable();
        GameRecordsTest::TearDown();
    }

    // The list a script writes from a known seed.
    static Entries Run(QuestScript script, int players = 1, bool hardcore = false, uint32_t seed = 77) {
        // Config is set before seeding and the script runs straight after CRT_Srand, so the same
        // script, player count, Hardcore flag and seed reproduce the same draws and list.
        g_config.playerCount = players;
        g_config.hardcore = hardcore ? 1 : 0;
        CRT_Srand(seed);
        // The array is zeroed, so fields a script leaves unset read as 0; the script reports how
        // many entries it wrote through n.
        SpawnEntry table[MAX_SPAWN_ENTRIES] = {};
        int32_t n = -1;
        script(table, &n);
        return Entries(table, table + n);
    }
};

// Count and hash of every quest's list for one player without Hardcore, seed
// 77, in table order. The counts are the quests' own totals.
struct Golden {
    size_t count;
    uint64_t hash;
};
// Indexed in quest table order; Land Hostile's count of 4 here matches the four entries checked
// field by field further down.
const Golden kGoldens[QUEST_COUNT] = {
    {4, 0x4651e6eeeb150d40ull},   {37, 0x945c72cb13763442ull}, {30, 0x1e9ab1a7c83b9228ull},
    {50, 0xa999a116cf66f0a8ull},  {5, 0x01498b9322a8fb57ull},  {25, 0x39e98eeb1481e81bull},
    {18, 0xe3f567fd67b9cfd1ull},  {60, 0xd513e9628e22989cull}, {12, 0x4473ad2bc39f76b1ull},
    {57, 0x6021307912dacec8ull},  {34, 0x8c2b3a6db5fc54cdull}, {11, 0x49a6c119994e240eull},
    {18, 0x752bb52f7293b396ull},  {86, 0xa972ec16446269fdull}, {64, 0x414fc11ba1883249ull},
    {40, 0xc29de27087026e0bull},  {26, 0x266d666e729cc74eull}, {4, 0xff77f0654ef501ecull},
    {15, 0x337d44fb78605010ull},  {3, 0xd3b71816907d445dull},  {17, 0xa7c25e84c86e9170ull},
    {31, 0xdd6b8ed8a44689f4ull},  {14, 0x5bb3edf31db95900ull}, {5, 0x56772f0a0a6543fcull},
    {20, 0x1d4f26e383108387ull},  {21, 0x33612ffd132f258aull}, {33, 0x0a2734848d52e2a1ull},
    {33, 0x1bceea3858bd13dcull},  {72, 0x2fbdde90854b2a56ull}, {4, 0x16d8a18f7d8e5d63ull},
    {200, 0x70b0463370547babull}, {24, 0xf3c842931bcd4b6bull}, {40, 0xab2f8fbecf7d0c79ull},
    {64, 0xce187a2aaeebe70bull},  {27, 0xa1bcb11bacfa7e1bull}, {81, 0x6001316cf820cb76ull},
    {68, 0x70bd9e8495b068efull},  {40, 0x6d6fffecb132660dull}, {25, 0xd327e7327ccf4fddull},
    {25, 0x35ae71f806e66c3dull},
};

// Running each script twice from seed 77 shows its list depends only on seed and config; the count
// is checked apart from the hash so a wrong total is reported plainly.
TEST_F(QuestTest, EveryScriptWritesItsGoldenListAndRepeatsItFromTheSameSeed) {
    for (int i = 0; i < QUEST_COUNT; ++i) {
        SCOPED_TRACE(g_questTable[i].name);
        const Entries first = Run(g_questTable[i].script);
        EXPECT_EQ(first.size(), kGoldens[i].count);
        EXPECT_EQ(Hash(first), kGoldens[i].hash);
        EXPECT_EQ(Hash(Run(g_questTable[i].script)), Hash(first));
        // Entries are written in firing order, never with a heading left over.
        for (const SpawnEntry& e : first)
            EXPECT_TRUE(std::isfinite(e.heading));
    }
}

// Target Practice and Sweep Stakes draw random numbers, so seeds 1 and 2 must give different
// lists; Gauntlet's list must not depend on the seed.
TEST_F(QuestTest, ScriptsWithDrawsChangeWithTheSeedOthersDoNot) {
    EXPECT_NE(Hash(Run(QUEST_ScriptTargetPractice, 1, false, 1)),
              Hash(Run(QUEST_ScriptTargetPractice, 1, false, 2)));
    EXPECT_NE(Hash(Run(QUEST_ScriptSweepStakes, 1, false, 1)),
              Hash(Run(QUEST_ScriptSweepStakes, 1, false, 2)));
    EXPECT_EQ(Hash(Run(QUEST_ScriptGauntlet, 1, false, 1)), Hash(Run(QUEST_ScriptGauntlet, 1, false, 2)));
}

// Four groups of template 31 with counts 1 to 4; the gaps between their times grow from 2000 to
// 4000 to 5000 ms.
TEST_F(QuestTest, LandHostileIsFourGrowingGroups) {
    const Entries e = Run(QUEST_ScriptLandHostile);
    const SpawnEntry want[4] = {{{512, 1088}, 0, 31, 500, 1},
                                {{-64, 1088}, 0, 31, 2500, 2},
                                {{-64, -64}, 0, 31, 6500, 3},
                                {{1088, -64}, 0, 31, 11500, 4}};
    ASSERT_EQ(e.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].pos[0], want[i].pos[0]);
        EXPECT_EQ(e[i].pos[1], want[i].pos[1]);
        EXPECT_EQ(e[i].heading, 0.0f);
        EXPECT_EQ(e[i].templateId, want[i].templateId);
        EXPECT_EQ(e[i].triggerMs, want[i].triggerMs);
        EXPECT_EQ(e[i].count, want[i].count);
    }
}

TEST_F(QuestTest, PlayerCountAndHardcoreVariants) {
    struct Case {
        QuestScript script;
        int players;
        bool hardcore;
        size_t count;
    };
    // Spideroids gives 6 with Hardcore for one or two players, so its Hardcore count does not
    // change with the player count.
    const Case cases[] = {
        {QUEST_ScriptGauntlet, 1, false, 68},    {QUEST_ScriptGauntlet, 1, true, 92},
        {QUEST_ScriptGauntlet, 2, false, 74},    {QUEST_ScriptTheEndOfAll, 1, false, 25},
        {QUEST_ScriptTheEndOfAll, 1, true, 37},  {QUEST_ScriptSpideroids, 1, false, 3},
        {QUEST_ScriptSpideroids, 2, false, 4},   {QUEST_ScriptSpideroids, 1, true, 6},
        {QUEST_ScriptSpideroids, 2, true, 6},    {QUEST_ScriptArachnoidFarm, 2, false, 21},
        {QUEST_ScriptSyntaxTerror, 1, true, 56}, {QUEST_ScriptSyntaxTerror, 2, false, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.players << " players, hardcore " << c.hardcore << ", want " << c.count);
        EXPECT_EQ(Run(c.script, c.players, c.hardcore).size(), c.count);
    }
}

TEST_F(QuestTest, GauntletRingsAndWaves) {
    for (bool hardcore : {false, true}) {
        SCOPED_TRACE(hardcore);
        const Entries e = Run(QUEST_ScriptGauntlet, 1, hardcore);
        const int n = hardcore ? 14 : 10;
        // Ring of n, four edge entries for each of n waves, then a ring of n + 8: n = 10 gives 68
        // and n = 14 gives 92, the Gauntlet counts checked in PlayerCountAndHardcoreVariants.
        ASSERT_EQ(e.size(), static_cast<size_t>(n + 4 * n + n + 8));
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(e[k].templateId, 6);
            // The first n entries form a ring of radius 158 around 512,512 with template 6, one
            // every 200 ms from 0.
            EXPECT_NEAR(std::hypot(e[k].pos[0] - 512, e[k].pos[1] - 512), 158.0f, 0.01f);
            EXPECT_EQ(e[k].triggerMs, 200 * k);
        }
        // Waves of m zombies, m = 2 .. n + 1, on the four edges.
        for (int m = 2; m <= n + 1; ++m)
            for (int side = 0; side < 4; ++side) {
                // Wave m, side s sits at n + 4(m − 2) + s: with n = 10, m = 3 and side 2 that is
                // entry 16, due at 4000 + 5500 = 9500 ms.
                const SpawnEntry& z = e[n + 4 * (m - 2) + side];
                EXPECT_EQ(z.templateId, 58);
                EXPECT_EQ(z.count, m);
                EXPECT_EQ(z.triggerMs, 4000 + 5500 * (m - 2));
            }
        for (int k = 0; k < n + 8; ++k) {
            // The n ring and 4n wave entries come first, so the outer ring starts at 5n; its n + 8
            // entries lie at radius 258, from 42500 ms every 500 ms.
            const SpawnEntry& o = e[5 * n + k];
            EXPECT_NEAR(std::hypot(o.pos[0] - 512, o.pos[1] - 512), 258.0f, 0.01f);
            EXPECT_EQ(o.triggerMs, 42500 + 500 * k);
        }
    }
}

TEST_F(QuestTest, PlacesNamedByTheScripts) {
    Entries syntax = Run(QUEST_ScriptSyntaxTerror);
    EXPECT_EQ(syntax[0].pos[0], 64.0f);
    EXPECT_EQ(syntax[0].pos[1], 64.0f);
    EXPECT_EQ(syntax[1].pos[0], 376.0f);
    EXPECT_EQ(syntax[1].pos[1], 410.0f);

    Entries dens = Run(QUEST_ScriptAlienDens, 2);
    EXPECT_EQ(dens[2].templateId, 4);
    EXPECT_EQ(dens[2].count, 2);
    EXPECT_EQ(dens[2].pos[0], 512.0f);

    Entries blitz = Run(QUEST_ScriptTheUnblitzkrieg);
    EXPECT_EQ(blitz[20].templateId, 3);
    EXPECT_EQ(blitz[20].pos[0], 512.0f);
    // Entries 20 and 21 share 33500 ms and sit next to each other, so the scheduler fires them
    // together.
    EXPECT_EQ(blitz[20].triggerMs, 33500);
    EXPECT_EQ(blitz[21].triggerMs, 33500);

    Entries breach = Run(QUEST_ScriptMajorAlienBreach);
    EXPECT_EQ(breach.back().triggerMs, 129235);

    // The Killing: two unused draws per cycle, then y before x.
    CRT_Srand(77);
    for (int k = 0; k < 4; ++k) {
        CRT_Rand();
        CRT_Rand();
    }
    CRT_Rand();
    CRT_Rand();
    const int y = CRT_Rand() % 768 + 128;
    const int x = CRT_Rand() % 768 + 128;
    Entries killing = Run(QUEST_ScriptTheKilling);
    EXPECT_EQ(killing[4].templateId, 3);
    EXPECT_EQ(killing[4].pos[0], static_cast<float>(x));
    EXPECT_EQ(killing[4].pos[1], static_cast<float>(y));
    EXPECT_EQ(killing[4].triggerMs, 2000 + 6000 * 4);
}

TEST_F(QuestTest, TableNamesTerrainsWeaponsAndUnlocks) {
    EXPECT_STREQ(g_questTable[0].name, "Land Hostile");
    EXPECT_STREQ(g_questTable[9].name, "8-legged Terror");
    EXPECT_STREQ(g_questTable[39].name, "The End of All");
    EXPECT_EQ(g_questHiddenEvil, &g_questTable[23]);
    EXPECT_STREQ(g_questHiddenEvil->name, "Hidden Evil");
    // Index = (tier − 1) × 10 + number − 1 fits the records checked: index 12 is tier 2 number 3.
    const QuestRecord& q23 = g_questTable[12];
    EXPECT_EQ(q23.tier, 2);
    EXPECT_EQ(q23.number, 3);
    EXPECT_EQ(std::vector<int>(q23.terrainLayers, q23.terrainLayers + 3), (std::vector<int>{2, 3, 2}));
    const QuestRecord& q27 = g_questTable[16];
    EXPECT_EQ(std::vector<int>(q27.terrainLayers, q27.terrainLayers + 3), (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(q27.startWeapon, 5);
    EXPECT_EQ(g_questTable[30].startWeapon, 18);
    EXPECT_EQ(g_questTable[0].unlockWeapon, 2);
    EXPECT_EQ(g_questTable[0].unlockPerk, 0);
    EXPECT_EQ(g_questTable[2].unlockWeapon, 0);
    EXPECT_EQ(g_questTable[2].unlockPerk, 28);
    EXPECT_EQ(g_questTable[39].unlockWeapon, 23);
    // Each quest unlocks exactly one thing, a weapon or a perk, never both and never neither.
    for (const QuestRecord& q : g_questTable)
        EXPECT_TRUE((q.unlockWeapon == 0) != (q.unlockPerk == 0)) << q.name;
}

// Redefining record 0 logs one overwrite, takes the new name and leaves unlockWeapon at 0 where
// the built table had 2.
TEST_F(QuestTest, DefiningTwiceLogsAndReplacesTheName) {
    const size_t before = Count(contest::Log(), "Quest overwritten!\n");
    QUEST_Define(&g_questTable[0], 1, 1, "Another");
    EXPECT_EQ(Count(contest::Log(), "Quest overwritten!\n"), before + 1);
    EXPECT_STREQ(g_questTable[0].name, "Another");
    EXPECT_EQ(g_questTable[0].unlockWeapon, 0);
}

// Advance moves number 8 to 9, and past 9 it wraps to 0 in the next tier; Normalise carries 11
// into the next tier as 1, clamps tier 4 to 10 and raises 0 to 1.
TEST_F(QuestTest, AdvanceAndNormalise) {
    int t = 0, n = 8;
    QUEST_Advance(&t, &n);
    EXPECT_EQ(n, 9);
    QUEST_Advance(&t, &n);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(n, 0);
    struct Case {
        int tier, number, wantTier, wantNumber;
    };
    for (const Case& c : {Case{1, 11, 2, 1}, Case{3, 10, 3, 10}, Case{4, 11, 4, 10}, Case{2, 0, 2, 1}}) {
        int tier = c.tier, number = c.number;
        QUEST_Normalise(&tier, &number);
        EXPECT_EQ(tier, c.wantTier);
        EXPECT_EQ(number, c.wantNumber);
    }
}

// 300 adds into a 256-entry table: the writer stops at MAX_SPAWN_ENTRIES, keeps the first 256
// (entry 255 carries time 255) and logs the overflow once, not once per dropped entry.
TEST_F(QuestTest, AScriptStopsAtTheEndOfTheTableWithOneLoggedError) {
    const char* line = "Quest script overflows the 256 spawn entries.\n";
    const size_t before = Count(contest::Log(), line);
    SpawnEntry table[MAX_SPAWN_ENTRIES] = {};
    int32_t n = 0;
    {
        // The inner block ends the writer's lifetime before n and the log are read.
        QuestEntryWriter w(table, &n);
        for (int i = 0; i < 300; ++i)
            w.Add(31, 0, 0, 1, i);
    }
    EXPECT_EQ(n, MAX_SPAWN_ENTRIES);
    EXPECT_EQ(table[255].triggerMs, 255);
    EXPECT_EQ(Count(contest::Log(), line), before + 1);
}

// Set-up on a quest with a test script.
int32_t g_testCounts[3] = {1, 4, 3};
int32_t g_testTemplates[3] = {31, 58, 36};
// Writes three entries at 100,100 due at 1000 ms from the arrays above, ignoring seed and config.
void SmallScript(SpawnEntry* entries, int32_t* count) {
    for (int i = 0; i < 3; ++i) {
        entries[i].pos[0] = 100;
        entries[i].pos[1] = 100;
        entries[i].templateId = g_testTemplates[i];
        entries[i].triggerMs = 1000;
        entries[i].count = g_testCounts[i];
    }
    *count = 3;
}

// Headings are preset to 5 so the check shows set-up zeroes them; with Hardcore the counts 1, 4
// and 3 become 1, 12 and 5, and the quest clock starts at 0 with player 0 at x 512.
TEST_F(QuestTest, SetupRaisesHardcoreCountsAndClearsStaleHeadings) {
    for (SpawnEntry& e : g_spawnEntries)
        e.heading = 5.0f;
    g_questTable[0].script = SmallScript;
    g_config.hardcore = 1;
    const size_t before = Count(contest::Log(), "Setup tier 1 quest 1.\n");
    QUEST_Setup(1, 1);
    EXPECT_EQ(Count(contest::Log(), "Setup tier 1 quest 1.\n"), before + 1);
    ASSERT_EQ(g_spawnEntryCount, 3);
    EXPECT_EQ(g_spawnEntries[0].count, 1);
    EXPECT_EQ(g_spawnEntries[1].count, 12);
    EXPECT_EQ(g_spawnEntries[2].count, 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g_spawnEntries[i].heading, 0.0f);
    EXPECT_EQ(g_players[0].actor.pos[0], 512.0f);
    EXPECT_EQ(g_questTimeMs, 0);
}

// Tier 1 quest 6 is index 5; with its script removed, set-up writes two entries of its own: 10 of
// template 57 from -50,512, and 20 more due at 5000 ms.
TEST_F(QuestTest, SetupOfAQuestWithoutScriptBuildsTheFallback) {
    g_questTable[5].script = nullptr;
    const size_t before = Count(contest::Log(), "Generating a fallback quest.\n");
    QUEST_Setup(1, 6);
    EXPECT_EQ(Count(contest::Log(), "Generating a fallback quest.\n"), before + 1);
    ASSERT_EQ(g_spawnEntryCount, 2);
    EXPECT_EQ(g_spawnEntries[0].pos[0], -50.0f);
    EXPECT_EQ(g_spawnEntries[0].pos[1], 512.0f);
    EXPECT_EQ(g_spawnEntries[0].templateId, 57);
    EXPECT_EQ(g_spawnEntries[0].count, 10);
    EXPECT_EQ(g_spawnEntries[1].triggerMs, 5000);
    EXPECT_EQ(g_spawnEntries[1].count, 20);
}

// The scheduler and the end sequence on hand-made entry lists.
class QuestSchedulerTest : public QuestTest {
  protected:
    // The base path points at the temp directory so the completion save lands there; the entry
    // list starts empty so Add fills it from index 0.
    void SetUp() override {
        QuestTest::SetUp();
        ASSERT_TRUE(tmp.ok());
        STATUS_ResetState();
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", tmp.path().c_str());
        MENU_ResetStateMachine();
        g_gameRunning = true;
        g_questTier = g_questNumber = 1;
        g_spawnEntryCount = 0;
        QUEST_ResetForNewGame();
        g_questTitleTimerMs = 0;
    }
    void TearDown() override {
        g_gameRunning = false;
        MENU_ResetStateMachine();
        STATUS_ResetState();
        g_basePath[0] = 0;
        QuestTest::TearDown();
    }
    static void Add(float x, float y, int count, int triggerMs) {
        g_spawnEntries[g_spawnEntryCount++] = SpawnEntry{{x, y}, 0, 11, triggerMs, count};
    }
    // One scheduler step; the quest clock moves by g_frameMs each call, as the 1000 ms after ten
    // 100 ms frames shows.
    static void Frame(int ms = 100) {
        g_frameMs = ms;
        QUEST_UpdateProgress();
    }
    static int Alive() {
        int n = 0;
        for (int i = 0; i < MAX_CREATURES; ++i)
            n += g_creatures[i].active != 0;
        return n;
    }
    static void KillAll() {
        for (int i = 0; i < MAX_CREATURES; ++i)
            g_creatures[i].active = 0;
    }
    testsupport::TempDir tmp;
};

TEST_F(QuestSchedulerTest, EntriesFireAfterTheirTimeAndOnlyAdjacentEqualTimesTogether) {
    Add(100, 100, 1, 1000);
    Add(200, 100, 1, 1000);
    Add(300, 100, 1, 2000);
    Add(400, 100, 1, 1000); // same time, but not next to the first two
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(g_questTimeMs, 1000);
    EXPECT_EQ(Alive(), 0); // due only once the clock has passed the time
    Frame();
    // At 1100 the first two 1000 ms entries fire together; the fourth, also at 1000 but placed
    // after a 2000 ms entry, still has its count.
    EXPECT_EQ(Alive(), 2);
    EXPECT_EQ(g_spawnEntries[3].count, 1);
    Frame();
    EXPECT_EQ(Alive(), 3); // one chain a frame: the fourth entry now
    EXPECT_EQ(g_spawnEntries[2].count, 1);
    while (g_questTimeMs <= 2000)
        Frame();
    EXPECT_EQ(Alive(), 4);
    EXPECT_TRUE(QUEST_AllSpawnsDone());
}

// The second entry is due at 60000, but three seconds of empty field bring it early: the field is
// cleared at 20000 and the entry fires by 23200, two 100 ms frames past 23000.
TEST_F(QuestSchedulerTest, AClearedFieldBringsTheNextEntryAfterThreeIdleSeconds) {
    Add(100, 100, 1, 500);
    Add(200, 100, 1, 60000);
    while (g_questTimeMs < 20000)
        Frame();
    ASSERT_EQ(Alive(), 1);
    KillAll();
    while (g_spawnEntries[1].count > 0 && g_questTimeMs < 60000)
        Frame();
    EXPECT_GT(g_questTimeMs, 23000);
    EXPECT_LE(g_questTimeMs, 23200);
}

TEST_F(QuestSchedulerTest, GroupsSpreadAlongTheEdgeTheyEnterFrom) {
    // Each group of five fires in its own frame, so the left group fills creature slots 0 to 4 and
    // the bottom group 5 to 9.
    Add(-64, 512, 5, 0);
    Frame();
    Add(512, 1088, 5, 0);
    Frame();
    std::vector<float> left, bottom;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g_creatures[i].pos[0], -64.0f);
        left.push_back(g_creatures[i].pos[1]);
        EXPECT_EQ(g_creatures[5 + i].pos[1], 1088.0f);
        bottom.push_back(g_creatures[5 + i].pos[0]);
    }
    // Offsets from 512 run 0, −40, +80, −120, +160: along y on the left edge at x −64, and along x
    // on the bottom edge at y 1088.
    const std::vector<float> want = {512, 472, 592, 392, 672};
    EXPECT_EQ(left, want);
    EXPECT_EQ(bottom, want);
}

// Tier 2 quest 3 is completion slot 12; a completed count of 20 is already past this quest and
// must not go down.
TEST_F(QuestSchedulerTest, ACompletedQuestIsCountedAndSavedOnce) {
    g_questTier = 2;
    g_questNumber = 3;
    g_questsCompleted = 20; // progress never goes back
    g_reflexBoostTimer = 2.0f;
    Add(100, 100, 1, 100);
    Frame();
    Frame();
    ASSERT_EQ(Alive(), 1);
    KillAll();
    Frame();
    const int stopped = g_questTimeMs;
    // Killing the last creature completes the quest at once: the completion is counted and the
    // reflex boost ends, but no state is requested yet.
    EXPECT_EQ(g_status.questCompletions[12], 1);
    EXPECT_EQ(g_reflexBoostTimer, 0.0f);
    EXPECT_EQ(g_requestedState, STATE_NONE);
    const std::string cfg = tmp / "game.cfg";
    // The state change comes only on the first frame after the completion timer passes 2500 ms,
    // and the settings file has been saved by then.
    while (g_questCompleteTimerMs <= 2500)
        Frame(20);
    EXPECT_EQ(g_requestedState, STATE_NONE);
    Frame(20);
    EXPECT_EQ(g_requestedState, STATE_QUEST_COMPLETE);
    EXPECT_EQ(g_questsCompleted, 20);
    EXPECT_EQ(g_status.questCompletions[12], 1);
    ASSERT_TRUE(plat::FileExists(cfg.c_str()));
    std::remove(cfg.c_str());
    // The swing-out keeps the play frame running: nothing is counted or saved again.
    for (int i = 0; i < 100; ++i)
        Frame(20);
    EXPECT_FALSE(plat::FileExists(cfg.c_str()));
    EXPECT_EQ(g_status.questCompletions[12], 1);
    // The quest clock stays where it stopped while the title timer keeps running past it.
    EXPECT_EQ(g_questTimeMs, stopped);
    EXPECT_GT(g_questTitleTimerMs, stopped);
}

// With no entries the quest is done from the first frame; finishing tier 1 quest 4 raises the
// completed count from 2 to 4, and the Hardcore count only in a Hardcore game.
TEST_F(QuestSchedulerTest, CompletionRaisesTheProgressCountersToTheQuest) {
    for (bool hardcore : {false, true}) {
        SCOPED_TRACE(hardcore);
        STATUS_ResetState();
        QUEST_ResetForNewGame();
        g_config.hardcore = hardcore ? 1 : 0;
        g_questTier = 1;
        g_questNumber = 4;
        g_questsCompleted = 2;
        g_hardcoreCompleted = 0;
        g_spawnEntryCount = 0;
        while (g_questCompleteTimerMs <= 2500 || g_requestedState == STATE_NONE)
            Frame(50);
        EXPECT_EQ(g_questsCompleted, 4);
        EXPECT_EQ(g_hardcoreCompleted, hardcore ? 4 : 0);
        MENU_ResetStateMachine();
    }
}

// Quests started as the state switch starts them: the new-game reset, then
// the quest set-up; played on 20 ms frames of the quest director.
class QuestStartTest : public WorldTest {
  protected:
    // QUEST_ResetState runs last, so each case starts as at program start with no won quest behind
    // it.
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(tmp.ok());
        STATUS_ResetState();
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", tmp.path().c_str());
        QUEST_ClearTable();
        QUEST_BuildTable();
        g_config.gameMode = GAME_MODE_QUESTS;
        g_config.playerCount = 1;
        g_config.hardcore = 0;
        QUEST_ResetState(); // as at program start
    }
    void TearDown() override {
        g_gameRunning = false;
        MENU_ResetStateMachine();
        QUEST_ClearTable();
        STATUS_ResetState();
        g_basePath[0] = 0;
        WorldTest::TearDown();
    }
    static void Start(int tier, int number) {
        MENU_ResetStateMachine();
        g_questTier = tier;
        g_questNumber = number;
        GAME_Reset();
        QUEST_Setup(tier, number);
        g_gameRunning = true;
    }
    static void Frame() {
        g_frameMs = 20;
        QUEST_UpdateProgress();
    }
    static bool AnyAlive() {
        for (const Actor& a : g_creatures)
            if (a.active) return true;
        return false;
    }
    // The quest clock when the first group enters.
    static int32_t FirstGroupMs() {
        // Gives up after 1000 frames, 20 s of quest time, so a group that never comes ends the
        // loop instead of hanging it.
        for (int f = 0; f < 1000 && !AnyAlive(); ++f)
            Frame();
        return g_questTimeMs;
    }
    // The first group falls and the others are taken as fought: the field
    // stays empty through the 2.5 s end sequence until the quest is won.
    static void Win() {
        FirstGroupMs();
        // Spent counts and inactive creatures leave an empty field with nothing left to spawn,
        // which lets the end sequence start.
        for (int i = 0; i < g_spawnEntryCount; ++i)
            g_spawnEntries[i].count = 0;
        for (Actor& a : g_creatures)
            a.active = 0;
        for (int f = 0; f < 500 && g_requestedState != STATE_QUEST_COMPLETE; ++f)
            Frame();
        ASSERT_EQ(g_requestedState, STATE_QUEST_COMPLETE);
    }
    // The first 20 ms frame of the quest clock past `ms`.
    static int32_t FramePast(int32_t ms) { return (ms / 20 + 1) * 20; }
    testsupport::TempDir tmp;
};

TEST_F(QuestStartTest, TheIdleEndOfAWonQuestBringsTheNextQuestsFirstGroupAt1700ms) {
    const struct {
        int wonTier, wonNumber; // 0: the first quest since start-up
        int tier, number;
        bool carried; // the won quest's idle time carries over
    } cases[] = {
        {0, 0, 1, 3, false},  // start-up: the group's own time, 2.0 s
        {0, 0, 4, 10, false}, // 3.0 s
        {1, 3, 1, 3, true},   // "Play Again"
        {1, 2, 1, 3, true},   // "Play Next"
        {4, 9, 4, 10, true},  // "Play Next"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.wonTier << "." << c.wonNumber << " then " << c.tier << "." << c.number);
        // TearDown then SetUp give each case fresh state inside one test.
        TearDown();
        SetUp();
        if (c.wonTier) {
            Start(c.wonTier, c.wonNumber);
            Win();
        }
        Start(c.tier, c.number);
        int32_t firstDue = g_spawnEntries[0].triggerMs;
        for (int i = 0; i < g_spawnEntryCount; ++i)
            firstDue = std::min(firstDue, g_spawnEntries[i].triggerMs);
        // Every first group must be due after 1700 ms, or a carried 1700 ms start could not be
        // told apart from the group's own time.
        ASSERT_GT(firstDue, 1700);
        // FramePast rounds up to the next 20 ms frame: a carried start gives (1700 / 20 + 1) × 20
        // = 1720, and a 2000 ms group gives 2020.
        EXPECT_EQ(FirstGroupMs(), FramePast(c.carried ? 1700 : firstDue));
    }
}

} // namespace
