// Quests: the mode clock shared with Survival and the tutorial.
#pragma once
#include <cstdint>

// Milliseconds of the mode clock (quests, Survival, tutorial).
extern int32_t g_questTimeMs;
