// The effect pool: short-lived textured quads spawned through one shared
// template.
#pragma once
#include <cstdint>

#include "engine/drusk.h"

enum : uint32_t {
    FXF_ACTIVE = 0x1,
    FXF_ROTATE = 0x4,
    FXF_GROW = 0x8,
    FXF_FADE = 0x10,
    FXF_ALPHA_BLEND = 0x40,
    FXF_STAMP = 0x80,
    FXF_STAMP_FAINT = 0x100,
};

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

// The template every spawn copies; fields a caller leaves keep the last spawn's values.
extern EffectQuad g_effectTemplate;

// A record filled from the template at pos; never null.
EffectQuad* FX_Alloc(int kind, const float pos[2]);
// Two blood drops flying away from `angle`.
void FX_SpawnBloodSpray(const float pos[2], float angle, float startAge);
// An explosion of the given size.
void FX_SpawnBlast(const float pos[2], float size);
// The atlas cell of effect `kind` for the following quads.
void FX_SelectAtlasCell(int kind);
