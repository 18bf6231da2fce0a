// The input-script parser (DRUSK_INPUT) on arbitrary text: events come out
// ordered by frame with their arguments in range, and every skipped line is
// reported.
#include "platform/plat_input.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    std::vector<plat::ScriptEvent> events = plat::ParseInputScript(text, &errors);
    for (size_t i = 0; i < events.size(); ++i) {
        Check(events[i].frame >= 0);
        if (i) Check(events[i - 1].frame <= events[i].frame);
        Check(events[i].verb >= plat::SV_KEYDOWN && events[i].verb <= plat::SV_CLOSE);
    }
    for (const std::string& e : errors)
        Check(e.rfind("line ", 0) == 0);
    return 0;
}
