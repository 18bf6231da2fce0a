// The creature frame at its worst: a full table of 384 creatures of mixed
// types and modes, 32 of them spawners, hunting two players; one iteration
// is the update and the draw submission on the null device.
#include <benchmark/benchmark.h>

#include "bench/null_engine.h"

#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "engine/drusk.h"
#include "engine/eng_device.h"
#include "engine/eng_loop.h"
#include "game/creature_ai.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "platform/plat_env.h"

#include <cstdlib>

namespace {

void FillWorld() {
    CREATURE_InitTables();
    CREATURE_FillTypes();
    PLAYER_InitArray();
    PLAYER_ResetAll();
    CRT_Srand(7);
    const int32_t modes[] = {0, 1, 2, 7};
    for (int i = 0; i < MAX_CREATURES; ++i) {
        Actor& a = g_creatures[CREATURE_FindFreeSlot()];
        a.active = 1;
        a.lifePhase = 16;
        a.creatureType = i % 5;
        a.pos[0] = static_cast<float>(CRT_Rand() % 1024);
        a.pos[1] = static_cast<float>(CRT_Rand() % 1024);
        a.size = 40 + static_cast<float>(i % 30);
        a.health = a.maxHealth = 200;
        a.speed = 2;
        a.meleeDamage = 5;
        a.xpReward = 100;
        a.heading = static_cast<float>(i) * 0.1f;
        a.aiMode = modes[i % 4];
        a.targetPlayer = static_cast<int8_t>(i % 2);
        for (float& c : a.tint)
            c = 1;
        if (i % 12 == 0 && i / 12 < MAX_SPAWNER_SLOTS) {
            a.flags = CF_SPAWNER;
            a.link = CREATURE_FindFreeSpawnerSlot();
            SpawnerSlot& s = g_spawnerSlots[a.link];
            s = {&a, 0, 1000000, 0.05f, 0.05f, 22};
        } else if (i % 3 == 0) {
            a.flags = CF_STOP_AND_GO;
            a.link = 0;
        }
    }
}

void BM_CreatureFrameNull(benchmark::State& state) {
    EngineInterface* e = bench::StartNullEngine();
    if (!e) {
        state.SkipWithError("no null device");
        return;
    }
    g_worldWidth = g_worldHeight = 1024;
    g_config.playerCount = 2;
    g_config.detailFlagA = 1;
    g_worldAlpha = 1;
    g_frameDt = 1.0f / 60;
    g_frameMs = 16;
    FillWorld();
    int frame = 0;
    for (auto _ : state) {
        CREATURE_UpdateAll();
        CREATURE_DrawAll();
        // The full table is the case measured: refill it now and then, as
        // deaths on contact and fading corpses thin it out.
        if (++frame % 600 == 0) {
            state.PauseTiming();
            FillWorld();
            state.ResumeTiming();
        }
    }
    bench::StopNullEngine(e);
}
BENCHMARK(BM_CreatureFrameNull)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
