// The Survival director and the Rush spawner.
#pragma once
#include <cstdint>

extern int32_t g_spawnTimerMs; // shared by the directors; each spawn adds an interval
