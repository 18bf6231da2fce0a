#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/snd_ogg.h"
#include "snd_fixtures.h"

namespace {

unsigned char* Hold(const std::vector<uint8_t>& file) {
    auto* buf = static_cast<unsigned char*>(std::malloc(file.size() + 8));
    std::memcpy(buf + 8, file.data(), file.size());
    return buf;
}

TEST(OggExperiment, WrapBehaviour) {
    auto pcm = sndtest::Tone(20000, 2, 44100);
    auto file = sndtest::EncodeOgg(pcm, 2, 44100);
    OggMemStream s{};
    ASSERT_TRUE(OGG_OpenMemory(&s, Hold(file), int(file.size())));
    std::vector<int16_t> out(200000);
    size_t got = 0;
    int zeros = 0;
    while (got + 8192 < out.size()) {
        if (getenv("SEEKLOOP") && s.pcmPosition >= s.pcmTotal) OGG_SeekPcm(&s, 0);
        int want = 4096;
        if (getenv("SEEKLOOP")) want = int(std::min<int64_t>(want, (s.pcmTotal - s.pcmPosition) * 4));
        int n = OGG_ReadPcm(&s, out.data() + got, want);
        if (n == 0) {
            printf("zero read at frame %zu\n", got / 2);
            if (++zeros > 5) break;
            continue;
        }
        got += size_t(n) / 2;
    }
    printf("total frames %lld, decoded %zu frames\n", (long long)s.pcmTotal, got / 2);
    size_t T = size_t(s.pcmTotal) * 2;
    int diffs = 0;
    size_t first = 0;
    for (size_t i = 0; i < T && T + i < got; ++i)
        if (out[i] != out[T + i]) {
            if (!diffs) first = i;
            ++diffs;
        }
    printf("diffs %d first at %zu\n", diffs, first / 2);
    OGG_Close(&s);
}

} // namespace
