/*
 * Drives creature arrival for two modes from shared per-game globals. In Survival,
 * SURV_UpdateDirector runs each frame: it advances quest time, checks player 0's secret-weapon
 * conditions in single-player games, fires scripted waves as player 0's level passes each
 * threshold, and drains g_spawnTimerMs to spawn creatures just outside the world edge through
 * SURV_SpawnCreature, whose type, speed, health, tint and reward scale with player 0's experience.
 * In Rush, RUSH_UpdateSpawner spends the same timer on pairs of creatures made by
 * RUSH_SpawnCreature, whose stats grow with run time. Every random value comes from CRT_Rand, so
 * the order of draws fixes the game's random sequence, and SURV_ResetDirector restores this state
 * for a new game.
 */
#include "game/directors.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "game/creature.h"
#include "game/creature_ai.h"
#include "game/player.h"
#include "game/quests.h"
#include "game/spawn.h"
#include "game/weapons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

int32_t g_spawnTimerMs = 0;
// Index of the next scripted wave; it climbs to 10, after which no wave fires.
int32_t g_survivalWaveStage = 0;
// Holds the id of the last secret weapon granted; both this initializer and SURV_ResetDirector set
// it to 1.
int32_t g_secretWeaponGiven = 1;
// SecretWeapons sets this and g_playerHasFired to 1 once a secret check settles, which keeps both
// checks from passing again.
uint8_t g_playerHasBeenHurt = 0;
uint8_t g_playerHasFired = 0;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Draws 0 to n-1 from the shared generator; n must be positive.
int R(int n) {
    return CRT_Rand() % n;
}
float Rf(int n) {
    return static_cast<float>(R(n));
}

// Any playerCount other than 2 counts as one player.
int32_t PlayerCount() {
    return g_config.playerCount == 2 ? 2 : 1;
}

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

void SetTint(Actor& a, float r, float g, float b) {
    a.tint[0] = r;
    a.tint[1] = g;
    a.tint[2] = b;
    a.tint[3] = 1;
}

// The common start of a director's creature. A fresh record also starts
// without an earlier occupant's hit flash, stop-and-go timer or hunted player.
void Begin(Actor& a, const float pos[2]) {
    a.pos[0] = pos[0];
    a.pos[1] = pos[1];
    a.plagueInfected = 0;
    a.tickTimer = 0;
    a.aiMode = 0;
    a.active = 1;
    a.chaseDirect = 0;
    a.lifePhase = 16;
    a.velocity[0] = a.velocity[1] = 0;
    a.attackCooldown = 0;
    a.hitFlash = 0;
    a.link = 0;
    a.targetPlayer = 0;
}

void Spawn(SpawnTemplateId id, float x, float y) {
    const float pos[2] = {x, y};
    CREATURE_SpawnTemplate(id, pos, kPi);
}

// A row of four at x, y = 384 + 64k, or a column at y, x = 384 + 64k.
void SpawnRow(SpawnTemplateId id, float x) {
    // With k from 0 to 3 the four land at 384, 448, 512 and 576.
    for (int k = 0; k < 4; ++k)
        Spawn(id, x, 384 + 64.0f * static_cast<float>(k));
}
void SpawnColumn(SpawnTemplateId id, float y) {
    for (int k = 0; k < 4; ++k)
        Spawn(id, 384 + 64.0f * static_cast<float>(k), y);
}

// Stages past 9 spawn nothing, and the caller only passes 0 to 9.
void SpawnWave(int32_t stage) {
    switch (stage) {
    case 0:
        Spawn(14, -164, 512);
        Spawn(14, 1188, 512);
        break;
    case 1:
        Spawn(37, 1088, 512);
        break;
    case 2:
        // Twelve creatures in a column at x 1088, from y 256 to about 725 in steps of 42.67.
        for (int k = 0; k < 12; ++k)
            Spawn(46, 1088, 256 + static_cast<float>(k) * 42.666668f);
        break;
    case 3:
        SpawnRow(36, 1088);
        break;
    case 4:
        SpawnRow(49, 1088);
        SpawnRow(49, -64);
        break;
    case 5:
        Spawn(51, 1088, 512);
        break;
    case 6:
        Spawn(1, 640, 512);
        break;
    case 7:
        Spawn(1, 384, 256);
        Spawn(1, 640, 768);
        break;
    case 8:
        SpawnRow(53, 1088);
        SpawnRow(53, -64);
        break;
    case 9:
        Spawn(51, 1088, 512);
        Spawn(51, -64, 512);
        SpawnColumn(53, -64);
        SpawnColumn(53, 1088);
        break;
    default:
        break;
    }
}

// The level player 0 needs for each stage. The values ascend, so a jump of several levels fires
// the stages in between in one frame: going from level 8 to 11 at stage 1 fires stages 1 and 2.
constexpr int32_t kWaveLevels[10] = {5, 9, 11, 13, 15, 17, 19, 21, 26, 32};

void SpawnAtEdge() {
    // Side 0 is above the top, 1 below the bottom, 2 to the left and 3 to the right, each 40 units
    // outside. The side is drawn before the coordinate, and the creature's own draws follow.
    const int side = CRT_Rand() & 3;
    const float w = static_cast<float>(g_worldWidth), h = static_cast<float>(g_worldHeight);
    float pos[2];
    switch (side) {
    case 0:
        pos[0] = Rf(g_worldWidth);
        pos[1] = -40;
        break;
    case 1:
        pos[0] = Rf(g_worldWidth);
        pos[1] = h + 40;
        break;
    case 2:
        pos[0] = -40;
        pos[1] = Rf(g_worldHeight);
        break;
    default:
        pos[0] = w + 40;
        pos[1] = Rf(g_worldHeight);
        break;
    }
    SURV_SpawnCreature(pos);
}

// Checks the two secret-weapon conditions for player 0; only single-player games call it.
void SecretWeapons() {
    Player& p0 = g_players[0];
    FirstKillsRecord& fk = g_firstKills;
    // This branch needs more than 64 s without being hurt or firing, with fewerThanThree set. The
    // Shrinkifier goes only to a player still holding the pistol, but the flags are set either
    // way, so neither check passes again this game.
    if (!g_playerHasBeenHurt && !g_playerHasFired && g_currentScore.timeMs > 64000 && fk.fewerThanThree) {
        if (p0.weapon.weaponId == WEAPON_PISTOL) {
            WEAPON_GiveToPlayer(0, WEAPON_SHRINKIFIER);
            g_secretWeaponGiven = WEAPON_SHRINKIFIER;
        }
        fk.fewerThanThree = 0;
        g_playerHasBeenHurt = 1;
        g_playerHasFired = 1;
    }
    // The Blade Gun goes to a player who has not fired and has exactly three first kills, while
    // standing within 16 units of their mean position with health under 15.
    if (fk.killCount == 3 && !g_playerHasFired) {
        float cx = 0, cy = 0;
        for (const float* k : fk.positions) {
            cx += k[0];
            cy += k[1];
        }
        // The sum is divided by 3, matching the killCount of 3 that the check requires.
        const float dx = p0.actor.pos[0] - cx / 3, dy = p0.actor.pos[1] - cy / 3;
        if (std::sqrt(dx * dx + dy * dy) < 16 && p0.actor.health < 15) {
            WEAPON_GiveToPlayer(0, WEAPON_BLADE_GUN);
            g_secretWeaponGiven = WEAPON_BLADE_GUN;
            g_playerHasFired = 1;
            fk.fewerThanThree = 0;
        }
    }
}

} // namespace

// Called once per new game; restores the values the globals start with.
void SURV_ResetDirector() {
    g_spawnTimerMs = 0;
    g_survivalWaveStage = 0;
    g_secretWeaponGiven = 1;
    g_playerHasBeenHurt = 0;
    g_playerHasFired = 0;
}

void SURV_UpdateDirector() {
    // While the console is open nothing advances: neither quest time nor the spawn timer.
    if (CON_IsOpen()) return;
    g_questTimeMs += g_frameMs;
    const int32_t players = PlayerCount();
    if (players == 1) SecretWeapons();

    // A while, not an if, so several thresholds crossed in one frame each spawn their wave.
    while (g_survivalWaveStage < 10 && g_players[0].level >= kWaveLevels[g_survivalWaveStage]) {
        SpawnWave(g_survivalWaveStage);
        g_survivalWaveStage += 1;
    }

    // With two players the timer drains twice as fast, so creatures arrive twice as often.
    g_spawnTimerMs -= players * g_frameMs;
    g_currentPlayer = 0;
    while (g_spawnTimerMs < 0) {
        // Integer division gives 500 ms at the start and 0 once timeMs reaches 900000. At timeMs
        // 1000000 the interval is -55, so extra is 28: 28 edge spawns happen, the interval becomes
        // 1, and the usual spawn follows.
        int32_t interval = 500 - g_currentScore.timeMs / 1800;
        if (interval < 0) {
            // Late in the game several creatures arrive per pass.
            const int32_t extra = (1 - interval) / 2;
            for (int32_t k = 0; k < extra; ++k)
                SpawnAtEdge();
            interval += 2 * extra;
        }
        // At least 1 ms is added on each pass, so the loop always ends. An interval of -54 gives
        // extra 27 and an interval of 0, which is raised to 1.
        g_spawnTimerMs += std::max(interval, 1);
        SpawnAtEdge();
    }
}

// Takes a free creature slot and fills it from player 0's experience S. The draws happen in a
// fixed order, so r is drawn even in bands that ignore it.
void SURV_SpawnCreature(const float pos[2]) {
    const int32_t S = g_players[0].experience;
    Actor& a = g_creatures[CREATURE_FindFreeSlot()];
    Begin(a, pos);

    const int r = R(10);
    int32_t type;
    // Below 12000, nine draws in ten give type 2, else 3. From 12000 to 25000, r 0-3 gives 0, r
    // 4-8 gives 3 and r 9 gives 2. From 25000 to 42000, half give type 2, else 3 or 4 by another
    // draw. Fixed bands of 2, 4 and 0 follow. From 110000, r 0-5 gives 2, r 6-8 gives 4 and r 9
    // gives 0.
    if (S < 12000) {
        type = r < 9 ? 2 : 3;
    } else if (S < 25000) {
        type = r < 4 ? 0 : 3;
        if (r > 8) type = 2;
    } else if (S < 42000) {
        type = r < 5 ? 2 : 3 + (CRT_Rand() & 1);
    } else if (S < 50000) {
        type = 2;
    } else if (S < 90000) {
        type = 4;
    } else if (S < 110000) {
        type = 0;
    } else {
        type = r < 6 ? 2 : (r < 9 ? 4 : 0);
    }
    // One draw in 32 overrides any band with type 3.
    if ((CRT_Rand() & 0x1F) == 2) type = 3;
    a.creatureType = type;

    a.size = 44 + Rf(20);
    a.heading = Rf(314) * 0.01f;
    // S/4000 is integer division, so speed steps every 4000 points: S 20000 gives 5 x 0.045 + 0.9
    // = 1.125.
    a.speed = static_cast<float>(S / 4000) * 0.045f + 0.9f;
    if (type == 3) {
        a.flags |= CF_STOP_AND_GO;
        a.speed *= 1.3f;
    }
    // S 20000 gives 25 + 52 plus 0 to 15, so 77 to 92.
    a.health = static_cast<float>(S) * 0.00125f + static_cast<float>(CRT_Rand() & 0xF) + 52;
    if (type == 0) {
        a.speed = std::max(a.speed * 0.6f, 1.3f);
        a.health *= 1.5f;
    }
    // The cap applies after the type 3 and type 0 changes.
    a.speed = std::min(a.speed, 3.5f);

    // These terms shrink as experience grows: S 20000 takes 1/30 off red and 1/12 off green.
    const float redBase = 1.0f / static_cast<float>(S / 1000 + 10);
    const float greenBase = 1.0f / static_cast<float>(S / 10000 + 10);
    if (S < 50000) {
        a.tint[0] = 1 - redBase;
        a.tint[1] = 0.9f + Rf(10) * 0.01f - greenBase;
        a.tint[2] = 0.7f + Rf(10) * 0.01f;
    } else if (S < 100000) {
        a.tint[0] = 0.9f - redBase;
        a.tint[1] = 0.8f + Rf(10) * 0.01f - greenBase;
        a.tint[2] = static_cast<float>(S - 50000) * 0.000006f + Rf(10) * 0.01f + 0.7f;
    } else {
        a.tint[0] = 1 - redBase;
        a.tint[1] = 0.9f + Rf(10) * 0.01f - greenBase;
        a.tint[2] = std::max(1 + Rf(10) * 0.01f - static_cast<float>(S - 100000) * 0.000003f, 0.5f);
    }
    a.tint[3] = 1;

    // About size / 10.5, so sizes 44 to 63 deal roughly 4.2 to 6.0.
    a.meleeDamage = a.size * 0.0952381f;
    a.xpReward = a.health * 0.4f + a.speed * 5 + a.meleeDamage * 0.8f + 10 + Rf(10);

    // Rare colour variants: each later roll is made only when the earlier one failed, and a
    // variant replaces health and reward.
    if (R(180) < 2) {
        SetTint(a, 0.9f, 0.4f, 0.4f);
        a.health = 65;
        a.xpReward = 320;
    } else if (R(240) < 2) {
        SetTint(a, 0.4f, 0.9f, 0.4f);
        a.health = 85;
        a.xpReward = 420;
    } else if (R(360) < 2) {
        SetTint(a, 0.4f, 0.4f, 0.9f);
        a.health = 125;
        a.xpReward = 520;
    }
    // A second, independent roll for the large variants. It adds to whatever health the creature
    // already has and fixes size and reward.
    if (R(1320) < 4) {
        SetTint(a, 0.84f, 0.24f, 0.89f);
        a.health += 230;
        a.size = 80;
        a.xpReward = 600;
    } else if (R(1620) < 4) {
        SetTint(a, 0.94f, 0.84f, 0.29f);
        a.health += 2230;
        a.size = 85;
        a.xpReward = 900;
    }

    // maxHealth follows every override, and the 0.8 scaling applies to the fixed rewards too, so
    // 320 becomes 256.
    a.maxHealth = a.health;
    a.xpReward *= 0.8f;
    for (float& c : a.tint)
        c = Clamp01(c);
}

// Weapon and ammo are set on every call, before the console check, so they hold even while the
// console is open.
void RUSH_UpdateSpawner() {
    // Rush is played with an endless Assault Rifle.
    for (Player& p : g_players) {
        p.weapon.weaponId = WEAPON_ASSAULT_RIFLE;
        p.weapon.ammo = 30;
    }
    if (CON_IsOpen()) return;
    g_spawnTimerMs -= PlayerCount() * g_frameMs;
    const float w = static_cast<float>(g_worldWidth), h = static_cast<float>(g_worldHeight);
    // Each 250 ms of timer spawns a pair, one from each side.
    while (g_spawnTimerMs < 0) {
        g_spawnTimerMs += 250;
        const int32_t runMs = g_currentScore.timeMs;
        const float t = static_cast<float>(runMs + 1);
        // Red rises with run time and blue follows a sine; for t of 1 or more the green term
        // clamps to 1.
        const float colour[4] = {Clamp01(t * 0.00000833333f + 0.3f), Clamp01(t * 10000 + 0.3f),
                                 Clamp01(std::sin(t * 0.0001f) + 0.3f), 1};
        const float run = static_cast<float>(runMs);
        // Spawn height swings 256 units around the middle, with cos on the right and sin on the
        // left, over a period of about 6.28 s of run time.
        const float right[2] = {w + 64, h * 0.5f + std::cos(run * 0.001f) * 256};
        // aiMode 7 replaces the 0 that Begin set, so it must follow the spawn.
        g_creatures[RUSH_SpawnCreature(right, colour, 2)].aiMode = 7;
        const float left[2] = {-64, h * 0.5f + std::sin(run * 0.001f) * 256};
        Actor& b = g_creatures[RUSH_SpawnCreature(left, colour, 3)];
        b.aiMode = 7;
        b.flags |= CF_STOP_AND_GO;
        b.speed *= 1.4f;
    }
}

// Returns the slot index so the caller can adjust the creature. Stats grow linearly with run time:
// at 60000 ms, health is 16, speed 3.1 and size 47.6. This path has no speed cap.
int32_t RUSH_SpawnCreature(const float pos[2], const float rgba[4], int32_t type) {
    const float t = static_cast<float>(g_currentScore.timeMs);
    const int32_t index = CREATURE_FindFreeSlot();
    Actor& a = g_creatures[index];
    Begin(a, pos);
    a.creatureType = type;
    a.health = a.maxHealth = t * 0.0001f + 10;
    a.heading = Rf(314) * 0.01f;
    a.speed = t * 0.00001f + 2.5f;
    a.xpReward = 140 + Rf(30);
    for (int i = 0; i < 4; ++i)
        a.tint[i] = rgba[i];
    a.meleeDamage = 4;
    a.size = t * 0.00001f + 47;
    return index;
}
