/*
 * Checks drusk::JAZ_Decode, which turns a JAZ file into a 32-bit TGA image in memory. Files are
 * built with the formats encoders or by hand. Container zlib-compresses a payload behind a
 * nine-byte header: a method byte, then the compressed and payload lengths as little-endian 32-bit
 * values. Payload lays out a 4-byte JPEG length, the JPEG, then the alpha run bytes. Each length
 * can be pushed off by a delta. Decode wraps the call, and Decoded::Alpha and Alphas read alpha
 * back in top-down reading order from the bottom-up TGA rows.
 */
#include <gtest/gtest.h>

#include "engine/eng_jaz.h"
#include "formats/jaz_encode.h"

#include <cstdlib>
#include <string>
#include <zlib.h>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// Builds a JPEG of one colour at quality 100, and a failed compress is recorded as a test failure.
std::vector<uint8_t> SolidJpeg(int w, int h, Rgb c, int components = 3) {
    std::vector<uint8_t> samples;
    for (int i = 0; i < w * h; ++i) {
        if (components == 1) {
            // With one component, the green value is used as the grey sample.
            samples.push_back(c.g);
        } else {
            samples.insert(samples.end(), {c.r, c.g, c.b});
        }
    }
    std::vector<uint8_t> jpeg;
    EXPECT_TRUE(formats::JpegCompress(samples.data(), w, h, components, 100, jpeg));
    return jpeg;
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& runs) {
    std::vector<uint8_t> jaz;
    EXPECT_TRUE(formats::JazPack(jpeg, runs, jaz));
    return jaz;
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Writes v little-endian at offset at. b must already be at least at + 4 bytes long.
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A container around any payload, with the lengths free to lie.
std::vector<uint8_t> Container(const std::vector<uint8_t>& payload, int64_t compressedDelta = 0,
                               int64_t payloadDelta = 0) {
    // compressBound gives the worst-case size. compress sets len to the real size, and the buffer
    // is cut to it. The deltas touch only the two stored lengths, never the stream, and the
    // uint32_t casts wrap negative sums.
    uLongf len = compressBound(payload.size());
    std::vector<uint8_t> out(9 + len);
    EXPECT_EQ(compress(out.data() + 9, &len, payload.data(), payload.size()), Z_OK);
    out.resize(9 + len);
    out[0] = 1;
    PutU32(out, 1, static_cast<uint32_t>(len + compressedDelta));
    PutU32(out, 5, static_cast<uint32_t>(payload.size() + payloadDelta));
    return out;
}

std::vector<uint8_t> Payload(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& runs,
                             int64_t jpegDelta = 0) {
    std::vector<uint8_t> p(4);
    PutU32(p, 0, static_cast<uint32_t>(jpeg.size() + jpegDelta));
    p.insert(p.end(), jpeg.begin(), jpeg.end());
    p.insert(p.end(), runs.begin(), runs.end());
    return p;
}

struct Decoded {
    bool ok = false;
    std::vector<uint8_t> tga;
    int width = -1, height = -1;
    // Alpha of image pixel (x, y), y from the top.
    int Alpha(int x, int y) const {
        // TGA rows are stored bottom first after an 18-byte header, four bytes per pixel with
        // alpha last. In a 2×2 image, pixel (0, 0) sits in stored row 1, so its alpha is byte 18 +
        // (1*2 + 0)*4 + 3 = 29.
        return tga[18 + (static_cast<size_t>(height - 1 - y) * width + x) * 4 + 3];
    }
};

Decoded Decode(const std::vector<uint8_t>& jaz, int maxDimension = drusk::JAZ_MAX_DIMENSION) {
    Decoded d;
    d.ok = drusk::JAZ_Decode(jaz.data(), jaz.size(), d.tga, &d.width, &d.height, maxDimension);
    return d;
}

std::vector<int> Alphas(const Decoded& d) {
    std::vector<int> a;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            a.push_back(d.Alpha(x, y));
    return a;
}

TEST(JazDecode, BuildsA32BitTgaBottomRowFirst) {
    // Top half red, bottom half blue: the blue rows come first in memory.
    const int w = 16, h = 16;
    std::vector<uint32_t> argb(w * h);
    // Alpha is x * 16, so it rises from 0 to 240 along each row.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            argb[y * w + x] = (y < 8 ? 0xFF0000u : 0x0000FFu) | (uint32_t(x * 16) << 24);
    std::vector<uint8_t> jaz;
    ASSERT_TRUE(formats::JazEncode(argb.data(), w, h, 100, jaz));
    Decoded d = Decode(jaz);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, w);
    EXPECT_EQ(d.height, h);
    ASSERT_EQ(d.tga.size(), 18u + 4 * w * h);
    // Image type 2, width and height as 16-bit little-endian values, 32 bits per pixel and 8 alpha
    // bits. The origin bit is clear, so rows run from the bottom.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, w, 0, h, 0, 32, 8};
    EXPECT_EQ(std::vector<uint8_t>(d.tga.begin(), d.tga.begin() + 18),
              std::vector<uint8_t>(header, header + 18));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = &d.tga[18 + ((h - 1 - y) * w + x) * 4];
            uint32_t want = argb[y * w + x];
            // Colour goes through JPEG and may drift, hence the tolerance of 8. Alpha comes from
            // the runs and must match exactly. Bytes are blue, green, red, alpha.
            EXPECT_NEAR(px[0], want & 0xFF, 8) << x << "," << y;         // blue
            EXPECT_NEAR(px[2], (want >> 16) & 0xFF, 8) << x << "," << y; // red
            EXPECT_EQ(px[3], want >> 24) << x << "," << y;               // alpha exact
        }
    }
}

TEST(JazDecode, AlphaRuns) {
    // Runs are (count, alpha) byte pairs. {3, 0, 0, 9, 2, 128} over five pixels gives three 0s,
    // nothing for the zero count, then two 128s.
    struct Case {
        const char* what;
        int w, h;
        std::vector<uint8_t> runs;
        std::vector<int> alphas; // reading order
    } cases[] = {
        {"zero-count pair gives nothing", 5, 1, {3, 0, 0, 9, 2, 128}, {0, 0, 0, 128, 128}},
        {"runs continue over row ends", 3, 2, {4, 10, 2, 20}, {10, 10, 10, 10, 20, 20}},
        {"no alpha data", 2, 2, {}, {255, 255, 255, 255}},
        {"uncovered pixels stay opaque", 2, 2, {3, 7}, {7, 7, 7, 255}},
        {"runs past the last pixel are ignored", 2, 1, {255, 1, 255, 2}, {1, 1}},
    };
    for (const auto& c : cases) {
        Decoded d = Decode(Pack(SolidJpeg(c.w, c.h, {10, 200, 30}), c.runs));
        ASSERT_TRUE(d.ok) << c.what;
        EXPECT_EQ(Alphas(d), c.alphas) << c.what;
    }
}

TEST(JazDecode, OnePixelImageIs22Bytes) {
    // 18 header bytes plus one 4-byte pixel, whose alpha byte 21 comes from the run (1, 77).
    Decoded d = Decode(Pack(SolidJpeg(1, 1, {0, 0, 0}), {1, 77}));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.tga.size(), 22u);
    EXPECT_EQ(d.tga[21], 77);
}

TEST(JazDecode, TruncatedJpegDataStillDecodes) {
    std::vector<uint32_t> argb(64 * 64);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
    std::vector<uint8_t> rgb;
    for (uint32_t px : argb)
        rgb.insert(rgb.end(), {uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px)});
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(formats::JpegCompress(rgb.data(), 64, 64, 3, 90, jpeg));
    // Half the JPEG is cut off, yet the decode still succeeds and gives the full 64×64 image.
    jpeg.resize(jpeg.size() / 2);
    Decoded d = Decode(Container(Payload(jpeg, {})));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 64);
    EXPECT_EQ(d.tga.size(), 18u + 4 * 64 * 64);
}

TEST(JazDecode, MalformedFilesFailWithoutAnImage) {
    const auto jpeg = SolidJpeg(4, 4, {1, 2, 3});
    // The two run bytes make one pair, so this file decodes.
    const auto good = Container(Payload(jpeg, {2, 9}));
    ASSERT_TRUE(Decode(good).ok);

    auto method2 = good;
    method2[0] = 2;
    auto cut = good;
    // Dropping 5 bytes cuts into the zlib stream while the header still claims the full length.
    cut.resize(cut.size() - 5);
    std::vector<uint8_t> garbageJpeg(200, 0x5A);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty file", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 9)},
        {"method byte 2", method2},
        {"compressed length past the end", Container(Payload(jpeg, {}), 1)},
        {"file cut inside the stream", cut},
        {"payload length larger than the stream", Container(Payload(jpeg, {}), 0, 10)},
        {"payload length smaller than the stream", Container(Payload(jpeg, {}), 0, -1)},
        {"payload length impossible for the stream", Container(Payload(jpeg, {}), 0, 0x7FFFFFFF)},
        {"payload without a JPEG length", Container({1, 0})},
        {"JPEG length past the payload", Container(Payload(jpeg, {}, 1))},
        {"JPEG length zero", Container(Payload({}, {}))},
        {"not a JPEG", Container(Payload(garbageJpeg, {}))},
        {"grey-scale JPEG", Pack(SolidJpeg(4, 4, {9, 9, 9}, 1), {})},
        {"half alpha pair", Container(Payload(jpeg, {2, 9, 1}))},
        {"half pair after a zero-count pair", Container(Payload(jpeg, {0, 1, 5}))},
    };
    // Among these, an odd number of run bytes leaves half a pair and fails, even when a zero-count
    // pair comes first.
    for (const auto& c : cases) {
        Decoded d = Decode(c.file);
        EXPECT_FALSE(d.ok) << c.what;
        // A failed decode leaves the output empty as well as returning false.
        EXPECT_TRUE(d.tga.empty()) << c.what;
    }
    // Images beyond the size limit are refused before any pixel is allocated.
    EXPECT_FALSE(Decode(good, 3).ok);
    EXPECT_TRUE(Decode(good, 4).ok);
}

} // namespace
