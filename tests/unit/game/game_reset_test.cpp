/*
 * Checks GAME_Reset and the helpers around the start and end of a game. Reset empties the
 * creature, spawner, decal and shake tables, spreads creature targets over the players, restores
 * player defaults and the time scale, and keeps the score's name while drawing a new random id.
 * Other tests cover mode names, the world fade alpha chosen by state and menu clock, taking back
 * secret weapons that were not earned, and the world digest that repeats for equal seeds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/console.h"
#include "core/core_vars.h"
#include "core/game_state.h"
#include "core/textures.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "game/camera.h"
#include "game/creature.h"
#include "game/decals.h"
#include "game/digest.h"
#include "game/game_reset.h"
#include "game/perk_effects.h"
#include "game/perks.h"
#include "game/world_draw.h"
#include "game/player.h"
#include "game/terrain.h"
#include "game/weapons.h"
#include "support/null_env.h"
#include "unit/game/world_fixture.h"

namespace {

using GameResetTest = WorldTest;

// Every record is dirtied before each reset. Afterwards each record is free and cleared, targets
// player i % 2 with two players or player 0 with one, and has an anim phase from 0 up to 31.
TEST_F(GameResetTest, CreaturesTargetPlayersByIndexAndEveryTableEmpties) {
    for (int players : {1, 2}) {
        g_config.playerCount = players;
        for (int i = 0; i < MAX_CREATURES; ++i) {
            g_creatures[i].active = 1;
            g_creatures[i].flags = CF_SPAWNER;
            g_creatures[i].hitFlash = 1.0f;
        }
        g_spawnerSlots[3].owner = &g_creatures[5];
        g_terrainDecalCount = 7;
        g_corpseStampCount = 4;
        g_shakeCount = 9;
        g_weaponUseMs[3] = 500;
        pendingPerkPicks = 2;
        g_reflexBoostActive = true;
        g_timeScale = 0.3f;
        g_hidePlayers = true;

        GAME_Reset();

        for (int i = 0; i < MAX_CREATURES; ++i) {
            ASSERT_EQ(g_creatures[i].active, 0);
            ASSERT_EQ(g_creatures[i].flags, 0u);
            ASSERT_EQ(g_creatures[i].hitFlash, 0.0f);
            ASSERT_EQ(g_creatures[i].targetPlayer, players == 2 ? i % 2 : 0) << "record " << i;
            ASSERT_GE(g_creatures[i].animPhase, 0.0f);
            ASSERT_LT(g_creatures[i].animPhase, 31.0f);
        }
        EXPECT_EQ(g_spawnerSlots[3].owner, nullptr);
        EXPECT_EQ(g_terrainDecalCount, 0);
        EXPECT_EQ(g_corpseStampCount, 0);
        EXPECT_EQ(g_shakeCount, 0);
        EXPECT_EQ(g_weaponUseMs[3], 0);
        EXPECT_EQ(pendingPerkPicks, 0);
        EXPECT_FALSE(g_reflexBoostActive);
        EXPECT_EQ(g_timeScale, 1.0f);
        EXPECT_FALSE(g_hidePlayers);
        // Every player record, not only the active count, gets bleed timer 100, no move target and
        // weapon 1.
        for (const Player& p : g_players) {
            EXPECT_EQ(p.bleedTimer, 100.0f);
            EXPECT_EQ(p.moveTarget[0], -1.0f);
            EXPECT_EQ(p.weapon.weaponId, 1);
        }
    }
}

// Reset keeps the Lean Mean tick from the game that ended, while it clears the Jinxed timer and
// Doctor target and marks the perk choices stale.
TEST_F(GameResetTest, TheLeanMeanTickRunsOnIntoTheNextGame) {
    // The tick a game ended on, with the Jinxed timer and Doctor target it left.
    const struct {
        float tick, jinxed;
        int32_t doctor;
    } cases[] = {{0.25f, 3.0f, 12}, {0.07f, 0.5f, -1}, {0.01f, 0.0f, 383}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tick " << c.tick);
        g_config.playerCount = 1;
        g_leanMeanExpTick = c.tick;
        g_jinxedTimer = c.jinxed;
        g_doctorTarget = c.doctor;
        g_perkChoicesStale = 0;
        GAME_Reset();
        EXPECT_FLOAT_EQ(g_leanMeanExpTick, c.tick);
        EXPECT_EQ(g_jinxedTimer, 0.0f);
        EXPECT_EQ(g_doctorTarget, -1);
        EXPECT_EQ(g_perkChoicesStale, 1);
        // The new game's first grant comes when the carried tick runs out.
        g_players[0].perkCounts[PERK_LEAN_MEAN_EXP_MACHINE] = 1;
        g_frameDt = 0.02f;
        int frames = 0;
        while (g_players[0].experience == 0 && frames < 100) {
            PERK_UpdateTimedEffects();
            ++frames;
        }
        EXPECT_EQ(frames, static_cast<int>(c.tick / 0.02f) + 1);
        EXPECT_EQ(g_players[0].experience, 10);
    }
}

// Reset zeroes score, time and frags but keeps the name.
TEST_F(GameResetTest, ScoreKeepsTheNameAndTakesTheSecondRandomId) {
    std::strcpy(g_currentScore.name, "Kasia");
    g_currentScore.score = 900;
    g_currentScore.timeMs = 5000;
    g_currentScore.frags = 3;
    g_config.playerCount = 1;
    CRT_Srand(4242);
    GAME_Reset();
    EXPECT_STREQ(g_currentScore.name, "Kasia");
    EXPECT_EQ(g_currentScore.score, 0);
    EXPECT_EQ(g_currentScore.timeMs, 0);
    EXPECT_EQ(g_currentScore.frags, 0);
    // One draw for the first clear, one per creature record, then the second clear.
    RandState r{4242};
    RAND_Next(r);
    for (int i = 0; i < MAX_CREATURES; ++i)
        RAND_Next(r);
    // After 1 + MAX_CREATURES draws, the next draw masked gives the id, so changing the record
    // count or adding a draw in reset moves it.
    EXPECT_EQ(g_currentScore.randomId, RAND_Next(r) & 0xFEE050F);
}

// Only the four play modes have names. The tutorial and out-of-range values give Unknown.
TEST_F(GameResetTest, ModeNames) {
    const struct {
        int mode;
        const char* name;
    } cases[] = {{GAME_MODE_SURVIVAL, "Survival"},
                 {GAME_MODE_RUSH, "Rush"},
                 {GAME_MODE_QUESTS, "Quests"},
                 {GAME_MODE_TYPO, "Raz'u'Deduzez"},
                 {GAME_MODE_TUTORIAL, "Unknown"},
                 {0, "Unknown"},
                 {99, "Unknown"}};
    for (const auto& c : cases) {
        g_config.gameMode = c.mode;
        EXPECT_STREQ(GAME_GetModeName(), c.name) << c.mode;
    }
}

// Where the menu clock decides, the alpha is the clock over 500 clamped to 0..1: 250 gives 0.5,
// 400 gives 0.8 and 900 is clamped to 1. The rows show which states, settled flags and requests
// use the clock and which are opaque.
TEST_F(GameResetTest, WorldAlphaFollowsStatesAndTheMenuClock) {
    const struct {
        int state, requested;
        bool settled, justStarted;
        int clock;
        float alpha;
    } cases[] = {
        {STATE_MAIN_MENU, STATE_NONE, true, false, 250, 0.5f},  // menus: the clock
        {STATE_PLAYING, STATE_NONE, true, false, 0, 1.0f},      // play is opaque
        {STATE_PLAYING, STATE_NONE, true, true, 100, 0.2f},     // a just-started game fades in
        {STATE_GAME_OVER, STATE_NONE, false, false, 100, 0.2f}, // end screens once settled
        {STATE_GAME_OVER, STATE_NONE, true, false, 100, 1.0f},
        {STATE_MAIN_MENU, STATE_PAUSE_MENU, false, false, 0, 1.0f}, // requested pause
        {STATE_PAUSE_MENU, STATE_NONE, true, false, 0, 1.0f},
        {STATE_PAUSE_MENU, STATE_MAIN_MENU, false, false, 400, 0.8f}, // fades out to the main menu
        {STATE_PAUSE_MENU, STATE_MAIN_MENU, false, false, 900, 1.0f}, // clamped
        {STATE_CONTROLS, STATE_NONE, true, false, 0, 1.0f},
        {STATE_HIGH_SCORES, STATE_NONE, true, false, -50, 0.0f},
    };
    for (const auto& c : cases) {
        g_gameState = c.state;
        g_requestedState = c.requested;
        g_stateSettled = c.settled;
        g_gameJustStarted = c.justStarted;
        g_menuClock = c.clock;
        EXPECT_FLOAT_EQ(GAME_ComputeWorldAlpha(), c.alpha) << c.state << " " << c.requested << " " << c.clock;
    }
}

// With g_hardcoreCompleted below 40, both player records lose weapons 29 and 25 and go back to
// weapon 1. At 40, weapon 29 is kept.
TEST_F(GameResetTest, UnearnedSecretWeaponsGoBackToThePistol) {
    g_config.playerCount = 1;
    GAME_Reset();
    g_players[0].weapon.weaponId = 29;
    g_players[1].weapon.weaponId = 25; // the second record too, whatever the count
    g_hardcoreCompleted = 39;
    GAME_TakeBackSecretWeapons();
    EXPECT_EQ(g_players[0].weapon.weaponId, 1);
    EXPECT_EQ(g_players[1].weapon.weaponId, 1);
    g_players[0].weapon.weaponId = 29;
    g_hardcoreCompleted = 40;
    GAME_TakeBackSecretWeapons();
    EXPECT_EQ(g_players[0].weapon.weaponId, 29);
}

// For equal seeds the hash repeats after reset. It ignores data left in inactive records and
// changes with a live creature or a moved player.
TEST_F(GameResetTest, DigestRepeatsForTheSameSeedAndFollowsTheWorld) {
    g_config.playerCount = 2;
    CRT_Srand(5);
    GAME_Reset();
    const uint64_t first = DIGEST_Hash();
    CRT_Srand(5);
    GAME_Reset();
    EXPECT_EQ(DIGEST_Hash(), first);
    // Leftovers of a free record do not count; a live creature does.
    g_creatures[10].pos[0] = 77.0f;
    EXPECT_EQ(DIGEST_Hash(), first);
    g_creatures[10].active = 1;
    EXPECT_NE(DIGEST_Hash(), first);
    g_creatures[10].active = 0;
    g_players[1].actor.pos[1] += 1.0f;
    EXPECT_NE(DIGEST_Hash(), first);

    // The line starts with the frame number passed in and 0, prints player 0's x with three
    // decimals, and here ends with " 0 40 0", where 40 is the score just set.
    g_players[0].actor.pos[0] = 12.5f;
    g_currentScore.score = 40;
    const std::string line = DIGEST_Line(7);
    EXPECT_EQ(line.rfind("7 0 ", 0), 0u) << line;
    EXPECT_NE(line.find(" 12.500 "), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 7), " 0 40 0") << line;
}

} // namespace
