// The level-up sign with its prompt.
#pragma once

// Per frame: slides and draws the prompt and the sign (nothing in Rush).
void PERK_DrawLevelUpPrompt();
