// Stand-ins for screens whose module is not built yet. Each goes away when
// its owner lands; what is still missing is this file.
#include "frontend/end_screens.h"
#include "frontend/high_scores.h"
#include "frontend/perk_screen.h"

// High-score screen.
void MENU_HighScoresScreen() {}
void MENU_ScoreCard(float*, const ScoreRecord*, float, int) {}
int32_t g_scoresReturnMode = 0;
int32_t g_scoresReturnTier = 0;
int32_t g_scoresReturnNumber = 0;
uint8_t g_scoresReturnHardcore = 0;

// End screens.
int32_t g_playerNameLength = 0;

// Level-up prompt.
void PERK_DrawLevelUpPrompt() {}
