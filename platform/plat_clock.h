// Millisecond clock, sleeping and timer resolution.
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds from an arbitrary start, monotonic, wrapping like a 32-bit timer.
uint32_t TimeMs();
// Sleeps; does nothing under a fixed step (tests must not wait).
void SleepMs(int ms);
// Requests and gives back 1 ms timer resolution (kept as a count for tests).
void BeginTimerResolution();
void EndTimerResolution();
int TimerResolutionRequests();

} // namespace plat
