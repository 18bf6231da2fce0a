// Creature behaviour: steering by AI mode, stop-and-go, Freeze, target
// choice, bites and the Energizer, spawner production, damage by kind, kills
// with their experience and frags, splitting, corpses and the table queries.
#include "unit/game/creature_ai_fixture.h"

#include "game/perks.h"
#include "game/spawn.h"

#include <numbers>
#include <string>
#include <vector>

namespace {

// Heading 0 faces up the screen, so the tests turn a direction into a heading as its atan2 angle
// plus a quarter turn.
constexpr float kPi = std::numbers::pi_v<float>;

// One frame of one creature in one AI mode, giving the goal, speed factor and mode the update is
// expected to leave.
struct ModeCase {
    const char* name;
    int mode;
    float x, y;      // creature
    float goal[2];   // expected goal
    float factor;    // expected speed factor (0: stands still)
    int modeAfter;   // expected mode after the frame
    // The leader always sits in record 5 and is linked through the follower's link field.
    int leaderState; // 0 none, 1 alive leader at (300, 300), 2 dead leader
    float offset[2]; // formation offset
    float param2;    // orbit radius or standing time
};

// Worked numbers: a circling creature 300 px right of the player aims 255 px right of it, and the
// tight circle aims 165 px right. Beyond 800 px the plain circle heads straight at the player,
// while mode 7 at 900 px aims 810 px out. A formation goal is leader plus offset, (300, 300) + (0,
// 100). When 48 px from that place, mode 4 slows to 0.75 speed.
TEST_F(CreatureAiTest, EachAiModeSteersAsItsRuleSays) {
    // Player 0 stands at (512, 512); a phase seed of 0 puts the circle point
    // on the player's right.
    const ModeCase cases[] = {
        {"circle", 0, 812, 512, {767, 512}, 1, 0, 0, {}, 0},
        {"circle beyond 800 chases", 0, 1412, 512, {512, 512}, 1, 0, 0, {}, 0},
        {"tight circle", 1, 812, 512, {677, 512}, 1, 1, 0, {}, 0},
        {"direct", 2, 812, 512, {512, 512}, 1, 2, 0, {}, 0},
        {"wide circle without limit", 7, 1412, 512, {1322, 512}, 1, 7, 0, {}, 0},
        {"formation", 3, 300, 500, {300, 400}, 1, 3, 1, {0, 100}, 0},
        {"formation slows near its place", 4, 300, 448, {300, 400}, 0.75f, 4, 1, {0, 100}, 0},
        {"orbit", 5, 400, 400, {400, 300}, 1, 5, 1, {}, 100},
        {"standing", 6, 812, 512, {512, 512}, 0, 6, 0, {}, 1.5f},
        {"standing time over", 6, 812, 512, {767, 512}, 1, 0, 0, {}, 0},
        {"formation without leader", 3, 812, 512, {767, 512}, 1, 0, 2, {}, 0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables are rebuilt for each case so the leader record and earlier moves from the
        // last case cannot leak in.
        CREATURE_InitTables();
        CREATURE_FillTypes();
        Actor& a = Make(0, c.x, c.y);
        a.aiMode = c.mode;
        a.formationOffset[0] = c.offset[0];
        a.formationOffset[1] = c.offset[1];
        a.param2.asFloat = c.param2;
        if (c.leaderState) {
            Actor& l = Make(5, 300, 300);
            l.health = c.leaderState == 1 ? 100 : 0;
            a.link = 5;
        }
        // Facing the goal already, so the turn changes nothing.
        const float want = std::atan2(c.goal[1] - c.y, c.goal[0] - c.x) + kPi / 2;
        // For the orbit case the goal lies straight above, so the wanted heading works out to 0
        // anyway.
        const float heading = c.mode == 5 ? 0 : want;
        a.heading = heading;
        CREATURE_UpdateAll();

        EXPECT_NEAR(a.goal[0], c.goal[0], 1e-3);
        EXPECT_NEAR(a.goal[1], c.goal[1], 1e-3);
        EXPECT_EQ(a.aiMode, c.modeAfter);
        // std::remainder folds an angle difference into one turn, so headings that differ by 2π
        // still compare as equal.
        EXPECT_NEAR(std::remainder(a.desiredHeading - want, 2 * kPi), 0, 1e-5);
        // With speed 2, a 0.05 s frame and factor 1, one frame moves 2 x 0.05 x 30 = 3 px, and a
        // factor of 0 moves nothing.
        const float step = 2 * 0.05f * 30 * c.factor; // speed x dt x f x 30
        EXPECT_NEAR(std::remainder(a.heading - heading, 2 * kPi), 0, 1e-5) << "already facing the goal";
        // cos and sin of heading - π/2 turn the heading back into a screen direction for the
        // expected position.
        EXPECT_NEAR(a.pos[0], c.x + std::cos(heading - kPi / 2) * step, 1e-3);
        EXPECT_NEAR(a.pos[1], c.y + std::sin(heading - kPi / 2) * step, 1e-3);
        EXPECT_EQ(a.health, 100);
    }
}

// Standing time falls by the frame time, 1.5 - 0.05 = 1.45. Both followers of the dead leader in
// record 2 drop back to mode 0, but only mode 4 is killed.
TEST_F(CreatureAiTest, StandingTimeRunsDownAndLeaderlessFollowerDies) {
    Actor& stand = Make(0, 812, 512);
    stand.aiMode = 6;
    stand.param2.asFloat = 1.5f;
    Actor& follower = Make(1, 812, 700);
    follower.aiMode = 4;
    follower.link = 2;
    Make(2, 300, 300).health = 0; // a dead leader
    Actor& squad = Make(3, 812, 300);
    squad.aiMode = 5;
    squad.link = 2;

    CREATURE_UpdateAll();
    EXPECT_FLOAT_EQ(stand.param2.asFloat, 1.45f);
    EXPECT_EQ(follower.aiMode, 0);
    EXPECT_LE(follower.health, 0) << "mode 4 takes 1000 when its leader dies";
    EXPECT_LT(follower.lifePhase, 16);
    EXPECT_EQ(squad.aiMode, 0);
    EXPECT_EQ(squad.health, 100) << "mode 5 survives its leader";
}

// Stop-and-go keeps its timer in link, moving toward zero by the 50 ms frame. At zero or above, a
// walk starts and link is set between -1723 and -700. When it passes zero the creature halts in
// mode 6 with link between 500 and 1011. From -10 one frame reaches 40, which ends the walk; from
// 40 one frame goes below zero, which ends the halt.
TEST_F(CreatureAiTest, StopAndGoWalksAndHaltsByTurns) {
    Actor& a = Make(0, 812, 512);
    a.flags = CF_STOP_AND_GO;
    a.link = 0; // as spawned: the walk starts at once
    a.heading = 3 * kPi / 2;
    CREATURE_UpdateAll();
    EXPECT_GE(a.link, -1723);
    EXPECT_LE(a.link, -700);
    EXPECT_LT(a.pos[0], 812) << "walking";

    a.link = -10; // the walk ends this frame
    CREATURE_UpdateAll();
    EXPECT_EQ(a.aiMode, 6);
    EXPECT_GE(a.link, 500);
    EXPECT_LE(a.link, 1011);
    const float x = a.pos[0];
    CREATURE_UpdateAll();
    EXPECT_EQ(a.pos[0], x) << "halted";
    EXPECT_EQ(a.aiMode, 6);

    a.link = 40; // the halt ends
    CREATURE_UpdateAll();
    CREATURE_UpdateAll();
    EXPECT_EQ(a.aiMode, 0);
    EXPECT_LT(a.pos[0], x);
}

// Three frozen frames leave the dead creature's death unstarted and the poisoned one unmoved. The
// hit flash still runs down, 0.2 - 3 x 0.05 = 0.05.
TEST_F(CreatureAiTest, FreezeHoldsEverythingButTheHitFlash) {
    Actor& a = Make(0, 812, 512);
    a.health = 0;
    a.hitFlash = 0.2f;
    a.flags = CF_POISONED;
    g_freezeTimer = 2;
    for (int k = 0; k < 3; ++k)
        CREATURE_UpdateAll();
    EXPECT_EQ(a.lifePhase, 16);
    EXPECT_EQ(a.pos[0], 812);
    EXPECT_NEAR(a.hitFlash, 0.05f, 1e-6);
    g_freezeTimer = 0;
    CREATURE_UpdateAll();
    EXPECT_LT(a.lifePhase, 16) << "the death starts once Freeze ends";
}

// The target check runs on update counts that are not a multiple of 70. Setting 69 makes the next
// count 70, which skips the nearer-player check. A dead target is still swapped even on a skipped
// frame, as the last step shows.
TEST_F(CreatureAiTest, TargetFollowsTheNearerLivingPlayerOfTheGame) {
    // One player: the unused second record, nearer and alive, attracts nothing.
    Actor& a = Make(0, 432, 300);
    // An index naming a player outside the game is replaced with player 0, even though that record
    // lies nearer.
    a.targetPlayer = 1; // left by an earlier occupant
    CREATURE_UpdateAll();
    EXPECT_EQ(a.targetPlayer, 0);

    g_config.playerCount = 2;
    a.targetPlayer = 0;
    CREATURE_UpdateAll();
    EXPECT_EQ(a.targetPlayer, 1) << "player 1 stands nearer";

    g_creatureUpdateCount = 69; // the next frame skips the re-check
    a.targetPlayer = 0;
    CREATURE_UpdateAll();
    EXPECT_EQ(a.targetPlayer, 0);

    g_players[1].actor.health = 0;
    CREATURE_UpdateAll();
    EXPECT_EQ(a.targetPlayer, 0) << "a dead player is not chosen";
    g_players[1].actor.health = 100;
    g_players[0].actor.health = 0;
    g_creatureUpdateCount = 69;
    CREATURE_UpdateAll();
    EXPECT_EQ(a.targetPlayer, 1) << "the hunt leaves a dead target for the other player";
}

TEST_F(CreatureAiTest, NearestCreatureBecomesTheAutoTargetEvenFromAnUnsetIndex) {
    // An index past the end of the table is replaced, not read. Creature 7 at 188 px beats
    // creature 3 at 388 px.
    g_players[0].autoTarget = 5000; // out of the table
    Make(3, 900, 512);
    Make(7, 700, 512);
    CREATURE_UpdateAll();
    EXPECT_EQ(g_players[0].autoTarget, 7);
}

// At 25 px from player 0 the creature reaches the player without moving. Size 25 bites and sets a
// one-second cooldown, size 14 does not, and both are 30 or less, so both die on contact.
TEST_F(CreatureAiTest, BiteAndContactDeathBySize) {
    struct Case {
        float size;
        bool bites;
    } cases[] = {{25, true}, {14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        CREATURE_InitTables();
        CREATURE_FillTypes();
        Actor& a = Make(0, 537, 512); // 25 px from player 0
        a.size = c.size;
        a.heading = 3 * kPi / 2;
        a.speed = 0;
        CREATURE_UpdateAll();
        EXPECT_FLOAT_EQ(a.attackCooldown, c.bites ? 1.0f : 0.0f);
        EXPECT_EQ(a.health, c.size > 30 ? 100 : 0) << "small creatures die on contact";
        EXPECT_LT(a.lifePhase, 16);
    }
}

// Each case takes one bite. The poison flags follow the perk, a running shield blocks them, and
// Mr. Melee takes 25 from the biter.
TEST_F(CreatureAiTest, BitePerksPoisonAndHurtTheBiter) {
    struct Case {
        const char* name;
        int32_t perk;
        float shield;
        uint32_t flags;
        float health;
    } cases[] = {
        {"no perk", -1, 0, 0, 100},
        {"veins of poison", PERK_VEINS_OF_POISON, 0, CF_POISONED, 100},
        {"toxic avenger", PERK_TOXIC_AVENGER, 0, CF_POISONED | CF_POISONED_STRONG, 100},
        {"shield stops the poison", PERK_TOXIC_AVENGER, 5, 0, 100},
        {"mr. melee bites back", PERK_MR_MELEE, 0, 0, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CREATURE_InitTables();
        CREATURE_FillTypes();
        for (int32_t& n : g_players[0].perkCounts)
            n = 0;
        if (c.perk >= 0) SetPerk(c.perk);
        g_players[0].shieldTimer = c.shield;
        Actor& a = Make(0, 537, 512);
        a.speed = 0;
        CREATURE_UpdateAll();
        EXPECT_EQ(a.flags, c.flags);
        EXPECT_FLOAT_EQ(a.health, c.health);
        EXPECT_FLOAT_EQ(a.attackCooldown, 1.0f);
        CREATURE_UpdateAll();
        // The cooldown falls by the 0.05 s frame after the first bite.
        EXPECT_NEAR(a.attackCooldown, 0.95f, 1e-6) << "one bite a second";
    }
}

// Both biters stand 25 px from the infected player. Health 100 catches the plague and health 200
// does not.
TEST_F(CreatureAiTest, PlagueCarrierInfectsWeakBiters) {
    g_players[0].actor.plagueInfected = 1;
    Actor& weak = Make(0, 537, 512);
    weak.speed = 0;
    Actor& strong = Make(1, 487, 512);
    strong.speed = 0;
    strong.health = 200;
    CREATURE_UpdateAll();
    EXPECT_EQ(weak.plagueInfected, 1);
    EXPECT_EQ(strong.plagueInfected, 0);
}

// While the Energizer runs, health decides the reaction: maxHealth 100 within 15 px is eaten, 450
// is too strong to eat but still flees, and 600 takes no notice.
TEST_F(CreatureAiTest, EnergizerMakesWeakCreaturesFleeAndBeEaten) {
    g_energizerTimer = 3;
    Actor& prey = Make(0, 527, 512); // 15 px away
    prey.speed = 0;
    Actor& big = Make(1, 487, 512); // 25 px away, too strong to eat, weak enough to flee
    big.maxHealth = 450;
    big.speed = 0;
    Actor& boss = Make(2, 812, 512);
    boss.maxHealth = 600;

    CREATURE_UpdateAll();
    EXPECT_EQ(prey.active, 0) << "eaten, no corpse";
    // The eating pays the reward directly and again through the kill.
    EXPECT_EQ(g_players[0].experience, 200);
    // Eating a creature gives no bonus shots.
    EXPECT_EQ(bonusShotsActive, 0);
    EXPECT_EQ(big.active, 1);
    EXPECT_EQ(big.attackCooldown, 0) << "no bite while the Energizer runs";
    // Fleeing: facing away from the goal by half a turn.
    EXPECT_NEAR(std::remainder(big.desiredHeading - (std::atan2(0.0f, 1.0f) + kPi / 2 + kPi), 2 * kPi), 0,
                1e-5);
    // Fleeing adds half a turn to the heading that points at the player. The boss 300 px right of
    // the player keeps the heading toward it: atan2(0, -300) + π/2 = 3π/2.
    EXPECT_NEAR(std::remainder(boss.desiredHeading - (3 * kPi / 2), 2 * kPi), 0, 1e-5)
        << "bosses keep coming";
}

// Over 60 frames of 0.05 s, 3 s at a 0.1 interval would allow 30 spawns. The count stops at the
// template's limit of 16, leaving 17 active records including the spawner.
TEST_F(CreatureAiTest, SpawnerProducesUpToItsLimitAndKeepsItsTimer) {
    const float at[2] = {200, 200};
    Actor* s = CREATURE_SpawnTemplate(5, at, 0); // limit 16, child template 22
    ASSERT_TRUE(s->flags & CF_SPAWNER);
    const int32_t slot = s->link;
    ASSERT_EQ(g_spawnerSlots[slot].owner, s);
    g_spawnerSlots[slot].interval = 0.1f;
    // Keeping the player far away stops bites and contact deaths from changing the number of
    // active records.
    g_players[0].actor.pos[0] = g_players[0].actor.pos[1] = 5000; // far away: nothing bites
    for (int k = 0; k < 60; ++k)
        CREATURE_UpdateAll();
    EXPECT_EQ(g_spawnerSlots[slot].spawnedCount, 16);
    EXPECT_EQ(ActiveCount(), 17);
    EXPECT_LE(g_spawnerSlots[slot].timer, 0.1f);
    const float timer = g_spawnerSlots[slot].timer;
    CREATURE_UpdateAll();
    EXPECT_NE(g_spawnerSlots[slot].timer, timer) << "the timer keeps running past the limit";
    EXPECT_EQ(s->velocity[0], 0) << "a standing spawner does not walk";
}

// Freeing the slot at death lets the next spawner take the same slot. Removing the first body
// later must not clear a slot that is now owned by the second spawner, while CREATURE_ClearAll
// frees it anyway.
TEST_F(CreatureAiTest, SpawnerSlotIsFreedAtDeathAndItsCorpseLeavesTheNewOwnerAlone) {
    const float at[2] = {200, 200};
    Actor* first = CREATURE_SpawnTemplate(3, at, 0);
    const int32_t slot = first->link;
    const float push[2] = {0, 0};
    CREATURE_Damage(static_cast<int32_t>(first - g_creatures), 5000, DAMAGE_BLAST, push);
    EXPECT_EQ(g_spawnerSlots[slot].owner, nullptr) << "freed at death";

    const float there[2] = {600, 600};
    Actor* second = CREATURE_SpawnTemplate(4, there, 0);
    ASSERT_EQ(second->link, slot);
    ASSERT_EQ(g_spawnerSlots[slot].owner, second);

    // The first body fades out and is removed by the drawing pass.
    first->lifePhase = -11;
    // Drawing removes a record this far into its fade, and the slot check afterwards compares
    // against the new owner.
    CREATURE_DrawAll();
    EXPECT_EQ(first->active, 0);
    EXPECT_EQ(g_spawnerSlots[slot].owner, second);
    CREATURE_ClearAll();
    EXPECT_EQ(g_spawnerSlots[slot].owner, nullptr);
}

struct DamageCase {
    const char* name;
    int32_t kind;
    std::vector<int32_t> perks;
    float lost;
};

// A base hit of 10: uranium doubles it to 20, greaser gives 14, both give 10 x 2 x 1.4 = 28, and
// pyromaniac raises fire to 15. The other kinds ignore these perks. Every kind sets the velocity
// to the negated push and a 0.2 s flash.
TEST_F(CreatureAiTest, DamageByKindWithItsPerks) {
    const DamageCase cases[] = {
        {"bullet", DAMAGE_BULLET, {}, 10},
        {"bullet, uranium", DAMAGE_BULLET, {PERK_URANIUM_FILLED_BULLETS}, 20},
        {"bullet, greaser", DAMAGE_BULLET, {PERK_BARREL_GREASER}, 14},
        {"bullet, both", DAMAGE_BULLET, {PERK_URANIUM_FILLED_BULLETS, PERK_BARREL_GREASER}, 28},
        {"fire", DAMAGE_FIRE, {}, 10},
        {"fire, pyromaniac", DAMAGE_FIRE, {PERK_PYROMANIAC}, 15},
        {"poison ignores bullet perks", DAMAGE_POISON, {PERK_URANIUM_FILLED_BULLETS, PERK_PYROMANIAC}, 10},
        {"blast", DAMAGE_BLAST, {PERK_BARREL_GREASER, PERK_PYROMANIAC}, 10},
        {"melee", DAMAGE_MELEE, {PERK_URANIUM_FILLED_BULLETS}, 10},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t& n : g_players[0].perkCounts)
            n = 0;
        for (int32_t p : c.perks)
            SetPerk(p);
        Actor& a = Make(0, 300, 300);
        a.heading = 1;
        const float push[2] = {2, -1};
        // Returns false because the creature survives the hit.
        EXPECT_FALSE(CREATURE_Damage(0, 10, c.kind, push));
        EXPECT_FLOAT_EQ(a.health, 100 - c.lost);
        EXPECT_FLOAT_EQ(a.hitFlash, 0.2f);
        EXPECT_FLOAT_EQ(a.velocity[0], -2);
        EXPECT_FLOAT_EQ(a.velocity[1], 1);
        // The allowed nudge for a size-50 creature is 64 x 0.002 / (50 x 0.025) = 0.1024 rad, and
        // only bullets nudge the heading.
        if (c.kind == DAMAGE_BULLET)
            EXPECT_LE(std::fabs(a.heading - 1), 64 * 0.002f / (50 * 0.025f) + 1e-6) << "a small jolt";
        else
            EXPECT_EQ(a.heading, 1);
    }
}

TEST_F(CreatureAiTest, KillPaysExperienceOnceAndCountsTheFragWhenTheBodyIsDown) {
    struct Case {
        const char* name;
        bool bloodyMess, doubled;
        int32_t experience;
    } cases[] = {
        {"plain", false, false, 1000 + 123},
        {"bloody mess", true, false, 1000 + 160}, // trunc(123.4 x 1.3)
        {"double experience", false, true, 1000 + 246},
        {"both", true, true, 1000 + 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CREATURE_InitTables();
        CREATURE_FillTypes();
        DECAL_Reset();
        g_currentScore.frags = 0;
        for (int32_t& n : g_players[0].perkCounts)
            n = 0;
        if (c.bloodyMess) SetPerk(PERK_BLOODY_MESS);
        g_doubleExperienceTimer = c.doubled ? 5 : 0;
        g_players[0].experience = 1000;
        // Moving the player away keeps contact with the player out of the kill.
        g_players[0].actor.pos[0] = 5000;
        Actor& a = Make(0, 300, 300);
        a.xpReward = 123.4f;
        const float push[2] = {0, 0};
        EXPECT_TRUE(CREATURE_Damage(0, 150, DAMAGE_BULLET, push));
        EXPECT_EQ(g_players[0].experience, c.experience);
        EXPECT_EQ(g_currentScore.frags, 0) << "counted when the death animation ends";
        EXPECT_TRUE(CREATURE_Damage(0, 10, DAMAGE_BULLET, push)) << "a second hit";
        EXPECT_EQ(g_players[0].experience, c.experience) << "pays nothing again";
        for (int k = 0; k < 30; ++k)
            CREATURE_UpdateAll();
        // Thirty 0.05 s frames run the death animation out, and the frag is counted then, together
        // with the single corpse stamp.
        EXPECT_EQ(g_currentScore.frags, 1);
        EXPECT_EQ(g_corpseStampCount, 1);
        EXPECT_LT(a.lifePhase, 0);
        EXPECT_EQ(a.active, 1) << "the corpse fades until the drawing removes it";
    }
}

// Under Freeze a kill removes the record at once and pays the frag and the 100 experience in the
// same call.
TEST_F(CreatureAiTest, KillWhileFrozenShattersAtOnce) {
    g_freezeTimer = 1;
    Actor& a = Make(0, 300, 300);
    const float push[2] = {0, 0};
    CREATURE_Damage(0, 500, DAMAGE_BULLET, push);
    EXPECT_EQ(a.active, 0);
    EXPECT_EQ(g_currentScore.frags, 1);
    EXPECT_EQ(g_players[0].experience, 100);
}

// Eight kills leave the counter at six, only the first three positions are recorded, and the third
// kill clears the fired flag.
TEST_F(CreatureAiTest, FirstKillsRecordsThreePositionsAndCountsToSix) {
    g_playerHasFired = 1;
    for (int k = 0; k < 8; ++k) {
        Make(k, 100.0f + k, 200);
        CREATURE_Kill(k, true);
        if (k == 1) {
            EXPECT_EQ(g_playerHasFired, 1);
        }
        if (k == 2) {
            EXPECT_EQ(g_playerHasFired, 0) << "the third kill clears it";
            EXPECT_EQ(g_firstKills.fewerThanThree, 0);
        }
    }
    EXPECT_EQ(g_firstKills.killCount, 6);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(g_firstKills.positions[k][0], 100.0f + k);
}

// An 80 px parent leaves two 72 px children with health 100 against the parent's maxHealth 400.
// Speed goes from 2 to 2.1, bite from 10 to 7 and reward from 300 to 200. The children turn a
// quarter turn either way from heading 1. Three records are active because the dying parent stays.
TEST_F(CreatureAiTest, SplittingCreatureLeavesExactlyTwoSmallerChildren) {
    Actor& a = Make(0, 300, 300);
    a.flags = CF_SPLITS;
    a.size = 80;
    a.health = a.maxHealth = 400;
    a.heading = 1;
    a.xpReward = 300;
    a.speed = 2;
    a.meleeDamage = 10;
    const float push[2] = {0, 0};
    CREATURE_Damage(0, 1000, DAMAGE_BLAST, push);
    ASSERT_EQ(ActiveCount(), 3);
    for (int c : {1, 2}) {
        const Actor& child = g_creatures[c];
        SCOPED_TRACE(c);
        EXPECT_EQ(child.lifePhase, 16);
        EXPECT_EQ(child.size, 72);
        EXPECT_EQ(child.health, 100);
        EXPECT_EQ(child.maxHealth, 400) << "kept from the parent";
        EXPECT_FLOAT_EQ(child.speed, 2.1f);
        EXPECT_FLOAT_EQ(child.meleeDamage, 7);
        EXPECT_FLOAT_EQ(child.xpReward, 200);
        EXPECT_TRUE(child.flags & CF_SPLITS);
        EXPECT_FLOAT_EQ(child.heading, c == 1 ? 1 - kPi / 2 : 1 + kPi / 2);
    }
    // Each generation splits again while larger than 35: 80, 72, ..., 40 split.
    for (int round = 0; round < 5; ++round)
        for (int i = 0; i < MAX_CREATURES; ++i)
            if (g_creatures[i].active && g_creatures[i].lifePhase == 16 &&
                g_creatures[i].size == 72 - 8 * round)
                CREATURE_Damage(i, 1000, DAMAGE_BLAST, push);
    // Each round damages only the live generation whose size matches, so children made in that
    // round, 8 px smaller, wait for the next round. Five rounds split sizes 72 through 40, and 2^6
    // = 64 records end at size 32.
    int smallest = 0;
    for (int i = 0; i < MAX_CREATURES; ++i)
        smallest += g_creatures[i].active && g_creatures[i].lifePhase == 16 && g_creatures[i].size == 32;
    EXPECT_EQ(smallest, 64) << "six splits deep: 80 down to 32";
}

// With the stamp queue full, a finishing corpse holds at lifePhase 0.001 and its frag waits. Once
// the queue is emptied, the next frame stamps the body and counts the frag.
TEST_F(CreatureAiTest, CorpseWaitsForRoomInTheStampQueue) {
    g_players[0].actor.pos[0] = 5000;
    for (int k = 0; k < MAX_CORPSE_STAMPS; ++k) {
        const float p[2] = {0, 0}, c[4] = {1, 1, 1, 1};
        ASSERT_TRUE(DECAL_QueueCorpse(p, c, 0, 10, 0));
    }
    Actor& a = Make(0, 300, 300);
    a.lifePhase = 0.5f;
    a.health = 0;
    CREATURE_UpdateAll();
    EXPECT_FLOAT_EQ(a.lifePhase, 0.001f);
    EXPECT_EQ(g_currentScore.frags, 0);
    DECAL_Reset();
    CREATURE_UpdateAll();
    EXPECT_EQ(g_corpseStampCount, 1);
    EXPECT_EQ(g_currentScore.frags, 1);

    // With bodies set not to fade the record goes at the stamp; with the
    // parental lock there is no stamp but the kill still counts.
    CON_SetVar(g_console, "cv_bodiesFade", "0");
    // The parental lock skips the stamp, so the stamp count stays at one while the frag count
    // rises.
    g_config.parentalLock = 1;
    Actor& b = Make(1, 400, 300);
    b.lifePhase = 0.5f;
    b.health = 0;
    CREATURE_UpdateAll();
    EXPECT_EQ(b.active, 0);
    EXPECT_EQ(g_corpseStampCount, 1);
    EXPECT_EQ(g_currentScore.frags, 2);
}

// The third argument of FindAtPoint is the first index searched. A hit needs the distance to be
// within radius + size/7 + 3, about 11.14 px for size 50 at radius 1. Creature 0 at lifePhase 5 is
// skipped, and a start of MAX_CREATURES searches nothing.
TEST_F(CreatureAiTest, AreaQueriesSkipLateDeathsAndRespectTheirBounds) {
    Make(0, 100, 100).lifePhase = 5; // too far into its death
    Make(1, 100, 100);
    Make(2, 140, 100);
    const float at[2] = {100, 100};
    EXPECT_EQ(CREATURE_FindAtPoint(at, 1, 0), 1);
    EXPECT_EQ(CREATURE_FindAtPoint(at, 1, 2), -1) << "creature 2 is 40 px away, beyond 1 + 50/7 + 3";
    EXPECT_EQ(CREATURE_FindAtPoint(at, 40, 2), 2);
    EXPECT_EQ(CREATURE_FindAtPoint(at, 1000, MAX_CREATURES), -1);

    // Area damage still reaches a creature at lifePhase 10 and takes the full 30.
    g_creatures[1].lifePhase = 10; // dying, still a target for area damage
    CREATURE_DamageInRadius(at, 20, 30, DAMAGE_BLAST);
    EXPECT_EQ(g_creatures[0].health, 100);
    EXPECT_EQ(g_creatures[1].health, 70);
    EXPECT_EQ(g_creatures[2].health, 100) << "40 - 20 is beyond its hit radius of 50/7 + 3";
}

// FindNearest returns 0, not -1, when nothing qualifies. As the cases show, records nearer than
// the third argument are passed over: with 500 and creature 4 excluded, the creatures at 50 and
// 300 are both too near.
TEST_F(CreatureAiTest, NearestCreatureQueries) {
    const float at[2] = {0, 0};
    EXPECT_EQ(CREATURE_FindNearest(at, -1, 0), 0) << "none";
    Make(3, 300, 0).lifePhase = 8; // dying
    Make(4, 400, 0);
    Make(5, 50, 0);
    EXPECT_EQ(CREATURE_FindNearest(at, -1, 0), 5);
    EXPECT_EQ(CREATURE_FindNearest(at, 5, 100), 3) << "dying ones count when excluding";
    EXPECT_EQ(CREATURE_FindNearest(at, 3, 350), 4);
    EXPECT_EQ(CREATURE_FindNearest(at, 4, 500), 0);
}

} // namespace
