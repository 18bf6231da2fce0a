// The high-score screen.
#pragma once

// Content of the screen panel in the high-scores state.
void MENU_HighScoresScreen();
