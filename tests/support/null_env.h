// Test helpers: run the engine on the null backends with a fixed clock.
#pragma once
#include <cstdlib>
#include <string>

#include "platform/plat_env.h"

namespace testsupport {

// Sets the hooks for a headless engine and re-reads them. Like SetHook, the
// change lasts until the test ends: every test program puts the environment
// back after each test (env_restore.cpp).
inline void UseNullBackends(int fixedStepMs = 16, const char* faults = "") {
    setenv("DRUSK_VIDEO", "null", 1);
    setenv("DRUSK_AUDIO", "null", 1);
    setenv("DRUSK_FIXED_STEP_MS", std::to_string(fixedStepMs).c_str(), 1);
    setenv("DRUSK_DEVICE_FAULTS", faults, 1);
    if (!std::getenv("DRUSK_MSGBOX")) setenv("DRUSK_MSGBOX", "ok", 1);
    plat::ReloadHooks();
}

inline void SetHook(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
    plat::ReloadHooks();
}

} // namespace testsupport
