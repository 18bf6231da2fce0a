// Bonuses on the ground and the global bonus timers.
#pragma once
#include <cstdint>

constexpr int MAX_BONUSES = 16;

struct Bonus {
    int32_t type;   // bonus type id; 0 marks a free slot
    uint8_t picked; // taken; the bonus fades out
    float timeLeft;
    float lifetime;
    float pos[2];
    int32_t amount;
};

// The ground slots.
extern Bonus g_bonuses[MAX_BONUSES];
// Seconds of Freeze left.
extern float g_freezeTimer;
// Set while a bonus or perk effect spawns shots or deals mass damage: such
// shots are neither counted nor doubled and kills drop no bonus.
extern uint8_t bonusShotsActive;
extern float g_energizerTimer;
extern float g_doubleExperienceTimer;

// Places a bonus of `type` and `amount` (-1: the type's default) at pos.
Bonus* BONUS_Spawn(const float pos[2], int type, int amount);
// The chance drop of a killed creature at pos.
void BONUS_TryDropOnKill(const float pos[2]);
extern float g_weaponPowerUpTimer; // seconds left of the Weapon Power-up bonus
