/*
 * Keeps two queues of ground marks and paints them into the ground render texture. DECAL_Queue and
 * DECAL_AddBloodSplat fill the decal queue, and DECAL_QueueCorpse fills the corpse queue.
 * DECAL_BakeQueued draws the decals first, then each corpse as a shadow pass followed by a body
 * pass, scaling world pixels down to ground texels, and then empties both queues. In safe mode
 * nothing is baked.
 */
#include "game/decals.h"

#include <numbers>

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/textures.h"
#include "core/rand.h"
#include "core/settings.h"
#include "game/creature.h"
#include "game/effects.h"

TerrainDecal g_terrainDecals[MAX_TERRAIN_DECALS];
int32_t g_terrainDecalCount = 0;
CorpseStamp g_corpseStamps[MAX_CORPSE_STAMPS];
int32_t g_corpseStampCount = 0;

namespace {

// Decals are placed in world pixels; the ground texture holds one texel for
// every `terrainScale` pixels.
float Scale() {
    float s = g_config.terrainScale;
    // A non-positive scale falls back to 1, so the divisions below never divide by zero or flip
    // sign.
    return s > 0.0f ? s : 1.0f;
}

void SetBlend(int src, int dest) {
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(src));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(dest));
}

void BakeDecals(float s) {
    g_engine->BeginBatch();
    for (int i = 0; i < g_terrainDecalCount; ++i) {
        const TerrainDecal& d = g_terrainDecals[i];
        g_engine->SetColorV(d.colour);
        g_engine->SetRotation(d.rotation);
        FX_SelectAtlasCell(d.kind);
        // The decal's pos is its centre, so half the size is taken off before scaling. For
        // example, with s = 2, pos x 100 and width 30, x becomes 42.5 and the width 15.
        const float xy[2] = {(d.pos[0] - d.width * 0.5f) / s, (d.pos[1] - d.height * 0.5f) / s};
        g_engine->DrawQuadV(xy, d.width / s, d.height / s);
    }
    g_engine->EndBatch();
}

// One pass over the corpse queue; the shadow is darker, offset up-left and
// slightly larger so that it shows at the right and bottom.
void BakeCorpsePass(float s, bool shadow) {
    g_engine->BeginBatch();
    for (int i = 0; i < g_corpseStampCount; ++i) {
        const CorpseStamp& c = g_corpseStamps[i];
        if (c.creatureType < 0 || c.creatureType >= CREATURE_TYPE_COUNT) continue;
        const int cell = g_creatureTypes[c.creatureType].corpseFrame;
        if (cell < 0 || cell >= 16) continue;
        // The corpse atlas is a 4 by 4 grid; for example, cell 6 maps to u 0.5, v 0.25, each cell
        // a quarter wide.
        const float u = static_cast<float>(cell % 4) / 4.0f, v = static_cast<float>(cell / 4) / 4.0f;
        g_engine->SetUV(u, v, u + 0.25f, v + 0.25f);
        // The quarter turn is subtracted from the heading, as in creature drawing.
        g_engine->SetRotation(c.rotation - std::numbers::pi_v<float> / 2.0f);
        if (shadow) {
            g_engine->SetColor(c.colour[0], c.colour[1], c.colour[2], c.colour[3] * 0.5f);
            const float xy[2] = {(c.pos[0] - 0.5f) / s, (c.pos[1] - 0.5f) / s};
            // For size 64 the shadow spans from 0.5 px up-left of the body to about 3.1 px past
            // its right and bottom edges.
            g_engine->DrawQuadV(xy, c.size * 1.064f / s, c.size * 1.064f / s);
        } else {
            g_engine->SetColorV(c.colour);
            const float xy[2] = {c.pos[0] / s, c.pos[1] / s};
            g_engine->DrawQuadV(xy, c.size / s, c.size / s);
        }
    }
    g_engine->EndBatch();
}

} // namespace

bool DECAL_Queue(int kind, const float pos[2], float width, float height, float rotation,
                 const float colour[4]) {
    TerrainDecal& d = g_terrainDecals[g_terrainDecalCount];
    d.kind = kind;
    d.rotation = rotation;
    d.pos[0] = pos[0];
    d.pos[1] = pos[1];
    d.height = height;
    d.width = width;
    for (int i = 0; i < 4; ++i)
        d.colour[i] = colour[i];
    // At most 127 decals are ever held. When the count would reach 128 it is set back to 127, so
    // slot 127 is the one that gets overwritten.
    if (++g_terrainDecalCount < MAX_TERRAIN_DECALS) return true;
    // The entry just written is given up; the next call overwrites it.
    g_terrainDecalCount = MAX_TERRAIN_DECALS - 1;
    return false;
}

void DECAL_AddBloodSplat(const float pos[2]) {
    if (g_config.parentalLock) return;
    // Assuming non-negative random values: grey is 0.84 to 0.99, edge 18 to 41 px, rotation 0 to
    // 6.27 rad, and kind one of 3 to 7.
    const float grey = 0.84f + static_cast<float>(CRT_Rand() & 15) * 0.01f;
    const float edge = static_cast<float>(30 + (CRT_Rand() % 24 - 12));
    const float rotation = static_cast<float>(CRT_Rand() % 628) * 0.01f;
    const int kind = 3 + CRT_Rand() % 5;
    const float colour[4] = {grey, grey, grey, 0.78f};
    DECAL_Queue(kind, pos, edge, edge, rotation, colour);
}

bool DECAL_QueueCorpse(const float topLeft[2], const float colour[4], float rotation, float size,
                       int creatureType) {
    // True in safe mode lets callers treat the body as placed and not retry.
    if (g_safeMode) return true;
    if (g_corpseStampCount >= MAX_CORPSE_STAMPS) return false;
    CorpseStamp& c = g_corpseStamps[g_corpseStampCount++];
    c.pos[0] = topLeft[0];
    c.pos[1] = topLeft[1];
    for (int i = 0; i < 3; ++i)
        c.colour[i] = colour[i];
    const float v = cv_terrainBodiesTransparency ? cv_terrainBodiesTransparency->number : 0.0f;
    // A transparency of 0, or no such variable, gives alpha * 0.8. Otherwise alpha is divided by
    // it; for example, 2 halves it.
    c.colour[3] = v == 0.0f ? colour[3] * 0.8f : colour[3] / v;
    c.rotation = rotation;
    c.size = size;
    c.creatureType = creatureType;
    return true;
}

void DECAL_BakeQueued() {
    // Safe mode has no ground render texture: marks stay queued until the
    // queues fill up and then are dropped.
    if (g_safeMode || !g_engine) return;
    if (g_terrainDecalCount == 0 && g_corpseStampCount == 0) return;

    const float s = Scale();
    // Everything until SetRenderTarget(-1) draws into the ground texture, not the screen.
    g_engine->SetRenderTarget(g_groundTexture);
    g_engine->BindTexture(g_texParticles, 0);
    if (g_terrainDecalCount > 0) BakeDecals(s);

    if (g_corpseStampCount > 0) {
        g_engine->BindTexture(g_engine->GetTextureIndex("bodyset"), 0);
        // The shadow pass darkens the ground, and then the body pass draws normally over it.
        SetBlend(BLEND_ZERO, BLEND_INVSRCALPHA);
        BakeCorpsePass(s, true);
        SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
        BakeCorpsePass(s, false);
    }

    g_terrainDecalCount = 0;
    g_corpseStampCount = 0;
    // The rotation, UV and render target changed by the passes are put back for later drawing.
    g_engine->SetRotation(0.0f);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetRenderTarget(-1);
}

void DECAL_Reset() {
    for (TerrainDecal& d : g_terrainDecals)
        d = TerrainDecal{};
    for (CorpseStamp& c : g_corpseStamps)
        c = CorpseStamp{};
    g_terrainDecalCount = 0;
    g_corpseStampCount = 0;
}
