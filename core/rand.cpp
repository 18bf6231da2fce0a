/*
 * Keeps the main thread's one random state, drawn, reseeded and exposed here.
 */
#include "core/rand.h"

namespace {
RandState g_mainRand;
}

int CRT_Rand() {
    return RAND_Next(g_mainRand);
}
void CRT_Srand(uint32_t seed) {
    g_mainRand.state = seed;
}
RandState& CRT_MainRandState() {
    return g_mainRand;
}
