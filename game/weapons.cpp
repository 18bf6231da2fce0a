/*
 * Holds the table of weapon definitions indexed by weapon id, read for clip sizes, fire timing,
 * sounds and names. The table gets defaults at program start and is filled by WEAPON_InitTable.
 * WEAPON_UpdateAvailability then marks weapons from the pistol, completed quest unlocks, the game
 * mode and the hardcore count. WEAPON_PickRandomAvailable draws among ids 1 to 32, with a bias
 * against weapons already used. WEAPON_GiveToPlayer counts the use in g_status, sizes the clip and
 * resets the player's slot, and GAME_TakeBackSecretWeapons swaps unearned weapons for the pistol.
 */
#include "game/weapons.h"

#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "game/directors.h"
#include "game/hud_data.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/quest_unlocks.h"

#include <cstdio>

// Row 0 is never given a definition; it serves as the fallback for invalid ids and is left
// unavailable by WEAPON_UpdateAvailability.
WeaponDef g_weapons[WEAPON_TABLE_SIZE];

namespace {

bool ValidId(int32_t id) {
    return id >= 0 && id < WEAPON_TABLE_SIZE;
}

// Sets the listed fields of row id, and the rest keep what WEAPON_ClearTable gave them. There is
// no check, so id must be below WEAPON_TABLE_SIZE, and snprintf truncates a long name to its
// buffer.
void Define(int32_t id, const char* name, int32_t ammoClass, int32_t clip, float interval, float reload,
            float spread, int32_t fireSound, int32_t variants, int32_t reloadSound, int32_t flags,
            float speed, float damage) {
    WeaponDef& w = g_weapons[id];
    snprintf(w.name, sizeof(w.name), "%s", name);
    w.ammoClass = ammoClass;
    w.clipSize = clip;
    w.shotInterval = interval;
    w.reloadTime = reload;
    w.spreadPerShot = spread;
    w.fireSound = fireSound;
    w.fireSoundVariants = variants;
    w.reloadSound = reloadSound;
    w.flags = flags;
    w.projectileSpeed = speed;
    w.damageScale = damage;
}

// The rows exist from program start, before the game data is built.
const bool kTableConstructed = (WEAPON_ClearTable(), true);

} // namespace

// Every row is zeroed and then named "Unknown", with interval and reload 1, one fire sound
// variant, projectile speed 45 and damage scale 1. Ids that WEAPON_InitTable leaves out, such as 0
// and 33 to 40, keep these values.
void WEAPON_ClearTable() {
    for (WeaponDef& w : g_weapons) {
        w = {};
        snprintf(w.name, sizeof(w.name), "%s", "Unknown");
        w.shotInterval = 1.0f;
        w.reloadTime = 1.0f;
        w.fireSoundVariants = 1;
        w.projectileSpeed = 45.0f;
        w.damageScale = 1.0f;
    }
}

// Rows 41 to 45 lie outside the ids 1 to 32 that WEAPON_PickRandomAvailable draws from, so random
// picks never return them.
void WEAPON_InitTable() {
    // clang-format off
    //     id  name                    class clip  interval     reload spread  fire sound               n  reload sound             flags speed damage
    Define(1,  "Pistol",                  0, 12,  0.7117f,     1.2f,  0.22f,  sfx_pistol_fire,         1, sfx_pistol_reload,        5, 55,  4.1f);
    Define(2,  "Assault Rifle",           0, 25,  0.117f,      1.2f,  0.09f,  sfx_autorifle_fire,      1, sfx_autorifle_reload,     1, 50,  1);
    Define(3,  "Shotgun",                 0, 12,  0.85f,       1.9f,  0.27f,  sfx_shotgun_fire,        1, sfx_shotgun_reload,       1, 60,  1.2f);
    Define(4,  "Sawed-off Shotgun",       0, 12,  0.87f,       1.9f,  0.13f,  sfx_shotgun_fire,        1, sfx_shotgun_reload,       1, 45,  1);
    Define(5,  "Submachine Gun",          0, 30,  0.088117f,   1.2f,  0.082f, sfx_hrpm_fire,           1, sfx_autorifle_reload,     5, 45,  1);
    Define(6,  "Gauss Gun",               0, 5,   0.8f,        1.8f,  0.42f,  sfx_gauss_fire,          1, sfx_shotgun_reload,       1, 215, 1);
    Define(7,  "Mean Minigun",            0, 120, 0.09f,       4,     0.062f, sfx_autorifle_fire,      1, sfx_autorifle_reload,     3, 45,  1);
    Define(8,  "Flamethrower",            1, 30,  0.008113f,   2,     0.015f, sfx_flamer_fire_01,      2, sfx_autorifle_reload,     8, 45,  1);
    Define(9,  "Plasma Rifle",            0, 20,  0.2908117f,  1.2f,  0.182f, sfx_shock_fire,          1, sfx_autorifle_reload,     0, 30,  5);
    Define(10, "Multi-Plasma",            0, 8,   0.6208117f,  1.4f,  0.32f,  sfx_shock_fire,          1, sfx_autorifle_reload,     0, 45,  1);
    Define(11, "Plasma Minigun",          0, 30,  0.11f,       1.3f,  0.097f, sfx_plasmaMinigun_fire,  1, sfx_autorifle_reload,     0, 35,  2.1f);
    Define(12, "Rocket Launcher",         2, 5,   0.7408117f,  1.2f,  0.42f,  sfx_rocket_fire,         1, sfx_autorifle_reload_2,   8, 45,  1);
    Define(13, "Seeker Rockets",          2, 8,   0.3108117f,  1.2f,  0.32f,  sfx_rocket_fire,         1, sfx_autorifle_reload_2,   8, 45,  1);
    Define(14, "Plasma Shotgun",          0, 8,   0.48f,       3.1f,  0.11f,  sfx_plasmaShotgun_fire,  1, sfx_shotgun_reload,       0, 45,  1);
    Define(15, "Blow Torch",              1, 30,  0.006113f,   1.5f,  0.01f,  sfx_flamer_fire_01,      2, sfx_autorifle_reload,     8, 45,  1);
    Define(16, "HR Flamer",               1, 30,  0.0085f,     1.8f,  0.01f,  sfx_flamer_fire_01,      2, sfx_autorifle_reload,     8, 45,  1);
    Define(17, "Mini-Rocket Swarmers",    2, 5,   1.8f,        1.8f,  0.12f,  sfx_rocket_fire,         1, sfx_autorifle_reload_2,   8, 45,  1);
    Define(18, "Rocket Minigun",          2, 16,  0.12f,       1.8f,  0.12f,  sfx_rocketmini_fire,     1, sfx_autorifle_reload_2,   8, 45,  1);
    Define(19, "Pulse Gun",               3, 16,  0.1f,        0.1f,  0,      sfx_pulse_fire,          1, sfx_autorifle_reload,     8, 20,  1);
    Define(20, "Jackhammer",              0, 16,  0.14f,       3,     0.16f,  sfx_shotgun_fire,        1, sfx_shotgun_reload,       1, 45,  1);
    Define(21, "Ion Rifle",               4, 8,   0.4f,        1.35f, 0.112f, sfx_shock_fire_2,        1, sfx_shock_reload,         8, 15,  3);
    Define(22, "Ion Minigun",             4, 20,  0.1f,        1.8f,  0.09f,  sfx_shockMinigun_fire,   1, sfx_shock_reload,         8, 20,  1.4f);
    Define(23, "Ion Cannon",              4, 3,   1,           3,     0.68f,  sfx_shock_fire_2,        1, sfx_shock_reload,         0, 10,  16.7f);
    Define(24, "Shrinkifier 3k",          0, 5,   0.2f,        1.2f,  0.04f,  sfx_shock_fire_2,        1, sfx_shock_reload,         8, 45,  0);
    Define(25, "Blade Gun",               0, 6,   0.35f,       3.5f,  0.04f,  sfx_shock_fire_2,        1, sfx_shock_reload,         8, 20,  11);
    Define(26, "Spider Plasma",           0, 5,   0.2f,        1.2f,  0.04f,  sfx_bloodSpill_01,       1, sfx_shotgun_reload,       8, 10,  0.5f);
    Define(27, "Transmutator",            0, 50,  0.04f,       5,     0.04f,  sfx_bloodSpill_01,       1, sfx_shotgun_reload,       9, 45,  1);
    Define(28, "Blaster R-300",           0, 20,  0.08f,       2,     0.05f,  sfx_shock_fire,          1, sfx_shotgun_reload,       9, 45,  1);
    Define(29, "Splitter Gun",            0, 6,   0.7f,        2.2f,  0.28f,  sfx_shock_fire_2,        1, sfx_shock_reload,         0, 30,  6);
    Define(30, "Nuke Launcher",           0, 1,   4,           8,     1,      sfx_explosion_large,     1, sfx_shotgun_reload,       8, 45,  1);
    Define(31, "Ion Shotgun",             4, 10,  0.85f,       1.9f,  0.27f,  sfx_shock_fire_2,        1, sfx_shock_reload,         1, 45,  1);
    Define(32, "Lighting Rifle",          0, 500, 4,           8,     1,      sfx_explosion_large,     1, sfx_shotgun_reload,       8, 45,  1);
    Define(41, "Plague Sphreader Gun",    0, 5,   0.2f,        1.2f,  0.04f,  sfx_bloodSpill_01,       1, sfx_shotgun_reload,       8, 15,  0);
    Define(42, "Bubblegun",               0, 15,  0.1613f,     1.2f,  0.05f,  sfx_bloodSpill_01,       1, sfx_shotgun_reload,       8, 45,  1);
    Define(43, "Rainbow Gun",             0, 10,  0.2f,        1.2f,  0.09f,  sfx_bloodSpill_01,       1, sfx_shotgun_reload,       8, 10,  1);
    Define(44, "Drusk Weapon",            0, 3,   0.5f,        1.2f,  0.4f,   sfx_bloodSpill_01,       1, sfx_shotgun_reload,       0, 45,  1);
    Define(45, "Fire bullets",            0, 112, 0.14f,       1.2f,  0.22f,  sfx_autorifle_fire,      1, sfx_pistol_reload,        1, 60,  0.25f);
    // clang-format on
}

void WEAPON_UpdateAvailability() {
    // Availability is rebuilt from scratch on each call, so a weapon stays available only if one
    // of the rules below grants it again.
    for (WeaponDef& w : g_weapons)
        w.available = 0;
    g_weapons[WEAPON_PISTOL].available = 1;
    // Unlock ids outside the table are ignored.
    QUEST_ForEachCompletedUnlock([](const QuestUnlock& u) {
        if (ValidId(u.weaponId)) g_weapons[u.weaponId].available = 1;
    });
    if (g_config.gameMode == GAME_MODE_SURVIVAL) {
        g_weapons[WEAPON_SHOTGUN].available = 1;
        g_weapons[WEAPON_SUBMACHINE_GUN].available = 1;
    }
    // This uses the same threshold of 40 as GAME_TakeBackSecretWeapons.
    if (g_hardcoreCompleted >= 40) g_weapons[WEAPON_SPLITTER_GUN].available = 1;
    // Set last, so no unlock can make row 0 available.
    g_weapons[0].available = 0;
}

int32_t WEAPON_PickRandomAvailable() {
    // The Pistol is always available once a game has started; before that
    // nothing may be, and the draw would never end.
    bool any = false;
    // Only ids 1 to 32 are checked, matching the draw below.
    for (int32_t i = 1; i <= 32; ++i)
        any = any || g_weapons[i].available;
    if (!any) return WEAPON_PISTOL;
    int32_t id;
    do {
        // Draws an id from 1 to 32. A weapon used before has a 50 percent chance of being replaced
        // by one fresh draw, taken without looking at its uses: drawing 5 with a nonzero count and
        // an even r switches to the new id. The loop repeats until an available id comes up.
        id = CRT_Rand() % 32 + 1;
        if (g_status.weaponUses[id] != 0) {
            int r = CRT_Rand();
            if ((r & 1) == 0) id = CRT_Rand() % 32 + 1;
        }
    } while (!g_weapons[id].available);
    return id;
}

void WEAPON_GiveToPlayer(int32_t player, int32_t id) {
    if (player < 0 || player >= MAX_PLAYERS || !ValidId(id)) return;
    // The use is counted before the slot changes, and this count feeds the bias in
    // WEAPON_PickRandomAvailable.
    g_status.weaponUses[id] += 1;
    Player& p = g_players[player];
    WeaponSlot& slot = p.weapon;
    slot.weaponId = id;
    int32_t clip = g_weapons[id].clipSize;
    // Ammo Maniac adds a quarter, truncated: 12 becomes 15, 5 becomes 6, and a clip of 1 stays 1.
    if (PERK_GetCount(PERK_AMMO_MANIAC) > 0) clip += static_cast<int32_t>(static_cast<float>(clip) * 0.25f);
    slot.clipSize = static_cast<float>(clip);
    // The clip starts full, with no cooldown or reload pending.
    slot.ammo = slot.clipSize;
    slot.shotCooldown = 0;
    slot.reloadLeft = 0;
    g_weaponPickupFlash[player] = 2.0f;
    SFX_PlaySampleAt(g_weapons[id].reloadSound, p.actor.pos, 1.0f);
}

const char* WEAPON_GetName(int32_t id) {
    // An invalid id reads row 0, whose name stays "Unknown" because no definition writes it.
    return g_weapons[ValidId(id) ? id : 0].name;
}

bool WEAPON_GetClipAndReload(int32_t id, int32_t* clipSize, float* reloadTime) {
    // On false, the outputs are left untouched.
    if (!ValidId(id)) return false;
    *clipSize = g_weapons[id].clipSize;
    *reloadTime = g_weapons[id].reloadTime;
    return true;
}

void GAME_TakeBackSecretWeapons() {
    if (g_hardcoreCompleted < 40) {
        // The swap goes through WEAPON_GiveToPlayer, so it counts a pistol use and plays the
        // pistol's reload sound.
        for (int i = 0; i < MAX_PLAYERS; ++i)
            if (g_players[i].weapon.weaponId == WEAPON_SPLITTER_GUN) WEAPON_GiveToPlayer(i, WEAPON_PISTOL);
    }
    // Both records, whatever the player count: a secret weapon is kept only
    // when the director granted it in this game.
    const int given = g_secretWeaponGiven;
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        const int32_t id = g_players[i].weapon.weaponId;
        // g_secretWeaponGiven holds a single id, so a player keeps at most one of the Blade Gun
        // and the Shrinkifier.
        if ((id == WEAPON_BLADE_GUN && given != WEAPON_BLADE_GUN) ||
            (id == WEAPON_SHRINKIFIER && given != WEAPON_SHRINKIFIER))
            WEAPON_GiveToPlayer(i, WEAPON_PISTOL);
    }
}
