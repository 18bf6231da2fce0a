// Online score replies as outside input. The parser must never look past the
// bytes held; a reply it accepts holds exactly its records, and each widens
// to a received record whose name ends within its field.
#include "formats/online_records.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > ONLINE_BUFFER_SIZE) size = ONLINE_BUFFER_SIZE;
    // An exact-size copy, so any read past the end is caught.
    std::unique_ptr<uint8_t[]> held(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(held.get(), data, size);
    OnlineReply reply = OnlineReply_Parse(held.get(), size);
    switch (reply.kind) {
    case OnlineReplyKind::Scores:
        Check(size == ONLINE_REPLY_HEADER + SCORE_REPLY_SIZE * static_cast<size_t>(reply.a + reply.b));
        for (int i = 0; i < reply.a + reply.b; ++i) {
            ScoreRecord r = SCORE_FromReplyForm(OnlineReply_Record(reply, i), (data[0] & 1) != 0);
            Check(strnlen(r.name, SCORE_NAME_SIZE) < SCORE_NAME_SIZE);
            Check(r.flags == SCORE_FLAG_RECEIVED && r.marker[0] == SCORE_MARKER_A &&
                  r.marker[1] == SCORE_MARKER_B);
        }
        break;
    case OnlineReplyKind::WrongSize:
        Check(size >= 1 && held[0] == ONLINE_REPLY_SCORES && reply.heldAfterHead != reply.expected);
        break;
    case OnlineReplyKind::Other:
        Check(size == 0 || held[0] != ONLINE_REPLY_SCORES);
        break;
    }
    return 0;
}
