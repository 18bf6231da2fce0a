// Score files: the 72-byte score record and the 76-byte stored entry (the
// record scrambled, then a checksum of the plain bytes). The struct is the
// record's byte image on a little-endian host (offsets checked below). The
// scramble offsets and the checksum weights are frozen: files written by one
// build load in every later one.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

constexpr size_t SCORE_RECORD_SIZE = 72;
constexpr size_t SCORE_ENTRY_SIZE = 76;
constexpr int SCORE_NAME_SIZE = 32;

// `flags` bits.
constexpr uint8_t SCORE_FLAG_RECEIVED = 0x01;    // came from the online service
constexpr uint8_t SCORE_FLAG_CONFIRMED = 0x02;   // a local score the service sent back
constexpr uint8_t SCORE_FLAG_BEST_ONLINE = 0x04; // set by loading only, never stored
constexpr uint8_t SCORE_HARDCORE_MARK = 'u';
constexpr uint8_t SCORE_MARKER_A = 124;
constexpr uint8_t SCORE_MARKER_B = 255;

struct ScoreRecord {
    char name[SCORE_NAME_SIZE]; // 0  NUL-terminated
    int32_t timeMs;             // 32
    int32_t score;              // 36
    uint8_t gameMode;           // 40 GameMode
    uint8_t questTier;          // 41 1..4
    uint8_t questNumber;        // 42 1..10
    uint8_t weaponId;           // 43 held longest
    int32_t shots;              // 44
    int32_t hits;               // 48
    int32_t frags;              // 52
    int32_t randomId;           // 56
    uint32_t reserved;          // 60 left as received
    uint8_t day;                // 64 1..31, 0 = date not set
    uint8_t isoWeek;            // 65
    uint8_t month;              // 66 1..12
    uint8_t year;               // 67 year - 2000
    uint8_t flags;              // 68 SCORE_FLAG_*
    uint8_t hardcoreMark;       // 69 'u' or 0
    uint8_t marker[2];          // 70 124, 255
};

static_assert(std::endian::native == std::endian::little,
              "ScoreRecord is the byte image of a little-endian host");
static_assert(sizeof(ScoreRecord) == SCORE_RECORD_SIZE, "ScoreRecord size");
static_assert(offsetof(ScoreRecord, timeMs) == 32);
static_assert(offsetof(ScoreRecord, score) == 36);
static_assert(offsetof(ScoreRecord, gameMode) == 40);
static_assert(offsetof(ScoreRecord, questTier) == 41);
static_assert(offsetof(ScoreRecord, questNumber) == 42);
static_assert(offsetof(ScoreRecord, weaponId) == 43);
static_assert(offsetof(ScoreRecord, shots) == 44);
static_assert(offsetof(ScoreRecord, hits) == 48);
static_assert(offsetof(ScoreRecord, frags) == 52);
static_assert(offsetof(ScoreRecord, randomId) == 56);
static_assert(offsetof(ScoreRecord, reserved) == 60);
static_assert(offsetof(ScoreRecord, day) == 64);
static_assert(offsetof(ScoreRecord, isoWeek) == 65);
static_assert(offsetof(ScoreRecord, month) == 66);
static_assert(offsetof(ScoreRecord, year) == 67);
static_assert(offsetof(ScoreRecord, flags) == 68);
static_assert(offsetof(ScoreRecord, hardcoreMark) == 69);
static_assert(offsetof(ScoreRecord, marker) == 70);

// A new record: all zero but the name "Ostrel", the markers and `randomId`.
void ScoreRecord_Init(ScoreRecord& record, int32_t randomId);

// The offset added (mod 256) to plain byte `index` (0..71) when stored.
uint8_t ScoreEntry_Offset(size_t index);
// Weighted sum of the 72 plain bytes taken as signed.
uint32_t ScoreEntry_Checksum(const uint8_t* plain);

// Record -> 76-byte stored entry.
void ScoreEntry_Encode(const ScoreRecord& record, uint8_t* entry);
// 76-byte stored entry -> record. The plain bytes land in `record` either
// way; the result says whether the checksum matched.
bool ScoreEntry_Decode(const uint8_t* entry, ScoreRecord& record);
