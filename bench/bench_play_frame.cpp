// The whole play frame at the worst case the tables allow, on the null
// device: 384 creatures, 64 projectiles, 64 rockets, 128 particles, 384
// sprite effects, a full effect pool, 16 bonuses and two players. One
// iteration is one GAME_PlayFrame: the simulation, the world, the HUD.
#include <benchmark/benchmark.h>

#include "bench/null_engine.h"

#include "app/frame.h"
#include "core/console.h"
#include "core/core_vars.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "engine/drusk.h"
#include "engine/eng_device.h"
#include "engine/eng_loop.h"
#include "formats/game_mode.h"
#include "game/bonus_types.h"
#include "game/bonuses.h"
#include "game/creature.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/spawn.h"
#include "platform/plat_env.h"

#include <cstdlib>

namespace {

// Every table filled; what dies or ends on the way is refilled by the caller.
void FillWorld() {
    for (int i = 0; i < MAX_CREATURES; ++i) {
        // Positions come from CRT_Rand and fall in 0..1023 on each axis, matching the 1024-unit
        // world set by the caller.
        const int x = CRT_Rand() % 1024;
        const int y = CRT_Rand() % 1024;
        const float pos[2] = {static_cast<float>(x), static_cast<float>(y)};
        // Five spawn templates taken in turn by i % 5.
        const SpawnTemplateId kinds[] = {SpawnTemplateId(1), SpawnTemplateId(5), SpawnTemplateId(9),
                                         SpawnTemplateId(31), SpawnTemplateId(41)};
        CREATURE_SpawnTemplate(kinds[i % 5], pos, 0.0f);
    }
    for (int i = 0; i < MAX_PROJECTILES; ++i) {
        const float pos[2] = {100.0f + 12.0f * static_cast<float>(i), 300.0f};
        // Types cycle from 1 to 20; for example i = 23 gives type 4.
        PROJECTILE_Spawn(pos, 0.1f * static_cast<float>(i), 1 + i % 20, -100);
    }
    for (int i = 0; i < MAX_ROCKETS; ++i) {
        const float pos[2] = {200.0f + 8.0f * static_cast<float>(i), 700.0f};
        // The kind alternates between 1 and 2.
        ROCKET_Spawn(pos, 0.05f * static_cast<float>(i), 1 + i % 2);
    }
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        const float pos[2] = {400.0f + static_cast<float>(i), 500.0f};
        PARTICLE_Spawn(pos, 0.05f * static_cast<float>(i), 1.0f);
    }
    for (int i = 0; i < MAX_SPRITE_EFFECTS; ++i) {
        const float pos[2] = {static_cast<float>(i * 2), 450.0f}, velocity[2] = {10.0f, -5.0f};
        SPRITE_Spawn(pos, velocity, 16.0f);
    }
    for (int i = 0; i < FX_POOL_SIZE; ++i) {
        // x wraps at 1024; for example i = 600 gives 1200 % 1024 = 176.
        const float pos[2] = {static_cast<float>(i * 2 % 1024), 600.0f};
        FX_SpawnSmoke(pos, 20.0f);
    }
    for (int i = 0; i < MAX_BONUSES; ++i) {
        float pos[2] = {100.0f + 50.0f * static_cast<float>(i), 200.0f};
        // Bonus types cycle from 3 to 12.
        BONUS_Spawn(pos, 3 + i % 10, -1);
    }
}

void BM_PlayFrameNull(benchmark::State& state) {
    EngineInterface* e = bench::StartNullEngine();
    if (!e) {
        state.SkipWithError("no null device");
        return;
    }
    // The console is reset and the core variables registered before any game state is set up.
    CON_Reset(g_console);
    CON_RegisterCoreVars();
    g_worldWidth = g_worldHeight = 1024;
    g_screenWidth = 800;
    g_screenHeight = 600;
    g_config.playerCount = 2;
    g_config.gameMode = GAME_MODE_SURVIVAL;
    g_config.detailLevel = 5;
    g_config.detailFlagA = g_config.detailFlagB = g_config.detailFlagC = 1;
    CREATURE_InitTables();
    PLAYER_InitArray();
    PROJECTILE_InitTables();
    PARTICLE_InitTables();
    ATLAS_InitUvTables();
    BONUS_InitTable();
    CRT_Srand(11);
    // GAME_Reset runs before the state flags and before FillWorld, so the world it leaves is the
    // one that gets filled.
    GAME_Reset();
    g_gameState = STATE_PLAYING;
    g_gameRunning = true;
    g_stateSettled = true;
    g_frameDt = 1.0f / 60;
    g_frameMs = 16;
    // Filled once before timing, so the first timed frame already sees full tables.
    FillWorld();
    int frame = 0;
    for (auto _ : state) {
        // Set again on every iteration, so each frame steps exactly 1/60 s (16 ms).
        g_frameDt = 1.0f / 60;
        g_frameMs = 16;
        GAME_PlayFrame();
        // Players stay alive and the tables full: the full world is the case measured.
        if (++frame % 60 == 0) {
            state.PauseTiming();
            for (int p = 0; p < 2; ++p)
                g_players[p].actor.health = 100.0f;
            FillWorld();
            state.ResumeTiming();
        }
    }
    bench::StopNullEngine(e);
}
BENCHMARK(BM_PlayFrameNull)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
