// Image files standing in for the texture-file utility library: decoding
// BMP/DIB, JPEG, TGA, PNG and PPM by content, and writing BMP and TGA.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// 32-bit ARGB pixels, rows top first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// Largest width or height decoded by default (the largest texture).
enum { IMAGE_MAX_DIMENSION = 16384 };

// Decodes an image file held in memory; false (and a reason) when it cannot.
// Images wider or taller than maxDimension are refused before decoding.
bool ImageDecode(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr,
                 int maxDimension = IMAGE_MAX_DIMENSION);
// Writes a 32-bit BMP.
bool ImageWriteBmp(const char* path, const Image& img);
// Writes an uncompressed 32-bit TGA.
bool ImageWriteTga(const char* path, const Image& img);

// A tangent-space normal map of the image's luminance used as a height field
// (neighbours wrap at the edges). Each normal n is stored as
// 255 * (n + 1) / 2 in red (x), green (y) and blue (z), alpha opaque.
bool ImageNormalMap(const Image& src, float amplitude, Image& out);

} // namespace plat
