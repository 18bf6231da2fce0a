// Test helper: keeps a screenshot as a PNG beside its BMP, for a person to
// look at.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/bmp_read.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace testsupport {

inline bool WritePng(const BmpPixels& shot, const std::string& path) {
    std::vector<uint8_t> rgb;
    for (uint32_t p : shot.argb) {
        rgb.push_back(uint8_t(p >> 16));
        rgb.push_back(uint8_t(p >> 8));
        rgb.push_back(uint8_t(p));
    }
    return stbi_write_png(path.c_str(), shot.width, shot.height, 3, rgb.data(), shot.width * 3) != 0;
}

} // namespace testsupport
