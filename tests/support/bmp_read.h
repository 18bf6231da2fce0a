// Test helper: reads the uncompressed 32-bit BMP files the engine writes
// (screenshots), without going through the image decoders under test.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Pixels as ReadBmp32 leaves them: argb[y * width + x], with row 0 the top row whatever order the
// file stores.
struct BmpPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // rows top first
};

// Returns false, leaving `out` untouched, when the file is shorter than 54 bytes, lacks "BM", is
// not 32 bits per pixel, is compressed, has no width or height, or holds too few pixel bytes.
inline bool ReadBmp32(const std::string& path, BmpPixels& out) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Little-endian 32-bit value at byte offset o.
    auto u32 = [&](size_t o) {
        return static_cast<uint32_t>(b[o]) | (static_cast<uint32_t>(b[o + 1]) << 8) |
               (static_cast<uint32_t>(b[o + 2]) << 16) | (static_cast<uint32_t>(b[o + 3]) << 24);
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    uint32_t offset = u32(10);
    int w = static_cast<int>(u32(18));
    int h = static_cast<int>(u32(22));
    // A positive height means the file stores rows bottom first.
    bool bottomUp = h > 0;
    if (h < 0) h = -h;
    if ((b[28] | (b[29] << 8)) != 32 || u32(30) != 0 || w <= 0 || h <= 0) return false;
    // For 800 x 600 this needs offset + 1,920,000 bytes.
    if (b.size() < offset + static_cast<size_t>(w) * h * 4) return false;
    out.width = w;
    out.height = h;
    out.argb.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Bottom-up with h = 600: output row 0 reads file row 599.
        int row = bottomUp ? h - 1 - y : y;
        for (int x = 0; x < w; ++x)
            out.argb[static_cast<size_t>(y) * w + x] = u32(offset + (static_cast<size_t>(row) * w + x) * 4);
    }
    return true;
}

} // namespace testsupport
