#include "plat_image.h"
#include "plat_fs.h"

#include <cstring>

namespace plat {

namespace {
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
} // namespace

bool ImageDecode(const uint8_t*, size_t, Image&, std::string* error) {
    if (error) *error = "no image decoder";
    return false;
}

bool ImageWriteBmp(const char* path, const Image& img) {
    if (img.width <= 0 || img.height <= 0 || img.argb.size() < static_cast<size_t>(img.width) * img.height)
        return false;
    std::vector<uint8_t> b;
    uint32_t pixelBytes = static_cast<uint32_t>(img.width) * img.height * 4;
    b.push_back('B');
    b.push_back('M');
    Put32(b, 54 + pixelBytes);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(img.width));
    Put32(b, static_cast<uint32_t>(img.height)); // bottom-up rows
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, 0); // uncompressed
    Put32(b, pixelBytes);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int y = img.height - 1; y >= 0; --y)
        for (int x = 0; x < img.width; ++x) Put32(b, img.argb[static_cast<size_t>(y) * img.width + x]);
    return WriteFileAtomic(path, b.data(), b.size());
}

bool ImageWriteTga(const char* path, const Image& img) {
    if (img.width <= 0 || img.height <= 0 || img.width > 65535 || img.height > 65535 ||
        img.argb.size() < static_cast<size_t>(img.width) * img.height)
        return false;
    std::vector<uint8_t> b(18, 0);
    b[2] = 2; // uncompressed true colour
    b[12] = img.width & 0xFF;
    b[13] = (img.width >> 8) & 0xFF;
    b[14] = img.height & 0xFF;
    b[15] = (img.height >> 8) & 0xFF;
    b[16] = 32;
    b[17] = 0x28; // 8 alpha bits, top-left origin
    for (uint32_t px : img.argb) Put32(b, px);
    return WriteFileAtomic(path, b.data(), b.size());
}

} // namespace plat
