/*
 * Tests the player records: their start values, key bindings kept when no settings file exists,
 * the reset that begins a game, hit-testing a point against the players, the experience thresholds
 * and level-ups. Every test runs on GameRecordsTest under the name PlayerTest, and tests that need
 * a started game call PLAYER_ResetAll first. Level-ups read only player 0's experience and raise
 * only player 0's level.
 */
#include "unit/game/game_fixture.h"

#include "support/temp_files.h"

namespace {

using PlayerTest = GameRecordsTest;

// Checks each field on its own so a failure names the field; floats use EXPECT_FLOAT_EQ, which
// allows a few units in the last place.
void ExpectSlot(const WeaponSlot& got, const WeaponSlot& want) {
    EXPECT_EQ(got.weaponId, want.weaponId);
    EXPECT_FLOAT_EQ(got.clipSize, want.clipSize);
    EXPECT_EQ(got.reloading, want.reloading);
    EXPECT_FLOAT_EQ(got.ammo, want.ammo);
    EXPECT_FLOAT_EQ(got.reloadLeft, want.reloadLeft);
    EXPECT_FLOAT_EQ(got.shotCooldown, want.shotCooldown);
    EXPECT_FLOAT_EQ(got.reloadDuration, want.reloadDuration);
}

// Reads the records as the fixture leaves them, with no reset: health 0 and weapon 0, while -1
// marks no move target, no aimed creature and no link.
TEST_F(PlayerTest, ProgramStartValues) {
    for (const Player& p : g_players) {
        EXPECT_EQ(p.level, 1);
        EXPECT_FLOAT_EQ(p.weapon.clipSize, 30);
        EXPECT_FLOAT_EQ(p.moveTarget[0], -1);
        EXPECT_FLOAT_EQ(p.moveTarget[1], -1);
        EXPECT_EQ(p.creatureUnderAim, -1);
        EXPECT_EQ(p.actor.link, -1);
        EXPECT_EQ(p.experience, 0);
        EXPECT_EQ(p.weapon.weaponId, 0);
        EXPECT_FLOAT_EQ(p.actor.health, 0);
    }
}

// An empty temporary directory as base path means CFG_Load finds no settings file, so the bindings
// checked are the presets.
TEST_F(PlayerTest, SettingsFillTheRecordsBindings) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.ok());
    snprintf(g_basePath, sizeof(g_basePath), "%s", dir.path().c_str());
    EXPECT_FALSE(CFG_Load(false)); // no file: the players keep their presets
    EXPECT_EQ(g_players[0].bindings[0], KEY_W);
    EXPECT_EQ(g_players[1].bindings[0], KEY_UP);
    EXPECT_EQ(g_players[1].bindings[4], KEY_RCONTROL);
}

// Every field below is moved off its start value, so each expectation after the reset shows either
// a reset or a deliberate keep.
TEST_F(PlayerTest, ResetAllStartsAGame) {
    WEAPON_InitTable(); // the Pistol: clip 12, reload 1.2 s
    for (Player& p : g_players) {
        p.experience = 5000;
        p.level = 4;
        p.perkCounts[0] = p.perkCounts[127] = 2;
        p.speedTimer = p.shieldTimer = 3;
        p.actor.plagueInfected = 1;
        p.actor.health = -5;
        p.actor.lifePhase = -3;
        // Both slots start with the reloading flag at 1: the reset keeps it in the first slot and
        // clears it in the second.
        p.weapon = {7, 120, 1, 3, 0.5f, 0.1f, 4};
        p.altWeapon = {8, 30, 1, 3, 0.5f, 0.1f, 2};
        p.bindings[3] = 42;
        p.bleedTimer = 2;
    }
    // Only the first and last creatures are marked, so the check shows the reset reaches both ends
    // of the array.
    g_creatures[0].plagueInfected = 1;
    g_creatures[MAX_CREATURES - 1].plagueInfected = 1;
    g_currentPlayer = 1;
    g_cursorX = g_cursorY = 0;

    PLAYER_ResetAll();

    const float start[2][2] = {{512, 512}, {432, 432}};
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        SCOPED_TRACE(i);
        const Player& p = g_players[i];
        EXPECT_FLOAT_EQ(p.actor.pos[0], start[i][0]);
        EXPECT_FLOAT_EQ(p.actor.pos[1], start[i][1]);
        EXPECT_FLOAT_EQ(p.actor.health, 100);
        EXPECT_FLOAT_EQ(p.actor.size, 48);
        EXPECT_FLOAT_EQ(p.actor.speed, 2.0f);
        EXPECT_FLOAT_EQ(p.actor.lifePhase, 16);
        EXPECT_EQ(p.actor.plagueInfected, 0);
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(p.experience, 0);
        EXPECT_EQ(p.perkCounts[0], 0);
        EXPECT_EQ(p.perkCounts[127], 0);
        EXPECT_FLOAT_EQ(p.speedTimer, 0);
        EXPECT_FLOAT_EQ(p.shieldTimer, 0);

        // A pistol with 10 shots and a delay before the first; a reload flag
        // that was running is left alone. The second slot takes the pistol's
        // row of the weapon table.
        ExpectSlot(p.weapon, {1, 10, 1, 10, 0, 0.8f, 1.0f});
        // The second slot matches the Pistol row set up above: clip and ammo 12, reload 1.2 s, no
        // cooldown, not reloading.
        ExpectSlot(p.altWeapon, {1, 12, 0, 12, 0, 0, 1.2f});

        // Bindings survive; the bleeding timer belongs to the new-game reset.
        EXPECT_EQ(p.bindings[3], 42);
        EXPECT_FLOAT_EQ(p.bleedTimer, 2);
    }
    EXPECT_EQ(g_creatures[0].plagueInfected, 0);
    EXPECT_EQ(g_creatures[MAX_CREATURES - 1].plagueInfected, 0);
    EXPECT_FLOAT_EQ(g_cursorX, 320);
    EXPECT_FLOAT_EQ(g_cursorY, 140);
    EXPECT_EQ(g_currentPlayer, 0);
}

TEST_F(PlayerTest, ResetAllLogsOnlyWhenVerbose) {
    PLAYER_ResetAll();
    EXPECT_EQ(Count(contest::Log(), "- Reseting players.\n"), 0u);
    SetVerbose(true);
    PLAYER_ResetAll();
    EXPECT_EQ(Count(contest::Log(), "- Reseting players.\n"), 1u);
}

TEST_F(PlayerTest, FindAtPoint) {
    PLAYER_ResetAll();
    g_players[0].actor.pos[0] = g_players[0].actor.pos[1] = 100;
    g_players[1].actor.pos[0] = g_players[1].actor.pos[1] = 300;
    g_config.playerCount = 2;
    // Hit when distance - radius < 48 / 7 + 3 (about 9.86).
    struct {
        // As the cases show, owner -1 is player 0's shot and -2 player 1's, and that player is
        // skipped; any other owner tests every player.
        int32_t owner;
        float x, y, radius;
        int32_t found;
    } cases[] = {
        {-100, 300, 300, 0, 1},                          // an owner that is no player tests everyone
        {-100, 100, 100, 0, 0},   {-1, 100, 100, 0, -1}, // a player's own shot never finds it
        {-2, 300, 300, 0, -1},    {-2, 100, 100, 0, 0},      {-100, 119, 100, 10, 0}, // 9 < 9.86
        {-100, 120, 100, 10, -1}, {-100, 109.5f, 100, 0, 0}, {-100, 110, 100, 0, -1},
    };
    // At 119,100 with radius 10 the distance 19 minus 10 is 9, a hit; at 120 it is 10, a miss;
    // with radius 0 the edge lies between 109.5 and 110.
    for (const auto& c : cases)
        EXPECT_EQ(PLAYER_FindAtPoint(c.owner, c.x, c.y, c.radius), c.found)
            << c.owner << " at " << c.x << "," << c.y << " r " << c.radius;

    // Both on one spot: index order, skipping the owner.
    g_players[1].actor.pos[0] = g_players[1].actor.pos[1] = 100;
    // Both records match, so the lower index wins; owner -1 skips player 0 and finds player 1.
    EXPECT_EQ(PLAYER_FindAtPoint(-100, 100, 100, 0), 0);
    EXPECT_EQ(PLAYER_FindAtPoint(-1, 100, 100, 0), 1);

    // The dead are never found.
    g_players[0].actor.health = 0;
    EXPECT_EQ(PLAYER_FindAtPoint(-100, 100, 100, 0), 1);

    // With one player the second record is never hit.
    g_config.playerCount = 1;
    // Only record 0 is searched, and it is dead, so nothing is found.
    EXPECT_EQ(PLAYER_FindAtPoint(-100, 100, 100, 0), -1);
}

// The expected values equal 1000 × level^1.8, truncated, plus 1000: level 2 gives 3482 + 1000 =
// 4482, level 3 gives 7224 + 1000 = 8224.
TEST_F(PlayerTest, LevelThresholds) {
    const int64_t expected[][2] = {{1, 2000}, {2, 4482}, {3, 8224}, {4, 13125}, {5, 19119}};
    for (const auto& e : expected)
        EXPECT_EQ(PLAYER_LevelThreshold(static_cast<int32_t>(e[0])), e[1]) << e[0];
}

// At exactly 2000 nothing happens; 2001 raises player 0 one level and adds one perk pick, and a
// repeat call with the same experience does nothing.
TEST_F(PlayerTest, LevelUpNeedsMoreThanTheThreshold) {
    PLAYER_ResetAll();
    g_players[0].experience = 2000;
    EXPECT_FALSE(PLAYER_CheckLevelUp());
    EXPECT_EQ(g_players[0].level, 1);

    g_players[0].experience = 2001;
    EXPECT_TRUE(PLAYER_CheckLevelUp());
    EXPECT_EQ(g_players[0].level, 2);
    EXPECT_EQ(pendingPerkPicks, 1);
    EXPECT_FALSE(PLAYER_CheckLevelUp());
    EXPECT_EQ(g_players[0].level, 2);
}

TEST_F(PlayerTest, LargeGainIsPaidOutOneLevelPerCall) {
    PLAYER_ResetAll();
    g_players[0].experience = 100000;
    int calls = 0;
    while (PLAYER_CheckLevelUp()) {
        ++calls;
        ASSERT_EQ(g_players[0].level, 1 + calls);
        // Caps the loop so a level-up that never stops fails the test instead of hanging it.
        ASSERT_LT(calls, 100);
    }
    // 13^1.8 x 1000 is just over 101000; 12^1.8 x 1000 is under 88000.
    EXPECT_EQ(g_players[0].level, 13);
    EXPECT_EQ(pendingPerkPicks, 12);
}

TEST_F(PlayerTest, ExperiencePoolIsPlayerZeros) {
    PLAYER_ResetAll();
    // Player 1's own copy is not the pool: it never levels anyone.
    g_players[1].experience = 1000000;
    EXPECT_FALSE(PLAYER_CheckLevelUp());
    // 4483 is above the thresholds for level 1 (2000) and level 2 (4482), so two calls in a row
    // each raise player 0 one level.
    g_players[0].experience = 4483;
    EXPECT_TRUE(PLAYER_CheckLevelUp());
    EXPECT_TRUE(PLAYER_CheckLevelUp());
    EXPECT_EQ(g_players[0].level, 3);
    EXPECT_EQ(g_players[1].level, 1);
    EXPECT_EQ(pendingPerkPicks, 2);
}

} // namespace
