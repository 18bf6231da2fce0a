/*
 * Draws the extras menu panel each frame at the current position of its menu panel, so the content
 * follows the panel as it swings, and turns button clicks into state requests. EXTRAS_PanelOrigin
 * gives the top-left of a panel body, with its swing offset included, and MENU_ExtrasScreen places
 * everything relative to that point. The screen shows the heading, the play time and five buttons.
 * High scores clamps the quest selection and reloads the table before it switches state. Back or
 * Escape restores the theme tune. EXTRAS_RegisterScreens only initialises the credit lines.
 */
#include "frontend/extras_screen.h"

#include "core/globals.h"
#include "core/scores.h"
#include "core/snd_sound.h"
#include "core/status.h"
#include "frontend/credits.h"
#include "frontend/databases.h"
#include "frontend/panels.h"
#include "frontend/puzzle.h"
#include "frontend/state_setup.h"
#include "frontend/states.h"
#include "frontend/widgets.h"

#include <algorithm>

namespace {

// While this key is held, the total-hours line appears under the play time.
constexpr int INPUT_F1 = 59;
constexpr int MS_PER_HOUR = 1000 * 60 * 60;

UiButton s_highScores{"High scores", 0, 0, 1, 0, 0, 1.0f, 0};
UiButton s_weapons{"  Weapons  ", 0, 0, 1, 0, 0, 1.0f, 0};
UiButton s_perks{"  Perks  ", 0, 0, 1, 0, 0, 1.0f, 0};
UiButton s_credits{" Credits ", 0, 0, 1, 0, 0, 1.0f, 0};
UiButton s_back{"Back", 0, 0, 1, 0, 0, 1.0f, 0};

bool Button(float x, float y, UiButton* button) {
    const float pos[2] = {x, y};
    return UI_Button(pos, button);
}

} // namespace

void EXTRAS_PanelOrigin(int slot, float* x, float* y) {
    // A slot outside 0..PANEL_SLOT_COUNT-1 and an empty slot both end in origin 0, 0.
    const MenuPanel* panel = slot >= 0 && slot < PANEL_SLOT_COUNT ? g_menuPanels[slot] : nullptr;
    if (!panel) {
        *x = *y = 0;
        return;
    }
    *x = panel->x + panel->body.vertices[0].x + panel->swingOffsetX;
    *y = panel->y + panel->body.vertices[0].y;
}

void MENU_ExtrasScreen() {
    // The heading, text and buttons are all offset from this corner of the extras panel body.
    float X0, Y0;
    EXTRAS_PanelOrigin(PANEL_EXTRAS, &X0, &Y0);
    X0 += 242;
    Y0 += 40;

    // Heading: the fourth row of the item-text atlas.
    g_engine->SetColor(1, 1, 1, 1);
    // The texture filter is switched to 1 for the atlas quad and back to 2 afterwards, so later
    // draws keep the usual filter.
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));
    g_engine->BindTexture(g_texItemTexts, 0);
    g_engine->BeginBatch();
    g_engine->SetUV(0, 0.375f, 1, 0.5f);
    g_engine->DrawQuad(X0 + 48, Y0 + 12, 128, 32);
    g_engine->EndBatch();
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));

    g_engine->SetColor(1, 1, 1, 0.23f);
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.43f));
    const int played = g_status.playTimeMs;
    // Whole hours, then leftover minutes: 5,400,000 ms gives 5400 s, which is 90 minutes, printed
    // as 1 hour 30 minutes.
    g_engine->DrawTextSmallF(X0 - 38, Y0 + 294, "played for %d hours %d minutes", played / 1000 / 60 / 60,
                             played / 1000 / 60 % 60);
    const int totalHours = static_cast<int>(g_totalPlayMs / MS_PER_HOUR);
    // The total is shown only when F1 is held and its whole hours differ from the hours printed
    // above.
    if (g_engine->IsInputCodeDown(INPUT_F1) && totalHours != played / MS_PER_HOUR)
        g_engine->DrawTextSmallF(X0 - 38, Y0 + 279, "(total %dh)", totalHours);

    if (Button(X0 + 28, Y0 + 64, &s_highScores)) {
        // These clamps make sure the high-score view opens on an existing quest, tier 1..4 and
        // number 1..10, before the table is loaded.
        g_questTier = std::clamp(g_questTier, 1, 4);
        g_questNumber = std::clamp(g_questNumber, 1, 10);
        SCORE_Reload();
        MENU_RequestState(STATE_HIGH_SCORES);
    }
    if (Button(X0 + 28, Y0 + 98, &s_weapons)) MENU_RequestState(STATE_WEAPONS_DATABASE);
    if (Button(X0 + 28, Y0 + 132, &s_perks)) MENU_RequestState(STATE_PERKS_DATABASE);
    if (Button(X0 + 28, Y0 + 166, &s_credits)) MENU_RequestState(STATE_CREDITS);
    bool back = Button(X0 + 152, Y0 + 250, &s_back);
    // Escape, including key repeat, works the same as the Back button.
    if (g_engine->IsKeyPressedRepeat(KEY_ESCAPE)) back = true;
    if (back) {
        // Entering the extras switched to its own tune; the main menu has the theme.
        SFX_MuteGameTunes();
        SFX_PlayTune(tune_theme);
        MENU_RequestState(STATE_MAIN_MENU);
    }
}

void EXTRAS_RegisterScreens() {
    CRED_InitLines();
}
