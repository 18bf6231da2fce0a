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

// Seconds of Weapon Power-Up left.
extern float g_weaponPowerUpTimer;
