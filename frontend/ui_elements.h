// Menu element templates, element quads and textures, the cursors, the clock
// icon and two small text formatters shared by the menus and the HUD.
#pragma once
#include "frontend/panels.h"

// Templates the panel table copies its bodies from.
extern UiElement g_uiSign;
extern UiElement g_uiItem;
extern UiElement g_uiPanel;
extern UiElement g_uiTallPanel;
extern UiElement g_uiShortTallPanel;

// Seconds driving the menu cursor's glow pulse.
extern float g_cursorGlowTime;

void UI_InitElementArrays();
// Corners (1, 1)..(w-1, h-1) plus the offset, texture coordinates inset by
// one texel; leaves the texture and the vertex count alone.
void UI_InitElementQuad(UiElement* e, float w, float h, const float* offset);
// Loads the element's texture under the path without its extension.
void UI_LoadElement(UiElement* e, const char* path);
// Builds the templates, then the panel table.
void UI_LoadMenuElements();

void UI_DrawTexturedRect(int x, int y, int w, int h, int texture);
void UI_DrawMenuCursor();
void HUD_DrawAimCursor(const float* pos);
void HUD_DrawClock(int x, int y, int ms, float alpha);

// Both return a static buffer that the next call overwrites.
const char* UI_FormatOrdinal(int n);
const char* UI_FormatMinSec(int seconds);
