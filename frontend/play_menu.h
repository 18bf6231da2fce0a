// The play-game menu: one button per game mode, the player count and, while
// F1 is held, how often each mode was played.
#pragma once

// Content of the play-game panel, drawn every frame while it is visible.
void MENU_PlayGameScreen();

// Back to program start: fresh widget records (tests).
void MENU_ResetPlayMenu();
