#include "unit/shots/shots_fixture.h"

#include <functional>
#include <numbers>
#include <set>

#include "core/snd_samples.h"
#include "game/perks.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Per-frame travel of a shot at 0.05 s frames: one 3 px step for each group
// of three sub-steps.
float Travel(int type) {
    const int steps = static_cast<int>(g_weapons[type].projectileSpeed);
    return static_cast<float>((steps + 2) / 3) * 3.0f;
}

float HitRadiusOf(int type) {
    return type == 22 ? 3.0f : type == 21 ? 5.0f : type == 23 ? 9.0f : 1.0f;
}

// Damage inside 50 px of the muzzle, where the fall-off stops.
float CloseDamage(int type) {
    return (30.0f * g_weapons[type].damageScale * 2.0f + 10.0f) * 0.95f;
}

// A player's hit circle widened by a shot's (hitRadius 1).
constexpr float kPlayerReach = 48.0f / 7.0f + 3.0f + 1.0f;

// Health a player loses to a shot flying straight through its centre from
// `distance` px away, by the walk: the sub-steps go in groups of three, and
// the shot moves and tests for a hit once the groups add up to 4 px or on its
// last group. Every test that lies inside the player costs 10.
float WalkLoss(int type, float dt, float distance) {
    const int steps = static_cast<int>(g_weapons[type].projectileSpeed);
    const float group = dt * 20.0f * 3.0f;
    float acc = 0.0f, left = distance, loss = 0.0f;
    for (int i = 0; i < steps; i += 3) {
        acc += group;
        if (acc < 4.0f && i + 3 < steps) continue;
        left -= acc;
        acc = 0.0f;
        EXPECT_GT(std::fabs(std::fabs(left) - kPlayerReach), 0.05f) << "a case on the edge of the player";
        if (std::fabs(left) < kPlayerReach) loss += 10.0f;
    }
    return loss;
}

struct TypeCase {
    int type;
    int frame;    // frame of the hit
    float amount; // damage handed to the creature (negative: CloseDamage)
    bool stops;   // the shot ends at the creature
    std::function<void(const Actor&, int shot)> effect;
};

TEST_F(ShotsTest, EachTypeHitsOnItsFrameWithItsDamageAndEffect) {
    auto flashes = [](const Actor&, int) { EXPECT_GT(CountEffects(1), 0); };
    const TypeCase cases[] = {
        {1, 1, -1, true, nullptr},
        {2, 1, -1, true, nullptr},
        {3, 1, -1, true, nullptr},
        {5, 1, -1, true, nullptr},
        {6, 1, 299, false, nullptr}, // the pool less one
        {9, 2, -1, true, nullptr},
        {11, 2, -1, true, nullptr},
        {19, 2, -1, true,
         [](const Actor& a, int) { EXPECT_FLOAT_EQ(a.pos[1], 400.0f - 18.0f); }}, // pushed by 3 x 6 px
        {21, 2, -1, true, flashes},
        {22, 2, -1, true, flashes},
        {23, 2, -1, true, flashes},
        {24, 1, -1, true, [](const Actor& a, int) { EXPECT_FLOAT_EQ(a.size, 35.0f * 0.65f); }},
        {25, 2, 49, false, [](const Actor&, int) { EXPECT_GE(CountEffects(7), 16); }}, // 8 sprays
        {26, 2, -1, true, nullptr},
        {29, 2, -1, true,
         [](const Actor&, int shot) {
             int children = 0;
             for (int i = 0; i < MAX_PROJECTILES; ++i)
                 if (i != shot && g_projectiles[i].active && g_projectiles[i].type == 29) {
                     EXPECT_EQ(g_projectiles[i].owner, 0);
                     ++children;
                 }
             EXPECT_EQ(children, 2);
         }},
        {41, 2, -1, true, [](const Actor& a, int) { EXPECT_EQ(a.plagueInfected, 1); }},
        {45, 1, 239, false, nullptr},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        SetUp();
        // The hit boundary lies 2 px into the expected frame's travel.
        const float t = Travel(c.type);
        const float d = 8.0f + HitRadiusOf(c.type) + 2.0f + t * static_cast<float>(c.frame - 1);
        Actor& a = PlaceCreature(0, 500, 400);
        const float origin[2] = {500, 400 + d};
        const int shot = PROJECTILE_Spawn(origin, 0.0f, c.type, PROJECTILE_OWNER_NO_PLAYER);
        ASSERT_EQ(shot, 0);
        for (int f = 1; f < c.frame; ++f)
            Frame();
        EXPECT_TRUE(g_damageCalls.empty()) << "hit too early";
        Frame();
        ASSERT_EQ(g_damageCalls.size(), 1u) << "no hit on frame " << c.frame;
        const DamageCall& hit = g_damageCalls[0];
        EXPECT_EQ(hit.index, 0);
        EXPECT_EQ(hit.kind, 1);
        EXPECT_FLOAT_EQ(hit.amount, c.amount < 0 ? CloseDamage(c.type) : c.amount);
        EXPECT_FLOAT_EQ(hit.push[1], -1.0f); // along the heading, up the screen
        EXPECT_EQ(g_currentScore.hits, 1);
        EXPECT_EQ(g_currentScore.shots, 1);
        if (c.stops)
            EXPECT_FLOAT_EQ(g_projectiles[shot].life, 0.25f);
        else
            EXPECT_FLOAT_EQ(g_projectiles[shot].life, 0.4f);
        if (c.effect) c.effect(a, shot);
    }
}

TEST_F(ShotsTest, PiercingShotKeepsWhatTheKillLeftInItsPool) {
    PlaceCreature(0, 500, 400, 35, 100);
    const float origin[2] = {500, 420};
    const int shot = PROJECTILE_Spawn(origin, 0.0f, 6, PROJECTILE_OWNER_NO_PLAYER);
    Frame();
    ASSERT_GE(g_damageCalls.size(), 1u);
    EXPECT_FLOAT_EQ(g_damageCalls[0].amount, 299.0f);
    // 299 - (100 - 299): a kill leaves a larger pool.
    EXPECT_FLOAT_EQ(g_projectiles[shot].damagePool, 498.0f);
    EXPECT_FLOAT_EQ(g_projectiles[shot].life, 0.4f);
}

TEST_F(ShotsTest, OwnersAreNeverHit) {
    // A creature's own shot and a split shot pass through it.
    PlaceCreature(3, 500, 400);
    const float at[2] = {500, 400};
    PROJECTILE_Spawn(at, 0.0f, 9, 3);
    Frame();
    EXPECT_TRUE(g_damageCalls.empty());

    struct Case {
        int owner;
        bool hitsP0, hitsP1;
    };
    const Case cases[] = {{-1, false, true}, {-2, true, false}, {PROJECTILE_OWNER_NO_PLAYER, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << c.owner);
        SetUp();
        g_config.playerCount = 2;
        PlacePlayer(0, 300, 400);
        PlacePlayer(1, 700, 400);
        const float p0[2] = {300, 420}, p1[2] = {700, 420};
        PROJECTILE_Spawn(p0, 0.0f, 1, c.owner);
        PROJECTILE_Spawn(p1, 0.0f, 1, c.owner);
        Frame();
        const float hit = 100.0f - WalkLoss(1, 0.05f, 20.0f);
        EXPECT_FLOAT_EQ(g_players[0].actor.health, c.hitsP0 ? hit : 100.0f);
        EXPECT_FLOAT_EQ(g_players[1].actor.health, c.hitsP1 ? hit : 100.0f);
    }

    // The Shield takes the hit, the shot still stops.
    SetUp();
    g_config.playerCount = 2;
    PlacePlayer(1, 700, 400).shieldTimer = 1.0f;
    const float p1[2] = {700, 420};
    const int shot = PROJECTILE_Spawn(p1, 0.0f, 1, -1);
    Frame();
    EXPECT_FLOAT_EQ(g_players[1].actor.health, 100.0f);
    EXPECT_FLOAT_EQ(g_projectiles[shot].life, 0.25f);
}

TEST_F(ShotsTest, EveryHitTestOfTheWalkInsideAPlayerCostsHealth) {
    struct Case {
        int type, owner, target; // the target player of a two-player game
        float distance;
    };
    // A plasma shot of creature 3 at player 0 and a pistol shot of player 0
    // (friendly fire on) at player 1.
    const Case cases[] = {{9, 3, 0, 14.0f}, {1, -1, 1, 20.0f}};
    EXPECT_FLOAT_EQ(WalkLoss(9, 0.016f, 14.0f), 20.0f) << "two tests inside the player";
    for (float dt : {0.016f, 0.05f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " at dt " << dt);
            SetUp();
            g_frameDt = dt;
            g_config.playerCount = 2;
            PlacePlayer(0, 300, 400);
            PlacePlayer(1, 700, 400);
            const float x = g_players[c.target].actor.pos[0];
            const float from[2] = {x, 400 + c.distance};
            if (c.owner >= 0) PlaceCreature(c.owner, from[0], from[1]); // its own shot passes it
            const int shot = PROJECTILE_Spawn(from, 0.0f, c.type, c.owner);
            const float loss = WalkLoss(c.type, dt, c.distance);
            ASSERT_GT(loss, 0.0f);
            Frame();
            EXPECT_FLOAT_EQ(g_players[c.target].actor.health, 100.0f - loss);
            EXPECT_FLOAT_EQ(g_players[1 - c.target].actor.health, 100.0f);
            EXPECT_FLOAT_EQ(g_projectiles[shot].life, 0.25f);
            Frame(); // a fading shot hits nothing
            EXPECT_FLOAT_EQ(g_players[c.target].actor.health, 100.0f - loss);
            EXPECT_TRUE(g_damageCalls.empty());
        }
    }
}

TEST_F(ShotsTest, HitSoundIsOneOfTheSixNamedSamples) {
    // Ids with gaps, as when a sample between them failed to load.
    const int ids[6] = {7, 40, 12, 63, 3, 99};
    int* const vars[6] = {&sfx_bullet_hit_01, &sfx_bullet_hit_02, &sfx_bullet_hit_03,
                          &sfx_bullet_hit_04, &sfx_bullet_hit_05, &sfx_bullet_hit_06};
    struct Case {
        int type;
        std::set<int> expected; // every sample the hits play
    };
    const Case cases[] = {{1, {7, 40, 12, 63, 3, 99}}, {3, {7, 40, 12, 63, 3, 99}}, {21, {50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        SetUp();
        for (int k = 0; k < 6; ++k)
            *vars[k] = ids[k];
        sfx_shock_hit_01 = 50;
        PlaceCreature(0, 500, 400, 35, 1e9f);
        const float from[2] = {500, 420};
        for (int n = 0; n < 60; ++n) {
            PROJECTILE_Spawn(from, 0.0f, c.type, PROJECTILE_OWNER_NO_PLAYER);
            Frame();
        }
        ASSERT_EQ(g_samplesPlayed.size(), g_damageCalls.size());
        EXPECT_EQ(std::set<int>(g_samplesPlayed.begin(), g_samplesPlayed.end()), c.expected);
    }
    SFX_ResetSampleIds();
}

TEST_F(ShotsTest, SpawnCountsPlayerShotsAndAddsFireBulletTwins) {
    const float at[2] = {100, 100};
    PROJECTILE_Spawn(at, 0.0f, 1, -1);
    PROJECTILE_Spawn(at, 0.0f, 1, 5); // a creature's shot is not counted
    EXPECT_EQ(g_currentScore.shots, 1);

    g_players[1].fireBulletsTimer = 2.0f;
    PROJECTILE_Spawn(at, 0.5f, 1, PROJECTILE_OWNER_NO_PLAYER);
    EXPECT_EQ(g_currentScore.shots, 3); // the shot and its twin
    EXPECT_EQ(g_projectiles[2].type, 45);
    EXPECT_FLOAT_EQ(g_projectiles[2].angle, 0.5f);
    EXPECT_EQ(g_projectiles[3].type, 1);

    bonusShotsActive = 1;
    PROJECTILE_Spawn(at, 0.0f, 1, -1);
    EXPECT_EQ(g_currentScore.shots, 3);
    EXPECT_EQ(CountActive(), 5);

    // Outside the weapon table nothing is spawned.
    EXPECT_EQ(PROJECTILE_Spawn(at, 0.0f, 64, -1), -1);
    EXPECT_EQ(PROJECTILE_Spawn(at, 0.0f, -1, -1), -1);
    EXPECT_EQ(CountActive(), 5);
}

TEST_F(ShotsTest, FullTableReplacesTheLastEntry) {
    const float at[2] = {100, 100};
    for (int i = 0; i < MAX_PROJECTILES; ++i)
        EXPECT_EQ(PROJECTILE_Spawn(at, 0.0f, 1, 5), i);
    EXPECT_EQ(PROJECTILE_Spawn(at, 1.0f, 9, 5), MAX_PROJECTILES - 1);
    EXPECT_EQ(g_projectiles[63].type, 9);
    EXPECT_EQ(g_projectiles[62].type, 1);
}

TEST_F(ShotsTest, WorldEdgeStartsTheFade) {
    struct Case {
        float x;
        bool fades;
    };
    for (const Case& c :
         {Case{1024 + 64, false}, Case{1024 + 64.5f, true}, Case{-64, false}, Case{-64.5f, true}}) {
        SCOPED_TRACE(c.x);
        SetUp();
        const float at[2] = {c.x, 500};
        // Heading along y keeps x where it is.
        const int shot = PROJECTILE_Spawn(at, 0.0f, 1, 5);
        Frame();
        EXPECT_EQ(g_projectiles[shot].life < 0.4f, c.fades);
    }
}

TEST_F(ShotsTest, ShockChainJumpsUntilItsLinksRunOut) {
    // A row of creatures with shrinking gaps; every link heads for the
    // nearest other one farther than 100 px, which is the next in the row.
    const float kRow[5] = {100, 350, 550, 700, 820};
    for (int i = 0; i < 5; ++i)
        PlaceCreature(i, kRow[i], 500, 35, 1e6f);
    const float at[2] = {100, 530};
    shockChainProjectile = PROJECTILE_Spawn(at, 0.0f, 21, PROJECTILE_OWNER_NO_PLAYER);
    shockChainLinks = 3;
    for (int f = 0; f < 60 && shockChainProjectile >= 0; ++f)
        Frame();
    // Three further jumps, each hit counted once; the last link fades and ends the chain.
    EXPECT_EQ(g_damageCalls.size(), 4u);
    EXPECT_EQ(shockChainProjectile, -1);
    EXPECT_EQ(shockChainLinks, 0);
    EXPECT_EQ(g_currentScore.shots, 1); // the links are bonus shots
    for (size_t i = 0; i < g_damageCalls.size(); ++i)
        EXPECT_EQ(g_damageCalls[i].index, static_cast<int>(i));
}

TEST_F(ShotsTest, FadingIonShotsBurnAround) {
    struct Case {
        int type;
        float radius, perSecond, lifeRate;
    };
    for (const Case& c : {Case{21, 88, 100, 1}, Case{22, 60, 40, 1}, Case{23, 128, 300, 0.7f}}) {
        SCOPED_TRACE(c.type);
        SetUp();
        const float at[2] = {500, 500};
        const int shot = PROJECTILE_Spawn(at, 0.0f, c.type, 5);
        g_projectiles[shot].life = 0.25f;
        Frame();
        ASSERT_EQ(g_radiusCalls.size(), 1u);
        EXPECT_FLOAT_EQ(g_radiusCalls[0].radius, c.radius);
        EXPECT_FLOAT_EQ(g_radiusCalls[0].amount, 0.05f * c.perSecond);
        EXPECT_EQ(g_radiusCalls[0].kind, 7);
        EXPECT_FLOAT_EQ(g_projectiles[shot].life, 0.25f - 0.05f * c.lifeRate);
    }
}

// ---- Rockets ----

TEST_F(ShotsTest, RocketsOfEachKindReachTheirTarget) {
    struct Case {
        int kind;
        float targetX; // the homing kind: off the line of fire, which passes 25 px away
        float scale;
        std::function<bool(float)> amountOk;
    };
    const Case cases[] = {
        {ROCKET_ACCELERATING, 500, 1.0f, [](float a) { return a > 500 && a < 600; }},
        {ROCKET_HOMING, 525, 0.35f, [](float a) { return a > 80 && a < 120; }},
        {ROCKET_SMALL, 500, 0.25f, [](float a) { return a > 40 && a < 80; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        Actor& target = PlaceCreature(0, c.targetX, 200);
        g_players[0].actor.goal[0] = c.targetX;
        g_players[0].actor.goal[1] = 200;
        const float at[2] = {500, 600};
        const int r = ROCKET_Spawn(at, 0.0f, c.kind);
        EXPECT_EQ(g_currentScore.shots, 1);
        int frames = 0;
        while (g_damageCalls.empty() && frames < 200) {
            Frame();
            ++frames;
        }
        ASSERT_EQ(g_damageCalls.size(), 1u) << "never arrived";
        EXPECT_EQ(g_damageCalls[0].index, 0);
        EXPECT_EQ(g_damageCalls[0].kind, 3);
        EXPECT_TRUE(c.amountOk(g_damageCalls[0].amount)) << g_damageCalls[0].amount;
        EXPECT_LT(std::hypot(g_rockets[r].pos[0] - target.pos[0], g_rockets[r].pos[1] - target.pos[1]),
                  20.0f);
        EXPECT_EQ(g_rockets[r].kind, ROCKET_EXPLODING);
        EXPECT_FLOAT_EQ(g_rockets[r].velocity[1], c.scale);
        EXPECT_EQ(g_currentScore.hits, 1);
    }
}

TEST_F(ShotsTest, RocketWithoutTargetExplodesWhenItsFuelRunsOut) {
    const float at[2] = {500, 900};
    const int r = ROCKET_Spawn(at, kPi / 2.0f, ROCKET_SMALL); // to the right, nothing there
    int frames = 0;
    while (g_rockets[r].kind != ROCKET_EXPLODING && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 40, 1); // 2 s of fuel
    EXPECT_FLOAT_EQ(g_rockets[r].velocity[1], 0.5f);
    EXPECT_GT(g_spriteEffects[0].active, 0); // it left a smoke trail
}

TEST_F(ShotsTest, BlastDamagesExactlyTheCreaturesInItsRadiusAndKillsNoSecondTime) {
    Rocket& r = g_rockets[0];
    r.active = 1;
    r.kind = ROCKET_EXPLODING;
    r.pos[0] = 500;
    r.pos[1] = 500;
    r.velocity[0] = 0.45f; // this frame: progress 0.6, radius 0.6 x 1 x 80 = 48
    r.velocity[1] = 1.0f;
    PlaceCreature(0, 500 + 47, 500);
    PlaceCreature(1, 500, 500 - 30, 35, 10); // dies of the blast
    PlaceCreature(2, 500 + 49, 500);
    PlaceCreature(3, 500, 500 + 20).health = 0; // already dead: left alone
    Frame();
    ASSERT_EQ(g_damageCalls.size(), 2u);
    EXPECT_EQ(g_damageCalls[0].index, 0);
    EXPECT_EQ(g_damageCalls[1].index, 1);
    EXPECT_FLOAT_EQ(g_damageCalls[0].amount, 0.05f * 700.0f);
    EXPECT_EQ(g_damageCalls[0].kind, 3);
    EXPECT_FLOAT_EQ(g_damageCalls[0].push[0], 0.1f);
    // Only the damage's own kill: no second one from the blast.
    ASSERT_EQ(g_killCalls.size(), 1u);
    EXPECT_EQ(g_killCalls[0].index, 1);
    EXPECT_EQ(g_terrainDecalCount, 2); // its two splats

    // The blast ends with a scorch mark of its scale.
    DECAL_Reset();
    for (int f = 0; f < 4 && r.active; ++f)
        Frame();
    EXPECT_FALSE(r.active);
    ASSERT_GE(g_terrainDecalCount, 1);
    const TerrainDecal& d = g_terrainDecals[g_terrainDecalCount - 1];
    EXPECT_EQ(d.kind, 16);
    EXPECT_FLOAT_EQ(d.width, 256.0f);
    EXPECT_FLOAT_EQ(d.colour[3], 0.25f);
}

} // namespace
