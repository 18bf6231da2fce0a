// The last presented picture of a test's engine, saved and read back (kept in
// TORVASH_KEEP_SHOTS when that names a folder, otherwise removed).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/drusk.h"
#include "support/bmp_read.h"

namespace testsupport {

inline BmpPixels ReadPresentedShot(EngineInterface* e, const char* name, int width) {
    const char* keep = std::getenv("TORVASH_KEEP_SHOTS");
    const std::filesystem::path dir =
        keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    const std::string path = (dir / (std::string(name) + ".bmp")).string();
    EXPECT_TRUE(e->SaveScreenshot(path.c_str()));
    BmpPixels got;
    EXPECT_TRUE(ReadBmp32(path, got));
    EXPECT_EQ(got.width, width);
    if (!keep) std::filesystem::remove(path);
    return got;
}

// The pixel at (x, y), opaque.
inline uint32_t ShotPixel(const BmpPixels& p, int x, int y) {
    return p.argb[static_cast<size_t>(y) * p.width + x] | 0xFF000000u;
}

} // namespace testsupport
