// Set-up for the weapon, perk and bonus type table tests: fresh records, a
// fake engine for text widths, no progress, no quest unlocks and no hooks.
#pragma once
#include "unit/game/game_fixture.h"

#include "core/frame.h"
#include "core/status.h"
#include "game/bonus_types.h"
#include "game/game_mode.h"
#include "game/perks.h"
#include "game/quest_unlocks.h"
#include "game/weapons.h"
#include "unit/core/fake_engine.h"

#include <initializer_list>
#include <set>

class TablesTest : public GameRecordsTest {
  protected:
    void SetUp() override {
        GameRecordsTest::SetUp();
        savedEngine_ = g_engine;
        g_engine = &engine; // 6 px per character
        STATUS_ResetState();
        g_questsCompleted = g_hardcoreCompleted = 0;
        g_questTier = g_questNumber = 1;
        g_config.gameMode = GAME_MODE_SURVIVAL;
        g_config.playerCount = 1;
        g_questUnlockLookup = nullptr;
        g_weaponHooks = {};
        g_bonusTypeHooks = {};
    }
    void TearDown() override {
        g_questUnlockLookup = nullptr;
        g_weaponHooks = {};
        g_bonusTypeHooks = {};
        GAME_SetReflexBoostedQuery(nullptr);
        PERK_FreeTable();
        BONUS_FreeTable();
        WEAPON_ClearTable();
        STATUS_ResetState();
        g_engine = savedEngine_;
        GameRecordsTest::TearDown();
    }

    // The first quests of the table and what completing them unlocks.
    static bool FewQuests(int32_t index, QuestUnlock* out) {
        static const QuestUnlock kUnlocks[] = {{2, 0}, {3, 0}, {0, 28}, {8, 0}, {0, 29}};
        if (index < 0 || index >= 5) return false;
        *out = kUnlocks[index];
        return true;
    }

    static std::set<int32_t> AvailableWeapons() {
        std::set<int32_t> ids;
        for (int32_t i = 0; i < WEAPON_TABLE_SIZE; ++i)
            if (g_weapons[i].available) ids.insert(i);
        return ids;
    }

    static std::set<int32_t> AvailablePerks() {
        std::set<int32_t> ids;
        for (int32_t i = 0; i < PERK_TABLE_SIZE; ++i)
            if (g_perks[i].available) ids.insert(i);
        return ids;
    }

    static std::set<int32_t> Range(int32_t first, int32_t last, std::initializer_list<int32_t> more = {}) {
        std::set<int32_t> ids(more);
        for (int32_t i = first; i <= last; ++i)
            ids.insert(i);
        return ids;
    }

    FakeEngine engine;

  private:
    EngineInterface* savedEngine_ = nullptr;
};
