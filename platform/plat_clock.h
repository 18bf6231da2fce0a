// Millisecond clock, sleeping and timer resolution.
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds from an arbitrary start, monotonic, wrapping like a 32-bit timer.
uint32_t TimeMs();
// The next timer reading after `last`: waits (busy) until the timer moves on.
// Under a fixed step (DRUSK_FIXED_STEP_MS) it is exactly last + step, at once.
uint32_t NextTickMs(uint32_t last);
// Sleeps; does nothing under a fixed step (tests must not wait).
void SleepMs(int ms);
// Requests and gives back 1 ms timer resolution (kept as a count for tests).
void BeginTimerResolution();
void EndTimerResolution();
int TimerResolutionRequests();

} // namespace plat
