// The shot tests run against their own creature damage layer: the queries
// follow the creature rules (hit circle size/7 + 3, dying creatures skipped)
// and every damage and kill call is recorded, and so is every sample asked
// to play at a place (none plays). This program's definitions come first on
// the link line and take the place of the library's.
#pragma once
#include <cstdint>
#include <vector>

struct DamageCall {
    int32_t index;
    float amount;
    int32_t kind;
    float push[2];
};
struct KillCall {
    int32_t index;
    bool keepCorpse;
};
struct RadiusCall {
    float x, y, radius, amount;
    int32_t kind;
};

extern std::vector<DamageCall> g_damageCalls;
extern std::vector<KillCall> g_killCalls;
extern std::vector<RadiusCall> g_radiusCalls;
extern std::vector<int> g_samplesPlayed; // sample ids, in order

void FAKE_ResetCreatureCalls();
