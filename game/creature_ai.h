// What creatures do each frame, how they are hurt and die, the queries over
// the creature table that shots and bonuses use, and how creatures are drawn.
#pragma once
#include <cstdint>

#include "game/creature.h"

// Damage kinds: only bullets and fire change the arithmetic.
enum : int32_t {
    DAMAGE_POISON = 0,
    DAMAGE_BULLET = 1,
    DAMAGE_MELEE = 2,
    DAMAGE_BLAST = 3,
    DAMAGE_FIRE = 4,
    DAMAGE_ION = 7, // the lingering burst of an ion shot
};

// The first kills of a game, read by the Survival director's secret weapons.
struct FirstKillsRecord {
    int32_t killCount;      // counted up to 6
    float positions[3][2];  // where the first three kills happened
    uint8_t fewerThanThree; // cleared at the third kill
};

extern int32_t g_creatureUpdateCount; // never reset; the target re-check skips multiples of 70
extern int32_t g_plagueKills;         // creatures killed by the plague tick this game
extern FirstKillsRecord g_firstKills;

// Per-game values back to the start of a game: plague kills and the first kills.
void CREATURE_ResetGameState();

// The per-frame update of every live creature (playing state only).
void CREATURE_UpdateAll();
// Hurts creature `index`; true when its health is 0 or less afterwards.
bool CREATURE_Damage(int32_t index, float amount, int32_t kind, const float push[2]);
// Pays out a kill; keepCorpse starts the death animation, otherwise the record goes at once.
void CREATURE_Kill(int32_t index, bool keepCorpse);
// Damages, without push, every creature whose hit circle reaches into the circle.
void CREATURE_DamageInRadius(const float centre[2], float radius, float amount, int32_t kind);
// First creature from `first` on whose hit circle reaches into the circle; -1 for none.
int32_t CREATURE_FindAtPoint(const float point[2], float radius, int32_t first);
// exclude -1: the nearest living creature; otherwise the nearest active one
// other than `exclude` farther than minDistance. 0 when none qualifies.
int32_t CREATURE_FindNearest(const float pos[2], int32_t exclude, float minDistance);
// Passes the plague between creature `index` and the first other creature
// closer than 45 px; returns that creature, or 0 when there is none.
int32_t CREATURE_SpreadPlague(int32_t index);

// Atlas cell that a creature shows now.
int32_t CREATURE_AtlasCell(const Actor& a);
// Draws every creature with glows, shadows, hit flashes and ice blocks; frees faded corpses.
void CREATURE_DrawAll();
// Draws the active creatures of one type at world alpha `alpha`.
void CREATURE_DrawType(int32_t type, float alpha);
