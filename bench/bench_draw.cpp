// Drawing throughput: quads per second through DrawQuad on the null device
// (the engine's own cost: state, batching, flushing), and frames per second
// for one scene drawn two ways on a real display (run under a display, for
// example bench/run_draw.sh; skipped when no OpenGL device can be made):
// through the engine interface on our OpenGL device, and through SDL's own
// OpenGL renderer with SDL_RenderGeometry. Both read a pixel back to prove
// they drew; the closing line gives the ratio of their frame rates.
#include <benchmark/benchmark.h>

#include "engine/drusk.h"
#include "engine/eng_device.h"
#include "engine/eng_draw.h"
#include "engine/eng_loop.h"
#include "platform/plat_env.h"
#include "platform/plat_gfx.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Sets DRUSK_VIDEO to "null" for the null device, or removes it so a real display is used, and
// empties the fault and trace variables. The hooks are reloaded only after all three are set, so
// they are loaded with these values.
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

// Tears down in reverse of start-up: device first, then the main window, then the interface.
void StopEngine(EngineInterface* e) {
    drusk::ReleaseDevice();
    drusk::DestroyMainWindow();
    e->Release();
}

// One DrawQuad per iteration, all inside a single batch that is opened before timing starts and
// closed after it ends. x steps 0, 1, …, 600 and then wraps to 0, so there are 601 positions in
// turn.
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
    // kIsRate divides the iteration count by the elapsed time, so the counter reads as quads per
    // second.
    state.counters["quads/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    StopEngine(e);
}
BENCHMARK(BM_DrawQuadNull);

// Like the plain case, but SetRotation(0.3f) is applied once before the batch, and the same quad
// is drawn every iteration.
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

// The scene: 5,000 quads of 32 x 32 pixels in a 1024 x 768 window, each with
// its own colour and position, from one 64 x 64 texture, alpha blended.
constexpr int kWidth = 1024, kHeight = 768, kQuads = 5000, kQuadSize = 32, kTexSize = 64;

// Top-left corner in window pixels and an RGBA colour whose components run from 0 to 1.
struct SceneQuad {
    float x, y;
    float r, g, b, a;
};

// Built on the first call by the static initialiser and shared after that by both scene benchmarks
// and the probe functions. For the last quad, i = 4999: x = 184963 % 992 = 451 and y = 84983 % 736
// = 343. Its red is (4999 % 7) / 7 = 1/7 and its green is (4999 % 5) / 4 = 1.
const std::vector<SceneQuad>& Scene() {
    static std::vector<SceneQuad> quads = [] {
        std::vector<SceneQuad> q(kQuads);
        for (int i = 0; i < kQuads; ++i)
            q[i] = {float((i * 37) % (kWidth - kQuadSize)),
                    float((i * 17) % (kHeight - kQuadSize)),
                    float(i % 7) / 7.0f,
                    float(i % 5) / 4.0f,
                    1.0f,
                    0.8f};
        return q;
    }();
    return quads;
}

// Texels as ARGB words: a checker of opaque white and half-transparent orange.
std::vector<uint32_t> SceneTexels() {
    // The texel at row y, column x is white when bit 3 of x + y is set, and orange otherwise. For
    // example, (0,0) is orange and (8,0) is white.
    std::vector<uint32_t> t(kTexSize * kTexSize);
    for (int i = 0; i < kTexSize * kTexSize; ++i)
        t[i] = ((i / kTexSize + i % kTexSize) & 8) ? 0xFFFFFFFFu : 0x80FF8000u;
    return t;
}

// The pixel read back: the centre of the last quad, drawn over everything.
int ProbeX() {
    // For the last quad this is 451 + 16 = 467.
    return int(Scene().back().x) + kQuadSize / 2;
}
int ProbeY() {
    // For the last quad this is 343 + 16 = 359.
    return int(Scene().back().y) + kQuadSize / 2;
}

// Written by RatioReporter as results arrive and read by main after all runs. A value of 0 means
// that scene gave no result.
double g_engineFps = 0, g_sdlFps = 0;

// The window size and depth are set before CreateDevice so the device is made at 1024 x 768. The
// texture is made through the platform layer and bound to stage 0 in every frame.
void BM_SceneEngineGl(benchmark::State& state) {
    EngineInterface* e = StartEngine(false);
    if (!e) {
        state.SkipWithError("no graphics");
        return;
    }
    e->SetConfigVar(ECFG_WINDOWED, CV_Bool(true));
    e->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(kWidth));
    e->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(kHeight));
    e->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(32));
    if (!drusk::CreateDevice()) {
        state.SkipWithError("no OpenGL device (run under a display)");
        StopEngine(e);
        return;
    }
    e->SetConfigVar(ECFG_ALPHA_BLEND, CV_Bool(true));
    plat::GfxTexture* tex = plat::GfxCreateTexture(kTexSize, kTexSize, plat::FMT_A8R8G8B8, false);
    std::vector<uint32_t> texels = SceneTexels();
    plat::GfxWriteTexture(tex, texels.data(), kTexSize, kTexSize);
    const std::vector<SceneQuad>& scene = Scene();
    auto frame = [&] {
        drusk::SetDeviceReady(true);
        e->Clear(0, 0, 0, 1);
        plat::GfxSetTexture(0, tex);
        e->SetUV(0, 0, 1, 1);
        e->BeginBatch();
        for (const SceneQuad& q : scene) {
            e->SetColor(q.r, q.g, q.b, q.a);
            e->DrawQuad(q.x, q.y, kQuadSize, kQuadSize);
        }
        e->EndBatch();
        plat::GfxPresent();
    };
    for (auto _ : state)
        frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    std::vector<uint32_t> front;
    int w = 0, h = 0;
    // One extra, untimed frame is drawn so the front buffer holds a complete scene for the check.
    frame();
    // The size must match, because the probe index below assumes a 1024-wide buffer.
    if (!plat::GfxReadFrontBuffer(front, &w, &h) || w != kWidth || h != kHeight) {
        state.SkipWithError("front buffer not read");
    } else {
        // Row-major index y * w + x. The mask drops alpha, so a black clear reads as 0.
        uint32_t px = front[size_t(ProbeY()) * w + ProbeX()] & 0xFFFFFFu;
        static bool shown = false; // once, though the benchmark runs the scene several times
        if (!shown) std::printf("engine: pixel (%d, %d) = %06X\n", ProbeX(), ProbeY(), unsigned(px));
        shown = true;
        if (px == 0) state.SkipWithError("the engine drew nothing");
    }
    plat::GfxReleaseTexture(tex);
    StopEngine(e);
}
// Frames are timed by wall clock rather than by this thread's CPU time, and the CPU time of the
// whole process is reported alongside. These options also appear in the run name that
// RatioReporter matches.
BENCHMARK(BM_SceneEngineGl)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_SceneSdlGeometry(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video (run under a display)");
        return;
    }
    // The hints are set before the renderer is created, so they apply to it.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    // Another driver could be picked despite the hint. Any renderer other than "opengl" is
    // rejected, and whatever was made is torn down.
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
        state.SkipWithError("no SDL OpenGL renderer");
        if (r) SDL_DestroyRenderer(r);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_Texture* tex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kTexSize, kTexSize);
    std::vector<uint32_t> texels = SceneTexels();
    // Pitch is 64 texels × 4 bytes per row.
    SDL_UpdateTexture(tex, nullptr, texels.data(), kTexSize * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    const std::vector<SceneQuad>& scene = Scene();
    // Four corners and six indices per quad.
    std::vector<SDL_Vertex> verts(size_t(kQuads) * 4);
    std::vector<int> indices(size_t(kQuads) * 6);
    auto fill = [&] {
        for (int i = 0; i < kQuads; ++i) {
            const SceneQuad& q = scene[i];
            // Rounds to the nearest byte. For example, 1/7 × 255 + 0.5 = 36.9 gives 36, and alpha
            // 0.8 × 255 + 0.5 = 204.5 gives 204.
            SDL_Color c = {Uint8(q.r * 255.0f + 0.5f), Uint8(q.g * 255.0f + 0.5f), Uint8(q.b * 255.0f + 0.5f),
                           Uint8(q.a * 255.0f + 0.5f)};
            const float xs[4] = {q.x, q.x + kQuadSize, q.x + kQuadSize, q.x};
            const float ys[4] = {q.y, q.y, q.y + kQuadSize, q.y + kQuadSize};
            const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k)
                verts[size_t(i) * 4 + k] = {{xs[k], ys[k]}, c, {us[k], vs[k]}};
            // Two triangles, 0-1-2 and 2-3-0, share the diagonal from top-left to bottom-right.
            // For quad 2 the indices are 8, 9, 10, 10, 11, 8.
            const int pattern[6] = {0, 1, 2, 2, 3, 0};
            for (int k = 0; k < 6; ++k)
                indices[size_t(i) * 6 + k] = i * 4 + pattern[k];
        }
    };
    // The vertices are built each frame, as the engine builds its own.
    auto draw = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        fill();
        SDL_RenderGeometry(r, tex, verts.data(), int(verts.size()), indices.data(), int(indices.size()));
    };
    for (auto _ : state) {
        draw();
        SDL_RenderPresent(r);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // An untimed frame is drawn and then read before SDL_RenderPresent, so the read sees this
    // frame's target.
    draw();
    uint32_t px = 0;
    SDL_Rect probe = {ProbeX(), ProbeY(), 1, 1};
    // One ARGB pixel, with a pitch of 4 bytes.
    if (SDL_RenderReadPixels(r, &probe, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) {
        state.SkipWithError("pixel not read");
    } else {
        px &= 0xFFFFFFu;
        static bool shown = false;
        if (!shown) std::printf("SDL:    pixel (%d, %d) = %06X\n", ProbeX(), ProbeY(), unsigned(px));
        shown = true;
        if (px == 0) state.SkipWithError("SDL drew nothing");
    }
    SDL_RenderPresent(r);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_SceneSdlGeometry)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Keeps the two scenes' frame rates for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Results are picked by full run name, which includes the min_time, process_time and real_time
    // suffixes added by the registration options. Errored or skipped runs are passed over, so
    // their frame rate stays 0. Every run is still printed by the console reporter.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto fps = run.counters.find("fps");
            if (run.error_occurred || fps == run.counters.end()) continue;
            if (run.benchmark_name() == "BM_SceneEngineGl/min_time:3.000/process_time/real_time")
                g_engineFps = fps->second;
            if (run.benchmark_name() == "BM_SceneSdlGeometry/min_time:3.000/process_time/real_time")
                g_sdlFps = fps->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// The ratio line is printed only when both scenes produced a frame rate. For example, 600 fps
// against 400 fps prints a ratio of 1.50.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_engineFps > 0 && g_sdlFps > 0)
        std::printf("engine %.1f fps, SDL_RenderGeometry %.1f fps: ratio %.2f\n", g_engineFps, g_sdlFps,
                    g_engineFps / g_sdlFps);
    return 0;
}
