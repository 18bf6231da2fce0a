/*
 * Checks the names INPUT_GetKeyName gives for keyboard scan codes, mouse and joystick codes and
 * out-of-range values, and the names INPUT_GetAimMethodName and INPUT_GetMoveMethodName give.
 * Every key name is expected to come back through the shared g_keyNameBuffer, so a result holds
 * only until the next call. The table tests compare both the pointer and the text for each case. A
 * sweep over -2 to 400 checks that no name is empty and that every name is terminated inside the
 * buffer.
 */
#include <gtest/gtest.h>

#include "core/input_names.h"

#include <climits>
#include <cstring>
#include <iterator>

namespace {

// One expected key name: the code passed in and the exact text that must come back for it.
struct CodeCase {
    int code;
    const char* name;
};

// Each case must return the global buffer itself, not a literal, and its text must match; every
// failure message names the code.
void ExpectNames(const CodeCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const char* name = INPUT_GetKeyName(cases[i].code);
        EXPECT_EQ(name, g_keyNameBuffer) << "code " << cases[i].code;
        EXPECT_STREQ(name, cases[i].name) << "code " << cases[i].code;
    }
}

// Device codes start at 256. The cases probe each named run at its first and last code and at the
// unnamed codes just outside it. For example, 260 is Mouse5, 261 through 264 are Unknown, and the
// wheel starts at 265.
TEST(InputNamesTest, DeviceCodesAndTheGapsBetweenThem) {
    const CodeCase cases[] = {
        {256, "Mouse1"},    {257, "Mouse2"},     {260, "Mouse5"},  {261, "Unknown"},     {264, "Unknown"},
        {265, "MWheelUp"},  {266, "MWheelDown"}, {267, "Unknown"}, {286, "Unknown"},     {287, "Joys1"},
        {288, "Joys2"},     {289, "Joys3"},      {296, "Joys10"},  {297, "Joys11"},      {298, "Joys12"},
        {299, "Unknown"},   {304, "Unknown"},    {305, "JoysUp"},  {306, "JoysDown"},    {307, "JoysLeft"},
        {308, "JoysRight"}, {309, "Unknown"},    {318, "Unknown"}, {319, "JoyAxisX"},    {320, "JoyAxisY"},
        {321, "JoyAxisZ"},  {322, "Unknown"},    {338, "Unknown"}, {339, "JoyRotX"},     {340, "JoyRotY"},
        {341, "JoyRotZ"},   {342, "Unknown"},    {351, "Unknown"}, {352, "Unknown"},     {355, "Unknown"},
        {356, "Unknown"},   {382, "Unknown"},    {383, "Unknown"}, {INT_MAX, "Unknown"},
    };
    ExpectNames(cases, std::size(cases));
}

TEST(InputNamesTest, KeysTheLayoutNames) {
    const CodeCase cases[] = {
        {0x01, "Esc"},   {0x02, "1"},           {0x0B, "0"},     {0x0E, "Backspace"},
        {0x1C, "Enter"}, {0x1D, "Ctrl"},        {0x1E, "A"},     {0x2A, "Shift"},
        {0x2B, "\\"},    {0x36, "Right Shift"}, {0x39, "Space"}, {0x47, "Num 7"},
        {0x48, "Num 8"}, {0x53, "Num Del"},     {0x56, "\\"},    {0x58, "F12"},
    };
    ExpectNames(cases, std::size(cases));
}

// Extended keys are asked for without their extended bit, which the layout
// does not name; their scan-code constant names stand in.
TEST(InputNamesTest, KeysTheLayoutLeavesUnnamedFallBack) {
    // Negative codes, and unnamed codes inside the scan-code range, all give Unknown.
    const CodeCase cases[] = {
        {0x64, "F13"},     {0x9C, "NUMPADENTER"}, {0x9D, "RCONTROL"},   {0xB8, "RMENU"},
        {0xC8, "UP"},      {0xC9, "PRIOR"},       {0xD0, "DOWN"},       {0xD1, "NEXT"},
        {0xDB, "LWIN"},    {0xED, "MEDIASELECT"}, {0x00, "Unknown"},    {0x55, "Unknown"},
        {0x59, "Unknown"}, {0x7F, "Unknown"},     {0xC6, "Unknown"},    {0xEE, "Unknown"},
        {0xFF, "Unknown"}, {-1, "Unknown"},       {INT_MIN, "Unknown"},
    };
    ExpectNames(cases, std::size(cases));
}

TEST(InputNamesTest, EveryCodeHasANameInTheBuffer) {
    // The range runs past both ends of the tables, so the Unknown fallbacks are swept too.
    for (int code = -2; code <= 400; ++code) {
        const char* name = INPUT_GetKeyName(code);
        ASSERT_EQ(name, g_keyNameBuffer) << "code " << code;
        EXPECT_GT(strlen(name), 0u) << "code " << code;
        // Bounding strnlen by the buffer size makes the check fail, rather than overrun, if no
        // terminator is present.
        EXPECT_LT(strnlen(name, sizeof g_keyNameBuffer), sizeof g_keyNameBuffer) << "code " << code;
    }
}

TEST(InputNamesTest, MethodNames) {
    // Aim names are looked up as aim[method + 1], so -1 maps to the leading Unknown, and 6 lies
    // past the named methods.
    const char* const aim[] = {"Unknown",        "Mouse",           "Keyboard", "Joystick",
                               "Mouse relative", "Dual Action Pad", "Computer", "Unknown"};
    for (int method = -1; method <= 6; ++method)
        EXPECT_STREQ(INPUT_GetAimMethodName(method), aim[method + 1]) << "aim method " << method;

    const char* const move[] = {"Unknown",           "Relative", "Static", "Dual Action Pad",
                                "Mouse point&click", "Computer", "Unknown"};
    for (int method = 0; method <= 6; ++method)
        EXPECT_STREQ(INPUT_GetMoveMethodName(method), move[method]) << "move method " << method;
    // Move names have no leading entry, so -1 is checked on its own.
    EXPECT_STREQ(INPUT_GetMoveMethodName(-1), "Unknown");
}

} // namespace
