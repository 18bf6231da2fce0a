// The online score exchange on the wire: the request (an 11 + L byte header
// and 64-byte upload records) and the reply (a 3-byte header and 68-byte
// reply records). The structs are the byte images on a little-endian host.
#pragma once
#include <cstddef>
#include <cstdint>

#include "formats/score_record.h"

constexpr size_t ONLINE_BUFFER_SIZE = 32768;
constexpr size_t SCORE_UPLOAD_SIZE = 64;
constexpr size_t SCORE_REPLY_SIZE = 68;
constexpr size_t ONLINE_REQUEST_HEADER = 10; // bytes before the list name
constexpr size_t ONLINE_REPLY_HEADER = 3;
constexpr uint8_t ONLINE_REPLY_SCORES = 0x15;

struct ScoreUploadRecord {
    char name[SCORE_NAME_SIZE]; // 0
    int32_t timeMs;             // 32
    int32_t score;              // 36
    uint8_t gameMode;           // 40
    uint8_t questTier;          // 41
    uint8_t questNumber;        // 42
    uint8_t weaponId;           // 43
    int32_t shots;              // 44
    int32_t hits;               // 48
    int32_t frags;              // 52
    int32_t randomId;           // 56
    uint32_t zero;              // 60
};
static_assert(sizeof(ScoreUploadRecord) == SCORE_UPLOAD_SIZE);
static_assert(offsetof(ScoreUploadRecord, gameMode) == 40);
static_assert(offsetof(ScoreUploadRecord, randomId) == 56);
static_assert(offsetof(ScoreUploadRecord, zero) == 60);

// The first 68 bytes of a ScoreRecord: name to year.
struct ScoreReplyRecord {
    uint8_t bytes[SCORE_REPLY_SIZE];
};
static_assert(sizeof(ScoreReplyRecord) == SCORE_REPLY_SIZE);
static_assert(offsetof(ScoreRecord, flags) == SCORE_REPLY_SIZE, "a reply record ends before `flags`");

// The first 60 bytes of the record (name zero after its NUL), then 0.
void SCORE_ToUploadForm(const ScoreRecord* record, ScoreUploadRecord* out);
// A received record: the reply bytes, `flags` received, the Hardcore mark
// when `hardcore`, the two markers; the name ends within its field.
ScoreRecord SCORE_FromReplyForm(const ScoreReplyRecord& reply, bool hardcore);

// What the request header says.
struct OnlineRequestHeader {
    uint8_t tag[4];
    uint8_t listSelected; // 1 when a named list is selected
    uint8_t gameMode;     // 5 for quests in Hardcore
    uint8_t questTier;
    uint8_t questNumber;
    uint8_t playerCount;
    const char* listName; // sent up to its NUL
};
// Writes the header with a record count of 0 into `out` (`capacity` bytes);
// the bytes written (11 + L), or 0 when they do not fit.
size_t OnlineRequest_WriteHeader(const OnlineRequestHeader& header, uint8_t* out, size_t capacity);
// Appends one upload record behind `length` bytes and counts it in byte 5;
// the new length, or `length` unchanged when the record does not fit or the
// count is full.
size_t OnlineRequest_Append(uint8_t* out, size_t length, size_t capacity, const ScoreRecord& record);

// A reply as received.
enum class OnlineReplyKind {
    Scores,    // kind 0x15 of the right size: `records` hold a + b records
    WrongSize, // kind 0x15 whose size does not match its counts
    Other,     // anything else (also an empty reply)
};
struct OnlineReply {
    OnlineReplyKind kind;
    int a, b;          // the counts (Scores, WrongSize)
    int heldAfterHead; // bytes held - 3 (WrongSize)
    int expected;      // 68 x (a + b)
    const uint8_t* records;
};
// Reads `held` bytes; never looks past them.
OnlineReply OnlineReply_Parse(const uint8_t* data, size_t held);
// Record `i` of a Scores reply.
ScoreReplyRecord OnlineReply_Record(const OnlineReply& reply, int i);
