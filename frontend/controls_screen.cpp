/*
 * Runs the controls screen once per frame. It draws two panels, picks which player is configured
 * and that player's aiming and moving methods, and rebinds one input at a time. All state lives in
 * g_controls, which MENU_ResetControlsScreen zeroes. While `redefining` holds a record index, each
 * frame polls axes or input codes through CaptureAxis or CaptureInput until one is taken or Escape
 * cancels. Choices go straight into g_config. The level-up and reload keys are shared by both
 * players; the other bindings are per player.
 */
#include "frontend/controls_screen.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/input_names.h"
#include "frontend/panels.h"
#include "frontend/state_setup.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "game/player.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The screen state used by every helper here, reset with memset.
ControlsScreen g_controls;

namespace {
// Joystick X, Y, Z and rotation X, Y, Z, in the order they are tested.
constexpr int kAxes[CONTROLS_AXES] = {INPUT_CODE_JOY_X,  INPUT_CODE_JOY_Y,  INPUT_CODE_JOY_Z,
                                      INPUT_CODE_JOY_RX, INPUT_CODE_JOY_RY, INPUT_CODE_JOY_RZ};
const float kMenuTextColour[4] = {0.584314f, 0.686275f, 0.776471f, 0.7f};
const char* const kPlayerItems[2] = {"Player 1", "Player 2"};

// Aiming and moving methods that have rows of their own.
constexpr int kAimKeyboard = 1, kAimDualPad = 4;
// Values of g_config.moveMethod, which starts at 1, while moveDrop's item index is one less.
constexpr int kMoveRelative = 1, kMoveStatic = 2, kMoveDualPad = 3, kMovePointAndClick = 4;

// Records 9 to 12 are the dual-pad axis rows of DrawSections. They are captured by moving an axis,
// not by pressing a key.
bool IsAxisRecord(int record) {
    return record >= 9 && record <= 12;
}

void Text(float x, float y, const char* text) {
    g_engine->DrawTextSmallF(x, y, "%s", text);
}

void Outline(float x, float y, float w, float h) {
    const float xy[2] = {x, y};
    g_engine->DrawRectOutline(xy, w, h);
}

// Top-left of the panel body, shifted horizontally by swingOffsetX.
float OriginX(const MenuPanel* p) {
    return p->x + p->body.vertices[0].x + p->swingOffsetX;
}

float OriginY(const MenuPanel* p) {
    return p->y + p->body.vertices[0].y;
}

// aimMethod is the list index as it stands, while moveMethod 1 selects item 0.
void SelectPlayerMethods(int player) {
    g_controls.aimDrop.selected = g_config.aimMethod[player];
    g_controls.moveDrop.selected = g_config.moveMethod[player] - 1;
}

// Draws the list of bindings from (x, y); returns the y below it.
float DrawSections(float x, float y) {
    const int player = g_controls.configuredPlayer;
    const int aim = g_config.aimMethod[player];
    const int move = g_config.moveMethod[player];
    struct Row {
        const char* label;
        int record;
    };
    // Draws a heading, an underline, then one row per binding with its link 128 px right. It
    // indents rows by 8 and restores x afterwards. y advances 18, then 16 per row, then 8: three
    // rows move it 74.
    auto section = [&](const char* heading, const Row* rows, int count) {
        g_engine->SetColor(1, 1, 1, 1);
        Text(x, y, heading);
        g_engine->SetColorV(kMenuTextColour);
        Outline(x, y + 13, 228, 1);
        y += 18;
        x += 8;
        for (int i = 0; i < count; ++i) {
            g_engine->SetColor(1, 1, 1, 0.7f);
            Text(x, y, rows[i].label);
            const float at[2] = {x + 128, y};
            UI_Link(at, &g_controls.links[rows[i].record]);
            y += 16;
        }
        y += 8;
        x -= 8;
    };

    // Four is the most rows any section fills, which is the moving section with four directions.
    Row rows[4];
    int n = 0;
    if (aim == kAimKeyboard) {
        rows[n++] = {"Torso left:", 7};
        rows[n++] = {"Torso right:", 8};
    }
    if (aim == kAimDualPad) {
        rows[n++] = {"Aim Up/Down Axis:", 9};
        rows[n++] = {"Aim Left/Right Axis:", 10};
    }
    rows[n++] = {"Fire:", 4};
    section("Aiming", rows, n);

    n = 0;
    if (move == kMoveStatic) {
        rows[n++] = {"Move Up:", 0};
        rows[n++] = {"Move Down:", 1};
        rows[n++] = {"Move Left:", 2};
        rows[n++] = {"Move Right:", 3};
    } else if (move == kMoveRelative) {
        rows[n++] = {"Forward:", 0};
        rows[n++] = {"Backwards:", 1};
        rows[n++] = {"Turn left:", 2};
        rows[n++] = {"Turn right:", 3};
    } else if (move == kMovePointAndClick) {
        // The reload key doubles as the move-to-cursor key.
        rows[n++] = {"Move to cursor:", CONTROLS_RELOAD};
    } else if (move == kMoveDualPad) {
        rows[n++] = {"Up/Down Axis:", 11};
        rows[n++] = {"Left/Right Axis:", 12};
    }
    section("Moving", rows, n);

    // The level-up and reload keys are shared, so only player 1 lists them.
    if (player == 0) {
        n = 0;
        rows[n++] = {"Level Up:", CONTROLS_LEVEL_UP};
        if (move != kMovePointAndClick) rows[n++] = {"Reload:", CONTROLS_RELOAD};
        section("Misc", rows, n);
    }
    return y;
}

void EndRedefinition() {
    g_controls.redefining = -1;
    g_controls.armed = false;
}

void CaptureAxis(int player) {
    ControlsScreen& c = g_controls;
    // Arms only on a frame with no key down, so the press that started redefinition is not taken
    // as the binding. Arming also clears the per-axis peaks.
    if (!c.armed && !UI_AnyKeyDown()) {
        c.armed = true;
        for (float& m : c.axisMax)
            m = 0.0f;
    }
    if (g_engine->IsKeyPressedRepeat(KEY_ESCAPE)) {
        EndRedefinition();
        return;
    }
    if (!c.armed) return;
    for (int a = 0; a < CONTROLS_AXES; ++a) {
        // Keeps each axis's largest deflection since arming. The first axis in kAxes order whose
        // peak passes 0.5 is bound.
        c.axisMax[a] = std::fmax(c.axisMax[a], std::fabs(g_engine->GetInputAxis(kAxes[a])));
        if (c.axisMax[a] > 0.5f) {
            g_config.bindings[player][c.redefining] = kAxes[a];
            g_engine->FlushKeyboard();
            EndRedefinition();
            return;
        }
    }
}

void CaptureInput(int player) {
    ControlsScreen& c = g_controls;
    if (!c.armed && !UI_AnyKeyDown()) c.armed = true;
    if (g_engine->IsKeyPressedRepeat(KEY_ESCAPE)) {
        EndRedefinition();
        return;
    }
    if (!c.armed) return;
    // Escape (1) is the cancel key and can never be taken.
    for (int code = 2; code <= INPUT_CODE_UNBOUND; ++code) {
        if (!g_engine->IsInputCodeDown(code)) continue;
        g_engine->FlushKeyboard();
        // These two keys are stored once, not per player, so `player` does not matter for them.
        if (c.redefining == CONTROLS_LEVEL_UP)
            g_config.levelUpKey = code;
        else if (c.redefining == CONTROLS_RELOAD)
            g_config.reloadKey = code;
        else
            g_config.bindings[player][c.redefining] = code;
        EndRedefinition();
        return;
    }
}

// Toggles the list on a click or Enter over it; true when an item was chosen.
bool DropDownChosen(float x, float y, UiDropDown* dropDown, int* item) {
    const float at[2] = {x, y};
    int r = UI_DropDown(at, dropDown);
    // A result of -2 or below ignores the press, -1 only toggles the list, and 0 or more toggles
    // it and takes that item.
    if (r <= -2 || !(UI_Clicked() || g_engine->IsKeyPressedRepeat(KEY_RETURN))) return false;
    dropDown->open = !dropDown->open;
    if (r < 0) return false;
    dropDown->selected = r;
    *item = r;
    return true;
}
} // namespace

void MENU_ResetControlsScreen() {
    // Leaves configuredPlayer 0, every list closed and every flag off. firstUse makes the next
    // frame load player 1's methods into the lists.
    std::memset(&g_controls, 0, sizeof(g_controls));
    g_controls.firstUse = true;
    g_controls.redefining = -1;
    g_controls.arrowBox.label = "Show direction arrow";
    // Each link shows its own text buffer, which MENU_ControlsScreen refills every frame.
    for (int r = 0; r < CONTROLS_RECORDS; ++r)
        g_controls.links[r].text = g_controls.linkTexts[r];
}

void MENU_InitControlsScreen() {
    MENU_ResetControlsScreen();
}

void MENU_ControlsScreen() {
    ControlsScreen& c = g_controls;
    const MenuPanel* left = g_menuPanels[PANEL_CONTROLS];
    const MenuPanel* right = g_menuPanels[PANEL_CONTROLS_RIGHT];
    if (!g_engine || !left || !right) return;

    if (c.firstUse) {
        c.firstUse = false;
        SelectPlayerMethods(0);
    }

    // Names are fetched every frame. The move list holds methods 1..3, plus method 4 only while
    // the point-and-click console variable exists and is nonzero.
    for (int m = 0; m < 5; ++m)
        c.aimItems[m] = INPUT_GetAimMethodName(m);
    const bool pointAndClick =
        cv_enableMousePointAndClickMovement && cv_enableMousePointAndClickMovement->number != 0.0f;
    const int moveCount = pointAndClick ? 4 : 3;
    for (int m = 0; m < moveCount; ++m)
        c.moveItems[m] = INPUT_GetMoveMethodName(m + 1);
    c.playerDrop.items = kPlayerItems;
    c.playerDrop.count = 2;
    c.aimDrop.items = c.aimItems;
    c.aimDrop.count = 5; // the computer's own method is never offered
    c.moveDrop.items = c.moveItems;
    c.moveDrop.count = moveCount;

    // Left column.
    const float x0 = OriginX(left) + 204, y0 = OriginY(left) + 40;
    g_engine->SetColor(1, 1, 1, 1);
    UI_DrawTexturedRect(static_cast<int>(x0 + 2), static_cast<int>(y0 + 4), 128, 32, g_texControlsTitle);
    g_engine->SetColor(1, 1, 1, 0.8f);
    Text(x0 + 135, y0 + 1, "Configure for:");
    g_engine->SetColor(1, 1, 1, 1);
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));
    Text(x0 + 9, y0 + 46, "Aiming method:");
    Text(x0 + 9, y0 + 88, "Moving method:");
    {
        // The box edits a copy, and the write-back keeps g_config's byte for the configured player
        // in step with it.
        uint8_t& arrow = g_config.showArrow[c.configuredPlayer];
        c.arrowBox.ticked = arrow;
        const float at[2] = {x0 + 9, y0 + 134};
        UI_CheckBox(at, &c.arrowBox);
        arrow = c.arrowBox.ticked;
    }

    // Refreshed every frame, so a binding changed later in this frame reaches g_players on the
    // next one.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        CFG_GetPlayerBindings(p, g_players[p].bindings);

    // Right column.
    const float xb = OriginX(right) + 50, yb = OriginY(right) + 72;
    const char* heading = "Configured controls";
    g_engine->SetColor(1, 1, 1, 1);
    Text(xb + 70, yb - 34, heading);
    g_engine->SetColor(1, 1, 1, 0.8f);
    Outline(xb + 70, yb - 21, static_cast<float>(g_engine->MeasureTextSmall(heading)), 1);

    for (int r = 0; r < CONTROLS_RECORDS; ++r) {
        UiLink& link = c.links[r];
        link.enabled = 1;
        link.clicked = 0;
        link.text = c.linkTexts[r];
        // Level-up and reload read the shared keys; records 0..12 read the configured player's
        // bindings.
        int code = r == CONTROLS_LEVEL_UP ? g_config.levelUpKey
                   : r == CONTROLS_RELOAD ? g_config.reloadKey
                                          : g_config.bindings[c.configuredPlayer][r];
        std::snprintf(c.linkTexts[r], sizeof(c.linkTexts[r]), "%s", INPUT_GetKeyName(code));
        if (r == c.redefining) {
            std::snprintf(c.linkTexts[r], sizeof(c.linkTexts[r]), "???");
            link.enabled = 0;
        }
    }

    const float x = xb - 6;
    const float y = DrawSections(x, yb - 8);

    if (c.redefining >= 0) {
        g_engine->SetColor(1, 1, 1, 0.9f);
        if (IsAxisRecord(c.redefining)) {
            Text(x + 27, y + 12, " Move joystick/pad analog controller");
            Text(x + 27, y + 25, "axis you want to assign the control to");
            Text(x + 27, y + 38, "     (press ESCAPE to cancel)");
        } else {
            Text(x + 27, y + 12, "Assign control (eg. press a key).");
            Text(x + 27, y + 25, "     (press ESCAPE to cancel)");
        }
    }

    // A click on another binding cancels the running one; it does not switch.
    for (int r = 0; r < CONTROLS_RECORDS; ++r) {
        if (!c.links[r].clicked) continue;
        c.armed = false;
        // Example: while redefining 3, a click on 5 sets -1, and a click on 5 in a later frame
        // then starts 5. armed is cleared so the new capture waits for release.
        c.redefining = c.redefining < 0 ? r : -1;
    }

    if (c.redefining >= 0) {
        if (IsAxisRecord(c.redefining))
            CaptureAxis(c.configuredPlayer);
        else
            CaptureInput(c.configuredPlayer);
    }

    // An open list covers the widgets below it, so they wait until it closes.
    c.playerDrop.enabled = c.aimDrop.enabled = c.moveDrop.enabled = 1;
    c.arrowBox.disabled = 0;
    if (c.moveDrop.open) c.aimDrop.enabled = c.playerDrop.enabled = 0;
    if (c.playerDrop.open) c.aimDrop.enabled = c.moveDrop.enabled = 0;
    if (c.aimDrop.open) c.moveDrop.enabled = c.playerDrop.enabled = 0;
    if (c.moveDrop.open || c.aimDrop.open) c.arrowBox.disabled = 1;

    int item;
    // Handled from the lowest widget (y0+104) to the highest (+16), so a list opened higher up is
    // drawn over those beneath it.
    if (DropDownChosen(x0 + 10, y0 + 104, &c.moveDrop, &item))
        g_config.moveMethod[c.configuredPlayer] = item + 1;
    if (DropDownChosen(x0 + 10, y0 + 62, &c.aimDrop, &item)) g_config.aimMethod[c.configuredPlayer] = item;
    // Switching player reloads the aim and move lists from that player's stored methods.
    if (DropDownChosen(x0 + 136, y0 + 16, &c.playerDrop, &item)) {
        c.configuredPlayer = item;
        SelectPlayerMethods(item);
    }
}
