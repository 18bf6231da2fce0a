// One full effects frame on the null device: 64 projectiles of every type,
// 64 rockets (flying and exploding), 128 particles, 384 sprite effects and
// a full effect pool, through update and draw submission. The world is
// restored from a snapshot at the start of every frame so each one does the
// same work (the copy is timed too).
#include <benchmark/benchmark.h>

#include "bench/null_engine.h"

#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "engine/drusk.h"
#include "engine/eng_device.h"
#include "engine/eng_loop.h"
#include "game/creature.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/weapons.h"
#include "platform/plat_env.h"

#include <cstdlib>
#include <cstring>

namespace {

// Snapshot of the five global effect tables, each sized by its table maximum, so Save and Restore
// copy every slot whether it is live or not.
struct World {
    Projectile projectiles[MAX_PROJECTILES];
    Rocket rockets[MAX_ROCKETS];
    Particle particles[MAX_PARTICLES];
    SpriteEffect sprites[MAX_SPRITE_EFFECTS];
    EffectQuad pool[FX_POOL_SIZE];
};

// Copies the globals into w; it is called once, after FillWorld and before the timed loop, so the
// snapshot holds the filled world.
void Save(World& w) {
    std::memcpy(w.projectiles, g_projectiles, sizeof w.projectiles);
    std::memcpy(w.rockets, g_rockets, sizeof w.rockets);
    std::memcpy(w.particles, g_particles, sizeof w.particles);
    std::memcpy(w.sprites, g_spriteEffects, sizeof w.sprites);
    std::memcpy(w.pool, g_fxPool, sizeof w.pool);
}

// Copies the snapshot back over the globals, so entries that an update expires or removes are back
// in place for the next iteration.
void Restore(const World& w) {
    std::memcpy(g_projectiles, w.projectiles, sizeof w.projectiles);
    std::memcpy(g_rockets, w.rockets, sizeof w.rockets);
    std::memcpy(g_particles, w.particles, sizeof w.particles);
    std::memcpy(g_spriteEffects, w.sprites, sizeof w.sprites);
    std::memcpy(g_fxPool, w.pool, sizeof w.pool);
}

void FillWorld() {
    // Seventeen projectile type ids, taken in turn by i % 17; for example i = 20 picks types[3],
    // which is 5.
    const int types[] = {1, 2, 3, 5, 6, 9, 11, 19, 21, 22, 23, 24, 25, 26, 29, 41, 45};
    for (int i = 0; i < MAX_PROJECTILES; ++i) {
        const float pos[2] = {100.0f + 12.0f * static_cast<float>(i), 300.0f};
        // The returned slot k is then used to adjust that projectile directly in g_projectiles.
        const int k = PROJECTILE_Spawn(pos, 0.1f * static_cast<float>(i), types[i % 17], 1);
        g_projectiles[k].pos[1] -= 150.0f;            // a long trail behind it
        // For i = 4, 9, … 59, that is 12 of the 64 projectiles.
        if (i % 5 == 4) g_projectiles[k].life = 0.3f; // some fading
    }
    for (int i = 0; i < MAX_ROCKETS; ++i) {
        const float pos[2] = {100.0f + 12.0f * static_cast<float>(i), 600.0f};
        // The third argument cycles 1, 2, 3, 4; rockets whose kind comes back as ROCKET_EXPLODING
        // get their second velocity component overwritten.
        const int k = ROCKET_Spawn(pos, 0.05f * static_cast<float>(i), 1 + i % 4);
        if (g_rockets[k].kind == ROCKET_EXPLODING) g_rockets[k].velocity[1] = 0.5f;
    }
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        const float pos[2] = {200.0f + 4.0f * static_cast<float>(i), 700.0f};
        // One particle in four, at i = 3, 7, 11, …, goes through the slow spawn; the rest use
        // PARTICLE_Spawn.
        if (i % 4 == 3)
            PARTICLE_SpawnSlow(pos, 0.0f);
        else
            PARTICLE_Spawn(pos, 0.0f, 1.0f);
    }
    for (int i = 0; i < MAX_SPRITE_EFFECTS; ++i) {
        // Sprites are laid out 2 units apart along x; for example i = 100 sits at x = 200.
        const float pos[2] = {static_cast<float>(i * 2), 800.0f}, v[2] = {10.0f, -20.0f};
        SPRITE_Spawn(pos, v, 14.0f);
    }
    const float at[2] = {500.0f, 500.0f};
    // One FX_SpawnPuffs call per pool slot, all at the same point, so the pool is filled.
    for (int i = 0; i < FX_POOL_SIZE; ++i) {
        FX_SpawnPuffs(at, 1);
    }
}

void BM_EffectsFrameNull(benchmark::State& state) {
    EngineInterface* e = bench::StartNullEngine();
    if (!e) {
        state.SkipWithError("no null device");
        return;
    }
    // The configuration is reset first so the overrides below are not undone by it.
    CFG_ResetState();
    g_config.detailLevel = 5;
    g_config.detailFlagB = 1;
    g_config.detailFlagC = 1;
    g_config.playerCount = 2;
    g_worldWidth = g_worldHeight = 1024;
    CREATURE_InitTables();
    PLAYER_InitArray();
    WEAPON_InitTable();
    g_players[0].perkCounts[PERK_SHARPSHOOTER] = 1;
    for (Player& p : g_players) {
        p.actor.health = 100.0f;
        p.muzzleFlash = 0.5f;
    }
    PROJECTILE_InitTables();
    PARTICLE_InitTables();
    ATLAS_InitUvTables();
    FX_InitPool();
    // A fixed seed, so anything the fill draws from the game's generator repeats from run to run.
    CRT_Srand(7);
    FillWorld();
    // Static storage rather than the stack, because it holds five full tables.
    static World world;
    Save(world);
    // A fixed step of 1/60 s for every timed update.
    g_frameDt = 1.0f / 60.0f;

    // Restore is inside the timed region, so its copy counts toward each frame; updates run before
    // the draw calls that submit their results.
    for (auto _ : state) {
        Restore(world);
        FX_UpdateAll();
        PROJECTILE_UpdateAll();
        PROJECTILE_DrawAll(1.0f);
        PARTICLE_DrawAll();
        ROCKET_DrawBlasts();
        SPRITE_DrawAll();
        FX_DrawAll();
    }
    // Read after the loop, so it reports the pool as the last iteration left it.
    state.counters["live effects"] = FX_CountLive();
    bench::StopNullEngine(e);
}
BENCHMARK(BM_EffectsFrameNull)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
