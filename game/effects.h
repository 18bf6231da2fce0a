// The effect pool: short-lived textured quads cut from the particle atlas
// (blood drops, shards, flashes, smoke, puffs, blasts), each with its own
// motion, spin, growth, fade and lifetime. Blood drops and shards leave a
// stain in the ground when they end. Also the atlas cell table that every
// drawing from the particle atlas goes through.
#pragma once
#include <cstdint>

#include "engine/drusk.h"

constexpr int FX_POOL_SIZE = 512;
constexpr int EFFECT_KIND_COUNT = 19;

// Bits of EffectQuad::flags.
enum : uint32_t {
    FXF_ACTIVE = 0x1, // set in every spawned effect, so flags are never 0 while it lives
    FXF_ROTATE = 0x4,
    FXF_GROW = 0x8,
    FXF_FADE = 0x10,
    FXF_ALPHA_BLEND = 0x40, // normal blending; without it the effect is additive
    FXF_STAMP = 0x80,       // queued as a ground decal when it ends
    FXF_STAMP_FAINT = 0x100,
};

struct EffectQuad {
    float pos[2];
    uint8_t kind; // row of the cell table; also the decal id of its stamp
    float velocity[2];
    float rotation;
    float scale;
    float halfWidth;
    float halfHeight;
    float age; // negative: the effect has not started yet
    float lifetime;
    uint32_t flags; // 0 marks a free record
    float colour[4];
    float spin;   // radians per second under FXF_ROTATE
    float growth; // scale per second under FXF_GROW
    ScreenVertex corners[4];
    EffectQuad* next;
};

// The shared spawn parameters: callers set what they need and take a record;
// what they leave alone keeps the previous spawn's value.
using EffectTemplate = EffectQuad;
extern EffectTemplate g_fxTemplate;

// Cell of the particle atlas for each effect kind.
struct EffectKind {
    int32_t cellSize; // 128, 64, 32 or 16 pixels: a 2, 4, 8 or 16 cell grid
    int32_t cell;     // counted row by row from the top left
};
extern const EffectKind g_effectKinds[EFFECT_KIND_COUNT];

// Top-left texture coordinates of the cells of each atlas grid, and a strip
// of 16 columns.
extern float g_atlasUv2[4][2];
extern float g_atlasUv4[16][2];
extern float g_atlasUv8[64][2];
extern float g_atlasUv16[256][2];
extern float g_atlasStrip16[16][2];

extern EffectQuad g_fxPool[FX_POOL_SIZE];
extern EffectQuad g_fxSpare; // handed out when the pool is exhausted or thinned; never seen

void ATLAS_InitUvTables();

// Template and pool back to their start state; every effect vanishes unstamped.
void FX_InitPool();
// A record filled from the template at pos; never fails (the spare absorbs).
EffectQuad* FX_Alloc(int kind, const float pos[2]);
void FX_Release(EffectQuad* fx);
// The kind's atlas cell for the following quads.
void FX_SelectAtlasCell(int kind);
void FX_UpdateAll();
void FX_DrawAll();

void FX_SpawnBloodSpray(const float pos[2], float angle, float startAge);
void FX_SpawnShard(const float pos[2], float angle);
void FX_SpawnBurst(const float pos[2], float angle);
void FX_SpawnPuffs(const float pos[2], int count);
void FX_SpawnExplosion(const float pos[2]);
void FX_SpawnFlash(const float pos[2], float size, float strength);
void FX_SpawnRing(const float pos[2], float radius, int count);
void FX_SpawnSmoke(const float pos[2], float size);
void FX_SpawnBlast(const float pos[2], float size);

// The low-detail request counter back to 0 (tests; the game never resets it).
void FX_ResetRequestCounter();
// Live records in the pool (tests and the benchmark).
int FX_CountLive();
