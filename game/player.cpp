/*
 * Holds both player records and the rules built on them. PLAYER_InitArray gives the records their
 * program-start values once and points the settings at each record's bindings; PLAYER_ResetAll
 * re-seats both players for a new game. PLAYER_FindAtPoint is the hit test for shots, skipping the
 * shooter by its owner code. Experience and level are read only from player 0, so
 * PLAYER_CheckLevelUp looks at g_players[0] alone and adds each level gained to pendingPerkPicks.
 */
#include "game/player.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "game/weapons.h"

#include <cmath>

Player g_players[MAX_PLAYERS];
int32_t g_currentPlayer = 0;
int32_t pendingPerkPicks = 0;

void PLAYER_InitArray() {
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        Player& p = g_players[i];
        p = {};
        p.level = 1;
        p.weapon.clipSize = 30;
        p.moveTarget[0] = p.moveTarget[1] = -1;
        p.creatureUnderAim = -1;
        p.actor.link = -1;
        g_configLinks.playerBindings[i] = p.bindings;
    }
    g_currentPlayer = 0;
    pendingPerkPicks = 0;
}

void PLAYER_ResetAll() {
    if (cv_verbose && cv_verbose->number != 0.0f) CON_Printf(g_console, "- Reseting players.\n");

    int32_t pistolClip = 0;
    float pistolReload = 0;
    // When the lookup fails, the alternate slot gets an empty pistol clip and no reload time.
    if (!WEAPON_GetClipAndReload(WEAPON_PISTOL, &pistolClip, &pistolReload)) {
        pistolClip = 0;
        pistolReload = 0;
    }

    for (int i = 0; i < MAX_PLAYERS; ++i) {
        g_currentPlayer = i;
        Player& p = g_players[i];
        Actor& a = p.actor;
        p.speedTimer = 0;
        p.shieldTimer = 0;
        a.plagueInfected = 0;

        a.pos[0] = static_cast<float>(g_worldWidth) / 2;
        a.pos[1] = static_cast<float>(g_worldHeight) / 2;
        a.health = 100;
        // Player 0 starts at the centre, player 1 up and left of it.
        float shift = 80.0f * static_cast<float>(i);
        if (i % 2 == 0) {
            a.pos[0] += shift;
            a.pos[1] += shift;
        } else {
            // Player 1 moves 80 the other way, so in a 1024 x 768 world it starts at (432, 304).
            a.pos[0] -= shift;
            a.pos[1] -= shift;
        }

        a.size = 48;
        a.speed = 2.0f;
        p.level = 1;
        a.heading = 0;
        p.experience = 0;
        p.aimSpread = 0;
        p.runSpeed = 0;

        // The pistol in hand starts short of a full clip and with a delay
        // before the first shot; `reloading` keeps its value.
        p.weapon.weaponId = WEAPON_PISTOL;
        p.weapon.clipSize = 10;
        p.weapon.ammo = 10;
        p.weapon.reloadLeft = 0;
        p.weapon.shotCooldown = 0.8f;
        p.weapon.reloadDuration = 1.0f;

        p.altWeapon.weaponId = WEAPON_PISTOL;
        // The alternate slot takes the pistol's clip and reload time from the weapon table. The
        // hand slot above uses fixed values instead.
        p.altWeapon.clipSize = static_cast<float>(pistolClip);
        p.altWeapon.ammo = static_cast<float>(pistolClip);
        p.altWeapon.reloading = 0;
        p.altWeapon.reloadLeft = 0;
        p.altWeapon.shotCooldown = 0;
        p.altWeapon.reloadDuration = pistolReload;

        a.lifePhase = 16;
        g_cursorX = 320;
        g_cursorY = 140;
        for (int32_t& c : p.perkCounts)
            c = 0;
        for (int c = 0; c < MAX_CREATURES; ++c)
            g_creatures[c].plagueInfected = 0;
    }
    g_currentPlayer = 0;
}

int32_t PLAYER_FindAtPoint(int32_t owner, float x, float y, float radius) {
    for (int32_t i = 0; i < g_config.playerCount && i < MAX_PLAYERS; ++i) {
        // Player 0's shots carry -1 and player 1's carry -2, so a player's own shot skips that
        // player. Any other owner value skips no one.
        if (owner == -1 - i) continue;
        const Actor& a = g_players[i].actor;
        if (!(a.health > 0)) continue;
        float dist = std::sqrt((x - a.pos[0]) * (x - a.pos[0]) + (y - a.pos[1]) * (y - a.pos[1]));
        if (dist - radius < a.size / 7 + 3) return i;
    }
    return -1;
}

int64_t PLAYER_LevelThreshold(int32_t level) {
    // The exponent is a single-precision constant widened to double.
    const double e = static_cast<double>(1.8f);
    double t = std::trunc(1000.0 * std::pow(static_cast<double>(level), e));
    // A negative level makes pow return NaN, which also fails this test and takes the cap.
    if (!(t < 4e18)) t = 4e18; // keeps the conversion defined for absurd levels
    // Level 1 needs more than 2000 experience (1000 x 1^1.8 = 1000, plus 1000). Level 2 needs more
    // than 4482, since 2^1.8 is about 3.482.
    return 1000 + static_cast<int64_t>(t);
}

bool PLAYER_CheckLevelUp() {
    Player& p = g_players[0];
    // One call raises at most one level, so experience that passes several thresholds at once is
    // worked off over later calls.
    if (p.experience <= PLAYER_LevelThreshold(p.level)) return false;
    pendingPerkPicks += 1;
    p.level += 1;
    return true;
}
