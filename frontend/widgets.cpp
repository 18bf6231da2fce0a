/*
 * Immediate-mode widgets: each call draws one button, check box, slider, list box, link, text
 * field or drop-down at a position and reports this frame's input for it. Keyboard focus is
 * rebuilt each frame from the order in which widgets register. The first widget of a new frame
 * restarts the list and moves the index on Tab, using last frame's count. A click is a press of
 * mouse button 0 or either player's fire control, latched so that one press acts once. Keys and a
 * press still held when a screen after play opens are ignored until they are let go. An open
 * drop-down records its area so that widgets under it are not hit.
 */
#include "frontend/widgets.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/snd_samples.h"
#include "game/player.h"

#include <cmath>
#include <cstring>

// Records in the order they registered this frame. When the list is full, the last slot is reused
// by every further widget.
const void* g_focusList[UI_FOCUS_MAX];
int g_focusCount = 0;
int g_focusIndex = 0;
// The g_uiClockMs of the frame the list was started in; a different value means a new frame has
// begun.
int g_focusFrameStamp = -1;
// Milliseconds of focus-marker brightness. Tab sets it to 1000, it falls by the frame time, and
// the marker's alpha is pulse * 0.0008, so 1000 gives 0.8.
int g_focusPulse = 0;
// Shared by all widgets: set by the click and held until the press is let go, so one press clicks
// once.
bool g_clickLatch = false;
bool g_listDragActive = false;
// How far the cursor sat below the knob's start when the knob was grabbed; a click elsewhere on
// the bar uses 0.
float g_listDragGrab = 0.0f;

namespace {
constexpr int kFireBinding = 4;

// Textures the widgets keep once found.
int g_texButtonSm = -1;
int g_texButtonMd = -1;
int g_texRectOn = -1;
int g_texRectOff = -1;

int KeepTexture(int* slot, const char* name) {
    // A name not yet found stays -1, so the lookup is tried again on the next call.
    if (*slot == -1) *slot = g_engine->GetTextureIndex(name);
    return *slot;
}

// Keys that were down when a name field opened after play, and the frame
// they were taken in (the screen flushes the keyboard then, so every key
// reads up for the rest of that frame).
bool g_heldFromPlay[256];
int32_t g_heldFromPlayStamp = -1;

// Whether `key` is held from play; a key that has gone up is forgotten.
bool HeldFromPlay(int key) {
    // In the frame it was captured the key counts as held whatever it reads; after that it counts
    // only while it is still down.
    if (!g_heldFromPlay[key]) return false;
    if (g_uiClockMs == g_heldFromPlayStamp || g_engine->IsKeyDown(key)) return true;
    g_heldFromPlay[key] = false;
    return false;
}

// The press (mouse button 0 or a fire control) as followed once a frame.
bool g_pressWasDown = false;
bool g_pressIsNew = false;
// A press that was down when a screen after play appeared, and the frame it
// was taken in (a fire key reads up for the rest of that frame once the
// screen flushes the keyboard).
bool g_pressHeldFromPlay = false;
int32_t g_pressHeldFromPlayStamp = -1;

// Whether the press held from play is still down. Once it is let go it is
// forgotten, and so is the click latch: nothing held is left to guard.
bool PressHeldFromPlay() {
    if (!g_pressHeldFromPlay) return false;
    // Works like HeldFromPlay, but for the single press rather than for keys.
    if (g_uiClockMs == g_pressHeldFromPlayStamp || UI_PressHeld()) return true;
    g_pressHeldFromPlay = false;
    g_clickLatch = false;
    return false;
}

bool KeysHeldFromPlay() {
    bool any = false;
    for (int key = 0; key < 256; ++key)
        any |= HeldFromPlay(key);
    return any;
}

bool Pressed(int key) {
    // Keys outside 0..255 are not tracked and go straight to the engine.
    if (key >= 0 && key < 256 && HeldFromPlay(key)) return false;
    return g_engine->IsKeyPressedRepeat(key);
}

void SetFilter(int mode) {
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(mode));
}

void SmallText() {
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));
}

void Fill(float x, float y, float w, float h, float r, float g, float b, float a) {
    const float xy[2] = {x, y};
    const float rgba[4] = {r, g, b, a};
    g_engine->FillRect(xy, w, h, rgba);
}

void Outline(float x, float y, float w, float h) {
    const float xy[2] = {x, y};
    g_engine->DrawRectOutline(xy, w, h);
}

// One textured quad with full texture coordinates in its own batch.
void TexturedQuad(int texture, float x, float y, float w, float h) {
    g_engine->BindTexture(texture, 0);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->DrawQuad(x, y, w, h);
    g_engine->EndBatch();
}

void MarkerAt(const float* pos) {
    const float at[2] = {pos[0] - 16, pos[1]};
    UI_DrawFocusMarker(at);
}

bool FireDown(int player) {
    return g_engine->IsInputCodeDown(g_players[player].bindings[kFireBinding]);
}

// Where an open drop-down list lies, as drawn this frame and the frame
// before (widgets drawn before the list in a frame see last frame's). The
// cursor over it belongs to the list alone: widgets under it are not hit.
struct OpenListArea {
    const void* owner = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
};
OpenListArea g_openListNow, g_openListBefore;
const void* g_hitAsker = nullptr; // the drop-down testing its own area

bool UnderArea(const OpenListArea& a) {
    // The area is half-open on its right and bottom edges. The drop-down that is asking never
    // blocks itself.
    return a.owner && a.owner != g_hitAsker && a.x <= g_cursorX && g_cursorX < a.x + a.w &&
           a.y <= g_cursorY && g_cursorY < a.y + a.h;
}

bool UnderOpenList() {
    // Last frame's area covers widgets drawn earlier in this frame than the list.
    return UnderArea(g_openListNow) || UnderArea(g_openListBefore);
}

// With fewer rows than visible rows, top is negative and the second check wins: 3 rows and 10
// visible give top -7, so scroll becomes 0.
void ClampScroll(UiListBox* list) {
    float top = static_cast<float>(list->rowCount - list->visibleRows);
    if (list->scroll > top) list->scroll = top;
    if (list->scroll < 0) list->scroll = 0;
}
} // namespace

void UI_ResetWidgets() {
    std::memset(g_focusList, 0, sizeof(g_focusList));
    g_focusCount = 0;
    g_focusIndex = 0;
    g_focusFrameStamp = -1;
    g_focusPulse = 0;
    g_clickLatch = false;
    g_listDragActive = false;
    g_listDragGrab = 0.0f;
    g_texButtonSm = g_texButtonMd = g_texRectOn = g_texRectOff = -1;
    g_openListNow = g_openListBefore = OpenListArea{};
    std::memset(g_heldFromPlay, 0, sizeof(g_heldFromPlay));
    g_heldFromPlayStamp = -1;
    g_pressWasDown = g_pressIsNew = false;
    g_pressHeldFromPlay = false;
    g_pressHeldFromPlayStamp = -1;
}

void UI_HoldKeysFromPlay() {
    for (int key = 0; key < 256; ++key)
        g_heldFromPlay[key] = g_engine->IsKeyDown(key);
    g_heldFromPlayStamp = g_uiClockMs;
    // What was typed before goes to no field.
    g_engine->SetTextInputBuffer(nullptr, nullptr, 0);
}

void UI_HoldPressFromPlay() {
    g_pressHeldFromPlay = UI_PressHeld();
    g_pressHeldFromPlayStamp = g_uiClockMs;
}

void UI_FollowPress() {
    PressHeldFromPlay(); // notices the release also where no widget asks for a click
    const bool down = UI_PressHeld();
    // True only in the frame the press goes down.
    g_pressIsNew = down && !g_pressWasDown;
    g_pressWasDown = down;
}

bool UI_NewPress() {
    return g_pressIsNew;
}

bool UI_RegisterFocus(const void* record) {
    // The check runs before this record is stored. For slots this frame has not yet reached, it
    // compares against last frame's record there.
    bool result = g_focusIndex >= 0 && g_focusIndex < UI_FOCUS_MAX && g_focusList[g_focusIndex] == record;
    if (g_focusFrameStamp == g_uiClockMs) {
        // A full list keeps its count at UI_FOCUS_MAX, with the last slot overwritten.
        int pos = g_focusCount < UI_FOCUS_MAX - 1 ? g_focusCount : UI_FOCUS_MAX - 1;
        g_focusList[pos] = record;
        g_focusCount = pos + 1;
        return result;
    }
    // Only the first widget of a new frame gets here: it lets the pulse decay, forgets released
    // keys and reads Tab.
    g_focusPulse -= g_frameMs;
    if (g_focusPulse < 0) g_focusPulse = 0;
    KeysHeldFromPlay(); // forgets the keys let go, also those no widget reads
    if (Pressed(KEY_TAB)) {
        bool shift = g_engine->IsKeyDown(KEY_LSHIFT) || g_engine->IsKeyDown(KEY_RSHIFT);
        g_focusIndex += shift ? -1 : 1;
        g_focusPulse = 1000;
    }
    // Wrap with the count of the list the index refers to: last frame's.
    if (g_focusIndex < 0) g_focusIndex = g_focusCount - 1;
    if (g_focusIndex > g_focusCount - 1) g_focusIndex = 0;
    if (g_focusIndex < 0) g_focusIndex = 0;
    g_focusFrameStamp = g_uiClockMs;
    // This frame's open-list area becomes last frame's, and the new one starts empty until a
    // drop-down records itself.
    g_openListBefore = g_openListNow;
    g_openListNow = OpenListArea{};
    g_focusList[0] = record;
    g_focusCount = 1;
    return result;
}

int UI_SetFocus(const void* record, bool restartPulse) {
    // The pulse restarts only when focus actually moves. A record not yet registered this frame
    // returns g_focusCount and leaves the index alone.
    if (g_focusIndex >= 0 && g_focusIndex < UI_FOCUS_MAX && g_focusList[g_focusIndex] == record)
        return g_focusIndex;
    if (restartPulse) g_focusPulse = 1000;
    for (int i = 0; i < g_focusCount; ++i) {
        if (g_focusList[i] == record) {
            g_focusIndex = i;
            return i;
        }
    }
    return g_focusCount;
}

void UI_DrawFocusMarker(const float* pos) {
    Fill(pos[0], pos[1] + 4, 6, 6, 0.8f, 0.8f, 0.6f, static_cast<float>(g_focusPulse) * 0.0008f);
}

bool UI_IsCursorInRect(const float* pos, int height, int width) {
    // Both edges are exclusive, and nothing is hit while hover is blocked or the cursor lies over
    // an open list.
    if (g_uiMouseHoverBlocked || UnderOpenList()) return false;
    return pos[0] < g_cursorX && g_cursorX < pos[0] + static_cast<float>(width) && pos[1] < g_cursorY &&
           g_cursorY < pos[1] + static_cast<float>(height);
}

bool UI_IsCursorOverItem(const float* pos, int height, int width) {
    // Like UI_IsCursorInRect, but it reaches 10 pixels further left and 2 further up.
    if (g_uiMouseHoverBlocked || UnderOpenList()) return false;
    return pos[0] - 10 < g_cursorX && g_cursorX < pos[0] + static_cast<float>(width) &&
           pos[1] - 2 < g_cursorY && g_cursorY < pos[1] + static_cast<float>(height);
}

bool UI_PressHeld() {
    return g_engine->IsMouseButtonDown(0) || FireDown(0) || FireDown(1);
}

bool UI_Clicked() {
    // Because the latch is shared, only the first widget to ask while a new press is down gets the
    // click; later asks get false until release.
    if (PressHeldFromPlay()) return false;
    bool down = UI_PressHeld();
    if (!g_clickLatch) {
        g_clickLatch = down;
        return down;
    }
    if (!down) g_clickLatch = false;
    return false;
}

bool UI_AnyKeyDown() {
    for (int code = 2; code <= 382; ++code)
        if (g_engine->IsInputCodeDown(code)) return true;
    return false;
}

bool UI_Button(const float* pos, UiButton* button) {
    SmallText();
    bool focused = UI_RegisterFocus(button);
    if (focused) MarkerAt(pos);
    int labelWidth = g_engine->MeasureTextSmall(button->label ? button->label : "");
    // A label narrower than 40 pixels, or forceSmall, gives the 82-pixel button; otherwise it is
    // 145. The texture choice below follows this width.
    int width = (labelWidth < 40 || button->forceSmall) ? 82 : 145;

    // The hit area starts 2 pixels below the position and is 28 pixels tall.
    const float hit[2] = {pos[0], pos[1] + 2};
    button->hovered = UI_IsCursorInRect(hit, 28, width);
    if (button->hovered) UI_SetFocus(button, false);

    // Glow rises by 6 per ms while hovered, or while focused in the first 200 ms after a Tab
    // (pulse above 800), and falls by 4 per ms otherwise. It is clamped to 0..1000, so it reaches
    // full in about 167 ms.
    if (button->enabled && (button->hovered || (focused && g_focusPulse > 800)))
        button->glow += 6 * g_frameMs;
    else
        button->glow -= 4 * g_frameMs;
    if (button->flash > 0) {
        button->flash -= 6 * g_frameMs;
        if (button->flash < 0) button->flash = 0;
    }
    if (button->glow < 0) button->glow = 0;
    if (button->glow > 1000) button->glow = 1000;

    if (button->glow > 0) {
        float r = 0.5f, b = 0.7f;
        if (button->flash > 0) {
            // Flash tints the glow toward white. At 1000, r is 1 and b is capped at 1; at 500, r
            // is 0.75 and b is still 1. Flash falls by 6 per ms.
            r = std::fmin(1.0f, static_cast<float>(button->flash) * 0.0005f + 0.5f);
            b = std::fmin(1.0f, static_cast<float>(button->flash) * 0.0007f + 0.7f);
        }
        Fill(pos[0] + 12, pos[1] + 5, static_cast<float>(width - 24), 22, r, r, b,
             static_cast<float>(button->glow) * 0.001f * button->alpha);
    }

    int texture = width == 145 ? KeepTexture(&g_texButtonMd, "ui_buttonMd")
                               : KeepTexture(&g_texButtonSm, "ui_buttonSm");
    g_engine->SetColor(1, 1, 1, button->alpha);
    SetFilter(1);
    TexturedQuad(texture, pos[0], pos[1], static_cast<float>(width), 32);
    SetFilter(2);

    g_engine->SetColor(1, 1, 1, button->hovered ? button->alpha : button->alpha * 0.7f);
    // The label is centred with integer halves plus one: width 82 and a label 30 wide give an
    // offset of 41 - 15 + 1 = 27.
    if (button->label)
        g_engine->DrawTextSmall(pos[0] + static_cast<float>(width / 2 - labelWidth / 2 + 1), pos[1] + 10,
                                button->label);

    button->clicked =
        button->enabled && ((focused && Pressed(KEY_RETURN)) || (button->hovered && UI_Clicked()));
    if (button->clicked) {
        button->flash = 1000;
        SFX_PlaySample(sfx_ui_buttonClick, 1.0f);
    }
    return button->clicked;
}

bool UI_CheckBox(const float* pos, UiCheckBox* box) {
    SmallText();
    bool focused = UI_RegisterFocus(box);
    // The hit width is the label plus 22 pixels, or just the 16-pixel box when there is no label.
    int width = box->label ? g_engine->MeasureTextSmall(box->label) + 22 : 16;
    box->hovered = UI_IsCursorInRect(pos, 16, width) && !box->disabled;
    if (box->hovered) UI_SetFocus(box, false);
    if (focused) MarkerAt(pos);

    int texture = g_engine->GetTextureIndex(box->ticked ? "ui_checkOn" : "ui_checkOff");
    // A disabled box ignores the mouse but not the keyboard focus.
    bool changed = (focused && Pressed(KEY_RETURN)) || (box->hovered && UI_Clicked());
    if (changed) box->ticked = !box->ticked;

    SetFilter(1);
    g_engine->SetColor(1, 1, 1, 1);
    TexturedQuad(texture, pos[0], pos[1], 16, 16);
    SetFilter(2);
    if (box->label) {
        g_engine->SetColor(1, 1, 1, box->hovered ? 1.0f : 0.7f);
        g_engine->DrawTextSmall(pos[0] + 22, pos[1] + 1, box->label);
    }
    return changed;
}

void UI_Slider(const float* pos, UiSlider* slider) {
    bool focused = UI_RegisterFocus(slider);
    const float hit[2] = {pos[0] - 3, pos[1] - 1};
    // Each step is 8 pixels wide; the hit area adds 3 pixels on the left and 3 on the right.
    bool hovered = UI_IsCursorInRect(hit, 18, static_cast<int>(static_cast<float>(slider->max) * 8 + 6));
    if (hovered) UI_SetFocus(slider, false);

    if (focused) {
        MarkerAt(pos);
        if (slider->enabled) {
            if (Pressed(KEY_RIGHT) && slider->value < slider->max) ++slider->value;
            // The keyboard may go below the minimum, down to 0.
            if (Pressed(KEY_LEFT) && slider->value > 0) --slider->value;
        }
    }
    if (hovered && UI_PressHeld() && slider->enabled) {
        // The mouse value is the cursor's distance in 8-pixel steps, truncated and clamped to
        // min..max: 43 pixels right gives 5.
        int value = static_cast<int>((g_cursorX - pos[0]) * 0.125f);
        if (value < slider->min) value = slider->min;
        if (value > slider->max) value = slider->max;
        slider->value = value;
    }

    g_engine->BindTexture(KeepTexture(&g_texRectOff, "ui_rectOff"), 0);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetColor(1, 1, 1, 0.5f);
    // One dim cell is drawn for each step up to max, then bright cells up to value.
    for (int i = 0; i < slider->max; ++i)
        g_engine->DrawQuad(pos[0] + 8.0f * static_cast<float>(i), pos[1], 8, 16);
    g_engine->EndBatch();
    g_engine->BindTexture(KeepTexture(&g_texRectOn, "ui_rectOn"), 0);
    g_engine->SetColor(1, 1, 1, 1);
    for (int i = 0; i < slider->value; ++i)
        g_engine->DrawQuad(pos[0] + 8.0f * static_cast<float>(i), pos[1], 8, 16);
    g_engine->EndBatch();
}

void UI_ListBox(float* pos, UiListBox* list) {
    SmallText();
    // The truncated position is written back into the caller's array.
    pos[0] = std::trunc(pos[0]);
    pos[1] = std::trunc(pos[1]);
    const float x = pos[0], y = pos[1];
    list->hoveredRow = -1;
    bool focused = UI_RegisterFocus(list);
    if (focused) MarkerAt(pos);

    // Each row is 16 pixels plus 4 of border, so 10 visible rows make the box 164 high.
    const int h = list->visibleRows * 16 + 4;
    const float fh = static_cast<float>(h);
    const bool scrollable = list->rowCount > list->visibleRows;
    Fill(x, y, 250, fh, 1, 1, 1, 1);
    Fill(x + 1, y + 1, 248, fh - 2, 0, 0, 0, 1);
    if (scrollable) Fill(x + 240, y, 1, fh, 1, 1, 1, 0.8f);

    // The wheel scrolls one row per frame, however far it turned.
    float wheel = g_engine->GetMouseWheel();
    if (wheel > 0)
        list->scroll -= 1;
    else if (wheel < 0)
        list->scroll += 1;
    if (focused) {
        if (Pressed(KEY_UP)) list->scroll -= 1;
        if (Pressed(KEY_DOWN)) list->scroll += 1;
    }
    // Page Up and Page Down move by visibleRows - 1 rows and work even without focus.
    float page = static_cast<float>(list->visibleRows - 1);
    if (Pressed(KEY_PRIOR)) list->scroll -= page;
    if (Pressed(KEY_NEXT)) list->scroll += page;
    ClampScroll(list);
    int first = static_cast<int>(list->scroll);

    if (scrollable) {
        // Knob length is the visible share of the box: 10 of 40 rows with fh 164 gives k = 0.25 *
        // 162 = 40.5. Its offset moves (161 - 40.5) / 30 pixels per row scrolled.
        float k = static_cast<float>(list->visibleRows) / static_cast<float>(list->rowCount) * (fh - 2);
        if (k > fh - 2) k = fh - 3;
        float ky =
            y + 1 +
            static_cast<float>(first) * (fh - 3 - k) / static_cast<float>(list->rowCount - list->visibleRows);
        Fill(x + 241, ky, 8, k + 1, 1, 1, 1, 0.8f);
        const float bar[2] = {x + 240, y};
        if (UI_IsCursorInRect(bar, h, 10)) {
            Fill(x + 242, ky + 1, 6, k - 1, 0.2f, 0.4f, 0.8f, 1);
            // Drag mode starts whenever the cursor is over the bar. It ends only when the press is
            // up with the cursor off the bar, and this state is shared by all lists.
            g_listDragActive = true;
            if (UI_Clicked()) {
                const float knob[2] = {x + 241, ky};
                g_listDragGrab =
                    UI_IsCursorInRect(knob, static_cast<int>(k), 8)
                        ? (g_cursorY - y) - fh * list->scroll / static_cast<float>(list->rowCount)
                        : 0.0f;
            }
        } else {
            Fill(x + 242, ky + 1, 6, k - 1, 0.1f, 0.2f, 0.4f, 1);
            if (!UI_PressHeld()) g_listDragActive = false;
        }
        if (g_listDragActive && UI_PressHeld()) {
            // Dragging maps cursor height to rows: grab 0, cursor 82 pixels down a 164-pixel box
            // of 40 rows gives scroll 20, clamped afterwards.
            list->scroll = (g_cursorY - y - g_listDragGrab) / fh * static_cast<float>(list->rowCount);
            ClampScroll(list);
        }
    }

    for (int j = 0; j < list->visibleRows && j < list->rowCount; ++j) {
        int r = first + j;
        float ry = y + 16.0f * static_cast<float>(j);
        const float rowPos[2] = {x - 2, ry};
        float alpha;
        if (UI_IsCursorInRect(rowPos, 17, 240)) {
            alpha = 1.0f;
            list->hoveredRow = r;
            // A click selects the hovered row; hoveredRow was reset to -1 at the start, so it
            // stays -1 when no row is hovered.
            if (UI_Clicked()) list->selectedRow = r;
        } else {
            alpha = r == list->selectedRow ? 0.9f : 0.7f;
        }
        char* text = list->rows ? list->rows[r] : nullptr;
        if (!text) continue;
        // A row starting with "\\g" is drawn green, and the two marker characters are skipped.
        if (text[0] == '\\' && text[1] == 'g') {
            g_engine->SetColor(0.7f, 1.0f, 0.7f, alpha);
            text += 2;
        } else {
            g_engine->SetColor(1, 1, 1, alpha);
        }
        // Up to 8 tab-separated columns are drawn; the eighth takes the rest of the text.
        // Splitting writes a NUL over each tab in the row text itself.
        for (int col = 0; col < 8 && text; ++col) {
            char* tab = col < 7 ? std::strchr(text, '\t') : nullptr;
            if (tab) *tab = '\0';
            // A column's x is its index times its own step: column 2 with step 60 is drawn 126
            // pixels from the box's left edge.
            g_engine->DrawTextSmall(x + 6 + static_cast<float>(col * list->columnStep[col]), ry + 2, text);
            text = tab ? tab + 1 : nullptr;
        }
    }
}

bool UI_Link(const float* pos, UiLink* link) {
    SmallText();
    bool focused = UI_RegisterFocus(link);
    if (focused) MarkerAt(pos);
    int w = g_engine->MeasureTextSmall(link->text ? link->text : "");
    // Empty text still gets an 8-pixel hit width and underline.
    if (w <= 0) w = 8;
    link->hovered = UI_IsCursorInRect(pos, 16, w);
    if (link->hovered) UI_SetFocus(link, false);

    g_engine->SetColor(70 / 255.0f, 180 / 255.0f, 240 / 255.0f, link->hovered ? 1.0f : 0.6f);
    if (link->text) g_engine->DrawTextSmall(pos[0], pos[1], link->text);
    Outline(pos[0], pos[1] + 13, static_cast<float>(w), 1);

    link->clicked = link->enabled && ((focused && Pressed(KEY_RETURN)) || (link->hovered && UI_Clicked()));
    if (link->clicked) SFX_PlaySample(sfx_ui_buttonClick, 1.0f);
    return link->clicked;
}

bool UI_TextField(const float* pos, UiTextField* field) {
    SmallText();
    bool focused = UI_RegisterFocus(field);
    if (UI_IsCursorInRect(pos, 18, field->width)) UI_SetFocus(field, false);
    if (focused) MarkerAt(pos);
    // With no buffer or capacity, the field only registers focus and returns false, drawing
    // nothing.
    if (!field->buffer || field->capacity <= 0) return false;
    // Length is clamped into 0..capacity-1 and the text terminated there: capacity 16 with length
    // 20 becomes 15.
    if (field->length < 0) field->length = 0;
    if (field->length > field->capacity - 1) field->length = field->capacity - 1;
    field->buffer[field->length] = '\0';

    bool entered = false;
    const bool heldFromPlay = KeysHeldFromPlay();
    // While any key is held from play, no character is read and Enter is not seen.
    int ch = heldFromPlay ? 0 : CON_PollTypedChar();
    if (heldFromPlay) {
        // A key held from play types and confirms nothing until it is let go:
        // the characters it repeats are dropped, and the engine types into no
        // buffer.
        while (CON_PollTypedChar() != 0) {
        }
        g_engine->SetTextInputBuffer(nullptr, nullptr, 0);
    } else if (ch == CH_ENTER) {
        // Consume the Enter keys so that nothing else acts on this press.
        Pressed(KEY_RETURN);
        Pressed(KEY_NUMPADENTER);
        SFX_PlaySample(sfx_ui_typeEnter, 1.0f);
        entered = true;
    } else {
        // The engine types directly into the field's buffer and length in any frame without held
        // keys or Enter.
        g_engine->SetTextInputBuffer(field->buffer, &field->length, field->capacity);
        if (ch != 0) {
            // By name: a sample that failed to load leaves a gap in the ids.
            const int clicks[2] = {sfx_ui_typeClick_01, sfx_ui_typeClick_02};
            SFX_PlaySample(clicks[CRT_Rand() % 2], 1.0f);
        }
    }

    const float x = pos[0], y = pos[1];
    const float w = static_cast<float>(field->width);
    g_engine->SetColor(1, 1, 1, 1);
    Outline(x, y, w, 18);
    Fill(x + 1, y + 1, w - 2, 16, 0, 0, 0, 1);
    // A long text shows its end.
    const char* shown = field->buffer;
    // Leading characters are dropped until the rest fits within the width less 10 pixels.
    while (*shown && g_engine->MeasureTextSmall(shown) > field->width - 10)
        ++shown;
    g_engine->SetColor(1, 1, 1, 0.8f);
    g_engine->DrawTextSmall(x + 4, y + 2, shown);
    // The caret blinks as sin(4t) changes sign, a cycle of about 1.57 seconds.
    g_engine->SetColor(1, 1, 1, std::sin(g_timeSeconds * 4) > 0 ? 0.4f : 1.0f);
    Outline(x + 4 + static_cast<float>(g_engine->MeasureTextSmall(shown)), y + 2, 1, 14);
    return entered;
}

namespace {
int DropDownBody(const float* pos, UiDropDown* dropDown, bool focused, int W) {
    const float fw = static_cast<float>(W);
    const float x = pos[0], y = pos[1];
    int height = 16;
    if (!dropDown->enabled) dropDown->open = 0;
    if (!dropDown->enabled || !dropDown->open) {
        dropDown->hovered = 0;
    } else {
        // An open list is the 16-pixel header plus 16 per item plus 8: 3 items give 72.
        height = dropDown->count * 16 + 24;
        dropDown->hovered = UI_IsCursorInRect(pos, height, W);
    }
    if (dropDown->hovered) UI_SetFocus(dropDown, false);

    if (focused) {
        MarkerAt(pos);
        // Up or Down opens a closed list. When open, they move the highlight, stopping at 0 going
        // up and at count - 1 going down.
        if (Pressed(KEY_UP)) {
            if (!dropDown->open)
                dropDown->open = 1;
            else
                dropDown->highlighted = dropDown->highlighted - 1 > 0 ? dropDown->highlighted - 1 : 0;
        }
        if (Pressed(KEY_DOWN)) {
            if (!dropDown->open)
                dropDown->open = 1;
            else if (dropDown->highlighted + 1 < dropDown->count - 1)
                ++dropDown->highlighted;
            else
                dropDown->highlighted = dropDown->count - 1;
        }
    }

    Fill(x, y, fw, static_cast<float>(height), 1, 1, 1, 1);
    Fill(x + 1, y + 1, fw - 2, static_cast<float>(height - 2), 0, 0, 0, 1);
    if (dropDown->open) Fill(x, y + 15, fw, 1, 1, 1, 1, 0.5f);
    SetFilter(1);
    g_engine->SetColor(1, 1, 1, 1);
    TexturedQuad(g_engine->GetTextureIndex(dropDown->open ? "ui_dropOn" : "ui_dropOff"), x + fw - 17, y, 16,
                 16);
    SetFilter(2);

    // The result is -2 for no contact, -1 for the cursor over the header, and the highlighted
    // index whenever the list is open.
    int result = -2;
    const bool overHeader = dropDown->enabled && UI_IsCursorOverItem(pos, 14, W);
    if (overHeader) result = -1;
    g_engine->SetColor(1, 1, 1, overHeader ? 0.95f : 0.75f);
    if (dropDown->selected >= 0 && dropDown->selected < dropDown->count)
        g_engine->DrawTextSmall(x + 4, y + 1, dropDown->items[dropDown->selected]);
    if (!dropDown->open) return result;

    for (int i = 0; i < dropDown->count; ++i) {
        const float item[2] = {x, y + 16 + 16.0f * static_cast<float>(i)};
        float alpha = 0.6f;
        if (UI_IsCursorOverItem(item, 14, W)) {
            dropDown->highlighted = i;
            alpha = 0.95f;
        }
        if (focused && i == dropDown->highlighted) alpha = 0.96f;
        g_engine->SetColor(1, 1, 1, alpha);
        g_engine->DrawTextSmall(x + 4, y + 17 + 16.0f * static_cast<float>(i), dropDown->items[i]);
    }
    // The list closes once it is neither hovered nor focused.
    if (!dropDown->hovered && !focused) dropDown->open = 0;
    return dropDown->highlighted;
}
} // namespace

int UI_DropDown(const float* pos, UiDropDown* dropDown) {
    SmallText();
    int widest = 0;
    for (int i = 0; i < dropDown->count; ++i) {
        int w = g_engine->MeasureTextSmall(dropDown->items[i]);
        if (w > widest) widest = w;
    }
    // The list is 48 pixels wider than its widest item, leaving room for the 17-pixel arrow.
    const int W = widest + 48;
    bool focused = UI_RegisterFocus(dropDown);
    // Setting the asker keeps this drop-down's own recorded area from blocking its own hit tests.
    g_hitAsker = dropDown;
    const int result = DropDownBody(pos, dropDown, focused, W);
    g_hitAsker = nullptr;
    // The area is recorded after drawing, so widgets drawn later this frame are blocked by it now,
    // and earlier ones through last frame's copy.
    if (dropDown->open)
        g_openListNow = {dropDown, pos[0], pos[1], static_cast<float>(W),
                         static_cast<float>(dropDown->count * 16 + 24)};
    return result;
}
