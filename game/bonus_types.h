// The bonus types: names, icons and default amounts of the pick-ups that
// creatures drop, and the weighted random choice of a type for a new bonus.
#pragma once
#include <cstdint>

constexpr int BONUS_TYPE_COUNT = 15;

enum BonusTypeId : int32_t {
    BT_NONE = 0,
    BT_POINTS = 1,
    BT_ENERGIZER = 2,
    BT_WEAPON = 3,
    BT_WEAPON_POWER_UP = 4,
    BT_NUKE = 5,
    BT_DOUBLE_EXPERIENCE = 6,
    BT_SHOCK_CHAIN = 7,
    BT_FIREBLAST = 8,
    BT_REFLEX_BOOST = 9,
    BT_SHIELD = 10,
    BT_FREEZE = 11,
    BT_MEDIKIT = 12,
    BT_SPEED = 13,
    BT_FIRE_BULLETS = 14,
};

struct BonusType {
    char* name;            // owned copy; null for type 0
    int32_t icon;          // cell of the 4 x 4 "bonuses" atlas; -1 for none
    uint8_t enabled;       // may be chosen by the random pick
    int32_t defaultAmount; // amount of a bonus of this type when none is given
};

extern BonusType g_bonusTypes[BONUS_TYPE_COUNT];

// Names, icons and default amounts of every type; only Points is enabled.
void BONUS_InitTable();
// Every type but 0 may drop again (each new game).
void BONUS_EnableAll();
// A random type for a new bonus; Points when 101 attempts are all refused.
int32_t BONUS_PickRandomType();
// Releases the names and constructs the records anew (program exit and tests).
void BONUS_FreeTable();
