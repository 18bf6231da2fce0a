/*
 * Reads the test hooks from environment variables into one Hooks record. GetHooks loads the record
 * on its first call, and ReloadHooks replaces the whole record. Each reload bumps a generation
 * counter that callers compare to notice a re-read.
 */
#include "plat_env.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace plat {

namespace {
Hooks g_hooks;
bool g_loaded = false;
int g_generation = 0;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
} // namespace

void ReloadHooks() {
    Hooks h;
    h.videoNull = Env("DRUSK_VIDEO") == "null";
    h.audioNull = Env("DRUSK_AUDIO") == "null";
    std::string step = Env("DRUSK_FIXED_STEP_MS");
    if (!step.empty()) {
        long v = std::strtol(step.c_str(), nullptr, 10);
        // A value outside 1..99999, or text that strtol reads as 0, leaves the real clock (0).
        h.fixedStepMs = (v > 0 && v < 100000) ? static_cast<int>(v) : 0;
    }
    h.inputFile = Env("DRUSK_INPUT");
    h.launcher = Env("DRUSK_LAUNCHER");
    h.msgbox = Env("DRUSK_MSGBOX");
    h.deviceFaults = Env("DRUSK_DEVICE_FAULTS");
    h.traceFile = Env("DRUSK_TRACE");
    h.inputRecordFile = Env("DRUSK_INPUT_RECORD");
    std::string date = Env("TORVASH_DATE");
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // Exactly three fields must match: any text after the day fills tail, which makes the count 4
    // and drops the date.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3 && y >= 1900 && y <= 9999) {
        // The calendar settles the day of the week and refuses dates that do not exist.
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = m - 1;
        t.tm_mday = d;
        t.tm_hour = 12;
        std::tm check = t;
        // timegm normalises out-of-range fields, so day 31 of month 2 rolls into month 3 and the
        // comparison rejects it; it also fills tm_wday for the day of the week.
        if (timegm(&check) != -1 && check.tm_year == t.tm_year && check.tm_mon == t.tm_mon &&
            check.tm_mday == t.tm_mday) {
            h.haveDate = true;
            h.dateYear = y;
            h.dateMonth = m;
            h.dateDay = d;
            h.dateDayOfWeek = check.tm_wday;
        }
    }
    std::string seed = Env("TORVASH_SEED");
    if (!seed.empty()) {
        h.haveSeed = true;
        h.seed = static_cast<uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
    }
    h.digestFile = Env("TORVASH_DIGEST");
    g_hooks = h;
    g_loaded = true;
    ++g_generation;
}

int HooksGeneration() {
    GetHooks();
    return g_generation;
}

const Hooks& GetHooks() {
    if (!g_loaded) ReloadHooks();
    return g_hooks;
}

} // namespace plat
