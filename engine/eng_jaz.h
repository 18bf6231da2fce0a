// The .jaz image decoder: JPEG colour plus run-length alpha in a zlib stream,
// turned into an uncompressed 32-bit TGA image in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace drusk {

// Largest width or height accepted (the largest texture the device makes).
enum { JAZ_MAX_DIMENSION = 16384 };

// Decodes a whole .jaz file into `tga` (18-byte header, then bottom-up BGRA
// rows). False, with `tga` left empty, for anything malformed or too large.
bool JAZ_Decode(const uint8_t* data, size_t size, std::vector<uint8_t>& tga, int* width, int* height,
                int maxDimension = JAZ_MAX_DIMENSION);

} // namespace drusk
