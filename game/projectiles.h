// Every shot in the world: projectiles (the shots of all guns and of shooting
// creatures, their look and hit rules chosen by their type, the weapon id)
// and rockets (accelerating or homing shots that blast what they hit).
#pragma once
#include <cstdint>

constexpr int MAX_PROJECTILES = 64;
constexpr int MAX_ROCKETS = 64;

// Owner code of a player's shot while friendly fire is off: it hits no player.
constexpr int32_t PROJECTILE_OWNER_NO_PLAYER = -100;

struct Projectile {
    uint8_t active;
    float angle; // travels along (cos(angle - pi/2), sin(angle - pi/2))
    float pos[2];
    float origin[2]; // damage falls off with the distance from here; trails start here
    float side[2];   // half-width vector across the heading, for trail quads
    int32_t type;    // weapon id; 0 none
    float life;      // 0.4 in flight, 0.25 on impact, then counts down while it fades
    float speedScale;
    float damagePool; // what a piercing shot can still deal
    float hitRadius;  // added to a creature's hit circle
    float speedSteps; // movement sub-steps per frame
    // -100 a player's shot that hits no player; -1 - i player i's shot that
    // hits the other player; 0 or more the creature it came from.
    int32_t owner;
};

enum : int32_t {
    ROCKET_ACCELERATING = 1,
    ROCKET_HOMING = 2,
    ROCKET_EXPLODING = 3,
    ROCKET_SMALL = 4,
};

struct Rocket {
    uint8_t active;
    float angle;
    float fuel; // explodes when used up
    float pos[2];
    float velocity[2]; // while exploding: blast progress 0..1 and blast scale
    int32_t kind;
    float trailTimer; // seconds to the next smoke puff
    int32_t target;   // creature the homing kind follows
};

extern Projectile g_projectiles[MAX_PROJECTILES];
extern Rocket g_rockets[MAX_ROCKETS];
// The projectile that carries a Shock Chain (-1 none) and the jumps it has left.
extern int32_t shockChainProjectile;
extern int32_t shockChainLinks;

// Index of the new shot; entry 63 is overwritten when all are in use. A type
// outside the weapon table is refused with -1.
int PROJECTILE_Spawn(const float pos[2], float angle, int type, int owner);
// Index of the new rocket; entry 63 when all are in use.
int ROCKET_Spawn(const float pos[2], float angle, int kind);

// Once per play frame: projectiles, rockets, sprite effects, particles.
void PROJECTILE_UpdateAll();
// Laser sights, projectiles and rockets; alpha is the world's opacity.
void PROJECTILE_DrawAll(float alpha);
// The exploding rockets' blasts, drawn in the effects sequence.
void ROCKET_DrawBlasts();

// Every projectile and particle inactive (new-game reset, quest set-up).
void PROJECTILE_ClearAll();
// Every rocket inactive (new-game reset).
void ROCKET_ClearAll();
// Program-start values of both tables and the chain (start-up and tests).
void PROJECTILE_InitTables();
