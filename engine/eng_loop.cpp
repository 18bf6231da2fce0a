// Engine start-up, the main window and its window procedure, the run loop,
// the engine clock and the typed-character queue with the text-input target.
#include "eng_loop.h"

#include "eng_archive.h"
#include "eng_config.h"
#include "eng_device.h"
#include "eng_input.h"
#include "eng_text.h"
#include "eng_trace.h"

#include "../platform/plat_clock.h"

#include <cstring>

namespace drusk {

namespace {
const char kNoWindow[] = "WIN: Could not create the main window.";
const char kNoMouse[] = "DI8: Could not initialize mouse.";
const char kNoKeyboard[] = "DI8: Could not initialize keyboard.";
const char kNoJoystick[] = "DI8: Could not initialize joystic.";
const char kResourceArchive[] = "velkar.paq";

// The queue keeps at most this many typed characters; further ones are dropped rather than written
// over the oldest.
constexpr int kCharQueueSize = 7;
// The internal text target holds up to 509 characters plus the terminating zero.
constexpr int kInternalTextCapacity = 510;
// GetFrameTime never reports more than this, so a 250 ms stall is handed out as 0.1 s; TickClock
// itself keeps the unclamped value, which Run passes to PollKeyboard.
constexpr float kMaxFrameTime = 0.1f;
// Run sleeps this long on each pass while the window is inactive, and the longer time below when
// the device test fails, before testing again.
constexpr int kInactiveSleepMs = 50;
constexpr int kLostDeviceSleepMs = 500;

// Millisecond timer readings turned into a frame time, a running millisecond count and a
// frames-per-second rate refreshed roughly twice a second.
struct Clock {
    float factor;    // seconds per millisecond
    int runningMs;   // GetTimeMs
    float frameTime; // seconds, unclamped
    float fps;
    int framesCounted;      // since the last rate update
    uint32_t accumulatedMs; // since the last rate update
    uint32_t last;          // timer readings
    uint32_t current;
    uint32_t start;
    bool holdsResolution; // 1 ms timer resolution requested and not yet given back
};

// Window activity, the deferred focus notice, the typed-character queue and the current text
// target; textBuffer, textLength and textCapacity point either at internalText and internalLength
// or at a caller's buffer given to SetTextInputBuffer.
struct LoopState {
    void* mainWindow; // the native handle ECFG_DEVICE_WINDOW points at after Init
    // Set on deactivation, minimise, hide and while the window is sized or moved; the clock then
    // stops counting, and Run skips polling and frames.
    bool inactive;
    // Set when activation arrives while the device is not ready; Run then calls GainFocus once the
    // device tests usable.
    bool focusGainedPending;
    int charQueue[kCharQueueSize];
    int charCount;
    char internalText[kInternalTextCapacity];
    int internalLength;
    char* textBuffer;
    int* textLength;
    int textCapacity;
};

Clock g_clock;
LoopState g_loop;

bool ConfigBool(int id) {
    return g_config[id].x.b;
}

// Clears the internal buffer and points the text target at it, so typed text always has a bounded
// place to go.
void UseInternalTextTarget() {
    std::memset(g_loop.internalText, 0, sizeof(g_loop.internalText));
    g_loop.internalLength = 0;
    g_loop.textBuffer = g_loop.internalText;
    g_loop.textLength = &g_loop.internalLength;
    g_loop.textCapacity = kInternalTextCapacity;
}

// Ends the timer resolution only if this clock asked for it, keeping the begin and end calls
// paired.
void GiveBackTimerResolution() {
    if (g_clock.holdsResolution) {
        plat::EndTimerResolution();
        g_clock.holdsResolution = false;
    }
}

void CallFocusGained() {
    if (g_eng.focusGainedCallback) g_eng.focusGainedCallback();
}

void CallFocusLost() {
    if (g_eng.focusLostCallback) g_eng.focusLostCallback();
}

// The render targets and states come back before the client hears of the focus.
void GainFocus() {
    RestoreRenderTargets();
    ApplyDefaultRenderStates();
    CallFocusGained();
    g_loop.focusGainedPending = false;
}

void OnActivated() {
    if (IsDeviceReady()) {
        GainFocus();
    } else {
        g_loop.focusGainedPending = true;
    }
    g_loop.inactive = false;
}

// Render targets are backed up and the client told only while a device exists; input devices are
// given up in every case, and the cleared ready flag keeps Run from drawing until the device tests
// usable again.
void OnDeactivated() {
    if (HasDevice()) {
        BackupRenderTargets();
        CallFocusLost();
    }
    UnacquireInputDevices();
    g_loop.inactive = true;
    SetDeviceReady(false);
}

// Each character goes to two places: the bounded queue read by GetChar and the current text
// target, where backspace deletes and other characters append.
void OnChar(int code) {
    int c = code & 0xFF;
    // Code 0xA7 and tab are dropped before reaching either the queue or the text.
    if (c == 0xA7 || c == '\t') return;
    if (g_loop.charCount < kCharQueueSize) g_loop.charQueue[g_loop.charCount++] = c;

    char* buf = g_loop.textBuffer;
    int* lenp = g_loop.textLength;
    int cap = g_loop.textCapacity;
    if (!buf || !lenp || cap < 1) return;
    // The caller owns the length; one it set out of range must not take the
    // edit outside the buffer.
    int len = *lenp;
    if (len < 0) len = 0;
    if (len > cap - 1) len = cap - 1;

    // Backspace on an empty text only rewrites the terminator; the length stays 0.
    if (c == '\b') {
        if (len > 0) {
            --len;
            buf[len] = 0;
            *lenp = len;
        } else {
            buf[0] = 0;
        }
        return;
    }
    // Return is queued but never written into the text.
    if (c == '\r') return;
    // Only cap - 1 characters fit, leaving room for the terminator: with capacity 4 and length 3 a
    // new character is queued but not appended.
    if (len < cap - 1) {
        buf[len] = static_cast<char>(c);
        buf[len + 1] = 0;
        *lenp = len + 1;
    }
}

// In fullscreen, with ECFG_WINDOWED off, the size, move, maximise, screen-saver and monitor-power
// commands are ignored here.
void OnSysCommand(int command) {
    if (!ConfigBool(ECFG_WINDOWED)) {
        switch (command) {
        case plat::SYSCMD_SIZE:
        case plat::SYSCMD_MOVE:
        case plat::SYSCMD_MAXIMIZE:
        case plat::SYSCMD_SCREENSAVE:
        case plat::SYSCMD_MONITORPOWER:
            return;
        default:
            break;
        }
    }
    // What the system does with the rest: only closing concerns the engine.
    if (command == plat::SYSCMD_CLOSE) plat::PostQuitMessage();
}

// Releases what Init created so far when a later step fails.
void AbandonInit(const char* message) {
    SetLastMessage(message);
    ReleaseInputDevices();
    ReleaseDevice();
    DestroyMainWindow();
}
} // namespace

// Starts every timer reading at the current value and zeroes frame time, rate and running time,
// and clears the inactive flag; framesCounted and accumulatedMs are left as they are.
void ResetClock() {
    g_clock.factor = 0.001f;
    g_clock.start = g_clock.current = g_clock.last = plat::TimeMs();
    g_clock.frameTime = 0.0f;
    g_clock.fps = 0.0f;
    g_clock.runningMs = 0;
    g_loop.inactive = false;
    // Held once from Init until Run ends, however often the clock is reset.
    if (!g_clock.holdsResolution) {
        plat::BeginTimerResolution();
        g_clock.holdsResolution = true;
    }
}

// Reads the next timer value after the last one; the step is taken in unsigned arithmetic, so a
// timer wrapping past its maximum still gives the right difference.
void TickClock() {
    g_clock.last = g_clock.current;
    g_clock.current = plat::NextTickMs(g_clock.last);
    uint32_t d = g_clock.current - g_clock.last;
    // While inactive a step counts as no time: frame time is zero, running time and the rate
    // counters stand still, and start moves forward by the step.
    if (g_loop.inactive) {
        g_clock.frameTime = 0.0f;
        g_clock.start += d;
    } else {
        // The addition is done unsigned, so running time wraps instead of overflowing a signed
        // int.
        g_clock.runningMs = static_cast<int>(static_cast<uint32_t>(g_clock.runningMs) + d);
        g_clock.framesCounted += 1;
        g_clock.accumulatedMs += d;
        g_clock.frameTime = static_cast<float>(d) * g_clock.factor;
    }
    // Example: 30 frames over 510 ms give 30 / 0.51, about 58.8 fps; the counters then restart at
    // 0 frames and 10 ms, carrying the excess into the next period.
    if (g_clock.accumulatedMs > 500) {
        g_clock.fps = static_cast<float>(g_clock.framesCounted) /
                      (static_cast<float>(g_clock.accumulatedMs) * g_clock.factor);
        g_clock.framesCounted = 0;
        g_clock.accumulatedMs -= 500;
    }
}

void ResetLoopState() {
    if (plat::HasMainWindow()) plat::DestroyMainWindow();
    plat::ClearMessages();
    // Given back before the clock is zeroed: zeroing clears holdsResolution, and the held
    // resolution could then never be ended.
    GiveBackTimerResolution();
    g_clock = Clock{};
    // Clock{} zeroes the factor too, which would make every frame time zero.
    g_clock.factor = 0.001f;
    g_loop = LoopState{};
    UseInternalTextTarget();
}

// The device comes first; a mouse or keyboard that was asked for and cannot be made undoes
// everything through AbandonInit, while a missing joystick only records a message and switches
// joystick use off.
bool Init() {
    if (!CreateDevice()) return false;
    // A device mouse is made only when mouse input is on and the window mouse is not used.
    if (ConfigBool(ECFG_USE_MOUSE) && !ConfigBool(ECFG_WINDOW_MOUSE) && !CreateMouse()) {
        AbandonInit(kNoMouse);
        return false;
    }
    if (ConfigBool(ECFG_USE_KEYBOARD) && !CreateKeyboard()) {
        AbandonInit(kNoKeyboard);
        return false;
    }
    if (ConfigBool(ECFG_USE_JOYSTICK) && !CreateJoystick()) {
        SetLastMessage(kNoJoystick);
        SetConfigVar(ECFG_USE_JOYSTICK, CV_Bool(false));
    }
    ResetClock();
    TickClock();
    SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
    // The entry holds the address of the mainWindow field, not its value, so it stays current when
    // CreateMainWindow or WMSG_CREATE stores a new handle.
    g_config[ECFG_DEVICE_WINDOW].ptr = &g_loop.mainWindow;
    SetConfigVar(ECFG_RESOURCE_ARCHIVE, CV_Ptr(kResourceArchive));
    LoadSmallFontWidths();
    return true;
}

bool Run() {
    plat::WinMsg msg;
    // A first look without removing anything; if nothing waits, msg is value-initialised so the
    // quit test below reads a defined type.
    if (!plat::PeekMessage(&msg, false)) msg = plat::WinMsg{};
    ResetClock();
    TickClock();
    ResetClock();
    TickClock();
    TickClock();
    plat::FocusMainWindow();

    if (plat::HasMainWindow() && msg.type != plat::WMSG_QUIT) {
        do {
            // Waiting messages are all handled before any frame; continue in this do-while goes to
            // the quit test, so a removed quit message ends the loop.
            if (plat::PeekMessage(&msg, true)) {
                HandleWindowMessage(msg);
                continue;
            }
            TickClock();
            InputFramePass();

            if (!InputPollingPaused() && IsDeviceReady() && !g_loop.inactive) {
                if (ConfigBool(ECFG_USE_KEYBOARD)) PollKeyboard(g_clock.frameTime);
                PollJoystick();
                g_config[ECFG_JOYSTICK_STATE].ptr = JoystickStateRecord();
                if (!ConfigBool(ECFG_WINDOW_MOUSE))
                    PollMouse();
                else
                    PollWindowMouse();
            }
            // Ready is cleared on every pass and set again only after the device test below
            // passes, so the frame callback never runs on an untested device.
            SetDeviceReady(false);

            if (g_loop.inactive) {
                plat::SleepMs(kInactiveSleepMs);
                continue;
            }
            if (!HasDevice()) continue;
            // After a failed test the loop waits and tests again; a resettable device is reset,
            // and a failed reset leaves the loop.
            if (TestDevice() != DEVICE_USABLE) {
                plat::SleepMs(kLostDeviceSleepMs);
                DeviceTestResult again = TestDevice();
                SetDeviceReady(again == DEVICE_USABLE);
                if (again == DEVICE_RESETTABLE && !ResetDevice()) break;
                continue;
            }
            SetDeviceReady(true);

            // Deactivation cleared "device ready", so the activation could
            // not restore the render targets; the backup is consumed here, or
            // it would block every later one.
            if (g_loop.focusGainedPending) GainFocus();
            // A missing frame callback, or one returning false, ends the loop; Present is skipped
            // while drawing is suppressed.
            if (!g_eng.frameCallback || !g_eng.frameCallback()) break;
            if (!g_eng.suppressDrawing) Present();
        } while (msg.type != plat::WMSG_QUIT);
    }

    // On leaving, the timer resolution is returned, the system cursor is shown again if the window
    // mouse hid it, and the window is destroyed; Run returns true in every case.
    GiveBackTimerResolution();
    if (ConfigBool(ECFG_WINDOW_MOUSE)) plat::ShowSystemCursor(true);
    DestroyMainWindow();
    return true;
}

// The archive is unloaded and its config entry zeroed first, then input devices, the device, any
// window and the trace file are released.
void Shutdown() {
    ArchiveUnload();
    g_config[ECFG_RESOURCE_ARCHIVE].x.i = 0;
    ReleaseInputDevices();
    ReleaseDevice();
    if (plat::HasMainWindow()) DestroyMainWindow();
    TraceClose();
}

int GetTimeMs() {
    return g_clock.runningMs;
}
void SetTimeMs(int ms) {
    g_clock.runningMs = ms;
}

float GetFrameTime() {
    return g_clock.frameTime < kMaxFrameTime ? g_clock.frameTime : kMaxFrameTime;
}

float GetFps() {
    return g_clock.fps;
}

// Returns the oldest queued character and shifts the rest down one place; returns 0 when the queue
// is empty.
int GetChar() {
    if (g_loop.charCount <= 0) return 0;
    int c = g_loop.charQueue[0];
    for (int i = 1; i < g_loop.charCount; ++i)
        g_loop.charQueue[i - 1] = g_loop.charQueue[i];
    --g_loop.charCount;
    return c;
}

void SetTextInputBuffer(char* buffer, int* length, int capacity) {
    // An unusable target is not kept: typing goes to the internal buffer
    // rather than through a null pointer or past a buffer's end.
    if (!buffer || !length || capacity < 1) {
        UseInternalTextTarget();
        return;
    }
    g_loop.textBuffer = buffer;
    g_loop.textLength = length;
    g_loop.textCapacity = capacity;
}

bool CreateMainWindow() {
    plat::WindowDesc desc;
    // A null title becomes an empty string; a width or height of zero or less fails before the
    // platform is asked for a window.
    desc.title = g_eng.title ? g_eng.title : "";
    desc.width = g_eng.screenWidth;
    desc.height = g_eng.screenHeight;
    desc.windowed = ConfigBool(ECFG_WINDOWED);
    if (desc.width <= 0 || desc.height <= 0 || !plat::CreateMainWindow(desc)) {
        SetLastMessage(kNoWindow);
        DestroyMainWindow();
        return false;
    }
    g_loop.mainWindow = plat::NativeWindowHandle();
    plat::FocusMainWindow();
    // With the window mouse the system cursor is hidden; Run shows it again when it ends.
    if (ConfigBool(ECFG_WINDOW_MOUSE)) plat::ShowSystemCursor(false);
    return true;
}

// Posts a quit message even when no window exists, so a running loop ends at its next quit test.
void DestroyMainWindow() {
    plat::PostQuitMessage();
    if (plat::HasMainWindow()) plat::DestroyMainWindow();
    g_loop.mainWindow = nullptr;
}

bool HasMainWindow() {
    return plat::HasMainWindow();
}

void HandleWindowMessage(const plat::WinMsg& msg) {
    switch (msg.type) {
    case plat::WMSG_CREATE:
        g_loop.mainWindow = plat::NativeWindowHandle();
        plat::FocusMainWindow();
        break;
    case plat::WMSG_SIZE:
        // Minimising or hiding makes the loop inactive; any other size change makes it active
        // again.
        if (msg.a == plat::SIZE_MINIMIZED || msg.a == plat::SIZE_HIDDEN) {
            g_loop.inactive = true;
            SetDeviceReady(false);
        } else {
            g_loop.inactive = false;
        }
        break;
    case plat::WMSG_ACTIVATE:
        // Activation counts only when a is non-zero and b is zero; every other combination is
        // handled as deactivation.
        if (msg.a != 0 && msg.b == 0)
            OnActivated();
        else
            OnDeactivated();
        break;
    case plat::WMSG_ACTIVATEAPP:
        if (msg.a != 0)
            OnActivated();
        else
            OnDeactivated();
        break;
    case plat::WMSG_CLOSE:
        plat::PostQuitMessage();
        break;
    case plat::WMSG_CANCELMODE:
        // Only a backup is made here; the render targets come back through GainFocus on the next
        // activation.
        if (HasDevice()) BackupRenderTargets();
        break;
    case plat::WMSG_CHAR:
        OnChar(msg.a);
        break;
    case plat::WMSG_SYSKEYDOWN:
    case plat::WMSG_SYSKEYUP:
        // Swallowed: Alt and F10 never reach a system menu.
        break;
    case plat::WMSG_SYSCOMMAND:
        OnSysCommand(msg.a);
        break;
    case plat::WMSG_MOUSEMOVE:
        // Coordinates pass through int16_t, so values from 0x8000 up become negative, e.g. 0xFFFF
        // becomes -1.
        if (ConfigBool(ECFG_WINDOW_MOUSE))
            WindowMouseMove(static_cast<float>(static_cast<int16_t>(msg.a)),
                            static_cast<float>(static_cast<int16_t>(msg.b)));
        break;
    case plat::WMSG_MOUSEBUTTON:
        // Button indices outside 0 to 2 are ignored; b is passed on as true when non-zero.
        if (ConfigBool(ECFG_WINDOW_MOUSE) && msg.a >= 0 && msg.a <= 2) WindowMouseButton(msg.a, msg.b != 0);
        break;
    case plat::WMSG_MOUSEWHEEL:
        if (ConfigBool(ECFG_WINDOW_MOUSE)) WindowMouseWheel(static_cast<float>(static_cast<int16_t>(msg.a)));
        break;
    // Sizing or moving the window pauses the loop like a minimise until the exit message arrives.
    case plat::WMSG_ENTERSIZEMOVE:
        g_loop.inactive = true;
        SetDeviceReady(false);
        break;
    case plat::WMSG_EXITSIZEMOVE:
        g_loop.inactive = false;
        break;
    default:
        break;
    }
}

// Drops queued characters only; the text target is left as it is.
void ClearCharQueue() {
    g_loop.charCount = 0;
}

bool IsInactive() {
    return g_loop.inactive;
}

} // namespace drusk
