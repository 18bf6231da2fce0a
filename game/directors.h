// The Survival and Rush directors.
#pragma once
#include <cstdint>

extern uint8_t g_hasBeenHurt; // a player took a hit in this game
extern uint8_t g_hasFired;    // a player fired since the game's third kill
