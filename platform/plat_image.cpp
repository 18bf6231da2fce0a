/*
 * Turns image files held in memory into 32-bit ARGB pixel arrays, choosing a decoder from the
 * leading bytes. JPEG goes through libjpeg, binary PPM/PGM through a parser here, and PNG, BMP and
 * TGA through stb_image, with PNG chunk lengths checked first. Every decoder sizes its output
 * through AllocatePixels, which turns an allocation failure into an error text instead of an
 * exception. The writers build the whole BMP or TGA file in memory, little-endian, and hand it to
 * WriteFileAtomic. ImageNormalMap derives a normal map from an image's luminance.
 */
#include "plat_image.h"
#include "plat_fs.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "jpeg_jump.h"

// Only the formats the texture loader reads; JPEG goes through libjpeg.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_JPEG
#define STBI_NO_GIF
#define STBI_NO_PSD
#define STBI_NO_PIC
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_NO_PNM // ours below: the library mishandles 16-bit samples
// stb refuses any image with a side above this before allocating. The decoders here also apply
// their own, usually smaller, maxDimension.
#define STBI_MAX_DIMENSIONS 65536
#include <stb/stb_image.h>

namespace plat {

namespace {

// Low byte first, the order BMP and TGA headers use for their numbers.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

bool AllocatePixels(Image& out, int width, int height, std::string* error) {
    try {
        // Every pixel starts as opaque black. The product is taken in size_t, so width * height
        // cannot overflow int.
        out.argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    } catch (const std::bad_alloc&) {
        SetError(error, "out of memory");
        return false;
    }
    out.width = width;
    out.height = height;
    return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, Image& out, std::string* error, int maxDimension) {
    jpeg_decompress_struct cinfo;
    plat::JpegJump jerr;
    cinfo.err = plat::JpegJumpInit(jerr);
    // The error manager jumps back here from inside any libjpeg call that fails. The decoder is
    // destroyed and out is emptied in this one place.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out = Image();
        SetError(error, std::string("JPEG: ") + jerr.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    // TRUE makes a file with no image an error, which is reported through the jump above.
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_YCbCr &&
        cinfo.jpeg_color_space != JCS_RGB) {
        jpeg_destroy_decompress(&cinfo);
        SetError(error, "JPEG: unsupported colour space");
        return false;
    }
    // Checked on the header, before any scan is decoded or any pixel memory is taken.
    if (static_cast<int>(cinfo.image_width) > maxDimension ||
        static_cast<int>(cinfo.image_height) > maxDimension) {
        jpeg_destroy_decompress(&cinfo);
        SetError(error, "JPEG: image too large");
        return false;
    }
    // libjpeg converts grayscale and YCbCr to RGB, so every accepted file yields three bytes per
    // pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int width = static_cast<int>(cinfo.output_width);
    int height = static_cast<int>(cinfo.output_height);
    if (cinfo.output_components != 3 || !AllocatePixels(out, width, height, error)) {
        jpeg_destroy_decompress(&cinfo);
        out = Image();
        // ImageDecode cleared error, so an empty text here means AllocatePixels succeeded and the
        // component count was wrong.
        if (error && error->empty()) *error = "JPEG: unexpected output";
        return false;
    }
    // Room for one scanline. The decompressor owns it, and jpeg_destroy_decompress releases it.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * 3, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        // dst is taken before the read because jpeg_read_scanlines advances output_scanline.
        uint32_t* dst = out.argb.data() + static_cast<size_t>(cinfo.output_scanline) * width;
        jpeg_read_scanlines(&cinfo, row, 1);
        const JSAMPLE* p = row[0];
        // The R, G, B bytes become 0xFFRRGGBB.
        for (int x = 0; x < width; ++x, p += 3)
            dst[x] =
                0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t Big32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Walks the chunks of a PNG before the decoder sees them: every chunk must
// lie inside the file (a forged length would make the decoder skip or copy
// far past it). Empty data chunks are dropped from `cleaned`, since the
// decoder copies them from a null buffer; `cleaned` stays empty when none
// are there.
bool CheckPngChunks(const uint8_t* data, size_t size, std::vector<uint8_t>& cleaned, std::string* error) {
    cleaned.clear();
    size_t pos = sizeof(kPngSignature);
    bool emptyData = false;
    // The walk starts just past the signature. The check below compares the length against size -
    // pos - 12 instead of adding, so a length near 2^32 cannot wrap. Example: with 100 bytes and
    // pos at 90, only 10 remain, fewer than the 12 that a chunk header and checksum need.
    while (pos < size) {
        // Length, type, data and check sum, all inside the file.
        if (size - pos < 12 || Big32(data + pos) > size - pos - 12) {
            SetError(error, "PNG: a chunk runs past the end of the file");
            return false;
        }
        uint32_t length = Big32(data + pos);
        if (length == 0 && std::memcmp(data + pos + 4, "IDAT", 4) == 0) emptyData = true;
        bool end = std::memcmp(data + pos + 4, "IEND", 4) == 0;
        pos += 12 + static_cast<size_t>(length);
        // Anything after IEND is left alone and later copied unchanged.
        if (end) break;
    }
    // Without an IEND, the walk stops exactly at size, because every chunk was found to fit.
    if (!emptyData) return true;
    const size_t chunksEnd = pos;
    cleaned.assign(data, data + sizeof(kPngSignature));
    // A second pass over the chunks already checked, copying all but the zero-length IDAT ones.
    for (pos = sizeof(kPngSignature); pos < chunksEnd;) {
        size_t chunk = 12 + static_cast<size_t>(Big32(data + pos));
        if (chunk != 12 || std::memcmp(data + pos + 4, "IDAT", 4) != 0)
            cleaned.insert(cleaned.end(), data + pos, data + pos + chunk);
        pos += chunk;
    }
    cleaned.insert(cleaned.end(), data + chunksEnd, data + size);
    return true;
}

// PNG, BMP/DIB and TGA (which has no signature, so it is tried last).
bool DecodeWithStb(const uint8_t* data, size_t size, Image& out, std::string* error, int maxDimension) {
    // stb takes the length as an int.
    if (size > static_cast<size_t>(INT_MAX)) {
        SetError(error, "image file too large");
        return false;
    }
    std::vector<uint8_t> cleaned;
    if (size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0) {
        if (!CheckPngChunks(data, size, cleaned, error)) return false;
        if (!cleaned.empty()) {
            data = cleaned.data();
            size = cleaned.size();
        }
    }
    int len = static_cast<int>(size);
    int w = 0, h = 0, comp = 0;
    // Reading only the header first lets oversized images be refused before stb allocates their
    // pixels.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        SetError(error, std::string("unknown image format: ") + stbi_failure_reason());
        return false;
    }
    if (w <= 0 || h <= 0 || w > maxDimension || h > maxDimension) {
        SetError(error, "image too large");
        return false;
    }
    stbi_uc* rgba = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!rgba) {
        SetError(error, std::string("cannot decode image: ") + stbi_failure_reason());
        return false;
    }
    // Checked again against what the full decode reported.
    bool ok = w > 0 && h > 0 && w <= maxDimension && h <= maxDimension && AllocatePixels(out, w, h, error);
    if (ok) {
        const stbi_uc* p = rgba;
        for (uint32_t& px : out.argb) {
            // stb gives bytes in R, G, B, A order. They are repacked with A in the top byte, then
            // R, G, B.
            px = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                 static_cast<uint32_t>(p[1]) << 8 | p[2];
            p += 4;
        }
    } else {
        SetError(error, "image too large");
    }
    stbi_image_free(rgba);
    return ok;
}

// Binary PPM (P6) and PGM (P5): a text header of width, height and the
// largest sample value (up to 65535; two bytes per sample above 255), then
// the samples, rows top first.
bool DecodePnm(const uint8_t* data, size_t size, Image& out, std::string* error, int maxDimension) {
    // ImageDecode calls this only after seeing 'P', then '5' or '6', then whitespace, so data
    // holds at least three bytes.
    const int channels = data[1] == '6' ? 3 : 1;
    size_t pos = 2;
    long fields[3] = {};
    for (long& field : fields) {
        // Before each number, skips whitespace and '#' comments (which run to the end of the
        // line), in any number and order.
        for (;;) {
            while (pos < size && std::isspace(data[pos]))
                ++pos;
            if (pos < size && data[pos] == '#') {
                while (pos < size && data[pos] != '\n')
                    ++pos;
                continue;
            }
            break;
        }
        if (pos >= size || !std::isdigit(data[pos])) {
            SetError(error, "PPM: bad header");
            return false;
        }
        field = 0;
        // Stops taking digits once the value passes 65535, so a long run of digits cannot overflow
        // the long.
        while (pos < size && std::isdigit(data[pos]) && field <= 65535)
            field = field * 10 + (data[pos++] - '0');
    }
    const long width = fields[0], height = fields[1], maxValue = fields[2];
    // Exactly one whitespace byte separates the largest sample value from the samples. The first
    // sample may itself be a whitespace byte.
    if (pos >= size || !std::isspace(data[pos]) || maxValue < 1 || maxValue > 65535 || width < 1 ||
        height < 1) {
        SetError(error, "PPM: bad header");
        return false;
    }
    ++pos;
    if (width > maxDimension || height > maxDimension) {
        SetError(error, "PPM: image too large");
        return false;
    }
    const size_t sampleBytes = maxValue > 255 ? 2 : 1;
    // width and height are at most maxDimension here. For example, a 640 by 480 P6 with maximum
    // 65535 needs 640 * 480 * 3 * 2 = 1843200 bytes.
    const size_t need = static_cast<size_t>(width) * height * channels * sampleBytes;
    // pos is at most size here, so the subtraction cannot wrap.
    if (size - pos < need) {
        SetError(error, "PPM: file is truncated");
        return false;
    }
    if (!AllocatePixels(out, static_cast<int>(width), static_cast<int>(height), error)) return false;
    const uint8_t* p = data + pos;
    // Reads one sample, big-endian when two bytes wide, clamps it to maxValue and rescales it to
    // 0..255 with rounding. For maximum 15, a sample of 7 becomes (1785 + 7) / 15 = 119, and 15
    // becomes 255.
    auto sample = [&]() -> uint32_t {
        uint32_t v = sampleBytes == 2 ? (static_cast<uint32_t>(p[0]) << 8 | p[1]) : p[0];
        p += sampleBytes;
        if (v > static_cast<uint32_t>(maxValue)) v = static_cast<uint32_t>(maxValue);
        return (v * 255 + static_cast<uint32_t>(maxValue) / 2) / static_cast<uint32_t>(maxValue);
    };
    for (uint32_t& px : out.argb) {
        uint32_t r = sample();
        // A PGM sample fills all three channels, giving a gray pixel.
        uint32_t g = channels == 3 ? sample() : r;
        uint32_t b = channels == 3 ? sample() : r;
        px = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return true;
}

} // namespace

bool ImageDecode(const uint8_t* data, size_t size, Image& out, std::string* error, int maxDimension) {
    out = Image();
    // Clearing here lets a decoder tell whether a reason has already been set.
    if (error) error->clear();
    if (!data || size == 0) {
        SetError(error, "empty image file");
        return false;
    }
    // The formats with fixed start bytes are checked first. TGA has no signature, so it is left to
    // stb last.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodeJpeg(data, size, out, error, maxDimension);
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) {
        SetError(error, "DDS images are not supported");
        return false;
    }
    // A third byte of whitespace is required, so text such as "P6x" goes to stb instead.
    if (size >= 3 && data[0] == 'P' && (data[1] == '5' || data[1] == '6') && std::isspace(data[2]))
        return DecodePnm(data, size, out, error, maxDimension);
    return DecodeWithStb(data, size, out, error, maxDimension);
}

bool ImageWriteBmp(const char* path, const Image& img) {
    // Refuses empty sizes and pixel vectors shorter than width * height.
    if (img.width <= 0 || img.height <= 0 || img.argb.size() < static_cast<size_t>(img.width) * img.height)
        return false;
    std::vector<uint8_t> b;
    uint32_t pixelBytes = static_cast<uint32_t>(img.width) * img.height * 4;
    b.push_back('B');
    b.push_back('M');
    // The file size is 54 header bytes (a 14-byte file header plus a 40-byte info header) plus 4
    // bytes per pixel, so a 2 by 2 image gives 70.
    Put32(b, 54 + pixelBytes);
    Put32(b, 0);
    // Offset of the pixels from the start of the file.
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
    // A positive height means rows are stored bottom first, so the last row of img is written
    // first. Put32 writes each 0xAARRGGBB value as the bytes B, G, R, A.
    for (int y = img.height - 1; y >= 0; --y)
        for (int x = 0; x < img.width; ++x)
            Put32(b, img.argb[static_cast<size_t>(y) * img.width + x]);
    return WriteFileAtomic(path, b.data(), b.size());
}

bool ImageWriteTga(const char* path, const Image& img) {
    // The TGA header holds each side in two bytes, hence the 65535 limit.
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
    // Rows go top first here because the descriptor byte above sets a top-left origin.
    for (size_t i = 0; i < static_cast<size_t>(img.width) * img.height; ++i)
        Put32(b, img.argb[i]);
    return WriteFileAtomic(path, b.data(), b.size());
}

bool ImageNormalMap(const Image& src, float amplitude, Image& out) {
    int w = src.width, h = src.height;
    if (w <= 0 || h <= 0 || src.argb.size() < static_cast<size_t>(w) * h) return false;
    std::vector<float> height;
    Image result;
    // The result is built separately, so out is left as it was on any failure.
    if (!AllocatePixels(result, w, h, nullptr)) return false;
    try {
        height.resize(static_cast<size_t>(w) * h);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < height.size(); ++i) {
        uint32_t px = src.argb[i];
        float r = static_cast<float>((px >> 16) & 0xFF), g = static_cast<float>((px >> 8) & 0xFF),
              b = static_cast<float>(px & 0xFF);
        // Luminance weights applied to 0..255 channels, giving heights from 0 to 1.
        height[i] = (0.2125f * r + 0.7154f * g + 0.0721f * b) / 255.0f;
    }
    // Adding w or h before the modulo wraps -1 to the last column or row, and w or h to 0. This
    // holds because x and y never step more than one past the image.
    auto at = [&](int x, int y) { return height[static_cast<size_t>((y + h) % h) * w + (x + w) % w]; };
    // Maps -1..1 to 0..255: 0 becomes lround(127.5) = 128, and 1 becomes 255.
    auto encode = [](float v) { return static_cast<uint32_t>(std::lround((v + 1.0f) * 127.5f)); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Central differences of the height field.
            float dx = (at(x + 1, y) - at(x - 1, y)) * 0.5f * amplitude;
            float dy = (at(x, y + 1) - at(x, y - 1)) * 0.5f * amplitude;
            // The unnormalised normal is (-dx, -dy, 1). Dividing by its length makes it unit
            // length, so nz is always positive and blue is always at least 128.
            float len = std::sqrt(dx * dx + dy * dy + 1.0f);
            float nx = -dx / len, ny = -dy / len, nz = 1.0f / len;
            result.argb[static_cast<size_t>(y) * w + x] =
                0xFF000000u | encode(nx) << 16 | encode(ny) << 8 | encode(nz);
        }
    }
    out = std::move(result);
    return true;
}

} // namespace plat
