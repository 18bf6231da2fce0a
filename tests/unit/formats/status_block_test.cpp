/*
 * Checks the game status file. StatusBlock_Encode writes a StatusBlock into a STATUS_FILE_SIZE
 * file, scrambling each byte according to its position. StatusBlock_Decode must restore it or
 * refuse. A fixture pins the format, and the scramble must be a one-to-one map at every position.
 * StatusBlock_Checksum must change with any single byte and with swaps of neighbouring bytes. A
 * damaged file must leave the destination untouched.
 */
#include <gtest/gtest.h>

#include "formats/status_block.h"
#include "platform/plat_fs.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The contents of tests/fixtures/game_known.cfg.
StatusBlock KnownStatus() {
    // Every field gets a recognisable value; the fixture holds exactly these.
    StatusBlock s{};
    s.questsCompleted = 17;
    s.hardcoreCompleted = 3;
    for (int i = 0; i < STATUS_WEAPONS; ++i)
        s.weaponUses[i] = i * 3 + 1;
    for (int i = 0; i < STATUS_QUESTS; ++i) {
        s.questStarts[i] = 100 + i;
        s.questCompletions[i] = i % 5;
    }
    s.survivalStarts = 11;
    s.rushStarts = 22;
    s.typoStarts = 33;
    s.otherStarts = 44;
    s.playTimeMs = 123456789;
    s.filler[0] = 0x1234;
    s.filler[1] = 0x7fff;
    s.filler[2] = 0;
    s.filler[3] = -2;
    return s;
}

std::vector<uint8_t> Encode(const StatusBlock& s) {
    std::vector<uint8_t> f(STATUS_FILE_SIZE);
    StatusBlock_Encode(s, f.data());
    return f;
}

bool SameBlock(const StatusBlock& a, const StatusBlock& b) {
    // memcmp also compares padding, so both blocks must start zeroed or be filled the same way.
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

TEST(StatusBlock, KnownFileWrittenByEarlierBuildLoads) {
    std::vector<uint8_t> file;
    ASSERT_TRUE(plat::ReadWholeFile(TORVASH_SOURCE_DIR "/tests/fixtures/game_known.cfg", file));
    ASSERT_EQ(file.size(), STATUS_FILE_SIZE);
    StatusBlock loaded{};
    ASSERT_TRUE(StatusBlock_Decode(file.data(), loaded));
    EXPECT_TRUE(SameBlock(loaded, KnownStatus()));
    EXPECT_EQ(loaded.questsCompleted, 17);
    EXPECT_EQ(loaded.playTimeMs, 123456789);
    // And this build still writes the same bytes.
    EXPECT_EQ(Encode(KnownStatus()), file);
}

TEST(StatusBlock, ScrambleIsInvertibleAtEveryPositionAndHidesThePlainBytes) {
    int unchanged = 0;
    for (size_t pos = 0; pos < STATUS_BLOCK_SIZE; ++pos) {
        // Feeding all 256 values with no repeated output proves the scramble at this position is
        // one-to-one. UnscrambleByte must then invert it.
        bool seen[256] = {};
        for (int v = 0; v < 256; ++v) {
            uint8_t s = StatusBlock_ScrambleByte(static_cast<uint8_t>(v), pos);
            EXPECT_FALSE(seen[s]) << "collision at " << pos;
            seen[s] = true;
            ASSERT_EQ(StatusBlock_UnscrambleByte(s, pos), v) << pos;
        }
        // Counts positions where a zero byte would be stored as zero.
        if (StatusBlock_ScrambleByte(0, pos) == 0) ++unchanged;
    }
    // A zero-filled record must not show through as zeros.
    EXPECT_LT(unchanged, 10);
}

TEST(StatusBlock, ChecksumChangesWithAnySingleByteAndWithOrder) {
    std::vector<uint8_t> plain(STATUS_BLOCK_SIZE);
    StatusBlock known = KnownStatus();
    std::memcpy(plain.data(), &known, plain.size());
    const uint32_t base = StatusBlock_Checksum(plain.data(), plain.size());
    for (size_t pos = 0; pos < plain.size(); ++pos) {
        uint8_t original = plain[pos];
        for (int v = 0; v < 256; ++v) {
            if (v == original) continue;
            plain[pos] = static_cast<uint8_t>(v);
            ASSERT_NE(StatusBlock_Checksum(plain.data(), plain.size()), base) << pos << " " << v;
        }
        plain[pos] = original;
    }
    // Swapping two different bytes.
    for (size_t pos = 0; pos + 1 < plain.size(); ++pos) {
        // Swapping equal neighbours changes nothing, so they are skipped.
        if (plain[pos] == plain[pos + 1]) continue;
        std::swap(plain[pos], plain[pos + 1]);
        EXPECT_NE(StatusBlock_Checksum(plain.data(), plain.size()), base) << pos;
        std::swap(plain[pos], plain[pos + 1]);
    }
}

TEST(StatusBlock, EncodeDecodeRoundTripsEveryField) {
    StatusBlock s{};
    uint8_t* raw = reinterpret_cast<uint8_t*>(&s);
    for (size_t i = 0; i < sizeof(s); ++i)
        raw[i] = static_cast<uint8_t>(i * 13 + 5);
    std::vector<uint8_t> file = Encode(s);
    StatusBlock back{};
    ASSERT_TRUE(StatusBlock_Decode(file.data(), back));
    EXPECT_TRUE(SameBlock(back, s));
    // The file does not carry the plain record.
    EXPECT_NE(std::memcmp(file.data(), &s, sizeof(s)), 0);
}

TEST(StatusBlock, DamagedFileIsRejectedAndLeavesTheRecord) {
    std::vector<uint8_t> good = Encode(KnownStatus());
    // Flips bytes at both ends and in the middle. Decode must refuse and write nothing: out keeps
    // playTimeMs 77 and questsCompleted 0.
    for (size_t pos : {size_t(0), size_t(1), size_t(300), size_t(615), size_t(616), size_t(619)}) {
        std::vector<uint8_t> bad = good;
        bad[pos] ^= 0x40;
        StatusBlock out{};
        out.playTimeMs = 77;
        EXPECT_FALSE(StatusBlock_Decode(bad.data(), out)) << pos;
        EXPECT_EQ(out.playTimeMs, 77) << pos;
        EXPECT_EQ(out.questsCompleted, 0) << pos;
    }
}

} // namespace
