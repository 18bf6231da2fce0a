// The records of tests/fixtures/scores_known.hi, in file order.
#pragma once
#include "formats/score_record.h"

#include <cstring>
#include <vector>

// The two records the fixture must decode to. Every byte counts, because tests compare the raw
// record bytes.
inline std::vector<ScoreRecord> KnownScoreRecords() {
    ScoreRecord a;
    // ScoreRecord_Init clears the record and sets the name, markers and id, as
    // NewRecordHoldsOnlyNameMarkersAndId pins down. Fields set afterwards overwrite it.
    ScoreRecord_Init(a, 0x0A80050F & 0x0FEE050F);
    std::strcpy(a.name, "Kestrel");
    a.timeMs = 123456;
    a.score = 98765;
    a.gameMode = 1;
    a.weaponId = 5;
    a.shots = 1000;
    a.hits = 800;
    a.frags = 321;
    a.reserved = 0xDEADBEEF;
    a.day = 14;
    a.isoWeek = 51;
    a.month = 12;
    a.year = 26;
    a.flags = SCORE_FLAG_CONFIRMED;

    ScoreRecord b;
    ScoreRecord_Init(b, 784 + 31000);
    // Cleared first, so any name bytes beyond the 31 copied are zero.
    std::memset(b.name, 0, sizeof(b.name));
    std::memcpy(b.name, "\xC3\xA9lan \xFF\x80 quest runner 2-5 ........", 31);
    b.timeMs = -7;
    // The smallest int32_t, written as a difference because 2147483648 does not fit in an int
    // literal.
    b.score = -2147483647 - 1;
    b.gameMode = 3;
    b.questTier = 2;
    b.questNumber = 5;
    b.weaponId = 63;
    b.shots = 0x7FFFFFFF;
    b.hits = -1;
    b.frags = 0;
    b.day = 31;
    b.isoWeek = 1;
    b.month = 1;
    b.year = 27;
    b.flags = SCORE_FLAG_RECEIVED;
    b.hardcoreMark = SCORE_HARDCORE_MARK;
    return {a, b};
}
