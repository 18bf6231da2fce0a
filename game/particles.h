// Particles (flames and bubbles) and sprite effects (smoke puffs).
#pragma once
#include <cstdint>

constexpr int MAX_PARTICLES = 128;
constexpr int MAX_SPRITE_EFFECTS = 384;

struct Particle {
    uint8_t active;
    uint8_t canHit;
    float pos[2];
    float velocity[2];
    float colour[4];
    float intensity;
    float heading;
    float spin;
    uint8_t kind; // 0 flame, 1 torch flame, 2 HR Flamer flame, 8 bubble
    int32_t target;
};

struct SpriteEffect {
    uint8_t active;
    float colour[4]; // the alpha is also the remaining life in seconds
    float rotation;
    float pos[2];
    float velocity[2];
    float size;
};

extern Particle g_particles[MAX_PARTICLES];
extern SpriteEffect g_spriteEffects[MAX_SPRITE_EFFECTS];

// A flame at pos moving along angle (particle convention); the entry index.
int PARTICLE_Spawn(const float pos[2], float angle, float intensity);
// A bubble at pos moving along angle; the entry index.
int PARTICLE_SpawnSlow(const float pos[2], float angle);
// A puff at pos drifting by velocity; the entry index (callers set its colour).
int SPRITE_Spawn(const float pos[2], const float velocity[2], float size);
