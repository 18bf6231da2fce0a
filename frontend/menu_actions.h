// What the menu items do when chosen: request the next state and switch
// the music.
#pragma once

void MENU_GoMods();
void MENU_GoOptions();
void MENU_GoExtras();
void MENU_GoControls();
void MENU_GoPlayGame();
void MENU_GoBack();
void MENU_GoQuit();
void MENU_GoPlay();
void MENU_GoMainMenu();

// Sets the three graphics-detail flags of the settings from the detail level.
void MENU_ApplyDetailLevel();
