// Bonuses on the ground and the bonus timers.
#pragma once
#include <cstdint>

struct Bonus;

// Seconds left of the timed bonuses.
extern float g_freezeTimer;
extern float g_energizerTimer;
extern float g_doubleExperienceTimer;
// Set while bonus or perk code deals mass damage: its kills drop no bonus.
extern uint8_t bonusShotsActive;

// Places a bonus of `type` and `amount` (-1: the type's default) at pos.
Bonus* BONUS_Spawn(const float pos[2], int type, int amount);
// The chance drop of a killed creature at pos.
void BONUS_TryDropOnKill(const float pos[2]);
