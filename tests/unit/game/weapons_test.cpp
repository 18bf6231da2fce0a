/*
 * Tests the weapon table on the TablesTest fixture. Covered are the fixed rows WEAPON_InitTable
 * fills, sample ids copied at fill time, clearing, availability from mode and quest progress read
 * through g_questUnlockLookup, and WEAPON_GiveToPlayer. The random pick's use of the main random
 * sequence is checked by replaying draws on a RandState, and its bias against weapons handed out
 * before is checked by counting. Each test fills the table it needs; the fixture's teardown clears
 * it.
 */
#include "unit/game/tables_fixture.h"

#include "core/snd_samples.h"
#include "game/hud_data.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using WeaponsTest = TablesTest;

// One expected row, with its fields in the order the cases list them.
struct RowCase {
    int32_t id;
    const char* name;
    int32_t ammoClass, clip;
    float interval, reload, spread;
    int32_t variants, flags;
    float speed, damage;
};

TEST_F(WeaponsTest, DefinedRowsCarryTheirNumbers) {
    WEAPON_InitTable();
    const RowCase cases[] = {
        {1, "Pistol", 0, 12, 0.7117f, 1.2f, 0.22f, 1, 5, 55, 4.1f},
        {5, "Submachine Gun", 0, 30, 0.088117f, 1.2f, 0.082f, 1, 5, 45, 1},
        {6, "Gauss Gun", 0, 5, 0.8f, 1.8f, 0.42f, 1, 1, 215, 1},
        {8, "Flamethrower", 1, 30, 0.008113f, 2, 0.015f, 2, 8, 45, 1},
        {9, "Plasma Rifle", 0, 20, 0.2908117f, 1.2f, 0.182f, 1, 0, 30, 5},
        {13, "Seeker Rockets", 2, 8, 0.3108117f, 1.2f, 0.32f, 1, 8, 45, 1},
        {19, "Pulse Gun", 3, 16, 0.1f, 0.1f, 0, 1, 8, 20, 1},
        {23, "Ion Cannon", 4, 3, 1, 3, 0.68f, 1, 0, 10, 16.7f},
        {24, "Shrinkifier 3k", 0, 5, 0.2f, 1.2f, 0.04f, 1, 8, 45, 0},
        {27, "Transmutator", 0, 50, 0.04f, 5, 0.04f, 1, 9, 45, 1},
        {32, "Lighting Rifle", 0, 500, 4, 8, 1, 1, 8, 45, 1},
        {41, "Plague Sphreader Gun", 0, 5, 0.2f, 1.2f, 0.04f, 1, 8, 15, 0},
        {45, "Fire bullets", 0, 112, 0.14f, 1.2f, 0.22f, 1, 1, 60, 0.25f},
        // Rows nothing defines keep the neutral values.
        {0, "Unknown", 0, 0, 1, 1, 0, 1, 0, 45, 1},
        {33, "Unknown", 0, 0, 1, 1, 0, 1, 0, 45, 1},
        {63, "Unknown", 0, 0, 1, 1, 0, 1, 0, 45, 1},
    };
    // Every row, defined or not, starts unavailable; only the availability pass sets the flag.
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.id);
        const WeaponDef& w = g_weapons[c.id];
        EXPECT_STREQ(w.name, c.name);
        EXPECT_EQ(w.ammoClass, c.ammoClass);
        EXPECT_EQ(w.clipSize, c.clip);
        EXPECT_FLOAT_EQ(w.shotInterval, c.interval);
        EXPECT_FLOAT_EQ(w.reloadTime, c.reload);
        EXPECT_FLOAT_EQ(w.spreadPerShot, c.spread);
        EXPECT_EQ(w.fireSoundVariants, c.variants);
        EXPECT_EQ(w.flags, c.flags);
        EXPECT_FLOAT_EQ(w.projectileSpeed, c.speed);
        EXPECT_FLOAT_EQ(w.damageScale, c.damage);
        EXPECT_EQ(w.available, 0);
    }

    // Rows count as defined when they have a real name. 37 of them with defined[31] = 32 means
    // 1..32 run without a gap; then 33..40 are empty and 41..45 fill the last five.
    std::vector<int32_t> defined;
    for (int32_t id = 0; id < WEAPON_TABLE_SIZE; ++id)
        if (std::strcmp(g_weapons[id].name, "Unknown") != 0) defined.push_back(id);
    EXPECT_EQ(defined.size(), 37u);
    EXPECT_EQ(defined.front(), 1);
    EXPECT_EQ(defined[31], 32);
    EXPECT_EQ(defined[32], 41);
    EXPECT_EQ(defined.back(), 45);
}

TEST_F(WeaponsTest, SoundsAreTheSampleIdsAtTheTimeOfTheFill) {
    // Before the sounds are loaded every id is -1 (0 in a cleared row).
    SFX_ResetSampleIds();
    WEAPON_InitTable();
    EXPECT_EQ(g_weapons[1].fireSound, -1);
    EXPECT_EQ(g_weapons[33].fireSound, 0);
    EXPECT_EQ(g_weapons[33].reloadSound, 0);

    // The rows copy sample ids only when filled, so the table has to be filled again after the ids
    // change.
    sfx_pistol_fire = 10, sfx_pistol_reload = 11, sfx_flamer_fire_01 = 12, sfx_autorifle_reload = 13;
    sfx_rocket_fire = 14, sfx_autorifle_reload_2 = 15, sfx_shock_fire_2 = 16, sfx_shock_reload = 17;
    sfx_explosion_large = 18, sfx_shotgun_reload = 19, sfx_bloodSpill_01 = 20, sfx_autorifle_fire = 21;
    WEAPON_InitTable();
    struct {
        int32_t id, fire, reload;
    } cases[] = {{1, 10, 11},  {8, 12, 13},  {12, 14, 15}, {21, 16, 17},
                 {30, 18, 19}, {44, 20, 19}, {45, 21, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(g_weapons[c.id].fireSound, c.fire);
        EXPECT_EQ(g_weapons[c.id].reloadSound, c.reload);
    }
    // Puts the ids back so later tests see unloaded sounds.
    SFX_ResetSampleIds();
}

TEST_F(WeaponsTest, ClearTableWipesEveryRow) {
    WEAPON_InitTable();
    // Availability is computed first so the check shows the clear also drops it.
    WEAPON_UpdateAvailability();
    WEAPON_ClearTable();
    for (const WeaponDef& w : g_weapons) {
        EXPECT_STREQ(w.name, "Unknown");
        EXPECT_EQ(w.available, 0);
        EXPECT_EQ(w.clipSize, 0);
    }
}

TEST_F(WeaponsTest, AvailabilityFollowsProgressAndMode) {
    WEAPON_InitTable();
    g_questUnlockLookup = &FewQuests; // weapons 2, 3, perk 28, weapon 8, perk 29
    struct {
        int mode, quests, hardcore;
        std::set<int32_t> want;
    } cases[] = {
        {GAME_MODE_SURVIVAL, 0, 0, {1, 3, 5}},  {GAME_MODE_RUSH, 0, 0, {1}},
        {GAME_MODE_QUESTS, 0, 0, {1}},          {GAME_MODE_QUESTS, 1, 0, {1, 2}},
        {GAME_MODE_QUESTS, 3, 0, {1, 2, 3}}, // the perk quest adds no weapon
        {GAME_MODE_QUESTS, 5, 0, {1, 2, 3, 8}}, {GAME_MODE_SURVIVAL, 4, 0, {1, 2, 3, 5, 8}},
        {GAME_MODE_QUESTS, 0, 39, {1}},         {GAME_MODE_QUESTS, 0, 40, {1, 29}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " quests " << c.quests << " hardcore " << c.hardcore);
        g_config.gameMode = c.mode;
        g_questsCompleted = c.quests;
        g_hardcoreCompleted = c.hardcore;
        WEAPON_UpdateAvailability();
        EXPECT_EQ(AvailableWeapons(), c.want);
    }
}

TEST_F(WeaponsTest, AvailabilityReadsAtMostFortyQuestsAndSkipsBadUnlocks) {
    // Static, because the lambda below captures nothing and so can be stored as a plain function
    // pointer.
    static std::vector<int32_t> asked;
    asked.clear();
    g_questUnlockLookup = [](int32_t index, QuestUnlock* out) {
        asked.push_back(index);
        // Weapon 0 (never available) and ids outside the table are ignored.
        out->weaponId = index == 0 ? 0 : (index == 1 ? 64 : (index == 2 ? -1 : 41));
        out->perkId = 0;
        return true;
    };
    g_config.gameMode = GAME_MODE_QUESTS;
    g_questsCompleted = 55;
    WEAPON_UpdateAvailability();
    // 55 quests are completed, but only indices 0..39 are asked for.
    ASSERT_EQ(asked.size(), 40u);
    EXPECT_EQ(asked.back(), 39);
    EXPECT_EQ(AvailableWeapons(), (std::set<int32_t>{1, 41}));
}

TEST_F(WeaponsTest, RandomPickWithOnlyThePistolReturnsIt) {
    WEAPON_InitTable();
    g_config.gameMode = GAME_MODE_QUESTS;
    WEAPON_UpdateAvailability();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(WEAPON_PickRandomAvailable(), 1);

    // Before any availability is computed the pick still ends.
    WEAPON_ClearTable();
    // With the table cleared, the pick falls back to the pistol without taking any draw.
    const uint32_t state = CRT_MainRandState().state;
    EXPECT_EQ(WEAPON_PickRandomAvailable(), 1);
    EXPECT_EQ(CRT_MainRandState().state, state);
}

TEST_F(WeaponsTest, RandomPickDrawsFromTheOneSequence) {
    WEAPON_InitTable();
    WEAPON_UpdateAvailability(); // Survival: 1, 3, 5
    const std::set<int32_t> offered = {1, 3, 5};

    // Nothing handed out before: one draw per try, the first offered id wins.
    CRT_Srand(1);
    RandState ref{1};
    int draws = 0;
    int32_t want = FirstAccepted(
        ref, 32, [&](int32_t id) { return offered.count(id) > 0; }, &draws);
    EXPECT_EQ(WEAPON_PickRandomAvailable(), want);
    EXPECT_EQ(CRT_MainRandState().state, ref.state);
    // Seed 1 must be refused at least once, so the redraw path is covered.
    ASSERT_GT(draws, 1); // the seed must exercise a refused draw

    // A weapon handed out before costs a coin draw, and on heads a redraw
    // that is not tested again.
    for (int32_t id = 1; id <= 32; ++id)
        g_status.weaponUses[id] = 1;
    CRT_Srand(1);
    ref = RandState{1};
    for (;;) {
        want = RAND_Next(ref) % 32 + 1;
        if ((RAND_Next(ref) & 1) == 0) want = RAND_Next(ref) % 32 + 1;
        if (offered.count(want)) break;
    }
    EXPECT_EQ(WEAPON_PickRandomAvailable(), want);
    EXPECT_EQ(CRT_MainRandState().state, ref.state);
}

TEST_F(WeaponsTest, WeaponsGivenBeforeComeLessOften) {
    WEAPON_InitTable();
    WEAPON_UpdateAvailability(); // Survival: 1, 3, 5
    // Weapon 3, given four times before, should come up clearly less often than 1 or 5 over 6000
    // picks, yet still more than a quarter as often as 5.
    g_status.weaponUses[3] = 4;
    int counts[33] = {};
    for (int i = 0; i < 6000; ++i) {
        int32_t id = WEAPON_PickRandomAvailable();
        ASSERT_TRUE(id == 1 || id == 3 || id == 5) << id;
        ++counts[id];
    }
    EXPECT_LT(counts[3], counts[5] * 3 / 4);
    EXPECT_LT(counts[3], counts[1] * 3 / 4);
    EXPECT_GT(counts[3], counts[5] / 4);
}

TEST_F(WeaponsTest, GivingAWeaponFillsItsClip) {
    WEAPON_InitTable();
    struct {
        int32_t id;
        bool ammoManiac;
        float clip;
    } cases[] = {{1, false, 12}, {1, true, 15}, {6, true, 6}, {7, true, 150}, {30, true, 1}, {8, false, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "weapon " << c.id << " maniac " << c.ammoManiac);
        g_weaponPickupFlash[0] = g_weaponPickupFlash[1] = 0.0f;
        g_players[0].perkCounts[PERK_AMMO_MANIAC] = c.ammoManiac ? 1 : 0;
        const int32_t usesBefore = g_status.weaponUses[c.id];
        Player& p = g_players[1];
        p.weapon = {3, 12, 1, 0, 0.4f, 0.3f, 1.9f}; // in the middle of a reload
        WEAPON_GiveToPlayer(1, c.id);
        EXPECT_EQ(p.weapon.weaponId, c.id);
        EXPECT_FLOAT_EQ(p.weapon.clipSize, c.clip);
        EXPECT_FLOAT_EQ(p.weapon.ammo, c.clip);
        EXPECT_FLOAT_EQ(p.weapon.reloadLeft, 0);
        EXPECT_FLOAT_EQ(p.weapon.shotCooldown, 0);
        // The old reloading flag and reload duration survive the swap; only ammo, reload time left
        // and cooldown reset.
        EXPECT_EQ(p.weapon.reloading, 1); // cleared by the next shot, not here
        EXPECT_FLOAT_EQ(p.weapon.reloadDuration, 1.9f);
        EXPECT_EQ(g_status.weaponUses[c.id], usesBefore + 1);
        EXPECT_FLOAT_EQ(g_weaponPickupFlash[1], 2.0f); // the pick-up flash of that player only
        EXPECT_FLOAT_EQ(g_weaponPickupFlash[0], 0.0f);
    }
    // Ammo Maniac is counted on player 0 only.
    g_players[0].perkCounts[PERK_AMMO_MANIAC] = 0;
    g_players[1].perkCounts[PERK_AMMO_MANIAC] = 1;
    WEAPON_GiveToPlayer(1, 1);
    EXPECT_FLOAT_EQ(g_players[1].weapon.clipSize, 12);
    EXPECT_EQ(g_players[0].weapon.weaponId, 0); // the other player is untouched
}

TEST_F(WeaponsTest, PlayerResetTakesThePistolFromTheTable) {
    WEAPON_InitTable();
    // The reset takes the alternate weapon's clip and reload time from the pistol row, so the
    // table must be filled first.
    PLAYER_ResetAll();
    for (const Player& p : g_players) {
        EXPECT_FLOAT_EQ(p.altWeapon.clipSize, 12);
        EXPECT_FLOAT_EQ(p.altWeapon.ammo, 12);
        EXPECT_FLOAT_EQ(p.altWeapon.reloadDuration, 1.2f);
    }
}

TEST_F(WeaponsTest, NamesByIdAndOutOfRangeIds) {
    WEAPON_InitTable();
    EXPECT_STREQ(WEAPON_GetName(1), "Pistol");
    EXPECT_STREQ(WEAPON_GetName(29), "Splitter Gun");
    // 40 lies in the empty 33..40 gap; 64 and -3 are outside the table.
    EXPECT_STREQ(WEAPON_GetName(40), "Unknown");
    EXPECT_STREQ(WEAPON_GetName(64), "Unknown");
    EXPECT_STREQ(WEAPON_GetName(-3), "Unknown");
    const int32_t uses = g_status.weaponUses[0];
    // An id outside the table leaves player 0's weapon and the use count for id 0 untouched.
    WEAPON_GiveToPlayer(0, 64);
    WEAPON_GiveToPlayer(2, 1);
    EXPECT_EQ(g_players[0].weapon.weaponId, 0);
    EXPECT_EQ(g_status.weaponUses[0], uses);
}

} // namespace
