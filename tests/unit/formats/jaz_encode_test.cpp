/*
 * Tests the JAZ helpers: alpha run-length coding, the container that wraps a zlib-compressed
 * payload of JPEG plus runs, and the refusal of unusable input.
 */
#include <gtest/gtest.h>

#include "formats/jaz_encode.h"

#include <zlib.h>

namespace {

// Reads a little-endian 32-bit value.
uint32_t U32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

TEST(JazEncode, AlphaRunsAreCappedAndTrailingOpaquePixelsLeftOut) {
    std::vector<uint32_t> px(600, 0x00FFFFFFu);
    px.insert(px.end(), {0x80000000u, 0xFF000000u, 0x80000000u, 0xFF000000u, 0xFF000000u});
    // Pairs of (count, alpha). The 600 transparent pixels split into runs of 255, 255 and 90. Then
    // come single runs of 0x80, 0xFF and 0x80. The two trailing opaque pixels produce nothing.
    std::vector<uint8_t> expect = {255, 0, 255, 0, 90, 0, 1, 0x80, 1, 255, 1, 0x80};
    EXPECT_EQ(formats::JazAlphaRuns(px.data(), px.size()), expect);
    std::vector<uint32_t> opaque(10, 0xFF123456u);
    EXPECT_TRUE(formats::JazAlphaRuns(opaque.data(), opaque.size()).empty());
}

TEST(JazEncode, ContainerLayout) {
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 1, 2, 3}, runs = {4, 5};
    std::vector<uint8_t> jaz;
    ASSERT_TRUE(formats::JazPack(jpeg, runs, jaz));
    ASSERT_GT(jaz.size(), 9u);
    EXPECT_EQ(jaz[0], 1);
    // Byte 0 is 1. Bytes 1–4 hold the compressed length, which is everything after the 9-byte
    // head. Bytes 5–8 hold the uncompressed length: a 4-byte JPEG size, 5 JPEG bytes and 2 run
    // bytes give 11.
    EXPECT_EQ(U32(&jaz[1]), jaz.size() - 9);
    EXPECT_EQ(U32(&jaz[5]), 4u + 5 + 2);
    std::vector<uint8_t> payload(U32(&jaz[5]));
    uLongf len = payload.size();
    ASSERT_EQ(uncompress(payload.data(), &len, &jaz[9], U32(&jaz[1])), Z_OK);
    // The payload is the JPEG length, then the JPEG bytes, then the alpha runs.
    EXPECT_EQ(payload, (std::vector<uint8_t>{5, 0, 0, 0, 0xFF, 0xD8, 1, 2, 3, 4, 5}));
}

TEST(JazEncode, RefusesBadInput) {
    std::vector<uint8_t> out;
    uint8_t px[3] = {};
    // A component count of 2, a zero width and null pixels are each refused, and the output stays
    // empty.
    EXPECT_FALSE(formats::JpegCompress(px, 1, 1, 2, 90, out));
    EXPECT_FALSE(formats::JpegCompress(px, 0, 1, 3, 90, out));
    EXPECT_FALSE(formats::JazEncode(nullptr, 1, 1, 90, out));
    EXPECT_TRUE(out.empty());
}

} // namespace
