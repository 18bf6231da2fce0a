// Stand-ins for screens whose module is not built yet. Each goes away when
// its owner lands; what is still missing is this file.
#include "frontend/high_scores.h"
#include "frontend/hud.h"
#include "frontend/perk_screen.h"
#include "frontend/quest_select.h"

// High-score screen.
void MENU_HighScoresScreen() {}

// Quest selection.
void MENU_QuestSelectScreen() {}

// Heads-up display.
void HUD_Draw() {}

// Level-up sign and perk selection.
void PERK_DrawLevelUpPrompt() {}
