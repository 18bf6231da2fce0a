// The .jaz decoder. Container: method byte (1), compressed length C, payload
// length R, then a zlib stream inflating to the payload: JPEG length J, the
// JPEG image, then (count, alpha) run pairs over the pixels in reading order.
// Output: an uncompressed 32-bit TGA, bottom row first.
//
// Every length in the file is checked against the bytes that are really
// there; a file that lies about one fails instead of reading past a buffer.
#include "eng_jaz.h"

#include <cstring>
#include <new>

#include <jerror.h>
#include <zlib.h>

#include "../platform/jpeg_jump.h"

namespace drusk {

namespace {

constexpr size_t kTgaHeader = 18;
constexpr size_t kStagingSize = 4096;
// Deflate cannot expand data by more than about 1032:1, so a payload length
// beyond that bound can never be filled from the compressed bytes.
constexpr uint64_t kMaxInflateRatio = 1032;

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Memory source: hands the JPEG bytes to libjpeg through a staging buffer;
// past the end it delivers an end-of-image marker so truncated data still
// decodes (the missing rows are filled by the library).
struct JazSource {
    jpeg_source_mgr pub;
    const uint8_t* data;
    size_t size;
    size_t pos;
    JOCTET* staging;
    bool delivered;
};

void SourceInit(j_decompress_ptr cinfo) {
    reinterpret_cast<JazSource*>(cinfo->src)->delivered = false;
}

boolean SourceFill(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<JazSource*>(cinfo->src);
    size_t n = src->size - src->pos;
    if (n > kStagingSize) n = kStagingSize;
    if (n == 0) {
        if (!src->delivered) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->staging[0] = 0xFF;
        src->staging[1] = JPEG_EOI;
        n = 2;
    } else {
        std::memcpy(src->staging, src->data + src->pos, n);
        src->pos += n;
    }
    src->pub.next_input_byte = src->staging;
    src->pub.bytes_in_buffer = n;
    src->delivered = true;
    return TRUE;
}

void SourceSkip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* pub = cinfo->src;
    size_t n = static_cast<size_t>(count);
    while (n > pub->bytes_in_buffer) {
        n -= pub->bytes_in_buffer;
        SourceFill(cinfo);
    }
    pub->next_input_byte += n;
    pub->bytes_in_buffer -= n;
}

void SourceTerm(j_decompress_ptr) {}

void UseJazSource(j_decompress_ptr cinfo, const uint8_t* data, size_t size) {
    auto* src = static_cast<JazSource*>((*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo),
                                                                   JPOOL_PERMANENT, sizeof(JazSource)));
    src->staging = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kStagingSize));
    src->data = data;
    src->size = size;
    src->pos = 0;
    src->delivered = false;
    src->pub.init_source = SourceInit;
    src->pub.fill_input_buffer = SourceFill;
    src->pub.skip_input_data = SourceSkip;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = SourceTerm;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo->src = &src->pub;
}

// Decodes the JPEG straight into the TGA pixel area (header left zero):
// scanline n from the top lands in row height - n from the bottom, as BGRA
// with alpha 255.
bool DecodeJpegIntoTga(const uint8_t* jpeg, size_t size, std::vector<uint8_t>& tga, int* width, int* height,
                       int maxDimension) {
    jpeg_decompress_struct cinfo;
    plat::JpegJump jerr;
    cinfo.err = plat::JpegJumpInit(jerr);
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        tga.clear();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    UseJazSource(&cinfo, jpeg, size);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width > static_cast<JDIMENSION>(maxDimension) ||
        cinfo.image_height > static_cast<JDIMENSION>(maxDimension) || cinfo.image_width > 0xFFFF ||
        cinfo.image_height > 0xFFFF) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const size_t w = cinfo.output_width, h = cinfo.output_height;
    bool ok = cinfo.output_components == 3;
    if (ok) {
        try {
            tga.assign(kTgaHeader + 4 * w * h, 0);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (!ok) {
        jpeg_destroy_decompress(&cinfo);
        tga.clear();
        return false;
    }
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(w * 3), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            tga.clear();
            return false;
        }
        uint8_t* dst = tga.data() + kTgaHeader + (h - cinfo.output_scanline) * w * 4;
        const JSAMPLE* src = row[0];
        for (size_t x = 0; x < w; ++x, src += 3, dst += 4) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

void WriteTgaHeader(uint8_t* p, int width, int height) {
    std::memset(p, 0, kTgaHeader);
    p[2] = 2; // uncompressed true colour
    p[12] = static_cast<uint8_t>(width);
    p[13] = static_cast<uint8_t>(width >> 8);
    p[14] = static_cast<uint8_t>(height);
    p[15] = static_cast<uint8_t>(height >> 8);
    p[16] = 32;
    p[17] = 8; // eight alpha bits, origin at the bottom left
}

// Walks the pixels from the top image row (last in memory) down; a pair with
// count 0 gives nothing. Pixels past the last run keep alpha 255. A pair cut
// in half by the end of the payload fails.
bool ApplyAlphaRuns(const uint8_t* run, const uint8_t* end, uint8_t* pixels, int width, int height) {
    uint32_t left = 0;
    uint8_t alpha = 255;
    for (int row = height - 1; row >= 0; --row) {
        uint8_t* px = pixels + static_cast<size_t>(row) * width * 4;
        for (int x = 0; x < width; ++x, px += 4) {
            while (left == 0) {
                if (run == end) return true;
                if (end - run < 2) return false;
                left = run[0];
                alpha = run[1];
                run += 2;
            }
            px[3] = alpha;
            --left;
        }
    }
    return true;
}

} // namespace

bool JAZ_Decode(const uint8_t* data, size_t size, std::vector<uint8_t>& tga, int* width, int* height,
                int maxDimension) {
    tga.clear();
    if (!data || size < 9 || data[0] != 1) return false;
    const uint32_t compressed = ReadU32(data + 1);
    const uint32_t payloadSize = ReadU32(data + 5);
    if (compressed > size - 9 || payloadSize < 4 ||
        payloadSize > static_cast<uint64_t>(compressed) * kMaxInflateRatio + 64)
        return false;

    std::vector<uint8_t> payload;
    try {
        payload.resize(payloadSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uLongf inflated = payloadSize;
    int rc = uncompress(payload.data(), &inflated, data + 9, compressed);
    // A stream that ends short of the stated length fails like a broken one.
    if ((rc != Z_OK && rc != Z_STREAM_END && rc != Z_NEED_DICT) || inflated != payloadSize) return false;

    const uint32_t jpegSize = ReadU32(payload.data());
    if (jpegSize > payloadSize - 4) return false;
    int w = 0, h = 0;
    if (!DecodeJpegIntoTga(payload.data() + 4, jpegSize, tga, &w, &h, maxDimension)) return false;
    WriteTgaHeader(tga.data(), w, h);
    const uint8_t* runs = payload.data() + 4 + jpegSize;
    if (!ApplyAlphaRuns(runs, payload.data() + payloadSize, tga.data() + kTgaHeader, w, h)) {
        tga.clear();
        return false;
    }
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

} // namespace drusk
