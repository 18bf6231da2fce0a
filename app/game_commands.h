// The game's own console commands.
#pragma once

#include "core/core_vars.h"

// Registers the game's commands in start-up order.
void CON_RegisterGameCommands();
