// The two player records, their reset for a new game, the shared experience
// and level rule, and the point test that shots use to find a player.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/settings.h"
#include "game/creature.h"

constexpr int MAX_PLAYERS = 2;
constexpr int PERK_COUNT_SLOTS = 128;

struct WeaponSlot {
    int32_t weaponId;
    float clipSize; // the weapon's clip, plus a quarter with Ammo Maniac
    uint8_t reloading;
    float ammo; // fractional: flame weapons use a tenth of a shot per shot
    float reloadLeft;
    float shotCooldown;
    float reloadDuration;
};
static_assert(sizeof(WeaponSlot) == 28);

// A player is an Actor followed by its own fields. Experience, level and perk
// counts are kept in player 0's record for both players; player 1's copies
// keep their reset values.
struct Player {
    Actor actor;
    float runSpeed;
    float hotTemperedTimer;
    int32_t experience;
    int32_t level;
    int32_t perkCounts[PERK_COUNT_SLOTS];
    float aimSpread;
    WeaponSlot weapon;
    WeaponSlot altWeapon;
    float muzzleFlash;
    float aimAngle;
    float turnSpeed;
    int32_t creatureUnderAim; // -1 for none
    float bleedTimer;         // 100 = not bleeding
    float speedTimer;
    float shieldTimer;
    float fireBulletsTimer;
    int32_t autoTarget;
    float moveTarget[2]; // (-1, -1) = none
    int32_t bindings[PLAYER_BINDINGS];
};
static_assert(offsetof(Player, runSpeed) == sizeof(Actor));
static_assert(offsetof(Player, perkCounts) == sizeof(Actor) + 16);
static_assert(offsetof(Player, weapon) == sizeof(Actor) + 532);
static_assert(offsetof(Player, muzzleFlash) == sizeof(Actor) + 588);
static_assert(offsetof(Player, bindings) == sizeof(Actor) + 632);
static_assert(sizeof(Player) == sizeof(Actor) + 684);

extern Player g_players[MAX_PLAYERS];
extern int32_t g_currentPlayer;  // the player the per-player routines work on
extern int32_t pendingPerkPicks; // perk picks earned and not yet taken

// Program-start values of both records; also links their bindings to the
// settings so that loading them fills the records.
void PLAYER_InitArray();
// Both records back to the start of a game.
void PLAYER_ResetAll();
// First living player below the player count that is not the shot's owner
// (-1 - index for a player's shot) and that the point hits; -1 for none.
int32_t PLAYER_FindAtPoint(int32_t owner, float x, float y, float radius);

// Experience that must be exceeded to leave `level`.
int64_t PLAYER_LevelThreshold(int32_t level);
// Applies the level rule once: when player 0's experience exceeds the
// threshold of its level, the level and the pending picks rise by one and
// true is returned. The play frame calls it once a frame outside Rush and adds
// the level-up's sound and counters.
bool PLAYER_CheckLevelUp();

// --- movement, aiming, firing, damage and drawing ---

// Moving methods (per player in the settings).
enum MoveMethod : int32_t {
    MOVE_RELATIVE = 1,
    MOVE_STATIC = 2,
    MOVE_DUAL_ACTION_PAD = 3,
    MOVE_MOUSE_POINT_CLICK = 4,
    MOVE_COMPUTER = 5,
};

// Aiming methods; a value outside the list aims as the joystick.
enum AimMethod : int32_t {
    AIM_MOUSE = 0,
    AIM_KEYBOARD = 1,
    AIM_JOYSTICK = 2,
    AIM_MOUSE_RELATIVE = 3,
    AIM_DUAL_ACTION_PAD = 4,
    AIM_COMPUTER = 5,
};

extern float g_headingChange;        // signed heading change of the last PLAYER_TurnTowards
extern float g_hotTemperedInterval;  // seconds between Hot Tempered bursts, shared by both players
extern int32_t g_altWeaponSwapDelay; // ms until the Alternate Weapon swap may repeat

// The Anxious Loader perk reads a new click, and the click latch belongs to
// the widgets above the simulation. The play frame follows the press every
// frame and asks, before PLAYER_Update, whether the current player would read
// a click this frame; only then does it take the widgets' click (UI_Clicked)
// and store here whether the press is new, so the click stays for the
// level-up sign otherwise. PLAYER_Update clears it.
extern bool g_playerClicked;
bool PLAYER_WantsClick();

// The frame's update of the current player: movement, aiming, reload and
// firing. Nothing happens while the console is open.
void PLAYER_Update();
// Turns the current player's heading toward `target` (exponential approach);
// returns the angular distance before the turn.
float PLAYER_TurnTowards(float target);
// Moves pos by delta, kept out of the standing spawner creatures. Alternate
// Weapon slows the move, and the caller's delta with it. Returns 0.
int32_t PLAYER_Move(int32_t player, float pos[2], float delta[2]);
// Turns `angle` toward `target` by at most dt x rate x 1 rad; the creatures' turn.
float MATH_TurnAngleTowards(float& angle, float target, float rate);
float VEC2_Length(const float v[2]);
// a += b; both return 0.
int32_t VEC2_Add(float a[2], const float b[2], int32_t unused);
int32_t VEC2_Add2(int32_t unused, float a[2], const float b[2]);
// The first joystick hat points to the configured left / right.
bool PLAYER_IsPovLeft();
bool PLAYER_IsPovRight();

// Starts (or restarts) the reload of the current player's weapon in hand.
void PLAYER_StartReload();

// A hit of `amount` on player 0 or 1, through the Shield and the defensive perks.
void PLAYER_Damage(int32_t player, float amount);
// Draws the current player: a living soldier or its corpse.
void PLAYER_Draw();
