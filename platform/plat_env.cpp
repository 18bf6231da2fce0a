#include "plat_env.h"

#include <cstdlib>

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
        h.fixedStepMs = (v > 0 && v < 100000) ? static_cast<int>(v) : 0;
    }
    h.inputFile = Env("DRUSK_INPUT");
    h.launcher = Env("DRUSK_LAUNCHER");
    h.msgbox = Env("DRUSK_MSGBOX");
    h.deviceFaults = Env("DRUSK_DEVICE_FAULTS");
    h.traceFile = Env("DRUSK_TRACE");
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
