// The Survival director (edge spawns by time, waves by level, the secret
// weapons) and the Rush spawner, run with a fixed seed.
#include "unit/game/creature_ai_fixture.h"

#include "game/bonuses.h"
#include "game/effects.h"
#include "game/projectiles.h"
#include "game/weapons.h"

#include <cstring>
#include <vector>

namespace {

// Runs the directors in Survival mode (gameMode 1) with fixed 20 ms frames. The weapon table is
// built for the tests that check weapon grants.
class DirectorTest : public CreatureAiTest {
  protected:
    void SetUp() override {
        CreatureAiTest::SetUp();
        WEAPON_InitTable();
        g_config.gameMode = 1;
        g_frameMs = 20;
        g_frameDt = 0.02f;
    }
    void TearDown() override {
        WEAPON_ClearTable();
        CreatureAiTest::TearDown();
    }

    // Indices of the active ordinary records, in table order. The spare record is not examined.
    static std::vector<int> Active() {
        std::vector<int> v;
        for (int i = 0; i < MAX_CREATURES; ++i)
            if (g_creatures[i].active) v.push_back(i);
        return v;
    }
};

// The first call spawns at once. Its draws come in this order: a two-bit side, a position along
// that side, the record's phase seed, and a 0 to 9 roll that picks type 2 nine times in ten. A
// last five-bit roll of exactly 2 forces type 3.
TEST_F(DirectorTest, SurvivalFirstCreatureArrivesAtOnceAtARandomEdgeThenEveryHalfSecond) {
    CRT_Srand(4242);
    RandState ref{4242};
    const int side = RAND_Next(ref) & 3;
    const float along = static_cast<float>(RAND_Next(ref) % 1024);
    RAND_Next(ref); // the record's phase seed
    const int r = RAND_Next(ref) % 10;
    int type = r < 9 ? 2 : 3;
    if ((RAND_Next(ref) & 0x1F) == 2) type = 3;
    // Sides 0 to 3 put the creature at y -40, y 1064, x -40 or x 1064, which is 40 units outside
    // the 1024-unit world.
    const float want[4][2] = {{along, -40}, {along, 1064}, {-40, along}, {1064, along}};

    SURV_UpdateDirector();
    ASSERT_EQ(Active().size(), 1u);
    const Actor& a = g_creatures[0];
    EXPECT_EQ(a.pos[0], want[side][0]);
    EXPECT_EQ(a.pos[1], want[side][1]);
    EXPECT_EQ(a.creatureType, type);
    EXPECT_EQ(a.lifePhase, 16);
    EXPECT_EQ(a.maxHealth, a.health);
    EXPECT_GE(a.size, 44);
    // The timer was reloaded to 500 and this frame's 20 ms taken off, leaving 480. The quest clock
    // moved by one frame.
    EXPECT_EQ(g_spawnTimerMs, 480);
    EXPECT_EQ(g_questTimeMs, 20);

    // 500 ms apart at the start of a game: 20 ms frames, the next at frame 26.
    for (int frame = 2; frame <= 25; ++frame)
        SURV_UpdateDirector();
    EXPECT_EQ(Active().size(), 1u);
    SURV_UpdateDirector();
    EXPECT_EQ(Active().size(), 2u);
}

TEST_F(DirectorTest, TwoPlayersDoubleTheSurvivalRate) {
    g_config.playerCount = 2;
    for (int frame = 0; frame < 26; ++frame)
        SURV_UpdateDirector();
    EXPECT_EQ(Active().size(), 3u) << "frames 1, 13 and 26";
}

// Late in a run the computed interval reaches zero or below. It is raised to 1, and the further
// below zero it goes, the more creatures a single 1 ms frame spawns.
TEST_F(DirectorTest, LateSurvivalIntervalsSpawnExtraCreatures) {
    struct Case {
        int32_t runMs;
        size_t spawned;
        int32_t timerAfter;
    } cases[] = {
        {899999, 1, 0}, // interval 1
        {900000, 1, 0}, // interval 0, raised to 1
        {905400, 3, 0}, // interval -3: two extra, then 1
        {909000, 4, 0}, // interval -5: three extra, then 1
    };
    g_frameMs = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runMs);
        // The tables are reset for each case, so Active counts only that case's spawns.
        CREATURE_InitTables();
        g_spawnTimerMs = 0;
        g_currentScore.timeMs = c.runMs;
        SURV_UpdateDirector();
        EXPECT_EQ(Active().size(), c.spawned);
        EXPECT_EQ(g_spawnTimerMs, c.timerAfter);
    }
}

// Waves follow player 0's level. Level 4 starts none, and a jump to level 11 runs every stage up
// to 3 in a single call.
TEST_F(DirectorTest, WavesOfSeveralStagesCanArriveInOneFrame) {
    g_frameMs = 0; // no edge spawns
    g_players[0].level = 4;
    SURV_UpdateDirector();
    EXPECT_EQ(g_survivalWaveStage, 0);
    g_players[0].level = 11;
    SURV_UpdateDirector();
    EXPECT_EQ(g_survivalWaveStage, 3);
    // Two guarded formations of nine, the big one and twelve small ones.
    EXPECT_EQ(Active().size(), 2u * 9 + 1 + 12);
    // The twelve small ones are type 4 and start at x 1088, past the right edge.
    int atRight = 0;
    for (int i : Active())
        atRight += g_creatures[i].pos[0] == 1088 && g_creatures[i].creatureType == 4;
    EXPECT_EQ(atRight, 12);
    SURV_UpdateDirector();
    EXPECT_EQ(g_survivalWaveStage, 3) << "each stage comes once";
}

// A single unhurt player still holding the pistol gets the Shrinkifier once the run passes 64000
// ms. Each other row blocks the grant in one way, and g_secretWeaponGiven is then expected to be
// 1.
TEST_F(DirectorTest, ShrinkifierForAPatientPistolPlayer) {
    struct Case {
        const char* name;
        int players;
        int32_t weapon;
        uint8_t hurt;
        int32_t runMs;
        int32_t want;
    } cases[] = {
        {"pistol after 64 s", 1, WEAPON_PISTOL, 0, 64001, WEAPON_SHRINKIFIER},
        {"not yet", 1, WEAPON_PISTOL, 0, 64000, WEAPON_PISTOL},
        {"hurt", 1, WEAPON_PISTOL, 1, 70000, WEAPON_PISTOL},
        {"another weapon", 1, WEAPON_SHOTGUN, 0, 70000, WEAPON_SHOTGUN},
        {"two players", 2, WEAPON_PISTOL, 0, 70000, WEAPON_PISTOL},
    };
    g_frameMs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The director and game state are reset for each case, so no grant or marker carries over.
        SURV_ResetDirector();
        CREATURE_ResetGameState();
        g_config.playerCount = c.players;
        g_players[0].weapon.weaponId = c.weapon;
        g_playerHasBeenHurt = c.hurt;
        g_currentScore.timeMs = c.runMs;
        SURV_UpdateDirector();
        EXPECT_EQ(g_players[0].weapon.weaponId, c.want);
        EXPECT_EQ(g_secretWeaponGiven, c.want == WEAPON_SHRINKIFIER ? WEAPON_SHRINKIFIER : 1);
    }
    // A secret cancelled by another weapon stays cancelled.
    SURV_ResetDirector();
    CREATURE_ResetGameState();
    g_config.playerCount = 1;
    g_players[0].weapon.weaponId = WEAPON_SHOTGUN;
    SURV_UpdateDirector();
    g_players[0].weapon.weaponId = WEAPON_PISTOL;
    SURV_UpdateDirector();
    EXPECT_EQ(g_players[0].weapon.weaponId, WEAPON_PISTOL);
}

// Three kills are made close together early in the run. Player 0 stands 15 px from their centroid
// with health 10 and has not fired, so gets the Blade Gun, and the grant also marks the player as
// having fired.
TEST_F(DirectorTest, BladeGunForStandingHurtAmongTheFirstThreeKills) {
    g_frameMs = 0;
    g_currentScore.timeMs = 1000;
    for (int k = 0; k < 3; ++k) {
        Make(k, 500.0f + 10 * k, 500);
        CREATURE_Kill(k, true);
    }
    ASSERT_EQ(g_playerHasFired, 0);
    g_players[0].actor.pos[0] = 510 + 15; // 15 px from the centroid (510, 500)
    g_players[0].actor.pos[1] = 500;
    g_players[0].actor.health = 10;
    SURV_UpdateDirector();
    EXPECT_EQ(g_players[0].weapon.weaponId, WEAPON_BLADE_GUN);
    EXPECT_EQ(g_secretWeaponGiven, WEAPON_BLADE_GUN);
    EXPECT_EQ(g_playerHasFired, 1);

    // Too healthy, or having fired since, gives nothing.
    for (int variant = 0; variant < 2; ++variant) {
        SURV_ResetDirector();
        g_players[0].weapon.weaponId = WEAPON_PISTOL;
        g_players[0].actor.health = variant == 0 ? 15 : 10;
        g_playerHasFired = variant == 1;
        SURV_UpdateDirector();
        EXPECT_EQ(g_players[0].weapon.weaponId, WEAPON_PISTOL) << variant;
    }
}

// With the console open, neither director spawns, advances its clock or starts a wave, even at
// level 40. Only the Rush weapon hand-out still happens.
TEST_F(DirectorTest, NothingMovesWhileTheConsoleIsOpen) {
    CON_SetOpen(g_console, true);
    g_players[0].level = 40;
    for (int frame = 0; frame < 10; ++frame) {
        SURV_UpdateDirector();
        RUSH_UpdateSpawner();
    }
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(g_questTimeMs, 0);
    EXPECT_EQ(g_survivalWaveStage, 0);
    EXPECT_EQ(g_players[1].weapon.weaponId, 2) << "Rush still hands out its rifle";
    EXPECT_EQ(g_players[1].weapon.ammo, 30);
}

// Rush counts its own timer down by the frame time and spawns a pair whenever the timer drops
// below zero. Each pair adds 250 ms: -100 becomes 150, and -50 becomes 200.
TEST_F(DirectorTest, RushSpawnsPairsByItsClock) {
    g_config.gameMode = 2;
    g_frameMs = 100;
    g_currentScore.timeMs = 100000;
    // Records left by earlier occupants.
    for (int i = 0; i < 4; ++i) {
        g_creatures[i].link = 777;
        g_creatures[i].hitFlash = 5;
    }
    RUSH_UpdateSpawner(); // -100: a pair, then 150
    EXPECT_EQ(Active().size(), 2u);
    RUSH_UpdateSpawner(); // 50
    EXPECT_EQ(Active().size(), 2u);
    RUSH_UpdateSpawner(); // -50: a pair, then 200
    ASSERT_EQ(Active().size(), 4u);
    EXPECT_EQ(g_spawnTimerMs, 200);

    // Record 0 enters at x 1088 and record 1 at x -64. Their y is 512 plus 256 times the cosine or
    // sine of 100, the run time in seconds.
    const Actor& right = g_creatures[0];
    const Actor& left = g_creatures[1];
    EXPECT_EQ(right.pos[0], 1088);
    EXPECT_NEAR(right.pos[1], 512 + std::cos(100.0f) * 256, 0.01);
    EXPECT_EQ(right.creatureType, 2);
    EXPECT_EQ(right.aiMode, 7);
    EXPECT_EQ(right.flags, 0u);
    // Speed, health and size grow linearly with the run time t in ms: 2.5 + 0.00001 t, 10 + 0.0001
    // t and 47 + 0.00001 t. The left creature is 1.4 times faster and carries CF_STOP_AND_GO.
    EXPECT_FLOAT_EQ(right.speed, 100000 * 0.00001f + 2.5f);
    EXPECT_FLOAT_EQ(right.health, 100000 * 0.0001f + 10);
    EXPECT_FLOAT_EQ(right.size, 100000 * 0.00001f + 47);
    EXPECT_EQ(left.pos[0], -64);
    EXPECT_NEAR(left.pos[1], 512 + std::sin(100.0f) * 256, 0.01);
    EXPECT_EQ(left.creatureType, 3);
    EXPECT_EQ(left.flags, static_cast<uint32_t>(CF_STOP_AND_GO));
    EXPECT_FLOAT_EQ(left.speed, (100000 * 0.00001f + 2.5f) * 1.4f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g_creatures[i].link, 0) << i;
        EXPECT_EQ(g_creatures[i].hitFlash, 0) << i;
        EXPECT_EQ(g_creatures[i].tint[1], 1) << "green is full from the first millisecond";
    }
    EXPECT_EQ(g_players[0].weapon.weaponId, 2);
}

// The same seed and frames give the same world: Survival feeding the
// creature update for a minute of game time, twice.
TEST_F(DirectorTest, SurvivalWithCreaturesReplays) {
    // Each replay resets every table and pool and fixes the seed. It then runs 3000 frames of
    // creature updates and the director, and every seventh frame deals 30 bullet damage to the
    // creature nearest player 0. The digest is the raw bytes of the creature table followed by
    // player 0's experience.
    auto run = [&](std::vector<uint8_t>& digest) {
        CREATURE_InitTables();
        CREATURE_FillTypes();
        PLAYER_ResetAll();
        SURV_ResetDirector();
        CREATURE_ResetGameState();
        DECAL_Reset();
        BONUS_Reset();
        FX_InitPool();
        PROJECTILE_ClearAll();
        ROCKET_ClearAll();
        g_currentScore = {};
        g_creatureUpdateCount = 0;
        CRT_Srand(99);
        for (int frame = 0; frame < 3000; ++frame) {
            g_currentScore.timeMs += g_frameMs;
            CREATURE_UpdateAll();
            if (frame % 7 == 0) {
                // Shots now and then, from the player's side.
                const int32_t hit = CREATURE_FindNearest(g_players[0].actor.pos, -1, 0);
                const float push[2] = {0.5f, 0.5f};
                if (g_creatures[hit].active) CREATURE_Damage(hit, 30, DAMAGE_BULLET, push);
            }
            SURV_UpdateDirector();
            // Stamps are never baked in this loop, so the queue is emptied once it holds more than
            // 40.
            if (g_corpseStampCount > 40) DECAL_Reset();
        }
        digest.assign(reinterpret_cast<const uint8_t*>(g_creatures),
                      reinterpret_cast<const uint8_t*>(g_creatures) + sizeof(g_creatures));
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&g_players[0].experience);
        digest.insert(digest.end(), p, p + sizeof(int32_t));
    };
    std::vector<uint8_t> first, second;
    run(first);
    // The first run must actually kill creatures and earn experience, otherwise equal digests
    // would show little.
    EXPECT_GT(g_currentScore.frags, 10);
    EXPECT_GT(g_players[0].experience, 0);
    run(second);
    EXPECT_EQ(first, second);
}

} // namespace
