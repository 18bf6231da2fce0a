/*
 * Paints the ground once per game into the render texture g_groundTexture and draws it every
 * frame. TERRAIN_Generate picks a quest's terrain set by chance, or else the default set.
 * TERRAIN_RenderLayers clears the texture to a base colour and scatters three layers of rotated
 * 128-unit tiles, whose count grows with the world area. TERRAIN_Draw stretches the result over
 * the world. With g_safeMode set nothing is painted: the stage's image becomes g_groundTexture and
 * is drawn as 256-unit tiles.
 */
#include "game/terrain.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/textures.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/status.h"
#include "game/quests.h"

namespace {
// Stage 1, with layers 0, 1 and 0.
const TerrainSet kDefaultSet = {1, {0, 1, 0}};

// A scale of zero or below counts as 1, so DrawLayer's divisions never use it.
float Scale() {
    float s = g_config.terrainScale;
    return s > 0.0f ? s : 1.0f;
}

// Indices outside 0..7 give -1 instead of indexing g_terrainTextures.
int TerrainTexture(int layer) {
    return layer >= 0 && layer < 8 ? g_terrainTextures[layer] : -1;
}

// Each tile takes three draws in this order: rotation 0..3.13, then x, then y. Both x and y range
// over -64..g_worldWidth+63, so a width of 1024 gives -64..1087. Positions and the 128 size are
// divided by the terrain scale.
void DrawLayer(int texture, float r, float g, float b, float a, int tiles) {
    const float s = Scale();
    const int span = g_worldWidth + 128;
    g_engine->BindTexture(texture, 0);
    g_engine->SetColor(r, g, b, a);
    g_engine->BeginBatch();
    for (int i = 0; i < tiles; ++i) {
        g_engine->SetRotation(static_cast<float>(CRT_Rand() % 314) * 0.01f);
        float x = static_cast<float>(CRT_Rand() % span - 64);
        float y = static_cast<float>(CRT_Rand() % span - 64);
        float xy[2] = {x / s, y / s};
        g_engine->DrawQuadV(xy, 128.0f / s, 128.0f / s);
    }
    g_engine->EndBatch();
}

// The terrain of a quest, when the quest table knows it.
bool RenderQuestTerrain(int questIndex) {
    TerrainSet set;
    if (!TERRAIN_QuestSet(questIndex, &set)) return false;
    TERRAIN_RenderLayers(&set);
    return true;
}
} // namespace

// An undefined quest has a null name.
bool TERRAIN_QuestSet(int questIndex, TerrainSet* out) {
    if (questIndex < 0 || questIndex >= QUEST_COUNT) return false;
    const QuestRecord& q = g_questTable[questIndex];
    if (!q.name) return false;
    *out = TerrainSet{q.tier, {q.terrainLayers[0], q.terrainLayers[1], q.terrainLayers[2]}};
    return true;
}

void TERRAIN_Generate() {
    const int q = g_questsCompleted;
    // One draw per test whose quest count is reached, in this order.
    if (q >= 40 && (CRT_Rand() & 7) == 3) {
        if (RenderQuestTerrain(31)) return;
    } else if (q >= 30 && (CRT_Rand() & 7) == 3) {
        if (RenderQuestTerrain(21)) return;
    } else if (q >= 20 && (CRT_Rand() & 7) == 3) {
        if (RenderQuestTerrain(11)) return;
    }
    // With g_safeMode set and no quest terrain chosen, the ground texture stays as it was.
    if (g_safeMode) return;
    TERRAIN_RenderLayers(&kDefaultSet);
    if (cv_verbose && cv_verbose->number != 0.0f) CON_Printf(g_console, "- Generated terrain.\n");
}

void TERRAIN_RenderLayers(const TerrainSet* set) {
    if (!set || !g_engine) return;
    g_cameraX = g_cameraY = 0.0f;
    if (g_safeMode) {
        // Stages 1..4 select images 0..3; any other tier leaves the texture unchanged.
        if (set->tier >= 1 && set->tier <= 4) g_groundTexture = g_terrainTextures[set->tier - 1];
        return;
    }
    g_engine->SetConfigVar(ECFG_ALPHA_BLEND, CV_Bool(true));
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_SRCALPHA));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(BLEND_INVSRCALPHA));
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetRenderTarget(g_groundTexture);
    g_engine->Clear(63.0f / 255.0f, 56.0f / 255.0f, 25.0f / 255.0f, 1.0f);

    // The area is computed in 64 bits so that multiplying it by 800 cannot overflow int; a 1024 ×
    // 1024 world gives 1600, 70 and 30 tiles.
    const long long area = static_cast<long long>(g_worldWidth) * g_worldHeight;
    DrawLayer(TerrainTexture(set->layers[0]), 0.7f, 0.7f, 0.7f, 0.9f, static_cast<int>(area * 800 / 524288));
    DrawLayer(TerrainTexture(set->layers[1]), 0.7f, 0.7f, 0.7f, 0.9f, static_cast<int>(area * 35 / 524288));
    DrawLayer(TerrainTexture(set->layers[2]), 0.7f, 0.7f, 0.7f, 0.6f, static_cast<int>(area * 15 / 524288));

    g_cameraX = g_cameraY = 0.0f;
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_SRCALPHA));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(BLEND_INVSRCALPHA));
    g_engine->SetColor(1, 1, 1, 1);
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
    // Blending, colour and filter are put back, and rendering leaves the ground texture.
    g_engine->SetRenderTarget(-1);
}

void TERRAIN_Draw() {
    if (!g_engine) return;
    // The ground uses filter 1 when cv_terrainFilter is 2, and the filter goes back to 2
    // afterwards.
    if (cv_terrainFilter && cv_terrainFilter->number == 2.0f)
        g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));
    g_engine->BindTexture(g_groundTexture, 0);
    g_engine->SetColor(1, 1, 1, 1);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetRotation(0);
    g_engine->BeginBatch();
    const float w = static_cast<float>(g_worldWidth), h = static_cast<float>(g_worldHeight);
    if (!g_safeMode) {
        g_engine->DrawQuad(g_cameraX, g_cameraY, w, h);
    } else {
        // The inclusive bounds add one tile past each edge: a width of 1024 gives 5 columns
        // covering 1280.
        for (int i = 0; i <= g_worldWidth / 256; ++i)
            for (int j = 0; j <= g_worldHeight / 256; ++j)
                g_engine->DrawQuad(g_cameraX + 256.0f * i, g_cameraY + 256.0f * j, 256, 256);
    }
    g_engine->EndBatch();
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
}
