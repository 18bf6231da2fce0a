// Mods for the host's tests, one library per set of switches:
//   FIXTURE_NO_INFO     no VMOD_GetInfo export
//   FIXTURE_NULL_INFO   VMOD_GetInfo returns null
//   FIXTURE_NULL_MOD    VMOD_GetMod returns null
//   FIXTURE_API=n       the API version reported
//   FIXTURE_FULL_NAME   name and author fill their fields without a terminator
//   FIXTURE_FRAMES=n    Frame returns false on its n-th call
// Each call is written to the console log as "fixture: ...".
#include "core/modapi.h"

#ifndef FIXTURE_API
#define FIXTURE_API VMOD_API_VERSION
#endif
#ifndef FIXTURE_FRAMES
#define FIXTURE_FRAMES 1
#endif

namespace {

#ifdef FIXTURE_FULL_NAME
const VMOD_Info kInfo = {{'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N',
                          'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'},
                         {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A',
                          'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'},
                         2.5f,
                         FIXTURE_API};
#else
const VMOD_Info kInfo = {"Fixture", "Tester", 1.25f, FIXTURE_API};
#endif

class FixtureMod final : public VMOD_Mod {
  public:
    void Init() override {
        frames_ = 0;
        host->ConsolePrintf("fixture: init\n");
    }
    void Shutdown() override { host->ConsolePrintf("fixture: shutdown\n"); }
    bool Frame(int dtMs) override {
        ++frames_;
        host->ConsolePrintf("fixture: frame %d dt %d\n", frames_, dtMs);
        return frames_ < FIXTURE_FRAMES;
    }

  private:
    int frames_ = 0;
};

FixtureMod s_mod;

} // namespace

#ifndef FIXTURE_NO_INFO
VMOD_EXPORT const VMOD_Info* VMOD_GetInfo(void) {
#ifdef FIXTURE_NULL_INFO
    return nullptr;
#else
    return &kInfo;
#endif
}
#endif

VMOD_EXPORT VMOD_Mod* VMOD_GetMod(void) {
#ifdef FIXTURE_NULL_MOD
    return nullptr;
#else
    return &s_mod;
#endif
}
