// Bonuses on the ground and the global bonus timers.
#pragma once
#include <cstdint>

// Seconds of the Freeze bonus left.
extern float g_freezeTimer;
// Set while a bonus or perk effect spawns shots or deals mass damage: such
// shots are neither counted nor doubled and kills drop no bonus.
extern uint8_t bonusShotsActive;
