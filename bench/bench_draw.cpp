// Drawing throughput: quads per second through DrawQuad on the null device
// (the engine's own cost: state, batching, flushing), and frames per second
// for 5,000 textured quads a frame on the real device (run under a display,
// for example xvfb-run; skipped when no OpenGL device can be made).
#include <benchmark/benchmark.h>

#include "engine/drusk.h"
#include "engine/eng_device.h"
#include "engine/eng_draw.h"
#include "engine/eng_loop.h"
#include "platform/plat_env.h"
#include "platform/plat_gfx.h"

#include <cstdlib>
#include <vector>

namespace {

EngineInterface* StartEngine(bool null) {
    if (null)
        setenv("DRUSK_VIDEO", "null", 1);
    else
        unsetenv("DRUSK_VIDEO");
    setenv("DRUSK_DEVICE_FAULTS", "", 1);
    setenv("DRUSK_TRACE", "", 1);
    plat::ReloadHooks();
    return DRUSK__GetInterface();
}

void StopEngine(EngineInterface* e) {
    drusk::ReleaseDevice();
    drusk::DestroyMainWindow();
    e->Release();
}

void BM_DrawQuadNull(benchmark::State& state) {
    EngineInterface* e = StartEngine(true);
    if (!e || !drusk::CreateDevice()) {
        state.SkipWithError("no null device");
        return;
    }
    e->SetColor(1, 0.5f, 0.25f, 1);
    e->BeginBatch();
    float x = 0;
    for (auto _ : state) {
        e->DrawQuad(x, 10, 16, 16);
        x = x < 600 ? x + 1 : 0;
    }
    e->EndBatch();
    state.SetItemsProcessed(state.iterations());
    state.counters["quads/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    StopEngine(e);
}
BENCHMARK(BM_DrawQuadNull);

void BM_DrawQuadRotatedNull(benchmark::State& state) {
    EngineInterface* e = StartEngine(true);
    if (!e || !drusk::CreateDevice()) {
        state.SkipWithError("no null device");
        return;
    }
    e->SetRotation(0.3f);
    e->BeginBatch();
    for (auto _ : state)
        e->DrawQuad(100, 100, 16, 24);
    e->EndBatch();
    state.counters["quads/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    StopEngine(e);
}
BENCHMARK(BM_DrawQuadRotatedNull);

// 5,000 textured, alpha-blended 32 x 32 quads a frame on the real device,
// one batch, presented each frame.
void BM_TexturedFrameGl(benchmark::State& state) {
    EngineInterface* e = StartEngine(false);
    if (!e) {
        state.SkipWithError("no graphics");
        return;
    }
    e->SetConfigVar(ECFG_WINDOWED, CV_Bool(true));
    e->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(800));
    e->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(600));
    e->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(32));
    if (!drusk::CreateDevice()) {
        state.SkipWithError("no OpenGL device (run under a display)");
        StopEngine(e);
        return;
    }
    plat::GfxTexture* tex = plat::GfxCreateTexture(64, 64, plat::FMT_A8R8G8B8, false);
    std::vector<uint32_t> texels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i)
        texels[i] = ((i / 64 + i % 64) & 8) ? 0xFFFFFFFFu : 0x80FF8000u;
    plat::GfxWriteTexture(tex, texels.data(), 64, 64);
    for (auto _ : state) {
        drusk::SetDeviceReady(true);
        e->Clear(0, 0, 0, 1);
        plat::GfxSetTexture(0, tex);
        e->BeginBatch();
        for (int i = 0; i < 5000; ++i) {
            e->SetColor(float(i % 7) / 7.0f, 1, 1, 0.8f);
            e->DrawQuad(float((i * 37) % 768), float((i * 17) % 568), 32, 32);
        }
        e->EndBatch();
        plat::GfxPresent();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    plat::GfxReleaseTexture(tex);
    StopEngine(e);
}
BENCHMARK(BM_TexturedFrameGl)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
