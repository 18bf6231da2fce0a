// Projectiles and rockets.
#pragma once
#include <cstdint>

constexpr int MAX_PROJECTILES = 64;

struct Projectile {
    uint8_t active;
    float angle;
    float pos[2];
    float origin[2];
    float side[2];
    int32_t type;
    float life;
    float speedScale;
    float damagePool;
    float hitRadius;
    float speedSteps;
    int32_t owner;
};

extern Projectile g_projectiles[MAX_PROJECTILES];
extern int32_t shockChainProjectile;
extern int32_t shockChainLinks;

int PROJECTILE_Spawn(const float pos[2], float angle, int type, int owner);
// The blasts of exploding rockets, drawn in the effects sequence.
void ROCKET_DrawBlasts();
