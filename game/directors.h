// The Survival director and the Rush spawner: when and where creatures enter
// the world in the two modes without a script.
#pragma once
#include <cstdint>

extern int32_t g_spawnTimerMs;      // shared by both directors; each spawn adds an interval
extern int32_t g_survivalWaveStage; // 0..10, the next scripted Survival wave
extern int32_t g_secretWeaponGiven; // 24 or 25 when granted this game; anything else means none
extern uint8_t g_playerHasBeenHurt; // set by every player hit
extern uint8_t g_playerHasFired;    // set while fire is held; cleared at the game's third kill

// Per-game director values back to the start of a game.
void SURV_ResetDirector();

// Survival, once per play frame.
void SURV_UpdateDirector();
// One Survival creature at pos, made from the score.
void SURV_SpawnCreature(const float pos[2]);
// Rush, once per play frame.
void RUSH_UpdateSpawner();
// One Rush creature; returns its record index.
int32_t RUSH_SpawnCreature(const float pos[2], const float rgba[4], int32_t type);
