// The level-up sign with its prompt, and the perk selection screen.
#pragma once

// Per frame: slides and draws the prompt and the sign (nothing in Rush).
void PERK_DrawLevelUpPrompt();
