// The mods menu screen.
#include "frontend/mods_menu.h"

#include "core/globals.h"
#include "core/mods.h"
#include "frontend/panels.h"
#include "frontend/states.h"
#include "frontend/widgets.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

ModsMenu g_modsMenu;

namespace {

// Used as both file and name of the overflow row. That row sits at index MODS_MENU_ROWS, so
// IsLaunchable rejects it.
const char kMoreRow[] = "+ more";
const float kLineColor[4] = {149 / 255.0f, 175 / 255.0f, 198 / 255.0f, 0.7f};

UiListBox s_list;
UiButton s_launch;
UiButton s_mainMenu;
// The list box splits its row texts in place, so it gets fresh copies each frame.
char s_rowText[MODS_MENU_ROWS + 1][MODS_MENU_TEXT_MAX];
char* s_rowPtrs[MODS_MENU_ROWS + 1];

// At most `max` characters of a field that need not be terminated.
void CopyCut(char* dst, const char* src, size_t max) {
    // The copy is always terminated and keeps at most 63 characters, whatever max allows.
    size_t n = strnlen(src, max);
    if (n > MODS_MENU_TEXT_MAX - 1) n = MODS_MENU_TEXT_MAX - 1;
    memcpy(dst, src, n);
    dst[n] = '\0';
}

void AddRow(const char* file, const char* name, size_t nameMax) {
    // Makes no bounds check; Rescan keeps rowCount at 31 real rows plus one "+ more" row, the
    // array's 32.
    ModsMenuRow& row = g_modsMenu.rows[g_modsMenu.rowCount++];
    CopyCut(row.file, file, MODS_MENU_TEXT_MAX - 1);
    CopyCut(row.name, name, nameMax);
}

void Rescan() {
    g_modsMenu.rowCount = 0;
    bool more = false;
    // Every library past the 31st rows yields the single "+ more" row. A library whose info query
    // fails gets no row, so a later one takes its place.
    for (const std::string& file : VMOD_ListLibraries()) {
        if (g_modsMenu.rowCount < MODS_MENU_ROWS) {
            if (VMOD_Info* info = VMOD_QueryInfo(file.c_str()))
                AddRow(file.c_str(), info->name, sizeof(info->name));
        } else if (!more) {
            AddRow(kMoreRow, kMoreRow, sizeof(kMoreRow));
            more = true;
        }
    }
    g_modsMenu.rescan = false;
    // The details came from the record the scan has just overwritten: read
    // them again for whatever row is selected.
    g_modsMenu.shownRow = -2;
    // -2 matches no list selection, not even -1 for none, so the next frame's comparison queries
    // the details again.
    g_modsMenu.details = nullptr;
}

bool IsLaunchable(int row) {
    return row >= 0 && row < g_modsMenu.rowCount && row < MODS_MENU_ROWS;
}

void MakeWidgets() {
    s_list = UiListBox{};
    s_list.visibleRows = 5;
    s_list.selectedRow = -1;
    s_launch = UiButton{};
    s_launch.label = "Launch";
    s_launch.enabled = 1;
    s_launch.alpha = 1.0f;
    s_mainMenu = UiButton{};
    s_mainMenu.label = "Main menu";
    s_mainMenu.enabled = 1;
    s_mainMenu.alpha = 1.0f;
    g_modsMenu.widgetsMade = true;
}

// Name and author are printed with a bounded length because those fields need not be terminated.
// The version is shown only for a matching API version.
void DrawDetails(float x, float yd) {
    const VMOD_Info* info = g_modsMenu.details;
    const ModsMenuRow& row = g_modsMenu.rows[g_modsMenu.shownRow];
    const float line0[2] = {x + 16, yd};
    g_engine->SetColorV(kLineColor);
    g_engine->DrawRectOutline(line0, 192, 1);
    g_engine->SetColor(1, 1, 1, 0.8f);
    const float tx = x + 32;
    g_engine->DrawTextSmallF(tx, yd, "Name: %.*s", static_cast<int>(strnlen(info->name, sizeof(info->name))),
                             info->name);
    g_engine->DrawTextSmallF(tx, yd + 15, "Filename: '%s'", row.file);
    if (info->apiVersion == VMOD_API_VERSION)
        g_engine->DrawTextSmallF(tx, yd + 30, "Version: %.2f", info->version);
    else
        g_engine->DrawTextSmallF(tx, yd + 30, "(Unsupported API version)");
    g_engine->DrawTextSmallF(tx, yd + 45, "Author: %.*s",
                             static_cast<int>(strnlen(info->author, sizeof(info->author))), info->author);
    const float line1[2] = {x + 16, yd + 60};
    g_engine->SetColorV(kLineColor);
    g_engine->DrawRectOutline(line1, 192, 1);
}

} // namespace

void VMOD_ModsScreen() {
    const MenuPanel* screen = g_menuPanels[PANEL_SCREEN];
    const MenuPanel* side = g_menuPanels[PANEL_SIDE];
    if (!screen || !side) return;
    if (!g_modsMenu.widgetsMade) MakeWidgets();

    // The content is placed from the screen panel's position, the side panel's first vertex and
    // the panel's swing offset.
    const float x0 = screen->x + side->body.vertices[0].x;
    const float y0 = screen->y + side->body.vertices[0].y;
    const float x = x0 + screen->swingOffsetX + 124;
    const float y = y0 + 44;

    g_engine->SetColor(1, 1, 1, 1);
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(1.0f));
    g_engine->DrawTextF(x - 16, y - 8, "mods");
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));

    if (g_modsMenu.rescan) Rescan();

    g_engine->SetColor(1, 1, 1, 0.8f);
    for (int r = 0; r < g_modsMenu.rowCount; ++r) {
        // Copies all 64 bytes of each name into the scratch rows the list box may split.
        memcpy(s_rowText[r], g_modsMenu.rows[r].name, MODS_MENU_TEXT_MAX);
        s_rowPtrs[r] = s_rowText[r];
    }
    s_list.rows = s_rowPtrs;
    s_list.rowCount = g_modsMenu.rowCount;
    float listPos[2] = {x, y + 32};
    UI_ListBox(listPos, &s_list);

    // Details are queried only when the selection changes. No selection, or the "+ more" row,
    // gives null, which hides both the details and Launch.
    if (s_list.selectedRow != g_modsMenu.shownRow) {
        g_modsMenu.shownRow = s_list.selectedRow;
        g_modsMenu.details = IsLaunchable(g_modsMenu.shownRow)
                                 ? VMOD_QueryInfo(g_modsMenu.rows[g_modsMenu.shownRow].file)
                                 : nullptr;
    }

    if (g_modsMenu.details && g_modsMenu.shownRow >= 0) DrawDetails(x, y + 144);

    // Launch appears only for a supported API version. A click checks the row again, and a failed
    // load does nothing.
    if (g_modsMenu.details && g_modsMenu.details->apiVersion == VMOD_API_VERSION) {
        const float launchPos[2] = {x + 58, y + 232};
        if (UI_Button(launchPos, &s_launch) && IsLaunchable(g_modsMenu.shownRow)) {
            if (VMOD_Mod* mod = VMOD_LoadMod(g_modsMenu.rows[g_modsMenu.shownRow].file)) VMOD_LaunchMod(mod);
        }
    }
    const float mainPos[2] = {x + 58, y + 266};
    // Setting rescan rebuilds the list the next time the menu is shown.
    if (UI_Button(mainPos, &s_mainMenu)) {
        MENU_RequestState(STATE_MAIN_MENU);
        g_modsMenu.rescan = true;
    }
}

void VMOD_ResetModsMenu() {
    // shownRow goes back to -1 to match the list box's initial selection.
    g_modsMenu = ModsMenu{};
    g_modsMenu.rescan = true;
    g_modsMenu.shownRow = -1;
    s_list = UiListBox{};
    s_launch = s_mainMenu = UiButton{};
}
