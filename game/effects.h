// The effect pool: short-lived textured quads spawned through one shared
// template record.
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

// The spawn template: fields a caller does not set keep the last spawn's values.
extern EffectQuad g_effectTemplate;

EffectQuad* FX_Alloc(int kind, const float pos[2]);
void FX_SpawnPuffs(const float pos[2], int count);
void FX_SpawnBlast(const float pos[2], float size);
void FX_SpawnShard(const float pos[2], float angle);
void FX_SpawnBurst(const float pos[2], float angle);
void FX_DrawAll();
