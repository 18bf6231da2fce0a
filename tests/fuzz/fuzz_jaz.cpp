// The .jaz decoder. Besides raw files, the first byte can ask for the rest to
// be wrapped in a valid container (to reach the JPEG and alpha code past
// zlib), or for a valid sample file patched with the input.
#include "engine/eng_jaz.h"
#include "formats/jaz_encode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace {

std::vector<uint8_t> g_sample;

std::vector<uint8_t> Wrap(const uint8_t* payload, size_t size) {
    uLongf len = compressBound(size);
    std::vector<uint8_t> out(9 + len);
    compress(out.data() + 9, &len, payload, size);
    out.resize(9 + len);
    out[0] = 1;
    for (int i = 0; i < 4; ++i) {
        out[1 + i] = static_cast<uint8_t>(len >> (8 * i));
        out[5 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    return out;
}

void Check(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> tga;
    int w = 0, h = 0;
    if (drusk::JAZ_Decode(file.data(), file.size(), tga, &w, &h, 256)) {
        if (w <= 0 || h <= 0 || w > 256 || h > 256 || tga.size() != 18 + 4u * w * h) std::abort();
    } else if (!tga.empty()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::vector<uint32_t> argb(16 * 8);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = static_cast<uint32_t>(i * 0x9E3779B9u);
    formats::JazEncode(argb.data(), 16, 8, 80, g_sample);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
    case 0:
        Check(std::vector<uint8_t>(data + 1, data + size));
        break;
    case 1:
        Check(Wrap(data + 1, size - 1));
        break;
    default: {
        // Patch the sample's payload: inflate it, overwrite, wrap again.
        if (size < 3) return 0;
        std::vector<uint8_t> payload(g_sample[5] | g_sample[6] << 8 | g_sample[7] << 16 | g_sample[8] << 24);
        uLongf len = payload.size();
        uncompress(payload.data(), &len, g_sample.data() + 9, g_sample.size() - 9);
        size_t at = (data[1] | data[2] << 8) % payload.size();
        size_t n = std::min(size - 3, payload.size() - at);
        std::memcpy(payload.data() + at, data + 3, n);
        Check(Wrap(payload.data(), payload.size()));
        break;
    }
    }
    return 0;
}
