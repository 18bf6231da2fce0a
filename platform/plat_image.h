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

// Decodes an image file held in memory; false (and a reason) when it cannot.
bool ImageDecode(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr);
// Writes a 32-bit BMP.
bool ImageWriteBmp(const char* path, const Image& img);
// Writes an uncompressed 32-bit TGA.
bool ImageWriteTga(const char* path, const Image& img);

} // namespace plat
