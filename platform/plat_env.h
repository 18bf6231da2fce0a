// Test hooks read from the environment once; all off by default.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct Hooks {
    bool videoNull = false;      // DRUSK_VIDEO=null
    bool audioNull = false;      // DRUSK_AUDIO=null
    int fixedStepMs = 0;         // DRUSK_FIXED_STEP_MS=N (0: real clock)
    std::string inputFile;       // DRUSK_INPUT=FILE
    std::string launcher;        // DRUSK_LAUNCHER=play|quit
    std::string msgbox;          // DRUSK_MSGBOX=ok|cancel|retry|yes|no
    std::string deviceFaults;    // DRUSK_DEVICE_FAULTS=LIST
    std::string traceFile;       // DRUSK_TRACE=FILE
    std::string inputRecordFile; // DRUSK_INPUT_RECORD=FILE
    bool haveSeed = false;       // TORVASH_SEED=N
    uint32_t seed = 0;
    bool haveDate = false; // TORVASH_DATE=YYYY-MM-DD (a real calendar date)
    int dateYear = 0, dateMonth = 0, dateDay = 0, dateDayOfWeek = 0;
    std::string digestFile;      // TORVASH_DIGEST=FILE
};

// The hooks as read from the environment at first use.
const Hooks& GetHooks();
// Reads the environment again (tests change variables between cases).
void ReloadHooks();
// Counts reloads, so services built from the hooks know to rebuild.
int HooksGeneration();

} // namespace plat
