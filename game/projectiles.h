// Projectiles and rockets: the two shot tables and their spawn operations.
#pragma once
#include <cstdint>

constexpr int MAX_PROJECTILES = 64;
constexpr int MAX_ROCKETS = 64;

struct Projectile {
    uint8_t active;
    float angle;
    float pos[2];
    float origin[2];
    float side[2];
    int32_t type; // weapon id; 0 is none
    float life;
    float speedScale;
    float damagePool;
    float hitRadius;
    float speedSteps;
    int32_t owner; // -100 or -1 - player index for a player's shot, else a creature index
};

struct Rocket {
    uint8_t active;
    float angle;
    float fuel;
    float pos[2];
    float velocity[2];
    int32_t kind; // 1 accelerating, 2 homing, 4 small fast, 3 exploding
    float trailTimer;
    int32_t target;
};

extern Projectile g_projectiles[MAX_PROJECTILES];
extern Rocket g_rockets[MAX_ROCKETS];

// A shot of weapon `type` at pos flying along `angle`; the entry index.
int PROJECTILE_Spawn(const float pos[2], float angle, int type, int owner);
// A rocket of `kind` at pos flying along `angle`; the entry index.
int ROCKET_Spawn(const float pos[2], float angle, int kind);
