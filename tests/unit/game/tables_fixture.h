// Set-up for the weapon, perk and bonus type table tests: fresh records, a
// fake engine for text widths, no progress, no quests and a quiet world.
#pragma once
#include "unit/game/game_fixture.h"

#include "core/status.h"
#include "game/bonus_types.h"
#include "game/bonuses.h"
#include "formats/game_mode.h"
#include "game/hud_data.h"
#include "game/perks.h"
#include "game/projectiles.h"
#include "game/quest_unlocks.h"
#include "game/quests.h"
#include "game/weapons.h"
#include "unit/core/fake_engine.h"

#include <initializer_list>
#include <set>
#include <string>

class TablesTest : public GameRecordsTest {
  protected:
    void SetUp() override {
        GameRecordsTest::SetUp();
        // Tables of cases run SetUp again: keep the engine from before the first.
        if (g_engine != &engine) savedEngine_ = g_engine;
        g_engine = &engine; // 6 px per character
        STATUS_ResetState();
        g_questsCompleted = g_hardcoreCompleted = 0;
        g_questTier = g_questNumber = 1;
        g_config.gameMode = GAME_MODE_SURVIVAL;
        g_config.playerCount = 1;
        ClearWorld();
    }
    void TearDown() override {
        ClearWorld();
        PERK_FreeTable();
        BONUS_FreeTable();
        WEAPON_ClearTable();
        STATUS_ResetState();
        g_engine = savedEngine_;
        GameRecordsTest::TearDown();
    }

    // The first quests of the table and what completing them unlocks.
    // The quest table, the ground bonuses and the running effects the tables
    // read, as at program start.
    static void ClearWorld() {
        QUEST_ClearTable();
        for (Bonus& b : g_bonuses)
            b = Bonus{};
        g_freezeTimer = 0;
        shockChainLinks = 0;
        g_weaponPickupFlash[0] = g_weaponPickupFlash[1] = 0;
    }
    // Quest `index` defined, unlocking a weapon or a perk.
    static void DefineQuest(int index, int32_t weaponId, int32_t perkId) {
        QuestRecord& q = g_questTable[index];
        QUEST_Define(&q, index / 10 + 1, index % 10 + 1, "Test quest");
        q.unlockWeapon = weaponId;
        q.unlockPerk = perkId;
    }
    // The first five quests: weapons 2, 3, perk 28, weapon 8, perk 29.
    static void DefineFewQuests() {
        const QuestUnlock unlocks[] = {{2, 0}, {3, 0}, {0, 28}, {8, 0}, {0, 29}};
        for (int i = 0; i < 5; ++i)
            DefineQuest(i, unlocks[i].weaponId, unlocks[i].perkId);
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

    // Makes the game the given quest of the given mode; returns a trace label.
    static std::string EnterQuest(int mode, int tier, int number, bool hardcore) {
        g_config.gameMode = mode;
        g_config.hardcore = hardcore;
        g_questTier = tier;
        g_questNumber = number;
        return "mode " + std::to_string(mode) + " quest " + std::to_string(tier) + "." +
               std::to_string(number) + (hardcore ? " hardcore" : "");
    }

    // Draws (r mod n) + 1 from `ref` until `accept` takes one; counts the draws.
    template <class Accept> static int32_t FirstAccepted(RandState& ref, int n, Accept accept, int* draws) {
        int32_t id;
        *draws = 0;
        do {
            id = RAND_Next(ref) % n + 1;
            ++*draws;
        } while (!accept(id));
        return id;
    }

    FakeEngine engine;

  private:
    EngineInterface* savedEngine_ = nullptr;
};
