// The tutorial's text boxes and buttons, and its per-frame update.
#pragma once
#include "frontend/widgets.h"

extern UiButton g_tutorialPlayButton;   // "Play a game" on the last stage, else "Skip tutorial"
extern UiButton g_tutorialRepeatButton; // "Repeat tutorial"

// Once per play frame in the tutorial, after the world is drawn.
void TUT_Update();
// A text box at the top of the screen and the tutorial's buttons; acts on a
// click of a button.
void TUT_DrawMessage(const char* text, float alpha, bool withButtons);
// Buttons back to program start (tests).
void TUT_ResetButtons();
