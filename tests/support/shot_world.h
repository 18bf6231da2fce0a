// Test helper: the settings and world tables that shots and effects use,
// back to a fresh game at detail level 5 for one player.
#pragma once
#include "core/globals.h"
#include "core/settings.h"
#include "game/creature.h"
#include "game/decals.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/weapons.h"

namespace testsupport {

inline void ResetShotWorld() {
    CFG_ResetState();
    g_config.detailLevel = 5;
    g_config.playerCount = 1;
    g_worldWidth = g_worldHeight = 1024;
    g_cameraX = g_cameraY = 0.0f;
    CREATURE_InitTables();
    PLAYER_InitArray();
    WEAPON_InitTable();
    PROJECTILE_InitTables();
    PARTICLE_InitTables();
    ATLAS_InitUvTables();
    FX_InitPool();
    DECAL_Reset();
}

} // namespace testsupport
