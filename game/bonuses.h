// Bonuses on the ground: placing them (given, random, or the chance drop of
// a kill), their expiry, the pick-up by walking over them (or aiming at them
// with Telekinetic), their effects, the global bonus timers and the drawing
// of the bonuses, their labels and the world's effects.
#pragma once
#include <cstdint>

constexpr int MAX_BONUSES = 16;

struct Bonus {
    int32_t type;   // bonus type id; 0 marks a free slot
    uint8_t picked; // taken; it then shrinks away
    float timeLeft; // seconds until it vanishes: 10 at spawn, 0.5 once taken
    float lifetime; // the value timeLeft starts from (fade-in)
    float pos[2];
    int32_t amount; // points, seconds or weapon id by type
};

// 16 slots and, last, the dummy that absorbs refused and overflowing spawns;
// the dummy is never updated, drawn or picked up.
extern Bonus g_bonuses[MAX_BONUSES + 1];

extern float g_freezeTimer;
extern float g_weaponPowerUpTimer;
extern float g_energizerTimer;
extern float g_doubleExperienceTimer;
// Set only while a bonus or perk effect fires shots or deals mass damage:
// such shots are not counted, and creatures killed meanwhile drop nothing.
extern uint8_t bonusShotsActive;
extern int32_t g_bonusAimMs[2]; // per player: ms the aim point has rested on a bonus
extern float g_bonusPulse;      // phase of the icons' pulsing

// The first free slot, else the dummy.
Bonus* BONUS_FindFreeSlot();
// Places a given bonus (amount -1: the type's default). The position is first
// pulled inside the 32 px margin in place, so a dying carrier moves with it.
// In Rush nothing is placed and the dummy is returned.
Bonus* BONUS_Spawn(float pos[2], int type, int amount);
// Places a random bonus; refused (the dummy, untouched) near the edge or in
// Rush, and the dummy is filled instead when a bonus lies closer than 32 px.
Bonus* BONUS_SpawnRandom(const float pos[2]);
// The chance drop of a killed creature.
void BONUS_TryDropOnKill(const float pos[2]);
// The effect of a taken bonus for player k.
void BONUS_ApplyPickup(int player, Bonus* bonus);
// Once per play frame: expiry, pick-ups and the Freeze and Double Experience timers.
void BONUS_Update();
// The bonus's label in a shared buffer that the next call overwrites.
const char* BONUS_GetLabel(const Bonus* bonus);
// Draws the bonuses, labels (Telekinetic picks up here) and the effects sequence.
void BONUS_DrawAll();
// Every slot free and every bonus timer 0 (new game, tests).
void BONUS_Reset();
