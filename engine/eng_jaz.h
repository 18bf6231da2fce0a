// The .jaz image decoder: JPEG colour plus run-length alpha in a zlib stream,
// turned into an uncompressed 32-bit TGA image in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace drusk {

bool DecodeJaz(const uint8_t* data, size_t size, std::vector<uint8_t>& tga, int* width, int* height);

} // namespace drusk
