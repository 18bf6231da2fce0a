/*
 * Exercises the bonus runtime on top of BonusGameTest. It covers the effect of each pickup and the
 * HUD panel it opens, spawning given and random bonuses under the margin, spacing and slot rules,
 * drops on kills, the per-frame update that expires and collects bonuses, labels, icon drawing and
 * the Telekinetic aim pickup. Many tests seed the main generator and advance a reference RandState
 * by hand, which pins down exactly how many draws a path makes as well as its outcome. The slot at
 * MAX_BONUSES takes spawns that are refused or find no free slot, and OnGround never counts it.
 */
#include "unit/game/bonus_fixture.h"

#include <cmath>
#include <functional>

#include "core/scores.h"
#include "game/camera.h"
#include "game/game_reset.h"
#include "game/projectiles.h"

namespace {

using BonusesTest = BonusGameTest;

// One case per type. The taker is always the last player of the game (players − 1), and Bonus
// Economist is set on player 0 only, yet the two-player shield case still expects player 1's timer
// stretched from 7 to 10.5.
TEST_F(BonusesTest, EveryPickupEffectAndTimer) {
    struct Case {
        const char* what;
        int type, amount, players;
        bool economist;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"points", BT_POINTS, 1000, 1, false, [] { EXPECT_EQ(g_players[0].experience, 1000); }},
        {"points of player 1 go to player 0", BT_POINTS, 500, 2, false,
         [] {
             EXPECT_EQ(g_players[0].experience, 500);
             EXPECT_EQ(g_players[1].experience, 0);
         }},
        {"energizer ignores the amount", BT_ENERGIZER, 99, 1, true,
         [] { EXPECT_FLOAT_EQ(g_energizerTimer, 12.0f); }},
        {"weapon", BT_WEAPON, WEAPON_SUBMACHINE_GUN, 2, false,
         [] {
             EXPECT_EQ(g_players[1].weapon.weaponId, WEAPON_SUBMACHINE_GUN);
             EXPECT_EQ(g_players[0].weapon.weaponId, WEAPON_SHOTGUN);
             EXPECT_FLOAT_EQ(g_weaponPickupFlash[1], 2.0f);
         }},
        {"weapon power up", BT_WEAPON_POWER_UP, 10, 2, true,
         [] {
             EXPECT_FLOAT_EQ(g_weaponPowerUpTimer, 15.0f);
             const WeaponSlot& w = g_players[1].weapon;
             EXPECT_FLOAT_EQ(w.ammo, 12.0f);
             EXPECT_FLOAT_EQ(w.reloadLeft, 0.0f);
             EXPECT_FLOAT_EQ(w.shotCooldown, 0.0f);
             EXPECT_FLOAT_EQ(g_players[0].weapon.ammo, 3.0f); // only the taker's
         }},
        {"nuke", BT_NUKE, 1, 1, false,
         [] {
             EXPECT_EQ(g_shakeCount, 20);
             EXPECT_FLOAT_EQ(g_shakeTimer, 0.2f);
         }},
        {"double experience", BT_DOUBLE_EXPERIENCE, 1, 1, false,
         [] { EXPECT_FLOAT_EQ(g_doubleExperienceTimer, 6.0f); }},
        {"shock chain", BT_SHOCK_CHAIN, 1, 1, false, [] { EXPECT_EQ(shockChainLinks, 32); }},
        {"fireblast", BT_FIREBLAST, 1, 1, false, [] {}},
        {"reflex boost refills every player", BT_REFLEX_BOOST, 3, 2, false,
         [] {
             EXPECT_FLOAT_EQ(g_reflexBoostTimer, 3.0f);
             for (const Player& p : g_players) {
                 EXPECT_FLOAT_EQ(p.weapon.ammo, 12.0f);
                 EXPECT_FLOAT_EQ(p.weapon.reloadLeft, 0.0f);
                 EXPECT_FLOAT_EQ(p.weapon.shotCooldown, 0.2f); // left alone
             }
         }},
        {"shield with bonus economist", BT_SHIELD, 7, 2, true,
         [] {
             EXPECT_FLOAT_EQ(g_players[1].shieldTimer, 10.5f);
             EXPECT_FLOAT_EQ(g_players[0].shieldTimer, 0.0f);
         }},
        {"freeze", BT_FREEZE, 5, 1, false, [] { EXPECT_FLOAT_EQ(g_freezeTimer, 5.0f); }},
        {"medikit", BT_MEDIKIT, 50, 2, false, [] { EXPECT_FLOAT_EQ(g_players[1].actor.health, 60.0f); }},
        {"speed", BT_SPEED, 8, 1, false, [] { EXPECT_FLOAT_EQ(g_players[0].speedTimer, 8.0f); }},
        {"fire bullets ignores the amount and refills", BT_FIRE_BULLETS, 4, 2, true,
         [] {
             EXPECT_FLOAT_EQ(g_players[1].fireBulletsTimer, 7.5f);
             EXPECT_FLOAT_EQ(g_players[1].weapon.ammo, 12.0f);
             EXPECT_FLOAT_EQ(g_players[1].weapon.shotCooldown, 0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs again for each case to rebuild the tables, bonuses, panels and player weapons
        // and health, so one case's effects cannot leak into the next.
        SetUp();
        g_config.playerCount = c.players;
        g_players[1].actor.health = 50.0f;
        g_players[0].perkCounts[PERK_BONUS_ECONOMIST] = c.economist ? 1 : 0;
        g_shakeCount = 0;
        g_shakeTimer = 0;
        shockChainLinks = 0;
        g_weaponPickupFlash[0] = g_weaponPickupFlash[1] = 0;
        Bonus* b = Place(0, c.type, 300, 300, c.amount);
        BONUS_ApplyPickup(c.players - 1, b);
        c.check();
        EXPECT_EQ(bonusShotsActive, 0) << "later shots must count and drop bonuses again";
        // Timed types are the ones expected to open a HUD panel; Points, Weapon, Nuke, Shock
        // Chain, Fireblast and MediKit act at once and open none.
        const bool timed = c.type == BT_ENERGIZER || c.type == BT_WEAPON_POWER_UP ||
                           c.type == BT_DOUBLE_EXPERIENCE || c.type == BT_REFLEX_BOOST ||
                           c.type == BT_SHIELD || c.type == BT_FREEZE || c.type == BT_SPEED ||
                           c.type == BT_FIRE_BULLETS;
        EXPECT_EQ(ActivePanels(), timed ? 1 : 0);
        if (timed) {
            EXPECT_STREQ(g_bonusPanels[0].label, g_bonusTypes[c.type].name);
            EXPECT_EQ(g_bonusPanels[0].icon, g_bonusTypes[c.type].icon);
        }
    }
}

// A second Freeze adds to the running timer (5 + 5 = 10) without opening a second panel, and the
// panel holds a pointer to the global timer so it reads the live value.
TEST_F(BonusesTest, PanelsOpenOnlyForATimerThatIsNotRunning) {
    g_config.playerCount = 2;
    BONUS_ApplyPickup(0, Place(0, BT_FREEZE, 300, 300, 5));
    BONUS_ApplyPickup(0, Place(1, BT_FREEZE, 300, 300, 5));
    EXPECT_FLOAT_EQ(g_freezeTimer, 10.0f);
    EXPECT_EQ(ActivePanels(), 1);
    EXPECT_EQ(g_bonusPanels[0].timer1, &g_freezeTimer);

    // Player 1's shield opens the one panel of both players' shields; player
    // 0's later shield adds to its own timer without another panel.
    BONUS_ApplyPickup(1, Place(2, BT_SHIELD, 300, 300, 7));
    BONUS_ApplyPickup(0, Place(3, BT_SHIELD, 300, 300, 7));
    EXPECT_EQ(ActivePanels(), 2);
    // The one shield panel points at player 0's timer first and player 1's second, even though
    // player 1 opened it.
    EXPECT_EQ(g_bonusPanels[1].timer1, &g_players[0].shieldTimer);
    EXPECT_EQ(g_bonusPanels[1].timer2, &g_players[1].shieldTimer);
    // Player 0's later shield fills only player 0's own timer: 7, not 14.
    EXPECT_FLOAT_EQ(g_players[0].shieldTimer, 7.0f);
}

// The amount is ignored (the 50 in the first test healed only 10): 50 becomes 60, 95 is capped at
// 100, and health already at or above 100 is left as it is, so 120 is not lowered.
TEST_F(BonusesTest, MedikitHealsTenUpTo100) {
    const struct { float before, after; } cases[] = {{50, 60}, {95, 100}, {100, 100}, {120, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        g_players[0].actor.health = c.before;
        BONUS_ApplyPickup(0, Place(0, BT_MEDIKIT, 300, 300, 10));
        EXPECT_FLOAT_EQ(g_players[0].actor.health, c.after);
    }
}

// Only creatures at zero or negative health are deactivated; the one at 40 stays active.
TEST_F(BonusesTest, FreezeShattersOnlyTheDeadAndDying) {
    for (int i = 0; i < 3; ++i) {
        g_creatures[i].active = 1;
        g_creatures[i].health = i == 0 ? 40.0f : (i == 1 ? 0.0f : -5.0f);
    }
    BONUS_ApplyPickup(0, Place(0, BT_FREEZE, 300, 300, 5));
    EXPECT_EQ(g_creatures[0].active, 1);
    EXPECT_EQ(g_creatures[1].active, 0);
    EXPECT_EQ(g_creatures[2].active, 0);
}

// The margin pulls x = 20 up to 32 and y = 1010 down to 992, and the caller's array is written
// back. An amount of −1 takes the type's default, while a given amount such as 1000 is kept.
TEST_F(BonusesTest, GivenBonusIsPulledInsideTheMargin) {
    float carrier[2] = {20.0f, 1010.0f};
    Bonus* b = BONUS_Spawn(carrier, BT_SHIELD, -1);
    EXPECT_EQ(b, &g_bonuses[0]);
    EXPECT_FLOAT_EQ(carrier[0], 32.0f); // the dying carrier moves with it
    EXPECT_FLOAT_EQ(carrier[1], 992.0f);
    EXPECT_FLOAT_EQ(b->pos[0], 32.0f);
    EXPECT_EQ(b->amount, g_bonusTypes[BT_SHIELD].defaultAmount);
    EXPECT_FLOAT_EQ(b->timeLeft, 10.0f);
    EXPECT_FLOAT_EQ(b->lifetime, 10.0f);
    EXPECT_EQ(BONUS_Spawn(carrier, BT_POINTS, 1000)->amount, 1000);

    // In Rush a given bonus goes to the dummy slot but the position is still clamped. The one
    // shield on the ground is the one from slot 0 above.
    g_config.gameMode = GAME_MODE_RUSH;
    float pos[2] = {20.0f, 500.0f};
    EXPECT_EQ(BONUS_Spawn(pos, BT_SHIELD, 7), &g_bonuses[MAX_BONUSES]);
    EXPECT_FLOAT_EQ(pos[0], 32.0f);
    EXPECT_EQ(OnGround(BT_SHIELD), 1);
}

// With every real slot taken, both the slot search and a spawn return the dummy slot, and no real
// slot is overwritten.
TEST_F(BonusesTest, FullSlotsSpillIntoTheDummy) {
    for (int i = 0; i < MAX_BONUSES; ++i)
        Place(i, BT_POINTS, 100.0f + 40.0f * i, 100.0f, 500);
    float pos[2] = {500.0f, 500.0f};
    EXPECT_EQ(BONUS_FindFreeSlot(), &g_bonuses[MAX_BONUSES]);
    EXPECT_EQ(BONUS_Spawn(pos, BT_SPEED, -1), &g_bonuses[MAX_BONUSES]);
    EXPECT_EQ(OnGround(BT_SPEED), 0);
}

TEST_F(BonusesTest, RandomSpawnRefusals) {
    Bonus* dummy = &g_bonuses[MAX_BONUSES];
    const float edge[2] = {20.0f, 500.0f};
    // The state is captured here to show that the margin refusal comes before any draw.
    uint32_t before = CRT_MainRandState().state;
    EXPECT_EQ(BONUS_SpawnRandom(edge), dummy);
    EXPECT_EQ(CRT_MainRandState().state, before) << "a refused spawn draws nothing";
    EXPECT_EQ(dummy->type, 0);

    g_config.gameMode = GAME_MODE_RUSH;
    const float inside[2] = {500.0f, 500.0f};
    EXPECT_EQ(BONUS_SpawnRandom(inside), dummy);
    g_config.gameMode = GAME_MODE_SURVIVAL;

    Bonus* first = BONUS_SpawnRandom(inside);
    EXPECT_EQ(first, &g_bonuses[0]);
    EXPECT_NE(first->type, 0);
    // 28 px is refused while 32 px is accepted, the same spacing the kill-drop test requires
    // between any two bonuses.
    const float close[2] = {520.0f, 520.0f}; // 28 px away
    EXPECT_EQ(BONUS_SpawnRandom(close), dummy);
    const float apart[2] = {532.0f, 500.0f};
    EXPECT_EQ(BONUS_SpawnRandom(apart), &g_bonuses[1]);
}

// With only Points enabled, each spawn after a reset lands in slot 0. The amount is 500 or 1000,
// with 1000 about 3 times in 8.
TEST_F(BonusesTest, RandomPointsAreWorth500Or1000) {
    for (BonusType& t : g_bonusTypes)
        t.enabled = 0;
    g_bonusTypes[BT_POINTS].enabled = 1;
    int by[2] = {0, 0};
    for (int i = 0; i < 400; ++i) {
        BONUS_Reset();
        const float pos[2] = {500.0f, 500.0f};
        Bonus* b = BONUS_SpawnRandom(pos);
        ASSERT_EQ(b->type, BT_POINTS);
        ASSERT_TRUE(b->amount == 500 || b->amount == 1000) << b->amount;
        by[b->amount == 1000] += 1;
    }
    EXPECT_NEAR(by[1] / 400.0, 3.0 / 8.0, 0.08);
}

// In these modes a kill draws no random number and leaves every slot empty, the dummy slot
// included (hence <=).
TEST_F(BonusesTest, NoDropsInTypingRushOrTutorial) {
    for (int mode : {GAME_MODE_TYPO, GAME_MODE_RUSH, GAME_MODE_TUTORIAL}) {
        SCOPED_TRACE(mode);
        g_config.gameMode = mode;
        const uint32_t before = CRT_MainRandState().state;
        for (int i = 0; i < 50; ++i) {
            const float pos[2] = {100.0f + 15.0f * i, 400.0f};
            BONUS_TryDropOnKill(pos);
        }
        EXPECT_EQ(CRT_MainRandState().state, before);
        for (int i = 0; i <= MAX_BONUSES; ++i)
            EXPECT_EQ(g_bonuses[i].type, 0);
    }
}

// Kills all over the field; checks what may lie on the ground after each.
template <class Check> void KillsAcrossTheField(int kills, Check check) {
    // Positions wrap within 40..979 on each axis; for example, kill 30 lands at (40 + 1110 mod
    // 940, 40 + 1590 mod 940) = (210, 690).
    for (int i = 0; i < kills; ++i) {
        const float pos[2] = {40.0f + static_cast<float>((i * 37) % 940),
                              40.0f + static_cast<float>((i * 53) % 940)};
        BONUS_TryDropOnKill(pos);
        check();
        // Clearing on every seventh kill (i = 6, 13, ...) keeps the slots from filling up and
        // blocking further drops.
        if (i % 7 == 6) BONUS_Reset(); // the ground clears from time to time
    }
}

// While player 0 holds the Pistol, at most one Weapon bonus lies on the ground and it never offers
// the Pistol. weaponsSeen counts a lingering weapon once per kill.
TEST_F(BonusesTest, PistolHelpGivesOneWeaponAtATime) {
    g_players[0].weapon.weaponId = WEAPON_PISTOL;
    int weaponsSeen = 0;
    KillsAcrossTheField(600, [&] {
        ASSERT_LE(OnGround(BT_WEAPON), 1);
        for (int i = 0; i < MAX_BONUSES; ++i)
            if (g_bonuses[i].type == BT_WEAPON) {
                ASSERT_NE(g_bonuses[i].amount, WEAPON_PISTOL);
                weaponsSeen++;
            }
    });
    EXPECT_GT(weaponsSeen, 50);
}

// After every kill, any two bonuses lie at least 32 px apart, no Weapon bonus offers the held
// Shotgun, and no type but Points appears twice.
TEST_F(BonusesTest, DropsKeepApartAndNeverDoubleATypeButPoints) {
    g_players[0].weapon.weaponId = WEAPON_SHOTGUN;
    int dropped = 0;
    KillsAcrossTheField(3000, [&] {
        for (int i = 0; i < MAX_BONUSES; ++i) {
            const Bonus& a = g_bonuses[i];
            if (a.type == 0) continue;
            dropped++;
            if (a.type == BT_WEAPON) {
                ASSERT_NE(a.amount, WEAPON_SHOTGUN);
            }
            for (int j = i + 1; j < MAX_BONUSES; ++j) {
                const Bonus& b = g_bonuses[j];
                if (b.type == 0) continue;
                ASSERT_GE(std::hypot(a.pos[0] - b.pos[0], a.pos[1] - b.pos[1]), 32.0f);
                if (a.type != BT_POINTS) {
                    ASSERT_NE(a.type, b.type);
                }
            }
        }
    });
    EXPECT_GT(dropped, 100);
}

// With only Weapon enabled and player 0 at (500, 500), a weapon drop 40 px away becomes a
// 100-point bonus, while one 60 px away stays a weapon. Odd i uses the near spot, and drops happen
// only on some kills, hence the loose lower bounds.
TEST_F(BonusesTest, AWeaponDroppedNextToPlayer0BecomesPoints) {
    for (BonusType& t : g_bonusTypes)
        t.enabled = 0;
    g_bonusTypes[BT_WEAPON].enabled = 1;
    g_players[0].weapon.weaponId = WEAPON_SHOTGUN;
    g_players[0].actor.pos[0] = g_players[0].actor.pos[1] = 500.0f;
    int hundreds = 0, weapons = 0;
    for (int i = 0; i < 400; ++i) {
        BONUS_Reset();
        const float near[2] = {540.0f, 500.0f}, far[2] = {560.0f, 500.0f};
        BONUS_TryDropOnKill(i % 2 ? near : far);
        const Bonus& b = g_bonuses[0];
        if (b.type == BT_POINTS) {
            EXPECT_EQ(b.amount, 100);
            EXPECT_EQ(i % 2, 1);
            hundreds++;
        }
        if (b.type == BT_WEAPON) {
            EXPECT_EQ(i % 2, 0);
            weapons++;
        }
    }
    EXPECT_GT(hundreds, 5);
    EXPECT_GT(weapons, 5);
}

TEST_F(BonusesTest, BonusMagnetDrawsATestOnlyWhenTheFirstFails) {
    // Not holding the Pistol: one draw decides unless it fails, then the
    // magnet's own draw follows.
    g_players[0].weapon.weaponId = WEAPON_SHOTGUN;
    g_players[0].perkCounts[PERK_BONUS_MAGNET] = 1;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        BONUS_Reset();
        CRT_Srand(seed);
        RandState ref{seed};
        const bool first = (RAND_Next(ref) & 7) == 1;
        const bool magnet = !first && RAND_Next(ref) % 10 == 2;
        const float pos[2] = {500.0f, 500.0f};
        BONUS_TryDropOnKill(pos);
        // When both draws fail, the main state must equal the reference exactly and nothing drops.
        // Otherwise the state moves further because the new bonus draws its type.
        if (!first && !magnet) {
            EXPECT_EQ(CRT_MainRandState().state, ref.state);
            EXPECT_EQ(g_bonuses[0].type, 0);
        } else {
            EXPECT_NE(CRT_MainRandState().state, ref.state) << "the bonus draws its type";
        }
    }
}

// Frames are 0.1 s. Both players stand close enough to take the Points bonus in the same frame, so
// player 0 gets 500 twice. Once taken, the bonus reads 0.5 s, then loses 0.3 s a frame (0.5, 0.2,
// below zero) and its slot is cleared. The untaken shield's 10 s are used up by frame 101.
TEST_F(BonusesTest, UpdateExpiresAndTakesBonuses) {
    g_config.playerCount = 2;
    Bonus* lying = Place(0, BT_SHIELD, 200, 200, 7);
    Bonus* taken = Place(1, BT_POINTS, 600, 600, 500);
    g_players[0].actor.pos[0] = 610.0f; // both players within 26 px
    g_players[0].actor.pos[1] = 600.0f;
    g_players[1].actor.pos[0] = 600.0f;
    g_players[1].actor.pos[1] = 620.0f;
    g_players[1].actor.health = -5.0f; // dead players take bonuses too
    BONUS_Update();
    EXPECT_EQ(g_players[0].experience, 1000) << "both players take it in the same frame";
    EXPECT_EQ(taken->picked, 1);
    EXPECT_FLOAT_EQ(taken->timeLeft, 0.5f);
    EXPECT_FLOAT_EQ(lying->timeLeft, 9.9f);
    BONUS_Update();
    EXPECT_FLOAT_EQ(taken->timeLeft, 0.2f);
    BONUS_Update();
    EXPECT_EQ(taken->type, 0) << "a taken bonus runs out three times as fast";
    // The taken bonus is not collected again while it shrinks.
    EXPECT_EQ(g_players[0].experience, 1000);
    for (int f = 0; f < 98; ++f)
        BONUS_Update();
    EXPECT_EQ(lying->type, 0);

    // With no game running, the update leaves lifetimes untouched.
    g_gameRunning = false;
    Place(2, BT_SHIELD, 200, 200, 7);
    BONUS_Update();
    EXPECT_FLOAT_EQ(g_bonuses[2].timeLeft, 10.0f);
}

// Player 1 stands on the bonus, but with playerCount 1 only player 0 is checked.
TEST_F(BonusesTest, OnlyPlayersOfTheGameTakeBonuses) {
    g_config.playerCount = 1;
    g_players[1].actor.pos[0] = g_players[1].actor.pos[1] = 300.0f;
    Bonus* b = Place(0, BT_POINTS, 300, 300, 500);
    BONUS_Update();
    EXPECT_EQ(b->picked, 0);
    EXPECT_EQ(g_players[0].experience, 0);
}

// Placed with 10 s, the bonus reads 5.0 after 300 frames (30 s) and stays on the ground. Once
// player 0 steps on it, it shrinks as in the test above: 0.5, then 0.2.
TEST_F(BonusesTest, TutorialBonusesNeverExpire) {
    g_config.gameMode = GAME_MODE_TUTORIAL;
    Bonus* b = Place(0, BT_POINTS, 300, 300, 500);
    for (int f = 0; f < 300; ++f)
        BONUS_Update();
    EXPECT_FLOAT_EQ(b->timeLeft, 5.0f);
    g_players[0].actor.pos[0] = g_players[0].actor.pos[1] = 300.0f;
    BONUS_Update();
    BONUS_Update();
    EXPECT_FLOAT_EQ(b->timeLeft, 0.2f) << "once taken it shrinks away";
}

// Freeze runs down by the frame time and may dip below zero for one frame (0.15, 0.05, −0.05)
// before it is set to 0. A negative Double Experience timer is set to 0 at once.
TEST_F(BonusesTest, FreezeAndDoubleExperienceRunDownHere) {
    g_freezeTimer = 0.15f;
    g_doubleExperienceTimer = -3.0f;
    g_energizerTimer = g_weaponPowerUpTimer = 1.0f;
    BONUS_Update();
    EXPECT_NEAR(g_freezeTimer, 0.05f, 1e-6);
    EXPECT_FLOAT_EQ(g_doubleExperienceTimer, 0.0f);
    BONUS_Update();
    EXPECT_NEAR(g_freezeTimer, -0.05f, 1e-6);
    BONUS_Update();
    EXPECT_FLOAT_EQ(g_freezeTimer, 0.0f);
    EXPECT_FLOAT_EQ(g_energizerTimer, 1.0f); // the play frame counts these
    EXPECT_FLOAT_EQ(g_weaponPowerUpTimer, 1.0f);
}

// A Weapon label is the weapon's name, a Points label includes the amount, and other types show
// the type's name.
TEST_F(BonusesTest, Labels) {
    EXPECT_STREQ(BONUS_GetLabel(Place(0, BT_WEAPON, 0, 0, WEAPON_SHOTGUN)), WEAPON_GetName(WEAPON_SHOTGUN));
    EXPECT_STREQ(BONUS_GetLabel(Place(0, BT_POINTS, 0, 0, 1000)), "Points: 1000");
    EXPECT_STREQ(BONUS_GetLabel(Place(0, BT_SHIELD, 0, 0, 7)), "Shield");
    EXPECT_STREQ(BONUS_GetLabel(Place(0, BT_FIRE_BULLETS, 0, 0, 4)), "Fire Bullets");
}

// The fake engine records the current rotation for each quad. The two bonuses are drawn in slot
// order as a disc at rotation 0 and then an icon at 0.2·sin(slot − 0.003·ms). For example, slot 2
// at 1234 ms gives 0.2·sin(−1.702) ≈ −0.198. The two 1234 ms cases differ only in g_timeSeconds
// and expect the same angle, so the wobble follows the score's time alone.
TEST_F(BonusesTest, IconsWobbleWithTheGameClock) {
    // The rotation each quad is drawn with.
    struct RotationEngine : FakeEngine {
        float rotation = 0.0f;
        std::vector<float> drawn;
        void SetRotation(float r) override { rotation = r; }
        bool DrawQuad(float, float, float, float) override {
            drawn.push_back(rotation);
            return true;
        }
    } rec;
    g_engine = &rec;
    g_worldAlpha = 1.0f;
    Place(2, BT_POINTS, 300, 300, 500)->timeLeft = 5.0f;
    Place(5, BT_POINTS, 500, 300, 1000)->timeLeft = 5.0f;
    // The program's clock runs on while the game is paused and behind the
    // end screens; the game clock does not.
    const struct {
        int32_t timeMs;
        float timeSeconds;
    } cases[] = {{0, 0.0f}, {1234, 1.234f}, {1234, 97.5f}, {60000, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeMs << " ms, clock " << c.timeSeconds << " s");
        g_currentScore.timeMs = c.timeMs;
        g_timeSeconds = c.timeSeconds;
        rec.drawn.clear();
        BONUS_DrawAll();
        ASSERT_GE(rec.drawn.size(), 4u); // disc and icon of each bonus
        for (int k = 0; k < 2; ++k) {
            const float i = k == 0 ? 2.0f : 5.0f;
            EXPECT_FLOAT_EQ(rec.drawn[2 * k], 0.0f) << "the disc";
            EXPECT_NEAR(rec.drawn[2 * k + 1], 0.2f * std::sin(i - 0.003f * static_cast<float>(c.timeMs)),
                        1e-5f)
                << "the icon of slot " << i;
        }
    }
    // g_engine must stop pointing at rec, which is destroyed when the test ends.
    g_engine = &engine;
}

// Player 0 aims at (310, 300), 10 px from the bonus at (300, 300), so each draw adds the 100 ms
// frame to the aim time and places the label at (326, 293). After six draws (600 ms) nothing is
// taken. On the seventh (700 ms), with Telekinetic the bonus is taken and the aim time resets to
// 0; without it the time keeps counting to 700.
TEST_F(BonusesTest, TelekineticTakesWhatTheAimRestsOn) {
    g_gameState = STATE_PLAYING;
    g_config.playerCount = 1;
    g_screenWidth = 640;
    g_cameraX = g_cameraY = 0;
    g_players[0].actor.goal[0] = 310.0f;
    g_players[0].actor.goal[1] = 300.0f;
    Bonus* b = Place(3, BT_POINTS, 300, 300, 500);
    for (bool telekinetic : {false, true}) {
        SCOPED_TRACE(telekinetic);
        g_players[0].perkCounts[PERK_TELEKINETIC] = telekinetic;
        g_bonusAimMs[0] = 0;
        b->picked = 0;
        g_players[0].experience = 0;
        for (int f = 0; f < 6; ++f) {
            engine.texts.clear();
            BONUS_DrawAll();
            ASSERT_EQ(engine.texts.size(), 1u);
            EXPECT_EQ(engine.texts[0].text, "Points: 500");
            EXPECT_FLOAT_EQ(engine.texts[0].x, 326.0f);
            EXPECT_FLOAT_EQ(engine.texts[0].y, 293.0f);
            EXPECT_EQ(b->picked, 0) << "not before 650 ms";
        }
        BONUS_DrawAll();
        EXPECT_EQ(b->picked, telekinetic);
        EXPECT_EQ(g_players[0].experience, telekinetic ? 500 : 0);
        EXPECT_EQ(g_bonusAimMs[0], telekinetic ? 0 : 700);
    }

    // Near the right edge the label ends at the screen's edge.
    g_players[0].actor.goal[0] = 630.0f;
    b->pos[0] = 630.0f;
    engine.texts.clear();
    BONUS_DrawAll();
    ASSERT_EQ(engine.texts.size(), 1u);
    EXPECT_FLOAT_EQ(engine.texts[0].x, 640.0f - 6.0f * 11);

    // Looking away resets the aim time; a second player outside the game has no label.
    g_players[1].actor.goal[0] = 630.0f;
    g_players[1].actor.goal[1] = 300.0f;
    g_players[0].actor.goal[0] = 100.0f;
    engine.texts.clear();
    BONUS_DrawAll();
    EXPECT_TRUE(engine.texts.empty());
    EXPECT_EQ(g_bonusAimMs[0], 0);
}

} // namespace

namespace {

// The puffs draw their randomness in a fixed count, so a replay stays in step.
TEST_F(BonusesTest, PuffDrawsOfASpawnAndAPickup) {
    // The reference advances by the expected number of draws before the action runs, so equal
    // states afterwards prove that the action used exactly that many.
    const struct {
        const char* what;
        int draws;
        void (*act)();
    } cases[] = {
        {"given bonus: 16 puffs of four draws", 64,
         [] {
             float pos[2] = {300, 300};
             BONUS_Spawn(pos, BT_SPEED, -1);
         }},
        {"taken shield: 12 puffs of three draws", 36,
         [] { BONUS_ApplyPickup(0, Place(0, BT_SHIELD, 300, 300, 7)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reseeding for each case keeps the two cases independent of each other.
        CRT_Srand(11);
        RandState ref{11};
        for (int i = 0; i < c.draws; ++i)
            RAND_Next(ref);
        c.act();
        EXPECT_EQ(CRT_MainRandState().state, ref.state);
    }
}

} // namespace
