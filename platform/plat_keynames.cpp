/*
 * Turns a key parameter into its key's display name: GetKeyNameText takes the scan code and
 * extended bit out of the parameter, LookUp picks the name, and the name is copied into the
 * caller's buffer, truncated if needed. Plain keys index a table directly by scan code, while
 * extended keys are searched for in a short list.
 */
#include "platform/plat_keynames.h"

#include <cstring>

namespace plat {
namespace {

// Keys as a standard US keyboard sends them. Keys that type a character are
// named by that (unshifted, upper-case) character.
const char* const kKeyNames[] = {
    "",      "Esc",   "1",         "2",       "3",       "4",     "5",           "6",
    "7",     "8",     "9",         "0",       "-",       "=",     "Backspace",   "Tab",
    "Q",     "W",     "E",         "R",       "T",       "Y",     "U",           "I",
    "O",     "P",     "[",         "]",       "Enter",   "Ctrl",  "A",           "S",
    "D",     "F",     "G",         "H",       "J",       "K",     "L",           ";",
    "'",     "`",     "Shift",     "\\",      "Z",       "X",     "C",           "V",
    "B",     "N",     "M",         ",",       ".",       "/",     "Right Shift", "Num *",
    "Alt",   "Space", "Caps Lock", "F1",      "F2",      "F3",    "F4",          "F5",
    "F6",    "F7",    "F8",        "F9",      "F10",     "Pause", "Scroll Lock", "Num 7",
    "Num 8", "Num 9", "Num -",     "Num 4",   "Num 5",   "Num 6", "Num +",       "Num 1",
    "Num 2", "Num 3", "Num 0",     "Num Del", "Sys Req", "",      "\\",          "F11",
    "F12",
};

// Ties the table length to scan codes 0x00..0x58, which LookUp's bound check relies on; codes 0x00
// and 0x55 name nothing.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == 0x59, "one name for each scan code 0x00..0x58");

struct ExtendedKeyName {
    int scanCode;
    const char* name;
};

// The extended keys: the second Enter, Ctrl and Alt, the editing and arrow
// blocks, and the system keys.
const ExtendedKeyName kExtendedKeyNames[] = {
    {0x1C, "Num Enter"}, {0x1D, "Right Ctrl"},   {0x35, "Num /"},         {0x37, "Prnt Scrn"},
    {0x38, "Right Alt"}, {0x45, "Num Lock"},     {0x46, "Break"},         {0x47, "Home"},
    {0x48, "Up"},        {0x49, "Page Up"},      {0x4B, "Left"},          {0x4D, "Right"},
    {0x4F, "End"},       {0x50, "Down"},         {0x51, "Page Down"},     {0x52, "Insert"},
    {0x53, "Delete"},    {0x5B, "Left Windows"}, {0x5C, "Right Windows"}, {0x5D, "Application"},
};

const char* LookUp(int scanCode, bool extended) {
    if (!extended)
        return scanCode < static_cast<int>(sizeof kKeyNames / sizeof kKeyNames[0]) ? kKeyNames[scanCode] : "";
    // For example, code 0x1C with the extended bit gives Num Enter and without it gives Enter; an
    // unlisted extended code, or a plain code of 0x59 or more, gives an empty name.
    for (const ExtendedKeyName& key : kExtendedKeyNames)
        if (key.scanCode == scanCode) return key.name;
    return "";
}

} // namespace

int GetKeyNameText(int32_t keyParam, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const int scanCode = (keyParam >> KEYPARAM_SCAN_SHIFT) & 0xFF;
    const char* name = LookUp(scanCode, (keyParam & KEYPARAM_EXTENDED) != 0);
    size_t length = strlen(name);
    // Truncation keeps room for the terminator: with size 4, Backspace (9 characters) is cut to
    // Bac and 3 is returned.
    if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
    memcpy(buffer, name, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

} // namespace plat
