/*
 * Checks that plat::ImageDecode recognises each format by its content and returns the source's
 * ARGB pixels. TGA and BMP bytes come from the platform writers through a temporary file, PNG from
 * stb_image_write in memory, and PPM, PGM and JPEG bytes are built directly. Refusals must leave
 * the output empty and put a reason naming the problem in the error text. Further tests check that
 * forged PNG chunk lengths are refused, and that ImageNormalMap's normals lean the right way.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "formats/jaz_encode.h"
#include "platform/plat_fs.h"
#include "platform/plat_image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Builds a w×h image whose pixels vary in every channel, alpha included. Pixel i gets alpha 40 +
// 13·i (truncated to 8 bits) and red, green, blue of 3·i, 5·i, 7·i; pixel 1 is 0x35030507. The
// uint32_t arithmetic wraps, so larger images carry between channels, which only adds variety.
plat::Image Pattern(int w, int h) {
    plat::Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i)
        img.argb.push_back(0x01000000u * (40 + i * 13) + 0x00030507u * i);
    return img;
}

// The pid in the name keeps parallel test processes from sharing a file. Failures are EXPECTs
// rather than ASSERTs, so the caller still gets whatever bytes were read, possibly none, and the
// temp file is removed either way.
std::vector<uint8_t> FileBytes(bool (*writer)(const char*, const plat::Image&), const plat::Image& img) {
    std::string path = testing::TempDir() + std::to_string(getpid()) + "_codec.tmp";
    EXPECT_TRUE(writer(path.c_str(), img));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::ReadWholeFile(path.c_str(), bytes));
    std::remove(path.c_str());
    return bytes;
}

// stb callback: ctx is the vector handed to stbi_write_png_to_func, and each call appends one
// piece of the encoded stream.
void AppendPng(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// Reorders ARGB into the R, G, B, A byte order stb expects; 4 components, row stride width·4.
std::vector<uint8_t> PngBytes(const plat::Image& img) {
    std::vector<uint8_t> rgba;
    for (uint32_t px : img.argb)
        rgba.insert(rgba.end(), {uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px), uint8_t(px >> 24)});
    std::vector<uint8_t> out;
    EXPECT_TRUE(
        stbi_write_png_to_func(AppendPng, &out, img.width, img.height, 4, rgba.data(), img.width * 4));
    return out;
}

TEST(ImageCodecs, LosslessFormatsDecodeByContent) {
    plat::Image img = Pattern(5, 3);
    // PPM has no alpha channel, so its expectation is the pattern with alpha forced to 0xFF.
    plat::Image opaque = img;
    for (auto& px : opaque.argb)
        px |= 0xFF000000u;
    // Binary PPM header for 5×3 at max value 255, followed by the RGB triples.
    std::string ppmText = "P6\n5 3\n255\n";
    std::vector<uint8_t> ppm(ppmText.begin(), ppmText.end());
    for (uint32_t px : opaque.argb)
        ppm.insert(ppm.end(), {uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px)});
    // 16-bit grey with a comment in the header: samples scale to 8 bits.
    std::string pgmText = "P5\n# grey\n2 1\n65535\n";
    std::vector<uint8_t> pgm16(pgmText.begin(), pgmText.end());
    // Two big-endian 16-bit samples: 0xFFFF scales to 0xFF and 0x8000 to 0x80, matching the grey
    // pixels expected below.
    pgm16.insert(pgm16.end(), {0xFF, 0xFF, 0x80, 0x00});
    plat::Image grey;
    grey.width = 2;
    grey.height = 1;
    grey.argb = {0xFFFFFFFFu, 0xFF808080u};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // A reference, which works because every image it names lives for the whole test.
        const plat::Image& expect;
    } cases[] = {
        {"tga", FileBytes(plat::ImageWriteTga, img), img},
        {"bmp", FileBytes(plat::ImageWriteBmp, img), img},
        {"png", PngBytes(img), img},
        {"ppm", ppm, opaque},
        {"16-bit pgm", pgm16, grey},
    };
    for (const auto& c : cases) {
        plat::Image out;
        std::string error;
        // An ASSERT here stops at the first format that fails; c.what names it in the message.
        ASSERT_TRUE(plat::ImageDecode(c.bytes.data(), c.bytes.size(), out, &error))
            << c.what << ": " << error;
        EXPECT_EQ(out.width, c.expect.width) << c.what;
        EXPECT_EQ(out.height, c.expect.height) << c.what;
        EXPECT_EQ(out.argb, c.expect.argb) << c.what;
    }
}

// Uniform 16×8 sources, RGB and single-channel, are compressed at quality 100. JPEG is lossy, so
// each decoded channel may be off by 3. The expected colours are the sources packed as ARGB: 200,
// 40, 90 gives 0xC8285A. Grey 77 (0x4D) fills R, G and B equally.
TEST(ImageCodecs, JpegColourAndGreyDecodeOpaque) {
    std::vector<uint8_t> rgb, grey;
    for (int i = 0; i < 16 * 8; ++i) {
        rgb.insert(rgb.end(), {200, 40, 90});
        grey.push_back(77);
    }
    for (auto [samples, comps, want] :
         {std::tuple{&rgb, 3, 0xFFC8285Au}, std::tuple{&grey, 1, 0xFF4D4D4Du}}) {
        std::vector<uint8_t> jpeg;
        ASSERT_TRUE(formats::JpegCompress(samples->data(), 16, 8, comps, 100, jpeg));
        plat::Image out;
        ASSERT_TRUE(plat::ImageDecode(jpeg.data(), jpeg.size(), out));
        ASSERT_EQ(out.argb.size(), 128u);
        for (uint32_t px : out.argb) {
            EXPECT_EQ(px >> 24, 0xFFu);
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(int((px >> shift) & 0xFF), int((want >> shift) & 0xFF), 3);
        }
    }
}

TEST(ImageCodecs, RefusalsSayWhy) {
    // A DDS header padded to 128 bytes: the message must name DDS, not report an unknown format.
    std::vector<uint8_t> dds = {'D', 'D', 'S', ' ', 124, 0, 0, 0};
    dds.resize(128);
    std::vector<uint8_t> junk(64, 0x11);
    // A JPEG start marker and an APP0 segment head with nothing after it, so the data is
    // recognised as JPEG but holds no image.
    std::vector<uint8_t> cutJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    // 40×2 is valid on its own; only the maxDimension of 32 passed in that case refuses it.
    auto big = FileBytes(plat::ImageWriteTga, Pattern(40, 2));
    // A 2×2 image at max value 65535 needs 2·2·3·2 = 24 sample bytes, but only 3 follow the
    // header.
    std::string shortPpm = "P6 2 2 65535 \x01\x02\x03";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int maxDimension;
        const char* reason;
    } cases[] = {
        {"dds", dds, 16384, "DDS"},
        {"junk", junk, 16384, "unknown image format"},
        {"empty", {}, 16384, "empty"},
        {"jpeg without image", cutJpeg, 16384, "JPEG"},
        {"larger than allowed", big, 32, "too large"},
        {"ppm cut short", std::vector<uint8_t>(shortPpm.begin(), shortPpm.end()), 16384, "truncated"},
        {"ppm without sizes", {'P', '6', '\n', '#'}, 16384, "bad header"},
    };
    for (const auto& c : cases) {
        plat::Image out;
        std::string error;
        EXPECT_FALSE(plat::ImageDecode(c.bytes.data(), c.bytes.size(), out, &error, c.maxDimension))
            << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // A refused decode must not leave half-filled pixels behind.
        EXPECT_TRUE(out.argb.empty()) << c.what;
    }
}

TEST(ImageCodecs, PngChunksMustLieInsideTheFile) {
    const plat::Image img = Pattern(5, 3);
    const std::vector<uint8_t> png = PngBytes(img);
    // The first chunk after the signature is IHDR; its length field is forged.
    std::vector<uint8_t> forged = png;
    // Byte 8 is the high byte of IHDR's big-endian length, so 0x7F makes the chunk claim over two
    // billion bytes.
    forged[8] = 0x7F;
    std::vector<uint8_t> headerOnly(png.begin(), png.begin() + 16); // signature and a chunk head
    headerOnly[8] = 0x7F;
    // An empty data chunk before the real one: same picture.
    std::vector<uint8_t> emptyIdat = png;
    // Walks the chunks from just past the 8-byte signature. A chunk is a 4-byte length, a 4-byte
    // type, its data and a 4-byte CRC, so the next one starts 12 + length bytes further on.
    size_t idat = 8;
    while (std::memcmp(&png[idat + 4], "IDAT", 4) != 0)
        idat += 12 + (size_t(png[idat]) << 24 | size_t(png[idat + 1]) << 16 | size_t(png[idat + 2]) << 8 |
                      png[idat + 3]);
    // A zero-length IDAT chunk with its CRC, inserted just before the first real IDAT; the decoder
    // must skip it and still produce the same pixels.
    const uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    emptyIdat.insert(emptyIdat.begin() + long(idat), empty, empty + 12);

    // Whether the claimed length overruns the file or the data simply stops after the chunk head,
    // the refusal must be the same chunk-bounds message.
    for (const auto& bytes : {forged, headerOnly}) {
        plat::Image out;
        std::string error;
        EXPECT_FALSE(plat::ImageDecode(bytes.data(), bytes.size(), out, &error));
        EXPECT_NE(error.find("PNG: a chunk runs past the end"), std::string::npos) << error;
    }
    plat::Image out;
    ASSERT_TRUE(plat::ImageDecode(emptyIdat.data(), emptyIdat.size(), out));
    EXPECT_EQ(out.argb, img.argb);
}

TEST(ImageCodecs, NormalMapFollowsTheLuminanceSlope) {
    // Brightness rises to the right (wrapping at the edge): inner normals lean
    // left (red below the middle), none lean up or down.
    plat::Image ramp;
    ramp.width = 4;
    ramp.height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            ramp.argb.push_back(0xFF000000u | 0x010101u * (x * 80));
    plat::Image n;
    ASSERT_TRUE(plat::ImageNormalMap(ramp, 1.0f, n));
    ASSERT_EQ(n.argb.size(), 8u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint32_t px = n.argb[y * 4 + x];
            int red = (px >> 16) & 0xFF, green = (px >> 8) & 0xFF, blue = px & 0xFF;
            EXPECT_EQ(px >> 24, 0xFFu);
            EXPECT_EQ(green, 128);
            if (x == 1 || x == 2) {
                EXPECT_LT(red, 128);
            } else {
                EXPECT_GT(red, 128); // the wrap is a drop
            }
            EXPECT_GT(blue, 128);
        }
    }
    // An image with no pixels is refused.
    plat::Image empty;
    EXPECT_FALSE(plat::ImageNormalMap(empty, 1.0f, n));
}

} // namespace
