// Immediate-mode widgets: each call hit-tests, reacts to input, draws and
// reports what happened; the state lives in a record owned by the screen.
// A keyboard focus ring, rebuilt every frame from the order of the calls,
// lets Tab and Shift+Tab move between the widgets and Enter activate one.
#pragma once
#include <cstdint>

constexpr int UI_FOCUS_MAX = 32;

extern const void* g_focusList[UI_FOCUS_MAX];
extern int g_focusCount;
extern int g_focusIndex;
extern int g_focusFrameStamp;
extern int g_focusPulse;
extern bool g_clickLatch;
extern bool g_listDragActive;
extern float g_listDragGrab;

struct UiButton {
    const char* label;
    uint8_t hovered;
    uint8_t clicked;
    uint8_t enabled;
    int32_t glow;
    int32_t flash;
    float alpha;
    uint8_t forceSmall;
};

struct UiCheckBox {
    uint8_t ticked;
    uint8_t disabled;
    uint8_t hovered;
    const char* label;
};

struct UiSlider {
    int32_t value;
    int32_t max;
    int32_t min;
    uint8_t enabled;
};

struct UiListBox {
    float scroll;
    int32_t hoveredRow;
    int32_t selectedRow;
    int32_t visibleRows;
    int32_t columnStep[8];
    char** rows; // the row texts are split in place: callers fill them every frame
    int32_t rowCount;
};

struct UiLink {
    const char* text;
    uint8_t hovered;
    uint8_t clicked;
    uint8_t enabled;
};

struct UiTextField {
    char* buffer;
    int32_t length;
    int32_t capacity;
    int32_t width;
};

struct UiDropDown {
    uint8_t enabled;
    int32_t open;
    int32_t selected;
    const char* const* items;
    int32_t count;
    uint8_t hovered;
    int32_t highlighted;
};

bool UI_RegisterFocus(const void* record);
int UI_SetFocus(const void* record, bool restartPulse);
void UI_DrawFocusMarker(const float* pos);
bool UI_IsCursorInRect(const float* pos, int height, int width);
bool UI_IsCursorOverItem(const float* pos, int height, int width);
bool UI_Clicked();
bool UI_PressHeld();
bool UI_AnyKeyDown();

bool UI_Button(const float* pos, UiButton* button);
bool UI_CheckBox(const float* pos, UiCheckBox* box);
void UI_Slider(const float* pos, UiSlider* slider);
void UI_ListBox(float* pos, UiListBox* list);
bool UI_Link(const float* pos, UiLink* link);
bool UI_TextField(const float* pos, UiTextField* field);
int UI_DropDown(const float* pos, UiDropDown* dropDown);

// Called where a name field first appears after play. Typing goes to no
// field until one takes it again, and each key down now acts on no widget
// until it has been released; while any of them is down, text fields drop
// the characters typed.
void UI_HoldKeysFromPlay();

// Called where a screen first appears after play: a press (mouse button 0
// or a fire control) down now is no click on that screen until it has been
// let go.
void UI_HoldPressFromPlay();

// Follows the press once a frame, before the current state's frame runs, so
// that a press a screen took as its click is no new press when play resumes.
void UI_FollowPress();
// Whether the press went down in this frame (as UI_FollowPress saw it).
bool UI_NewPress();

// Back to program start: empty focus ring, no latch, no drag (tests).
void UI_ResetWidgets();
