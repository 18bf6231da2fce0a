// Set-up for the bonus and perk effect tests: the tables of a fresh Survival
// game, no bonuses, no panels, a game in progress and 0.1 s frames.
#pragma once
#include "unit/game/tables_fixture.h"

#include "core/game_state.h"
#include "game/bonuses.h"
#include "game/hud_data.h"
#include "game/perk_effects.h"
#include "game/game_reset.h"
#include "support/restore_value.h"

class BonusGameTest : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        WEAPON_InitTable();
        WEAPON_UpdateAvailability(); // Survival: Pistol, Shotgun, Submachine Gun
        BONUS_InitTable();
        BONUS_EnableAll();
        PERK_InitTable();
        BONUS_Reset();
        PERK_ResetEffects();
        HUD_InitBonusPanels();
        MENU_ResetStateMachine();
        g_gameRunning = true;
        g_frameDt = 0.1f;
        g_frameMs = 100;
        g_worldAlpha = 1; // drawing tests see the world fully faded in
        for (Player& p : g_players) {
            p.actor.health = 100.0f;
            p.actor.pos[0] = p.actor.pos[1] = 900.0f; // far from where tests place bonuses
            p.weapon = {WEAPON_SHOTGUN, 12, 0, 3, 0.5f, 0.2f, 1.2f};
        }
    }
    void TearDown() override {
        BONUS_Reset();
        HUD_InitBonusPanels();
        g_gameRunning = false;
        TablesTest::TearDown();
    }
    testsupport::RestoreValue<float> worldAlpha_{g_worldAlpha};

    static Bonus* Place(int slot, int type, float x, float y, int amount) {
        Bonus& b = g_bonuses[slot];
        b = Bonus{type, 0, 10.0f, 10.0f, {x, y}, amount};
        return &b;
    }
    static int ActivePanels() {
        int n = 0;
        for (const BonusPanel& p : g_bonusPanels)
            n += p.active;
        return n;
    }
    static int OnGround(int type) {
        int n = 0;
        for (int i = 0; i < MAX_BONUSES; ++i)
            n += g_bonuses[i].type == type;
        return n;
    }
};
