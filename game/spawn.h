// Spawn templates: one id names a creature or a whole formation that the
// quests, the directors, the tutorial and spawner creatures place in the world.
#pragma once
#include <cstdint>

#include "game/creature.h"

using SpawnTemplateId = int32_t; // 0..60; 2 and ids outside the range are unlisted

constexpr int SPAWN_TEMPLATE_COUNT = 61;
constexpr float SPAWN_HEADING_RANDOM = -100.0f;

// Fills one creature, or a leader and its followers, from template `id` at
// `pos`, then applies the Hardcore and failure-streak adjustments to the last
// record written. A heading of SPAWN_HEADING_RANDOM picks one at random.
// Returns the last record written (the spare record when the table is full).
Actor* CREATURE_SpawnTemplate(SpawnTemplateId id, const float pos[2], float heading);
