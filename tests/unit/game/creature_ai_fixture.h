// Set-up for the creature behaviour and director tests: fresh creature and
// player tables, filled creature types, one player at the world centre, no
// timers running and a frame of 0.05 s.
#pragma once
#include "unit/game/game_fixture.h"

#include "core/scores.h"
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/decals.h"
#include "game/directors.h"
#include "game/game_reset.h"
#include "game/quests.h"
#include "support/restore_value.h"
#include "unit/core/fake_engine.h"

#include <cmath>
#include <cstring>

class CreatureAiTest : public GameRecordsTest {
  protected:
    void SetUp() override {
        GameRecordsTest::SetUp();
        // Tables of cases run SetUp again: keep the engine from before the first.
        if (g_engine != &engine) savedEngine_ = g_engine;
        g_engine = &engine;
        CREATURE_FillTypes();
        PLAYER_ResetAll();
        DECAL_Reset();
        CREATURE_ResetGameState();
        SURV_ResetDirector();
        g_currentScore = {};
        g_config.playerCount = 1;
        g_config.parentalLock = 0;
        g_freezeTimer = g_energizerTimer = g_doubleExperienceTimer = 0;
        bonusShotsActive = 0;
        g_questTimeMs = 0;
        g_worldAlpha = 1;
        g_creatureUpdateCount = 1; // the next update is not a multiple of 70
        g_frameDt = 0.05f;
        g_frameMs = 50;
        g_players[0].autoTarget = 0;
        g_players[1].autoTarget = 0;
    }
    void TearDown() override {
        CON_SetOpen(g_console, false);
        g_engine = savedEngine_;
        GameRecordsTest::TearDown();
    }
    testsupport::RestoreValue<float> worldAlpha_{g_worldAlpha};

    // A plain living alien of size 50 at (x, y), heading up.
    static Actor& Make(int index, float x, float y) {
        Actor& a = g_creatures[index];
        a = {};
        a.active = 1;
        a.lifePhase = 16;
        a.pos[0] = x;
        a.pos[1] = y;
        a.size = 50;
        a.health = a.maxHealth = 100;
        a.speed = 2;
        a.xpReward = 100;
        a.meleeDamage = 5;
        a.creatureType = 2;
        a.link = -1;
        for (float& c : a.tint)
            c = 1;
        return a;
    }

    static int ActiveCount() {
        int n = 0;
        for (int i = 0; i < MAX_CREATURES; ++i)
            n += g_creatures[i].active != 0;
        return n;
    }

    static void SetPerk(int32_t perk, int32_t count = 1) { g_players[0].perkCounts[perk] = count; }

    FakeEngine engine;

  private:
    EngineInterface* savedEngine_ = nullptr;
};
