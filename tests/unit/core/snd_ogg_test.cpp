// The Ogg memory stream: its endless memory file and the decoder over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/snd_ogg.h"
#include "snd_fixtures.h"

namespace {

// Copies the file behind an 8-byte header: the size as a host-order uint32, then a read position
// of 0. The memory-file functions take buf + 8. The caller owns the malloc'd block unless it hands
// it to OGG_OpenMemory.
unsigned char* Hold(const std::vector<uint8_t>& file) {
    auto* buf = static_cast<unsigned char*>(std::malloc(file.size() + 8));
    std::memcpy(buf + 8, file.data(), file.size());
    uint32_t size = uint32_t(file.size()), pos = 0;
    std::memcpy(buf, &size, 4);
    std::memcpy(buf + 4, &pos, 4);
    return buf;
}

// The test reaches the stream's state only through src, which points 8 bytes into the buffer, past
// the size and position words that Hold wrote.
TEST(OggMemFile, ReadsPastTheEndStartOverAndSeeksFollowTheWhence) {
    std::vector<uint8_t> file = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    unsigned char* buf = Hold(file);
    void* src = buf + 8;
    char out[16] = {};
    EXPECT_EQ(OGG_MemRead(out, 1, 4, src), 4u);
    EXPECT_EQ(std::string(out, 4), "0123");
    // The result counts bytes, 6 of the 8 asked for as 4 items of 2, not whole items as fread
    // would.
    EXPECT_EQ(OGG_MemRead(out, 2, 4, src), 6u); // only what is left ...
    EXPECT_EQ(std::string(out, 6), "456789");
    EXPECT_EQ(OGG_MemTell(src), 12); // ... but the position moves by the whole request
    // With the position at 12, past the 10-byte end, the next read starts over at the first byte.
    EXPECT_EQ(OGG_MemRead(out, 1, 3, src), 3u);
    EXPECT_EQ(std::string(out, 3), "012");
    // Each seek starts from where the one before left off: 7, then 7 − 2 = 5, then the end at 10,
    // then a positive offset from the end counting back to 10 − 3 = 7.
    struct Case {
        long offset;
        int whence;
        long tell;
    } cases[] = {{7, SEEK_SET, 7}, {-2, SEEK_CUR, 5}, {0, SEEK_END, 10}, {3, SEEK_END, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(OGG_MemSeek(src, c.offset, c.whence), 1);
        EXPECT_EQ(OGG_MemTell(src), c.tell) << c.offset << " " << c.whence;
    }
    EXPECT_EQ(OGG_MemClose(src), 1);
    std::free(buf);
}

TEST(OggStream, DecodesAToneAndRefusesWhatIsNotOgg) {
    auto pcm = sndtest::Tone(6000, 2, 32000);
    auto file = sndtest::EncodeOgg(pcm, 2, 32000);
    ASSERT_FALSE(file.empty());
    OggMemStream s{};
    ASSERT_TRUE(OGG_OpenMemory(&s, Hold(file), int(file.size())));
    EXPECT_EQ(s.info.channels, 2);
    EXPECT_EQ(s.info.rate, 32000);
    EXPECT_EQ(s.pcmTotal, 6000);
    // Bytes of 16-bit stereo: 6000 frames × 2 channels × 2 bytes.
    EXPECT_EQ(s.totalPcmBytes, 6000u * 4);
    std::vector<int16_t> out(6000 * 2);
    size_t got = 0;
    while (got < out.size()) {
        // The length is passed in bytes and the return counts bytes, so halving it gives samples.
        int n = OGG_ReadPcm(&s, out.data() + got, int((out.size() - got) * 2));
        if (n <= 0) break;
        got += size_t(n) / 2;
    }
    EXPECT_EQ(got, out.size());
    EXPECT_EQ(s.pcmPosition, 6000);
    double err = 0;
    for (size_t i = 0; i < out.size(); ++i)
        err += std::pow(out[i] - pcm[i], 2.0);
    EXPECT_LT(std::sqrt(err / double(out.size())), 300.0); // a 8000-peak tone within lossy coding error
    OGG_SeekPcm(&s, 1000);
    EXPECT_EQ(s.pcmPosition, 1000);
    OGG_Close(&s);
    EXPECT_EQ(s.buffer, nullptr);

    std::vector<uint8_t> junk(4000, 0x5A);
    OggMemStream bad{};
    testing::internal::CaptureStdout();
    // 4000 bytes of 0x5A hold no Ogg page. The open fails and prints its refusal to standard
    // output, and later reads return 0.
    EXPECT_FALSE(OGG_OpenMemory(&bad, Hold(junk), int(junk.size())));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Input does not appear to be an Ogg bitstream.\n");
    int16_t sample;
    EXPECT_EQ(OGG_ReadPcm(&bad, &sample, 2), 0);
    OGG_Close(&bad); // frees the buffer of a failed open
    EXPECT_EQ(bad.buffer, nullptr);
}

} // namespace
