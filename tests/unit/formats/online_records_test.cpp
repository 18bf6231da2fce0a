/*
 * Pins the wire layout of online score traffic. A ScoreRecord shrinks to a 64-byte upload form. A
 * request is a header with a record count, followed by appended records. A reply is parsed into a
 * kind, two counts and 68-byte records that widen back into ScoreRecords. Expected bytes are
 * written out by hand, so any change in field order, size or byte order shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include "formats/online_records.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

ScoreRecord Sample() {
    ScoreRecord r;
    std::memset(&r, 0xEE, sizeof(r)); // garbage after the name must not travel
    std::strcpy(r.name, "Kay");
    r.timeMs = 0x01020304;
    r.score = -2;
    r.gameMode = 1;
    r.questTier = 2;
    r.questNumber = 3;
    r.weaponId = 4;
    r.shots = 5;
    r.hits = 6;
    r.frags = 7;
    r.randomId = 0x0A0B0C0D;
    r.reserved = 0xDEADBEEF;
    return r;
}

// The 64 bytes a sample record is sent as, written out by hand.
Bytes SampleUpload() {
    Bytes b(64, 0);
    b[0] = 'K', b[1] = 'a', b[2] = 'y';
    // Little-endian fields from offset 32: timeMs, score −2, the four one-byte fields, then shots,
    // hits, frags and randomId. The reserved field is not sent.
    const uint8_t tail[] = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3,    4,    5,    0,
                            0,    0,    6,    0,    0,    0,    7,    0,    0, 0, 0x0D, 0x0C, 0x0B, 0x0A};
    std::memcpy(b.data() + 32, tail, sizeof(tail));
    return b; // 60..63 stay 0
}

TEST(OnlineRecords, UploadRecordLayout) {
    ScoreRecord r = Sample();
    ScoreUploadRecord up;
    SCORE_ToUploadForm(&r, &up);
    Bytes got(reinterpret_cast<uint8_t*>(&up), reinterpret_cast<uint8_t*>(&up) + sizeof(up));
    EXPECT_EQ(got, SampleUpload());

    // A name that fills its field is still sent NUL-terminated.
    std::memset(r.name, 'x', sizeof(r.name));
    SCORE_ToUploadForm(&r, &up);
    // The copy is cut one byte short so a NUL always fits.
    EXPECT_EQ(strnlen(up.name, sizeof(up.name)), sizeof(up.name) - 1);
}

TEST(OnlineRecords, RequestHeaderAndRecords) {
    uint8_t buf[256];
    // Written as the four header bytes, then 1, 0, 5, 2, 7, 2 and the NUL-terminated name, giving
    // 10 fixed bytes plus "Friends" and its NUL = 18. Byte 5 starts at 0.
    OnlineRequestHeader h = {{0x54, 0x56, 0x32, 0x36}, 1, 5, 2, 7, 2, "Friends"};
    size_t n = OnlineRequest_WriteHeader(h, buf, sizeof(buf));
    ASSERT_EQ(n, 11u + 7u);
    const Bytes head = {0x54, 0x56, 0x32, 0x36, 1, 0, 5, 2, 7, 2, 'F', 'r', 'i', 'e', 'n', 'd', 's', 0};
    EXPECT_EQ(Bytes(buf, buf + n), head);

    size_t m = OnlineRequest_Append(buf, n, sizeof(buf), Sample());
    ASSERT_EQ(m, n + 64);
    // Byte 5 is the record count: each successful append adds one.
    EXPECT_EQ(buf[5], 1);
    EXPECT_EQ(Bytes(buf + n, buf + m), SampleUpload());
    // No room: nothing is written or counted.
    EXPECT_EQ(OnlineRequest_Append(buf, m, m + 63, Sample()), m);
    EXPECT_EQ(buf[5], 1);
    // A header that does not fit is refused.
    EXPECT_EQ(OnlineRequest_WriteHeader(h, buf, 17), 0u);
}

TEST(OnlineRecords, ReplyRecordWidensToAReceivedScore) {
    ScoreReplyRecord reply;
    for (size_t i = 0; i < sizeof(reply.bytes); ++i)
        reply.bytes[i] = static_cast<uint8_t>('A' + i % 26); // the name has no NUL
    for (bool hardcore : {false, true}) {
        ScoreRecord r = SCORE_FromReplyForm(reply, hardcore);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
        // Bytes 32–67 of the reply are copied to the same offsets of the ScoreRecord. Only the
        // first 31 name bytes are taken, and byte 31 is forced to NUL even though the reply's name
        // has none.
        EXPECT_EQ(std::memcmp(p + 32, reply.bytes + 32, 36), 0);
        EXPECT_EQ(std::memcmp(p, reply.bytes, 31), 0);
        EXPECT_EQ(r.name[31], 0);
        EXPECT_EQ(r.flags, SCORE_FLAG_RECEIVED);
        EXPECT_EQ(r.hardcoreMark, hardcore ? 'u' : 0);
        EXPECT_EQ(r.marker[0], 124);
        EXPECT_EQ(r.marker[1], 255);
    }
}

TEST(OnlineRecords, ReplyParse) {
    struct Case {
        Bytes data;
        OnlineReplyKind kind;
        // a and b are the two count bytes of the reply head. held is the number of bytes after the
        // 3-byte head. expected is 68·(a + b).
        int a, b, held, expected;
    } cases[] = {
        {{0x15, 0, 0}, OnlineReplyKind::Scores, 0, 0, 0, 0},
        {[] {
             // Counts 2 and 1 promise 3 records of 68 bytes, which is 204 bytes, and exactly 204
             // follow.
             Bytes d(3 + 68 * 3, 0);
             d[0] = 0x15, d[1] = 2, d[2] = 1;
             return d;
         }(),
         OnlineReplyKind::Scores, 2, 1, 204, 204},
        {[] {
             // One record promised (68 bytes) but only 67 follow, so the kind is WrongSize. In the
             // case with only the type byte, held is 1 − 3 = −2.
             Bytes d(3 + 67, 0);
             d[0] = 0x15, d[1] = 1;
             return d;
         }(),
         OnlineReplyKind::WrongSize, 1, 0, 67, 68},
        // Counts that promise more than came.
        {{0x15, 255, 255, 1, 2, 3}, OnlineReplyKind::WrongSize, 255, 255, 3, 68 * 510},
        {{0x15}, OnlineReplyKind::WrongSize, 0, 0, -2, 0},
        {{'O', 'K'}, OnlineReplyKind::Other, 0, 0, 0, 0},
        {{}, OnlineReplyKind::Other, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Parsed from a copy of exactly its size, so a read past it is caught under ASan.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[c.data.size() + (c.data.empty() ? 1 : 0)]);
        if (!c.data.empty()) std::memcpy(copy.get(), c.data.data(), c.data.size());
        OnlineReply r = OnlineReply_Parse(copy.get(), c.data.size());
        EXPECT_EQ(r.kind, c.kind) << c.data.size();
        // Replies of kind Other have no counts to check.
        if (c.kind == OnlineReplyKind::Other) continue;
        EXPECT_EQ(r.a, c.a);
        EXPECT_EQ(r.b, c.b);
        EXPECT_EQ(r.heldAfterHead, c.held);
        EXPECT_EQ(r.expected, c.expected);
    }

    // Counts 1 and 1 give two records. The 'Z' starts the second one, so OnlineReply_Record counts
    // from 0. Index 2 lies outside the reply and comes back zeroed.
    Bytes d(3 + 68 * 2, 0);
    d[0] = 0x15, d[1] = 1, d[2] = 1;
    d[3 + 68] = 'Z';
    OnlineReply r = OnlineReply_Parse(d.data(), d.size());
    EXPECT_EQ(OnlineReply_Record(r, 1).bytes[0], 'Z');
    EXPECT_EQ(OnlineReply_Record(r, 2).bytes[0], 0); // outside the reply: an empty record
}

} // namespace
