// Projectiles in flight.
#pragma once
#include <cstdint>

constexpr int MAX_PROJECTILES = 64;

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

extern Projectile g_projectiles[MAX_PROJECTILES];

// The projectile that carries a running Shock Chain (-1 for none) and how
// many further jumps it may make.
extern int32_t shockChainProjectile;
extern int32_t shockChainLinks;

// Index of the new shot; entry 63 is overwritten when all are in use. A type
// outside the weapon table is refused with -1.
int PROJECTILE_Spawn(const float pos[2], float angle, int type, int owner);
// Once per play frame: projectiles, rockets, sprite effects, particles.
void PROJECTILE_UpdateAll();
