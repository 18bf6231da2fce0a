// The menu panel table: 41 slots, each shown by the states that use it.
#pragma once
#include <cstdint>

#include "engine/drusk.h"

struct UiElement {
    ScreenVertex vertices[8];
    int texture;
    int vertexCount;
};

typedef void (*PanelFn)(void);

struct MenuPanel {
    uint8_t visible;
    uint8_t landed;
    uint8_t frozen;
    int32_t mode;
    float swingOffsetX, swingOffsetY;
    int32_t landingMs;
    int32_t startMs;
    float x, y;
    float hitLeft, hitTop, hitRight, hitBottom;
    PanelFn action;
    PanelFn content;
    UiElement body;
    UiElement overlay;
    uint8_t hovered;
    int32_t glow;
    float rotation[4];
    uint8_t mirrored;
};

enum {
    PANEL_SLOT_COUNT = 41,
    PANEL_TITLE_SIGN = 0,
    PANEL_MODS_ITEM = 2,
    PANEL_PLAY_ITEM = 3,
    PANEL_OPTIONS_ITEM = 4,
    PANEL_OTHER_ITEM = 5,
    PANEL_QUIT_ITEM = 6,
    PANEL_SCREEN = 9,
    PANEL_PLAY_GAME = 11,
    PANEL_PLAY_BACK = 12,
    PANEL_CONTROLS = 14,
    PANEL_CONTROLS_BACK = 18,
    PANEL_PAUSE_OPTIONS = 23,
    PANEL_PAUSE_MAIN_MENU = 24,
    PANEL_PAUSE_RESUME = 25,
    PANEL_PERKS = 27,
    PANEL_TIMING = 28,
    PANEL_GAME_OVER = 30,
    PANEL_OPTIONS = 31,
    PANEL_OPTIONS_BACK = 32,
    PANEL_SIDE = 33,
    PANEL_RESULTS = 35,
    PANEL_QUEST_SELECT = 37,
    PANEL_EXTRAS = 39,
    PANEL_CONTROLS_RIGHT = 40
};

extern MenuPanel* g_menuPanels[PANEL_SLOT_COUNT];
// Drawn by the level-up prompt; not part of the table.
extern MenuPanel g_levelUpSign;

// Title atlases; the item texts hold eight rows, one per menu item caption.
extern int g_texItemTexts;
extern int g_texReaper;
extern int g_texControlsTitle;
extern int g_texPickAPerk;
extern int g_texWellDone;

void MENU_ConstructPanel(MenuPanel* panel);
void MENU_InitPanel(MenuPanel* panel);
// Start-up construction of the table's records.
void MENU_InitPanelRecords();
void MENU_ResetPanels();
// Hit rectangle from the body, and the mirror of its art.
MenuPanel* MENU_LayoutPanel(MenuPanel* panel);
// Fills the table with the start-up layout for the configured screen width.
void MENU_BuildPanels();
int MENU_PanelIndex(const MenuPanel* panel);
// Points an item's caption at row 0..7 of the item-text atlas.
void MENU_SetItemRow(MenuPanel* panel, int row);
void MENU_SetMainItemRows();
int MENU_LastPanelStart();
void MENU_ShowPanel(int slot);
void MENU_UpdatePanel(MenuPanel* panel);
void MENU_DrawPanel(MenuPanel* panel);
