/*
 * Tests how creatures are spawned from templates. CREATURE_SpawnTemplate fills records in
 * g_creatures with fixed or randomly drawn values, builds formations of followers, claims spawner
 * slots, scales values for Hardcore and for the failure streak, and writes puffs into the effect
 * pool. The fixture resets the failure streak, detail level, UV tables and effect pool around each
 * test. Most cases call CREATURE_InitTables first, so the spawn lands in record 0. Expected random
 * values come from peeking at the main sequence without consuming it; the spawn then consumes
 * exactly those draws, and the test compares against them.
 */
#include "unit/game/game_fixture.h"

#include <cmath>
#include <functional>
#include <vector>

#include "game/effects.h"
#include "game/spawn.h"

namespace {

// The puffs alive in the effect pool: (x, y) of each.
std::vector<std::pair<float, float>> Puffs() {
    std::vector<std::pair<float, float>> out;
    // Only quads with nonzero flags and kind 0 count, so other effect kinds in the pool never show
    // up as puffs.
    for (const EffectQuad& q : g_fxPool)
        if (q.flags != 0 && q.kind == 0) out.emplace_back(q.pos[0], q.pos[1]);
    return out;
}

class SpawnTest : public GameRecordsTest {
  protected:
    void SetUp() override {
        GameRecordsTest::SetUp();
        // Spawning reads the failure streak, and outside Hardcore it leaves the streak unchanged,
        // so a value left by an earlier test would scale every later spawn.
        g_questFailStreak = 0;
        g_config.detailLevel = 5;
        // The UV tables and a fresh pool must exist before any spawn, because every spawn inside
        // the world writes puffs into the pool.
        ATLAS_InitUvTables();
        FX_InitPool();
    }
    void TearDown() override {
        // The pool is emptied and the streak zeroed again, so the next test starts from the same
        // global state.
        FX_InitPool();
        g_questFailStreak = 0;
        GameRecordsTest::TearDown();
    }

    // For formation templates the returned record is the last follower, not the leader.
    static Actor* Spawn(int id, float x = 500, float y = 400, float heading = 1.0f) {
        const float pos[2] = {x, y};
        return CREATURE_SpawnTemplate(id, pos, heading);
    }

    // Only the first MAX_CREATURES records are counted, so the spare record at index MAX_CREATURES
    // never adds to the result.
    static int ActiveCount() {
        int n = 0;
        for (int i = 0; i < MAX_CREATURES; ++i)
            n += g_creatures[i].active != 0;
        return n;
    }

    // The next n draws of the main sequence, without consuming them.
    static std::vector<int> PeekDraws(int n) {
        // Drawing from a copy of the main state leaves the real sequence where it was, so the next
        // spawn draws these same values in the same order.
        RandState r = CRT_MainRandState();
        std::vector<int> out;
        for (int i = 0; i < n; ++i)
            out.push_back(RAND_Next(r));
        return out;
    }
};

// Each of the four channels is compared with EXPECT_FLOAT_EQ, which allows a few units in the last
// place.
void ExpectTint(const Actor& a, float r, float g, float b, float alpha) {
    EXPECT_FLOAT_EQ(a.tint[0], r);
    EXPECT_FLOAT_EQ(a.tint[1], g);
    EXPECT_FLOAT_EQ(a.tint[2], b);
    EXPECT_FLOAT_EQ(a.tint[3], alpha);
}

TEST_F(SpawnTest, FixedTemplatesFillTheMainCreature) {
    struct Case {
        int id, type;
        float health, speed, size, xp, bite;
        float tint[4];
        int ai;
        uint32_t flags;
    };
    // Speeds and flags as finished: type 3 without a shooter or stop-and-go
    // flag walks stop-and-go at 1.2 times the listed speed.
    const Case cases[] = {
        {0, 0, 8500, 1.3f, 64, 6600, 50, {0.6f, 0.6f, 1, 0.8f}, 0, CF_SPAWNER | CF_SPAWNER_MOVES},
        {1, 4, 400, 2, 80, 1000, 17, {0.8f, 0.7f, 0.4f, 1}, 0, CF_SPLITS},
        {11, 2, 20, 2.9f, 50, 60, 35, {0.665f, 0.385f, 0.259f, 0.56f}, 0, 0},
        {27, 2, 25, 1.7f, 50, 150, 8, {0.1f, 0.7f, 0.51f, 0.05f}, 0, 0},
        {38, 2, 45, 3.1f, 38, 200, 3, {0, 0.9f, 0.8f, 1}, 2, 0},
        {41, 1, 1000, 2, 65, 400, 10, {0.9f, 0.8f, 0.1f, 1}, 0, 0},
        {51, 3, 4500, 2, 64, 4500, 50, {1, 1, 1, 1}, 0, CF_SHOOTER_FIXED},
        {52, 3, 1200, 2 * 1.2f, 70, 4000, 20, {0.9f, 0, 0, 1}, 0, CF_STOP_AND_GO},
        {53, 3, 200, 2 * 1.2f, 40, 200, 20, {0.9f, 0.1f, 0.1f, 1}, 2, CF_SHOOTER | CF_STOP_AND_GO},
        {55, 3, 1000, 2.8f * 1.2f, 64, 500, 40, {1, 1, 1, 1}, 0, CF_STOP_AND_GO},
        {60, 0, 2000, 2.1f, 70, 460, 15, {0.2f, 0.6f, 0.1f, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Resetting before each case makes the spawn land in record 0 and leaves ActiveCount
        // seeing only that record.
        CREATURE_InitTables();
        Actor* a = Spawn(c.id, 300, 200, 2.5f);
        ASSERT_EQ(a, &g_creatures[0]);
        EXPECT_EQ(ActiveCount(), 1);
        EXPECT_EQ(a->creatureType, c.type);
        EXPECT_FLOAT_EQ(a->health, c.health);
        EXPECT_FLOAT_EQ(a->maxHealth, c.health);
        EXPECT_FLOAT_EQ(a->speed, c.speed);
        EXPECT_FLOAT_EQ(a->size, c.size);
        EXPECT_FLOAT_EQ(a->xpReward, c.xp);
        EXPECT_FLOAT_EQ(a->meleeDamage, c.bite);
        ExpectTint(*a, c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
        EXPECT_EQ(a->aiMode, c.ai);
        EXPECT_EQ(a->flags, c.flags);
        EXPECT_FLOAT_EQ(a->pos[0], 300);
        EXPECT_FLOAT_EQ(a->pos[1], 200);
        EXPECT_FLOAT_EQ(a->heading, 2.5f);
        // Every template here starts with lifePhase 16, whatever its type.
        EXPECT_FLOAT_EQ(a->lifePhase, 16);
        EXPECT_EQ(a->active, 1);
    }
}

TEST_F(SpawnTest, TemplateExtrasInLinkAndParams) {
    Actor* bonus = Spawn(32);
    EXPECT_EQ(bonus->flags, static_cast<uint32_t>(CF_CARRIES_BONUS));
    // link packs two 16-bit halves: the low half holds 3 and the high half holds 5, so the whole
    // value is 5 * 65536 + 3 = 327683.
    EXPECT_EQ(bonus->link & 0xFFFF, 3) << "Weapon bonus";
    EXPECT_EQ(bonus->link >> 16, 5) << "amount";

    Actor* fixed = Spawn(51);
    // The fixed shooter, template 51, carries its own values in param1 and param2 read as an int,
    // not those of template 53.
    EXPECT_FLOAT_EQ(fixed->param1, 0.9f);
    EXPECT_EQ(fixed->param2.asInt, 9);

    Actor* shooter = Spawn(53);
    EXPECT_FLOAT_EQ(shooter->param1, 0.4f);
    EXPECT_EQ(shooter->param2.asInt, 26);
    EXPECT_EQ(shooter->link, 0) << "its stop-and-go timer starts at 0";

    // param2 is read as a float here and as an int above, so each template decides which reading
    // its value uses.
    Actor* stander = Spawn(47);
    EXPECT_EQ(stander->aiMode, 6);
    EXPECT_FLOAT_EQ(stander->param2.asFloat, 1.5f);

    // The shooter takes the shot interval and projectile of template 53,
    // whatever a previous occupant of the record held.
    g_creatures[4].param1 = 7;
    g_creatures[4].param2.asInt = 12;
    Actor* spider = Spawn(48);
    ASSERT_EQ(spider, &g_creatures[4]);
    EXPECT_EQ(spider->flags, static_cast<uint32_t>(CF_SHOOTER));
    EXPECT_EQ(spider->creatureType, 4);
    EXPECT_FLOAT_EQ(spider->param1, 0.4f);
    EXPECT_EQ(spider->param2.asInt, 26);
    EXPECT_EQ(spider->link, 0);
}

// Drawn values follow the main sequence in the order: slot seed, heading,
// then size, speed, experience, tint red-green-blue, bite.
TEST_F(SpawnTest, DrawnTemplatesTakeTheirDrawsInOrder) {
    struct Expect {
        float size, health, speed, xp, r, g, b, bite;
        int type;
        uint32_t flags;
    };
    using Fn = std::function<Expect(const std::vector<int>&)>;
    struct Case {
        int id;
        int draws; // after the slot seed and the heading
        Fn expect;
    };
    // Converts a modulo result to float so that it takes part in float arithmetic in the same way
    // as the spawn code.
    auto f = [](int v) { return static_cast<float>(v); };
    const Case cases[] = {
        {22, 7,
         [&](const std::vector<int>& d) {
             // Size lies in 35..54. For example, d[0] = 47 gives s = 42 and health 42 * 1.1428572
             // + 10, about 58.
             float s = 35 + f(d[0] % 20);
             return Expect{s,
                           s * 1.1428572f + 10,
                           1.1f + f(d[1] % 15) * 0.1f,
                           50 + f(d[2] % 100),
                           0.6f + f(d[3] % 50) * 0.001f,
                           0.5f + f(d[4] % 50) * 0.01f,
                           0.6f + f(d[5] % 50) * 0.001f,
                           4 + f(d[6] % 10),
                           2,
                           0};
         }},
        {24, 7,
         [&](const std::vector<int>& d) {
             float s = 45 + f(d[0] % 30);
             return Expect{s,
                           s * 3.7142856f + 30,
                           1.6f + f(d[1] % 21) * 0.1f,
                           80 + f(d[2] % 200),
                           0.5f + f(d[3] % 50) * 0.01f,
                           0.6f + f(d[4] % 50) * 0.001f,
                           0.6f + f(d[5] % 50) * 0.001f,
                           8 + f(d[6] % 35),
                           2,
                           0};
         }},
        {23, 7,
         [&](const std::vector<int>& d) {
             float s = 35 + f(d[0] % 30);
             return Expect{s,
                           s * 2.2857144f + 10,
                           1.5f + f(d[1] % 17) * 0.1f,
                           50 + f(d[2] % 200),
                           0.6f + f(d[3] % 50) * 0.001f,
                           0.6f + f(d[4] % 50) * 0.001f,
                           0.5f + f(d[5] % 50) * 0.01f,
                           4 + f(d[6] % 30),
                           2,
                           0};
         }},
        {44, 4,
         [&](const std::vector<int>& d) {
             // Type 3 without a shooter flag becomes stop-and-go, so the drawn speed is multiplied
             // by 1.2. Experience follows from size, and green and blue are fixed, so only four
             // draws are taken.
             float s = 45 + f(d[0] % 15);
             return Expect{s,
                           s * 1.1428572f + 20,
                           (1.1f + f(d[1] % 18) * 0.1f) * 1.2f,
                           2 * s + 50,
                           0.6f + f(d[2] % 40) * 0.01f,
                           0.5f,
                           0.5f,
                           4 + f(d[3] % 10),
                           3,
                           CF_STOP_AND_GO};
         }},
        {25, 4,
         [&](const std::vector<int>& d) {
             float s = 40 + f(d[0] % 30);
             return Expect{s,
                           s * 1.1428572f + 20,
                           1.1f + f(d[1] % 18) * 0.1f,
                           2 * s + 50,
                           0.3f,
                           0.6f + f(d[2] % 40) * 0.01f,
                           0.3f,
                           4 + f(d[3] % 10),
                           2,
                           0};
         }},
        {39, 6,
         [&](const std::vector<int>& d) {
             float s = 40 + f(d[0] % 30);
             return Expect{s,
                           s * 1.1428572f + 20,
                           1.1f + f(d[1] % 18) * 0.1f,
                           2 * s + 50,
                           0.6f + f(d[2] % 40) * 0.01f,
                           0.6f + f(d[3] % 40) * 0.01f,
                           0.6f + f(d[4] % 40) * 0.01f,
                           4 + f(d[5] % 10),
                           1,
                           0};
         }},
        {42, 3,
         [&](const std::vector<int>& d) {
             // One draw sets both red and green, blue is fixed, and bite follows from size (s = 50
             // gives 11), so this template takes only three draws.
             float s = 40 + f(d[0] % 30), c = 0.6f + f(d[2] % 30) * 0.01f;
             return Expect{s,
                           s * 1.1428572f + 10,
                           1.1f + f(d[1] % 18) * 0.1f,
                           2 * s + 50,
                           c,
                           c,
                           0.38f,
                           s * 0.14f + 4,
                           1,
                           0};
         }},
        {43, 3,
         [&](const std::vector<int>& d) {
             float s = 40 + f(d[0] % 25), c = 0.6f + f(d[2] % 40) * 0.01f;
             return Expect{
                 s, s + 10,        (1.1f + f(d[1] % 17) * 0.1f) * 1.2f, 2 * s + 50, c, c, c, s * 0.14f + 4,
                 3, CF_STOP_AND_GO};
         }},
        {46, 4,
         [&](const std::vector<int>& d) {
             float s = 30 + f(d[0] % 10);
             return Expect{s,
                           s * 1.1428572f + 20,
                           1.1f + f(d[1] % 18) * 0.1f,
                           2 * s + 50,
                           0.8f,
                           0.8f + f(d[2] % 20) * 0.01f,
                           0.8f,
                           4 + f(d[3] % 10),
                           4,
                           0};
         }},
        {54, 2,
         [&](const std::vector<int>& d) {
             // Here the tint draw comes before the size draw, unlike the other templates. Health,
             // speed and experience are fixed.
             float c = 0.8f + f(d[0] % 20) * 0.01f, s = 45 + f(d[1] % 7);
             return Expect{s, 70, 2.6f * 1.2f, 120, c, c, c, s * 0.22f, 3, CF_STOP_AND_GO};
         }},
        {58, 3,
         [&](const std::vector<int>& d) {
             // Speed grows with size: s = 60 gives 60 * 0.0025 + 0.9 = 1.05.
             float s = 40 + f(d[0] % 30), c = 0.6f + f(d[1] % 40) * 0.01f;
             return Expect{
                 s, s * 1.1428572f + 10, s * 0.0025f + 0.9f, 2 * s + 50, c, c, c, 4 + f(d[2] % 10), 0, 0};
         }},
        {20, 1,
         [&](const std::vector<int>& d) {
             // A single draw sets red and green together; size, health, speed and blue are fixed.
             float c = 0.5f + f(d[0] % 40) * 0.01f;
             return Expect{50, 40, 2.4f * 1.2f, 125, c, c, 1, 5, 3, CF_STOP_AND_GO};
         }},
        {50, 1,
         [&](const std::vector<int>& d) {
             // Only size is drawn, giving 26..29; every other value is fixed.
             return Expect{26 + f(d[0] % 4), 4, 4.8f, 50, 0.8f, 0.65f, 0.1f, 10, 3, CF_STOP_AND_GO};
         }},
    };
    // Three seeds give different remainders, so each formula is checked over more than one set of
    // draws.
    for (uint32_t seed : {1u, 77u, 4242u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "template " << c.id << " seed " << seed);
            CREATURE_InitTables();
            CRT_Srand(seed);
            // Then the eight puffs of the spawn take four draws each.
            std::vector<int> all = PeekDraws(2 + c.draws + 32 + 1);
            // Drops the first two draws and the last 33 (the 32 puff draws and the check draw),
            // leaving only the template's own draws.
            std::vector<int> d(all.begin() + 2, all.end() - 33);
            Expect e = c.expect(d);

            // A heading is given, yet the heading draw at index 1 is still consumed, as the draw
            // count checked below shows.
            Actor* a = Spawn(c.id, 100, 100, 0.5f);
            // The mask 0x17F keeps the seed in 0..383 with bit 7 always clear. For example, a draw
            // of 1000 (0x3E8) gives 0x168 = 360.
            EXPECT_EQ(a->phaseSeed, all[0] & 0x17F);
            EXPECT_FLOAT_EQ(a->size, e.size);
            EXPECT_FLOAT_EQ(a->health, e.health);
            EXPECT_FLOAT_EQ(a->maxHealth, e.health);
            EXPECT_FLOAT_EQ(a->speed, e.speed);
            EXPECT_FLOAT_EQ(a->xpReward, e.xp);
            // Drawn templates always get alpha 1.
            ExpectTint(*a, e.r, e.g, e.b, 1);
            EXPECT_FLOAT_EQ(a->meleeDamage, e.bite);
            EXPECT_EQ(a->creatureType, e.type);
            EXPECT_EQ(a->flags, e.flags);
            // Exactly the template's and the puffs' draws were taken: the next draw is the one after them.
            EXPECT_EQ(CRT_Rand(), all.back());
        }
    }
}

TEST_F(SpawnTest, HeadingRandomOrGiven) {
    std::vector<int> d = PeekDraws(3);
    Actor* a = Spawn(31, 500, 400, SPAWN_HEADING_RANDOM);
    EXPECT_EQ(a->phaseSeed, d[0] & 0x17F);
    // The second draw modulo 628, times 0.01, gives a heading in 0..6.27. For example, a draw of
    // 1000 leaves 372, so the heading is 3.72.
    EXPECT_FLOAT_EQ(a->heading, static_cast<float>(d[1] % 628) * 0.01f);
    EXPECT_GE(a->heading, 0);
    EXPECT_LE(a->heading, 6.27f);

    // A formation's leader keeps the common start's heading; the last follower
    // takes the given one.
    d = PeekDraws(2);
    // Template 31 above holds record 0, so this formation's leader lands in record 1.
    Actor* last = Spawn(14, 500, 400, 2.0f);
    const Actor& leader = g_creatures[1];
    // The leader's heading comes from the second draw modulo 314, so it lies in 0..3.13.
    EXPECT_FLOAT_EQ(leader.heading, static_cast<float>(d[1] % 314) * 0.01f);
    EXPECT_FLOAT_EQ(last->heading, 2.0f);
}

TEST_F(SpawnTest, FormationsMakeTheirFollowers) {
    struct Case {
        int id, followers, ai;
        float health, speed, size, bite;
        float leaderDx; // leader position relative to the spawn point
    };
    const Case cases[] = {
        {10, 24, 3, 40, 4, 35, 30, 0},    {13, 4, 3, 60, 2.4f, 50, 14, 0}, {14, 8, 3, 40, 2.4f, 50, 4, 0},
        {15, 10, 5, 60, 2, 50, 4, 256},   {16, 27, 4, 40, 2, 50, 4, 0},    {17, 27, 3, 260, 3.8f, 50, 35, 0},
        {18, 5, 4, 220, 3.8f, 50, 35, 0},
    };
    const float x = 400, y = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CREATURE_InitTables();
        Actor* last = Spawn(c.id, x, y, 1.5f);
        // The leader and all its followers are active, with no other records in use.
        EXPECT_EQ(ActiveCount(), 1 + c.followers);
        // Followers take records 1..followers in order, and the spawn returns the last of them.
        EXPECT_EQ(last, &g_creatures[c.followers]);
        // Only the ring, template 15, shifts its leader, by 256 along x.
        EXPECT_FLOAT_EQ(g_creatures[0].pos[0], x + c.leaderDx);
        EXPECT_FLOAT_EQ(g_creatures[0].pos[1], y);
        for (int k = 0; k < c.followers; ++k) {
            const Actor& f = g_creatures[1 + k];
            SCOPED_TRACE(k);
            EXPECT_EQ(f.aiMode, c.ai);
            EXPECT_FLOAT_EQ(f.health, c.health);
            EXPECT_FLOAT_EQ(f.maxHealth, c.health);
            EXPECT_FLOAT_EQ(f.speed, c.speed);
            EXPECT_FLOAT_EQ(f.size, c.size);
            EXPECT_FLOAT_EQ(f.meleeDamage, c.bite);
            EXPECT_FLOAT_EQ(f.lifePhase, 16);
            EXPECT_EQ(f.flags, 0u);
            // Chains follow the creature made before; the others the leader.
            int leader = (c.id == 13 || c.id == 15) ? k : 0;
            // For chains, the follower in record 1 + k links to record k. For example, record 3
            // links to record 2.
            EXPECT_EQ(f.link, leader);
        }
    }
}

TEST_F(SpawnTest, FormationPlacement) {
    const float x = 400, y = 600;

    // Guards ring the spawner at radius 100 but stand on the spawn point.
    Spawn(10, x, y);
    for (int k = 0; k < 24; ++k) {
        const Actor& g = g_creatures[1 + k];
        EXPECT_FLOAT_EQ(g.pos[0], x);
        EXPECT_FLOAT_EQ(g.pos[1], y);
        // The 24 guards sit on a circle of radius 100 at 15-degree steps (pi / 12), starting at
        // angle 0.
        EXPECT_NEAR(std::hypot(g.formationOffset[0], g.formationOffset[1]), 100, 1e-3);
        EXPECT_NEAR(g.formationOffset[0], 100 * std::cos(k * M_PI / 12), 1e-3);
        EXPECT_NEAR(g.formationOffset[1], 100 * std::sin(k * M_PI / 12), 1e-3);
    }

    // Chain: on a circle of 256 at 45-degree steps, offsets along one row.
    CREATURE_InitTables();
    Spawn(13, x, y);
    for (int k = 0; k < 4; ++k) {
        const Actor& f = g_creatures[1 + k];
        EXPECT_NEAR(f.pos[0], x + 256 * std::cos((k + 1) * M_PI / 4), 1e-3);
        EXPECT_NEAR(f.pos[1], y + 256 * std::sin((k + 1) * M_PI / 4), 1e-3);
        // The chain's offsets run -256, -192, -128, -64 along x, all at y = -256.
        EXPECT_FLOAT_EQ(f.formationOffset[0], -256 + 64.0f * k);
        EXPECT_FLOAT_EQ(f.formationOffset[1], -256);
    }

    // Ring: the leader follows the last follower, closing the loop.
    CREATURE_InitTables();
    Actor* last = Spawn(15, x, y);
    // The leader links to record 10, the last of the ten followers.
    EXPECT_EQ(g_creatures[0].link, 10);
    EXPECT_EQ(g_creatures[0].aiMode, 5);
    for (int k = 0; k < 10; ++k) {
        const Actor& f = g_creatures[1 + k];
        // Ring followers sit at 40-degree steps (2 pi / 9), starting at 40 degrees for k = 0.
        EXPECT_NEAR(f.pos[0], x + 256 * std::cos((2 * k + 2) * M_PI / 9), 1e-3);
        EXPECT_NEAR(f.pos[1], y + 256 * std::sin((2 * k + 2) * M_PI / 9), 1e-3);
        // Every ring follower holds param1 equal to pi as a float and param2 equal to 10 as a
        // float.
        EXPECT_FLOAT_EQ(f.param1, 3.1415927f);
        EXPECT_FLOAT_EQ(f.param2.asFloat, 10);
    }
    EXPECT_EQ(last, &g_creatures[10]);

    // Grid: x from 0 down to -512 (outer), y 128, 192, 256 (inner).
    CREATURE_InitTables();
    Spawn(16, x, y);
    for (int i = 0; i < 27; ++i) {
        const Actor& f = g_creatures[1 + i];
        // i / 3 picks the column and i % 3 the row. For example, i = 7 gives ox = -128 and oy =
        // 192.
        float ox = -64.0f * (i / 3), oy = 128 + 64.0f * (i % 3);
        EXPECT_FLOAT_EQ(f.formationOffset[0], ox);
        EXPECT_FLOAT_EQ(f.formationOffset[1], oy);
        EXPECT_FLOAT_EQ(f.pos[0], x + ox);
        EXPECT_FLOAT_EQ(f.pos[1], y + oy);
    }

    // Pentagon: 110 from the spawn point, placed at their offsets.
    CREATURE_InitTables();
    Spawn(18, x, y);
    for (int k = 0; k < 5; ++k) {
        const Actor& f = g_creatures[1 + k];
        // The pentagon's offsets step by 72 degrees at radius 110, starting at angle 0.
        EXPECT_NEAR(f.formationOffset[0], 110 * std::cos(k * 2 * M_PI / 5), 1e-3);
        EXPECT_NEAR(f.formationOffset[1], 110 * std::sin(k * 2 * M_PI / 5), 1e-3);
        EXPECT_FLOAT_EQ(f.pos[0], x + f.formationOffset[0]);
        EXPECT_FLOAT_EQ(f.pos[1], y + f.formationOffset[1]);
    }
}

TEST_F(SpawnTest, SpawnerTemplatesTakeSlots) {
    Actor* a = Spawn(3);
    ASSERT_EQ(a, &g_creatures[0]);
    ASSERT_EQ(a->link, 0);
    // The first spawner takes slot 0, and its link holds that slot index.
    const SpawnerSlot& s0 = g_spawnerSlots[0];
    EXPECT_EQ(s0.owner, a);
    EXPECT_EQ(s0.spawnedCount, 0);
    EXPECT_EQ(s0.spawnLimit, 100);
    EXPECT_FLOAT_EQ(s0.timer, 1);
    // Template 3's listed interval of 2.2 becomes 2.4 here.
    EXPECT_FLOAT_EQ(s0.interval, 2.4f) << "outside Hardcore the interval grows by 0.2";
    EXPECT_EQ(s0.childTemplate, 22);

    // Record 0 already owns slot 0, so template 0 takes slot 1 and writes 1 into its link.
    Actor* b = Spawn(0);
    EXPECT_EQ(b->link, 1);
    EXPECT_EQ(g_spawnerSlots[1].owner, b);
    EXPECT_EQ(g_spawnerSlots[1].spawnLimit, 812);
    EXPECT_EQ(g_spawnerSlots[1].childTemplate, 58);
    EXPECT_FLOAT_EQ(g_spawnerSlots[1].interval, 0.9f);

    // The guards' spawner is not the last record written: no adjustment.
    Actor* guard = Spawn(10);
    // Records 0 and 1 are taken, so the guards' spawner is the leader in record 2, and it takes
    // slot 2.
    const Actor& leader = g_creatures[2];
    EXPECT_NE(guard, &leader);
    EXPECT_EQ(leader.link, 2);
    // The guard spawner's interval of 1.05 is left as listed, with no 0.2 added.
    EXPECT_FLOAT_EQ(g_spawnerSlots[2].interval, 1.05f);
    EXPECT_EQ(g_spawnerSlots[2].spawnLimit, 64);
    EXPECT_EQ(g_spawnerSlots[2].childTemplate, 21);

    // With every slot owned, the last one is taken over.
    for (SpawnerSlot& s : g_spawnerSlots)
        s.owner = &g_creatures[100];
    Actor* c = Spawn(7);
    // When no slot is free, the last slot, index 31, is reused.
    EXPECT_EQ(c->link, MAX_SPAWNER_SLOTS - 1);
    EXPECT_EQ(g_spawnerSlots[31].owner, c);
    EXPECT_EQ(g_spawnerSlots[31].childTemplate, 53);
}

TEST_F(SpawnTest, HardcoreAndFailureStreakAdjust) {
    struct Case {
        bool hardcore;
        int streak;
        float xp, speed, bite, health, interval; // factors, and template 3's interval
    };
    const Case cases[] = {
        {false, 0, 1, 1, 1, 1, 2.4f},
        {false, 1, 0.9f, 0.95f, 0.95f, 0.95f, 2.2f + 0.2f + 0.35f},
        {false, 2, 0.85f, 0.9f, 0.9f, 0.9f, 2.2f + 0.2f + 0.7f},
        {false, 3, 0.85f, 0.8f, 0.8f, 0.8f, 2.2f + 0.2f + 1.05f},
        {false, 4, 0.8f, 0.7f, 0.7f, 0.7f, 2.2f + 0.2f + 1.4f},
        {false, 7, 0.8f, 0.6f, 0.5f, 0.5f, 2.2f + 0.2f + 2.45f},
        {false, 12, 0.8f, 0.6f, 0.5f, 0.5f, 2.2f + 0.2f + 3.0f},
        {true, 0, 1, 1.05f, 1.4f, 1.2f, 2.0f},
        {true, 7, 1, 1.05f, 1.4f, 1.2f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hardcore " << c.hardcore << " streak " << c.streak);
        CREATURE_InitTables();
        g_config.hardcore = c.hardcore;
        g_questFailStreak = c.streak;
        // Template 37 lists experience 1500, speed 2, bite 40 and health 3800. For example, streak
        // 4 gives health 3800 * 0.7 = 2660 while maxHealth stays 3800.
        Actor* a = Spawn(37);
        EXPECT_FLOAT_EQ(a->xpReward, 1500 * c.xp);
        EXPECT_FLOAT_EQ(a->speed, 2 * c.speed);
        EXPECT_FLOAT_EQ(a->meleeDamage, 40 * c.bite);
        EXPECT_FLOAT_EQ(a->health, 3800 * c.health);
        EXPECT_FLOAT_EQ(a->maxHealth, 3800) << "the unscaled health";
        // In Hardcore the streak is reset to 0 and ignored; otherwise it is left unchanged.
        EXPECT_EQ(g_questFailStreak, c.hardcore ? 0 : c.streak);

        // Restores the streak, since a Hardcore spawn above has already zeroed it. Template 3's
        // interval grows by 0.35 per streak point and is capped at an extra 3.0.
        g_questFailStreak = c.streak;
        Actor* sp = Spawn(3);
        // The spawner's interval is read through the slot index stored in its link.
        EXPECT_FLOAT_EQ(g_spawnerSlots[sp->link].interval, c.interval);
    }
}

TEST_F(SpawnTest, StopAndGoTemplatesAndHardcoreSlowdown) {
    // 49 is already stop-and-go: no 1.2, and Hardcore slows it before the 1.05.
    Actor* a = Spawn(49);
    EXPECT_FLOAT_EQ(a->speed, 4.8f);
    g_config.hardcore = 1;
    a = Spawn(49);
    // Hardcore first multiplies the speed by 0.7 and then by 1.05: 4.8 * 0.7 * 1.05 = 3.528.
    EXPECT_FLOAT_EQ(a->speed, 4.8f * 0.7f * 1.05f);
    a = Spawn(50);
    // Template 50 gets only the 1.05: 4.8 * 1.05 = 5.04.
    EXPECT_FLOAT_EQ(a->speed, 4.8f * 1.05f);

    // A stop-and-go walker takes link 0 as its timer, whatever was there.
    g_config.hardcore = 0;
    // The three spawns above took records 0 to 2, so record 3 is the next free one; it is given a
    // stale link first.
    g_creatures[3].link = 17;
    a = Spawn(56);
    ASSERT_EQ(a, &g_creatures[3]);
    EXPECT_EQ(a->link, 0);
    EXPECT_EQ(a->flags, static_cast<uint32_t>(CF_STOP_AND_GO));
    // The listed speed of 2.3 becomes 2.3 * 1.2 = 2.76 for this stop-and-go walker.
    EXPECT_FLOAT_EQ(a->speed, 2.3f * 1.2f);
}

TEST_F(SpawnTest, PuffsOnlyStrictlyInsideTheWorld) {
    struct Case {
        float x, y;
        bool puffs;
    };
    // The cases bracket the bounds: coordinates 1 and 1023 puff, while 0, 1024 and negative values
    // do not.
    const Case cases[] = {
        {500, 400, true},   {1, 1023, true},    {0, 400, false}, {-20, 400, false},
        {1024, 400, false}, {500, 1024, false}, {500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Emptying the pool in each case keeps puffs from earlier cases out of the count.
        FX_InitPool();
        Spawn(31, c.x, c.y);
        const auto puffs = Puffs();
        // A spawn inside the world makes eight puffs, all at the spawn point.
        ASSERT_EQ(puffs.size(), c.puffs ? 8u : 0u);
        for (const auto& p : puffs) {
            EXPECT_FLOAT_EQ(p.first, c.x);
            EXPECT_FLOAT_EQ(p.second, c.y);
        }
    }

    // A formation puffs once, at its last follower.
    FX_InitPool();
    Actor* last = Spawn(18, 500, 500);
    const auto puffs = Puffs();
    ASSERT_EQ(puffs.size(), 8u);
    // puffs[0] is the first live puff in pool order, and it sits at the last follower's position.
    EXPECT_FLOAT_EQ(puffs[0].first, last->pos[0]);
    EXPECT_FLOAT_EQ(puffs[0].second, last->pos[1]);
}

TEST_F(SpawnTest, UnlistedIdsSpawnAPlainCreatureAndLog) {
    for (int id : {2, -1, 61, 100000}) {
        SCOPED_TRACE(id);
        CREATURE_InitTables();
        // Counting before and after isolates this spawn's log lines from any earlier output; each
        // unlisted id must add exactly one line.
        size_t before = Count(contest::Log(), "Unhandled creatureType.\n");
        Actor* a = Spawn(id, 300, 300, 0.25f);
        ASSERT_EQ(a, &g_creatures[0]);
        EXPECT_EQ(a->active, 1);
        // Any unlisted id falls back to type 2 with health 20 and no flags, and keeps the given
        // heading.
        EXPECT_EQ(a->creatureType, 2);
        EXPECT_FLOAT_EQ(a->health, 20);
        EXPECT_FLOAT_EQ(a->maxHealth, 20);
        EXPECT_EQ(a->flags, 0u);
        EXPECT_FLOAT_EQ(a->heading, 0.25f);
        EXPECT_EQ(ActiveCount(), 1);
        EXPECT_EQ(Count(contest::Log(), "Unhandled creatureType.\n") - before, 1u);
    }
    // Listed ids do not log it.
    size_t before = Count(contest::Log(), "Unhandled creatureType.\n");
    Spawn(31);
    Spawn(60);
    EXPECT_EQ(Count(contest::Log(), "Unhandled creatureType.\n"), before);
}

TEST_F(SpawnTest, FullTableSpawnsIntoTheSpare) {
    for (int i = 0; i < MAX_CREATURES; ++i) {
        // Every regular record is made active with health 1 as a marker, so any overwrite would
        // show up below.
        g_creatures[i].active = 1;
        g_creatures[i].health = 1;
    }
    for (int id : {31, 15, 16, 2}) {
        SCOPED_TRACE(id);
        // Single creatures, a ring, a grid and an unlisted id all land in the spare record at
        // index MAX_CREATURES.
        Actor* a = Spawn(id);
        EXPECT_EQ(a, &g_creatures[MAX_CREATURES]);
    }
    // The markers are still intact, so no spawn overwrote a live record.
    for (int i = 0; i < MAX_CREATURES; ++i)
        ASSERT_FLOAT_EQ(g_creatures[i].health, 1) << i;
    // Spawns into the spare record do not add to g_creaturesSpawned.
    EXPECT_EQ(g_creaturesSpawned, 0);

    // A spawner lost in the spare holds no slot, so no live spawner loses one later.
    Actor* lost = Spawn(3);
    EXPECT_EQ(lost, &g_creatures[MAX_CREATURES]);
    for (const SpawnerSlot& s : g_spawnerSlots) {
        EXPECT_EQ(s.owner, nullptr);
        // Every slot keeps a null owner and interval 0.5, showing that the lost spawner wrote none
        // of them.
        EXPECT_FLOAT_EQ(s.interval, 0.5f);
    }

    // A free record turns up again once one is freed.
    g_creatures[200].active = 0;
    Actor* a = Spawn(3);
    EXPECT_EQ(a, &g_creatures[200]);
    // A spawner placed in a real record claims a slot again, and its link indexes that slot.
    EXPECT_EQ(g_spawnerSlots[a->link].owner, a);
}

} // namespace
