/*
 * Runs the fixed pools of bullets and rockets. Spawning claims the first inactive slot.
 * PROJECTILE_UpdateAll then advances every active projectile, every active rocket, and the sprite
 * effects and particles, once per frame. A projectile flies while its life is at least kInFlight,
 * stepping along its heading and calling HitTest at intervals. After a hit, or after leaving the
 * world, it stays where it is and fades, and ion types damage an area meanwhile. Rockets fly and
 * burn fuel; touching a creature or running dry turns them into a growing blast that reuses their
 * velocity fields. The Shock Chain globals carry the current carrier index and the remaining links
 * between frames, linking HitTest, UpdateProjectile and spawn.
 */
#include "game/projectiles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/globals.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "core/snd_sound.h"
#include "formats/game_mode.h"
#include "game/bonuses.h"
#include "game/camera.h"
#include "game/creature.h"
#include "game/creature_ai.h"
#include "game/decals.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/weapons.h"

// Fixed pool of projectiles. A slot is live while its active field is nonzero, and its index is
// what spawn returns and what shockChainProjectile holds.
Projectile g_projectiles[MAX_PROJECTILES];
// Fixed pool of rockets, reused the same way as the projectile pool.
Rocket g_rockets[MAX_ROCKETS];
// Set by ContinueShockChain to each new link, and cleared when that link starts fading or by
// PROJECTILE_InitTables.
int32_t shockChainProjectile = -1;
int32_t shockChainLinks = 0;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Life at spawn. Any life at or above it means the shot is still flying, so setting life to
// kImpact both stops the walk and starts the fade.
constexpr float kInFlight = 0.4f;
// Life given on impact. The fading branch counts it down: 0.25 s for most types, about 0.36 s for
// the Ion Cannon and 2.5 s for the Gauss Gun.
constexpr float kImpact = 0.25f;

// Unit vector of a heading: 0 points up the screen.
void Dir(float angle, float out[2]) {
    // With angle 0 this gives (cos(-π/2), sin(-π/2)) = (0, -1), so up the screen is negative y.
    out[0] = std::cos(angle - kPi / 2.0f);
    out[1] = std::sin(angle - kPi / 2.0f);
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// While the freeze runs, the hit effects below swap blood for ice shards.
bool FreezeRunning() {
    return g_freezeTimer > 0.0f;
}

// Owners for which PROJECTILE_Spawn counts a fired shot and may add a fire bullet.
bool IsPlayerOwner(int owner) {
    return owner == PROJECTILE_OWNER_NO_PLAYER || owner == -1 || owner == -2 || owner == -3;
}

// The first hit before the in-game music has started starts it in place of
// a hit sound (outside Rush).
bool MusicStartsInstead() {
    // Once the tune is playing, or in Rush, this returns false without side effects, so the caller
    // plays its normal sound.
    if (gameTunePlaying || g_config.gameMode == GAME_MODE_RUSH) return false;
    SFX_PlayTune(TUNE_RANDOM_GAME);
    return true;
}

void Splat(const float at[2], float dx, float dy) {
    const float p[2] = {at[0] + dx, at[1] + dy};
    DECAL_AddBloodSplat(p);
}

// Offset drawn from [-n, n - 1] on one axis.
float Offset(int n) {
    // For n = 30, CRT_Rand() % 60 gives 0..59, and minus 30 gives -30..29.
    return static_cast<float>(CRT_Rand() % (2 * n) - n);
}

// The ground marks a piercing shot (Gauss Gun, fire bullets) leaves around c.
void PiercingMarks(const Projectile& p, const Actor& c) {
    float d[2];
    Dir(p.angle, d);
    for (int k = 0; k < 6; ++k) {
        // r is drawn in tenths: first 0..9.9, redrawn as 1.0..9.9 if above 4, then as 2.0..9.9 if
        // above 7. Short distances are favoured, and times 20 the offset reaches at most 198 units
        // along the heading.
        float r = static_cast<float>(CRT_Rand() % 100) * 0.1f;
        if (r > 4.0f) r = static_cast<float>(10 + CRT_Rand() % 90) * 0.1f;
        if (r > 7.0f) r = static_cast<float>(20 + CRT_Rand() % 80) * 0.1f;
        const float off[2] = {d[0] * r * 20.0f, d[1] * r * 20.0f};
        // While frozen, each mark also throws an ice shard from the bullet plus the offset, at the
        // heading turned back a quarter turn and spread by 0..0.99 rad.
        if (FreezeRunning()) {
            const float at[2] = {p.pos[0] + off[0], p.pos[1] + off[1]};
            const float a = p.angle - kPi / 2.0f + static_cast<float>(CRT_Rand() % 100) * 0.01f;
            FX_SpawnShard(at, a);
        }
        // Splats land around the creature, not around the bullet.
        Splat(c.pos, off[0], off[1]);
    }
}

void OtherMarks(const Projectile& p, const Actor& c) {
    // A frozen hit gives one shard and no blood.
    if (FreezeRunning()) {
        const float a = p.angle - kPi / 2.0f + static_cast<float>(CRT_Rand() % 100) * 0.01f;
        FX_SpawnShard(p.pos, a);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        // Three sprays are fanned -1.0..0.9 rad around the heading. Each lays splats at 0, 30, 40
        // and 50 units out along its ray.
        const float a = p.angle - kPi / 2.0f + static_cast<float>(CRT_Rand() % 20 - 10) * 0.1f;
        const float d[2] = {20.0f * std::cos(a), 20.0f * std::sin(a)};
        for (float f : {0.0f, 1.5f, 2.0f, 2.5f})
            Splat(c.pos, d[0] * f, d[1] * f);
    }
}

// The next link of a Shock Chain leaves the creature it just hit.
void ContinueShockChain(int index, int32_t c) {
    Projectile& p = g_projectiles[index];
    // One link is used up whether or not a new target is near. When links reach zero, the
    // ION_RIFLE case in HitTest stops calling here.
    --shockChainLinks;
    // Passing c leaves out the creature just struck; the search radius is 100.
    const int32_t n = CREATURE_FindNearest(p.pos, c, 100.0f);
    const Actor& t = g_creatures[n];
    // Adding π/2 turns the atan2 direction into the heading convention of Dir.
    const float angle = std::atan2(t.pos[1] - p.pos[1], t.pos[0] - p.pos[0]) + kPi / 2.0f;
    const uint8_t saved = bonusShotsActive;
    // Raising bonusShotsActive keeps PROJECTILE_Spawn from counting the link as a fired shot or
    // adding a fire bullet. The old value is restored straight after.
    bonusShotsActive = 1;
    const float at[2] = {p.pos[0], p.pos[1]};
    // Owner c makes HitTest ignore the creature the link starts inside.
    shockChainProjectile = PROJECTILE_Spawn(at, angle, WEAPON_ION_RIFLE, c);
    bonusShotsActive = saved;
}

// A projectile at its position hits what it touches; true when the walk of
// this frame ends.
bool HitTest(int index, const float acc[2]) {
    Projectile& p = g_projectiles[index];
    // Only one creature is tested per call. Finding the owner counts as no hit, so chain links and
    // splitter children pass through the creature they came from.
    const int32_t c = CREATURE_FindAtPoint(p.pos, p.hitRadius, 0);
    if (c < 0 || c == p.owner) {
        // The walk goes on after a player hit: each later hit test of this
        // frame that still lies inside the player costs health again.
        if (index != shockChainProjectile && p.owner != PROJECTILE_OWNER_NO_PLAYER) {
            const int32_t pl = PLAYER_FindAtPoint(p.owner, p.pos[0], p.pos[1], p.hitRadius);
            if (pl >= 0) {
                p.life = kImpact;
                Player& who = g_players[pl];
                if (who.shieldTimer <= 0.0f) who.actor.health -= 10.0f;
            }
        }
        return false;
    }

    Actor& a = g_creatures[c];
    const bool bloodyMess = PERK_GetCount(PERK_BLOODY_MESS) > 0;
    // (CRT_Rand() & 7) == 1 gives a 1-in-8 chance of poisoning per hit.
    if (PERK_GetCount(PERK_POISON_BULLETS) > 0 && (CRT_Rand() & 7) == 1) a.flags |= CF_POISONED;

    if (p.type == WEAPON_BLADE_GUN) {
        for (int k = 0; k < 8; ++k) {
            // The eight Blade Gun sprays use random angles in steps of 1/256 of a turn.
            const float angle = static_cast<float>(CRT_Rand() & 255) * 2.0f * kPi / 256.0f;
            FX_SpawnBloodSpray(p.pos, angle, 0.0f);
        }
    } else if (p.type == WEAPON_SPLITTER_GUN) {
        // Two children leave at ±60° from the heading. They are owned by the creature hit, so they
        // skip it, and they are Splitter shots themselves, so they split again on their next hit.
        FX_SpawnRing(p.pos, 26.0f, 3);
        const float at[2] = {p.pos[0], p.pos[1]};
        const float angle = p.angle;
        PROJECTILE_Spawn(at, angle - kPi / 3.0f, WEAPON_SPLITTER_GUN, c);
        PROJECTILE_Spawn(at, angle + kPi / 3.0f, WEAPON_SPLITTER_GUN, c);
    }

    // parentalLock suppresses the blood sprays in this block.
    if (!g_config.parentalLock) {
        if (bloodyMess) {
            for (int k = 0; k < 8; ++k) {
                // (CRT_Rand() & 31) - 16 gives -16..15, so times 0.0625 the spread is -1.0..0.9375
                // rad.
                const float a2 = p.angle - kPi / 2.0f + static_cast<float>((CRT_Rand() & 31) - 16) * 0.0625f;
                FX_SpawnBloodSpray(p.pos, a2, 0.0f);
            }
            FX_SpawnBloodSpray(p.pos, p.angle + kPi / 2.0f, 0.0f);
        } else if (!FreezeRunning()) {
            for (int k = 0; k < 2; ++k) {
                FX_SpawnBloodSpray(p.pos, p.angle - kPi / 2.0f, 0.0f);
                if ((CRT_Rand() & 7) == 2) FX_SpawnBloodSpray(p.pos, p.angle + kPi / 2.0f, 0.0f);
            }
        }
    }

    // Only creatures whose lifePhase is exactly 16 add to the hits score.
    if (a.lifePhase == 16.0f) ++g_currentScore.hits;

    if (bloodyMess) {
        // Six extra splats, offset up to ±30, ±40 and ±50 on each axis.
        for (int n : {30, 30, 40, 40, 50, 50}) {
            const float dx = Offset(n);
            const float dy = Offset(n);
            Splat(a.pos, dx, dy);
        }
    }

    float dir[2];
    Dir(p.angle, dir);
    const bool piercing =
        p.type == WEAPON_GAUSS_GUN || p.type == WEAPON_BLADE_GUN || p.type == WEAPON_FIRE_BULLETS;
    // Piercing types keep flying. Other types start fading and move 0..3 units further along the
    // heading.
    if (!piercing) {
        p.life = kImpact;
        const float f = static_cast<float>(CRT_Rand() & 3);
        p.pos[0] += dir[0] * f;
        p.pos[1] += dir[1] * f;
    }

    // Distance since spawn, floored at 50. With damageScale 1, a hit at 50 units deals (30·100/50
    // + 10)·0.95 = 66.5, and one at 300 units deals (10 + 10)·0.95 = 19.
    const float dist = std::max(Length(p.origin[0] - p.pos[0], p.origin[1] - p.pos[1]), 50.0f);
    const float damage = (30.0f * g_weapons[p.type].damageScale * 100.0f / dist + 10.0f) * 0.95f;

    switch (p.type) {
    case WEAPON_ION_MINIGUN:
        FX_SpawnFlash(p.pos, 1.5f, 0.1f);
        FX_SpawnSmoke(p.pos, 0.8f);
        break;
    case WEAPON_ION_RIFLE:
        // A new link is spawned only by the current carrier, and only while links remain.
        if (shockChainLinks > 0 && index == shockChainProjectile) ContinueShockChain(index, c);
        FX_SpawnFlash(p.pos, 1.2f, 0.4f);
        FX_SpawnSmoke(p.pos, 1.2f);
        break;
    case WEAPON_ION_CANNON:
        FX_SpawnFlash(p.pos, 1.0f, 1.0f);
        FX_SpawnSmoke(p.pos, 2.2f);
        SFX_PlaySampleAt(sfx_shockwave, p.pos, 1.0f);
        break;
    case WEAPON_SHRINKIFIER:
        FX_SpawnExplosion(p.pos);
        p.life = kImpact;
        // Size shrinks by 35% per hit. A size-64 creature goes to 41.6, 27.0 and 17.6, and dies on
        // the fourth hit at 11.4.
        a.size *= 0.65f;
        if (a.size < 16.0f) CREATURE_Kill(c, true);
        break;
    case WEAPON_PULSE_GUN:
        // Knock-back is three times the walk since the previous hit test, so 4.8 units of walk
        // push the creature 14.4.
        a.pos[0] += 3.0f * acc[0];
        a.pos[1] += 3.0f * acc[1];
        break;
    case WEAPON_PLAGUE_SPHREADER_GUN:
        a.plagueInfected = 1;
        break;
    default:
        break;
    }

    // damagePool is the budget of a piercing shot. Each hit costs 1, and a positive remainder is
    // dealt as damage, then reduced by the creature's health. Once the pool reaches zero, the
    // distance damage is dealt instead and the shot fades; a default pool of 1 always takes that
    // second path.
    if (damage > 0.0f && a.health > 0.0f) {
        const float push[2] = {dir[0] * p.speedScale, dir[1] * p.speedScale};
        p.damagePool -= 1.0f;
        if (p.damagePool > 0.0f) {
            CREATURE_Damage(c, p.damagePool, DAMAGE_BULLET, push);
            p.damagePool -= a.health;
        } else {
            CREATURE_Damage(c, damage, DAMAGE_BULLET, push);
            p.life = kImpact;
        }
    }
    // A pool still at exactly 1 means a default shot touched a creature without dealing damage. It
    // is spent here so the walk still ends.
    if (p.damagePool == 1.0f) {
        p.damagePool = 0.0f;
        p.life = kImpact;
    }

    // The Blade Gun is piercing but still gets OtherMarks.
    if (p.type == WEAPON_GAUSS_GUN || p.type == WEAPON_FIRE_BULLETS)
        PiercingMarks(p, a);
    else
        OtherMarks(p, a);

    if (!MusicStartsInstead()) {
        int sample = sfx_shock_hit_01;
        if (g_weapons[p.type].ammoClass != AMMO_ION) {
            // By name: a sample that failed to load leaves a gap in the ids.
            const int hits[6] = {sfx_bullet_hit_01, sfx_bullet_hit_02, sfx_bullet_hit_03,
                                 sfx_bullet_hit_04, sfx_bullet_hit_05, sfx_bullet_hit_06};
            sample = hits[CRT_Rand() % 6];
        }
        SFX_PlaySampleAt(sample, p.pos, 1.0f);
    }
    // The walk ends once the pool is used up; piercing shots with pool left keep testing further
    // along the path.
    return p.damagePool <= 0.0f;
}

void UpdateProjectile(int index) {
    Projectile& p = g_projectiles[index];
    const float dt = g_frameDt;
    if (p.life <= 0.0f) p.active = 0;

    if (p.life >= kInFlight) {
        const float w = static_cast<float>(g_worldWidth), h = static_cast<float>(g_worldHeight);
        // More than 64 units outside the world, the shot stops moving and its life runs down. The
        // first such frame takes it below kInFlight, so later frames use the fading branch.
        if (p.pos[0] < -64.0f || p.pos[0] > w + 64.0f || p.pos[1] < -64.0f || p.pos[1] > h + 64.0f) {
            p.life -= dt;
            return;
        }
        // Each loop pass covers three of the steps and moves dt·60·speedScale. For example,
        // speedSteps 60 at dt 0.016 gives 20 passes of 0.96, or 19.2 units a frame; Barrel Greaser
        // doubles the passes.
        int steps = static_cast<int>(p.speedSteps);
        if (PERK_GetCount(PERK_BARREL_GREASER) > 0) steps *= 2;
        float dir[2];
        Dir(p.angle, dir);
        const float step[2] = {dir[0] * dt * 20.0f * p.speedScale * 3.0f,
                               dir[1] * dt * 20.0f * p.speedScale * 3.0f};
        float acc[2] = {0.0f, 0.0f};
        for (int i = 0; i < steps; i += 3) {
            acc[0] += step[0];
            acc[1] += step[1];
            // A hit test runs once the accumulated move reaches 4 units, and on the last pass. In
            // the example above, that is every fifth pass, four tests a frame.
            if (Length(acc[0], acc[1]) >= 4.0f || i + 3 >= steps) {
                p.pos[0] += acc[0];
                p.pos[1] += acc[1];
                if (HitTest(index, acc)) break;
                // acc holds only the move since the last test, which HitTest uses for Pulse Gun
                // knock-back.
                acc[0] = acc[1] = 0.0f;
            }
        }
        return;
    }

    // Fading branch: the shot no longer moves.
    switch (p.type) {
    case WEAPON_ION_RIFLE:
    case WEAPON_ION_MINIGUN:
        // When the chain carrier starts fading, the chain ends, so a later ion shot in the same
        // slot cannot continue it.
        if (index == shockChainProjectile) {
            shockChainProjectile = -1;
            shockChainLinks = 0;
        }
        p.life -= dt;
        // Area damage each frame: the rifle deals 100 per second within 88, and the minigun 40 per
        // second within 60.
        if (p.type == WEAPON_ION_RIFLE)
            CREATURE_DamageInRadius(p.pos, 88.0f, dt * 100.0f, DAMAGE_ION);
        else
            CREATURE_DamageInRadius(p.pos, 60.0f, dt * 40.0f, DAMAGE_ION);
        break;
    case WEAPON_ION_CANNON:
        // The Ion Cannon fades at 0.7 of frame time while dealing 300 per second within 128.
        p.life -= dt * 0.7f;
        CREATURE_DamageInRadius(p.pos, 128.0f, dt * 300.0f, DAMAGE_ION);
        break;
    case WEAPON_GAUSS_GUN:
        // The Gauss Gun fades ten times slower, keeping it about 2.5 s after impact.
        p.life -= dt * 0.1f;
        break;
    default:
        p.life -= dt;
        break;
    }
}

// velocity[0] becomes the blast progress, starting at 0, and velocity[1] becomes the size scale.
// Anything that reads velocity after this call sees these values.
void StartExploding(Rocket& r, float scale) {
    r.kind = ROCKET_EXPLODING;
    r.velocity[0] = 0.0f;
    r.velocity[1] = scale;
}

void UpdateBlast(Rocket& r) {
    const float dt = g_frameDt;
    // Shake stays at 4 for every frame the blast runs.
    g_shakeCount = 4;
    // Progress grows by 3 per second, so a blast lasts about a third of a second.
    r.velocity[0] += dt * 3.0f;
    const float scale = r.velocity[1];
    // When the blast finishes, it leaves a dark decal 256·scale wide and frees the slot. The
    // damage loop below still runs this frame.
    if (r.velocity[0] > 1.0f) {
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.25f};
        DECAL_Queue(16, r.pos, 256.0f * scale, 256.0f * scale, 0.0f, black);
        r.active = 0;
    }
    // For example, halfway through a scale-1 blast the radius is 0.5·1·80 = 40.
    const float radius = r.velocity[0] * scale * 80.0f;
    for (int i = 0; i < MAX_CREATURES; ++i) {
        Actor& a = g_creatures[i];
        if (!a.active || a.health <= 0.0f) continue;
        const float dx = a.pos[0] - r.pos[0], dy = a.pos[1] - r.pos[1];
        const float d = Length(dx, dy);
        if (d >= radius) continue;
        // The push is an outward unit vector times 0.1. A creature at the exact centre gets no
        // push.
        const float push[2] = {d > 0.0f ? 0.1f * dx / d : 0.0f, d > 0.0f ? 0.1f * dy / d : 0.0f};
        // The damage kills the creature itself; a second kill would pay twice.
        CREATURE_Damage(i, dt * scale * 700.0f, DAMAGE_BLAST, push);
        // Two splats go down under any creature at zero health after this frame's damage.
        if (a.health <= 0.0f) {
            DECAL_AddBloodSplat(a.pos);
            DECAL_AddBloodSplat(a.pos);
        }
    }
}

void RocketHit(Rocket& r, int32_t c) {
    const float dt = g_frameDt;
    Actor& a = g_creatures[c];
    // Hits are scored the same way as for projectiles.
    if (a.lifePhase == 16.0f) ++g_currentScore.hits;
    if (!FreezeRunning()) {
        for (int k = 0; k < 3; ++k) {
            const float dx = Offset(10);
            const float dy = Offset(10);
            Splat(a.pos, dx, dy);
        }
    } else {
        for (int k = 0; k < 4; ++k)
            FX_SpawnShard(r.pos, static_cast<float>(CRT_Rand() % 612) * 0.01f);
    }

    // Damage, blast scale and the splats around the creature, by kind.
    struct HitLook {
        float base, perFuel, scale;
        int splats, reach;
    };
    // kOther covers every kind but the three named, and its zero perFuel makes its damage a flat
    // 150. An accelerating rocket with 1.5 fuel left deals 500 + 1.5·50 = 575.
    static constexpr HitLook kAccelerating{500, 50, 1.0f, 20, 90}, kHoming{80, 20, 0.35f, 10, 64},
        kSmall{40, 20, 0.25f, 3, 44}, kOther{150, 0, 1.0f, 20, 90};
    const HitLook& look = r.kind == ROCKET_ACCELERATING ? kAccelerating
                          : r.kind == ROCKET_HOMING     ? kHoming
                          : r.kind == ROCKET_SMALL      ? kSmall
                                                        : kOther;
    const float damage = look.base + r.fuel * look.perFuel;
    if (r.kind == ROCKET_ACCELERATING && g_config.detailLevel > 2) FX_SpawnBlast(r.pos, 0.4f);
    if (!MusicStartsInstead()) SFX_PlaySampleAt(sfx_explosion_medium, r.pos, 1.0f);
    // No frame time (the world stands still) gives no knock-back rather than
    // a division by zero.
    const float push[2] = {dt > 0.0f ? r.velocity[0] / dt : 0.0f, dt > 0.0f ? r.velocity[1] / dt : 0.0f};
    CREATURE_Damage(c, damage, DAMAGE_BLAST, push);

    // This must follow the damage call, because it overwrites the velocity the push above reads.
    StartExploding(r, look.scale);
    if (!FreezeRunning()) {
        for (int k = 0; k < look.splats; ++k) {
            const float rr = static_cast<float>(CRT_Rand() % 628) * 0.01f;
            // Splats scatter at random angles, 0..reach-1 units from the creature.
            const float d = static_cast<float>(CRT_Rand() % look.reach);
            Splat(a.pos, std::cos(rr) * d, std::sin(rr) * d);
        }
    } else {
        for (int k = 0; k < 8; ++k)
            FX_SpawnShard(r.pos, static_cast<float>(CRT_Rand() % 612) * 0.01f);
    }
    for (int k = 0; k < 10; ++k) {
        // Ten sprite effects leave 36° apart, at random speeds of 0..79.9 and with alpha 0.37.
        const float angle = static_cast<float>(k) * 2.0f * kPi / 10.0f;
        const float speed = static_cast<float>(CRT_Rand() % 800) * 0.1f;
        const float v[2] = {std::cos(angle) * speed, std::sin(angle) * speed};
        const int s = SPRITE_Spawn(r.pos, v, 14.0f);
        g_spriteEffects[s].colour[3] = 0.37f;
    }
}

void UpdateRocket(Rocket& r) {
    const float dt = g_frameDt;
    // An exploding rocket no longer moves.
    if (r.kind == ROCKET_EXPLODING) {
        UpdateBlast(r);
        return;
    }
    r.pos[0] += r.velocity[0] * dt;
    r.pos[1] += r.velocity[1] * dt;

    float speed = Length(r.velocity[0], r.velocity[1]);
    // Speed grows by a factor of 1+3·dt (1+4·dt for small rockets) each frame until it reaches 500
    // (600 for small rockets). The starting fuel of 2 lasts 2 s.
    if (r.kind == ROCKET_ACCELERATING || r.kind == ROCKET_SMALL) {
        const bool small = r.kind == ROCKET_SMALL;
        if (speed < (small ? 600.0f : 500.0f)) {
            const float f = 1.0f + (small ? 4.0f : 3.0f) * dt;
            r.velocity[0] *= f;
            r.velocity[1] *= f;
        }
        r.fuel -= dt;
    } else if (r.kind == ROCKET_HOMING) {
        // An out-of-range or inactive target is replaced by the creature nearest the rocket.
        if (r.target < 0 || r.target >= MAX_CREATURES || !g_creatures[r.target].active)
            r.target = CREATURE_FindNearest(r.pos, -1, 0.0f);
        const Actor& t = g_creatures[r.target];
        // atan2 of the rocket minus the target, less π/2, makes Dir point from the rocket toward
        // the target.
        r.angle = std::atan2(r.pos[1] - t.pos[1], r.pos[0] - t.pos[0]) - kPi / 2.0f;
        float d[2];
        Dir(r.angle, d);
        const float add[2] = {d[0] * dt * 800.0f, d[1] * dt * 800.0f};
        r.velocity[0] += add[0];
        r.velocity[1] += add[1];
        // Thrust adds 800 per second toward the target. A step that would take speed past 350 is
        // undone.
        if (Length(r.velocity[0], r.velocity[1]) > 350.0f) {
            r.velocity[0] -= add[0];
            r.velocity[1] -= add[1];
        }
        // Homing fuel burns at half rate, so the starting 2 lasts 4 s.
        r.fuel -= dt * 0.5f;
    }

    // The trail timer drains with |vx|+|vy| times 0.01. At 500 along one axis it drains 5 per
    // second, so the 0.06 reset gives a puff about every 0.012 s.
    r.trailTimer -= (std::fabs(r.velocity[0]) + std::fabs(r.velocity[1])) * dt * 0.01f;
    if (r.trailTimer < 0.0f) {
        float d[2];
        Dir(r.angle, d);
        // Each puff starts 9 units behind the nose and drifts backward at 90.
        const float at[2] = {r.pos[0] - d[0] * 9.0f, r.pos[1] - d[1] * 9.0f};
        const float v[2] = {-d[0] * 90.0f, -d[1] * 90.0f};
        const int s = SPRITE_Spawn(at, v, 14.0f);
        g_spriteEffects[s].colour[3] = 0.25f;
        r.trailTimer = 0.06f;
    }

    // A touch within radius 8 triggers the hit. The hit switches the kind to EXPLODING, so the
    // fuel check below is skipped.
    const int32_t c = CREATURE_FindAtPoint(r.pos, 8.0f, 0);
    if (c >= 0) RocketHit(r, c);
    // This function burns fuel only for the three flying kinds it updates, so other kinds end only
    // on a hit.
    if (r.kind != ROCKET_EXPLODING && r.fuel <= 0.0f) StartExploding(r, 0.5f);
}

} // namespace

int PROJECTILE_Spawn(const float pos[2], float angle, int type, int owner) {
    // An out-of-range type returns -1 and uses no slot.
    if (type < 0 || type >= WEAPON_TABLE_SIZE) return -1;
    // Player shots that are not bonus shots count toward the shots score. While either player's
    // fire-bullets timer runs, a fire bullet is spawned first at the same point and heading; the
    // recursion stops because its own type is excluded.
    if (!bonusShotsActive && IsPlayerOwner(owner)) {
        ++g_currentScore.shots;
        if (type != WEAPON_FIRE_BULLETS &&
            (g_players[0].fireBulletsTimer > 0.0f || g_players[1].fireBulletsTimer > 0.0f))
            PROJECTILE_Spawn(pos, angle, WEAPON_FIRE_BULLETS, owner);
    }
    int i = 0;
    while (i < MAX_PROJECTILES && g_projectiles[i].active)
        ++i;
    // When every slot is live, the last slot is overwritten, so a valid type always gets a slot.
    if (i == MAX_PROJECTILES) i = MAX_PROJECTILES - 1;

    Projectile& p = g_projectiles[i];
    p.active = 1;
    p.pos[0] = p.origin[0] = pos[0];
    p.pos[1] = p.origin[1] = pos[1];
    p.angle = angle;
    p.type = type;
    p.owner = owner;
    p.life = kInFlight;
    p.speedScale = 1.0f;
    p.side[0] = std::cos(angle) * 1.5f;
    p.side[1] = std::sin(angle) * 1.5f;
    // speedSteps from the weapon table sets the number of sub-steps in UpdateProjectile.
    p.speedSteps = g_weapons[type].projectileSpeed;
    switch (type) {
    case WEAPON_ION_MINIGUN:
        p.hitRadius = 3.0f;
        break;
    case WEAPON_ION_RIFLE:
        p.hitRadius = 5.0f;
        break;
    case WEAPON_ION_CANNON:
        p.hitRadius = 9.0f;
        break;
    default:
        p.hitRadius = 1.0f;
        break;
    }
    switch (type) {
    case WEAPON_GAUSS_GUN:
        // Only these three piercing types get a pool above 1; see HitTest.
        p.damagePool = 300.0f;
        break;
    case WEAPON_BLADE_GUN:
        p.damagePool = 50.0f;
        break;
    case WEAPON_FIRE_BULLETS:
        p.damagePool = 240.0f;
        break;
    default:
        p.damagePool = 1.0f;
        break;
    }
    return i;
}

int ROCKET_Spawn(const float pos[2], float angle, int kind) {
    int i = 0;
    while (i < MAX_ROCKETS && g_rockets[i].active)
        ++i;
    // The last slot is overwritten when full, as for projectiles.
    if (i == MAX_ROCKETS) i = MAX_ROCKETS - 1;
    // Each rocket counts as a shot, whoever fires it.
    ++g_currentScore.shots;
    Rocket& r = g_rockets[i];
    r.active = 1;
    r.pos[0] = pos[0];
    r.pos[1] = pos[1];
    r.angle = angle;
    r.kind = kind;
    r.fuel = 2.0f;
    r.trailTimer = 0.0f;
    float speed = 90.0f;
    if (kind == ROCKET_HOMING) {
        // An out-of-range g_currentPlayer falls back to player 0. The target is the creature
        // nearest that player's goal point.
        const int p = (g_currentPlayer >= 0 && g_currentPlayer < MAX_PLAYERS) ? g_currentPlayer : 0;
        const float* goal = g_players[p].actor.goal;
        r.target = CREATURE_FindNearest(goal, -1, 0.0f);
        speed = 190.0f;
    }
    float d[2];
    Dir(angle, d);
    // Launch speed is 90, or 190 for homing rockets, along the heading.
    r.velocity[0] = d[0] * speed;
    r.velocity[1] = d[1] * speed;
    return i;
}

void PROJECTILE_UpdateAll() {
    for (int i = 0; i < MAX_PROJECTILES; ++i)
        if (g_projectiles[i].active) UpdateProjectile(i);
    for (Rocket& r : g_rockets)
        if (r.active) UpdateRocket(r);
    // Sprites and particles update after the rockets, so effects spawned this frame also advance
    // this frame.
    SPRITE_UpdateAll();
    PARTICLE_UpdateAll();
}

// Rockets are left untouched here; ROCKET_ClearAll handles them.
void PROJECTILE_ClearAll() {
    for (Projectile& p : g_projectiles)
        p.active = 0;
    for (Particle& p : g_particles)
        p.active = 0;
}

void ROCKET_ClearAll() {
    for (Rocket& r : g_rockets)
        r.active = 0;
}

void PROJECTILE_InitTables() {
    // Every slot is reset to defaults and any Shock Chain ends. Rockets default to the
    // accelerating kind.
    for (Projectile& p : g_projectiles) {
        p = Projectile{};
        p.type = WEAPON_PISTOL;
        p.speedScale = 1.0f;
        p.speedSteps = 1.0f;
        p.owner = -1;
    }
    for (Rocket& r : g_rockets) {
        r = Rocket{};
        r.kind = ROCKET_ACCELERATING;
    }
    shockChainProjectile = -1;
    shockChainLinks = 0;
}
