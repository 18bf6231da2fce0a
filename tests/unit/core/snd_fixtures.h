// Sound fixtures made by the tests themselves: Ogg Vorbis through
// libvorbisenc, RIFF WAV by hand, and tone generators.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/datagen/ogg_encode.h"

namespace sndtest {

// A sine tone, interleaved when stereo (the right channel a fifth higher).
inline std::vector<int16_t> Tone(int frames, int channels, int rate, double hz = 440.0, double amp = 8000.0) {
    std::vector<int16_t> v(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            v[static_cast<size_t>(i * channels + c)] =
                int16_t(std::lround(amp * std::sin(2.0 * M_PI * hz * (c ? 1.5 : 1.0) * i / rate)));
    return v;
}

inline std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& pcm, int channels, int rate,
                                      float quality = 0.4f) {
    std::vector<float> samples(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        samples[i] = pcm[i] / 32768.0f;
    std::vector<uint8_t> out;
    datagen::OggEncode(samples.data(), pcm.size() / channels, channels, rate, quality, 12345, out);
    return out;
}

// The file with the granule position (stream length in frames) of its last
// page replaced, the page checksum made good again: a header that claims
// another length than the audio it holds.
inline std::vector<uint8_t> WithLastGranule(std::vector<uint8_t> file, int64_t granule) {
    size_t last = std::string::npos;
    for (size_t i = 0; i + 27 <= file.size(); ++i)
        if (std::memcmp(&file[i], "OggS", 4) == 0) last = i;
    if (last == std::string::npos) return file;
    uint8_t* h = &file[last];
    for (int b = 0; b < 8; ++b)
        h[6 + b] = uint8_t(uint64_t(granule) >> (8 * b));
    std::memset(h + 22, 0, 4);
    ogg_page page;
    page.header = h;
    page.header_len = 27 + h[26];
    page.body = h + page.header_len;
    page.body_len = long(file.size() - last) - page.header_len;
    ogg_page_checksum_set(&page);
    return file;
}

inline void PutU16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    PutU16(v, x & 0xFFFF);
    PutU16(v, x >> 16);
}

// A RIFF WAV; dataLength overrides the "data" chunk's length field.
inline std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& pcm, int channels, int rate, int bits,
                                    int formatTag = 1, int64_t dataLength = -1) {
    std::vector<uint8_t> v;
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    PutU32(v, uint32_t(36 + pcm.size()));
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(v, 16);
    PutU16(v, uint32_t(formatTag));
    PutU16(v, uint32_t(channels));
    PutU32(v, uint32_t(rate));
    PutU32(v, uint32_t(rate * channels * bits / 8));
    PutU16(v, uint32_t(channels * bits / 8));
    PutU16(v, uint32_t(bits));
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    PutU32(v, dataLength >= 0 ? uint32_t(dataLength) : uint32_t(pcm.size()));
    v.insert(v.end(), pcm.begin(), pcm.end());
    return v;
}

inline std::vector<uint8_t> Bytes(const std::vector<int16_t>& s) {
    std::vector<uint8_t> b(s.size() * 2);
    std::memcpy(b.data(), s.data(), b.size());
    return b;
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace sndtest
