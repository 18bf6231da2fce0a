// Test helper: a saved screenshot read back and kept beside it as a PNG for
// a person to look at.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "support/bmp_read.h"
#include "support/png_write.h"

namespace testsupport {

// Reads the BMP at `bmp` into `shot`, checks its size and writes the PNG copy.
inline void ReadShotKeepPng(const std::filesystem::path& bmp, int width, int height, BmpPixels& shot) {
    ASSERT_TRUE(ReadBmp32(bmp.string(), shot));
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    EXPECT_TRUE(WritePng(shot, std::filesystem::path(bmp).replace_extension(".png").string()));
}

} // namespace testsupport
