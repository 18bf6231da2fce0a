/*
 * Draws the level-up sign that swings in while perk picks are pending, and the perk selection
 * screen over the game world. The sign's slide time moves toward 200 ms or back toward 0 by the
 * frame time; it sets both the sign's rotation and the fade of its hint text. The selection frame
 * lays out one link per offered perk, tracks the hovered choice in g_perkSelectedChoice and shows
 * that perk's description. The pick is taken only after everything, including the sign and the
 * cursor, has been drawn. The widget records are set up at static start and again by
 * PERK_ResetScreen.
 */
#include "frontend/perk_screen.h"

#include <cmath>
#include <cstdio>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/settings.h"
#include "formats/game_mode.h"
#include "core/input_names.h"
#include "frontend/panels.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "frontend/widgets.h"
#include "game/perk_effects.h"
#include "game/perks.h"
#include "game/world_draw.h"
#include "game/player.h"

int32_t g_levelUpSlideMs = 0;
int32_t g_perkSelectedChoice = 0;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSlideMs = 200;
constexpr int kMaxLinks = 10;

UiLink s_links[kMaxLinks];
UiButton s_cancel;

void InitWidgets() {
    for (UiLink& l : s_links)
        l = UiLink{nullptr, 0, 0, 1};
    s_cancel = UiButton{};
    s_cancel.label = "Cancel";
    s_cancel.enabled = 1;
    s_cancel.alpha = 1.0f;
}

struct WidgetsAtStart {
    // Runs during static initialisation, so the links and the Cancel button have their fields
    // before the first frame.
    WidgetsAtStart() { InitWidgets(); }
} s_widgetsAtStart;

bool Owned(int32_t perk) {
    return PERK_GetCount(perk) > 0;
}

} // namespace

void PERK_DrawLevelUpPrompt() {
    if (g_config.gameMode == GAME_MODE_RUSH) return;
    if (pendingPerkPicks >= 1 && g_gameState == STATE_PLAYING) {
        g_levelUpSlideMs += g_frameMs;
        if (g_levelUpSlideMs > kSlideMs) g_levelUpSlideMs = kSlideMs;
    } else {
        g_levelUpSlideMs -= g_frameMs;
        if (g_levelUpSlideMs < 0) g_levelUpSlideMs = 0;
    }
    MenuPanel& sign = g_levelUpSign;
    if (g_config.infoTexts && g_levelUpSlideMs > 0) {
        char text[128];
        std::snprintf(text, sizeof(text), "Press %s to pick a perk", INPUT_GetKeyName(g_config.levelUpKey));
        g_engine->SetColor(1, 1, 1, static_cast<float>(g_levelUpSlideMs) * 0.005f);
        const float width = static_cast<float>(g_engine->MeasureTextSmall(text));
        g_engine->DrawTextSmall(g_screenWidth - width - 16.0f, sign.y + 8.0f, text);
    }
    // A slide of 0 turns the sign a quarter turn away and 200 lays it flat. At 100 ms the angle is
    // -pi/4 and the hint alpha is 100 * 0.005 = 0.5.
    const float angle = -(kPi / 2.0f) * (1.0f - static_cast<float>(g_levelUpSlideMs) / kSlideMs);
    sign.visible = 1;
    sign.rotation[0] = std::cos(angle);
    sign.rotation[1] = -std::sin(angle);
    sign.rotation[2] = std::sin(angle);
    sign.rotation[3] = std::cos(angle);
    MENU_DrawPanel(&sign);
}

void PERK_SelectScreenFrame() {
    GAME_DrawWorld();
    MENU_UpdateStateTransition();

    const MenuPanel* panel = g_menuPanels[PANEL_PERKS];
    float ox = 0.0f, oy = 0.0f;
    if (panel) {
        ox = panel->x + panel->swingOffsetX + panel->body.vertices[0].x + 224.0f;
        oy = panel->y + panel->body.vertices[0].y + 40.0f;
    }
    g_engine->SetColor(1, 1, 1, 1);
    UI_DrawTexturedRect(static_cast<int>(ox + 54.0f), static_cast<int>(oy + 6.0f), 128, 32, g_texPickAPerk);

    // Five choices are offered, six with Perk Expert and seven with Perk Master. The spacing
    // tightens only when Perk Expert itself is owned.
    int n = 5;
    g_engine->SetColor(1, 1, 1, 0.5f);
    if (Owned(PERK_PERK_MASTER)) {
        n = 7;
        g_engine->DrawTextSmall(ox - 28.0f, oy - 8.0f, "extra perks sponsored by the Perk Master");
    } else if (Owned(PERK_PERK_EXPERT)) {
        n = 6;
        g_engine->DrawTextSmall(ox - 26.0f, oy - 8.0f, "extra perk sponsored by the Perk Expert");
    }

    const bool expert = Owned(PERK_PERK_EXPERT);
    const float top = oy + (expert ? 40.0f : 50.0f);
    const float step = expert ? 18.0f : 19.0f;
    bool hovered = false;
    for (int i = 0; i < n; ++i) {
        const int32_t id = perkChoices[i];
        // Ids outside the perk table give a link with no text.
        s_links[i].text = id >= 0 && id < PERK_TABLE_SIZE ? g_perks[id].name : nullptr;
        const float pos[2] = {ox, top + step * static_cast<float>(i)};
        UI_Link(pos, &s_links[i]);
        if (s_links[i].hovered) {
            g_perkSelectedChoice = i;
            hovered = true;
        }
    }

    // The index persists across frames, so it is brought back into range before it indexes
    // perkChoices.
    if (g_perkSelectedChoice < 0 || g_perkSelectedChoice >= PERK_CHOICE_COUNT) g_perkSelectedChoice = 0;
    const int32_t selected = perkChoices[g_perkSelectedChoice];
    const char* description =
        selected >= 0 && selected < PERK_TABLE_SIZE ? g_perks[selected].description : nullptr;
    if (description) {
        g_engine->SetColor(1, 1, 1, 1);
        // Example: five choices without Expert put the description at oy + 50 + 95 + 32 = oy +
        // 177. Six choices with Expert put it at oy + 40 + 108 + 32 - 20 = oy + 160.
        const float y = top + step * static_cast<float>(n) + 32.0f - (n > 5 ? 20.0f : 0.0f);
        g_engine->DrawTextSmall(ox - 12.0f, y, description);
    }

    const float cancelPos[2] = {ox + 162.0f, oy + 276.0f};
    if (UI_Button(cancelPos, &s_cancel)) MENU_RequestState(STATE_PLAYING);

    PERK_DrawLevelUpPrompt();
    UI_DrawMenuCursor();

    // The pick needs a link hovered in this frame, so a click with the cursor off the list takes
    // nothing.
    if (hovered && s_links[g_perkSelectedChoice].clicked) PERK_TakePick(g_perkSelectedChoice);
}

void PERK_ResetScreen() {
    g_levelUpSlideMs = 0;
    g_perkSelectedChoice = 0;
    InitWidgets();
}
