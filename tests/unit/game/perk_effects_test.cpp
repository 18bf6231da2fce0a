/*
 * Tests what perks do to the game's global state: the immediate effect of PERK_ApplyPicked, how
 * PERK_GenerateChoices fills perkChoices, the per-frame PERK_UpdateTimedEffects, and when
 * PERK_TakePick accepts a click. Each test sets globals, calls one of these functions and reads
 * the globals back. Random outcomes are predicted by seeding the shared generator with CRT_Srand
 * and replaying the same seed on a local RandState with RAND_Next. Comparing CRT_MainRandState()
 * with that replay afterwards also proves exactly how many draws the code made.
 */
#include "unit/game/bonus_fixture.h"

#include <functional>
#include <set>

#include "core/console.h"

namespace {

using PerkEffectsTest = BonusGameTest;

// Puts a creature slot into play with known lifePhase 16 and xpReward 120.4, so a test can tell a
// removal (active 0) from a kill (health and lifePhase changed) and can check the reward paid.
void Activate(int slot, float health, uint32_t flags = 0) {
    Actor& c = g_creatures[slot];
    c.active = 1;
    c.health = health;
    c.flags = flags;
    c.lifePhase = 16.0f;
    c.xpReward = 120.4f;
    c.pos[0] = c.pos[1] = 400.0f;
}

// Table-driven: each case gets an optional setup and its own check, run against the same baseline
// of player and pick values.
TEST_F(PerkEffectsTest, ImmediateEffects) {
    struct Case {
        const char* what;
        int32_t perk;
        std::function<void()> before, check;
    };
    const auto none = [] {};
    const Case cases[] = {
        {"instant winner", PERK_INSTANT_WINNER, none, [] { EXPECT_EQ(g_players[0].experience, 3500); }},
        {"infernal contract", PERK_INFERNAL_CONTRACT, none,
         [] {
             // Infernal Contract leaves 0.1 health and adds three levels and three picks: level 3
             // becomes 6 and 1 pending pick becomes 4.
             EXPECT_FLOAT_EQ(g_players[0].actor.health, 0.1f);
             EXPECT_EQ(g_players[0].level, 6);
             EXPECT_EQ(pendingPerkPicks, 4);
             EXPECT_EQ(g_players[0].experience, 1000); // levels without experience
         }},
        {"drusk deal", PERK_DRUSK_DEAL, none,
         [] {
             // Drusk Deal adds 18%: 1000 × 1.18 = 1180, then kills player 0 with health -1 while
             // player 1 keeps 90.
             EXPECT_EQ(g_players[0].experience, 1180);
             EXPECT_FLOAT_EQ(g_players[0].actor.health, -1.0f);
             EXPECT_FLOAT_EQ(g_players[1].actor.health, 90.0f);
         }},
        {"plaguebearer", PERK_PLAGUEBEARER, none, [] { EXPECT_EQ(g_players[0].actor.plagueInfected, 1); }},
        {"thick skinned takes a third from the living", PERK_THICK_SKINNED,
         [] { g_players[1].actor.health = 0; },
         [] {
             // A third of 90 is taken: 90 - 30 = 60, while player 1, dead at 0, is left at 0
             // rather than pushed below it.
             EXPECT_FLOAT_EQ(g_players[0].actor.health, 60.0f);
             EXPECT_FLOAT_EQ(g_players[1].actor.health, 0.0f);
         }},
        {"thick skinned at 1 health", PERK_THICK_SKINNED, [] { g_players[0].actor.health = 1.0f; },
         [] { EXPECT_FLOAT_EQ(g_players[0].actor.health, 1.0f - 1.0f / 3.0f); }},
        {"breathing room", PERK_BREATHING_ROOM,
         [] {
             // A live creature in slot 7 and an active bonus let the check see both cleared by the
             // perk.
             Activate(7, 50);
             bonusShotsActive = 1;
         },
         [] {
             // Both players lose two thirds: 90 - 60 = 30, checked with a tolerance for float
             // rounding.
             EXPECT_NEAR(g_players[0].actor.health, 30.0f, 1e-4);
             EXPECT_NEAR(g_players[1].actor.health, 30.0f, 1e-4);
             // lifePhase falls from 16 to 15.9 while active stays 1, and no experience is added.
             EXPECT_FLOAT_EQ(g_creatures[7].lifePhase, 15.9f); // dying without the kill routine
             EXPECT_EQ(g_creatures[7].active, 1);
             EXPECT_EQ(g_players[0].experience, 1000);
             EXPECT_EQ(bonusShotsActive, 0);
         }},
        {"an ordinary perk is only counted", PERK_FASTSHOT, none,
         [] {
             EXPECT_EQ(g_players[0].experience, 1000);
             EXPECT_FLOAT_EQ(g_players[0].actor.health, 90.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs again for each case so one case's globals cannot leak into the next.
        SetUp();
        // Baseline every check is measured against: two players, 1000 experience, level 3, one
        // pending pick and 90 health each.
        g_config.playerCount = 2;
        g_players[0].experience = 1000;
        g_players[0].level = 3;
        pendingPerkPicks = 1;
        g_players[0].actor.health = g_players[1].actor.health = 90.0f;
        c.before();
        PERK_ApplyPicked(c.perk);
        c.check();
        // Whatever the effect, the pick is counted once, for player 0 only.
        EXPECT_EQ(g_players[0].perkCounts[c.perk], 1);
        EXPECT_EQ(g_players[1].perkCounts[c.perk], 0);
    }
}

// For seeds 1 to 20, the low bit of the first draw decides: even wins 10000 experience, odd sets
// player 0 to -1 health.
TEST_F(PerkEffectsTest, FatalLotteryIsACoinToss) {
    g_config.playerCount = 2;
    int wins = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Reset each round, since the previous seed may have killed player 0 or paid the prize.
        g_players[0].experience = 0;
        g_players[0].actor.health = g_players[1].actor.health = 80.0f;
        CRT_Srand(seed);
        // ref starts from the same seed as the main generator, so its first draw is the one the
        // perk makes.
        RandState ref{seed};
        const bool win = (RAND_Next(ref) & 1) == 0;
        PERK_ApplyPicked(PERK_FATAL_LOTTERY);
        EXPECT_EQ(g_players[0].experience, win ? 10000 : 0);
        EXPECT_FLOAT_EQ(g_players[0].actor.health, win ? 80.0f : -1.0f);
        EXPECT_FLOAT_EQ(g_players[1].actor.health, 80.0f) << "only player 0 can die";
        wins += win;
    }
    // Both outcomes must occur among the 20 seeds, so a lottery that always wins or always loses
    // fails.
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, 20);
}

// Lifeline removes only odd slots whose health is at most 500 and that have no CF_SPAWNER flag.
// Slots 1 and 3 go (10 and 500), 5 stays at 501, 7 and 9 stay as spawners, even slots stay, and
// slot 383 shows the sweep reaches that far.
TEST_F(PerkEffectsTest, LifelineRemovesWeakCreaturesInOddSlots) {
    Activate(0, 10);
    Activate(1, 10);
    Activate(2, 10);
    Activate(3, 500);
    Activate(5, 501);
    Activate(7, 10, CF_SPAWNER);
    Activate(9, 10, CF_SPAWNER | CF_SPAWNER_MOVES);
    Activate(383, 10);
    g_players[0].experience = 0;
    PERK_ApplyPicked(PERK_LIFELINE_50_50);
    const std::set<int> removed = {1, 3, 383};
    for (int i : {0, 1, 2, 3, 5, 7, 9, 383})
        EXPECT_EQ(g_creatures[i].active, removed.count(i) ? 0 : 1) << "slot " << i;
    // Removed creatures pay no experience.
    EXPECT_EQ(g_players[0].experience, 0);
}

// Every seed must give the Submachine Gun, so with the Pistol and the held Shotgun refused nothing
// else may be drawable here.
TEST_F(PerkEffectsTest, RandomWeaponIsNeitherThePistolNorTheOneHeld) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        CRT_Srand(seed);
        g_players[0].weapon.weaponId = WEAPON_SHOTGUN;
        PERK_ApplyPicked(PERK_RANDOM_WEAPON);
        EXPECT_EQ(g_players[0].weapon.weaponId, WEAPON_SUBMACHINE_GUN);
    }
    // With only the Pistol to draw, the last of 100 draws is given.
    g_weapons[WEAPON_SHOTGUN].available = g_weapons[WEAPON_SUBMACHINE_GUN].available = 0;
    PERK_ApplyPicked(PERK_RANDOM_WEAPON);
    EXPECT_EQ(g_players[0].weapon.weaponId, WEAPON_PISTOL);
}

// Over 200 seeds, the seven choices must be distinct, available and never id 0. An owned
// Sharpshooter is left out, but Instant Winner, though owned, may still be offered.
TEST_F(PerkEffectsTest, ChoicesAreDistinctAndNotOwned) {
    g_players[0].perkCounts[PERK_SHARPSHOOTER] = 1;
    g_players[0].perkCounts[PERK_INSTANT_WINNER] = 1; // stackable
    int stackable = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        CRT_Srand(seed);
        PERK_GenerateChoices();
        // A set of the seven slots has size 7 only if no perk is offered twice.
        std::set<int32_t> seen(perkChoices, perkChoices + PERK_CHOICE_COUNT);
        ASSERT_EQ(seen.size(), 7u);
        EXPECT_EQ(seen.count(PERK_SHARPSHOOTER), 0u);
        EXPECT_EQ(seen.count(PERK_PYROMANIAC), 0u) << "not without the Flamethrower";
        stackable += seen.count(PERK_INSTANT_WINNER);
        for (int32_t id : seen) {
            EXPECT_TRUE(g_perks[id].available) << id;
            EXPECT_GE(id, 1);
        }
    }
    // Across all seeds the owned Instant Winner must appear at least once, so owned perks are not
    // all excluded.
    EXPECT_GT(stackable, 0);
}

// With quest 3-4 set, Monster Vision goes into slot 0 and nowhere else, in both Quests and
// Survival mode. Once player 0 owns it, it never appears on any of 20 seeds.
TEST_F(PerkEffectsTest, HiddenEvilOffersMonsterVisionFirstUntilOwned) {
    g_perks[PERK_MONSTER_VISION].available = 1;
    for (int mode : {GAME_MODE_QUESTS, GAME_MODE_SURVIVAL}) {
        g_config.gameMode = mode;
        g_questTier = 3;
        g_questNumber = 4;
        PERK_GenerateChoices();
        EXPECT_EQ(perkChoices[0], PERK_MONSTER_VISION);
        for (int i = 1; i < PERK_CHOICE_COUNT; ++i)
            EXPECT_NE(perkChoices[i], PERK_MONSTER_VISION);
    }
    g_players[0].perkCounts[PERK_MONSTER_VISION] = 1;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        CRT_Srand(seed);
        PERK_GenerateChoices();
        for (int32_t id : perkChoices)
            EXPECT_NE(id, PERK_MONSTER_VISION);
    }
}

// The tutorial list is fixed and, unlike a random draw, repeats Fastshot in its last three slots.
TEST_F(PerkEffectsTest, TutorialChoicesAreFixed) {
    g_config.gameMode = GAME_MODE_TUTORIAL;
    PERK_GenerateChoices();
    const int32_t expected[PERK_CHOICE_COUNT] = {PERK_SHARPSHOOTER, PERK_LONG_DISTANCE_RUNNER,
                                                 PERK_EVIL_EYES,    PERK_RADIOACTIVE,
                                                 PERK_FASTSHOT,     PERK_FASTSHOT,
                                                 PERK_FASTSHOT};
    for (int i = 0; i < PERK_CHOICE_COUNT; ++i)
        EXPECT_EQ(perkChoices[i], expected[i]);
}

// Exactly eight perks are available. Without the Flamethrower, Pyromaniac is refused, leaving
// exactly seven for seven slots. With it held, Pyromaniac must appear once.
TEST_F(PerkEffectsTest, PyromaniacKeepsBeingRedrawnWithoutTheFlamethrower) {
    // Only Pyromaniac and a handful of others can be drawn.
    for (int id = 1; id < PERK_COUNT; ++id)
        g_perks[id].available = 0;
    for (int id : {39, 1, 2, 3, 5, 6, 7, 9}) // 39: Pyromaniac
        g_perks[id].available = 1;
    PERK_GenerateChoices();
    for (int32_t id : perkChoices)
        EXPECT_NE(id, PERK_PYROMANIAC);
    g_players[0].weapon.weaponId = 8; // Flamethrower
    PERK_GenerateChoices();
    EXPECT_EQ(std::set<int32_t>(perkChoices, perkChoices + 7).count(PERK_PYROMANIAC), 1u);
}

// With only two perks available, seven distinct choices cannot be found. The generator gives up,
// leaves the slots filled from those two, and logs a message.
TEST_F(PerkEffectsTest, TooFewPerksForSevenChoicesEndsAndSays) {
    for (int id = 1; id < PERK_COUNT; ++id)
        g_perks[id].available = 0;
    g_perks[PERK_FASTSHOT].available = g_perks[PERK_FASTLOADER].available = 1;
    // Clearing the console makes entry 0 the message written by this call.
    CON_Reset(g_console);
    PERK_GenerateChoices();
    for (int32_t id : perkChoices)
        EXPECT_TRUE(id == PERK_FASTSHOT || id == PERK_FASTLOADER) << id;
    const char* newest = CON_GetLogEntry(g_console, 0);
    ASSERT_NE(newest, nullptr);
    EXPECT_NE(std::string(newest).find("Perk Randomizer failed to generate random unpicked perks."),
              std::string::npos);
}

TEST_F(PerkEffectsTest, RegenerationDrawsOnlyWhileOwned) {
    g_config.playerCount = 2;
    g_players[0].actor.health = 50.0f;
    g_players[1].actor.health = 99.95f;
    // The generator state is recorded to prove that a frame without the perk draws nothing.
    const uint32_t before = CRT_MainRandState().state;
    PERK_UpdateTimedEffects();
    EXPECT_EQ(CRT_MainRandState().state, before);
    EXPECT_FLOAT_EQ(g_players[0].actor.health, 50.0f);

    g_players[0].perkCounts[PERK_REGENERATION] = 1;
    CRT_Srand(77);
    RandState ref{77};
    int healed = 0;
    for (int f = 0; f < 20; ++f) {
        const float h0 = g_players[0].actor.health;
        const bool heals = (RAND_Next(ref) & 1) == 1;
        PERK_UpdateTimedEffects();
        EXPECT_FLOAT_EQ(g_players[0].actor.health, heals ? h0 + 0.1f : h0);
        healed += heals;
    }
    // ref made 20 draws, one per frame, and the main state must match, so the second player costs
    // no extra draw.
    EXPECT_EQ(CRT_MainRandState().state, ref.state);
    EXPECT_GT(healed, 0);
    EXPECT_FLOAT_EQ(g_players[1].actor.health, 100.0f) << "both living players heal, up to 100";
}

// The tick counts down by g_frameDt, 0.1 here. From 0.25, the third frame takes it below zero,
// pays 10 per owned count (20 for a count of 2), and sets it back to exactly 0.25 instead of
// adding 0.25 to the -0.05 overshoot.
TEST_F(PerkEffectsTest, LeanMeanTicksEveryQuarterSecond) {
    g_frameDt = 0.1f;
    for (int f = 0; f < 6; ++f)
        PERK_UpdateTimedEffects();
    EXPECT_EQ(g_players[0].experience, 0) << "the tick runs without the perk, giving nothing";
    g_players[0].perkCounts[PERK_LEAN_MEAN_EXP_MACHINE] = 2;
    g_leanMeanExpTick = 0.25f;
    for (int f = 0; f < 3; ++f)
        PERK_UpdateTimedEffects();
    EXPECT_EQ(g_players[0].experience, 20);
    EXPECT_FLOAT_EQ(g_leanMeanExpTick, 0.25f);
}

// A frame of 0.1 takes the shield from 0.15 to 0.05 and the fire timer from 1.0 to 0.9. The
// negative speed timer is clamped to 0. Player 1 is beyond playerCount and is not touched.
TEST_F(PerkEffectsTest, PlayerBonusTimersRunDown) {
    g_config.playerCount = 1;
    g_players[0].shieldTimer = 0.15f;
    g_players[0].speedTimer = -2.0f;
    g_players[0].fireBulletsTimer = 1.0f;
    g_players[1].shieldTimer = 5.0f;
    PERK_UpdateTimedEffects();
    EXPECT_NEAR(g_players[0].shieldTimer, 0.05f, 1e-6);
    EXPECT_FLOAT_EQ(g_players[0].speedTimer, 0.0f);
    EXPECT_FLOAT_EQ(g_players[0].fireBulletsTimer, 0.9f);
    EXPECT_FLOAT_EQ(g_players[1].shieldTimer, 5.0f) << "only players of the game";
    // Two more frames take the shield from 0.05 to 0, not below.
    PERK_UpdateTimedEffects();
    PERK_UpdateTimedEffects();
    EXPECT_FLOAT_EQ(g_players[0].shieldTimer, 0.0f);
}

// With no creature under aim, Evil Eyes resets both the doctor target and creatureUnderAim to -1.
TEST_F(PerkEffectsTest, AimEffectsClearTheirTargetsWithoutACreature) {
    g_doctorTarget = 12;
    g_players[0].creatureUnderAim = 9;
    g_players[0].perkCounts[PERK_EVIL_EYES] = 1;
    PERK_UpdateTimedEffects();
    EXPECT_EQ(g_doctorTarget, -1);
    EXPECT_EQ(g_players[0].creatureUnderAim, -1);
}

TEST_F(PerkEffectsTest, JinxedStrikesAtOnceAfterThePick) {
    // Without the perk the timer runs below 0 once and stays there.
    PERK_UpdateTimedEffects();
    // One frame takes the timer to -0.1, and the second frame leaves it there.
    EXPECT_FLOAT_EQ(g_jinxedTimer, -0.1f);
    PERK_UpdateTimedEffects();
    EXPECT_FLOAT_EQ(g_jinxedTimer, -0.1f);

    // Every slot is live with 50 health, so any slot the third draw names holds a creature.
    for (int i = 0; i < MAX_CREATURES; ++i)
        Activate(i, 50);
    g_players[0].perkCounts[PERK_JINXED] = 1;
    g_players[0].experience = 10;
    const uint32_t seed = 4242;
    CRT_Srand(seed);
    RandState ref{seed};
    // Three draws, in this order: a 1 in 10 chance of hurting player 0, a timer addition of 2.0 to
    // 3.9, and a creature slot.
    const bool hurts = RAND_Next(ref) % 10 == 3;
    const float add = 2.0f + static_cast<float>(RAND_Next(ref) % 20) * 0.1f;
    const int k = RAND_Next(ref) % 383;
    PERK_UpdateTimedEffects();
    // The timer is raised by the drawn amount from where it stood.
    EXPECT_FLOAT_EQ(g_jinxedTimer, -0.1f + add);
    // Starting from 100, the hurt roll costs 5 health.
    EXPECT_FLOAT_EQ(g_players[0].actor.health, hurts ? 95.0f : 100.0f);
    // The chosen creature dies at -1 health with lifePhase cut by 2, and 10 experience plus its
    // 120.4 reward gives 130.
    EXPECT_FLOAT_EQ(g_creatures[k].health, -1.0f);
    EXPECT_FLOAT_EQ(g_creatures[k].lifePhase, 16.0f - 2.0f);
    EXPECT_EQ(g_players[0].experience, 130);
    // Equal states mean exactly the three draws predicted, no more.
    EXPECT_EQ(CRT_MainRandState().state, ref.state);
}

TEST_F(PerkEffectsTest, JinxedFindsNoCreatureInAnEmptyField) {
    g_players[0].perkCounts[PERK_JINXED] = 1;
    // A timer already below zero makes the effect fire on this frame.
    g_jinxedTimer = -1.0f;
    const uint32_t seed = 99;
    CRT_Srand(seed);
    RandState ref{seed};
    for (int i = 0; i < 13; ++i) // hurt roll, timer, then 1 + 10 slot draws
        RAND_Next(ref);
    PERK_UpdateTimedEffects();
    // The state must match after exactly 13 draws, so the search for a live creature stops after a
    // fixed number of tries rather than looping.
    EXPECT_EQ(CRT_MainRandState().state, ref.state);
    EXPECT_EQ(g_players[0].experience, 0);
}

TEST_F(PerkEffectsTest, APickIsTakenOnlyOnceTheScreenHasSettled) {
    // Choice slot 2 holds Instant Winner, so taking index 2 pays 2500 experience.
    perkChoices[2] = PERK_INSTANT_WINNER;
    g_perkChoicesStale = 0;
    pendingPerkPicks = 1;
    g_gameState = STATE_PERK_SELECT;
    g_stateSettled = false; // still swinging in
    EXPECT_FALSE(PERK_TakePick(2));
    EXPECT_EQ(pendingPerkPicks, 1);
    EXPECT_EQ(g_players[0].experience, 0);
    // Once settled, the pick applies: one pending pick is used, play is requested again, and the
    // choices are marked stale so new ones are drawn next time.
    g_stateSettled = true;
    EXPECT_TRUE(PERK_TakePick(2));
    EXPECT_EQ(g_players[0].experience, 2500);
    EXPECT_EQ(pendingPerkPicks, 0);
    EXPECT_EQ(g_requestedState, STATE_PLAYING);
    EXPECT_EQ(g_perkChoicesStale, 1);
    // A second click during the swing-out does nothing.
    EXPECT_FALSE(PERK_TakePick(2));
    // Settled again, so this refusal can only come from no pick being pending.
    g_stateSettled = true;
    EXPECT_FALSE(PERK_TakePick(2)) << "no pick pending";
    pendingPerkPicks = 1;
    g_gameState = STATE_PLAYING; // the frame the swing-out ends in
    // Refused because the state is no longer STATE_PERK_SELECT, even with a pick pending.
    EXPECT_FALSE(PERK_TakePick(2));
    EXPECT_EQ(pendingPerkPicks, 1) << "a refused pick leaves the count as it was";
    EXPECT_EQ(g_players[0].experience, 2500);
    EXPECT_EQ(g_players[0].perkCounts[PERK_INSTANT_WINNER], 1);
}

} // namespace
