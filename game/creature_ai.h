// Creature update, damage and death, and the queries over the creature table
// that shots, rockets and flames use.
#pragma once
#include <cstdint>

// Harms creature `index`; true when its health is 0 or less afterwards.
bool CREATURE_Damage(int32_t index, float amount, int32_t kind, float pushX, float pushY);
// keepCorpse true starts the death animation, false removes the record at once.
void CREATURE_Kill(int32_t index, bool keepCorpse);
// Damages with no push every creature whose hit circle reaches into the circle.
void CREATURE_DamageInRadius(float x, float y, float radius, float amount, int32_t kind);
// First creature from `first` whose hit circle reaches into the circle; -1 for none.
int32_t CREATURE_FindAtPoint(float x, float y, float radius, int32_t first);
// Nearest live creature (exclude -1), or nearest other creature farther than
// minDistance; 0 when nothing qualifies.
int32_t CREATURE_FindNearest(float x, float y, int32_t exclude, float minDistance);
