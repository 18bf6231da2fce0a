/*
 * Builds a .jaz image from ARGB pixels. JazEncode splits each pixel into an RGB triple for
 * JpegCompress and an alpha byte for JazAlphaRuns. JazPack then joins the JPEG bytes and the alpha
 * runs into one payload, deflates it with zlib and writes the 9-byte header in front. Compress
 * drives libjpeg itself and turns a libjpeg error that jumps back through the JpegJump handler
 * into a false result. Each public function clears its output first, so a false result leaves it
 * empty.
 */
#include "jaz_encode.h"

#include <cstdlib>
#include <new>

#include <zlib.h>

#include "platform/jpeg_jump.h"

namespace formats {

namespace {

// Little-endian, low byte first: 0x01020304 becomes 04 03 02 01.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The libjpeg steps for JpegCompress. jpeg_mem_dest has libjpeg malloc *buf, and JpegCompress
// frees it on both paths.
bool Compress(const uint8_t* samples, int width, int height, int components, int quality, unsigned char** buf,
              unsigned long* len) {
    jpeg_compress_struct cinfo;
    plat::JpegJump jerr;
    cinfo.err = plat::JpegJumpInit(jerr);
    // When the error handler set up by JpegJumpInit jumps back through jerr.jump, setjmp returns
    // nonzero here, and the object is destroyed and false returned.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buf, len);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must follow the colour settings. Quality then
    // rescales the tables, and TRUE keeps the values baseline-compatible.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution colour: flat placeholder art has hard colour edges.
    cinfo.comp_info[0].h_samp_factor = 1;
    // With the chroma components at their default factor of 1, setting the luma factors to 1
    // replaces the default 2x2 subsampling with full sampling.
    cinfo.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    // Bytes per row, computed in size_t so width * components cannot overflow int.
    const size_t stride = static_cast<size_t>(width) * components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes non-const rows. next_scanline rises by one per jpeg_write_scanlines call,
        // which ends the loop after the last row.
        JSAMPROW row = const_cast<JSAMPROW>(samples + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

bool JpegCompress(const uint8_t* samples, int width, int height, int components, int quality,
                  std::vector<uint8_t>& out) {
    out.clear();
    // 65500 is libjpeg's largest allowed dimension. Only the grey and RGB layouts are accepted.
    if (!samples || width <= 0 || height <= 0 || width > 65500 || height > 65500 ||
        (components != 1 && components != 3))
        return false;
    unsigned char* buf = nullptr;
    unsigned long len = 0;
    bool ok = Compress(samples, width, height, components, quality, &buf, &len);
    if (ok) out.assign(buf, buf + len);
    // free of a null buf does nothing, so this runs whether or not Compress succeeded.
    std::free(buf);
    return ok;
}

// Example: alphas 0,0,0,128,255,255 are trimmed to 0,0,0,128 and give runs 03 00 01 80. 300
// transparent pixels give FF 00 2D 00, since n stops at 255 so the count fits a byte. All-opaque
// or empty input gives no runs.
std::vector<uint8_t> JazAlphaRuns(const uint32_t* argb, size_t count) {
    while (count > 0 && (argb[count - 1] >> 24) == 255)
        --count;
    std::vector<uint8_t> runs;
    for (size_t i = 0; i < count;) {
        uint8_t alpha = static_cast<uint8_t>(argb[i] >> 24);
        size_t n = 1;
        while (n < 255 && i + n < count && static_cast<uint8_t>(argb[i + n] >> 24) == alpha)
            ++n;
        runs.push_back(static_cast<uint8_t>(n));
        runs.push_back(alpha);
        i += n;
    }
    return runs;
}

bool JazPack(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& alphaRuns,
             std::vector<uint8_t>& out) {
    out.clear();
    // The payload is a u32 JPEG length, the JPEG bytes, then the alpha runs, which fill the rest.
    // It is summed in 64 bits so the u32 check cannot wrap.
    const uint64_t payloadSize = 4 + static_cast<uint64_t>(jpeg.size()) + alphaRuns.size();
    if (payloadSize > 0xFFFFFFFFu) return false;
    std::vector<uint8_t> payload(payloadSize);
    PutU32(payload.data(), static_cast<uint32_t>(jpeg.size()));
    std::copy(jpeg.begin(), jpeg.end(), payload.begin() + 4);
    std::copy(alphaRuns.begin(), alphaRuns.end(), payload.begin() + 4 + jpeg.size());
    // compressBound is deflate's worst case. The 9 header bytes are reserved in front, compress2
    // writes the real size back into `compressed`, and out is trimmed to it.
    uLongf compressed = compressBound(static_cast<uLong>(payloadSize));
    out.resize(9 + compressed);
    if (compress2(out.data() + 9, &compressed, payload.data(), static_cast<uLong>(payloadSize),
                  Z_BEST_COMPRESSION) != Z_OK ||
        compressed > 0xFFFFFFFFu) {
        out.clear();
        return false;
    }
    out.resize(9 + compressed);
    // Method byte 1, then the compressed size and the uncompressed payload size, both
    // little-endian.
    out[0] = 1;
    PutU32(out.data() + 1, static_cast<uint32_t>(compressed));
    PutU32(out.data() + 5, static_cast<uint32_t>(payloadSize));
    return true;
}

// Example: pixels 0x80FF0000 and 0xFF00FF00 give rgb FF 00 00 00 FF 00 and alpha runs 01 80,
// because the opaque second pixel is trimmed.
bool JazEncode(const uint32_t* argb, int width, int height, int quality, std::vector<uint8_t>& out) {
    out.clear();
    if (!argb || width <= 0 || height <= 0) return false;
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint8_t> rgb;
    // resize throws bad_alloc for an image too large to hold as RGB, and that becomes false here.
    try {
        rgb.resize(count * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        rgb[i * 3] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    std::vector<uint8_t> jpeg;
    if (!JpegCompress(rgb.data(), width, height, 3, quality, jpeg)) return false;
    return JazPack(jpeg, JazAlphaRuns(argb, count), out);
}

} // namespace formats
