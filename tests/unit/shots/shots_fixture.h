// A world for the shot tests: fresh creature, player, weapon and effect
// tables, one frame of 0.05 s (3 px per movement step), one player.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "core/globals.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "formats/game_mode.h"
#include "game/bonuses.h"
#include "game/creature.h"
#include "game/decals.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/weapons.h"
#include "support/shot_world.h"
#include "unit/shots/fake_creatures.h"

class ShotsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetShotWorld();
        g_config.gameMode = GAME_MODE_RUSH; // hits play sounds, no tune is started
        FX_ResetRequestCounter();
        FAKE_ResetCreatureCalls();
        g_currentScore = ScoreRecord{};
        g_frameDt = 0.05f;
        g_freezeTimer = 0.0f;
        bonusShotsActive = 0;
        g_currentPlayer = 0;
        for (Player& p : g_players) {
            p.actor.health = 0.0f; // players stay out of the way unless a test places them
            p.fireBulletsTimer = 0.0f;
            p.shieldTimer = 0.0f;
        }
        CRT_Srand(99);
    }
    void TearDown() override {
        PROJECTILE_InitTables();
        FX_InitPool();
        DECAL_Reset();
        CFG_ResetState();
    }

    // A live creature of the given size and health at (x, y).
    static Actor& PlaceCreature(int index, float x, float y, float size = 35.0f, float health = 1000.0f) {
        Actor& a = g_creatures[index];
        a.active = 1;
        a.lifePhase = 16.0f;
        a.pos[0] = x;
        a.pos[1] = y;
        a.size = size;
        a.health = a.maxHealth = health;
        a.tint[0] = a.tint[1] = a.tint[2] = a.tint[3] = 1.0f;
        return a;
    }

    static Player& PlacePlayer(int index, float x, float y) {
        Player& p = g_players[index];
        p.actor.pos[0] = x;
        p.actor.pos[1] = y;
        p.actor.health = 100.0f;
        p.actor.size = 48.0f;
        return p;
    }

    static void Frame() { PROJECTILE_UpdateAll(); }

    static int CountActive() {
        int n = 0;
        for (const Projectile& p : g_projectiles)
            n += p.active;
        return n;
    }

    static int CountEffects(int kind) {
        int n = 0;
        for (const EffectQuad& q : g_fxPool)
            n += q.flags != 0 && q.kind == kind;
        return n;
    }
};
