// The firing half of the player update: cooldowns, reloads, the Alternate
// Weapon swap, the shot patterns of every weapon and the Hot Tempered burst.
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "game/bonuses.h"
#include "game/directors.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/player_steps.h"
#include "game/projectiles.h"
#include "game/weapons.h"

#include <algorithm>
#include <cmath>

// It starts at 1.4 s and is redrawn to 2..9 s after every burst. Both players' timers compare
// against it, so either player's burst changes it for both.
float g_hotTemperedInterval = 1.4f;
// It counts down in frame milliseconds while the reload key is held. At 0 the next press swaps at
// once.
int32_t g_altWeaponSwapDelay = 0;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kNoSmoke = -1;

bool Owns(int32_t perk) {
    return PERK_GetCount(perk) > 0;
}

const WeaponDef& Def(int32_t id) {
    return g_weapons[id >= 0 && id < WEAPON_TABLE_SIZE ? id : 0];
}

int32_t IndexOf(const Player& p) {
    return &p == &g_players[1] ? 1 : 0;
}

// Who a player's shot belongs to: with friendly fire off it hits no player.
int32_t OwnerCode(const Player& p) {
    // This gives -100 when the variable is missing or 0, and otherwise -1 or -2, the codes
    // PLAYER_FindAtPoint uses to skip the shooter.
    if (!cv_friendlyFire || cv_friendlyFire->number == 0) return -100;
    return -1 - IndexOf(p);
}

void PlayAt(int id, const float* pos) {
    if (id >= 0) SFX_PlaySampleAt(id, pos, 1.0f);
}

// Speed factor of a pellet: base + (random mod spread)/100.
void RandomSpeed(int index, float base, int spread) {
    int r = CRT_Rand();
    // For a nonnegative draw, base 1 and spread 100 give 1.00..1.99. The Ion Shotgun's 1.4 and 80
    // give 1.40..2.19.
    g_projectiles[index].speedScale = base + static_cast<float>(r % spread) / 100.0f;
}

// A spread of pellets around the shot angle s.
void Pellets(const float m[2], float s, int count, int type, float jitter, int32_t owner) {
    for (int i = 0; i < count; ++i) {
        int r = CRT_Rand();
        // The offset is -100..99 x jitter: about +/-0.13 rad for the Shotgun and +/-0.4 rad for
        // the Sawed-off.
        int index = PROJECTILE_Spawn(m, s + static_cast<float>(r % 200 - 100) * jitter, type, owner);
        RandomSpeed(index, 1.0f, 100);
    }
}

void Smoke(const float m[2], float aimAngle, float alpha1, float alpha2) {
    const float dir[2] = {std::cos(aimAngle), std::sin(aimAngle)};
    // kNoSmoke skips a puff. The first puff moves at 25 along the aim and the second at 15.
    if (alpha1 != kNoSmoke) {
        const float v[2] = {25 * dir[0], 25 * dir[1]};
        SpriteEffect& s = g_spriteEffects[SPRITE_Spawn(m, v, 1.0f)];
        s.colour[0] = s.colour[1] = s.colour[2] = 0.5f;
        s.colour[3] = alpha1;
    }
    if (alpha2 != kNoSmoke) {
        const float v[2] = {15 * dir[0], 15 * dir[1]};
        SpriteEffect& s = g_spriteEffects[SPRITE_Spawn(m, v, 2.0f)];
        s.colour[0] = s.colour[1] = s.colour[2] = 0.5f;
        s.colour[3] = alpha2;
    }
}

void ShellCasing(const float m[2], float aimAngle) {
    // All four draws are taken before any is used, so each casing costs four random numbers in
    // this fixed order.
    int speedDraw = CRT_Rand();
    int angleDraw = CRT_Rand();
    int rotationDraw = CRT_Rand();
    int spinDraw = CRT_Rand();
    // The shared template is filled here and then handed to FX_Alloc with the muzzle point.
    EffectQuad& t = g_fxTemplate;
    // Speed is 100..243, the angle offset 0..0.63 rad, the rotation -3.2..3.1 and the spin
    // -14..12.6.
    const float speed = 100 * (1 + static_cast<float>(speedDraw & 63) / 44);
    const float angle = aimAngle + static_cast<float>(angleDraw & 63) * 0.01f; // out to the right of the aim
    t.velocity[0] = speed * std::cos(angle);
    t.velocity[1] = speed * std::sin(angle);
    t.rotation = static_cast<float>((rotationDraw & 63) - 32) * 0.1f;
    t.halfWidth = t.halfHeight = 2;
    t.age = 0;
    t.lifetime = 0.15f;
    t.flags = FXF_ACTIVE | FXF_ROTATE | FXF_ALPHA_BLEND | FXF_STAMP | FXF_STAMP_FAINT;
    t.colour[0] = t.colour[1] = t.colour[2] = 1;
    t.colour[3] = 0.6f;
    t.spin = (static_cast<float>(spinDraw % 20) * 0.1f - 1) * 14;
    t.growth = 0;
    FX_Alloc(18, m);
}

// What leaves the muzzle for weapon `id` at shot angle s; returns the ammunition used.
float ShotPattern(Player& p, int32_t id, const float m[2], float s, int32_t owner) {
    const float aim = p.aimAngle;
    const float ammo = p.weapon.ammo;
    float alpha1 = kNoSmoke, alpha2 = kNoSmoke;
    float use = 1.0f;
    switch (id) {
    case WEAPON_PISTOL:
    case WEAPON_ASSAULT_RIFLE:
    case WEAPON_SUBMACHINE_GUN:
    case WEAPON_SHRINKIFIER:
        PROJECTILE_Spawn(m, s, id, owner);
        alpha1 = 0.23f;
        alpha2 = 0.213f;
        break;
    case WEAPON_SHOTGUN:
        Pellets(m, s, 12, WEAPON_SHOTGUN, 0.0013f, owner);
        alpha1 = 0.25f;
        alpha2 = 0.223f;
        break;
    case WEAPON_SAWED_OFF_SHOTGUN:
        Pellets(m, s, 12, WEAPON_SHOTGUN, 0.004f, owner);
        alpha1 = 0.26f;
        alpha2 = 0.233f;
        break;
    case WEAPON_GAUSS_GUN:
        PROJECTILE_Spawn(m, s, WEAPON_GAUSS_GUN, owner);
        alpha1 = 0.33f;
        alpha2 = 0.263f;
        break;
    case WEAPON_MEAN_MINIGUN:
        // The Mean Minigun fires pistol projectiles and makes no smoke.
        PROJECTILE_Spawn(m, s, WEAPON_PISTOL, owner);
        break;
    case WEAPON_FLAMETHROWER:
    case WEAPON_BLOW_TORCH:
    case WEAPON_HR_FLAMER: {
        // Flames leave along the aim itself rather than the jittered angle s, so the aim spread
        // does not scatter them.
        int index = PARTICLE_Spawn(m, aim - kPi / 2, 1.0f);
        if (id == WEAPON_BLOW_TORCH) g_particles[index].kind = 1;
        if (id == WEAPON_HR_FLAMER) g_particles[index].kind = 2;
        use = id == WEAPON_BLOW_TORCH ? 0.05f : 0.1f;
        break;
    }
    case WEAPON_PLASMA_RIFLE:
    case WEAPON_PLASMA_MINIGUN:
    case WEAPON_PULSE_GUN:
    case WEAPON_ION_RIFLE:
    case WEAPON_ION_MINIGUN:
    case WEAPON_ION_CANNON:
    case WEAPON_BLADE_GUN:
    case WEAPON_SPLITTER_GUN:
    case WEAPON_PLAGUE_SPHREADER_GUN:
    case WEAPON_RAINBOW_GUN:
        PROJECTILE_Spawn(m, s, id, owner);
        break;
    case WEAPON_MULTI_PLASMA:
        // Five shots leave at -pi/6, -pi/10, 0, +pi/10 and +pi/6 around s.
        PROJECTILE_Spawn(m, s - kPi / 10, WEAPON_PLASMA_RIFLE, owner);
        PROJECTILE_Spawn(m, s - kPi / 6, WEAPON_PLASMA_MINIGUN, owner);
        PROJECTILE_Spawn(m, s, WEAPON_PLASMA_RIFLE, owner);
        PROJECTILE_Spawn(m, s + kPi / 6, WEAPON_PLASMA_MINIGUN, owner);
        PROJECTILE_Spawn(m, s + kPi / 10, WEAPON_PLASMA_RIFLE, owner);
        break;
    case WEAPON_ROCKET_LAUNCHER:
        ROCKET_Spawn(m, s, ROCKET_ACCELERATING);
        alpha1 = 0.34f;
        alpha2 = 0.283f;
        break;
    case WEAPON_SEEKER_ROCKETS:
        ROCKET_Spawn(m, s, ROCKET_HOMING);
        alpha1 = 0.31f;
        alpha2 = 0.243f;
        break;
    case WEAPON_PLASMA_SHOTGUN:
        for (int i = 0; i < 14; ++i) {
            int r = CRT_Rand();
            // Fourteen pellets spread within -0.256..+0.254 rad of s.
            int index = PROJECTILE_Spawn(m, s + static_cast<float>((r & 255) - 128) * 0.002f,
                                         WEAPON_PLASMA_MINIGUN, owner);
            RandomSpeed(index, 1.0f, 100);
        }
        break;
    case WEAPON_MINI_ROCKET_SWARMERS: {
        // The whole clip leaves at once, fanned out around the back of the aim.
        const int n = static_cast<int>(ammo);
        const float step = static_cast<float>(n) * kPi / 3;
        float angle = s - kPi - step * static_cast<float>(n) / 2;
        for (int i = 0; i < n; ++i) {
            ROCKET_Spawn(m, angle, ROCKET_HOMING);
            angle += step;
        }
        alpha1 = 0.34f;
        alpha2 = 0.283f;
        use = ammo;
        break;
    }
    case WEAPON_ROCKET_MINIGUN:
        ROCKET_Spawn(m, s, ROCKET_SMALL);
        alpha1 = 0.34f;
        break;
    case WEAPON_JACKHAMMER:
        Pellets(m, s, 4, WEAPON_SHOTGUN, 0.0013f, owner);
        alpha2 = 0.223f;
        break;
    case WEAPON_ION_SHOTGUN:
        for (int i = 0; i < 8; ++i) {
            int r = CRT_Rand();
            int index = PROJECTILE_Spawn(m, s + static_cast<float>(r % 200 - 100) * 0.0026f,
                                         WEAPON_ION_MINIGUN, owner);
            RandomSpeed(index, 1.4f, 80);
        }
        break;
    case WEAPON_BUBBLEGUN:
        PARTICLE_SpawnSlow(m, s - kPi / 2);
        use = 0.15f;
        break;
    default: // weapons without a pattern spend the shot and nothing leaves
        break;
    }
    // The smoke comes after the shots of the same trigger pull.
    Smoke(m, aim, alpha1, alpha2);
    return use;
}

} // namespace

void PLAYER_StartReload() {
    // It always works on the current player's record, with the same 0-or-1 rule as PLAYER_Draw.
    Player& p = g_players[g_currentPlayer == 1 ? 1 : 0];
    WeaponSlot& w = p.weapon;
    const WeaponDef& def = Def(w.weaponId);
    // With either overdraft perk, a reload is not restarted while the reloading flag is set.
    if (w.reloading && (Owns(PERK_AMMUNITION_WITHIN) || Owns(PERK_REGRESSION_BULLETS))) return;
    // The reload sound plays only when a reload starts, not when a running one is restarted from
    // full.
    if (!w.reloading) {
        PlayAt(def.reloadSound, p.actor.pos);
        w.reloading = 1;
    }
    w.reloadLeft = def.reloadTime;
    if (Owns(PERK_FASTLOADER)) w.reloadLeft *= 0.7f;
    // Both cuts stack: a 2 s reload with Fastloader and the power-up takes 2 x 0.7 x 0.6 = 0.84 s.
    if (g_weaponPowerUpTimer > 0) w.reloadLeft *= 0.6f;
    w.reloadDuration = w.reloadLeft;
}

void PLAYER_FireTimers(Player& p, float dt) {
    WeaponSlot& w = p.weapon;
    // The flash fades from 1 to 0 in half a second. The power-up runs the cooldown down 1.5 times
    // as fast.
    p.muzzleFlash = std::max(p.muzzleFlash - 2 * dt, 0.0f);
    w.shotCooldown = std::max(w.shotCooldown - (g_weaponPowerUpTimer > 0 ? 1.5f * dt : dt), 0.0f);

    if (!Owns(PERK_HOT_TEMPERED)) {
        // Because the timer resets while the perk is missing, a newly gained perk waits a full
        // interval before its first burst.
        p.hotTemperedTimer = 0;
        return;
    }
    p.hotTemperedTimer += dt;
    if (p.hotTemperedTimer > g_hotTemperedInterval) {
        const int32_t owner = OwnerCode(p);
        // Eight shots leave 45 degrees apart, alternating between the two plasma types.
        for (int k = 0; k < 8; ++k)
            PROJECTILE_Spawn(p.actor.pos, static_cast<float>(k) * kPi / 4,
                             k % 2 == 0 ? WEAPON_PLASMA_MINIGUN : WEAPON_PLASMA_RIFLE, owner);
        PlayAt(sfx_explosion_small, p.actor.pos);
        // The old interval is subtracted before the new one is drawn, so the overshoot carries
        // over.
        p.hotTemperedTimer -= g_hotTemperedInterval;
        int r = CRT_Rand();
        g_hotTemperedInterval = 2 + static_cast<float>(r % 8);
    }
}

void PLAYER_FireReload(Player& p, float dt) {
    WeaponSlot& w = p.weapon;
    // The spread shrinks by 0.4 per second down to 0.01; Sharpshooter pins it at 0.02.
    if (!Owns(PERK_SHARPSHOOTER))
        p.aimSpread = std::max(p.aimSpread - 0.4f * dt, 0.01f);
    else
        p.aimSpread = 0.02f;

    // The click is taken only while the perk is owned and a reload runs, so
    // that it stays for the level-up sign otherwise.
    const bool clicked = g_playerClicked;
    g_playerClicked = false;
    if (Owns(PERK_ANXIOUS_LOADER) && w.reloadLeft > 0 && clicked) {
        w.reloadLeft -= 0.05f;
        // 0.8 x dt is positive and below dt, so the lines below fill the clip and end the reload
        // within this same call.
        if (w.reloadLeft <= 0) w.reloadLeft = 0.8f * dt; // ends in the next step
    }

    // A reload that runs out exactly this frame fills the clip too.
    if (w.reloadLeft > 0 && w.reloadLeft - dt <= 0) w.ammo = w.clipSize;
    w.reloadLeft = std::max(w.reloadLeft - dt, 0.0f);

    // The reload key reloads by hand only under four conditions: no Alternate Weapon (which swaps
    // with that key), not point-and-click moving, a one-player game, and no reload running.
    if (!Owns(PERK_ALTERNATE_WEAPON) && g_config.moveMethod[IndexOf(p)] != MOVE_MOUSE_POINT_CLICK &&
        g_engine->IsInputCodeDown(g_config.reloadKey) && w.reloadLeft == 0 && PLAYER_Count() == 1)
        PLAYER_StartReload();
}

void PLAYER_FireShot(Player& p, bool autoFire) {
    Actor& a = p.actor;
    const bool canFire = p.weapon.shotCooldown <= 0 && p.weapon.reloadLeft == 0;
    // The reloading flag drops as soon as the cooldown and the reload are both over, whether fire
    // is pressed or not.
    if (canFire) p.weapon.reloading = 0;
    // Only player 0 holds experience, so only player 0 can overdraw.
    const bool overdraft = p.weapon.shotCooldown <= 0 && p.experience > 0 &&
                           (Owns(PERK_REGRESSION_BULLETS) || Owns(PERK_AMMUNITION_WITHIN));

    if (Owns(PERK_ALTERNATE_WEAPON)) {
        const bool reloadDown = g_engine->IsInputCodeDown(g_config.reloadKey);
        // A first press swaps at once, and holding the key repeats the swap every 200 ms.
        // Releasing it clears the delay. The weapon swapped into the hand gets 0.1 s more
        // cooldown.
        bool ready = g_altWeaponSwapDelay < 1;
        if (!ready) {
            g_altWeaponSwapDelay -= g_frameMs;
            ready = g_altWeaponSwapDelay < 1;
        }
        if (ready && reloadDown) {
            std::swap(p.weapon, p.altWeapon);
            PlayAt(Def(p.weapon.weaponId).reloadSound, a.pos);
            p.weapon.shotCooldown += 0.1f;
            g_altWeaponSwapDelay = 200;
        }
        if (!reloadDown) g_altWeaponSwapDelay = 0;
    }

    if (!canFire && !overdraft) return;
    // Without bindings[4] held, a shot goes only on automatic fire.
    if (!g_engine->IsInputCodeDown(p.bindings[4]) && !autoFire) return;

    WeaponSlot& w = p.weapon;
    const WeaponDef& def = Def(w.weaponId);
    g_playerHasFired = 1;

    if (!canFire) {
        // Overdraft: the shot is paid in experience or in health.
        if (Owns(PERK_REGRESSION_BULLETS)) {
            // Regression Bullets costs reloadTime x 200 experience, or x 4 for fire ammunition, so
            // a 1.2 s reload costs 240. The result is floored at 0 below.
            const float cost = def.reloadTime * (def.ammoClass == AMMO_FIRE ? 4.0f : 200.0f);
            p.experience = static_cast<int32_t>(std::trunc(static_cast<float>(p.experience) - cost));
        } else if (Owns(PERK_AMMUNITION_WITHIN)) {
            // Ammunition Within pays through PLAYER_Damage, so the Shield and dodges apply and the
            // shot can kill.
            PLAYER_Damage(IndexOf(p), def.ammoClass == AMMO_FIRE ? 0.15f : 1.0f);
        }
        p.experience = std::max(p.experience, 0);
    }

    // Muzzle: 16 px ahead, slightly to the left of the aim line.
    const float ahead = p.aimAngle - kPi / 2 - 0.150915f;
    const float m[2] = {a.pos[0] + 16 * std::cos(ahead), a.pos[1] + 16 * std::sin(ahead)};

    if (def.flags & WF_EJECT_SHELL) ShellCasing(m, p.aimAngle);
    // The flash is capped at 1 before this shot's amount is added, so it may exceed 1 afterwards;
    // the draw caps the opacity.
    p.muzzleFlash = std::min(p.muzzleFlash, 1.0f);

    // The shot flies toward a random point of a disc around the aim point.
    const float toGoal[2] = {a.goal[0] - a.pos[0], a.goal[1] - a.pos[1]};
    const float distance = VEC2_Length(toGoal);
    int angleDraw = CRT_Rand();
    int radiusDraw = CRT_Rand();
    const float c = static_cast<float>(angleDraw & 511) * 2 * kPi / 512;
    // At 200 px with spread 0.1, the point lands up to about 10 px from the aim point.
    const float r = distance / 2 * p.aimSpread * static_cast<float>(radiusDraw & 511) / 512;
    const float j[2] = {a.goal[0] + r * std::cos(c), a.goal[1] + r * std::sin(c)};
    // The angle points from the jittered point back to the player, turned by the same quarter turn
    // as the muzzle offset.
    const float s = std::atan2(a.pos[1] - j[1], a.pos[0] - j[0]) - kPi / 2;

    // The table interval is set first, and the perk factors below scale it.
    w.shotCooldown = def.shotInterval;
    p.muzzleFlash += def.spreadPerShot;

    // The variant is drawn even when there is no sound, so every shot costs the same random
    // numbers.
    int variantDraw = CRT_Rand();
    const int variants = def.fireSoundVariants > 0 ? def.fireSoundVariants : 1;
    if (def.fireSound >= 0) PlayAt(def.fireSound + variantDraw % variants, a.pos);

    const float use = ShotPattern(p, w.weaponId, m, s, OwnerCode(p));

    if (!Owns(PERK_SHARPSHOOTER)) p.aimSpread += def.spreadPerShot * 1.3f;
    // No ammunition is spent while Reflex Boost runs.
    if (!(g_reflexBoostTimer > 0)) w.ammo -= use;
    p.aimSpread = std::min(p.aimSpread, 0.48f);
    // Owning both perks gives 0.88 x 1.05 = 0.924, so a 0.1 s interval becomes 0.0924 s.
    if (Owns(PERK_FASTSHOT)) w.shotCooldown *= 0.88f;
    if (Owns(PERK_SHARPSHOOTER)) w.shotCooldown *= 1.05f;
    // An empty clip starts the reload at once; the Mini Rocket Swarmers empty it on every shot.
    if (w.ammo <= 0) PLAYER_StartReload();
}
