#include "frontend/panels.h"

#include "core/console.h"
#include "frontend/states.h"

#include <cmath>
#include <cstring>

MenuPanel* g_menuPanels[PANEL_SLOT_COUNT];

namespace {
MenuPanel g_panelRecords[PANEL_SLOT_COUNT];
}

void MENU_ConstructPanel(MenuPanel* panel) {
    if (!panel) return;
    std::memset(panel, 0, sizeof(*panel));
    panel->body.vertexCount = 4;
    panel->overlay.vertexCount = 4;
}

void MENU_InitPanel(MenuPanel* panel) {
    if (!panel) {
        CON_Printf(g_console, "!!! Elem == NULL!\n");
        return;
    }
    panel->body.texture = -1;
    panel->overlay.texture = -1;
    panel->hitLeft = 233;
    panel->hitTop = 28;
    panel->hitRight = 431;
    panel->hitBottom = 68;
    panel->action = nullptr;
    panel->content = nullptr;
    panel->visible = 0;
    panel->frozen = 0;
    panel->hovered = 0;
    panel->landingMs = 300;
    panel->startMs = 0;
    panel->mode = 0;
    panel->rotation[0] = panel->rotation[3] = 1.0f;
    panel->rotation[1] = panel->rotation[2] = 0.0f;
}

void MENU_InitPanelRecords() {
    for (int i = 0; i < PANEL_SLOT_COUNT; ++i) {
        MENU_ConstructPanel(&g_panelRecords[i]);
        MENU_InitPanel(&g_panelRecords[i]);
        g_menuPanels[i] = &g_panelRecords[i];
    }
    // The heads-up timing panel lands later than the menu items.
    g_panelRecords[PANEL_TIMING].landingMs = 500;
}

void MENU_ResetPanels() {
    for (MenuPanel* p : g_menuPanels) {
        if (!p) continue;
        p->visible = 0;
        p->glow = 0;
    }
}

int MENU_LastPanelStart() {
    int last = 0;
    bool any = false;
    for (MenuPanel* p : g_menuPanels) {
        if (!p || !p->visible) continue;
        if (!any || p->landingMs > last) last = p->landingMs;
        any = true;
    }
    return any ? last : 0;
}

void MENU_ShowPanel(int slot) {
    if (slot >= 0 && slot < PANEL_SLOT_COUNT && g_menuPanels[slot]) g_menuPanels[slot]->visible = 1;
}

void MENU_UpdatePanel(MenuPanel* panel) {
    if (!panel || !panel->visible || panel->frozen) return;
    const float pi = 3.14159265f;
    float bw = panel->body.vertices[1].x - panel->body.vertices[0].x;
    float angle;
    int c = g_menuClock;
    if (c >= panel->landingMs) {
        panel->landed = 1;
        angle = 0.0f;
        panel->swingOffsetX = 0.0f;
    } else if (c >= panel->startMs) {
        float t =
            static_cast<float>(c - panel->startMs) / static_cast<float>(panel->landingMs - panel->startMs);
        angle = (pi / 2) * (1.0f - t);
        panel->swingOffsetX = (panel->mirrored ? 1.0f : -1.0f) * (1.0f - t) * bw;
    } else {
        angle = pi / 2;
        panel->swingOffsetX = panel->mirrored ? bw : -bw;
    }
    panel->swingOffsetY = 0.0f;
    if (panel == g_menuPanels[PANEL_TITLE_SIGN]) angle = -std::fabs(angle);
    if (c < panel->landingMs) panel->landed = 0;
    panel->rotation[0] = std::cos(angle);
    panel->rotation[1] = -std::sin(angle);
    panel->rotation[2] = std::sin(angle);
    panel->rotation[3] = std::cos(angle);
}

void MENU_DrawPanel(MenuPanel* panel) {
    if (!panel || !panel->visible) return;
    // Panel art joins with the menu elements; the screen's contents draw now.
    if (panel->content) panel->content();
}
