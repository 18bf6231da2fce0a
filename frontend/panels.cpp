/*
 * Keeps the menu's table of 41 panel records plus a separate level-up sign, builds their start-up
 * layout from the screen width, and animates, hit-tests and draws them. MENU_BuildPanels loads the
 * caption atlases, resets every record, applies a per-slot table, resizes for small screens, and
 * finally derives each hit rectangle through MENU_LayoutPanel. Each frame, MENU_UpdatePanel turns
 * the shared g_menuClock into a swing angle and offset and handles hover and clicks.
 * MENU_DrawPanel then uses that rotation, the glow and the landed flag to draw shadow, body,
 * caption and content. Each state decides which slots are visible.
 */
#include "frontend/panels.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/textures.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "frontend/menu_actions.h"
#include "frontend/state_setup.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "frontend/widgets.h"

#include <cmath>
#include <cstring>
#include <utility>

MenuPanel* g_menuPanels[PANEL_SLOT_COUNT];
MenuPanel g_levelUpSign;
int g_texItemTexts = -1;
int g_texReaper = -1;
int g_texControlsTitle = -1;
int g_texPickAPerk = -1;
int g_texWellDone = -1;

namespace {
// Backing storage for g_menuPanels. The table points into it, and the controls-right record is
// later overwritten with a copy of the screen panel.
MenuPanel g_panelRecords[PANEL_SLOT_COUNT];

// Shadow of the panel art: alpha, red, green and blue 68 of 255.
constexpr uint32_t kShadowColour = 0x44444444u;

void SetBlend(int src, int dest) {
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(src));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(dest));
}

// An element's quads in one batch; an 8-vertex strip is three quads.
void SubmitElement(const UiElement& e, float x, float y, float* matrix, const uint32_t* colour) {
    const float offset[2] = {x, y};
    // An 8-vertex element is drawn as three 4-vertex quads starting at vertices 0, 2 and 4, so
    // neighbouring quads share a vertex pair.
    const int quads = e.vertexCount == 8 ? 3 : 1;
    g_engine->BeginBatch();
    for (int q = 0; q < quads; ++q) {
        const ScreenVertex* v = e.vertices + 2 * q;
        if (matrix && colour)
            g_engine->SubmitVerticesTransformedColor(v, 4, offset, matrix, colour);
        else if (matrix)
            g_engine->SubmitVerticesTransformed(v, 4, offset, matrix);
        else if (colour)
            g_engine->SubmitVerticesOffsetColor(v, 4, offset, colour);
        else
            g_engine->SubmitVerticesOffset(v, 4, offset);
    }
    g_engine->EndBatch();
}

void ScaleElement(UiElement* e, float scale) {
    for (ScreenVertex& v : e->vertices) {
        v.x *= scale;
        v.y *= scale;
    }
}

void MoveElement(UiElement* e, float dx, float dy) {
    for (ScreenVertex& v : e->vertices) {
        v.x += dx;
        v.y += dy;
    }
}

// Both elements of a panel scaled about its position, then moved.
void Resize(MenuPanel* p, float scale, float dx, float dy) {
    // Vertices are relative to the panel's x and y, so scaling is about that point. The move comes
    // after the scale, so dx and dy are not scaled.
    ScaleElement(&p->body, scale);
    ScaleElement(&p->overlay, scale);
    MoveElement(&p->body, dx, dy);
    MoveElement(&p->overlay, dx, dy);
}

void NoAction() {}

struct PanelSetup {
    int slot;
    const UiElement* body;
    float x, y;
    int startMs, landingMs;
    int mode;
    PanelFn action;
    int overlayRow; // -1 = no caption
};

// Copies one table row into its slot. A null body keeps the zeroed body from construction, as the
// timing slot does. A negative overlayRow leaves the overlay texture at -1, so MENU_DrawPanel
// skips the caption.
void Setup(const PanelSetup& s) {
    MenuPanel* p = g_menuPanels[s.slot];
    if (s.body) p->body = *s.body;
    p->x = s.x;
    p->y = s.y;
    p->startMs = s.startMs;
    p->landingMs = s.landingMs;
    p->mode = s.mode;
    p->action = s.action;
    if (s.overlayRow >= 0) MENU_SetItemRow(p, s.overlayRow);
}
} // namespace

void MENU_ConstructPanel(MenuPanel* panel) {
    if (!panel) return;
    // Zeroes the whole record, then restores the four-vertex count that both elements need.
    // MENU_InitPanel sets the remaining defaults.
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
        // Each record is constructed and initialised before its pointer is published, so every
        // slot is non-null afterwards.
        MENU_ConstructPanel(&g_panelRecords[i]);
        MENU_InitPanel(&g_panelRecords[i]);
        g_menuPanels[i] = &g_panelRecords[i];
    }
    // The heads-up timing panel lands later than the menu items.
    g_panelRecords[PANEL_TIMING].landingMs = 500;
    MENU_ConstructPanel(&g_levelUpSign);
    MENU_InitPanel(&g_levelUpSign);
    g_scoresFromEndScreen = false;
    g_gameJustStarted = false;
    g_mouseMoved = false;
    g_uiMouseHoverBlocked = false;
}

void MENU_ResetPanels() {
    for (MenuPanel* p : g_menuPanels) {
        if (!p) continue;
        p->visible = 0;
        p->glow = 0;
    }
}

// Returns the largest landingMs among visible panels, or 0 when none is visible. For example,
// visible landings of 300, 500 and 900 give 900.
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

int MENU_PanelIndex(const MenuPanel* panel) {
    for (int i = 0; i < PANEL_SLOT_COUNT; ++i)
        if (g_menuPanels[i] == panel) return i;
    return -1;
}

MenuPanel* MENU_LayoutPanel(MenuPanel* panel) {
    int slot = MENU_PanelIndex(panel);
    if (!panel || slot == 26 || slot == 27) return panel;
    const ScreenVertex* v = panel->body.vertices;
    // Width and height come from vertices 0 and 2. With a width of 200, hitLeft sits 108 px in
    // from the body's left edge and hitRight 10 px in from its right edge.
    const float w = v[2].x - v[0].x, h = v[2].y - v[0].y;
    // Fixed at set-up: the rectangle does not follow the swing.
    panel->hitLeft = panel->x + v[0].x + 0.54f * w;
    panel->hitTop = panel->y + v[0].y + 0.28f * h;
    panel->hitRight = panel->x + v[2].x - 0.05f * w;
    panel->hitBottom = panel->y + v[2].y - 0.10f * h;
    // Swaps u between each vertex pair to flip the art horizontally. A second call on the same
    // panel swaps them back.
    if (panel->mirrored) {
        ScreenVertex* b = panel->body.vertices;
        for (int i = 0; i + 1 < panel->body.vertexCount && i + 1 < 8; i += 2) {
            float u = b[i].u;
            b[i].u = b[i + 1].u;
            b[i + 1].u = u;
        }
    }
    return panel;
}

void MENU_SetItemRow(MenuPanel* panel, int row) {
    const float offset[2] = {270.0f, -38.0f};
    UiElement& o = panel->overlay;
    UI_InitElementQuad(&o, 124.0f, 30.0f, offset);
    o.texture = g_texItemTexts;
    // Eight rows share the atlas height. Row 2 spans v 0.25 to 0.375, the same band the options
    // screen binds for its caption.
    const float v0 = static_cast<float>(row) / 8.0f, v1 = static_cast<float>(row + 1) / 8.0f;
    o.vertices[0].u = 0;
    o.vertices[0].v = v0;
    o.vertices[1].u = 1;
    o.vertices[1].v = v0;
    o.vertices[2].u = 1;
    o.vertices[2].v = v1;
    o.vertices[3].u = 0;
    o.vertices[3].v = v1;
}

void MENU_SetMainItemRows() {
    // Rows for slots PANEL_MODS_ITEM through PANEL_QUIT_ITEM in order; they are the same rows the
    // build table assigns.
    static const int rows[5] = {4, 1, 2, 3, 6};
    for (int i = 0; i < 5; ++i) {
        MenuPanel* p = g_menuPanels[PANEL_MODS_ITEM + i];
        if (!p) continue;
        // A resized item keeps its caption's geometry; only the rows change.
        const float v0 = static_cast<float>(rows[i]) / 8.0f, v1 = static_cast<float>(rows[i] + 1) / 8.0f;
        p->overlay.vertices[0].v = p->overlay.vertices[1].v = v0;
        p->overlay.vertices[2].v = p->overlay.vertices[3].v = v1;
    }
}

void MENU_BuildPanels() {
    const float W = static_cast<float>(g_config.screenWidth);
    g_texItemTexts = GFX_LoadTexture("ui\\ui_itemTexts.jaz");
    g_texReaper = GFX_LoadTexture("ui\\ui_textReaper.jaz");
    g_texControlsTitle = GFX_LoadTexture("ui\\ui_textControls.jaz");
    g_texPickAPerk = GFX_LoadTexture("ui\\ui_textPickAPerk.jaz");
    g_texWellDone = GFX_LoadTexture("ui\\ui_textWellDone.jaz");

    // All 41 records are reset here, so a rebuild discards any state left by MENU_InitPanelRecords
    // or by an earlier build.
    for (int i = 0; i < PANEL_SLOT_COUNT; ++i) {
        g_menuPanels[i] = &g_panelRecords[i];
        MENU_ConstructPanel(g_menuPanels[i]);
        MENU_InitPanel(g_menuPanels[i]);
    }

    // Width bands used below: up to 640 is small, above 640 up to 800 is medium, and above 800 up
    // to 1024 gets the larger title sign.
    const bool small = W <= 640;
    // Columns are: slot, body art, position, swing start and landing in ms, mode (0 swings with
    // the rotation, any other value slides), click action, and caption row. The main items land
    // 100 ms apart, from 500 to 900, so they swing in one after another.
    const PanelSetup table[] = {
        {PANEL_TITLE_SIGN, &g_uiSign, W + 4, small ? 60.0f : 70.0f, 0, 300, 0, nullptr, -1},
        {PANEL_MODS_ITEM, &g_uiItem, -60, 210, 200, 500, 0, MENU_GoMods, 4},
        {PANEL_PLAY_ITEM, &g_uiItem, -80, 270, 300, 600, 0, MENU_GoPlayGame, 1},
        {PANEL_OPTIONS_ITEM, &g_uiItem, -100, 330, 400, 700, 0, MENU_GoOptions, 2},
        {PANEL_OTHER_ITEM, &g_uiItem, -120, 390, 500, 800, 0, MENU_GoExtras, 3},
        {PANEL_QUIT_ITEM, &g_uiItem, -140, 450, 600, 900, 0, MENU_GoQuit, 6},
        {PANEL_SCREEN, &g_uiTallPanel, small ? -85.0f : -35.0f, 185, 0, 300, 1, nullptr, -1},
        {PANEL_PLAY_GAME, &g_uiShortTallPanel, -45, 210, 0, 300, 1, nullptr, -1},
        {PANEL_PLAY_BACK, &g_uiItem, -55, 462, 0, 300, 1, MENU_GoBack, 7},
        {PANEL_CONTROLS, &g_uiPanel, small ? -183.0f : -165.0f, 200, 0, 300, 1, nullptr, -1},
        {PANEL_CONTROLS_BACK, &g_uiItem, -155, 420, 0, 300, 0, MENU_GoOptions, 7},
        {PANEL_PAUSE_OPTIONS, &g_uiItem, -60, 210, 100, 400, 0, MENU_GoOptions, 2},
        {PANEL_PAUSE_MAIN_MENU, &g_uiItem, -80, 270, 200, 500, 0, MENU_GoMainMenu, 6},
        {PANEL_PAUSE_RESUME, &g_uiItem, -100, 330, 300, 600, 0, MENU_GoPlay, 7},
        {PANEL_PERKS, &g_uiTallPanel, -45, 110, 100, 400, 1, nullptr, -1},
        {PANEL_TIMING, nullptr, 0, 0, 0, 500, 0, nullptr, -1},
        {PANEL_GAME_OVER, &g_uiTallPanel, -45, 110, 100, 400, 1, nullptr, -1},
        {PANEL_OPTIONS, &g_uiPanel, -45, 210, 0, 300, 1, nullptr, -1},
        {PANEL_OPTIONS_BACK, &g_uiItem, -55, 430, 0, 300, 1, MENU_GoBack, 7},
        {PANEL_SIDE, &g_uiPanel, W - 350 + (W > 800 ? -65.0f : (W > 640 ? -30.0f : 10.0f)), 200, 0, 300, 1,
         nullptr, -1},
        {PANEL_RESULTS, &g_uiTallPanel, -45, 110, 100, 400, 1, nullptr, -1},
        {PANEL_QUEST_SELECT, &g_uiTallPanel, -5, 185, 0, 300, 1, nullptr, -1},
        {PANEL_EXTRAS, &g_uiTallPanel, -5, 185, 0, 300, 1, nullptr, -1},
    };
    for (const PanelSetup& s : table)
        Setup(s);
    g_menuPanels[PANEL_SIDE]->mirrored = 1;
    // These content callbacks come from the state module. MENU_DrawPanel calls them after drawing
    // the panel art.
    g_menuPanels[PANEL_PLAY_GAME]->content = STATE_ScreenContent(STATE_PLAY_MENU);
    g_menuPanels[PANEL_CONTROLS]->content = STATE_ScreenContent(STATE_CONTROLS);
    g_menuPanels[PANEL_OPTIONS]->content = STATE_ScreenContent(STATE_OPTIONS);
    g_menuPanels[PANEL_QUEST_SELECT]->content = STATE_ScreenContent(STATE_QUEST_SELECT);

    // Smaller screens get smaller, tighter menus; 1024 a larger title sign.
    MenuPanel* sign = g_menuPanels[PANEL_TITLE_SIGN];
    if (small)
        Resize(sign, 0.8f, 10, 0);
    else if (W > 800 && W <= 1024)
        Resize(sign, 1.2f, 10, 0);
    if (small) {
        // Each main item shrinks to 0.9 and moves up 11 px per index, so the fifth item rises 44
        // px and the column stays tight.
        for (int i = 0; i < 5; ++i)
            Resize(g_menuPanels[PANEL_MODS_ITEM + i], 0.9f, 0, -11.0f * static_cast<float>(i));
    }
    const bool medium = W > 640 && W <= 800;
    if (small || medium) {
        for (int i = 0; i < 3; ++i)
            Resize(g_menuPanels[PANEL_PAUSE_OPTIONS + i], small ? 0.8f : 0.9f, 0,
                   (small ? -11.0f : -5.0f) * static_cast<float>(i));
        for (int slot : {PANEL_PLAY_BACK, PANEL_CONTROLS_BACK, PANEL_OPTIONS_BACK})
            Resize(g_menuPanels[slot], small ? 0.8f : 0.9f, 0, small ? -11.0f : -3.0f);
    }
    // The shift grows with width: 0 at 640, 37.5 at 800 and 90 at 1024. Slots 0 and 40 are outside
    // the loop.
    const float shift = W * 150.0f / 640.0f - 150.0f;
    for (int i = 1; i <= 39; ++i)
        g_menuPanels[i]->y += shift;

    // The controls screen's right panel mirrors the screen panel, unshifted.
    MenuPanel* right = g_menuPanels[PANEL_CONTROLS_RIGHT];
    *right = *g_menuPanels[PANEL_SCREEN];
    right->x = small ? W - 270 : W - 350;
    right->y = small ? 186.0f : 200.0f;
    right->mirrored = 1;

    MenuPanel& lv = g_levelUpSign;
    MENU_InitPanel(&lv);
    lv.body = g_uiItem;
    for (int i = 0; i < 4; ++i) {
        ScreenVertex& v = lv.body.vertices[i];
        // Moves x by -300, then scales both axes by 0.75; a vertex at x 400 ends at 75.
        v.x = (v.x - 300.0f) * 0.75f;
        v.y *= 0.75f;
    }
    // Flips the art by hand, swapping u across the quad. The layout loop below walks only the
    // table, so this sign is never flipped a second time.
    std::swap(lv.body.vertices[0].u, lv.body.vertices[1].u);
    std::swap(lv.body.vertices[2].u, lv.body.vertices[3].u);
    // The sign starts off the right edge: x is 690 at width 640, otherwise the width plus 50.
    lv.x = W == 640 ? 690.0f : W + 50;
    lv.y = W == 640 ? 80.0f : 40.0f;
    lv.startMs = 0;
    lv.landingMs = 300;
    lv.mode = 0;
    lv.action = NoAction;
    UI_LoadElement(&lv.overlay, "ui\\ui_textLevelUp.jaz");
    const float lvOff[2] = {-230.0f, -27.0f};
    UI_InitElementQuad(&lv.overlay, 75.0f, 25.0f, lvOff);
    for (int i = 0; i < 4; ++i) {
        ScreenVertex& v = lv.overlay.vertices[i];
        v.x = v.x * 0.85f - 46.0f;
        v.y = v.y * 0.85f - 4.0f;
    }

    // Runs last, so the hit rectangles use the final resized and shifted geometry.
    for (MenuPanel* p : g_menuPanels)
        MENU_LayoutPanel(p);
}

void MENU_UpdatePanel(MenuPanel* panel) {
    // Hidden or frozen panels neither animate nor react; a frozen panel keeps its last rotation
    // and offsets.
    if (!panel || !panel->visible || panel->frozen) return;
    panel->hovered = !g_uiMouseHoverBlocked && g_cursorX > panel->hitLeft && g_cursorX < panel->hitRight &&
                     g_cursorY > panel->hitTop && g_cursorY < panel->hitBottom;
    // Glow rises by 6 per ms while hovered and falls by 2 per ms otherwise, clamped to 0..1000. At
    // 16 ms frames, a hovered panel goes from 0 to full in 11 frames and fades back in 32.
    panel->glow += panel->hovered ? 6 * g_frameMs : -2 * g_frameMs;
    if (panel->glow < 0) panel->glow = 0;
    if (panel->glow > 1000) panel->glow = 1000;
    // The hit rectangle is the landed one, so a swinging panel can be clicked.
    if (panel->action && panel->hovered && UI_Clicked()) {
        SFX_PlaySample(sfx_ui_buttonClick, 1.0f);
        panel->action();
    }

    const float pi = 3.14159265f;
    float bw = panel->body.vertices[1].x - panel->body.vertices[0].x;
    float angle;
    int c = g_menuClock;
    // The swing follows the shared menu clock. The panel is turned fully away before startMs,
    // turns linearly until landingMs, and lies flat after that. Example: start 200, landing 500
    // and clock 350 give t 0.5, angle pi/4 and an offset of half the body width.
    if (c >= panel->landingMs) {
        if (!panel->landed) {
            // The click sound plays once per landing. The reset below re-arms it whenever the
            // clock is back before landingMs.
            SFX_PlaySample(sfx_ui_panelClick, 1.0f);
            panel->landed = 1;
        }
        angle = 0.0f;
        panel->swingOffsetX = 0.0f;
    } else if (c >= panel->startMs) {
        float t =
            static_cast<float>(c - panel->startMs) / static_cast<float>(panel->landingMs - panel->startMs);
        angle = (pi / 2) * (1.0f - t);
        // Unmirrored panels come in from the left, mirrored ones from the right.
        panel->swingOffsetX = (panel->mirrored ? 1.0f : -1.0f) * (1.0f - t) * bw;
    } else {
        angle = pi / 2;
        panel->swingOffsetX = panel->mirrored ? bw : -bw;
    }
    panel->swingOffsetY = 0.0f;
    // The title sign swings the opposite way, because its angle is forced to be non-positive.
    if (panel == g_menuPanels[PANEL_TITLE_SIGN]) angle = -std::fabs(angle);
    if (c < panel->landingMs) panel->landed = 0;
    panel->rotation[0] = std::cos(angle);
    panel->rotation[1] = -std::sin(angle);
    panel->rotation[2] = std::sin(angle);
    panel->rotation[3] = std::cos(angle);
}

void MENU_DrawPanel(MenuPanel* panel) {
    if (!panel || !panel->visible) return;
    if (cv_uiPointFilterPanels && cv_uiPointFilterPanels->number != 0.0f)
        g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));

    bool focused = false;
    // Only panels with an action take keyboard focus, and the level-up sign is excluded. Return
    // fires the action only after the panel has landed and while the console is closed.
    if (panel->action && panel != &g_levelUpSign) {
        focused = UI_RegisterFocus(panel);
        if (focused && g_engine->IsKeyPressedRepeat(KEY_RETURN) && !CON_IsOpen() && panel->landed)
            panel->action();
    }
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetRotation(0);

    UiElement& overlay = panel->overlay;
    if (overlay.texture != -1) {
        if (focused && g_focusPulse > 0) panel->glow = g_focusPulse;
        // For panels with an action, caption alpha follows the glow: 100 at glow 0, 177 at 500 and
        // 255 at 1000. Captions without an action stay at 200. Only the top byte of each vertex
        // colour is replaced.
        uint32_t alpha = panel->action ? static_cast<uint32_t>(100 + panel->glow * 155 / 1000) : 200u;
        for (int i = 0; i < 4; ++i)
            overlay.vertices[i].diffuse = (overlay.vertices[i].diffuse & 0x00FFFFFFu) | (alpha << 24);
    }
    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);

    // Mode 0 panels rotate about their position using the swing matrix. Panels in other modes
    // slide in unrotated by the swing offset.
    const bool swing = panel->mode == 0;
    const float ox = swing ? panel->x : panel->x + panel->swingOffsetX;
    const float oy = swing ? panel->y : panel->y + panel->swingOffsetY;
    float* matrix = swing ? panel->rotation : nullptr;
    if (panel->body.texture != -1) {
        g_engine->BindTexture(panel->body.texture, 0);
        // The shadow is the body drawn 7 px down and right in the shadow colour, before the body
        // itself, so the body covers it.
        if (g_config.detailFlagA) {
            g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_ZERO));
            SubmitElement(panel->body, ox + 7, oy + 7, matrix, &kShadowColour);
            g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_SRCALPHA));
        }
        SubmitElement(panel->body, ox, oy, matrix, nullptr);
    }
    if (overlay.texture != -1) {
        g_engine->BindTexture(overlay.texture, 0);
        SubmitElement(overlay, ox, oy, matrix, nullptr);
    }
    SetBlend(BLEND_SRCALPHA, BLEND_ONE);
    // A landed item brightens its caption additively.
    if (panel->landed && overlay.texture != -1 && panel->action)
        SubmitElement(overlay, panel->x, panel->y, panel->rotation, nullptr);
    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    if (panel->content) panel->content();
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
}
