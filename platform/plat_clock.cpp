/*
 * Gives the millisecond clock from a steady clock started on first use, steps it exactly under a
 * fixed step from the hooks, and keeps timer resolution requests as a plain count.
 */
#include "plat_clock.h"
#include "plat_env.h"

#include <chrono>
#include <thread>

namespace plat {

namespace {
int g_resolutionRequests = 0;
}

uint32_t TimeMs() {
    using namespace std::chrono;
    // Set on the first call, so the first reading is 0.
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

uint32_t NextTickMs(uint32_t last) {
    int step = GetHooks().fixedStepMs;
    if (step > 0) return last + static_cast<uint32_t>(step);
    uint32_t now = TimeMs();
    // Spins until the millisecond changes, so ticks in one millisecond stay distinct.
    while (now == last)
        now = TimeMs();
    return now;
}

void SleepMs(int ms) {
    if (ms <= 0 || GetHooks().fixedStepMs > 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void BeginTimerResolution() {
    ++g_resolutionRequests;
}
void EndTimerResolution() {
    // An unmatched end never takes the count below zero.
    if (g_resolutionRequests > 0) --g_resolutionRequests;
}
int TimerResolutionRequests() {
    return g_resolutionRequests;
}

} // namespace plat
