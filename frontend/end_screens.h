// The game over and quest failed screens.
#pragma once
#include <cstdint>

// Length of the name last typed on an end screen; saved as the player name.
extern int32_t g_playerNameLength;
