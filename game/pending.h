// Parts of the simulation that are not built yet: each is a named empty
// function in pending.cpp until its module lands.
#pragma once

// Tutorial stage and clocks back to the start of a game.
void TUT_ResetForNewGame();
// Typing-mode shots and hits back to 0.
void TYPO_ResetForNewGame();
