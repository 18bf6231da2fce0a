// Shared set-up for the simulation record tests: fresh tables, a console with
// the core variables and the log entries a test added.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "game/creature.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "game/weapons.h"
#include "unit/core/console_fixture.h"

class GameRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CON_Reset(g_console);
        CON_RegisterCoreVars();
        CFG_ResetState();
        CREATURE_InitTables();
        PLAYER_InitArray();
        g_worldWidth = g_worldHeight = 1024;
        // No slow motion left over: the typing and creature frames scale by it.
        g_reflexBoostActive = false;
        g_reflexBoostTimer = 0;
        g_timeScale = 1;
        CRT_Srand(1234);
    }
    void TearDown() override {
        WEAPON_ClearTable();
        CFG_ResetState();
    }

    void SetVerbose(bool on) { CON_SetVar(g_console, "cv_verbose", on ? "1" : "0"); }

    static size_t Count(const std::vector<std::string>& log, const std::string& line) {
        size_t n = 0;
        for (const std::string& l : log)
            n += l == line;
        return n;
    }
};
