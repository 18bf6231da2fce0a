// Writing .jaz images: the colour as a baseline JPEG, the alpha channel as
// (count, alpha) runs over the pixels in reading order (runs continue over
// row ends), both wrapped in one zlib stream behind a 9-byte header
// (method 1, compressed length, payload length; little-endian).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace formats {

// Compresses 8-bit samples, rows top first, with 1 (grey) or 3 (red, green,
// blue) components per pixel.
bool JpegCompress(const uint8_t* samples, int width, int height, int components, int quality,
                  std::vector<uint8_t>& out);

// Alpha runs of ARGB pixels; at most 255 pixels per run. Trailing opaque
// pixels are left out: the decoder gives uncovered pixels alpha 255.
std::vector<uint8_t> JazAlphaRuns(const uint32_t* argb, size_t count);

// Wraps a JPEG image and alpha run bytes in the container.
bool JazPack(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& alphaRuns,
             std::vector<uint8_t>& out);

// ARGB pixels, rows top first, to a whole .jaz file.
bool JazEncode(const uint32_t* argb, int width, int height, int quality, std::vector<uint8_t>& out);

} // namespace formats
