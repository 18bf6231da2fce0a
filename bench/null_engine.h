// The engine on the null device for the simulation benchmarks: no display,
// no trace, no injected faults.
#pragma once
#include <cstdlib>

#include "core/globals.h"
#include "engine/drusk.h"
#include "engine/eng_device.h"
#include "engine/eng_loop.h"
#include "platform/plat_env.h"

namespace bench {

// The engine with its null device, installed as g_engine; null when it fails.
inline EngineInterface* StartNullEngine() {
    setenv("DRUSK_VIDEO", "null", 1);
    setenv("DRUSK_DEVICE_FAULTS", "", 1);
    setenv("DRUSK_TRACE", "", 1);
    setenv("TORVASH_DIGEST", "", 1);
    plat::ReloadHooks();
    EngineInterface* e = DRUSK__GetInterface();
    if (!e) return nullptr;
    if (!drusk::CreateDevice()) {
        e->Release();
        return nullptr;
    }
    g_engine = e;
    return e;
}

inline void StopNullEngine(EngineInterface* e) {
    g_engine = nullptr;
    drusk::ReleaseDevice();
    drusk::DestroyMainWindow();
    e->Release();
}

} // namespace bench
