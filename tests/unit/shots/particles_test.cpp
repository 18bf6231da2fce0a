#include "unit/shots/shots_fixture.h"

#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using ParticleTest = ShotsTest;

TEST_F(ParticleTest, FlameBurnsOnceThenDeflectsAndSlows) {
    // Heading in [0, 2 pi] against the angle from the creature back to the
    // flame: at or below it the flame turns up by 72 degrees, above it down.
    struct Case {
        const char* name;
        float angle;     // spawn heading
        float creatureY; // the creature lies straight along it
        float wrapped;   // the heading, brought into [0, 2 pi]
        float turn;
    };
    const Case cases[] = {
        {"heading below the creature's angle", kPi / 2, 520, kPi / 2, 2 * kPi / 5},
        {"heading above the creature's angle", -kPi / 2, 480, 3 * kPi / 2, -2 * kPi / 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_frameDt = 0.01f;
        Actor& a = PlaceCreature(0, 500, c.creatureY);
        const float pos[2] = {500, 500};
        const int i = PARTICLE_Spawn(pos, c.angle, 1.0f);
        ASSERT_EQ(i, 0);
        const Particle& p = g_particles[i];
        float headingBefore = p.heading; // as the contact frame finds it
        int frames = 0;
        while (g_damageCalls.empty() && frames < 100) {
            headingBefore = p.heading;
            PROJECTILE_UpdateAll();
            ++frames;
        }
        ASSERT_EQ(g_damageCalls.size(), 1u);
        EXPECT_EQ(g_damageCalls[0].kind, 4);
        EXPECT_FLOAT_EQ(g_damageCalls[0].amount, 10.0f * p.intensity);
        EXPECT_FLOAT_EQ(g_damageCalls[0].push[0], 0.0f);
        EXPECT_EQ(p.canHit, 0);
        // The contact frame steers first, by at most 50 x 0.06 x 1.96 x dt.
        const float steer = 50 * 0.06f * 1.96f * g_frameDt;
        const float wrapped = headingBefore - c.angle + c.wrapped;
        EXPECT_NEAR(p.heading, wrapped + c.turn, steer + 1e-4f);
        // Along the new heading at a random 0..90 % of 82.
        const float speed = std::hypot(p.velocity[0], p.velocity[1]);
        const float tenths = speed / 8.2f;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-3f);
        EXPECT_LE(std::round(tenths), 9.0f);
        EXPECT_NEAR(p.velocity[0], std::cos(p.heading) * speed, 1e-3f);
        EXPECT_NEAR(p.velocity[1], std::sin(p.heading) * speed, 1e-3f);
        EXPECT_EQ(g_spriteEffects[0].active, 1); // a spark rose from index 0
        EXPECT_FLOAT_EQ(g_spriteEffects[0].colour[3], 0.7f);
        EXPECT_LT(a.tint[0], 1.0f); // it charred
        EXPECT_EQ(g_terrainDecalCount, 1);

        // It flies on through the creature without hitting again.
        for (int f = 0; f < 20; ++f)
            PROJECTILE_UpdateAll();
        EXPECT_EQ(g_damageCalls.size(), 1u);
    }
}

TEST_F(ParticleTest, BubbleHoldsItsCreatureAndKillsItWhenItEnds) {
    g_frameDt = 0.05f;
    Actor& a = PlaceCreature(4, 510, 500);
    const float pos[2] = {500, 500};
    const int i = PARTICLE_SpawnSlow(pos, 0.0f);
    PROJECTILE_UpdateAll();
    const Particle& p = g_particles[i];
    ASSERT_EQ(p.target, 4);
    EXPECT_FLOAT_EQ(p.pos[0], 510.0f);
    EXPECT_FLOAT_EQ(p.velocity[0], 0.0f);

    a.pos[0] = 800; // the creature walks off; the bubble stays
    int frames = 1;
    while (p.active && frames < 100) {
        PROJECTILE_UpdateAll();
        ++frames;
        EXPECT_FLOAT_EQ(p.pos[0], 510.0f);
    }
    EXPECT_NEAR(frames * 0.05f, 1.8f, 0.06f); // (1 - 0.8) / 0.11 s
    ASSERT_EQ(g_killCalls.size(), 1u);
    EXPECT_EQ(g_killCalls[0].index, 4);
    EXPECT_FALSE(g_killCalls[0].keepCorpse);
}

TEST_F(ParticleTest, FlameKindsLiveAsLongAsTheirIntensityAllows) {
    struct Case {
        uint8_t kind;
        int frames; // at 0.05 s: intensity falls 0.045 a frame
    };
    for (const Case& c : {Case{PARTICLE_FLAME, 23}, Case{PARTICLE_TORCH, 5}, Case{PARTICLE_HR_FLAME, 5}}) {
        SCOPED_TRACE(int(c.kind));
        SetUp();
        const float pos[2] = {100, 100};
        const int i = PARTICLE_Spawn(pos, 0.0f, 1.0f);
        g_particles[i].kind = c.kind;
        int frames = 0;
        while (g_particles[i].active && frames < 100) {
            PROJECTILE_UpdateAll();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(ParticleTest, FullTablesReplaceARandomEntry) {
    const float pos[2] = {100, 100}, v[2] = {0, 0};
    for (int i = 0; i < MAX_PARTICLES; ++i)
        ASSERT_EQ(PARTICLE_Spawn(pos, 0.0f, 1.0f), i);
    RandState r = CRT_MainRandState();
    const int expected = RAND_Next(r) % MAX_PARTICLES;
    EXPECT_EQ(PARTICLE_SpawnSlow(pos, 1.0f), expected);
    EXPECT_EQ(g_particles[expected].kind, PARTICLE_BUBBLE);

    for (int i = 0; i < MAX_SPRITE_EFFECTS; ++i)
        ASSERT_EQ(SPRITE_Spawn(pos, v, 10), i);
    for (int k = 0; k < 50; ++k) {
        const int s = SPRITE_Spawn(pos, v, 10);
        EXPECT_GE(s, 128);
        EXPECT_LT(s, MAX_SPRITE_EFFECTS);
    }
}

TEST_F(ParticleTest, SpriteLivesAsLongAsItsAlphaAndGrows) {
    g_frameDt = 0.0625f;
    const float pos[2] = {0, 0}, v[2] = {20, 0};
    const int s = SPRITE_Spawn(pos, v, 14);
    g_spriteEffects[s].colour[3] = 0.25f;
    for (int f = 0; f < 3; ++f)
        PROJECTILE_UpdateAll();
    EXPECT_EQ(g_spriteEffects[s].active, 1);
    PROJECTILE_UpdateAll();
    EXPECT_EQ(g_spriteEffects[s].active, 0);
    EXPECT_NEAR(g_spriteEffects[s].size, 14.0f + 15.0f, 1e-3f);
    EXPECT_NEAR(g_spriteEffects[s].pos[0], 5.0f, 1e-3f);
}

} // namespace
