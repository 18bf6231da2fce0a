// The program's random numbers: the C run-time's linear congruential
// generator, our own code so that sequences are the same everywhere.
// The main thread draws from one sequence; worker threads keep their own state.
#pragma once
#include <cstdint>

struct RandState {
    uint32_t state = 1;
};

// One draw from a state: 0..32767.
inline int RAND_Next(RandState& r) {
    r.state = r.state * 214013u + 2531011u;
    return static_cast<int>((r.state >> 16) & 0x7FFF);
}

// The main thread's sequence.
int CRT_Rand();
void CRT_Srand(uint32_t seed);
RandState& CRT_MainRandState();
