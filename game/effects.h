// The effect pool: short-lived textured quads from the particle atlas.
#pragma once
#include <cstdint>

#include "engine/drusk.h"

struct EffectQuad {
    float pos[2];
    uint8_t kind;
    float velocity[2];
    float rotation;
    float scale;
    float halfWidth;
    float halfHeight;
    float age;
    float lifetime;
    uint32_t flags;
    float colour[4];
    float spin;
    float growth;
    ScreenVertex corners[4];
    EffectQuad* next;
};

// Shared spawn parameters: fields a caller leaves alone keep the last spawn's values.
extern EffectQuad EffectTemplate;

// Takes a record filled from the template at pos.
EffectQuad* FX_Alloc(int kind, const float pos[2]);
// Selects the particle-atlas cell of an effect kind for the following quads.
void FX_SelectAtlasCell(int kind);
void FX_SpawnPuffs(const float pos[2], int count);
void FX_SpawnBloodSpray(const float pos[2], float angle, float startAge);
void FX_SpawnShard(const float pos[2], float angle);
void FX_SpawnBurst(const float pos[2], float angle);
