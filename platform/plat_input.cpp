/*
 * Emulates keyboard, mouse and game controller devices on top of SDL through a create, acquire,
 * read and release cycle, with all state held in file-level globals. The devices are fed by SDL
 * events, which ResetInputPlatform routes to InputHandleSdlEvent, or by a text script named in the
 * hooks. The script is parsed into frame-stamped events and played by InputScriptFramePass at the
 * start of each frame pass. Every real or played event is also written, stamped with the current
 * pass, to an optional record file in the script's own line format, so a recording can be replayed
 * as a script. Reads return INPUT_LOST until a device is acquired, acquiring needs window focus,
 * and losing focus unacquires all three devices.
 */
#include "plat_input.h"
#include "plat_env.h"
#include "plat_pointer.h"
#include "plat_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace plat {

namespace {

// ---- Scan-code numbers by SDL scancode ----

struct ScancodePair {
    SDL_Scancode sdl;
    uint8_t key;
};

// The classic PC scan-code set: extended keys carry 0x80.
const ScancodePair kScancodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, // kana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73}, // ro / slash of Brazilian keyboards
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, // convert
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B}, // no convert
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_STOP, 0x95},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},
    {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB},
    {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// Built once, on first use, from kScancodes. An SDL scancode absent from the list maps to 0, which
// InputKey ignores.
const std::array<uint8_t, SDL_NUM_SCANCODES>& ScancodeTable() {
    static const std::array<uint8_t, SDL_NUM_SCANCODES> table = [] {
        std::array<uint8_t, SDL_NUM_SCANCODES> t{};
        for (const ScancodePair& p : kScancodes)
            t[p.sdl] = p.key;
        return t;
    }();
    return table;
}

// ---- Device state ----

struct KeyboardDevice {
    // Set by KeyboardCreate. Until then, reads fail with INPUT_FAILED.
    bool created = false;
    bool acquired = false;
    // Indexed by key code, 0x80 while down. InputKey updates it even while unacquired, so a read
    // right after acquiring sees keys already held.
    uint8_t state[256] = {};
    // Pending events, oldest first; the first eventCount entries are valid.
    KeyEvent events[KEY_EVENT_BUFFER] = {};
    int eventCount = 0;
};

struct MouseDevice {
    bool created = false;
    bool acquired = false;
    // Motion and wheel summed since the last read. MouseGetState hands them out and zeroes them.
    int32_t dx = 0, dy = 0, dz = 0;
    // 0x80 while held, by button index: 0 is left, 1 is right, 2 is middle.
    uint8_t buttons[8] = {};
    uint8_t tapped[8] = {}; // went down since the last read
};

// Pointers that report absolute positions (VNC and nested X servers, virtual
// machine tablets, XTest) give relative mode no motion, or motion made of
// their positions. Each read compares the relative motion with the pointer's
// own movement; after a few reads in a row that do not fit, motion is taken
// from the pointer's position instead, for as long as the device lives, and
// that position is offered too (MouseAbsolutePosition).
struct PointerTrack {
    // Once set, stays set until MouseCreate or ResetInputPlatform resets the track.
    bool absolute = false;
    bool known = false; // x, y hold the position of the previous read
    int x = 0, y = 0;
    // Count of consecutive reads whose motion did not fit the pointer's movement.
    int mismatches = 0;
    int relX = 0, relY = 0;         // relative motion since the previous read (window pixels)
    int lastRelX = 0, lastRelY = 0; // the latest motion event's
    int pictureX = 0, pictureY = 0; // the position of the latest read in the picture
};
// This many unfitting reads in a row mark the pointer as absolute.
constexpr int kAbsolutePointerReads = 3;

struct JoystickDevice {
    bool created = false;
    bool acquired = false;
    bool scripted = false; // the script's controller rather than SDL's
    // At most one of these is open; a recognised game controller is preferred.
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    uint8_t tapped[128] = {}; // buttons that went down since the last read
};

KeyboardDevice g_kb;
MouseDevice g_mouse;
PointerTrack g_pointer;
JoystickDevice g_joy;
// Starts focused. SDL window events and scripted focus events change it.
bool g_focus = true;
bool g_sdlJoystickInit = false;
// Mirrors the mode last set through SetRelativeMouse. MouseGetState tracks the pointer only while
// it is on.
bool g_relativeMouse = false;

// The scripted controller.
bool g_scriptJoyPresent = false;
// Becomes false after a joyunplug event; the scripted controller then reads centred.
bool g_scriptJoyAttached = false;
// State of the scripted controller, changed only by played script events.
JoyState g_scriptJoy;

// The script.
std::vector<ScriptEvent> g_script;
// Index of the next event to play. The script is sorted by frame, so every event before this index
// has been played.
size_t g_scriptNext = 0;
// Frame passes run so far. Script frames and recorded lines are counted in these.
int g_pass = 0;
bool g_scriptLoaded = false;
// The HooksGeneration value the script was read for. A change makes InputScriptLoad read it again.
int g_scriptGeneration = -1;
// Last scripted pointer position in window coordinates. It is the base for mouserel events and for
// motion deltas.
int g_cursorX = 0;
int g_cursorY = 0;

void SetRelativeMouse(bool on) {
    if (on == g_relativeMouse) return;
    // Turning the mode on needs a real window. Without one the flag stays off, and MouseGetState
    // never tracks the pointer.
    if (on && (VideoIsNull() || !NativeWindowHandle())) return;
    // Not every video driver offers relative mode; motion events still carry
    // relative values without it.
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    g_relativeMouse = on;
}

// One read of the pointer's position against the relative motion since the
// previous read.
void TrackPointer() {
    int wx = 0, wy = 0, rx = 0, ry = 0;
    // wx, wy is the pointer's window position. rx, ry is the other pair QueryPointer fills,
    // compared below with the latest motion event's values.
    if (!QueryPointer(NativeWindowHandle(), &wx, &wy, &rx, &ry)) return;
    // ax, ay is how far the pointer moved in the window since the previous read.
    const int ax = wx - g_pointer.x, ay = wy - g_pointer.y;
    int px = 0, py = 0;
    WindowToPicture(wx, wy, &px, &py);
    const int pdx = px - g_pointer.pictureX, pdy = py - g_pointer.pictureY;
    const bool known = g_pointer.known;
    // A snapshot taken before the motion sum is zeroed for the next read.
    const int relX = g_pointer.relX, relY = g_pointer.relY;
    g_pointer.known = true;
    g_pointer.x = wx;
    g_pointer.y = wy;
    g_pointer.pictureX = px;
    g_pointer.pictureY = py;
    g_pointer.relX = g_pointer.relY = 0;
    // The first read only records a baseline. A read where the pointer did not move gives no
    // evidence either way, and leaves mismatches unchanged.
    if (!known || (ax == 0 && ay == 0)) return;
    if (!g_pointer.absolute) {
        // A mouse moves the pointer the way its motion goes (the motion may
        // trail the pointer by one read). An absolute pointer sends none, or
        // its position as the motion, or its position turned into motion
        // against the direction it moved.
        const bool none = relX == 0 && relY == 0;
        const bool positions = !none && g_pointer.lastRelX == rx && g_pointer.lastRelY == ry;
        // Example: a motion sum of +5 in x while the pointer moved 5 pixels left counts as
        // against.
        const bool against = (relX != 0 && ax != 0 && (relX > 0) != (ax > 0)) ||
                             (relY != 0 && ay != 0 && (relY > 0) != (ay > 0));
        // Any fitting read resets the count, so only kAbsolutePointerReads unfitting reads in a
        // row switch modes.
        g_pointer.mismatches = none || positions || against ? g_pointer.mismatches + 1 : 0;
        if (g_pointer.mismatches < kAbsolutePointerReads) return;
        g_pointer.absolute = true;
        // This read's motion is the pointer's, not what relative mode made of it.
        g_mouse.dx = g_mouse.dy = 0;
    }
    // Motion between positions in the picture, so that it is non-zero
    // exactly when the reported position changes.
    g_mouse.dx += pdx;
    g_mouse.dy += pdy;
}

// Builds a WinMsg with the given type and arguments and hands it to PostMessage.
void PostMsg(int type, int a, int b = 0) {
    WinMsg m;
    m.type = type;
    m.a = a;
    m.b = b;
    PostMessage(m);
}

// ---- SDL controller reading ----

int32_t ScaleAxis(int v) {
    // Maps SDL's -32768..32767 to -1000..1000, rounding to nearest: 32767 gives 1000, -32768 gives
    // -1000 and 16384 gives 500. The negative side divides by 32768, so each half reaches exactly
    // 1000.
    if (v >= 0) return static_cast<int32_t>((v * 1000 + 16383) / 32767);
    return -static_cast<int32_t>((-v * 1000 + 16384) / 32768);
}

uint32_t HatToPov(uint8_t hat) {
    // Angles in hundredths of a degree, clockwise from up. Any other mix of bits, such as up and
    // down together, reads centred.
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return POV_CENTRED;
    }
}

// Controller buttons in the order of the state record's buttons.
const SDL_GameControllerButton kControllerButtons[] = {SDL_CONTROLLER_BUTTON_A,
                                                       SDL_CONTROLLER_BUTTON_B,
                                                       SDL_CONTROLLER_BUTTON_X,
                                                       SDL_CONTROLLER_BUTTON_Y,
                                                       SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                       SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                       SDL_CONTROLLER_BUTTON_BACK,
                                                       SDL_CONTROLLER_BUTTON_START,
                                                       SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                       SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                       SDL_CONTROLLER_BUTTON_GUIDE};

// The position of an SDL controller button in kControllerButtons, or -1 for buttons not listed,
// such as the d-pad. TapJoyButton ignores -1.
int ControllerButtonIndex(int sdlButton) {
    for (size_t i = 0; i < sizeof(kControllerButtons) / sizeof(kControllerButtons[0]); ++i)
        if (kControllerButtons[i] == sdlButton) return static_cast<int>(i);
    return -1;
}

void TapJoyButton(int button) {
    // Taps are kept only while the controller is acquired, so presses made while unacquired do not
    // show up in later reads.
    if (button >= 0 && button < 128 && g_joy.acquired) g_joy.tapped[button] = 0x80;
}

void ReadController(SDL_GameController* c, JoyState* s) {
    // Starts from centred, so axes and hats the controller lacks read neutral. Triggers scale to
    // 0..1000, so z runs from 1000 with only the left trigger pressed to -1000 with only the
    // right, and reads 0 with both fully pressed.
    CentreJoyState(s);
    s->x = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
    s->y = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    // Both triggers share z: left pushes it up, right down.
    s->z = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT)) -
           ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    s->rx = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
    s->ry = ScaleAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    for (size_t i = 0; i < sizeof(kControllerButtons) / sizeof(kControllerButtons[0]); ++i)
        s->buttons[i] = SDL_GameControllerGetButton(c, kControllerButtons[i]) ? 0x80 : 0;
    // The d-pad buttons are folded into hat bits so that HatToPov gives one angle; up and right
    // together give 4500.
    uint8_t hat = 0;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) hat |= SDL_HAT_UP;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) hat |= SDL_HAT_DOWN;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) hat |= SDL_HAT_LEFT;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) hat |= SDL_HAT_RIGHT;
    s->pov[0] = HatToPov(hat);
}

void ReadJoystick(SDL_Joystick* j, JoyState* s) {
    CentreJoyState(s);
    // Axes fill x, y, z, rx, ry, rz and the two sliders in SDL's order. Axes past eight, hats past
    // four and buttons past 128 are ignored.
    int32_t* axes[8] = {&s->x, &s->y, &s->z, &s->rx, &s->ry, &s->rz, &s->slider[0], &s->slider[1]};
    int n = std::min(SDL_JoystickNumAxes(j), 8);
    for (int i = 0; i < n; ++i)
        *axes[i] = ScaleAxis(SDL_JoystickGetAxis(j, i));
    n = std::min(SDL_JoystickNumHats(j), 4);
    for (int i = 0; i < n; ++i)
        s->pov[i] = HatToPov(SDL_JoystickGetHat(j, i));
    n = std::min(SDL_JoystickNumButtons(j), 128);
    for (int i = 0; i < n; ++i)
        s->buttons[i] = SDL_JoystickGetButton(j, i) ? 0x80 : 0;
}

void CloseSdlController() {
    if (g_joy.controller) SDL_GameControllerClose(g_joy.controller);
    if (g_joy.joystick) SDL_JoystickClose(g_joy.joystick);
    g_joy.controller = nullptr;
    g_joy.joystick = nullptr;
}

bool OpenSdlController() {
    // The game controller subsystem is started once per run and left running; SDL starts its
    // joystick subsystem along with it.
    if (!g_sdlJoystickInit) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        g_sdlJoystickInit = true;
    }
    int count = SDL_NumJoysticks();
    // The first device that opens wins. A recognised controller that fails to open is tried again
    // as a plain joystick.
    for (int i = 0; i < count; ++i) {
        if (SDL_IsGameController(i)) {
            g_joy.controller = SDL_GameControllerOpen(i);
            if (g_joy.controller) return true;
        }
        g_joy.joystick = SDL_JoystickOpen(i);
        if (g_joy.joystick) return true;
    }
    return false;
}

// ---- Script parsing ----

bool ParseNumber(const std::string& tok, long long lo, long long hi, int* out) {
    // Accepts an optional sign and an optional 0x or 0X prefix, so "-0x10" gives -16. "0x" alone
    // stays decimal and fails on 'x', because the prefix needs a digit after it.
    if (tok.empty()) return false;
    size_t i = 0;
    bool neg = false;
    if (tok[0] == '-' || tok[0] == '+') {
        neg = tok[0] == '-';
        i = 1;
    }
    int base = 10;
    if (tok.size() > i + 2 && tok[i] == '0' && (tok[i + 1] == 'x' || tok[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= tok.size()) return false;
    long long v = 0;
    for (; i < tok.size(); ++i) {
        char c = tok[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        // Stopping past 2^40 keeps v from overflowing on long digit runs. Every range asked for
        // lies far inside it.
        if (v > (1LL << 40)) return false;
    }
    if (neg) v = -v;
    // Both lo and hi are inclusive.
    if (v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

struct VerbInfo {
    const char* name;
    int verb;
};

const VerbInfo kVerbs[] = {
    {"keydown", SV_KEYDOWN},
    {"keyup", SV_KEYUP},
    {"mouse", SV_MOUSE},
    {"mouserel", SV_MOUSEREL},
    {"buttondown", SV_BUTTONDOWN},
    {"buttonup", SV_BUTTONUP},
    {"wheel", SV_WHEEL},
    {"joyaxis", SV_JOYAXIS},
    {"joypov", SV_JOYPOV},
    {"joydown", SV_JOYDOWN},
    {"joyup", SV_JOYUP},
    {"joyunplug", SV_JOYUNPLUG},
    {"text", SV_TEXT},
    {"char", SV_CHAR},
    {"focuslost", SV_FOCUSLOST},
    {"focusgained", SV_FOCUSGAINED},
    {"close", SV_CLOSE},
};

// The index order matches the axis order of InputJoyAxis and ReadJoystick. joyaxis lines name
// their axis with these strings.
const char* const kAxisNames[8] = {"x", "y", "z", "rx", "ry", "rz", "slider0", "slider1"};

// Parses one non-blank, non-comment line; returns an empty string or the reason
// it is malformed.
std::string ParseLine(const std::string& line, ScriptEvent* ev) {
    std::istringstream in(line);
    std::string frameTok, verbTok;
    in >> frameTok >> verbTok;
    // The first field is the frame pass at or after which the event plays.
    if (!ParseNumber(frameTok, 0, 0x7FFFFFFF, &ev->frame)) return "bad frame number '" + frameTok + "'";
    if (verbTok.empty()) return "missing event";
    const VerbInfo* info = nullptr;
    // Names match exactly, including case.
    for (const VerbInfo& v : kVerbs)
        if (verbTok == v.name) info = &v;
    if (!info) return "unknown event '" + verbTok + "'";
    ev->verb = info->verb;

    if (ev->verb == SV_TEXT) {
        // The text is the rest of the line after the one separating blank.
        size_t at = line.find(verbTok, line.find(frameTok) + frameTok.size()) + verbTok.size();
        if (at >= line.size() || (line[at] != ' ' && line[at] != '\t')) return "text needs characters";
        ev->text = line.substr(at + 1);
        if (ev->text.empty()) return "text needs characters";
        return "";
    }

    std::vector<std::string> args;
    for (std::string t; in >> t;)
        args.push_back(t);
    // Each verb takes an exact argument count, so "5 keydown 30 31" gives "too many arguments".
    auto want = [&](size_t n) -> std::string {
        if (args.size() < n) return "too few arguments";
        if (args.size() > n) return "too many arguments";
        return "";
    };
    std::string err;
    switch (ev->verb) {
    case SV_KEYDOWN:
    case SV_KEYUP:
        if (!(err = want(1)).empty()) return err;
        if (!ParseNumber(args[0], 1, 255, &ev->a)) return "key code must be 1..255";
        return "";
    case SV_MOUSE:
    case SV_MOUSEREL:
        if (!(err = want(2)).empty()) return err;
        if (!ParseNumber(args[0], -32768, 32767, &ev->a) || !ParseNumber(args[1], -32768, 32767, &ev->b))
            return "mouse values must be -32768..32767";
        return "";
    case SV_BUTTONDOWN:
    case SV_BUTTONUP:
        if (!(err = want(1)).empty()) return err;
        if (!ParseNumber(args[0], 0, 7, &ev->a)) return "mouse button must be 0..7";
        return "";
    case SV_WHEEL:
        if (!(err = want(1)).empty()) return err;
        if (!ParseNumber(args[0], -32768, 32767, &ev->a)) return "wheel delta must be -32768..32767";
        return "";
    case SV_JOYAXIS: {
        if (!(err = want(2)).empty()) return err;
        ev->a = -1;
        for (int i = 0; i < 8; ++i)
            if (args[0] == kAxisNames[i]) ev->a = i;
        if (ev->a < 0) return "unknown axis '" + args[0] + "'";
        if (!ParseNumber(args[1], -JOY_AXIS_MAX, JOY_AXIS_MAX, &ev->b))
            return "axis value must be -1000..1000";
        return "";
    }
    case SV_JOYPOV:
        if (!(err = want(2)).empty()) return err;
        if (!ParseNumber(args[0], 0, 3, &ev->a)) return "hat must be 0..3";
        // -1 stands for a centred hat, which PlayScriptEvent turns into POV_CENTRED.
        if (!ParseNumber(args[1], -1, 35999, &ev->b)) return "hat value must be 0..35999 or -1";
        return "";
    case SV_JOYDOWN:
    case SV_JOYUP:
        if (!(err = want(1)).empty()) return err;
        if (!ParseNumber(args[0], 0, 127, &ev->a)) return "controller button must be 0..127";
        return "";
    case SV_CHAR:
        if (!(err = want(1)).empty()) return err;
        if (!ParseNumber(args[0], 1, 255, &ev->a)) return "character code must be 1..255";
        return "";
    default:
        // The verbs left here take no arguments: joyunplug, focuslost, focusgained and close.
        return want(0);
    }
}

} // namespace

int KeyCodeFromScancode(int sdlScancode) {
    // Negative or too large values read as 0, like unmapped keys.
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return ScancodeTable()[sdlScancode];
}

void CentreJoyState(JoyState* state) {
    // Zeroes the axes and buttons. Hats read POV_CENTRED rather than 0, because 0 is the up
    // position.
    std::memset(state, 0, sizeof(*state));
    for (uint32_t& p : state->pov)
        p = POV_CENTRED;
}

// ---- Keyboard ----

bool KeyboardCreate() {
    // Creating resets acquisition and drops pending events, but keeps the key state array.
    g_kb.created = true;
    g_kb.acquired = false;
    g_kb.eventCount = 0;
    return true;
}

void KeyboardRelease() {
    g_kb.created = false;
    g_kb.acquired = false;
    g_kb.eventCount = 0;
}

InputResult KeyboardAcquire() {
    if (!g_kb.created) return INPUT_FAILED;
    // Denied while the window lacks focus. Gaining focus does not acquire, so the caller must
    // acquire again once focus returns.
    if (!g_focus) return INPUT_DENIED;
    g_kb.acquired = true;
    return INPUT_OK;
}

void KeyboardUnacquire() {
    g_kb.acquired = false;
    g_kb.eventCount = 0;
}

InputResult KeyboardGetState(uint8_t keys[256]) {
    if (!g_kb.created) return INPUT_FAILED;
    if (!g_kb.acquired) return INPUT_LOST;
    std::memcpy(keys, g_kb.state, 256);
    return INPUT_OK;
}

InputResult KeyboardGetEvents(KeyEvent* out, int max, int* count) {
    *count = 0;
    if (!g_kb.created) return INPUT_FAILED;
    if (!g_kb.acquired) return INPUT_LOST;
    // A max below 0 takes nothing. With 5 events pending and max 2, the two oldest go out and the
    // other three move to the front.
    int n = std::clamp(max, 0, g_kb.eventCount);
    std::copy(g_kb.events, g_kb.events + n, out);
    std::copy(g_kb.events + n, g_kb.events + g_kb.eventCount, g_kb.events);
    g_kb.eventCount -= n;
    *count = n;
    return INPUT_OK;
}

// ---- Mouse ----

bool MouseCreate() {
    g_mouse.created = true;
    g_mouse.acquired = false;
    // A new mouse forgets any earlier absolute-pointer finding.
    g_pointer = PointerTrack{};
    return true;
}

void MouseRelease() {
    // Unacquiring first turns relative mode off.
    MouseUnacquire();
    g_mouse.created = false;
}

InputResult MouseAcquire() {
    if (!g_mouse.created) return INPUT_FAILED;
    if (!g_focus) return INPUT_DENIED;
    // Acquiring again while already acquired changes nothing. A fresh acquisition drops old motion
    // and turns relative mode on.
    if (!g_mouse.acquired) {
        g_mouse.acquired = true;
        g_mouse.dx = g_mouse.dy = g_mouse.dz = 0;
        SetRelativeMouse(true);
    }
    return INPUT_OK;
}

void MouseUnacquire() {
    g_mouse.acquired = false;
    std::memset(g_mouse.tapped, 0, sizeof(g_mouse.tapped));
    g_mouse.dx = g_mouse.dy = g_mouse.dz = 0;
    // The pointer may move anywhere until the next acquisition.
    g_pointer.known = false;
    SetRelativeMouse(false);
}

bool MouseAbsolutePosition(int* px, int* py) {
    // Offered only once the pointer has been judged absolute and a position has been read since
    // the last acquisition.
    if (!g_pointer.absolute || !g_pointer.known) return false;
    *px = g_pointer.pictureX;
    *py = g_pointer.pictureY;
    return true;
}

InputResult MouseGetState(MouseReading* out) {
    if (!g_mouse.created) return INPUT_FAILED;
    if (!g_mouse.acquired) return INPUT_LOST;
    // Tracking runs inside the read, so motion taken from the pointer's position is added before
    // the sums are handed out.
    if (g_relativeMouse) TrackPointer();
    out->dx = g_mouse.dx;
    out->dy = g_mouse.dy;
    out->dz = g_mouse.dz;
    // A click let go before this read still reads down once.
    for (int b = 0; b < 8; ++b)
        out->buttons[b] = g_mouse.buttons[b] | g_mouse.tapped[b];
    std::memset(g_mouse.tapped, 0, sizeof(g_mouse.tapped));
    g_mouse.dx = g_mouse.dy = g_mouse.dz = 0;
    return INPUT_OK;
}

// ---- Controller ----

bool JoystickCreate() {
    // Releasing first closes any open device before a new one is chosen.
    JoystickRelease();
    InputScriptLoad();
    // A script with controller events takes the place of any real controller.
    if (g_scriptJoyPresent) {
        g_joy.scripted = true;
    } else {
        // Without real video, or with no device, creation fails and nothing stays open.
        if (VideoIsNull() || !OpenSdlController()) return false;
        g_joy.scripted = false;
    }
    g_joy.created = true;
    return true;
}

void JoystickRelease() {
    CloseSdlController();
    // Resets every field, including the scripted flag and pending taps.
    g_joy = JoystickDevice{};
}

InputResult JoystickAcquire() {
    if (!g_joy.created) return INPUT_FAILED;
    if (!g_focus) return INPUT_DENIED;
    g_joy.acquired = true;
    return INPUT_OK;
}

void JoystickUnacquire() {
    g_joy.acquired = false;
    std::memset(g_joy.tapped, 0, sizeof(g_joy.tapped));
}

// A button pressed and let go since the last read reads down once.
static void TakeJoyTaps(JoyState* out) {
    for (int b = 0; b < 128; ++b)
        out->buttons[b] |= g_joy.tapped[b];
    std::memset(g_joy.tapped, 0, sizeof(g_joy.tapped));
}

InputResult JoystickGetState(JoyState* out) {
    if (!g_joy.created) return INPUT_FAILED;
    if (!g_joy.acquired) return INPUT_LOST;
    if (g_joy.scripted) {
        // A detached scripted controller reads centred.
        if (g_scriptJoyAttached)
            *out = g_scriptJoy;
        else
            CentreJoyState(out);
        TakeJoyTaps(out);
        return INPUT_OK;
    }
    // An unplugged controller reads centred and released, so nothing stays
    // held down.
    if (g_joy.controller) {
        // Refreshes SDL's cached controller state before reading it.
        SDL_GameControllerUpdate();
        if (SDL_GameControllerGetAttached(g_joy.controller))
            ReadController(g_joy.controller, out);
        else
            CentreJoyState(out);
    } else if (g_joy.joystick) {
        SDL_JoystickUpdate();
        if (SDL_JoystickGetAttached(g_joy.joystick))
            ReadJoystick(g_joy.joystick, out);
        else
            CentreJoyState(out);
    } else {
        CentreJoyState(out);
    }
    TakeJoyTaps(out);
    return INPUT_OK;
}

// ---- Feeding ----

void InputKey(int key, bool down) {
    if (key < 1 || key > 255) return;
    uint8_t data = down ? 0x80 : 0;
    // The key state follows the key even while the keyboard is unacquired or not created; only the
    // event buffer needs an acquired keyboard.
    g_kb.state[key] = data;
    // A full buffer drops the newest events until the next read.
    if (g_kb.created && g_kb.acquired && g_kb.eventCount < KEY_EVENT_BUFFER)
        g_kb.events[g_kb.eventCount++] = KeyEvent{static_cast<uint8_t>(key), data};
}

void InputMouseMotion(int dx, int dy) {
    // Motion arriving before acquisition is dropped rather than summed.
    if (!g_mouse.acquired) return;
    g_mouse.dx += dx;
    g_mouse.dy += dy;
}

void InputMouseButton(int button, bool down) {
    if (button < 0 || button >= 8) return;
    g_mouse.buttons[button] = down ? 0x80 : 0;
    // The tap keeps a click that is released before the next read visible for one read.
    if (down && g_mouse.acquired) g_mouse.tapped[button] = 0x80;
}

void InputMouseWheel(int delta) {
    if (g_mouse.acquired) g_mouse.dz += delta;
}

void InputSetFocus(bool focused) {
    g_focus = focused;
    // Losing focus unacquires every device and drops its pending events and taps. Gaining focus
    // only allows acquiring again.
    if (!focused) {
        KeyboardUnacquire();
        MouseUnacquire();
        JoystickUnacquire();
    }
}

bool InputHasFocus() {
    return g_focus;
}

void InputJoyAttach(bool attached) {
    g_scriptJoyAttached = attached;
    // Detaching centres the state; attaching again does not restore it.
    if (!attached) CentreJoyState(&g_scriptJoy);
}

void InputJoyAxis(int axis, int value) {
    int32_t* axes[8] = {&g_scriptJoy.x,  &g_scriptJoy.y,  &g_scriptJoy.z,         &g_scriptJoy.rx,
                        &g_scriptJoy.ry, &g_scriptJoy.rz, &g_scriptJoy.slider[0], &g_scriptJoy.slider[1]};
    // Values outside -JOY_AXIS_MAX..JOY_AXIS_MAX are clamped, and events for a detached controller
    // are ignored.
    if (axis < 0 || axis >= 8 || !g_scriptJoyAttached) return;
    *axes[axis] = std::clamp(value, -JOY_AXIS_MAX, JOY_AXIS_MAX);
}

void InputJoyPov(int hat, uint32_t value) {
    if (hat < 0 || hat >= 4 || !g_scriptJoyAttached) return;
    g_scriptJoy.pov[hat] = value;
}

void InputJoyButton(int button, bool down) {
    if (button < 0 || button >= 128 || !g_scriptJoyAttached) return;
    g_scriptJoy.buttons[button] = down ? 0x80 : 0;
    // Taps feed only the scripted device; a real controller's taps come from SDL events.
    if (down && g_joy.scripted) TapJoyButton(button);
}

void InputTypeText(const std::string& text) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned c = s[i];
        unsigned cp = c;
        size_t len = 1;
        // UTF-8 sequences give their code point; a byte that starts none is
        // taken as Latin-1 already.
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC0 && c < 0xE0 ? 1 : 0;
        // A sequence cut off by the end of the text, or one with a bad continuation byte, falls
        // back to a single byte taken as Latin-1.
        if (extra > 0 && i + extra < n) {
            // The lead byte's payload mask is 0x1F for two-byte sequences, 0x0F for three and 0x07
            // for four. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            unsigned v = c & (0x3Fu >> extra);
            bool ok = true;
            for (int k = 1; k <= extra && ok; ++k) {
                if ((s[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    v = (v << 6) | (s[i + k] & 0x3F);
            }
            if (ok) {
                cp = v;
                len = 1 + extra;
            }
        }
        i += len;
        // Only code points 1..255 become characters. For example, E2 82 AC decodes to 0x20AC and
        // is dropped.
        if (cp >= 1 && cp <= 0xFF) PostMsg(WMSG_CHAR, static_cast<int>(cp));
    }
}

namespace {
// Records a real device event in the script's form.
void Record(int verb, int a = 0, int b = 0) {
    ScriptEvent ev;
    ev.verb = verb;
    ev.a = a;
    ev.b = b;
    // No frame is set here; InputRecordEvent stamps the line with the current pass instead.
    InputRecordEvent(ev);
}
} // namespace

int SdlWheelDelta(const void* sdlEvent) {
    const SDL_MouseWheelEvent& w = static_cast<const SDL_Event*>(sdlEvent)->wheel;
    // Each wheel step counts as 120. A flipped wheel's sign is turned back, so a flipped step of
    // +1 gives -120.
    return (w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y) * 120;
}

void InputHandleSdlEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        int sc = e.key.keysym.scancode;
        int key = KeyCodeFromScancode(sc);
        // Repeats change no key state and record nothing.
        if (!e.key.repeat) {
            InputKey(key, down);
            // Keys with no scan-code number are not recorded.
            if (key >= 1 && key <= 255) Record(down ? SV_KEYDOWN : SV_KEYUP, key);
        }
        // Text input carries no Backspace or Enter; they come from the keys,
        // repeating while held.
        if (down && sc == SDL_SCANCODE_BACKSPACE) {
            PostMsg(WMSG_CHAR, 8);
            Record(SV_CHAR, 8);
        }
        if (down && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) {
            PostMsg(WMSG_CHAR, 13);
            Record(SV_CHAR, 13);
        }
        break;
    }
    case SDL_TEXTINPUT: {
        InputTypeText(e.text.text);
        ScriptEvent ev;
        ev.verb = SV_TEXT;
        ev.text = e.text.text;
        // Empty text is not recorded.
        if (!ev.text.empty()) InputRecordEvent(ev);
        break;
    }
    case SDL_MOUSEMOTION: {
        g_pointer.relX += e.motion.xrel;
        g_pointer.relY += e.motion.yrel;
        g_pointer.lastRelX = e.motion.xrel;
        g_pointer.lastRelY = e.motion.yrel;
        // While relative mode is on and the pointer is judged absolute, TrackPointer supplies the
        // motion instead, so it is not counted twice.
        if (!g_relativeMouse || !g_pointer.absolute) {
            int dx = 0, dy = 0;
            WindowMotionToPicture(e.motion.xrel, e.motion.yrel, &dx, &dy);
            InputMouseMotion(dx, dy);
        }
        int px = 0, py = 0;
        WindowToPicture(e.motion.x, e.motion.y, &px, &py);
        Record(SV_MOUSE, px, py);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int b = e.button.button;
        // SDL numbers left 1, middle 2 and right 3. These become 0, 2 and 1 here, and every other
        // button becomes b - 1, so button 4 becomes index 3.
        int index = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b - 1;
        InputMouseButton(index, e.type == SDL_MOUSEBUTTONDOWN);
        if (index >= 0 && index < 8)
            Record(e.type == SDL_MOUSEBUTTONDOWN ? SV_BUTTONDOWN : SV_BUTTONUP, index);
        break;
    }
    case SDL_MOUSEWHEEL:
        InputMouseWheel(SdlWheelDelta(&e));
        Record(SV_WHEEL, SdlWheelDelta(&e));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        // Only presses on the opened device count, matched by instance id. A scripted controller
        // ignores real presses.
        if (g_joy.controller && !g_joy.scripted &&
            e.cbutton.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_joy.controller)))
            TapJoyButton(ControllerButtonIndex(e.cbutton.button));
        break;
    case SDL_JOYBUTTONDOWN:
        if (g_joy.joystick && !g_joy.scripted && e.jbutton.which == SDL_JoystickInstanceID(g_joy.joystick))
            TapJoyButton(e.jbutton.button);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            InputSetFocus(true);
            Record(SV_FOCUSGAINED);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            InputSetFocus(false);
            Record(SV_FOCUSLOST);
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            Record(SV_CLOSE);
        }
        break;
    default:
        break;
    }
}

// ---- Recording ----

namespace {
FILE* g_record = nullptr;
int g_recordGeneration = -1;

// Opens DRUSK_INPUT_RECORD (again, emptied, after the hooks were re-read).
void OpenRecord() {
    // Reopens the file, emptying it, only when the hooks have been re-read; otherwise does
    // nothing.
    if (g_recordGeneration == HooksGeneration()) return;
    if (g_record) std::fclose(g_record);
    g_record = nullptr;
    g_recordGeneration = HooksGeneration();
    const std::string& path = GetHooks().inputRecordFile;
    if (path.empty()) return;
    g_record = std::fopen(path.c_str(), "wb");
    // A failure leaves g_record null, so recording stays off until the next hooks generation.
    if (!g_record) std::fprintf(stderr, "DRUSK_INPUT_RECORD: cannot write %s\n", path.c_str());
}
} // namespace

// Writes an event as a script line without its frame, the form ParseLine reads after the frame
// number. An unknown verb gives an empty name.
std::string FormatScriptEvent(const ScriptEvent& ev) {
    const char* verb = "";
    for (const VerbInfo& v : kVerbs)
        if (v.verb == ev.verb) verb = v.name;
    std::string line = verb;
    switch (ev.verb) {
    case SV_MOUSE:
    case SV_MOUSEREL:
    case SV_JOYPOV:
        line += " " + std::to_string(ev.a) + " " + std::to_string(ev.b);
        break;
    case SV_JOYAXIS:
        // Masking with 7 keeps the index inside kAxisNames.
        line += std::string(" ") + kAxisNames[ev.a & 7] + " " + std::to_string(ev.b);
        break;
    case SV_JOYUNPLUG:
    case SV_FOCUSLOST:
    case SV_FOCUSGAINED:
    case SV_CLOSE:
        break;
    case SV_TEXT:
        line += " " + ev.text;
        break;
    default:
        line += " " + std::to_string(ev.a);
        break;
    }
    return line;
}

void InputRecordEvent(const ScriptEvent& ev) {
    OpenRecord();
    if (!g_record) return;
    // Events of this pass are played at its start on replay, before the devices are read.
    std::fprintf(g_record, "%d %s\n", g_pass, FormatScriptEvent(ev).c_str());
    // Flushing each line keeps the file complete up to the latest event.
    std::fflush(g_record);
}

// ---- Script ----

std::vector<ScriptEvent> ParseInputScript(const std::string& text, std::vector<std::string>* errors) {
    std::vector<ScriptEvent> events;
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Lines ending in "\r\n" are accepted.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        // Blank lines, and lines whose first non-blank character is '#', are skipped, but they
        // still count toward the line numbers in messages.
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptEvent ev;
        std::string err = ParseLine(line, &ev);
        if (!err.empty()) {
            if (errors) errors->push_back("line " + std::to_string(lineNo) + ": " + err);
            // A bad line is reported and skipped; the rest of the script still loads.
            continue;
        }
        events.push_back(std::move(ev));
    }
    // The sort is stable, so events of the same frame keep their file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return events;
}

void InputScriptLoad() {
    // Runs again only after the hooks change; playing then restarts from the script's first event.
    if (g_scriptLoaded && g_scriptGeneration == HooksGeneration()) return;
    g_scriptLoaded = true;
    g_scriptGeneration = HooksGeneration();
    g_script.clear();
    g_scriptNext = 0;
    g_scriptJoyPresent = false;
    const std::string& path = GetHooks().inputFile;
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "DRUSK_INPUT: cannot read %s\n", path.c_str());
        return;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::vector<std::string> errors;
    g_script = ParseInputScript(buf.str(), &errors);
    for (const std::string& e : errors)
        std::fprintf(stderr, "DRUSK_INPUT: %s: %s\n", path.c_str(), e.c_str());
    for (const ScriptEvent& ev : g_script)
        if (ev.verb >= SV_JOYAXIS && ev.verb <= SV_JOYUNPLUG) g_scriptJoyPresent = true;
    if (g_scriptJoyPresent) {
        // The scripted controller starts attached and centred.
        g_scriptJoyAttached = true;
        CentreJoyState(&g_scriptJoy);
    }
}

void PlayScriptEvent(const ScriptEvent& ev) {
    // Played events are recorded too, so a recording made during a replay reproduces the script.
    InputRecordEvent(ev);
    switch (ev.verb) {
    case SV_KEYDOWN:
        InputKey(ev.a, true);
        break;
    case SV_KEYUP:
        InputKey(ev.a, false);
        break;
    case SV_MOUSE:
    case SV_MOUSEREL: {
        // mouserel moves from the last scripted position, clamped to -32768..32767. At x 100, an a
        // of -30 gives a new x of 70.
        int x = ev.verb == SV_MOUSE ? ev.a : std::clamp(g_cursorX + ev.a, -32768, 32767);
        int y = ev.verb == SV_MOUSE ? ev.b : std::clamp(g_cursorY + ev.b, -32768, 32767);
        // Window positions, as a person's mouse gives them: the game sees
        // them through the picture's rectangle.
        int px = 0, py = 0, oldX = 0, oldY = 0;
        WindowToPicture(x, y, &px, &py);
        WindowToPicture(g_cursorX, g_cursorY, &oldX, &oldY);
        // The motion is the difference of the old and new positions, both taken in picture
        // coordinates.
        InputMouseMotion(px - oldX, py - oldY);
        g_cursorX = x;
        g_cursorY = y;
        PostMsg(WMSG_MOUSEMOVE, px, py);
        break;
    }
    case SV_BUTTONDOWN:
    case SV_BUTTONUP: {
        bool down = ev.verb == SV_BUTTONDOWN;
        InputMouseButton(ev.a, down);
        // Window messages know only the left, right and middle buttons.
        if (ev.a <= 2) PostMsg(WMSG_MOUSEBUTTON, ev.a, down ? 1 : 0);
        break;
    }
    case SV_WHEEL:
        InputMouseWheel(ev.a);
        PostMsg(WMSG_MOUSEWHEEL, ev.a);
        break;
    case SV_JOYAXIS:
        InputJoyAxis(ev.a, ev.b);
        break;
    case SV_JOYPOV:
        // -1 becomes POV_CENTRED.
        InputJoyPov(ev.a, ev.b < 0 ? POV_CENTRED : static_cast<uint32_t>(ev.b));
        break;
    case SV_JOYDOWN:
        InputJoyButton(ev.a, true);
        break;
    case SV_JOYUP:
        InputJoyButton(ev.a, false);
        break;
    case SV_JOYUNPLUG:
        InputJoyAttach(false);
        break;
    case SV_TEXT:
        InputTypeText(ev.text);
        break;
    case SV_CHAR:
        PostMsg(WMSG_CHAR, ev.a);
        break;
    case SV_FOCUSLOST:
    case SV_FOCUSGAINED: {
        int active = ev.verb == SV_FOCUSGAINED ? 1 : 0;
        InputSetFocus(active != 0);
        PostMsg(WMSG_ACTIVATE, active, 0);
        PostMsg(WMSG_ACTIVATEAPP, active);
        break;
    }
    case SV_CLOSE:
        PostMsg(WMSG_CLOSE, 0);
        break;
    default:
        break;
    }
}

void InputScriptFramePass() {
    InputScriptLoad();
    OpenRecord();
    // Plays every event whose frame is at most the current pass. On the first call, at pass 0, all
    // frame-0 events play, while a frame-3 event waits for the fourth call.
    while (g_scriptNext < g_script.size() && g_script[g_scriptNext].frame <= g_pass)
        PlayScriptEvent(g_script[g_scriptNext++]);
    ++g_pass;
}

int InputScriptPassCount() {
    return g_pass;
}

void ResetInputPlatform() {
    // Releasing first closes SDL devices and turns relative mode off before the structures are
    // reset.
    KeyboardRelease();
    MouseRelease();
    JoystickRelease();
    g_kb = KeyboardDevice{};
    g_mouse = MouseDevice{};
    g_pointer = PointerTrack{};
    g_focus = true;
    g_scriptJoyPresent = false;
    g_scriptJoyAttached = false;
    CentreJoyState(&g_scriptJoy);
    g_script.clear();
    g_scriptNext = 0;
    g_pass = 0;
    g_scriptLoaded = false;
    g_scriptGeneration = -1;
    g_cursorX = g_cursorY = 0;
    // From here on, SDL events reach InputHandleSdlEvent.
    SetSdlEventHook(&InputHandleSdlEvent);
}

} // namespace plat
