// Keyboard, mouse and game-controller devices, and scripted input.
//
// The real backend reads SDL events (through the window pump's event hook) and
// the first SDL game controller; the null backend has no devices of its own.
// Both are also driven by the input script named by DRUSK_INPUT, so tests can
// play without a display.
//
// Input script format: one event a line, "FRAME VERB ARGS...". FRAME is the
// frame-pass number (the first pass of the run loop is 0) at whose start the
// event happens; lines may come in any order and keep their order within a
// pass. Blank lines and lines starting with '#' are ignored; a trailing '\r'
// is stripped. Numbers are decimal, or hexadecimal with a 0x prefix.
//
//   FRAME keydown K        key with scan-code number K (1..255) goes down
//   FRAME keyup K          ... goes up
//   FRAME mouse X Y        mouse moves to client position X, Y (the motion is
//                          taken from the script's own last position, 0, 0)
//   FRAME mouserel DX DY   mouse moves by DX, DY
//   FRAME buttondown B     mouse button B (0 left, 1 right, 2 middle, 3..7)
//   FRAME buttonup B
//   FRAME wheel D          wheel turns by D (signed, 120 a notch, + away)
//   FRAME joyaxis A V      controller axis A (x y z rx ry rz slider0 slider1)
//                          reads V (-1000..1000)
//   FRAME joypov H V       hat H (0..3) reads V (0..35999 hundredths of a
//                          degree clockwise from north, -1 centred)
//   FRAME joydown B        controller button B (0..127) goes down
//   FRAME joyup B
//   FRAME joyunplug        the controller is unplugged (reads centred)
//   FRAME text STRING      typed characters: the rest of the line after one
//                          space, UTF-8 or Latin-1, as Latin-1 character codes
//   FRAME char C           one typed character code C (1..255), e.g. 8, 13
//   FRAME focuslost        the window is deactivated
//   FRAME focusgained      the window is activated
//   FRAME close            the window's close box is pressed
//
// Keys are keys only: typed characters come from "text" and "char" lines.
// A script with any joy... line gives a scripted controller, which then is
// the first controller on either backend. Malformed lines are reported on
// standard error and skipped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Scan-code number (1..255) of an SDL scancode, by key position so that keys
// do not depend on the keyboard layout; 0 for keys that have none.
int KeyCodeFromScancode(int sdlScancode);

// Joystick state record in the extended joystick layout; every axis ranges
// -1000..1000.
struct JoyState {
    int32_t x, y, z;
    int32_t rx, ry, rz;
    int32_t slider[2];
    uint32_t pov[4];      // hundredths of a degree clockwise from north, or POV_CENTRED
    uint8_t buttons[128]; // high bit: down
    int32_t vx, vy, vz, vrx, vry, vrz;
    int32_t vslider[2];
    int32_t ax, ay, az, arx, ary, arz;
    int32_t aslider[2];
    int32_t fx, fy, fz, frx, fry, frz;
    int32_t fslider[2];
};
static_assert(sizeof(JoyState) == 272, "JoyState layout");

constexpr uint32_t POV_CENTRED = 0xFFFFFFFFu;
constexpr int JOY_AXIS_MAX = 1000;

// Every axis 0, every hat centred, every button up.
void CentreJoyState(JoyState* state);

enum InputResult {
    INPUT_OK = 0,
    INPUT_LOST,   // the device is not acquired (focus was lost)
    INPUT_DENIED, // acquisition refused: another window has the focus
    INPUT_FAILED  // no such device
};

struct KeyEvent {
    uint8_t key;
    uint8_t data; // 0x80 down, 0 up
};

// Keyboard buffered events kept between two reads.
constexpr int KEY_EVENT_BUFFER = 10;

struct MouseReading {
    int32_t dx, dy, dz;
    uint8_t buttons[8]; // high bit: down
};

// Keyboard: immediate state and a buffer of KEY_EVENT_BUFFER events,
// filled while acquired (further events are dropped until a read).
bool KeyboardCreate();
void KeyboardRelease();
InputResult KeyboardAcquire();
void KeyboardUnacquire();
InputResult KeyboardGetState(uint8_t keys[256]);
// Takes up to max buffered events, oldest first; *count gets how many.
InputResult KeyboardGetEvents(KeyEvent* out, int max, int* count);

// Mouse as a device: relative motion summed since the last read (while
// acquired; the real backend switches SDL to relative mode), and buttons.
bool MouseCreate();
void MouseRelease();
InputResult MouseAcquire();
void MouseUnacquire();
InputResult MouseGetState(MouseReading* out);
// A pointer found to report absolute positions (see MouseGetState): true,
// with its position in the picture at the latest read; false for a mouse, or
// while the pointer's position is not known (the device not acquired).
bool MouseAbsolutePosition(int* px, int* py);

// The first controller: the scripted one, or the first SDL game controller
// or joystick on the real backend. Unplugged, it reads centred.
bool JoystickCreate();
void JoystickRelease();
InputResult JoystickAcquire();
void JoystickUnacquire();
InputResult JoystickGetState(JoyState* out);

// What the SDL events and the script feed in (tests use them too).
void InputKey(int key, bool down);
void InputMouseMotion(int dx, int dy);
void InputMouseButton(int button, bool down);
void InputMouseWheel(int delta);
// Focus: devices are lost when it goes and can be acquired again only with it.
void InputSetFocus(bool focused);
bool InputHasFocus();
// The scripted controller.
void InputJoyAttach(bool attached);
void InputJoyAxis(int axis, int value); // 0..7: x y z rx ry rz slider0 slider1
void InputJoyPov(int hat, uint32_t value);
void InputJoyButton(int button, bool down);
// Posts typed characters as window messages (Latin-1 from UTF-8).
void InputTypeText(const std::string& text);

// The window pump's SDL event hook (an SDL_Event*).
void InputHandleSdlEvent(const void* sdlEvent);
// The wheel motion of an SDL wheel event (an SDL_Event*): 120 a notch, +
// away from the user, whatever scroll direction the system is set to.
int SdlWheelDelta(const void* sdlEvent);

// Script events, as parsed.
enum ScriptVerb {
    SV_KEYDOWN,
    SV_KEYUP,
    SV_MOUSE,
    SV_MOUSEREL,
    SV_BUTTONDOWN,
    SV_BUTTONUP,
    SV_WHEEL,
    SV_JOYAXIS,
    SV_JOYPOV,
    SV_JOYDOWN,
    SV_JOYUP,
    SV_JOYUNPLUG,
    SV_TEXT,
    SV_CHAR,
    SV_FOCUSLOST,
    SV_FOCUSGAINED,
    SV_CLOSE
};

struct ScriptEvent {
    int frame = 0;
    int verb = SV_KEYDOWN;
    int a = 0;
    int b = 0;
    std::string text;
};

// Parses a script; events come out ordered by frame (stable). Each malformed
// line adds "line N: reason" to errors and is skipped.
std::vector<ScriptEvent> ParseInputScript(const std::string& text, std::vector<std::string>* errors);

// Loads DRUSK_INPUT (again after the hooks were re-read); errors go to
// standard error. Called by device creation and each frame pass.
void InputScriptLoad();
// One frame pass: plays the events of this pass, then counts it.
void InputScriptFramePass();
int InputScriptPassCount();
// Plays one event now (the script player, and tests).
void PlayScriptEvent(const ScriptEvent& ev);
// One script line (without the frame) for an event.
std::string FormatScriptEvent(const ScriptEvent& ev);
// With DRUSK_INPUT_RECORD set, appends the event as a script line of the
// current frame pass; real device events and played script events are both
// recorded, so a run can be replayed with DRUSK_INPUT.
void InputRecordEvent(const ScriptEvent& ev);

// Back to the initial state: devices closed, script unloaded, pass 0,
// focus on; installs the SDL event hook.
void ResetInputPlatform();

} // namespace plat
