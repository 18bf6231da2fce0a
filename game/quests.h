// The quest table, set-up, spawn scheduler and progress.
#pragma once
#include <cstdint>

// Mode clock of quests, Survival and the tutorial, in ms.
extern int32_t g_questTimeMs;
