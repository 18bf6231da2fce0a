// Player firing: the shot pattern of every weapon a player can hold, driven
// through the seeded generator, and the clip, reload, swap and perk rules.
#include "unit/game/player_fixture.h"

#include <algorithm>

namespace {

using PlayerFireTest = PlayerFixture;

enum class Out { Projectiles, Rockets, Flame, Bubble, Nothing };
enum class Spread { None, Jitter, PlasmaShotgun, Fixed, Swarm };

// One row per weapon id: what a single frame of holding fire with that weapon should spawn, how
// the shots should spread and how much ammunition it should spend.
struct ShotCase {
    // Indexes g_weapons both here and in Replay, so every row needs a defined table entry.
    int32_t id;
    Out out;
    // Number of outputs expected. It is also the number of pellets Replay loops over, and every
    // pellet may take its own draws, so a wrong count shifts every later prediction.
    int count;
    int type; // projectile type, rocket kind or particle kind
    Spread spread;
    // Radians per unit of the drawn offset. For weapon 3 the offset runs from -100 to 99, so
    // 0.0013 turns each pellet by at most about ±0.13 rad.
    float jitter;
    // The speed scale is speedBase + (draw % speedSpread) / 100. For weapon 31 that is 1.4 plus 0
    // to 0.79, giving 1.4 to 2.19.
    float speedBase;
    int speedSpread;      // 0: the speed factor stays 1
    float smoke1, smoke2; // -1: that sprite of the pair is not spawned
    // Ammunition spent by that one frame, checked against the slot afterwards: 1 per shot,
    // fractions for flames and bubbles, 5 for the salvo of weapon 17.
    float use;
};

// -1 holds exactly in a float, so the test compares the smoke slots against it with !=.
constexpr float kNone = -1;

// Every weapon id a player can hold.
const ShotCase kShots[] = {
    {1, Out::Projectiles, 1, 1, Spread::None, 0, 1, 0, 0.23f, 0.213f, 1},
    {2, Out::Projectiles, 1, 2, Spread::None, 0, 1, 0, 0.23f, 0.213f, 1},
    {3, Out::Projectiles, 12, 3, Spread::Jitter, 0.0013f, 1, 100, 0.25f, 0.223f, 1},
    {4, Out::Projectiles, 12, 3, Spread::Jitter, 0.004f, 1, 100, 0.26f, 0.233f, 1},
    {5, Out::Projectiles, 1, 5, Spread::None, 0, 1, 0, 0.23f, 0.213f, 1},
    {6, Out::Projectiles, 1, 6, Spread::None, 0, 1, 0, 0.33f, 0.263f, 1},
    {7, Out::Projectiles, 1, 1, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {8, Out::Flame, 1, 0, Spread::None, 0, 1, 0, kNone, kNone, 0.1f},
    {9, Out::Projectiles, 1, 9, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {10, Out::Projectiles, 5, 9, Spread::Fixed, 0, 1, 0, kNone, kNone, 1},
    {11, Out::Projectiles, 1, 11, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {12, Out::Rockets, 1, 1, Spread::None, 0, 1, 0, 0.34f, 0.283f, 1},
    {13, Out::Rockets, 1, 2, Spread::None, 0, 1, 0, 0.31f, 0.243f, 1},
    {14, Out::Projectiles, 14, 11, Spread::PlasmaShotgun, 0.002f, 1, 100, kNone, kNone, 1},
    {15, Out::Flame, 1, 1, Spread::None, 0, 1, 0, kNone, kNone, 0.05f},
    {16, Out::Flame, 1, 2, Spread::None, 0, 1, 0, kNone, kNone, 0.1f},
    {17, Out::Rockets, 5, 2, Spread::Swarm, 0, 1, 0, 0.34f, 0.283f, 5},
    {18, Out::Rockets, 1, 4, Spread::None, 0, 1, 0, 0.34f, kNone, 1},
    {19, Out::Projectiles, 1, 19, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {20, Out::Projectiles, 4, 3, Spread::Jitter, 0.0013f, 1, 100, kNone, 0.223f, 1},
    {21, Out::Projectiles, 1, 21, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {22, Out::Projectiles, 1, 22, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {23, Out::Projectiles, 1, 23, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {24, Out::Projectiles, 1, 24, Spread::None, 0, 1, 0, 0.23f, 0.213f, 1},
    {25, Out::Projectiles, 1, 25, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {26, Out::Nothing, 0, 0, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {27, Out::Nothing, 0, 0, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {28, Out::Nothing, 0, 0, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {29, Out::Projectiles, 1, 29, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {30, Out::Nothing, 0, 0, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {31, Out::Projectiles, 8, 22, Spread::Jitter, 0.0026f, 1.4f, 80, kNone, kNone, 1},
    {32, Out::Nothing, 0, 0, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {41, Out::Projectiles, 1, 41, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {42, Out::Bubble, 1, 8, Spread::None, 0, 1, 0, kNone, kNone, 0.15f},
    {43, Out::Projectiles, 1, 43, Spread::None, 0, 1, 0, kNone, kNone, 1},
    {44, Out::Nothing, 0, 0, Spread::None, 0, 1, 0, kNone, kNone, 1},
};

// The shot that Replay predicts: the aim-derived angle, plus each pellet's angle and speed scale.
struct Expected {
    float s;                        // shot angle
    std::vector<float> angles;      // per pellet, in spawn order
    std::vector<float> speedScales; // per pellet
};

// Replays the shot's draws from `seed` in their order: shell casing, aim
// disc, fire sound variant, then the pattern's own draws.
Expected Replay(const ShotCase& c, uint32_t seed, float spread) {
    // The test passes the same seed to CRT_Srand, so these RAND_Next draws repeat the update's
    // draws, as long as they are taken in the same order.
    RandState r{seed};
    const WeaponDef& def = g_weapons[c.id];
    // Weapons that eject a shell use up four draws before the aim. If they were skipped, every
    // later draw here would be off by four.
    if (def.flags & WF_EJECT_SHELL)
        for (int i = 0; i < 4; ++i)
            RAND_Next(r);
    const int angleDraw = RAND_Next(r);
    const int radiusDraw = RAND_Next(r);
    RAND_Next(r); // fire sound variant
    // The low 9 bits pick one of 512 steps around the circle, each 2π/512 rad wide.
    const float disc = static_cast<float>(angleDraw & 511) * 2 * kPi / 512;
    // The disc radius can reach 100 × spread px. With spread 0.192 that is at most 19.2 × 511/512,
    // about 19.16 px.
    const float radius = 200.0f / 2 * spread * static_cast<float>(radiusDraw & 511) / 512;
    // The jittered aim point lies around (512, 312), the cursor 200 px above the player at (512,
    // 512).
    const float jx = 512 + radius * std::cos(disc), jy = 312 + radius * std::sin(disc);
    Expected e;
    // With no jitter this gives atan2(200, 0) - π/2 = 0, so a straight-up aim has angle 0.
    e.s = std::atan2(512 - jy, 512 - jx) - kPi / 2;
    // Draws are interleaved pellet by pellet: each pellet takes its angle draw, if any, and then
    // its speed draw, if any.
    for (int i = 0; i < c.count; ++i) {
        float angle = e.s;
        if (c.spread == Spread::Jitter) angle += static_cast<float>(RAND_Next(r) % 200 - 100) * c.jitter;
        if (c.spread == Spread::PlasmaShotgun)
            angle += static_cast<float>((RAND_Next(r) & 255) - 128) * c.jitter;
        e.angles.push_back(angle);
        e.speedScales.push_back(
            c.speedSpread ? c.speedBase + static_cast<float>(RAND_Next(r) % c.speedSpread) / 100 : 1.0f);
    }
    // Fixed angles are set after the loop and take no draws. The five shots go out at -π/10, -π/6,
    // 0, +π/6, +π/10 from s, in spawn order.
    if (c.spread == Spread::Fixed)
        e.angles = {e.s - kPi / 10, e.s - kPi / 6, e.s, e.s + kPi / 6, e.s + kPi / 10};
    // Swarm rockets are spaced 5π/3 apart, starting at s - π - 25π/6 for the first rocket.
    if (c.spread == Spread::Swarm)
        for (int i = 0; i < c.count; ++i)
            e.angles[i] = e.s - kPi - 5 * kPi / 3 * 5 / 2 + static_cast<float>(i) * 5 * kPi / 3;
    return e;
}

TEST_F(PlayerFireTest, EveryWeaponsShotPattern) {
    for (const ShotCase& c : kShots) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.id);
        // Each row starts from a fresh fixture. Its matching TearDown at the end of the row, and
        // the SetUp after the loop, keep the framework's own TearDown balanced.
        SetUp();
        const WeaponDef& def = g_weapons[c.id];
        WeaponSlot& w = P().weapon;
        // Fills the slot with this weapon at its clip size, with no cooldown running, so the shot
        // leaves on this frame.
        w = {c.id, static_cast<float>(def.clipSize), 0, static_cast<float>(def.clipSize), 0, 0, 1};
        // The salvo spends 5, so the test starts it from a known 5.
        if (c.id == 17) w.ammo = 5;
        const float ammo = w.ammo;
        // The expected spread decays by 0.4 × 0.02 = 0.008 before the shot is fired, so Replay
        // receives 0.192.
        P().aimSpread = 0.2f; // 0.192 after this frame's decay
        // Binding index 4 is the control these tests hold to fire.
        Hold(4);
        // Each weapon gets its own seed, so no two rows replay the same draws.
        const uint32_t seed = 777u + static_cast<uint32_t>(c.id);
        CRT_Srand(seed);
        PLAYER_Update();
        const Expected e = Replay(c, seed, 0.2f - 0.4f * 0.02f);

        // Outputs from all three tables are gathered in table order. Rockets and particles have no
        // speed scale, so 1 keeps the three lists aligned.
        std::vector<float> angles, speeds;
        std::vector<int> types;
        for (const Projectile& p : g_projectiles)
            if (p.active) angles.push_back(p.angle), speeds.push_back(p.speedScale), types.push_back(p.type);
        for (const Rocket& r : g_rockets)
            if (r.active) angles.push_back(r.angle), speeds.push_back(1), types.push_back(r.kind);
        for (const Particle& p : g_particles)
            if (p.active) angles.push_back(p.heading), speeds.push_back(1), types.push_back(p.kind);

        // Rows marked Nothing must spawn no output at all.
        const int want = c.out == Out::Nothing ? 0 : c.count;
        ASSERT_EQ(static_cast<int>(angles.size()), want);
        for (int i = 0; i < want; ++i) {
            // Weapon 10's five shots alternate between types 9 and 11, starting with 9.
            if (c.id == 10)
                EXPECT_EQ(types[i], i % 2 ? 11 : 9);
            else
                EXPECT_EQ(types[i], c.type);
            if (c.out == Out::Flame) {
                EXPECT_NEAR(angles[i], P().aimAngle - kPi / 2, 1e-5f); // flames ignore the spread
            } else if (c.out == Out::Bubble) {
                EXPECT_NEAR(angles[i], e.s - kPi / 2, 1e-4f);
            } else {
                EXPECT_NEAR(angles[i], e.angles[i], 1e-4f) << "pellet " << i;
                EXPECT_NEAR(speeds[i], e.speedScales[i], 1e-5f) << "pellet " << i;
            }
        }

        // The smoke is read as the alpha of each active sprite effect, in table order, and must
        // match smoke1 then smoke2 with the unused slots left out.
        std::vector<float> smoke;
        for (const SpriteEffect& s : g_spriteEffects)
            if (s.active) smoke.push_back(s.colour[3]);
        std::vector<float> wantSmoke;
        if (c.smoke1 != kNone) wantSmoke.push_back(c.smoke1);
        if (c.smoke2 != kNone) wantSmoke.push_back(c.smoke2);
        EXPECT_EQ(smoke, wantSmoke);

        EXPECT_NEAR(w.ammo, ammo - c.use, 1e-5f);
        // Firing sets the cooldown to the weapon's full shot interval.
        EXPECT_NEAR(w.shotCooldown, def.shotInterval, 1e-6f);
        // After the decay the spread grows by spreadPerShot × 1.3 and is capped at 0.48.
        EXPECT_NEAR(P().aimSpread, std::min(0.192f + def.spreadPerShot * 1.3f, 0.48f), 1e-5f);
        TearDown();
    }
    // Leaves the fixture set up for the framework's own TearDown.
    SetUp();
}

TEST_F(PlayerFireTest, ShotsLeaveTheMuzzleWithTheOwnerCode) {
    P().weapon.shotCooldown = 0;
    Hold(4);
    PLAYER_Update();
    const Projectile& p = g_projectiles[0];
    ASSERT_TRUE(p.active);
    // 16 px ahead of the player, slightly left of the straight-up aim line.
    EXPECT_NEAR(p.pos[0], 512 - 16 * std::sin(0.150915f), 1e-3f);
    EXPECT_NEAR(p.pos[1], 512 - 16 * std::cos(0.150915f), 1e-3f);
    // A single player's shot is expected to carry the owner code -100. The second player, with
    // friendly fire on, is expected to give -2.
    EXPECT_EQ(p.owner, -100);

    // Friendly fire is switched on before the second player fires, and the owner code checked
    // below depends on it.
    CON_SetVar(g_console, "cv_friendlyFire", "1");
    g_currentPlayer = 1;
    g_config.playerCount = 2;
    P(1).weapon.shotCooldown = 0;
    Hold(4, 1);
    PLAYER_Update();
    EXPECT_EQ(g_projectiles[1].owner, -2);
}

TEST_F(PlayerFireTest, AClipRunsDryThenReloads) {
    WEAPON_GiveToPlayer(0, 1);
    Hold(4);
    int shots = 0;
    // The loop stops on the first frame a reload has started, with a cap of 500 frames.
    for (int f = 0; f < 500 && P().weapon.reloadLeft == 0; ++f) {
        PLAYER_Update();
        shots = Count(g_projectiles, MAX_PROJECTILES);
    }
    // Twelve shots are one full clip of weapon 1.
    EXPECT_EQ(shots, 12);
    EXPECT_FLOAT_EQ(P().weapon.ammo, 0);
    EXPECT_FLOAT_EQ(P().weapon.reloadLeft, 1.2f);
    EXPECT_EQ(P().weapon.reloading, 1);
    // The clip is full again when the reload runs out, and the next shot may leave.
    Release(4);
    // 61 frames of 0.02 s make 1.22 s, just past the 1.2 s reload.
    Frames(61);
    EXPECT_FLOAT_EQ(P().weapon.ammo, 12);
    EXPECT_FLOAT_EQ(P().weapon.reloadLeft, 0);
    Hold(4);
    PLAYER_Update();
    EXPECT_EQ(P().weapon.reloading, 0);
    // The reload flag clears on the next shot, which takes one round from the refilled 12.
    EXPECT_FLOAT_EQ(P().weapon.ammo, 11);
}

TEST_F(PlayerFireTest, AReloadEndingExactlyOnAFrameFillsTheClip) {
    P().weapon.ammo = 0;
    // A remainder exactly equal to the frame time must end the reload on this frame, not leave a
    // tiny leftover.
    P().weapon.reloadLeft = 0.02f; // equal to this frame's time
    PLAYER_Update();
    EXPECT_FLOAT_EQ(P().weapon.reloadLeft, 0);
    EXPECT_FLOAT_EQ(P().weapon.ammo, P().weapon.clipSize);
}

TEST_F(PlayerFireTest, ReflexBoostKeepsTheClipFull) {
    WEAPON_GiveToPlayer(0, 2);
    // While this timer runs, 200 frames of firing must never empty the 25-round clip or start a
    // reload.
    g_reflexBoostTimer = 3;
    Hold(4);
    Frames(200);
    EXPECT_FLOAT_EQ(P().weapon.ammo, 25);
    EXPECT_FLOAT_EQ(P().weapon.reloadLeft, 0);
    EXPECT_GT(Count(g_projectiles, MAX_PROJECTILES), 20);
}

TEST_F(PlayerFireTest, ManualReloadOnlyAloneAndNotWithPointAndClick) {
    const int reloadKey = g_config.reloadKey;
    P().weapon.ammo = 3;
    engine.codesDown.insert(reloadKey);
    PLAYER_Update();
    // With the default static movement and one player, the reload key alone starts a reload of the
    // partial clip.
    EXPECT_GT(P().weapon.reloadLeft, 0);

    for (int32_t method : {MOVE_MOUSE_POINT_CLICK, MOVE_STATIC}) {
        SetUp();
        g_config.moveMethod[0] = method;
        // A second player is added only in the static case, so that case checks that the reload
        // key starts nothing when two players are playing.
        if (method == MOVE_STATIC) g_config.playerCount = 2;
        engine.codesDown.insert(reloadKey);
        PLAYER_Update();
        EXPECT_FLOAT_EQ(P().weapon.reloadLeft, 0) << method;
    }
}

TEST_F(PlayerFireTest, ReloadTimeWithFastloaderAndPowerUp) {
    WEAPON_GiveToPlayer(0, 3);
    Own(PERK_FASTLOADER);
    g_weaponPowerUpTimer = 2;
    PLAYER_StartReload();
    // The base reload of 1.9 s is scaled by 0.7 for Fastloader and 0.6 for the power-up, giving
    // 0.798 s.
    EXPECT_NEAR(P().weapon.reloadLeft, 1.9f * 0.7f * 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(P().weapon.reloadDuration, P().weapon.reloadLeft);
    // A running reload restarts, unless an overdraft perk is owned.
    P().weapon.reloadLeft = 0.1f;
    PLAYER_StartReload();
    // A call during a running reload starts it again at the full length.
    EXPECT_GT(P().weapon.reloadLeft, 0.5f);
    Own(PERK_REGRESSION_BULLETS);
    P().weapon.reloadLeft = 0.1f;
    PLAYER_StartReload();
    // With PERK_REGRESSION_BULLETS owned, the running reload keeps its 0.1 s.
    EXPECT_FLOAT_EQ(P().weapon.reloadLeft, 0.1f);
}

TEST_F(PlayerFireTest, RegressionBulletsShootThroughAReloadForExperience) {
    WEAPON_GiveToPlayer(0, 1);
    Own(PERK_REGRESSION_BULLETS);
    P().experience = 1000;
    P().weapon.ammo = 0;
    P().weapon.reloadLeft = 1.0f;
    P().weapon.reloading = 1;
    Hold(4);
    PLAYER_Update();
    EXPECT_EQ(Count(g_projectiles, MAX_PROJECTILES), 1);
    EXPECT_EQ(P().experience, 1000 - 240); // reload 1.2 s x 200
    // At the weapon's normal interval only.
    PLAYER_Update();
    // The second frame falls inside the shot interval, so no new projectile appears.
    EXPECT_EQ(Count(g_projectiles, MAX_PROJECTILES), 1);
    // Experience never goes below 0, and at 0 the overdraft stops.
    P().experience = 100;
    P().weapon.shotCooldown = 0;
    PLAYER_Update();
    // 100 minus 240 is clamped at 0.
    EXPECT_EQ(P().experience, 0);
    P().weapon.shotCooldown = 0;
    PLAYER_Update();
    // The shot before this frame makes two. At 0 experience this frame adds none.
    EXPECT_EQ(Count(g_projectiles, MAX_PROJECTILES), 2);
    // Flame weapons cost reload time x 4.
    WEAPON_GiveToPlayer(0, 8);
    P().experience = 1000;
    P().weapon.reloadLeft = 1.0f;
    PLAYER_Update();
    EXPECT_EQ(P().experience, 1000 - 8);
}

TEST_F(PlayerFireTest, AmmunitionWithinPaysInHealth) {
    WEAPON_GiveToPlayer(0, 1);
    Own(PERK_AMMUNITION_WITHIN);
    P().experience = 10;
    P().weapon.reloadLeft = 1.0f;
    P().actor.health = 50;
    Hold(4);
    PLAYER_Update();
    // With Ammunition Within, one shot during the reload costs 1 health, leaves experience alone
    // and marks the player as hurt.
    EXPECT_FLOAT_EQ(P().actor.health, 49);
    EXPECT_EQ(P().experience, 10);
    EXPECT_EQ(g_playerHasBeenHurt, 1);
}

TEST_F(PlayerFireTest, SharpshooterAndFastshot) {
    WEAPON_GiveToPlayer(0, 2);
    Own(PERK_SHARPSHOOTER);
    Own(PERK_FASTSHOT);
    P().aimSpread = 0.3f;
    Hold(4);
    PLAYER_Update();
    // Sharpshooter holds the spread at 0.02 even right after a shot from 0.3.
    EXPECT_FLOAT_EQ(P().aimSpread, 0.02f);
    // The expected interval is weapon 2's 0.117 s scaled by 0.88 and by 1.05.
    EXPECT_NEAR(P().weapon.shotCooldown, 0.117f * 0.88f * 1.05f, 1e-6f);
}

TEST_F(PlayerFireTest, AlternateWeaponSwapsOnceThenEvery200ms) {
    Own(PERK_ALTERNATE_WEAPON);
    WEAPON_GiveToPlayer(0, 3);
    // The alternate slot holds weapon 2 with a 25-round clip, swapped in by the reload key.
    P().altWeapon = {2, 25, 0, 25, 0, 0, 1.2f};
    const int reloadKey = g_config.reloadKey;
    engine.codesDown.insert(reloadKey);
    PLAYER_Update();
    EXPECT_EQ(P().weapon.weaponId, 2);
    EXPECT_EQ(P().altWeapon.weaponId, 3);
    // A swap leaves the incoming weapon a 0.1 s cooldown before it can fire.
    EXPECT_NEAR(P().weapon.shotCooldown, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(P().weapon.reloadLeft, 0); // the reload key starts no reload with the perk
    Frames(9);                                 // 180 ms more: not yet
    EXPECT_EQ(P().weapon.weaponId, 2);
    PLAYER_Update(); // 200 ms held
    EXPECT_EQ(P().weapon.weaponId, 3);
    // Letting go and pressing again swaps at once.
    engine.codesDown.erase(reloadKey);
    // Releasing the key for one frame resets the hold timer, so the next press swaps on its first
    // frame.
    PLAYER_Update();
    engine.codesDown.insert(reloadKey);
    PLAYER_Update();
    EXPECT_EQ(P().weapon.weaponId, 2);
}

TEST_F(PlayerFireTest, AnxiousLoaderReadsAClickOnlyWhileReloading) {
    P().weapon.reloadLeft = 0.5f;
    EXPECT_FALSE(PLAYER_WantsClick()); // no perk: the click is left for the level-up sign
    Own(PERK_ANXIOUS_LOADER);
    EXPECT_TRUE(PLAYER_WantsClick());
    g_playerClicked = true;
    PLAYER_Update();
    // A click takes 0.05 s off the reload, on top of the frame's own 0.02 s.
    EXPECT_NEAR(P().weapon.reloadLeft, 0.5f - 0.05f - 0.02f, 1e-6f);
    // The update consumes the click.
    EXPECT_FALSE(g_playerClicked);
    // A click that would end the reload lets it end on this frame.
    P().weapon.reloadLeft = 0.03f;
    P().weapon.ammo = 0;
    g_playerClicked = true;
    PLAYER_Update();
    EXPECT_FLOAT_EQ(P().weapon.reloadLeft, 0);
    EXPECT_FLOAT_EQ(P().weapon.ammo, P().weapon.clipSize);
    // With the reload over, clicks are no longer wanted.
    EXPECT_FALSE(PLAYER_WantsClick());
    P().actor.health = 0;
    P().weapon.reloadLeft = 0.5f;
    // A dead player never wants a click, even while a reload remains.
    EXPECT_FALSE(PLAYER_WantsClick());
}

TEST_F(PlayerFireTest, HotTemperedBurstsAndRedrawsItsInterval) {
    Own(PERK_HOT_TEMPERED);
    // 1.39 + 0.02 = 1.41 passes the 1.4 s interval, so this frame fires the burst and 0.01 s
    // carries over.
    P().hotTemperedTimer = 1.39f;
    CRT_Srand(99);
    // Mirrors the seed to predict the redrawn interval, which is 2 plus a draw % 8, so 2 to 9 s.
    RandState r{99};
    PLAYER_Update();
    ASSERT_EQ(Count(g_projectiles, MAX_PROJECTILES), 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(g_projectiles[k].type, k % 2 ? 9 : 11);
        // The burst's eight shots are spaced π/4 apart around the full circle, alternating types
        // 11 and 9.
        EXPECT_NEAR(g_projectiles[k].angle, k * kPi / 4, 1e-5f);
        EXPECT_FLOAT_EQ(g_projectiles[k].pos[0], 512);
    }
    EXPECT_NEAR(P().hotTemperedTimer, 1.41f - 1.4f, 1e-5f);
    EXPECT_FLOAT_EQ(g_hotTemperedInterval, 2.0f + static_cast<float>(RAND_Next(r) % 8));
}

class PlayerFireSoundTest : public PlayerSoundFixture {
  protected:
    void SetUp() override {
        PlayerSoundFixture::SetUp();
        LoadSounds({&sfx_flamer_fire_01, &sfx_flamer_fire_02, &sfx_pistol_fire, &sfx_pistol_reload});
        // The weapon rows read the sample ids when the table is built, so it is rebuilt after the
        // samples have ids.
        WEAPON_InitTable(); // the rows read the sample ids
    }
};

TEST_F(PlayerFireSoundTest, FireSoundsAndTheirVariants) {
    // The flamer's two sounds: the variant draw comes after the aim disc's two.
    for (int variant : {0, 1}) {
        SetUp();
        WEAPON_GiveToPlayer(0, 8);
        Hold(4);
        uint32_t seed = 1;
        // Searches upward for the first seed whose third draw has the parity that selects this
        // variant. The first two draws go to the aim disc.
        for (;; ++seed) {
            RandState r{seed};
            RAND_Next(r), RAND_Next(r);
            if (RAND_Next(r) % 2 == variant) break;
        }
        CRT_Srand(seed);
        PLAYER_Update();
        // Played reads the sample cooldown that starting a voice sets.
        EXPECT_EQ(Played(sfx_flamer_fire_01), variant == 0);
        EXPECT_EQ(Played(sfx_flamer_fire_02), variant == 1);
        TearDown();
    }
    SetUp();
    // The pistol's shot, and its reload sample once the clip runs dry.
    WEAPON_GiveToPlayer(0, 1);
    // Starts the reload sample's cooldown at 0, so only a reload on this frame can make it count
    // as played.
    sampleCooldown[sfx_pistol_reload] = 0;
    // With one round left, the shot empties the clip, which starts the reload and its sample on
    // the same frame.
    P().weapon.ammo = 1;
    Hold(4);
    PLAYER_Update();
    EXPECT_TRUE(Played(sfx_pistol_fire));
    EXPECT_TRUE(Played(sfx_pistol_reload));
    EXPECT_FALSE(Played(sfx_flamer_fire_01));
}

} // namespace
