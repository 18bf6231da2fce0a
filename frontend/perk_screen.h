// The level-up prompt and the perk selection screen.
#pragma once

// Draws the level-up sign, sliding in while perk picks are pending.
void PERK_DrawLevelUpPrompt();
