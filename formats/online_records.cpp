/*
 * Converts score records to and from the online exchange's byte layouts, and builds and reads its
 * messages. A request starts with OnlineRequest_WriteHeader, which leaves a record count of 0 in
 * byte 5. Each OnlineRequest_Append call then converts a ScoreRecord with SCORE_ToUploadForm and
 * raises that count. A reply is checked by OnlineReply_Parse, read record by record with
 * OnlineReply_Record, and turned back into ScoreRecords with SCORE_FromReplyForm.
 */
#include "formats/online_records.h"

#include <cstring>

void SCORE_ToUploadForm(const ScoreRecord* record, ScoreUploadRecord* out) {
    if (!out) return;
    std::memset(out, 0, sizeof(*out));
    if (!record) return;
    // At most 31 name bytes are copied, so the zeroed out->name always keeps a NUL at index 31 and
    // zero bytes after the name.
    size_t len = strnlen(record->name, SCORE_NAME_SIZE - 1);
    std::memcpy(out->name, record->name, len);
    out->timeMs = record->timeMs;
    out->score = record->score;
    out->gameMode = record->gameMode;
    out->questTier = record->questTier;
    out->questNumber = record->questNumber;
    out->weaponId = record->weaponId;
    out->shots = record->shots;
    out->hits = record->hits;
    out->frags = record->frags;
    out->randomId = record->randomId;
    out->zero = 0;
}

ScoreRecord SCORE_FromReplyForm(const ScoreReplyRecord& reply, bool hardcore) {
    ScoreRecord r;
    std::memset(&r, 0, sizeof(r));
    // Takes bytes 0..67, name through year. flags, hardcoreMark and marker lie after them and are
    // set below.
    std::memcpy(&r, reply.bytes, SCORE_REPLY_SIZE);
    r.name[SCORE_NAME_SIZE - 1] = 0;
    r.flags = SCORE_FLAG_RECEIVED;
    r.hardcoreMark = hardcore ? SCORE_HARDCORE_MARK : 0;
    r.marker[0] = SCORE_MARKER_A;
    r.marker[1] = SCORE_MARKER_B;
    return r;
}

size_t OnlineRequest_WriteHeader(const OnlineRequestHeader& h, uint8_t* out, size_t capacity) {
    const char* name = h.listName ? h.listName : "";
    size_t len = std::strlen(name);
    // 10 header bytes, the name and its NUL: a name "top" gives 14.
    size_t total = ONLINE_REQUEST_HEADER + len + 1;
    if (!out || total > capacity) return 0;
    std::memcpy(out, h.tag, 4);
    out[4] = h.listSelected;
    out[5] = 0;
    out[6] = h.gameMode;
    out[7] = h.questTier;
    out[8] = h.questNumber;
    out[9] = h.playerCount;
    std::memcpy(out + ONLINE_REQUEST_HEADER, name, len + 1);
    return total;
}

size_t OnlineRequest_Append(uint8_t* out, size_t length, size_t capacity, const ScoreRecord& record) {
    // Byte 5 is the record count, so one request holds at most 255 records. out[5] is read only
    // after the length check shows the header is there.
    if (!out || length < ONLINE_REQUEST_HEADER || out[5] == 0xFF || length + SCORE_UPLOAD_SIZE > capacity)
        return length;
    ScoreUploadRecord up;
    SCORE_ToUploadForm(&record, &up);
    std::memcpy(out + length, &up, sizeof(up));
    ++out[5];
    return length + SCORE_UPLOAD_SIZE;
}

OnlineReply OnlineReply_Parse(const uint8_t* data, size_t held) {
    OnlineReply r = {};
    r.kind = OnlineReplyKind::Other;
    if (!data || held < 1 || data[0] != ONLINE_REPLY_SCORES) return r;
    // A reply of kind 0x15 cut before its counts holds no records.
    r.a = held > 1 ? data[1] : 0;
    r.b = held > 2 ? data[2] : 0;
    r.expected = static_cast<int>(SCORE_REPLY_SIZE) * (r.a + r.b);
    // Computed as int so a reply shorter than the header gives a negative value, for example held
    // 2 gives -1, instead of wrapping.
    r.heldAfterHead = static_cast<int>(held) - static_cast<int>(ONLINE_REPLY_HEADER);
    if (held < ONLINE_REPLY_HEADER || r.heldAfterHead != r.expected) {
        r.kind = OnlineReplyKind::WrongSize;
        return r;
    }
    r.kind = OnlineReplyKind::Scores;
    r.records = data + ONLINE_REPLY_HEADER;
    return r;
}

ScoreReplyRecord OnlineReply_Record(const OnlineReply& reply, int i) {
    ScoreReplyRecord rec = {};
    // Any other index, or a reply that is not Scores, yields 68 zero bytes.
    if (reply.kind == OnlineReplyKind::Scores && i >= 0 && i < reply.a + reply.b)
        std::memcpy(rec.bytes, reply.records + static_cast<size_t>(i) * SCORE_REPLY_SIZE, SCORE_REPLY_SIZE);
    return rec;
}
