// The perk table: names, descriptions and offer rules of the 48 perks, which
// of them the player's progress has unlocked, the random pick and the owned
// count shared by both players.
#pragma once
#include <cstdint>

constexpr int PERK_TABLE_SIZE = 128; // records; only the first PERK_COUNT are used
constexpr int PERK_COUNT = 48;
constexpr int PERK_TEXT_WIDTH = 256; // pixels of the small font the texts are wrapped to

enum PerkId : int32_t {
    PERK_ANTIPERK = 0,
    PERK_BLOODY_MESS = 1, // Quick Learner while the parental lock is on
    PERK_SHARPSHOOTER = 2,
    PERK_FASTLOADER = 3,
    PERK_LEAN_MEAN_EXP_MACHINE = 4,
    PERK_LONG_DISTANCE_RUNNER = 5,
    PERK_PYROKINETIC = 6,
    PERK_INSTANT_WINNER = 7,
    PERK_DRUSK_DEAL = 8,
    PERK_ALTERNATE_WEAPON = 9,
    PERK_PLAGUEBEARER = 10,
    PERK_EVIL_EYES = 11,
    PERK_AMMO_MANIAC = 12,
    PERK_RADIOACTIVE = 13,
    PERK_FASTSHOT = 14,
    PERK_FATAL_LOTTERY = 15,
    PERK_RANDOM_WEAPON = 16,
    PERK_MR_MELEE = 17,
    PERK_ANXIOUS_LOADER = 18,
    PERK_FINAL_REVENGE = 19,
    PERK_TELEKINETIC = 20,
    PERK_PERK_EXPERT = 21,
    PERK_UNSTOPPABLE = 22,
    PERK_REGRESSION_BULLETS = 23,
    PERK_INFERNAL_CONTRACT = 24,
    PERK_POISON_BULLETS = 25,
    PERK_DODGER = 26,
    PERK_BONUS_MAGNET = 27,
    PERK_URANIUM_FILLED_BULLETS = 28,
    PERK_DOCTOR = 29,
    PERK_MONSTER_VISION = 30,
    PERK_HOT_TEMPERED = 31,
    PERK_BONUS_ECONOMIST = 32,
    PERK_THICK_SKINNED = 33,
    PERK_BARREL_GREASER = 34,
    PERK_AMMUNITION_WITHIN = 35,
    PERK_VEINS_OF_POISON = 36,
    PERK_TOXIC_AVENGER = 37,
    PERK_REGENERATION = 38,
    PERK_PYROMANIAC = 39,
    PERK_NINJA = 40,
    PERK_HIGHLANDER = 41,
    PERK_JINXED = 42,
    PERK_PERK_MASTER = 43,
    PERK_REFLEX_BOOSTED = 44,
    PERK_GREATER_REGENERATION = 45,
    PERK_BREATHING_ROOM = 46,
    PERK_LIFELINE_50_50 = 47,
};

// Bits of PerkRecord::flags.
enum : int32_t {
    PERK_QUEST_MODE = 1,  // may be offered in quest mode
    PERK_TWO_PLAYERS = 2, // may be offered in a two-player game
    PERK_STACKABLE = 4,   // may be offered again while owned
};

struct PerkRecord {
    char* name;        // wrapped display name
    char* description; // wrapped description
    int32_t flags;
    uint8_t available;    // unlocked: may be offered
    int32_t prerequisite; // perk that must be owned first; -1 for none
};

extern PerkRecord g_perks[PERK_TABLE_SIZE];

// A record with no texts, flags 3, not available, no prerequisite.
void PERK_InitRecord(PerkRecord& record);
// Releases the record's two texts.
void PERK_FreeRecord(PerkRecord& record);
// Fills the 48 perks (texts wrapped to PERK_TEXT_WIDTH), then the
// availability.
void PERK_InitTable();
// Releases every text, perk 1's two pairs included, and constructs the
// records anew (program exit and tests).
void PERK_FreeTable();
// Puts perk 1's text pair that matches the parental lock into its record.
void PERK_ApplyParentalLockTexts();
// Recomputes every available flag from the quests completed.
void PERK_ResetAvailability();
// Whether the perk may be offered in the current game (mode, player count,
// prerequisite); availability and ownership are the caller's to test.
bool PERK_IsAllowed(int32_t id);
// A random perk 1..47 that is available and allowed; Instant Winner when
// 1000 tries find none.
int32_t PERK_PickRandom();
// How many times the perk is owned (shared by both players).
int32_t PERK_GetCount(int32_t id);
