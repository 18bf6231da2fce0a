/*
 * Runs the creatures each play frame and handles their damage, death and queries.
 * CREATURE_UpdateAll walks records 0..383 in order. For each active record it counts down the hit
 * flash and, unless Freeze runs, applies poison and stop-and-go timing, picks a target player,
 * then runs either the living steps (steering by AI mode, walking, spawning, shooting, biting) or
 * the dying steps (slide, corpse stamp, release). lifePhase links the two: exactly 16 means alive,
 * anything else dying or a corpse. CREATURE_Damage lowers health and calls CREATURE_Kill when
 * health reaches zero, which pays experience, drops bonuses, splits large creatures and records
 * the first kills.
 */
#include "game/creature_ai.h"

#include "core/core_vars.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "game/bonuses.h"
#include "game/decals.h"
#include "game/directors.h"
#include "game/effects.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/spawn.h"
#include "game/weapons.h"

#include <cmath>
#include <cstring>
#include <numbers>

// Counts update passes; ChooseTarget skips its nearest-player switch and auto-aim offer on every
// 70th.
int32_t g_creatureUpdateCount = 0;
// Plague kills; catching plague from a player stops at 50 and spreading between creatures at 60.
int32_t g_plagueKills = 0;
// Starts in the same state CREATURE_ResetGameState sets.
FirstKillsRecord g_firstKills = {0, {}, 1};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;
const float kNoPush[2] = {0, 0};

float Distance(const float a[2], const float b[2]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1];
    return std::sqrt(dx * dx + dy * dy);
}

float R(int n) {
    return static_cast<float>(CRT_Rand() % n);
}

bool Owns(int32_t perk) {
    return PERK_GetCount(perk) > 0;
}

// Experience goes to player 0's record, the shared score of both players.
void AddExperience(float amount) {
    Player& p = g_players[0];
    p.experience = static_cast<int32_t>(static_cast<float>(p.experience) + amount);
}

// Size over 7, plus 3 pixels; a size-64 creature is hit within about 12.1 pixels of the gap.
float HitRadius(const Actor& a) {
    return a.size * 0.142857149f + 3;
}

bool StandingSpawner(const Actor& a) {
    return (a.flags & CF_SPAWNER) && !(a.flags & CF_SPAWNER_MOVES);
}

// One of the two attack samples, picked at random; an out-of-range type plays nothing.
void PlayAttackSample(const Actor& a) {
    const int which = CRT_Rand() & 1;
    if (a.creatureType >= 0 && a.creatureType < CREATURE_TYPE_COUNT)
        SFX_PlaySampleAt(g_creatureTypes[a.creatureType].attackSamples[which], a.pos, 1.0f);
}

// Turns towards the wanted heading and takes the frame's step.
void Walk(Actor& a, float dt, float f) {
    // Headings put 0 at negative y, hence the minus pi/2 below. Example step: speed 2, dt 1/60, f
    // 1 gives 2 * (1/60) * 30 = 1 pixel.
    MATH_TurnAngleTowards(a.heading, a.desiredHeading, a.speed * 1.3333334f);
    const float step = a.speed * dt * f * 30;
    a.velocity[0] = std::cos(a.heading - kHalfPi) * step;
    a.velocity[1] = std::sin(a.heading - kHalfPi) * step;
    a.pos[0] += a.velocity[0];
    a.pos[1] += a.velocity[1];
}

// A point on a circle around the target player, or the player itself.
void CircleGoal(Actor& a, const float p[2], float angle, float factor, bool limit) {
    // The point lies at factor times the current distance from the player, so the goal closes in
    // as the creature does; past 800 pixels with limit set it is the player itself.
    const float d = Distance(a.pos, p);
    if (limit && d > 800) {
        a.goal[0] = p[0];
        a.goal[1] = p[1];
        return;
    }
    a.goal[0] = p[0] + std::cos(angle) * d * factor;
    a.goal[1] = p[1] + std::sin(angle) * d * factor;
}

// Walking and halting by turns; the timer in `link` counts milliseconds.
void StopAndGo(Actor& a, int32_t ms) {
    // A negative link counts up through a walk; on reaching 0 the creature halts in mode 6 for
    // 500..1011 ms. A positive link counts down through the halt and then becomes -700..-1723, the
    // next walk. Example: link -5 with 16 ms gives 11, so a halt starts.
    if (a.link < 0) {
        a.link += ms;
        if (a.link >= 0) {
            a.aiMode = 6;
            a.link = 500 + (CRT_Rand() & 0x1FF);
        }
    } else {
        a.link -= ms;
        if (a.link <= 0) a.link = -700 - (CRT_Rand() & 0x3FF);
    }
}

// Picks the hunted player: the nearer one of a two-player game on most
// frames, and never a dead one while the other lives. Also offers this
// creature as the hunted player's auto-aim target.
int32_t ChooseTarget(Actor& a, int32_t index, int32_t players) {
    int32_t t = a.targetPlayer;
    // A record reused from an earlier occupant may name anything; one player
    // always hunts player 0.
    if (t < 0 || t >= players) t = 0;
    float d = Distance(a.pos, g_players[t].actor.pos);
    // On every 70th update pass the stored target is kept and no auto-aim is offered.
    if (g_creatureUpdateCount % 70 != 0) {
        if (players == 2) {
            const int32_t o = 1 - t;
            const float od = Distance(a.pos, g_players[o].actor.pos);
            if (g_players[o].actor.health > 0 && od < d) {
                t = o;
                d = od;
            }
        }
        Player& tp = g_players[t];
        const int32_t at = tp.autoTarget;
        const bool valid = at >= 0 && at < MAX_CREATURES;
        // The creature becomes the player's auto-aim target when the current one is out of the
        // table's range or farther from the player than this creature.
        if (!valid || d < Distance(tp.actor.pos, g_creatures[at].pos)) tp.autoTarget = index;
    }
    // Even on the 70th pass a dead target is swapped for the other player in a two-player game.
    if (g_players[t].actor.health <= 0 && players == 2) t = 1 - t;
    a.targetPlayer = static_cast<int8_t>(t);
    return t;
}

// Goal by AI mode; returns the speed factor.
float SteerGoal(Actor& a, int32_t index, const float p[2], float dt) {
    // The phase seed spreads creatures around the player; seed 1 gives 3.7 * pi.
    const float angle = static_cast<float>(a.phaseSeed) * 3.7f * kPi;
    float f = 1.0f;
    // Modes 3 to 5 follow the creature whose index is in link: mode 5 circles it at radius param2
    // and angle param1 plus the follower's own heading; modes 3 and 4 hold a fixed formation
    // offset.
    if (a.aiMode >= 3 && a.aiMode <= 5) {
        const int32_t leader = a.link;
        // A leader index outside the table counts as a dead leader.
        const bool alive = leader >= 0 && leader < CREATURE_TABLE_SIZE && g_creatures[leader].health > 0;
        // When the leader is gone all three modes fall back to mode 0, and a mode-4 follower also
        // takes 1000 bullet damage.
        if (!alive) {
            const bool follower = a.aiMode == 4;
            a.aiMode = 0;
            if (follower) CREATURE_Damage(index, 1000, DAMAGE_BULLET, kNoPush);
        } else {
            const Actor& l = g_creatures[leader];
            if (a.aiMode == 5) {
                a.goal[0] = l.pos[0] + std::cos(a.param1 + a.heading) * a.param2.asFloat;
                a.goal[1] = l.pos[1] + std::sin(a.param1 + a.heading) * a.param2.asFloat;
            } else {
                a.goal[0] = l.pos[0] + a.formationOffset[0];
                a.goal[1] = l.pos[1] + a.formationOffset[1];
                if (a.aiMode == 4) {
                    const float gd = Distance(a.goal, a.pos);
                    // Within 64 pixels of its place a mode-4 follower slows in proportion: 32
                    // pixels off gives factor 0.5.
                    if (gd <= 64) f = gd * 0.015625f;
                }
            }
            return f;
        }
    }
    // A halt keeps the goal on the creature itself. A stop-and-go creature halts while link is
    // positive; any other halts while param2 counts down in seconds. When the halt ends it is
    // steered as mode 0 in the same frame.
    if (a.aiMode == 6) {
        const bool stopAndGo = (a.flags & CF_STOP_AND_GO) != 0;
        if ((stopAndGo && a.link > 0) || (!stopAndGo && a.param2.asFloat > 0)) {
            if (!stopAndGo) a.param2.asFloat -= dt;
            a.goal[0] = a.pos[0];
            a.goal[1] = a.pos[1];
            return f;
        }
        a.aiMode = 0;
    }
    switch (a.aiMode) {
    case 0:
        CircleGoal(a, p, angle, 0.85f, true);
        break;
    case 1:
        CircleGoal(a, p, angle, 0.55f, true);
        break;
    case 2:
        a.goal[0] = p[0];
        a.goal[1] = p[1];
        break;
    case 7:
        CircleGoal(a, p, angle, 0.9f, false);
        break;
    default:
        break; // last frame's goal
    }
    return f;
}

void SpawnerProduce(Actor& a, float dt) {
    // link must name a slot; otherwise nothing is produced.
    if (a.link < 0 || a.link >= MAX_SPAWNER_SLOTS) return;
    SpawnerSlot& slot = g_spawnerSlots[a.link];
    slot.timer -= dt;
    if (slot.timer < 0) {
        // One interval is added per frame, so at most one child comes per frame; past the limit
        // the timer keeps cycling but nothing spawns.
        slot.timer += slot.interval;
        if (slot.spawnedCount < slot.spawnLimit) {
            slot.spawnedCount += 1;
            const float at[2] = {a.pos[0], a.pos[1]};
            CREATURE_SpawnTemplate(slot.childTemplate, at, SPAWN_HEADING_RANDOM);
        }
    }
}

void Animate(Actor& a, float dt, float f) {
    float rate = 0;
    if (a.creatureType >= 0 && a.creatureType < CREATURE_TYPE_COUNT)
        rate = g_creatureTypes[a.creatureType].animRate;
    // Smaller creatures cycle faster. Example: rate 1.2, speed 2, dt 1/60, size 60, f 1 gives 1.2
    // * 2 * (1/60) * 0.5 * 25 = 0.5 per frame. Creatures halted in mode 6 keep their phase.
    const float r = 30 / a.size;
    if (StandingSpawner(a)) {
        a.animPhase += rate * a.speed * dt * r * f * 22;
        if (!std::isfinite(a.animPhase)) a.animPhase = 0; // a zero size must not hang the loop
        while (a.animPhase > 15)
            a.animPhase -= 15;
    } else if (a.aiMode != 6) {
        a.animPhase += rate * a.speed * dt * r * f * 25;
        if (!std::isfinite(a.animPhase)) a.animPhase = 0;
        while (a.animPhase > 31)
            a.animPhase -= 31;
    }
}

// The bite of a creature close to its target player.
void Bite(Actor& a, int32_t index, int32_t t) {
    Player& tp = g_players[t];
    // Bites only while the player lives, Energizer is off and the cooldown has run out; each bite
    // adds one second of cooldown.
    if (tp.actor.health > 0 && !(g_energizerTimer > 0) && a.attackCooldown <= 0) {
        PlayAttackSample(a);
        // With PERK_MR_MELEE the creature takes 25 melee damage back before the player is hurt.
        if (Owns(PERK_MR_MELEE)) CREATURE_Damage(index, 25, DAMAGE_MELEE, kNoPush);
        // Perk poison is given only while the player's shield is down; PERK_TOXIC_AVENGER's strong
        // poison wins over PERK_VEINS_OF_POISON.
        if (tp.shieldTimer <= 0) {
            if (Owns(PERK_TOXIC_AVENGER))
                a.flags |= CF_POISONED | CF_POISONED_STRONG;
            else if (Owns(PERK_VEINS_OF_POISON))
                a.flags |= CF_POISONED;
        }
        PLAYER_Damage(t, a.meleeDamage);
        float dx = tp.actor.pos[0] - a.pos[0], dy = tp.actor.pos[1] - a.pos[1];
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 0) {
            dx /= len;
            dy /= len;
        }
        // The splat lands 3 pixels past the player, on the side away from the creature; a zero
        // distance leaves no offset.
        const float splat[2] = {tp.actor.pos[0] + dx * 3, tp.actor.pos[1] + dy * 3};
        DECAL_AddBloodSplat(splat);
        a.attackCooldown += 1.0f;
    }
    // A plagued player infects a creature under 150 health whether or not the bite landed, up to
    // 50 plague kills.
    if (tp.actor.plagueInfected && a.health < 150 && g_plagueKills < 50) a.plagueInfected = 1;
}

// Steps of a living creature; some return early when it is done for the frame.
void UpdateLiving(Actor& a, int32_t i, int32_t t, float dt) {
    // Plague takes 15 health every half second; dropping below zero counts a plague kill and kills
    // the creature with its corpse kept.
    if (a.plagueInfected) {
        a.tickTimer -= dt;
        if (a.tickTimer < 0) {
            a.tickTimer += 0.5f;
            a.health -= 15;
            if (a.health < 0) {
                g_plagueKills += 1;
                CREATURE_Kill(i, true);
                PlayAttackSample(a);
            }
            DECAL_AddBloodSplat(a.pos);
        }
    }

    // Cleared each frame; the early return below leaves it 0 and skips movement, shooting and
    // biting.
    a.chaseDirect = 0;
    if (i == g_players[0].creatureUnderAim) return; // held by Evil Eyes

    const float* p = g_players[t].actor.pos;
    const float f = SteerGoal(a, i, p, dt);
    const float gd = Distance(a.goal, a.pos);
    // Within 40 pixels of the goal or over 400 away the creature drops its circle or formation
    // goal and heads straight for the player.
    if (gd < 40 || gd > 400) a.chaseDirect = 1;
    if (a.chaseDirect || a.aiMode == 2) {
        a.goal[0] = p[0];
        a.goal[1] = p[1];
    }
    // Adding pi/2 turns atan2's angle into the heading used by Walk.
    a.desiredHeading = std::atan2(a.goal[1] - a.pos[1], a.goal[0] - a.pos[0]) + kHalfPi;
    // Under Energizer creatures with max health below 500 turn to flee, as plagued ones always do.
    if ((g_energizerTimer > 0 && a.maxHealth < 500) || a.plagueInfected) a.desiredHeading += kPi;

    if (a.flags & CF_SPAWNER) {
        const float w = static_cast<float>(g_worldWidth), h = static_cast<float>(g_worldHeight);
        // Spawners are kept inside the world by their size; standing ones never move but still
        // produce.
        a.pos[0] = std::fmax(a.size, std::fmin(a.pos[0], w - a.size));
        a.pos[1] = std::fmax(a.size, std::fmin(a.pos[1], h - a.size));
        if (!(a.flags & CF_SPAWNER_MOVES)) {
            a.velocity[0] = a.velocity[1] = 0;
        } else if (a.aiMode != 6) {
            Walk(a, dt, f);
        }
        SpawnerProduce(a, dt);
    } else if (a.aiMode != 6) {
        Walk(a, dt, f);
    }

    // Each frame the creature can pass plague to, or catch it from, one nearby creature while
    // plague kills are under 60.
    if (Owns(PERK_PLAGUEBEARER) && g_plagueKills < 60) CREATURE_SpreadPlague(i);
    Animate(a, dt, f);

    if (a.attackCooldown > 0)
        a.attackCooldown -= dt;
    else
        a.attackCooldown = 0;

    const float D = Distance(a.pos, p);
    // Radioactive hurts creatures within 100 pixels, sharing tickTimer with plague at 1.5 times
    // the rate: 0.3 per pixel inside 100, so 18 at 40 pixels. A creature pushed below zero pays
    // its experience and starts dying through lifePhase, without CREATURE_Kill.
    if (Owns(PERK_RADIOACTIVE) && D < 100) {
        a.tickTimer -= dt * 1.5f;
        if (a.tickTimer < 0) {
            a.tickTimer = 0.5f;
            a.health -= (100 - D) * 0.3f;
            if (a.health < 0) {
                AddExperience(a.xpReward);
                a.lifePhase -= dt;
            }
            DECAL_AddBloodSplat(a.pos);
        }
    }

    // Shooting happens only beyond 64 pixels: fixed shooters fire plasma rifle shots with a 1 s
    // cooldown, others fire the weapon in param2 with param1 plus 0..0.3 s of cooldown.
    if (D > 64) {
        if ((a.flags & CF_SHOOTER_FIXED) && a.attackCooldown <= 0) {
            PROJECTILE_Spawn(a.pos, a.heading, WEAPON_PLASMA_RIFLE, i);
            a.attackCooldown += 1.0f;
            SFX_PlaySampleAt(sfx_shock_fire, a.pos, 1.0f);
        }
        if ((a.flags & CF_SHOOTER) && a.attackCooldown <= 0) {
            PROJECTILE_Spawn(a.pos, a.heading, a.param2.asInt, i);
            const int extra = CRT_Rand() & 3;
            a.attackCooldown += a.param1 + static_cast<float>(extra) * 0.1f;
            SFX_PlaySampleAt(sfx_plasmaMinigun_fire, a.pos, 0.8f);
        }
    }

    if (D < 20) {
        // Within 20 pixels the frame's step is undone, so the creature stops at the player instead
        // of walking through.
        a.pos[0] -= a.velocity[0];
        a.pos[1] -= a.velocity[1];
        // Under Energizer creatures with max health below 380 are eaten on contact;
        // bonusShotsActive is raised around the kill so CREATURE_Kill drops no bonus.
        if (a.maxHealth < 380 && g_energizerTimer > 0) {
            // Eaten: the experience is paid here and again by the kill.
            AddExperience(a.xpReward);
            FX_SpawnPuffs(a.pos, 6);
            SFX_PlaySampleAt(sfx_ui_bonus, a.pos, 0.8f);
            bonusShotsActive = 1;
            CREATURE_Kill(i, false);
            bonusShotsActive = 0;
            return;
        }
    }

    // Creatures larger than 16 bite within 30 pixels and otherwise end the frame here; smaller
    // ones never bite.
    if (a.size > 16) {
        if (D >= 30) return;
        Bite(a, i, t);
    }
    // Sizes 17..30 bite once and then die here, sizes up to 16 just die; lifePhase leaves 16
    // without CREATURE_Kill, so no experience or bonus is paid.
    if (D < 30 && a.size <= 30) {
        a.health = 0;
        a.lifePhase -= dt;
    }
}

void UpdateDying(Actor& a, float dt) {
    // At or below zero the corpse fades at 20 per second.
    if (a.lifePhase <= 0) {
        a.lifePhase -= dt * 20;
        return;
    }
    // From 16 the phase falls at 28 per second while the creature slides backwards along its
    // heading, slower as the phase drops: about 2.3 pixels in the first frame at 60 fps.
    a.lifePhase -= dt * 28;
    if (a.lifePhase > 0) {
        if (StandingSpawner(a)) {
            a.velocity[0] = a.velocity[1] = 0;
        } else {
            const float slide = a.lifePhase * dt * 9;
            a.velocity[0] = std::cos(a.heading - kHalfPi) * slide;
            a.velocity[1] = std::sin(a.heading - kHalfPi) * slide;
        }
        a.pos[0] -= a.velocity[0];
        a.pos[1] -= a.velocity[1];
        return;
    }

    // Only the frame that crosses zero stamps the corpse and counts the frag; with parental lock
    // no corpse or spray is made but the frag still counts.
    const bool lock = g_config.parentalLock != 0;
    if (!lock) {
        const float topLeft[2] = {a.pos[0] - a.size / 2, a.pos[1] - a.size / 2};
        const int type = StandingSpawner(a) ? 7 : a.creatureType;
        if (!DECAL_QueueCorpse(topLeft, a.tint, a.heading, a.size, type)) {
            a.lifePhase = 0.001f; // the queue is full: try again next frame
            return;
        }
    }
    g_currentScore.frags += 1;
    if (!lock && (a.flags & CF_SPAWNER)) {
        // A spawner's death throws 19 sprays at random angles in 0..6.11 radians, in three groups
        // by the last argument.
        for (int k = 0; k < 19; ++k) {
            const float angle = R(612) * 0.01f;
            FX_SpawnBloodSpray(a.pos, angle, k < 8 ? 0.0f : (k < 14 ? -0.07f : -0.12f));
        }
    }
    // With cv_bodiesFade at 0 the record is freed at once; otherwise it stays active.
    if (cv_bodiesFade && cv_bodiesFade->number == 0.0f) {
        a.active = 0;
        CREATURE_ReleaseSpawnerSlot(a);
    }
}

} // namespace

void CREATURE_ResetGameState() {
    g_plagueKills = 0;
    g_firstKills = {};
    g_firstKills.fewerThanThree = 1;
}

void CREATURE_UpdateAll() {
    g_creatureUpdateCount += 1;
    const float dt = g_frameDt;
    // Every player loop runs over the player count: one player, or two.
    const int32_t players = g_config.playerCount == 2 ? 2 : 1;
    for (int32_t i = 0; i < MAX_CREATURES; ++i) {
        Actor& a = g_creatures[i];
        if (!a.active) continue;
        if (a.hitFlash > 0) a.hitFlash -= dt;
        // Freeze stops everything but the hit flash, dying and fading included.
        if (g_freezeTimer > 0) continue;
        // Health at zero with lifePhase still 16 means the phase was never moved; nudging it below
        // 16 sends the creature down the dying path.
        if (a.health <= 0 && a.lifePhase == 16) a.lifePhase -= dt;
        // Strong poison does 180 per second, plain poison 60: 3 and 1 per frame at 60 fps.
        if (a.flags & CF_POISONED_STRONG)
            CREATURE_Damage(i, dt * 180, DAMAGE_POISON, kNoPush);
        else if (a.flags & CF_POISONED)
            CREATURE_Damage(i, dt * 60, DAMAGE_POISON, kNoPush);
        if (a.flags & CF_STOP_AND_GO) StopAndGo(a, g_frameMs);
        if (a.health <= 0 && a.lifePhase == 16) a.lifePhase -= dt;
        const int32_t t = ChooseTarget(a, i, players);
        // Only exactly 16 counts as alive.
        if (a.lifePhase == 16)
            UpdateLiving(a, i, t, dt);
        else
            UpdateDying(a, dt);
    }
}

// True when health is at or below zero after the call, even for a creature that was already dead.
bool CREATURE_Damage(int32_t index, float amount, int32_t kind, const float push[2]) {
    if (index < 0 || index >= CREATURE_TABLE_SIZE) return false;
    Actor& a = g_creatures[index];
    a.hitFlash = 0.2f;
    // Bullets are scaled by the perks (both together: 2 * 1.4 = 2.8 times) and knock a
    // non-spawner's heading by a random amount that shrinks with size: at size 50, at most about
    // 0.1 radians either way.
    if (kind == DAMAGE_BULLET) {
        if (Owns(PERK_URANIUM_FILLED_BULLETS)) amount *= 2;
        if (Owns(PERK_BARREL_GREASER)) amount *= 1.4f;
        if (!(a.flags & CF_SPAWNER)) {
            float j = static_cast<float>((CRT_Rand() & 0x7F) - 64) * 0.002f / (a.size * 0.025f);
            if (j > kHalfPi) j = kHalfPi;
            a.heading += j;
        }
    }
    // Only a living creature loses health and takes the push; a hit on a dying one shortens its
    // death phase.
    if (a.health > 0) {
        if (kind == DAMAGE_FIRE && Owns(PERK_PYROMANIAC)) {
            amount *= 1.5f;
            CRT_Rand(); // drawn and not used
        }
        a.health -= amount;
        a.velocity[0] -= push[0];
        a.velocity[1] -= push[1];
        if (a.health <= 0) {
            // The phase moves off 16 here and again in CREATURE_Kill; the extra velocity below
            // makes three times the push in all on the killing hit.
            a.lifePhase -= g_frameDt;
            CREATURE_Kill(index, true);
            a.velocity[0] -= 2 * push[0];
            a.velocity[1] -= 2 * push[1];
            // A dying fixed shooter bursts into five yellowish effect quads instead of playing a
            // death sound; others play one of four death samples.
            if (a.flags & CF_SHOOTER_FIXED) {
                for (int k = 0; k < 5; ++k) {
                    EffectQuad& e = g_fxTemplate;
                    e.colour[0] = 0.8f;
                    e.colour[1] = 0.8f;
                    e.colour[2] = 0.3f;
                    e.colour[3] = 0.5f;
                    e.halfWidth = e.halfHeight = 18;
                    e.flags = 0x1D;
                    e.rotation = static_cast<float>(CRT_Rand() & 0x7F) * 0.0490873866f;
                    e.velocity[0] = static_cast<float>((CRT_Rand() & 0x7F) - 64);
                    e.velocity[1] = static_cast<float>((CRT_Rand() & 0x7F) - 64);
                    e.lifetime = 0.3f + R(140) * 0.01f;
                    FX_Alloc(0, a.pos);
                }
            } else if (a.creatureType >= 0 && a.creatureType < CREATURE_TYPE_COUNT) {
                const int which = CRT_Rand() & 3;
                SFX_PlaySampleAt(g_creatureTypes[a.creatureType].deathSamples[which], a.pos, 1.0f);
            }
        }
    } else {
        a.lifePhase -= g_frameDt * 15; // hits hurry the death animation
    }
    return a.health <= 0;
}

void CREATURE_Kill(int32_t index, bool keepCorpse) {
    if (index < 0 || index >= CREATURE_TABLE_SIZE) return;
    Actor& a = g_creatures[index];
    // link holds the bonus type in its low 16 bits and the amount in its high 16, each read as
    // signed: 0x00050003 drops type 3 with amount 5.
    if (a.flags & CF_CARRIES_BONUS) {
        const int type = static_cast<int16_t>(a.link & 0xFFFF);
        const int amount = static_cast<int16_t>((static_cast<uint32_t>(a.link) >> 16) & 0xFFFF);
        BONUS_Spawn(a.pos, type, amount);
    }

    FirstKillsRecord& fk = g_firstKills;
    // Runs even for an inactive record: the first three kill positions are kept and the count
    // stops at 6; the third kill clears g_playerHasFired and fewerThanThree.
    if (fk.killCount < 6) {
        if (fk.killCount < 3) {
            fk.positions[fk.killCount][0] = a.pos[0];
            fk.positions[fk.killCount][1] = a.pos[1];
        }
        fk.killCount += 1;
        if (fk.killCount == 3) {
            g_playerHasFired = 0;
            fk.fewerThanThree = 0;
        }
    }

    if (!a.active) return;
    CREATURE_ReleaseSpawnerSlot(a);

    if ((a.flags & CF_SPLITS) && a.size > 35) {
        // One child is taken and filled before the next is looked for, so the
        // two never land in the same free record.
        for (int k = 0; k < 2; ++k) {
            const int32_t c = CREATURE_FindFreeSlot();
            Actor& child = g_creatures[c];
            if (&child == &a) continue;
            // Children copy the parent whole, flags and active included, so they split again while
            // their size stays above 35: size 60 gives 52, then 44, then 36, then 28, which no
            // longer splits.
            std::memcpy(&child, &a, sizeof(Actor));
            child.phaseSeed = CRT_Rand() & 0xFF;
            child.heading = k == 0 ? a.heading - kHalfPi : a.heading + kHalfPi;
            child.health = a.maxHealth * 0.25f;
            child.xpReward *= 0.6666667f;
            child.size -= 8;
            child.speed += 0.1f;
            child.meleeDamage *= 0.7f;
            child.lifePhase = 16;
        }
        FX_SpawnPuffs(a.pos, 8);
    }

    // Keeping the corpse leaves the record for the dying path to stamp; otherwise it is freed at
    // once.
    if (keepCorpse)
        a.lifePhase -= g_frameDt;
    else
        a.active = 0;

    Player& p0 = g_players[0];
    const bool doubled = g_doubleExperienceTimer > 0;
    // Double Experience pays the reward twice; PERK_BLOODY_MESS pays 1.3 times it, truncated.
    for (int pass = 0; pass < (doubled ? 2 : 1); ++pass) {
        if (Owns(PERK_BLOODY_MESS))
            p0.experience += static_cast<int32_t>(a.xpReward * 1.3f);
        else
            AddExperience(a.xpReward);
    }

    if (!bonusShotsActive) BONUS_TryDropOnKill(a.pos);

    // A kill under Freeze shatters the creature and frees the record at once, so no corpse is
    // stamped and the frag is counted here.
    if (g_freezeTimer > 0) {
        for (int k = 0; k < 8; ++k) {
            const float angle = R(612) * 0.01f;
            FX_SpawnShard(a.pos, angle);
        }
        const float angle = R(612) * 0.01f;
        FX_SpawnBurst(a.pos, angle);
        g_currentScore.frags += 1;
        a.active = 0;
        DECAL_AddBloodSplat(a.pos);
    }
}

void CREATURE_DamageInRadius(const float centre[2], float radius, float amount, int32_t kind) {
    for (int32_t i = 0; i < MAX_CREATURES; ++i) {
        const Actor& a = g_creatures[i];
        // Only active creatures with lifePhase above 5 are hit; a creature counts as inside when
        // its centre distance minus the radius is under its hit radius.
        if (!a.active || !(a.lifePhase > 5)) continue;
        if (Distance(a.pos, centre) - radius < HitRadius(a)) CREATURE_Damage(i, amount, kind, kNoPush);
    }
}

int32_t CREATURE_FindAtPoint(const float point[2], float radius, int32_t first) {
    // Returns the first hit from first onward, with a negative start read as 0; calling again from
    // the result plus one walks every creature at the point. -1 when none.
    if (first >= MAX_CREATURES) return -1;
    for (int32_t i = first < 0 ? 0 : first; i < MAX_CREATURES; ++i) {
        const Actor& a = g_creatures[i];
        if (!a.active || !(a.lifePhase > 5)) continue;
        if (Distance(a.pos, point) - radius < HitRadius(a)) return i;
    }
    return -1;
}

int32_t CREATURE_FindNearest(const float pos[2], int32_t exclude, float minDistance) {
    float best = 1000000.0f;
    int32_t found = 0;
    for (int32_t i = 0; i < MAX_CREATURES; ++i) {
        const Actor& a = g_creatures[i];
        if (!a.active) continue;
        const float d = Distance(a.pos, pos);
        // With exclude -1 only living creatures count and minDistance is ignored; otherwise any
        // active creature but exclude that lies farther than minDistance. Returns 0 when nothing
        // qualifies.
        if (exclude == -1) {
            if (a.lifePhase != 16) continue;
        } else if (i == exclude || !(d > minDistance)) {
            continue;
        }
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

int32_t CREATURE_SpreadPlague(int32_t index) {
    Actor& a = g_creatures[index];
    // Only the first active creature within 45 pixels in index order is considered; plague passes
    // either way to a receiver under 150 health. Returns its index, or 0 when none is near.
    for (int32_t i = 0; i < MAX_CREATURES; ++i) {
        if (i == index) continue;
        Actor& o = g_creatures[i];
        if (!o.active || !(Distance(a.pos, o.pos) < 45)) continue;
        if (o.plagueInfected && a.health < 150) a.plagueInfected = 1;
        if (a.plagueInfected && o.health < 150) o.plagueInfected = 1;
        return i;
    }
    return 0;
}
