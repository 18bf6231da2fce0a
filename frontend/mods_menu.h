// The mods menu: the mod libraries by name, the selected one's details, and
// "Launch" and "Main menu".
#pragma once
#include "core/modapi.h"

constexpr int MODS_MENU_ROWS = 31;     // listed libraries; a 32nd row says there are more
constexpr int MODS_MENU_TEXT_MAX = 64; // file and mod names, terminator included

struct ModsMenuRow {
    char file[MODS_MENU_TEXT_MAX];
    char name[MODS_MENU_TEXT_MAX];
};

struct ModsMenu {
    ModsMenuRow rows[MODS_MENU_ROWS + 1];
    int rowCount = 0;
    bool rescan = true;
    int shownRow = -1;            // the row whose details are shown, -1 for none
    VMOD_Info* details = nullptr; // from VMOD_QueryInfo, or null
    bool widgetsMade = false;
};
extern ModsMenu g_modsMenu;

// Content callback of the screen panel in the mods menu state.
void VMOD_ModsScreen();
// Tests: the menu as at program start.
void VMOD_ResetModsMenu();
