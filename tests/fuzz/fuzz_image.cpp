// The image loaders (BMP, JPEG, TGA, PNG, PPM chosen by content). The first
// byte picks raw input or a valid sample of one format patched with the input.
#include "formats/jaz_encode.h"
#include "platform/plat_fs.h"
#include "platform/plat_image.h"
#include "tests/support/temp_files.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// One valid encoding per format, built once in LLVMFuzzerInitialize and only read afterwards, in
// the order TGA, BMP, PNG, JPEG, PPM.
std::vector<std::vector<uint8_t>> g_samples;

// Callback for stb's writer: each chunk it emits is appended to the vector passed as ctx, so the
// PNG ends up whole in memory.
void Append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// The TGA and BMP writers only write files, so the image goes through a temporary file that is
// read back and removed. The pid in the name keeps parallel fuzzing processes apart, and a failed
// write gives an empty vector.
std::vector<uint8_t> Written(bool (*writer)(const char*, const plat::Image&), const plat::Image& img) {
    std::string path = testsupport::TempRoot() + "/fuzz_image_" + std::to_string(getpid());
    std::vector<uint8_t> bytes;
    if (writer(path.c_str(), img)) plat::ReadWholeFile(path.c_str(), bytes);
    std::remove(path.c_str());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::Image img;
    img.width = 12;
    img.height = 7;
    std::vector<uint8_t> rgb, rgba;
    for (int i = 0; i < img.width * img.height; ++i) {
        // Each pixel's value depends on its index. The same packed ARGB value is split into the
        // RGB rows for the JPEG and PPM samples and the RGBA rows for PNG, with alpha taken from
        // the top byte.
        uint32_t px = static_cast<uint32_t>(i * 0x9E3779B9u);
        img.argb.push_back(px);
        rgb.insert(rgb.end(), {uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px)});
        rgba.insert(rgba.end(), {uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px), uint8_t(px >> 24)});
    }
    g_samples.push_back(Written(plat::ImageWriteTga, img));
    g_samples.push_back(Written(plat::ImageWriteBmp, img));
    std::vector<uint8_t> png, jpeg;
    stbi_write_png_to_func(Append, &png, img.width, img.height, 4, rgba.data(), img.width * 4);
    g_samples.push_back(png);
    formats::JpegCompress(rgb.data(), img.width, img.height, 3, 75, jpeg);
    g_samples.push_back(jpeg);
    // The header's size must match img (12 x 7, maxval 255); the raw RGB rows follow it.
    std::string ppm = "P6\n12 7\n255\n";
    std::vector<uint8_t> ppmBytes(ppm.begin(), ppm.end());
    ppmBytes.insert(ppmBytes.end(), rgb.begin(), rgb.end());
    g_samples.push_back(ppmBytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> file;
    // Chooses one of the samples, or raw input when pick equals their count. With five samples, a
    // first byte of 11 gives 11 % 6 = 5, which means raw.
    size_t pick = data[0] % (g_samples.size() + 1);
    // Below three bytes there is no patch offset to read, so the bytes after the first are used
    // raw.
    if (pick == g_samples.size() || size < 3) {
        file.assign(data + 1, data + size);
    } else {
        file = g_samples[pick];
        // Two little-endian bytes give the patch offset. For example, 0x10 and 0x01 give 272,
        // taken modulo the sample's length; n then stops the copy at the sample's end, so its size
        // never changes.
        size_t at = (data[1] | data[2] << 8) % file.size();
        size_t n = std::min(size - 3, file.size() - at);
        std::memcpy(file.data() + at, data + 3, n);
    }
    plat::Image img;
    std::string error;
    // With a cap of 512, an accepted image must fit within it and hold exactly one pixel per width
    // × height. A refused one must explain itself in error.
    if (plat::ImageDecode(file.data(), file.size(), img, &error, 512)) {
        if (img.width <= 0 || img.height <= 0 || img.width > 512 || img.height > 512 ||
            img.argb.size() != static_cast<size_t>(img.width) * img.height)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
