/*
 * Builds the textured quads that the menu panels copy, and draws the small UI pieces shared by
 * menus and HUD. UI_InitElementArrays clears the templates. UI_LoadMenuElements then loads each
 * texture, places its quad and derives the two tall panels from the plain panel. It builds the
 * panel table only after that, since the table copies the templates. The cursor, aim marker and
 * clock set blend modes and the texture filter as they draw, and return the filter to mode 2 after
 * drawing in mode 1. The two formatters write into static buffers.
 */
#include "frontend/ui_elements.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/textures.h"

#include <cmath>
#include <cstdio>
#include <cstring>

UiElement g_uiSign;
UiElement g_uiItem;
UiElement g_uiPanel;
UiElement g_uiTallPanel;
UiElement g_uiShortTallPanel;
float g_cursorGlowTime = 0.0f;

namespace {
// Effect kind 13 of the particle atlas: cell 3 of the 4 x 4 grid.
constexpr int kGlowGrid = 4;
constexpr int kGlowCell = 3;

void SetBlend(int src, int dest) {
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(src));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(dest));
}

void SetFilter(int mode) {
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(mode));
}

// A cleared element holds no texture (-1) and a four-vertex quad, the shape every template starts
// from.
void ClearElement(UiElement* e) {
    std::memset(e, 0, sizeof(*e));
    e->texture = -1;
    e->vertexCount = 4;
}
} // namespace

void UI_InitElementArrays() {
    ClearElement(&g_uiSign);
    ClearElement(&g_uiItem);
    ClearElement(&g_uiPanel);
    ClearElement(&g_uiTallPanel);
    ClearElement(&g_uiShortTallPanel);
}

void UI_InitElementQuad(UiElement* e, float w, float h, const float* offset) {
    // Corners run top-left, top-right, bottom-right, bottom-left, inset by one pixel. With w = 512
    // the x values are 1 and 511, and u runs from 1/512 to 511/512.
    const float px[4] = {1, w - 1, w - 1, 1};
    const float py[4] = {1, 1, h - 1, h - 1};
    const float u[4] = {1 / w, 1 - 1 / w, 1 - 1 / w, 1 / w};
    const float v[4] = {1 / h, 1 / h, 1 - 1 / h, 1 - 1 / h};
    for (int i = 0; i < 4; ++i) {
        ScreenVertex& vx = e->vertices[i];
        vx.x = px[i] + offset[0];
        vx.y = py[i] + offset[1];
        vx.z = 0.5f;
        vx.rhw = 1.0f;
        vx.diffuse = 0xFFFFFFFFu;
        vx.u = u[i];
        vx.v = v[i];
    }
}

void UI_LoadElement(UiElement* e, const char* path) {
    char name[260];
    size_t len = std::strlen(path);
    len = len > 4 ? len - 4 : 0;
    if (len >= sizeof(name)) len = sizeof(name) - 1;
    std::memcpy(name, path, len);
    name[len] = '\0';
    // The loading line prints only when cv_silentloads exists and is 0; the failure line below
    // prints either way.
    if (cv_silentloads && cv_silentloads->number == 0.0f)
        CON_Printf(g_console, "Loading uiElement %s\n", name);
    g_engine->LoadTexture(name, path);
    e->texture = g_engine->GetTextureIndex(name);
    // On failure the texture stays -1, which is also what ClearElement leaves.
    if (e->texture == -1) CON_Printf(g_console, "! FAILED Loading uiElement %s\n", name);
}

void UI_LoadMenuElements() {
    UI_LoadElement(&g_uiSign, "ui\\ui_signVelkar.jaz");
    const float signOff[2] = {-577.44f, -62.0f};
    UI_InitElementQuad(&g_uiSign, 573.44f, 143.36f, signOff);

    UI_LoadElement(&g_uiItem, "ui\\ui_menuItem.jaz");
    const float itemOff[2] = {-72.0f, -60.0f};
    UI_InitElementQuad(&g_uiItem, 512.0f, 64.0f, itemOff);

    UI_LoadElement(&g_uiPanel, "ui\\ui_menuPanel.jaz");
    const float panelOff[2] = {20.0f, -82.0f};
    UI_InitElementQuad(&g_uiPanel, 512.0f, 256.0f, panelOff);

    // The tall panel stretches a 20-texel band of the panel art over its
    // middle quad, so the top and bottom edges keep their proportions.
    UiElement& t = g_uiTallPanel;
    // Relative to the panel, and all shifted 84 pixels left, the top part covers y 1..139 with
    // texels 1..130. The middle covers y 139..263 with texels 130..150. The bottom covers y
    // 263..379 with texels 150..255.
    t = g_uiPanel;
    t.vertexCount = 8;
    ScreenVertex* v = t.vertices;
    v[7] = v[3];
    v[6] = v[2];
    v[2].y -= 116.0f;
    v[3].y -= 116.0f;
    v[2].v = v[3].v = 130.0f / 256.0f;
    v[4] = v[3];
    v[5] = v[2];
    for (int i = 4; i < 8; ++i)
        v[i].y += 124.0f;
    v[4].v = v[5].v = 150.0f / 256.0f;
    for (int i = 0; i < 8; ++i)
        v[i].x -= 84.0f;

    // The short version moves the bottom four vertices up by 100. Its middle band then covers y
    // 139..163, so 24 pixels show the 20 texels.
    g_uiShortTallPanel = g_uiTallPanel;
    for (int i = 4; i < 8; ++i)
        g_uiShortTallPanel.vertices[i].y -= 100.0f;

    // Comes last because the panel table copies these templates.
    MENU_BuildPanels();
}

void UI_DrawTexturedRect(int x, int y, int w, int h, int texture) {
    g_engine->BindTexture(texture, 0);
    g_engine->SetUV(0, 0, 1, 1);
    SetFilter(1);
    g_engine->BeginBatch();
    g_engine->DrawQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                       static_cast<float>(h));
    g_engine->EndBatch();
    SetFilter(2);
}

void UI_DrawMenuCursor() {
    // The glow alpha is (sin^2 + 2) * 0.32, so it pulses between 0.64 and 0.96.
    g_cursorGlowTime += 1.1f * g_frameDt;
    const float cx = g_cursorX, cy = g_cursorY;
    SetBlend(BLEND_SRCALPHA, BLEND_ONE);
    g_engine->BindTexture(g_texParticles, 0);
    g_engine->SetAtlasFrame(kGlowGrid, kGlowCell);
    float s = std::sin(g_cursorGlowTime);
    g_engine->SetColor(1, 1, 1, (s * s + 2.0f) * 0.32f);
    g_engine->BeginBatch();
    // Three 64-pixel quads and one 128-pixel quad of the particle glow are added around the cursor
    // point before the cursor image is drawn.
    g_engine->DrawQuad(cx - 28, cy - 28, 64, 64);
    g_engine->DrawQuad(cx - 10, cy - 18, 64, 64);
    g_engine->DrawQuad(cx - 18, cy - 10, 64, 64);
    g_engine->DrawQuad(cx - 48, cy - 48, 128, 128);
    g_engine->EndBatch();

    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    g_engine->BindTexture(g_engine->GetTextureIndex("ui\\ui_cursor.jaz"), 0);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetColor(1, 1, 1, 1);
    g_engine->SetRotation(0);
    g_engine->DrawQuad(cx - 2, cy - 2, 32, 32);
    g_engine->EndBatch();
}

void HUD_DrawAimCursor(const float* pos) {
    // A missing variable gives fade 1. An out-of-range value is clamped and written back: 1.5
    // becomes 1, and the console variable is set to "1".
    float a = cv_aimEnhancementFade ? cv_aimEnhancementFade->number : 1.0f;
    float clamped = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    if (cv_aimEnhancementFade && clamped != a) {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", clamped);
        CON_SetVar(g_console, "cv_aimEnhancementFade", text);
    }
    a = clamped;

    SetBlend(BLEND_SRCALPHA, BLEND_ONE);
    g_engine->BindTexture(g_texParticles, 0);
    g_engine->SetAtlasFrame(kGlowGrid, kGlowCell);
    g_engine->SetColor(1, 1, 1, a);
    g_engine->DrawQuad(pos[0] - 32, pos[1] - 32, 64, 64);
    g_engine->EndBatch();

    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    g_engine->BindTexture(g_engine->GetTextureIndex("ui\\ui_aim.jaz"), 0);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetColor(1, 1, 1, a);
    g_engine->DrawQuad(pos[0] - 10, pos[1] - 10, 20, 20);
    g_engine->EndBatch();
}

void HUD_DrawClock(int x, int y, int ms, float alpha) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    SetFilter(1);
    g_engine->BindTexture(g_engine->GetTextureIndex("ui\\ui_clockTable.jaz"), 0);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetColor(1, 1, 1, alpha);
    g_engine->SetRotation(0);
    g_engine->DrawQuad(fx, fy, 32, 32);
    g_engine->EndBatch();
    SetFilter(2);
    // One whole-second step of 6 degrees: the hand ticks, it does not sweep.
    g_engine->BindTexture(g_engine->GetTextureIndex("ui\\ui_clockPointer.jaz"), 0);
    // For example, 2500 ms gives 2 steps, about 0.209 radians; 60 steps of 0.10472 make a full
    // turn.
    g_engine->SetRotation(static_cast<float>(ms / 1000) * 0.10472f);
    g_engine->DrawQuad(fx, fy, 32, 32);
    g_engine->EndBatch();
}

// Numbers 8 to 20 always take "th", which covers 11, 12 and 13. Outside that range the last digit
// decides: 21 gives "21st", 32 gives "32nd", 43 gives "43rd" and 4 gives "4th".
const char* UI_FormatOrdinal(int n) {
    static char buffer[32];
    const char* suffix = "th";
    if (n < 8 || n > 20) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    std::snprintf(buffer, sizeof(buffer), "%d%s", n, suffix);
    return buffer;
}

// Seconds are padded to two digits: 125 gives "2:05" and 600 gives "10:00".
const char* UI_FormatMinSec(int seconds) {
    static char buffer[32];
    int m = seconds / 60, r = seconds % 60;
    if (r < 10)
        std::snprintf(buffer, sizeof(buffer), "%d:0%d", m, r);
    else
        std::snprintf(buffer, sizeof(buffer), "%d:%d", m, r);
    return buffer;
}
