/*
 * Loads textures through the engine by name, logs each outcome to the console and owns the texture
 * indices the drawing modules share, all -1 until loaded.
 */
#include "core/textures.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"

int g_texBonuses = -1;
int g_texParticles = -1;
int g_texBulletI = -1;
int g_groundTexture = -1;
int g_terrainTextures[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

namespace {
// True when the cvar does not exist or is nonzero, so the success line prints only when the cvar
// exists and is 0; failures always print.
bool SilentLoads() {
    return !cv_silentloads || cv_silentloads->number != 0.0f;
}
} // namespace

int GFX_LoadTextureAs(const char* name, const char* path) {
    int existing = g_engine->GetTextureIndex(name);
    // A name already loaded returns its slot, whatever path is given.
    if (existing >= 0) return existing;
    if (g_engine->LoadTexture(name, path)) {
        if (!SilentLoads()) CON_Printf(g_console, "...loading texture '%s' ok\n", path);
        return g_engine->GetTextureIndex(name);
    }
    CON_Printf(g_console, "...loading texture '%s' failed\n", path);
    return -1;
}

int GFX_LoadTexture(const char* path) {
    return GFX_LoadTextureAs(path, path);
}
