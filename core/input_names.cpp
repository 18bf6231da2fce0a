/*
 * Turns input codes and method numbers into display text. INPUT_GetKeyName splits codes three
 * ways: codes from 256 up are looked up in a fixed device table, negative codes are rejected, and
 * the rest go first to the platform's keyboard-layout naming and then to a fixed scan-code table.
 * Every key name, found or fallback, ends up in the shared g_keyNameBuffer, so each call
 * overwrites the previous result. The two method-name functions instead return their own constant
 * strings, indexed by the method value.
 */
#include "core/input_names.h"

#include "platform/plat_keynames.h"

#include <cstdio>
#include <iterator>

// Shared output of INPUT_GetKeyName: 64 bytes, so any name is cut to 63 characters plus the
// terminator. A caller that keeps a name past the next call must copy it first.
char g_keyNameBuffer[64];

namespace {

// One row of a lookup table: an input code and the constant name shown for it. Rows are searched
// in order, so if a code appears twice the first row wins.
struct CodeName {
    int code;
    const char* name;
};

// Mouse, joystick and axis codes.
const CodeName kDeviceCodeNames[] = {
    {256, "Mouse1"},   {257, "Mouse2"},     {258, "Mouse3"},    {259, "Mouse4"},   {260, "Mouse5"},
    {265, "MWheelUp"}, {266, "MWheelDown"}, {287, "Joys1"},     {288, "Joys2"},    {289, "Joys3"},
    {290, "Joys4"},    {291, "Joys5"},      {292, "Joys6"},     {293, "Joys7"},    {294, "Joys8"},
    {295, "Joys9"},    {296, "Joys10"},     {297, "Joys11"},    {298, "Joys12"},   {305, "JoysUp"},
    {306, "JoysDown"}, {307, "JoysLeft"},   {308, "JoysRight"}, {319, "JoyAxisX"}, {320, "JoyAxisY"},
    {321, "JoyAxisZ"}, {339, "JoyRotX"},    {340, "JoyRotY"},   {341, "JoyRotZ"}};

// Key names for scan codes the keyboard layout leaves unnamed: the scan-code
// constant names of the classic PC set, the first eleven with their prefix.
const CodeName kScanCodeNames[] = {{0x01, "DIK_ESCAPE"},
                                   {0x02, "DIK_1"},
                                   {0x03, "DIK_2"},
                                   {0x04, "DIK_3"},
                                   {0x05, "DIK_4"},
                                   {0x06, "DIK_5"},
                                   {0x07, "DIK_6"},
                                   {0x08, "DIK_7"},
                                   {0x09, "DIK_8"},
                                   {0x0A, "DIK_9"},
                                   {0x0B, "DIK_0"},
                                   {0x0C, "MINUS"},
                                   {0x0D, "EQUALS"},
                                   {0x0E, "BACK"},
                                   {0x0F, "TAB"},
                                   {0x10, "Q"},
                                   {0x11, "W"},
                                   {0x12, "E"},
                                   {0x13, "R"},
                                   {0x14, "T"},
                                   {0x15, "Y"},
                                   {0x16, "U"},
                                   {0x17, "I"},
                                   {0x18, "O"},
                                   {0x19, "P"},
                                   {0x1A, "LBRACKET"},
                                   {0x1B, "RBRACKET"},
                                   {0x1C, "RETURN"},
                                   {0x1D, "LCONTROL"},
                                   {0x1E, "A"},
                                   {0x1F, "S"},
                                   {0x20, "D"},
                                   {0x21, "F"},
                                   {0x22, "G"},
                                   {0x23, "H"},
                                   {0x24, "J"},
                                   {0x25, "K"},
                                   {0x26, "L"},
                                   {0x27, "SEMICOLON"},
                                   {0x28, "APOSTROPHE"},
                                   {0x29, "GRAVE"},
                                   {0x2A, "LSHIFT"},
                                   {0x2B, "BACKSLASH"},
                                   {0x2C, "Z"},
                                   {0x2D, "X"},
                                   {0x2E, "C"},
                                   {0x2F, "V"},
                                   {0x30, "B"},
                                   {0x31, "N"},
                                   {0x32, "M"},
                                   {0x33, "COMMA"},
                                   {0x34, "PERIOD"},
                                   {0x35, "SLASH"},
                                   {0x36, "RSHIFT"},
                                   {0x37, "MULTIPLY"},
                                   {0x38, "LMENU"},
                                   {0x39, "SPACE"},
                                   {0x3A, "CAPITAL"},
                                   {0x3B, "F1"},
                                   {0x3C, "F2"},
                                   {0x3D, "F3"},
                                   {0x3E, "F4"},
                                   {0x3F, "F5"},
                                   {0x40, "F6"},
                                   {0x41, "F7"},
                                   {0x42, "F8"},
                                   {0x43, "F9"},
                                   {0x44, "F10"},
                                   {0x45, "NUMLOCK"},
                                   {0x46, "SCROLL"},
                                   {0x47, "NUMPAD7"},
                                   {0x48, "NUMPAD8"},
                                   {0x49, "NUMPAD9"},
                                   {0x4A, "SUBTRACT"},
                                   {0x4B, "NUMPAD4"},
                                   {0x4C, "NUMPAD5"},
                                   {0x4D, "NUMPAD6"},
                                   {0x4E, "ADD"},
                                   {0x4F, "NUMPAD1"},
                                   {0x50, "NUMPAD2"},
                                   {0x51, "NUMPAD3"},
                                   {0x52, "NUMPAD0"},
                                   {0x53, "DECIMAL"},
                                   {0x56, "OEM_102"},
                                   {0x57, "F11"},
                                   {0x58, "F12"},
                                   {0x64, "F13"},
                                   {0x65, "F14"},
                                   {0x66, "F15"},
                                   {0x70, "KANA"},
                                   {0x73, "ABNT_C1"},
                                   {0x79, "CONVERT"},
                                   {0x7B, "NOCONVERT"},
                                   {0x7D, "YEN"},
                                   {0x7E, "ABNT_C2"},
                                   {0x8D, "NUMPADEQUALS"},
                                   {0x90, "PREVTRACK"},
                                   {0x91, "AT"},
                                   {0x92, "COLON"},
                                   {0x93, "UNDERLINE"},
                                   {0x94, "KANJI"},
                                   {0x95, "STOP"},
                                   {0x96, "AX"},
                                   {0x97, "UNLABELED"},
                                   {0x99, "NEXTTRACK"},
                                   {0x9C, "NUMPADENTER"},
                                   {0x9D, "RCONTROL"},
                                   {0xA0, "MUTE"},
                                   {0xA1, "CALCULATOR"},
                                   {0xA2, "PLAYPAUSE"},
                                   {0xA4, "MEDIASTOP"},
                                   {0xAE, "VOLUMEDOWN"},
                                   {0xB0, "VOLUMEUP"},
                                   {0xB2, "WEBHOME"},
                                   {0xB3, "NUMPADCOMMA"},
                                   {0xB5, "DIVIDE"},
                                   {0xB7, "SYSRQ"},
                                   {0xB8, "RMENU"},
                                   {0xC5, "PAUSE"},
                                   {0xC7, "HOME"},
                                   {0xC8, "UP"},
                                   {0xC9, "PRIOR"},
                                   {0xCB, "LEFT"},
                                   {0xCD, "RIGHT"},
                                   {0xCF, "END"},
                                   {0xD0, "DOWN"},
                                   {0xD1, "NEXT"},
                                   {0xD2, "INSERT"},
                                   {0xD3, "DELETE"},
                                   {0xDB, "LWIN"},
                                   {0xDC, "RWIN"},
                                   {0xDD, "APPS"},
                                   {0xDE, "POWER"},
                                   {0xDF, "SLEEP"},
                                   {0xE3, "WAKE"},
                                   {0xE5, "WEBSEARCH"},
                                   {0xE6, "WEBFAVORITES"},
                                   {0xE7, "WEBREFRESH"},
                                   {0xE8, "WEBSTOP"},
                                   {0xE9, "WEBFORWARD"},
                                   {0xEA, "WEBBACK"},
                                   {0xEB, "MYCOMPUTER"},
                                   {0xEC, "MAIL"},
                                   {0xED, "MEDIASELECT"}};

// Linear scan of a fixed table; the template takes N from the array, so adding rows needs no count
// change. Returns the row's string literal, or the literal "Unknown" when no row has the code, and
// callers then copy either into g_keyNameBuffer.
template <size_t N> const char* FindName(const CodeName (&table)[N], int code) {
    for (const CodeName& entry : table)
        if (entry.code == code) return entry.name;
    return "Unknown";
}

// Copies through snprintf with a "%s" format, so a name is never read as a format and a name
// longer than 63 characters is cut instead of overrunning the buffer. Returns the buffer itself,
// so every path of INPUT_GetKeyName hands back the same pointer.
const char* CopyName(const char* name) {
    snprintf(g_keyNameBuffer, sizeof g_keyNameBuffer, "%s", name);
    return g_keyNameBuffer;
}

} // namespace

// Every path returns g_keyNameBuffer, so the result is never null, even for an unknown code.
const char* INPUT_GetKeyName(int code) {
    // Codes from 256 up never reach the layout, and the device table alone decides; e.g. 300 has
    // no row and yields "Unknown".
    if (code >= 256) return CopyName(FindName(kDeviceCodeNames, code));
    // A negative code is no key (the layout would read some other byte of it).
    if (code < 0) return CopyName("Unknown");
    // The code is shifted into the scan field of the key parameter the layout call takes, and the
    // layout writes straight into g_keyNameBuffer, bounded by its size. A nonzero return is taken
    // as a name written. Zero falls through to the table, whose CopyName overwrites whatever the
    // layout may have left.
    if (plat::GetKeyNameText(code << plat::KEYPARAM_SCAN_SHIFT, g_keyNameBuffer,
                             static_cast<int>(sizeof g_keyNameBuffer)) != 0)
        return g_keyNameBuffer;
    // Covers the codes 0 to 255 the layout did not name; a code with no row, such as 0, gives
    // "Unknown".
    return CopyName(FindName(kScanCodeNames, code));
}

// Indexes the table directly, 0 first: 3 gives "Mouse relative", while -1 or 6 gives "Unknown".
// The result is a string literal, not g_keyNameBuffer, so later key-name calls leave it unchanged.
const char* INPUT_GetAimMethodName(int method) {
    static const char* const kNames[] = {"Mouse",          "Keyboard",        "Joystick",
                                         "Mouse relative", "Dual Action Pad", "Computer"};
    // std::size keeps the upper bound in step with the table.
    return method >= 0 && method < static_cast<int>(std::size(kNames)) ? kNames[method] : "Unknown";
}

// Unlike the aim names these are 1-based: method 1 reads kNames[0], "Relative", and 5 reads
// "Computer", while 0 and 6 give "Unknown". The result is also a literal, untouched by
// INPUT_GetKeyName.
const char* INPUT_GetMoveMethodName(int method) {
    static const char* const kNames[] = {"Relative", "Static", "Dual Action Pad", "Mouse point&click",
                                         "Computer"};
    return method >= 1 && method <= static_cast<int>(std::size(kNames)) ? kNames[method - 1] : "Unknown";
}
