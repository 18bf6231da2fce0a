// What creatures do each frame, how they are hurt and die, and how they are drawn.
#pragma once
#include <cstdint>

#include "game/creature.h"

// The per-frame update of every live creature.
void CREATURE_UpdateAll();
