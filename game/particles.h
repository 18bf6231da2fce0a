// Particles and sprite effects: drifting, growing, fading puffs (gun smoke).
#pragma once
#include <cstdint>

constexpr int MAX_SPRITE_EFFECTS = 384;

struct SpriteEffect {
    uint8_t active;
    float colour[4]; // the alpha is also the seconds left
    float rotation;
    float pos[2];
    float velocity[2];
    float size; // edge in pixels
};

extern SpriteEffect g_spriteEffects[MAX_SPRITE_EFFECTS];

// Colour (1, 1, 1, 1); the caller sets the alpha through the index.
int SPRITE_Spawn(const float pos[2], const float velocity[2], float size);
