#include "score_record.h"

#include <cstring>

// The offsets and weights are part of the file format; changing either makes
// every existing score file unreadable.

uint8_t ScoreEntry_Offset(size_t index) {
    return static_cast<uint8_t>(0x5Bu + index * 0x9Du + (index >> 3) * 0x1Fu);
}

namespace {

// Odd weights: a change of one byte by d (|d| < 256) changes the sum by
// d * w, which is never 0 mod 2^32, so every single-byte change is seen.
uint32_t Weight(size_t index) {
    return (static_cast<uint32_t>(index) * 0x2F0B3u + 0x3B9u) | 1u;
}

} // namespace

uint32_t ScoreEntry_Checksum(const uint8_t* plain) {
    uint32_t sum = 0;
    for (size_t i = 0; i < SCORE_RECORD_SIZE; ++i) {
        int32_t v = static_cast<int8_t>(plain[i]);
        sum += static_cast<uint32_t>(v) * Weight(i);
    }
    return sum;
}

void ScoreRecord_Init(ScoreRecord& record, int32_t randomId) {
    std::memset(&record, 0, sizeof(record));
    std::strcpy(record.name, "Ostrel");
    record.randomId = randomId;
    record.marker[0] = SCORE_MARKER_A;
    record.marker[1] = SCORE_MARKER_B;
}

void ScoreEntry_Encode(const ScoreRecord& record, uint8_t* entry) {
    uint8_t plain[SCORE_RECORD_SIZE];
    std::memcpy(plain, &record, sizeof(plain));
    for (size_t i = 0; i < SCORE_RECORD_SIZE; ++i)
        entry[i] = static_cast<uint8_t>(plain[i] + ScoreEntry_Offset(i));
    uint32_t sum = ScoreEntry_Checksum(plain);
    for (int i = 0; i < 4; ++i)
        entry[SCORE_RECORD_SIZE + i] = static_cast<uint8_t>(sum >> (8 * i));
}

bool ScoreEntry_Decode(const uint8_t* entry, ScoreRecord& record) {
    uint8_t plain[SCORE_RECORD_SIZE];
    for (size_t i = 0; i < SCORE_RECORD_SIZE; ++i)
        plain[i] = static_cast<uint8_t>(entry[i] - ScoreEntry_Offset(i));
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<uint32_t>(entry[SCORE_RECORD_SIZE + i]) << (8 * i);
    std::memcpy(&record, plain, sizeof(plain));
    return ScoreEntry_Checksum(plain) == stored;
}
