// The play frame's values and the new-game reset.
#pragma once

// Brings every part of the simulation to the state of a fresh game.
void GAME_Reset();

// The playing field in its layer order.
void GAME_DrawWorld();
