/*
 * Checks the stored score entry. ScoreEntry_Encode turns the plain SCORE_RECORD_SIZE bytes into a
 * SCORE_ENTRY_SIZE entry in which a zero record's byte i becomes ScoreEntry_Offset(i).
 * ScoreEntry_Decode gives the record back and refuses any entry with a changed byte. A fixture
 * file pins both directions.
 */
#include <gtest/gtest.h>

#include "formats/score_record.h"
#include "platform/plat_fs.h"
#include "unit/formats/score_known.h"

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Encode(const ScoreRecord& r) {
    std::vector<uint8_t> e(SCORE_ENTRY_SIZE);
    ScoreEntry_Encode(r, e.data());
    return e;
}

// Raw bytes, padding included, so comparisons are exact.
std::vector<uint8_t> Plain(const ScoreRecord& r) {
    std::vector<uint8_t> p(SCORE_RECORD_SIZE);
    std::memcpy(p.data(), &r, p.size());
    return p;
}

TEST(ScoreRecord, KnownFileWrittenByEarlierBuildLoads) {
    std::vector<uint8_t> file;
    ASSERT_TRUE(plat::ReadWholeFile(TORVASH_SOURCE_DIR "/tests/fixtures/scores_known.hi", file));
    std::vector<ScoreRecord> known = KnownScoreRecords();
    ASSERT_EQ(file.size(), known.size() * SCORE_ENTRY_SIZE);
    for (size_t i = 0; i < known.size(); ++i) {
        ScoreRecord r;
        ASSERT_TRUE(ScoreEntry_Decode(file.data() + i * SCORE_ENTRY_SIZE, r)) << i;
        EXPECT_EQ(Plain(r), Plain(known[i])) << i;
        // And this build still writes the same bytes.
        EXPECT_EQ(Encode(known[i]), std::vector<uint8_t>(file.begin() + i * SCORE_ENTRY_SIZE,
                                                         file.begin() + (i + 1) * SCORE_ENTRY_SIZE))
            << i;
    }
    ScoreRecord first;
    // The decode's result was already checked in the loop; this just spells out a few fields.
    ScoreEntry_Decode(file.data(), first);
    EXPECT_STREQ(first.name, "Kestrel");
    EXPECT_EQ(first.score, 98765);
    EXPECT_EQ(first.reserved, 0xDEADBEEFu);
}

TEST(ScoreRecord, NewRecordHoldsOnlyNameMarkersAndId) {
    ScoreRecord r;
    std::memset(&r, 0x5A, sizeof(r));
    ScoreRecord_Init(r, 0x0FEE050F);
    std::vector<uint8_t> want(SCORE_RECORD_SIZE, 0);
    std::memcpy(want.data(), "Ostrel", 6);
    const int32_t id = 0x0FEE050F;
    // The id sits at offset 56 and the two markers at 70 and 71; every other byte past the name is
    // zero.
    std::memcpy(want.data() + 56, &id, 4);
    want[70] = 124;
    want[71] = 255;
    EXPECT_EQ(Plain(r), want);
}

TEST(ScoreRecord, StoredEntryHidesThePlainBytesAndRoundTrips) {
    ScoreRecord r = KnownScoreRecords()[0];
    std::vector<uint8_t> e = Encode(r);
    int same = 0;
    for (size_t i = 0; i < SCORE_RECORD_SIZE; ++i)
        same += e[i] == Plain(r)[i];
    // Fewer than 6 of the plain bytes may appear unchanged in the entry.
    EXPECT_LT(same, 6);
    // The offset depends on the index only: the same byte at two indices is stored differently.
    ScoreRecord zero;
    std::memset(&zero, 0, sizeof(zero));
    std::vector<uint8_t> z = Encode(zero);
    for (size_t i = 0; i < SCORE_RECORD_SIZE; ++i)
        EXPECT_EQ(z[i], ScoreEntry_Offset(i)) << i;
    ScoreRecord back;
    ASSERT_TRUE(ScoreEntry_Decode(e.data(), back));
    EXPECT_EQ(Plain(back), Plain(r));
}

TEST(ScoreRecord, ChecksumSeesEverySingleByteChangeAndTakesBytesAsSigned) {
    std::vector<uint8_t> good = Encode(KnownScoreRecords()[1]);
    for (size_t pos = 0; pos < SCORE_ENTRY_SIZE; ++pos) {
        // Every nonzero change at every entry position, checksum area included, must be rejected.
        for (int delta = 1; delta < 256; ++delta) {
            std::vector<uint8_t> bad = good;
            bad[pos] = static_cast<uint8_t>(bad[pos] + delta);
            ScoreRecord r;
            ASSERT_FALSE(ScoreEntry_Decode(bad.data(), r)) << pos << " " << delta;
        }
    }
    // A byte of -1 weighs exactly against a byte of +1 at the same index.
    for (size_t pos = 0; pos < SCORE_RECORD_SIZE; ++pos) {
        uint8_t plus[SCORE_RECORD_SIZE] = {}, minus[SCORE_RECORD_SIZE] = {};
        plus[pos] = 0x01;
        minus[pos] = 0xFF;
        // The sum wraps modulo 2³², so a result of 0 means 0xFF counts as −1, the exact negative
        // of 0x01.
        EXPECT_EQ(ScoreEntry_Checksum(plus) + ScoreEntry_Checksum(minus), 0u) << pos;
    }
}

} // namespace
