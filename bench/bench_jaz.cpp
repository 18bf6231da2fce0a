// Time to decode a 256 x 256 .jaz image, and to load it as a texture from the
// resource archive (decode, image loader, texture upload) on the null device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/eng_archive.h"
#include "engine/eng_jaz.h"
#include "engine/eng_texture.h"
#include "formats/jaz_encode.h"
#include "formats/paq.h"
#include "platform/plat_env.h"
#include "platform/plat_fs.h"
#include "platform/plat_gfx.h"

namespace {

std::vector<uint8_t> MakeJaz() {
    const int size = 256;
    std::vector<uint32_t> argb(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Alpha works on 32-pixel blocks: (x/32 + y/32) % 3 == 0 is transparent. For example,
            // x = 0, y = 0 gives 0 and is transparent, while x = 32, y = 0 gives 1 and is opaque.
            uint32_t alpha = (x / 32 + y / 32) % 3 == 0 ? 0 : 255; // blocks of transparency
            // Alpha fills the top byte, x bits 16–23, y bits 8–15 and x xor y the low byte; x and
            // y are below 256, so no field spills into another.
            argb[y * size + x] =
                alpha << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t((x ^ y) & 0xFF);
        }
    std::vector<uint8_t> jaz;
    // The image is encoded once; the 90 is passed to the encoder as given.
    formats::JazEncode(argb.data(), size, size, 90, jaz);
    return jaz;
}

void BM_JazDecode256(benchmark::State& state) {
    std::vector<uint8_t> jaz = MakeJaz();
    // The output buffer is reused across iterations, so only the first decode has to grow it.
    std::vector<uint8_t> tga;
    int w = 0, h = 0;
    for (auto _ : state) {
        if (!drusk::JAZ_Decode(jaz.data(), jaz.size(), tga, &w, &h)) state.SkipWithError("decode failed");
        // Keeps the decoded output from being optimised away.
        benchmark::DoNotOptimize(tga.data());
    }
    // Throughput counts the compressed .jaz bytes, not the decoded output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(jaz.size()));
}
BENCHMARK(BM_JazDecode256)->Unit(benchmark::kMicrosecond);

void BM_LoadJazTexture256(benchmark::State& state) {
    // The variable is set before ReloadHooks so the platform picks the null video device when the
    // hooks are reloaded.
    setenv("DRUSK_VIDEO", "null", 1);
    plat::ReloadHooks();
    std::vector<uint8_t> jaz = MakeJaz();
    formats::PaqWriter paq;
    paq.Add("game\\bench.jaz", jaz.data(), jaz.size());
    const char* tmp = std::getenv("TMPDIR");
    // The path uses TMPDIR, or /tmp when that is unset or empty, and includes the process id so
    // concurrent runs write separate archives.
    std::string path =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_jaz_" + std::to_string(getpid()) + ".paq";
    plat::WriteFileAtomic(path.c_str(), paq.Bytes().data(), paq.Bytes().size());
    if (!plat::GfxCreateDevice(plat::GfxPresentParams()) || !drusk::ArchiveLoad(path.c_str())) {
        state.SkipWithError("no device or archive");
        // The temporary archive is removed on the failure path too.
        unlink(path.c_str());
        return;
    }
    for (auto _ : state) {
        if (!drusk::LoadTexture("bench", "game\\bench.jaz")) state.SkipWithError("load failed");
        // The texture is destroyed outside the timed region, so every timed load starts without a
        // texture named "bench".
        state.PauseTiming();
        drusk::DestroyTexture(drusk::GetTextureIndex("bench"));
        state.ResumeTiming();
    }
    // Teardown runs in reverse order of setup: textures, then the archive, then the device, then
    // the file.
    drusk::ResetTextureState();
    drusk::ArchiveUnload();
    plat::GfxReleaseDevice();
    unlink(path.c_str());
}
BENCHMARK(BM_LoadJazTexture256)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
