// Keyboard, mouse and joystick state, polled once per frame, and the
// input-code layer over all three.
#include "eng_input.h"
#include "eng_config.h"
#include "eng_loop.h"

#include "../platform/plat_input.h"

#include <cstring>

namespace drusk {

namespace {

constexpr float kRepeatDelay = 0.5f;
constexpr float kRepeatRate = 0.2f; // later repeats come at delay x rate
// Attempts to win a device back in one poll: another window may keep the
// focus, and the main thread must not wait on it.
constexpr int kAcquireAttempts = 5;
constexpr int kMouseReads = 101;
constexpr int kFlushReads = 101;
constexpr int kMouseButtons = 8;
constexpr int kWindowMouseButtons = 3;

uint8_t g_keys[256];
float g_repeatTimer[256];
bool g_afterRelease[256];

plat::MouseReading g_mouseRaw;
float g_mouseDx, g_mouseDy, g_mouseDz;
float g_mouseAccX, g_mouseAccY, g_mouseAccZ;
float g_mouseX, g_mouseY; // the reported position
bool g_winButtons[kWindowMouseButtons];
bool g_winTapped[kWindowMouseButtons];      // went down since the last poll
bool g_winHeldForPoll[kWindowMouseButtons]; // reads down until the next poll
float g_winWheel;
bool g_armed[kMouseButtons];

plat::JoyState g_joy;
bool g_pollingPaused;

bool g_haveKeyboard, g_haveMouse, g_haveJoystick;

bool WindowMouse() {
    return g_config[ECFG_WINDOW_MOUSE].x.b;
}

bool Retryable(plat::InputResult r) {
    return r == plat::INPUT_LOST || r == plat::INPUT_DENIED;
}

// Acquires again while the device reports it lost, a bounded number of times.
template <typename F> plat::InputResult Reacquire(F acquire) {
    plat::InputResult r = acquire();
    for (int i = 1; i < kAcquireAttempts && Retryable(r); ++i)
        r = acquire();
    return r;
}

} // namespace

void ResetInputState() {
    plat::ResetInputPlatform();
    std::memset(g_keys, 0, sizeof(g_keys));
    std::memset(g_repeatTimer, 0, sizeof(g_repeatTimer));
    std::memset(g_afterRelease, 0, sizeof(g_afterRelease));
    g_mouseRaw = plat::MouseReading{};
    g_mouseDx = g_mouseDy = g_mouseDz = 0.0f;
    g_mouseAccX = g_mouseAccY = g_mouseAccZ = 0.0f;
    g_mouseX = g_mouseY = 0.0f;
    std::memset(g_winButtons, 0, sizeof(g_winButtons));
    std::memset(g_winTapped, 0, sizeof(g_winTapped));
    std::memset(g_winHeldForPoll, 0, sizeof(g_winHeldForPoll));
    g_winWheel = 0.0f;
    std::memset(g_armed, 0, sizeof(g_armed));
    plat::CentreJoyState(&g_joy);
    g_pollingPaused = false;
    g_haveKeyboard = g_haveMouse = g_haveJoystick = false;
}

// ---- Devices ----

bool CreateKeyboard() {
    if (g_haveKeyboard) plat::KeyboardRelease();
    g_haveKeyboard = false;
    if (!plat::KeyboardCreate()) return false;
    if (plat::KeyboardAcquire() != plat::INPUT_OK) {
        plat::KeyboardRelease();
        return false;
    }
    g_haveKeyboard = true;
    PollKeyboard(0.0f);
    return true;
}

bool CreateMouse() {
    if (g_haveMouse) plat::MouseRelease();
    g_haveMouse = false;
    if (!plat::MouseCreate()) return false;
    if (plat::MouseAcquire() != plat::INPUT_OK) {
        plat::MouseRelease();
        return false;
    }
    g_haveMouse = true;
    PollMouse();
    return true;
}

bool CreateJoystick() {
    if (g_haveJoystick) plat::JoystickRelease();
    g_haveJoystick = false;
    if (!plat::JoystickCreate()) return false;
    if (plat::JoystickAcquire() != plat::INPUT_OK) {
        plat::JoystickRelease();
        return false;
    }
    g_haveJoystick = true;
    PollJoystick();
    return true;
}

void ReleaseInputDevices() {
    if (g_haveMouse) plat::MouseRelease();
    if (g_haveKeyboard) plat::KeyboardRelease();
    if (g_haveJoystick) plat::JoystickRelease();
    g_haveMouse = g_haveKeyboard = g_haveJoystick = false;
}

void UnacquireInputDevices() {
    if (g_haveKeyboard) plat::KeyboardUnacquire();
    if (g_haveMouse) plat::MouseUnacquire();
}

void InputFramePass() {
    plat::InputScriptFramePass();
}

// ---- Polling ----

void PollKeyboard(float frameTime) {
    if (g_haveKeyboard && Reacquire(plat::KeyboardAcquire) == plat::INPUT_OK) {
        std::memset(g_keys, 0, sizeof(g_keys));
        plat::KeyboardGetState(g_keys);
        plat::KeyEvent events[plat::KEY_EVENT_BUFFER];
        int count = 0;
        plat::KeyboardGetEvents(events, plat::KEY_EVENT_BUFFER, &count);
        bool wentDown[256] = {};
        for (int i = 0; i < count; ++i) {
            g_keys[events[i].key] = events[i].data;
            if (events[i].data & 0x80) wentDown[events[i].key] = true;
        }
        // A tap that began and ended since the last poll reads down now and
        // up on the next poll, so a quick press is never lost.
        for (int k = 0; k < 256; ++k)
            if (wentDown[k]) g_keys[k] |= 0x80;
    }
    for (float& t : g_repeatTimer) {
        t -= frameTime;
        if (t < 0.0f) t = 0.0f;
    }
}

void PollJoystick() {
    if (!g_haveJoystick) return;
    plat::JoyState state;
    if (plat::JoystickGetState(&state) == plat::INPUT_OK)
        g_joy = state;
    else
        Reacquire(plat::JoystickAcquire);
}

void PollMouse() {
    g_mouseX = g_mouseAccX;
    g_mouseY = g_mouseAccY;
    if (!g_haveMouse) return;
    g_mouseDx = g_mouseDy = g_mouseDz = 0.0f;
    plat::MouseReading r{};
    if (plat::MouseGetState(&r) != plat::INPUT_OK) {
        Reacquire(plat::MouseAcquire);
        return;
    }
    int reads = 1;
    uint8_t seenDown[kMouseButtons] = {};
    for (;;) {
        g_mouseDx += static_cast<float>(r.dx);
        g_mouseDy += static_cast<float>(r.dy);
        g_mouseDz += static_cast<float>(r.dz);
        g_mouseRaw = r;
        for (int b = 0; b < kMouseButtons; ++b)
            seenDown[b] |= r.buttons[b] & 0x80;
        if ((r.dx == 0 && r.dy == 0 && r.dz == 0) || reads >= kMouseReads) break;
        r = plat::MouseReading{};
        if (plat::MouseGetState(&r) != plat::INPUT_OK) break;
        ++reads;
    }
    // The first read carries a click made and let go since the last poll.
    for (int b = 0; b < kMouseButtons; ++b)
        g_mouseRaw.buttons[b] |= seenDown[b];
    g_mouseAccX += g_mouseDx;
    g_mouseAccY += g_mouseDy;
    g_mouseAccZ += g_mouseDz;
    // A pointer that reports positions is where it says, now: the position
    // does not trail by a pass, so a click lands where the pointer is.
    int px = 0, py = 0;
    const bool absolute = plat::MouseAbsolutePosition(&px, &py);
    if (absolute) {
        g_mouseAccX = g_mouseX = static_cast<float>(px);
        g_mouseAccY = g_mouseY = static_cast<float>(py);
    }
    StoreConfigVar(ECFG_ABSOLUTE_POINTER, CV_Bool(absolute));
}

void SetInputPollingPaused(bool paused) {
    g_pollingPaused = paused;
}
bool InputPollingPaused() {
    return g_pollingPaused;
}

// ---- Window-message mouse ----

void WindowMouseMove(float x, float y) {
    g_mouseX = x;
    g_mouseY = y;
}

void WindowMouseButton(int button, bool down) {
    if (button < 0 || button >= kWindowMouseButtons) return;
    g_winButtons[button] = down;
    if (down) g_winTapped[button] = true;
}

void PollWindowMouse() {
    // The run loop dispatches each message in a pass of its own, so a click
    // can go down and up between two frames; it reads down for one poll.
    for (int b = 0; b < kWindowMouseButtons; ++b) {
        g_winHeldForPoll[b] = g_winTapped[b];
        g_winTapped[b] = false;
    }
}

void WindowMouseWheel(float value) {
    g_winWheel = value;
}

// ---- Keyboard queries ----

bool IsKeyDown(int key) {
    // A code outside 0..255 names no key: it reads up rather than wrapping
    // onto a key (a mouse or joystick code passed here must not press one).
    if (key < 0 || key > 255) return false;
    return (g_keys[key] & 0x80) != 0;
}

bool IsKeyPressedRepeat(int key) {
    if (key < 0 || key > 255) return false;
    if (!IsKeyDown(key)) {
        g_repeatTimer[key] = 0.0f;
        g_afterRelease[key] = true;
        return false;
    }
    if (g_repeatTimer[key] != 0.0f) return false;
    g_repeatTimer[key] = g_afterRelease[key] ? kRepeatDelay : kRepeatDelay * kRepeatRate;
    g_afterRelease[key] = false;
    return true;
}

void FlushKeyboard() {
    std::memset(g_keys, 0, sizeof(g_keys));
    if (g_haveKeyboard) {
        for (int i = 0; i < kFlushReads; ++i) {
            plat::KeyEvent ev;
            int count = 0;
            if (plat::KeyboardGetEvents(&ev, 1, &count) != plat::INPUT_OK || count == 0) break;
        }
    }
    ClearCharQueue();
}

// ---- Mouse queries ----

bool IsMouseButtonDown(int button) {
    if (WindowMouse())
        return button >= 0 && button < kWindowMouseButtons &&
               (g_winButtons[button] || g_winHeldForPoll[button]);
    if (button < 0 || button >= kMouseButtons) return false;
    return (g_mouseRaw.buttons[button] & 0x80) != 0;
}

bool IsMouseButtonPressed(int button) {
    if (button < 0 || button >= kMouseButtons) return false;
    bool down = IsMouseButtonDown(button);
    bool result = down && g_armed[button];
    g_armed[button] = !down;
    return result;
}

float GetMouseWheel() {
    return WindowMouse() ? g_winWheel : g_mouseDz;
}

void SetMousePosition(float x, float y) {
    g_mouseAccX = g_mouseX = x;
    g_mouseAccY = g_mouseY = y;
}

float GetMouseX() {
    return g_mouseX;
}
float GetMouseY() {
    return g_mouseY;
}
float GetMouseDeltaX() {
    return WindowMouse() ? 0.0f : g_mouseDx;
}
float GetMouseDeltaY() {
    return WindowMouse() ? 0.0f : g_mouseDy;
}

// ---- Joystick queries ----

int GetJoystickX() {
    return g_joy.x;
}
int GetJoystickY() {
    return g_joy.y;
}
int GetJoystickZ() {
    return g_joy.z;
}

int GetJoystickPov(int index) {
    // A hat that does not exist reads centred, never as pushed north.
    if (index < 0 || index >= 4) return static_cast<int>(plat::POV_CENTRED);
    return static_cast<int>(g_joy.pov[index]);
}

bool IsJoystickButtonDown(int button) {
    if (button < 0 || button >= 128) return false;
    return (g_joy.buttons[button] & 0x80) != 0;
}

void* JoystickStateRecord() {
    return &g_joy;
}

// ---- Input codes ----

bool IsInputCodeDown(int code) {
    if (code >= 0 && code <= 255) return IsKeyDown(code);
    if (code >= INPUT_CODE_MOUSE_BUTTON0 && code <= INPUT_CODE_MOUSE_BUTTON0 + 4)
        return IsMouseButtonDown(code - INPUT_CODE_MOUSE_BUTTON0);
    if (code >= INPUT_CODE_JOY_BUTTON0 && code <= INPUT_CODE_JOY_BUTTON0 + 11)
        return IsJoystickButtonDown(code - INPUT_CODE_JOY_BUTTON0);
    if (code >= INPUT_CODE_JOY_UP && code <= INPUT_CODE_JOY_RIGHT) {
        float dz = g_config[ECFG_JOY_DEAD_ZONE].x.f;
        float x = static_cast<float>(GetJoystickX()) - g_config[ECFG_JOY_CENTER_X].x.f;
        float y = static_cast<float>(GetJoystickY()) - g_config[ECFG_JOY_CENTER_Y].x.f;
        switch (code) {
        case INPUT_CODE_JOY_UP:
            return y < -dz;
        case INPUT_CODE_JOY_DOWN:
            return y > dz;
        case INPUT_CODE_JOY_LEFT:
            return x < -dz;
        default:
            return x > dz;
        }
    }
    return false;
}

float GetInputAxis(int code) {
    switch (code) {
    case INPUT_CODE_JOY_X:
        return static_cast<float>(g_joy.x) * 0.001f;
    case INPUT_CODE_JOY_Y:
        return static_cast<float>(g_joy.y) * 0.001f;
    case INPUT_CODE_JOY_Z:
        return static_cast<float>(g_joy.z) * 0.001f;
    case INPUT_CODE_JOY_RX:
        return static_cast<float>(g_joy.rx) * 0.001f;
    case INPUT_CODE_JOY_RY:
        return static_cast<float>(g_joy.ry) * 0.001f;
    case INPUT_CODE_JOY_RZ:
        return static_cast<float>(g_joy.rz) * 0.001f;
    case INPUT_CODE_MOUSE_X:
        return GetMouseDeltaX();
    case INPUT_CODE_MOUSE_Y:
        return GetMouseDeltaY();
    default:
        return 0.0f;
    }
}

} // namespace drusk
