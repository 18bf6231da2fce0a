/*
 * Draws the options panel's content every frame and edits the settings record in place through
 * immediate-mode widgets. Each widget is loaded from g_config before it is drawn, and its result
 * is written back straight after, so the settings always hold what the screen shows. The widget
 * records live in one file-scope struct that persists across frames; MENU_ResetOptionsScreen
 * replaces it with fresh defaults. Positions follow the options panel's placement and swing
 * offset, so the content slides in with the panel.
 */
#include "frontend/options_screen.h"

#include "core/globals.h"
#include "core/settings.h"
#include "frontend/menu_actions.h"
#include "frontend/panels.h"
#include "frontend/widgets.h"
#include "game/perks.h"

#include <cmath>

namespace {
struct OptionsWidgets {
    UiSlider sound{0, 10, 0, 1};
    UiSlider music{0, 10, 0, 1};
    UiSlider detail{1, 5, 1, 1};
    UiSlider mouse{1, 10, 1, 1};
    UiCheckBox infoTexts{0, 0, 0, "UI Info texts"};
    UiButton controls{"Controls", 0, 0, 1, 0, 0, 1.0f, 0};
};

OptionsWidgets g_widgets;

OptionsWidgets& Widgets() {
    return g_widgets;
}

// Volumes show as whole tenths, cut off; the stored value is the cells.
void VolumeSlider(float x, float y, UiSlider* slider, float* volume) {
    // Truncation, not rounding: 0.75 becomes cell 7 and is stored back as 0.7, so an untouched
    // slider still lowers a volume that is not a whole tenth.
    slider->value = static_cast<int>(*volume * 10.0f);
    const float pos[2] = {x, y};
    UI_Slider(pos, slider);
    *volume = static_cast<float>(slider->value) * 0.1f;
}

void Label(float x, float y, const char* text) {
    g_engine->DrawTextSmall(x, y, text);
}
} // namespace

void MENU_OptionsScreen() {
    MenuPanel* panel = g_menuPanels[PANEL_OPTIONS];
    if (!panel) return;
    OptionsWidgets& w = Widgets();
    const float x0 = panel->x + panel->body.vertices[0].x + 300;
    const float y0 = panel->y + panel->body.vertices[0].y;
    const float tx = x0 + panel->swingOffsetX - 88;
    const float ty = y0 + 40;

    // The caption is the third row of the item-text atlas.
    g_engine->SetColor(1, 1, 1, 1);
    g_engine->BindTexture(g_texItemTexts, 0);
    g_engine->SetUV(0, 0.25f, 1, 0.375f);
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));
    g_engine->DrawQuad(tx, ty, 128, 32);
    g_engine->EndBatch();
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));

    g_engine->SetColor(1, 1, 1, 0.8f);
    Label(tx + 8, ty + 47, "Sound volume:");
    Label(tx + 8, ty + 67, "Music volume:");
    Label(tx + 8, ty + 87, "Graphics detail:");
    Label(tx + 8, ty + 107, "Mouse sensitivity:");

    const float boxPos[2] = {tx + 8, ty + 135};
    // The tick is loaded from the settings before drawing and written back after, so a click flips
    // the stored switch in the same frame.
    w.infoTexts.ticked = g_config.infoTexts ? 1 : 0;
    UI_CheckBox(boxPos, &w.infoTexts);
    g_config.infoTexts = w.infoTexts.ticked ? 1 : 0;

    const float sx = tx + 138;
    VolumeSlider(sx, ty + 47, &w.sound, &g_config.sfxVolume);
    VolumeSlider(sx, ty + 67, &w.music, &g_config.musicVolume);

    w.detail.value = g_config.detailLevel;
    const float detailPos[2] = {sx, ty + 87};
    UI_Slider(detailPos, &w.detail);
    // Clamped to the slider's own range of 1..5 before storing; the detail level is reapplied
    // every frame, whether it changed or not.
    int level = w.detail.value;
    if (level < 1) level = 1;
    if (level > 5) level = 5;
    g_config.detailLevel = level;
    MENU_ApplyDetailLevel();

    // Sensitivity rounds to the nearest tenth and never reaches 0.
    w.mouse.value = static_cast<int>(g_config.mouseSensitivity * 10.0f + 0.5f);
    const float mousePos[2] = {sx, ty + 107};
    UI_Slider(mousePos, &w.mouse);
    // Example: 0.36 loads as cell 4 (3.6 + 0.5 cut to 4) and is stored as 0.4. The clamp to
    // 0.1..1.0 matches the slider's 1..10 cells.
    float sensitivity = static_cast<float>(w.mouse.value) * 0.1f;
    if (sensitivity < 0.1f) sensitivity = 0.1f;
    if (sensitivity > 1.0f) sensitivity = 1.0f;
    g_config.mouseSensitivity = sensitivity;

    const float buttonPos[2] = {tx, ty + 155};
    if (UI_Button(buttonPos, &w.controls)) MENU_GoControls();

    PERK_ApplyParentalLockTexts();

    if (g_engine->IsKeyPressedRepeat(KEY_ESCAPE)) MENU_GoBack();
}

void MENU_ResetOptionsScreen() {
    g_widgets = OptionsWidgets{};
}
