// Hits on a player through the Shield and the defensive perks, with the
// sounds they play, and the drawing of living and dead players.
#include "unit/game/player_fixture.h"

#include "core/textures.h"
#include "support/restore_value.h"

#include <functional>

namespace {

// Loads the pain, death and revenge sounds so each case can tell which of them PLAYER_Damage
// triggered.
class PlayerDamageTest : public PlayerSoundFixture {
  protected:
    void SetUp() override {
        PlayerSoundFixture::SetUp();
        LoadSounds({&sfx_trooper_inPain_01, &sfx_trooper_inPain_02, &sfx_trooper_inPain_03,
                    &sfx_trooper_die_01, &sfx_trooper_die_02, &sfx_explosion_large, &sfx_shockwave});
    }
    // Any of the three pain variants counts, since the variant is chosen by a draw.
    static bool PainPlayed() {
        return Played(sfx_trooper_inPain_01) || Played(sfx_trooper_inPain_02) ||
               Played(sfx_trooper_inPain_03);
    }
    static bool DeathPlayed() { return Played(sfx_trooper_die_01) || Played(sfx_trooper_die_02); }
    // Final Revenge is recognised only when both the large explosion and the shockwave play.
    static bool RevengePlayed() { return Played(sfx_explosion_large) && Played(sfx_shockwave); }
};

// The first seed from 1 whose draws satisfy `want`.
uint32_t SeedWhere(const std::function<bool(RandState&)>& want) {
    // Tries seeds from 1 upward and never gives up, so each predicate must be satisfiable by some
    // seed.
    for (uint32_t seed = 1;; ++seed) {
        RandState r{seed};
        if (want(r)) return seed;
    }
}

enum class Sound { None, Pain, Death, Revenge };

// One hit on player 0: perks owned, health, damage, shield timer, a predicate that chooses the
// seed, and the expected health, sound and knock.
struct DamageCase {
    const char* name;
    std::vector<int32_t> perks;
    float health, amount, shield;
    std::function<bool(RandState&)> draws; // picks the seed
    float healthAfter;
    Sound sound;
    bool knocked; // heading and spread moved
};

TEST_F(PlayerDamageTest, PerkCases) {
    auto any = [](RandState&) { return true; };
    // Builds a predicate on the first draw: whether it divides by n must equal zero. For example,
    // firstMod(3, true) asks for a first draw divisible by 3, which makes Ninja dodge.
    auto firstMod = [](int n, bool zero) {
        return [n, zero](RandState& r) { return (RAND_Next(r) % n == 0) == zero; };
    };
    // Thick Skinned scales 10 damage to 6.66, so health is expected at 93.34 within 1e-4. A dodge
    // keeps the pain sound but skips the knock. Unstoppable takes the damage without a knock.
    const DamageCase cases[] = {
        {"plain hit", {}, 100, 10, 0, any, 90, Sound::Pain, true},
        {"shield absorbs", {}, 100, 10, 1, any, 100, Sound::None, false},
        {"thick skinned", {PERK_THICK_SKINNED}, 100, 10, 0, any, 100 - 6.66f, Sound::Pain, true},
        {"ninja dodges", {PERK_NINJA}, 100, 10, 0, firstMod(3, true), 100, Sound::Pain, false},
        {"ninja hit", {PERK_NINJA}, 100, 10, 0, firstMod(3, false), 90, Sound::Pain, true},
        {"dodger dodges", {PERK_DODGER}, 100, 10, 0, firstMod(5, true), 100, Sound::Pain, false},
        {"ninja rolls over dodger",
         {PERK_NINJA, PERK_DODGER},
         100,
         10,
         0,
         [](RandState& r) {
             // Divisible by 5 would let Dodger dodge, but not divisible by 3 means Ninja fails.
             // The hit lands, so with both perks only Ninja's roll on this draw counts.
             int d = RAND_Next(r);
             return d % 5 == 0 && d % 3 != 0;
         },
         90,
         Sound::Pain,
         true},
        {"highlander shrugs", {PERK_HIGHLANDER}, 100, 10, 0, firstMod(10, false), 100, Sound::Pain, true},
        // Exactly 0: dead, but with the pain sound, no death sound and no revenge.
        {"highlander fells",
         {PERK_HIGHLANDER, PERK_FINAL_REVENGE},
         100,
         10,
         0,
         firstMod(10, true),
         0,
         Sound::Pain,
         true},
        {"killing hit", {}, 5, 10, 0, any, -5, Sound::Death, true},
        {"final revenge", {PERK_FINAL_REVENGE}, 5, 10, 0, any, -5, Sound::Revenge, true},
        {"unstoppable", {PERK_UNSTOPPABLE}, 100, 10, 0, any, 90, Sound::Pain, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh fixture state and ends with TearDown. The SetUp after the
        // loop leaves the state the fixture's own TearDown expects.
        SetUp();
        for (int32_t perk : c.perks)
            Own(perk);
        P().actor.health = c.health;
        P().shieldTimer = c.shield;
        // Reference values: a knock must change both the heading and the spread.
        P().actor.heading = 1.0f;
        P().aimSpread = 0.1f;
        // A knock of exactly 0 (draw 50) would hide the knock: avoid it.
        const uint32_t seed = SeedWhere([&](RandState& r) {
            // The case predicate runs on a copy, so r still starts at the first draw when the four
            // knock draws are checked.
            RandState copy = r;
            if (!c.draws(copy)) return false;
            for (int i = 0; i < 4; ++i)
                if (RAND_Next(r) % 100 == 50) return false;
            return true;
        });
        CRT_Srand(seed);
        PLAYER_Damage(0, c.amount);
        // Set for every case, including hits absorbed by the shield or dodged.
        EXPECT_EQ(g_playerHasBeenHurt, 1);
        EXPECT_NEAR(P().actor.health, c.healthAfter, 1e-4f);
        EXPECT_EQ(PainPlayed(), c.sound == Sound::Pain);
        EXPECT_EQ(DeathPlayed(), c.sound == Sound::Death);
        EXPECT_EQ(RevengePlayed(), c.sound == Sound::Revenge);
        EXPECT_EQ(P().actor.heading != 1.0f, c.knocked);
        EXPECT_EQ(P().aimSpread != 0.1f, c.knocked);
        EXPECT_EQ(bonusShotsActive, 0);
        TearDown();
    }
    SetUp();
}

// A hit on a corpse moves lifePhase from 3 to 3 - 28 × 0.02 = 2.44 and does nothing else: no
// sound, no Final Revenge and no knock.
TEST_F(PlayerDamageTest, HitsOnTheDeadOnlyShortenTheCorpse) {
    Own(PERK_FINAL_REVENGE);
    P().actor.health = -5;
    P().actor.lifePhase = 3;
    P().actor.heading = 1;
    PLAYER_Damage(0, 10);
    EXPECT_NEAR(P().actor.lifePhase, 3 - 28 * 0.02f, 1e-5f);
    EXPECT_FALSE(PainPlayed() || DeathPlayed() || RevengePlayed());
    EXPECT_FLOAT_EQ(P().actor.heading, 1);
}

TEST_F(PlayerDamageTest, BadlyHurtPlayersMayStartBleeding) {
    // Draws: pain sound, knock, then the bleeding roll.
    const uint32_t bleeds = SeedWhere([](RandState& r) {
        RAND_Next(r), RAND_Next(r);
        return (RAND_Next(r) & 7) == 3;
    });
    // 25 - 10 leaves 15, under 20, so the roll is made with the chosen seed, and the timer must
    // read 0 afterwards.
    P().actor.health = 25;
    CRT_Srand(bleeds);
    PLAYER_Damage(0, 10);
    EXPECT_FLOAT_EQ(P().bleedTimer, 0);
    P().bleedTimer = 100;
    P().actor.health = 35; // above 20 after the hit: no roll
    CRT_Srand(bleeds);
    PLAYER_Damage(0, 10);
    EXPECT_FLOAT_EQ(P().bleedTimer, 100);

    // A bleeding player below 20 sprays and spills blood every second.
    LoadSounds({&sfx_bloodSpill_01, &sfx_bloodSpill_02});
    P().actor.health = 15;
    // Updates take the timer from 0.03 to 0.01. The next update runs it out, so it restarts at 1.0
    // and plays exactly one of the two spill sounds.
    P().bleedTimer = 0.03f;
    PLAYER_Update();
    EXPECT_FLOAT_EQ(P().bleedTimer, 0.01f);
    EXPECT_FALSE(Played(sfx_bloodSpill_01) || Played(sfx_bloodSpill_02));
    PLAYER_Update();
    EXPECT_FLOAT_EQ(P().bleedTimer, 1.0f);
    EXPECT_NE(Played(sfx_bloodSpill_01), Played(sfx_bloodSpill_02));
}

// --- drawing ---

constexpr int kBody = 7, kParticles = 8, kMuzzle = 9;

// Registers the textures the draw code looks up and sets the camera offset to (10, -20). The
// RestoreValue members are built with the fixture, before SetUp changes these globals, so they
// hold the earlier values and can put them back.
class PlayerDraw : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        engine.textures["game\\muzzleFlash.jpg"] = kMuzzle;
        g_creatureTypes[5].texture = kBody;
        g_texParticles = kParticles;
        g_worldAlpha = 1;
        g_hidePlayers = false;
        g_timeSeconds = 0;
        g_cameraX = 10, g_cameraY = -20;
    }
    // Quads record a corner and a size, so centres are derived to compare positions.
    static float CentreX(const PlayerFakeEngine::Quad& q) { return q.x + q.w / 2; }
    static float CentreY(const PlayerFakeEngine::Quad& q) { return q.y + q.h / 2; }

    testsupport::RestoreValue<float> worldAlpha_{g_worldAlpha};
    testsupport::RestoreValue<bool> hidePlayers_{g_hidePlayers};
};

// Five quads in order: legs shadow, torso shadow, legs, torso and muzzle flash. The expected
// centre is 512 plus the camera offset on each axis.
TEST_F(PlayerDraw, ALivingPlayerShadowsLegsTorsoAndFlash) {
    P().actor.heading = 0.5f;
    P().aimAngle = kPi / 2; // aiming right
    P().actor.animPhase = 3.6f;
    P().muzzleFlash = 0.5f;
    PLAYER_Draw();
    const auto& q = engine.quads;
    ASSERT_EQ(q.size(), 5u);
    const float x = 512 + 10, y = 512 - 20;
    // Shadows: legs then torso, darkening blend, offset by one pixel.
    for (int i : {0, 1}) {
        EXPECT_EQ(q[i].texture, kBody);
        EXPECT_EQ(q[i].src, BLEND_ZERO);
        EXPECT_EQ(q[i].dest, BLEND_INVSRCALPHA);
        EXPECT_FLOAT_EQ(q[i].rgba[3], 0.35f);
    }
    EXPECT_EQ(q[0].frame, 4);
    // Shadows are slightly larger than the 48 px body: 1.02 for the legs and 1.03 for the torso.
    EXPECT_NEAR(q[0].w, 48 * 1.02f, 1e-4f);
    EXPECT_NEAR(CentreX(q[0]), x + 1, 1e-4f);
    EXPECT_FLOAT_EQ(q[0].rotation, 0.5f);
    EXPECT_EQ(q[1].frame, 20);
    EXPECT_NEAR(q[1].w, 48 * 1.03f, 1e-4f);
    // Legs, then the torso pushed back 12 x 0.5 px against the aim.
    EXPECT_EQ(q[2].frame, 4);
    EXPECT_EQ(q[2].src, BLEND_SRCALPHA);
    EXPECT_NEAR(CentreX(q[2]), x, 1e-4f);
    EXPECT_EQ(q[3].frame, 20);
    // Aiming right at π/2 puts the pushed-back torso 6 px left of the legs.
    EXPECT_NEAR(CentreX(q[3]), x - 6, 1e-4f);
    EXPECT_NEAR(CentreY(q[3]), y, 1e-4f);
    EXPECT_FLOAT_EQ(q[3].rotation, kPi / 2);
    EXPECT_FLOAT_EQ(q[3].rgba[0], 1); // one player: no tint
    // The pistol's small muzzle flash, 21 - 6 px ahead, additive.
    EXPECT_EQ(q[4].texture, kMuzzle);
    EXPECT_EQ(q[4].src, BLEND_ONE);
    EXPECT_EQ(q[4].dest, BLEND_ONE);
    EXPECT_FLOAT_EQ(q[4].w, 24);
    EXPECT_NEAR(CentreX(q[4]), x + 15, 1e-4f);
    EXPECT_FLOAT_EQ(q[4].rgba[3], 0.4f);
    // After the additive flash, the blend mode is back to normal alpha blending, so later drawing
    // is unaffected.
    EXPECT_EQ(engine.src, BLEND_SRCALPHA);
    EXPECT_EQ(engine.dest, BLEND_INVSRCALPHA);
}

// Weapon 8 adds no flash, so the two players give 5 + 4 quads. Player 0's torso is tinted blue and
// player 1's torso (quad 8) orange, while both players' legs stay white.
TEST_F(PlayerDraw, TwoPlayersAreTintedAndFlameWeaponsShowNoFlash) {
    g_config.playerCount = 2;
    WEAPON_GiveToPlayer(1, 8); // no muzzle flash
    g_currentPlayer = 0;
    PLAYER_Draw();
    g_currentPlayer = 1;
    PLAYER_Draw();
    ASSERT_EQ(engine.quads.size(), 5u + 4u);
    EXPECT_FLOAT_EQ(engine.quads[3].rgba[0], 0.3f);
    EXPECT_FLOAT_EQ(engine.quads[3].rgba[2], 1.0f);
    EXPECT_FLOAT_EQ(engine.quads[2].rgba[0], 1.0f); // legs stay white
    EXPECT_FLOAT_EQ(engine.quads[8].rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(engine.quads[8].rgba[1], 0.55f);
    EXPECT_NEAR(CentreX(engine.quads[7]), 432 + 10, 1e-4f);
}

// An aura from Radioactive, the body, two shield quads and the flash give 8 quads. The aura alpha
// 0.4375 is halved by the world alpha.
TEST_F(PlayerDraw, ShieldAuraAndCorpse) {
    Own(PERK_RADIOACTIVE);
    P().shieldTimer = 0.5f;
    g_worldAlpha = 0.5f;
    PLAYER_Draw();
    auto& q = engine.quads;
    ASSERT_EQ(q.size(), 1u + 4u + 2u + 1u);
    EXPECT_EQ(q[0].texture, kParticles); // aura under everything
    EXPECT_FLOAT_EQ(q[0].w, 100);
    EXPECT_NEAR(q[0].rgba[3], 0.4375f * 0.5f, 1e-6f);
    // Shield: (sin 0 + 1) x 0.25 + 0.5 = 0.75, times the timer below 1, times alpha.
    EXPECT_EQ(q[5].texture, kParticles);
    EXPECT_EQ(q[5].dest, BLEND_ONE);
    EXPECT_NEAR(q[5].rgba[3], 0.4f * 0.75f * 0.5f * 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(q[5].w, 35);
    EXPECT_FLOAT_EQ(q[6].w, 48);

    // A dead player: the aura and the corpse with its shadow, settling frame by frame.
    q.clear();
    P().actor.health = 0;
    P().actor.lifePhase = 8;
    PLAYER_Draw();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[1].frame, 42);
    EXPECT_EQ(q[2].frame, 42);
    EXPECT_EQ(q[2].src, BLEND_SRCALPHA);
    q.clear();
    P().actor.lifePhase = -3;
    PLAYER_Draw();
    EXPECT_EQ(q[2].frame, 52);
}

// Either hiding players or a world alpha of 0 suppresses every quad.
TEST_F(PlayerDraw, NothingWhileHiddenOrTheWorldIsTransparent) {
    g_hidePlayers = true;
    PLAYER_Draw();
    g_hidePlayers = false;
    g_worldAlpha = 0;
    PLAYER_Draw();
    EXPECT_TRUE(engine.quads.empty());
}

} // namespace
