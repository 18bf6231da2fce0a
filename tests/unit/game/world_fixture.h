// A fresh world on the engine's null device: settings, records, state
// values and a small ground, for the new-game reset and the play frame.
#pragma once
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/core_vars.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/textures.h"
#include "game/creature.h"
#include "game/player.h"
#include "game/weapons.h"
#include "support/null_env.h"

// Each test starts from a freshly initialised engine and game tables, and ends with the engine
// shut down, released and g_engine cleared, so no test sees another's state.
class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends();
        g_engine = DRUSK__GetInterface();
        ASSERT_NE(g_engine, nullptr);
        ASSERT_TRUE(g_engine->Init());
        CON_Reset(g_console);
        CON_RegisterCoreVars();
        CFG_ResetState();
        CREATURE_InitTables();
        PLAYER_InitArray();
        MENU_ResetStateMachine();
        g_worldWidth = g_worldHeight = 1024;
        g_safeMode = false;
        g_hardcoreCompleted = 0;
        // A 64 by 64 render texture named ground is made and its index kept in g_groundTexture; a
        // failed creation stops the test inside SetUp.
        ASSERT_TRUE(g_engine->CreateRenderTexture("ground", 64, 64));
        g_groundTexture = g_engine->GetTextureIndex("ground");
        // A fixed seed makes every random draw in a test repeat from run to run.
        CRT_Srand(77);
    }
    void TearDown() override {
        WEAPON_ClearTable();
        CFG_ResetState();
        g_engine->Shutdown();
        g_engine->Release();
        g_engine = nullptr;
    }
};
