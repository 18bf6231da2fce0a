// Particles (flames of the flame weapons and Pyrokinetic, Bubblegun bubbles)
// that burn or capture the creatures they touch, and sprite effects: simple
// drifting, growing, fading puffs (gun and rocket smoke, sparks).
#pragma once
#include <cstdint>

constexpr int MAX_PARTICLES = 128;
constexpr int MAX_SPRITE_EFFECTS = 384;

enum : uint8_t {
    PARTICLE_FLAME = 0,
    PARTICLE_TORCH = 1,    // Blow Torch
    PARTICLE_HR_FLAME = 2, // HR Flamer
    PARTICLE_BUBBLE = 8,
};

struct Particle {
    uint8_t active;
    uint8_t canHit; // cleared by the first creature touched: no more steering, hits or (bubbles) motion
    float pos[2];
    float velocity[2];
    float colour[4];
    float intensity; // falls over time; drives speed, size, colour, damage and life
    float heading;   // moves along (cos heading, sin heading)
    float spin;
    uint8_t kind;
    int32_t target; // creature a bubble holds, -1 none
};

struct SpriteEffect {
    uint8_t active;
    float colour[4]; // the alpha is also the seconds left
    float rotation;
    float pos[2];
    float velocity[2];
    float size; // edge in pixels
};

extern Particle g_particles[MAX_PARTICLES];
extern SpriteEffect g_spriteEffects[MAX_SPRITE_EFFECTS];

int PARTICLE_Spawn(const float pos[2], float angle, float intensity);
// A bubble.
int PARTICLE_SpawnSlow(const float pos[2], float angle);
// Colour (1, 1, 1, 1); the caller sets the alpha through the index.
int SPRITE_Spawn(const float pos[2], const float velocity[2], float size);

// Advanced by PROJECTILE_UpdateAll after the projectiles and rockets.
void SPRITE_UpdateAll();
void PARTICLE_UpdateAll();

// The effects sequence draws, in order: PARTICLE_DrawAll (flame glows, flames
// and bubbles), ROCKET_DrawBlasts, SPRITE_DrawAll, FX_DrawAll.
void PARTICLE_DrawAll();
void SPRITE_DrawAll();

// Program-start values of both tables (start-up and tests).
void PARTICLE_InitTables();
// Every sprite effect inactive (new-game reset).
void SPRITE_ClearAll();
