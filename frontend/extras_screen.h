// The extras menu: play time and the way to the high scores, the two
// databases and the credits.
#pragma once

// Content of the extras panel in the extras state.
void MENU_ExtrasScreen();

// Left edge and top of a menu panel's body as drawn this frame (swing
// included); 0, 0 for a slot without a panel.
void EXTRAS_PanelOrigin(int slot, float* x, float* y);

// Clears the credits table; before the panels are built.
void EXTRAS_RegisterScreens();
