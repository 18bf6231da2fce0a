// Test helper: a saved screenshot read back and kept beside it as a PNG for
// a person to look at.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/bmp_read.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace testsupport {

// Reads the BMP at `bmp` into `shot`, checks its size and writes the PNG copy.
inline void ReadShotKeepPng(const std::filesystem::path& bmp, int width, int height, BmpPixels& shot) {
    ASSERT_TRUE(ReadBmp32(bmp.string(), shot));
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    std::vector<uint8_t> rgb;
    for (uint32_t p : shot.argb) {
        rgb.push_back(uint8_t(p >> 16));
        rgb.push_back(uint8_t(p >> 8));
        rgb.push_back(uint8_t(p));
    }
    const std::filesystem::path png = std::filesystem::path(bmp).replace_extension(".png");
    EXPECT_TRUE(stbi_write_png(png.c_str(), width, height, 3, rgb.data(), width * 3));
}

} // namespace testsupport
