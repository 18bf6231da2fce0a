// The weapon table: one row per weapon id with the numbers every shot, reload
// and HUD reads, which weapons the player's progress makes available, and
// handing a weapon to a player.
#pragma once
#include <cstdint>

constexpr int WEAPON_TABLE_SIZE = 64;
constexpr int WEAPON_NAME_SIZE = 64;

// Weapon ids, which are also the projectile types of their shots.
enum WeaponId : int32_t {
    WEAPON_PISTOL = 1,
    WEAPON_ASSAULT_RIFLE = 2,
    WEAPON_SHOTGUN = 3,
    WEAPON_SAWED_OFF_SHOTGUN = 4,
    WEAPON_SUBMACHINE_GUN = 5,
    WEAPON_GAUSS_GUN = 6,
    WEAPON_MEAN_MINIGUN = 7,
    WEAPON_FLAMETHROWER = 8,
    WEAPON_PLASMA_RIFLE = 9,
    WEAPON_MULTI_PLASMA = 10,
    WEAPON_PLASMA_MINIGUN = 11,
    WEAPON_ROCKET_LAUNCHER = 12,
    WEAPON_SEEKER_ROCKETS = 13,
    WEAPON_PLASMA_SHOTGUN = 14,
    WEAPON_BLOW_TORCH = 15,
    WEAPON_HR_FLAMER = 16,
    WEAPON_MINI_ROCKET_SWARMERS = 17,
    WEAPON_ROCKET_MINIGUN = 18,
    WEAPON_PULSE_GUN = 19,
    WEAPON_JACKHAMMER = 20,
    WEAPON_ION_RIFLE = 21,
    WEAPON_ION_MINIGUN = 22,
    WEAPON_ION_CANNON = 23,
    WEAPON_SHRINKIFIER = 24,
    WEAPON_BLADE_GUN = 25,
    WEAPON_SPIDER_PLASMA = 26,
    WEAPON_TRANSMUTATOR = 27,
    WEAPON_BLASTER_R300 = 28,
    WEAPON_SPLITTER_GUN = 29,
    WEAPON_NUKE_LAUNCHER = 30,
    WEAPON_ION_SHOTGUN = 31,
    WEAPON_LIGHTING_RIFLE = 32,
    WEAPON_PLAGUE_SPHREADER_GUN = 41,
    WEAPON_BUBBLEGUN = 42,
    WEAPON_RAINBOW_GUN = 43,
    WEAPON_DRUSK_WEAPON = 44,
    WEAPON_FIRE_BULLETS = 45, // the projectile type of the Fire Bullets bonus
};

// What the shots of a weapon are: picks the HUD's ammunition indicator, the
// overdraft cost of fire weapons and the hit sound.
enum AmmoClass : int32_t {
    AMMO_BULLETS = 0,
    AMMO_FIRE = 1,
    AMMO_ROCKETS = 2,
    AMMO_PULSE = 3,
    AMMO_ION = 4,
};

// Bits of WeaponDef::flags (bit 1 is set on some rows and means nothing).
enum : int32_t {
    WF_EJECT_SHELL = 0x1,
    WF_SMALL_MUZZLE_FLASH = 0x4,
    WF_NO_MUZZLE_FLASH = 0x8,
};

struct WeaponDef {
    int32_t ammoClass;
    char name[WEAPON_NAME_SIZE];
    uint8_t available; // may be handed out at random and is shown as unlocked
    int32_t clipSize;
    float shotInterval;  // seconds between shots
    float reloadTime;    // seconds
    float spreadPerShot; // added to the shooter's aim spread and muzzle flash per shot
    int32_t fireSound;
    int32_t fireSoundVariants; // consecutive sample ids from fireSound
    int32_t reloadSound;
    int32_t flags;
    float projectileSpeed; // movement sub-steps per frame of its projectiles
    float damageScale;
};

extern WeaponDef g_weapons[WEAPON_TABLE_SIZE];

// Every row back to the neutral "Unknown" weapon.
void WEAPON_ClearTable();
// Writes the defined rows. Sample ids are read now, so the rows written
// before the sounds are loaded are rewritten by the next game start.
void WEAPON_InitTable();
// Recomputes every available flag from the progress counters and game mode.
void WEAPON_UpdateAvailability();
// A random available weapon id 1..32; a weapon handed out before is less
// likely than one never given.
int32_t WEAPON_PickRandomAvailable();
// Puts weapon `id` with a full clip into the player's (0 or 1) weapon slot.
void WEAPON_GiveToPlayer(int32_t player, int32_t id);
// The weapon's display name; ids outside the table read as row 0.
const char* WEAPON_GetName(int32_t id);

// Clip size and reload time of a weapon id; false outside the table.
bool WEAPON_GetClipAndReload(int32_t id, int32_t* clipSize, float* reloadTime);

// The Splitter Gun goes back to the pistol until every hardcore quest is
// done; the Blade Gun and the Shrinkifier unless the director granted them in
// this game.
void GAME_TakeBackSecretWeapons();
