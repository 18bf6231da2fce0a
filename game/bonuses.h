// Bonuses on the ground and their timers.
#pragma once
#include <cstdint>

extern float g_weaponPowerUpTimer; // seconds left of the Weapon Power-up bonus
extern uint8_t bonusShotsActive;   // shots and damage now come from bonus or perk code
