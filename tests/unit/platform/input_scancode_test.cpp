/*
 * Checks plat::KeyCodeFromScancode, which turns SDL scancodes into the engine's key numbers. One
 * test walks a table of expected pairs covering the main keyboard, function keys, keypad and
 * navigation keys. The other sweeps every SDL scancode to show that each result lies in 0 to 255,
 * that no key number is given to two scancodes, and that unknown or out-of-range inputs give 0.
 */
#include <gtest/gtest.h>

#include "engine/drusk.h"
#include "platform/plat_input.h"

#include <SDL.h>

namespace {

TEST(InputScancode, KeysMapToTheirScanCodeNumbers) {
    // Each pair names one SDL scancode and the key number it must produce; scancodes absent from
    // the table are covered only by the sweep in the next test.
    struct Pair {
        SDL_Scancode sdl;
        int key;
    } pairs[] = {
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
        {SDL_SCANCODE_1, KEY_1},
        {SDL_SCANCODE_2, KEY_2},
        {SDL_SCANCODE_3, KEY_3},
        {SDL_SCANCODE_4, KEY_4},
        {SDL_SCANCODE_5, KEY_5},
        {SDL_SCANCODE_6, KEY_6},
        {SDL_SCANCODE_7, KEY_7},
        {SDL_SCANCODE_8, KEY_8},
        {SDL_SCANCODE_9, KEY_9},
        {SDL_SCANCODE_0, KEY_0},
        {SDL_SCANCODE_MINUS, KEY_MINUS},
        {SDL_SCANCODE_EQUALS, KEY_EQUALS},
        {SDL_SCANCODE_BACKSPACE, KEY_BACK},
        {SDL_SCANCODE_TAB, KEY_TAB},
        {SDL_SCANCODE_Q, KEY_Q},
        {SDL_SCANCODE_W, KEY_W},
        {SDL_SCANCODE_E, KEY_E},
        {SDL_SCANCODE_R, KEY_R},
        {SDL_SCANCODE_T, KEY_T},
        {SDL_SCANCODE_Y, KEY_Y},
        {SDL_SCANCODE_U, KEY_U},
        {SDL_SCANCODE_I, KEY_I},
        {SDL_SCANCODE_O, KEY_O},
        {SDL_SCANCODE_P, KEY_P},
        {SDL_SCANCODE_LEFTBRACKET, KEY_LBRACKET},
        {SDL_SCANCODE_RIGHTBRACKET, KEY_RBRACKET},
        {SDL_SCANCODE_RETURN, KEY_RETURN},
        {SDL_SCANCODE_LCTRL, KEY_LCONTROL},
        {SDL_SCANCODE_A, KEY_A},
        {SDL_SCANCODE_S, KEY_S},
        {SDL_SCANCODE_D, KEY_D},
        {SDL_SCANCODE_F, KEY_F},
        {SDL_SCANCODE_G, KEY_G},
        {SDL_SCANCODE_H, KEY_H},
        {SDL_SCANCODE_J, KEY_J},
        {SDL_SCANCODE_K, KEY_K},
        {SDL_SCANCODE_L, KEY_L},
        {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON},
        {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE},
        {SDL_SCANCODE_GRAVE, KEY_GRAVE},
        {SDL_SCANCODE_LSHIFT, KEY_LSHIFT},
        {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH},
        {SDL_SCANCODE_Z, KEY_Z},
        {SDL_SCANCODE_X, KEY_X},
        {SDL_SCANCODE_C, KEY_C},
        {SDL_SCANCODE_V, KEY_V},
        {SDL_SCANCODE_B, KEY_B},
        {SDL_SCANCODE_N, KEY_N},
        {SDL_SCANCODE_M, KEY_M},
        {SDL_SCANCODE_COMMA, KEY_COMMA},
        {SDL_SCANCODE_PERIOD, KEY_PERIOD},
        {SDL_SCANCODE_SLASH, KEY_SLASH},
        {SDL_SCANCODE_RSHIFT, KEY_RSHIFT},
        {SDL_SCANCODE_KP_MULTIPLY, KEY_MULTIPLY},
        {SDL_SCANCODE_LALT, KEY_LMENU},
        {SDL_SCANCODE_SPACE, KEY_SPACE},
        {SDL_SCANCODE_CAPSLOCK, KEY_CAPITAL},
        {SDL_SCANCODE_F1, KEY_F1},
        {SDL_SCANCODE_F2, KEY_F2},
        {SDL_SCANCODE_F3, KEY_F3},
        {SDL_SCANCODE_F4, KEY_F4},
        {SDL_SCANCODE_F5, KEY_F5},
        {SDL_SCANCODE_F6, KEY_F6},
        {SDL_SCANCODE_F7, KEY_F7},
        {SDL_SCANCODE_F8, KEY_F8},
        {SDL_SCANCODE_F9, KEY_F9},
        {SDL_SCANCODE_F10, KEY_F10},
        {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUMLOCK},
        {SDL_SCANCODE_SCROLLLOCK, KEY_SCROLL},
        {SDL_SCANCODE_KP_7, KEY_NUMPAD7},
        {SDL_SCANCODE_KP_8, KEY_NUMPAD8},
        {SDL_SCANCODE_KP_9, KEY_NUMPAD9},
        {SDL_SCANCODE_KP_MINUS, KEY_SUBTRACT},
        {SDL_SCANCODE_KP_4, KEY_NUMPAD4},
        {SDL_SCANCODE_KP_5, KEY_NUMPAD5},
        {SDL_SCANCODE_KP_6, KEY_NUMPAD6},
        {SDL_SCANCODE_KP_PLUS, KEY_ADD},
        {SDL_SCANCODE_KP_1, KEY_NUMPAD1},
        {SDL_SCANCODE_KP_2, KEY_NUMPAD2},
        {SDL_SCANCODE_KP_3, KEY_NUMPAD3},
        {SDL_SCANCODE_KP_0, KEY_NUMPAD0},
        {SDL_SCANCODE_KP_PERIOD, KEY_DECIMAL},
        {SDL_SCANCODE_F11, KEY_F11},
        {SDL_SCANCODE_F12, KEY_F12},
        {SDL_SCANCODE_KP_ENTER, KEY_NUMPADENTER},
        {SDL_SCANCODE_RCTRL, KEY_RCONTROL},
        {SDL_SCANCODE_KP_DIVIDE, KEY_DIVIDE},
        {SDL_SCANCODE_PRINTSCREEN, KEY_SYSRQ},
        {SDL_SCANCODE_RALT, KEY_RMENU},
        {SDL_SCANCODE_PAUSE, KEY_PAUSE},
        {SDL_SCANCODE_HOME, KEY_HOME},
        {SDL_SCANCODE_UP, KEY_UP},
        {SDL_SCANCODE_PAGEUP, KEY_PRIOR},
        {SDL_SCANCODE_LEFT, KEY_LEFT},
        {SDL_SCANCODE_RIGHT, KEY_RIGHT},
        {SDL_SCANCODE_END, KEY_END},
        {SDL_SCANCODE_DOWN, KEY_DOWN},
        {SDL_SCANCODE_PAGEDOWN, KEY_NEXT},
        {SDL_SCANCODE_INSERT, KEY_INSERT},
        {SDL_SCANCODE_DELETE, KEY_DELETE},
        {SDL_SCANCODE_LGUI, KEY_LWIN},
        {SDL_SCANCODE_RGUI, KEY_RWIN},
        {SDL_SCANCODE_APPLICATION, KEY_APPS},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(plat::KeyCodeFromScancode(p.sdl), p.key) << SDL_GetScancodeName(p.sdl);
}

TEST(InputScancode, TableIsOneToOneAndInRange) {
    // owner[key] holds the scancode that produced each key number so far; key numbers fit in 0 to
    // 255, so 256 entries cover them all.
    int owner[256] = {};
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        int key = plat::KeyCodeFromScancode(sc);
        // Results must fit a 256-entry key state array.
        ASSERT_GE(key, 0);
        ASSERT_LE(key, 255);
        // 0 is the no-key result, which many scancodes share, so only nonzero keys are checked for
        // duplicates.
        if (key == 0) continue;
        EXPECT_EQ(owner[key], 0) << "key " << key << " has two scancodes: " << owner[key] << " and " << sc;
        owner[key] = sc;
    }
    // Negative numbers, values at or past SDL_NUM_SCANCODES, SDL_SCANCODE_UNKNOWN and
    // SDL_SCANCODE_F20, a real scancode with no mapping, all give 0.
    for (int sc : {-1, static_cast<int>(SDL_SCANCODE_UNKNOWN), static_cast<int>(SDL_SCANCODE_F20),
                   static_cast<int>(SDL_NUM_SCANCODES), 100000})
        EXPECT_EQ(plat::KeyCodeFromScancode(sc), 0) << sc;
}

} // namespace
