/*
 * Fills the global bonus-type table from a constant row list and picks a weighted random type for
 * each new bonus. The table owns heap copies of the names: BONUS_FreeTable releases them and
 * resets every record, and BONUS_InitTable frees before it copies, so it may be called again.
 * After InitTable only Points may be picked; BONUS_EnableAll opens every type but 0. Each pick is
 * filtered by rules that read the quest, the config, the players' shields, the freeze timer and
 * any running shock chain.
 */
#include "game/bonus_types.h"

#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "formats/game_mode.h"
#include "game/bonuses.h"
#include "game/player.h"
#include "game/projectiles.h"

#include <cstdlib>
#include <cstring>

BonusType g_bonusTypes[BONUS_TYPE_COUNT];

namespace {

struct BonusRow {
    const char* name;
    int32_t icon;
    int32_t defaultAmount;
};

// Rows are indexed by BonusTypeId, so their order must match the enum; an icon of -1 means nothing
// is drawn over the disc.
const BonusRow kRows[BONUS_TYPE_COUNT] = {
    {nullptr, -1, 1},
    {"Points", 12, 500},
    {"Energizer", 10, 8},
    {"Weapon", -1, 3},
    {"Weapon Power Up", 7, 10},
    {"Nuke", 1, 1},
    {"Double Experience", 4, 1},
    {"Shock Chain", 3, 1},
    {"Fireblast", 2, 1},
    {"Reflex Boost", 5, 3},
    {"Shield", 6, 7},
    {"Freeze", 8, 5},
    {"MediKit", 14, 10},
    {"Speed", 9, 8},
    {"Fire Bullets", 11, 4},
};

void InitRecord(BonusType& b) {
    b.name = nullptr;
    b.icon = -1;
    b.enabled = 0;
    b.defaultAmount = 1;
}

// Constructed at program start; the names are released at exit.
struct TableLifetime {
    // Runs during static initialisation; free on the still-null names does nothing, and each
    // record gets its empty defaults.
    TableLifetime() { BONUS_FreeTable(); }
    ~TableLifetime() { BONUS_FreeTable(); }
} s_tableLifetime;

bool InQuest(int tier, int number) {
    return g_questTier == tier && g_questNumber == number;
}

// A type is refused while its effect is already running, e.g. a second Shield while either
// player's shield lasts, or when it is not enabled; type 0 is always refused.
bool Refused(int32_t type, bool fireBulletsOnGround) {
    if (type == BT_NONE) return true;
    if (type == BT_SHOCK_CHAIN && shockChainLinks > 0)
        return true;
    if (g_config.gameMode == GAME_MODE_QUESTS) {
        const bool hardcore = g_config.hardcore != 0;
        if (type == BT_NUKE && (InQuest(2, 10) || (InQuest(3, 10) && hardcore))) return true;
        if ((type == BT_NUKE || type == BT_FREEZE) && InQuest(4, 10)) return true;
        if (type == BT_FREEZE && InQuest(2, 10) && hardcore) return true;
    }
    if (type == BT_FREEZE && g_freezeTimer > 0) return true;
    if (type == BT_SHIELD && (g_players[0].shieldTimer > 0 || g_players[1].shieldTimer > 0)) return true;
    if (type == BT_WEAPON && fireBulletsOnGround) return true;
    return g_bonusTypes[type].enabled == 0;
}

} // namespace

void BONUS_FreeTable() {
    for (BonusType& b : g_bonusTypes) {
        free(b.name);
        InitRecord(b);
    }
}

void BONUS_InitTable() {
    BONUS_FreeTable();
    for (int i = 0; i < BONUS_TYPE_COUNT; ++i) {
        BonusType& b = g_bonusTypes[i];
        b.name = kRows[i].name ? strdup(kRows[i].name) : nullptr;
        b.icon = kRows[i].icon;
        b.defaultAmount = kRows[i].defaultAmount;
    }
    g_bonusTypes[BT_POINTS].enabled = 1;
}

void BONUS_EnableAll() {
    for (BonusType& b : g_bonusTypes)
        b.enabled = 1;
    g_bonusTypes[BT_NONE].enabled = 0;
}

int32_t BONUS_PickRandomType() {
    bool fireBulletsOnGround = false;
    for (int i = 0; i < MAX_BONUSES; ++i)
        fireBulletsOnGround =
            fireBulletsOnGround || (g_bonuses[i].type == BT_FIRE_BULLETS && !g_bonuses[i].picked);
    // r covers 0..161. Values 0..12 give Points, and 13 gives Energizer 1 time in 64 and Weapon
    // otherwise. Values 14..133 give ten draws to each type from Weapon to Fire Bullets, e.g. r =
    // 57 gives 3 + 43 / 10 = 7, Shock Chain. Values 134..161 give type 0, which is refused, so
    // another attempt follows.
    for (int attempt = 0; attempt < 101; ++attempt) {
        int r = CRT_Rand() % 162;
        int32_t type;
        if (r < 13) {
            type = BT_POINTS;
        } else if (r == 13) {
            type = (CRT_Rand() & 63) == 0 ? BT_ENERGIZER : BT_WEAPON;
        } else if (r < 134) {
            type = BT_WEAPON + (r - 14) / 10; // Weapon up to Fire Bullets, ten draws each
        } else {
            type = BT_NONE;
        }
        if (!Refused(type, fireBulletsOnGround)) return type;
    }
    return BT_POINTS;
}
