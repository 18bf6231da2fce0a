/*
 * Checks how GetKeyNameText names a key parameter built from a scan code and an extended bit. The
 * extended bit picks the second key of pairs that share a scan code, other bits are ignored, and
 * the name is cut to fit the caller's buffer, with the return value giving the number of
 * characters written.
 */
#include <gtest/gtest.h>

#include "platform/plat_keynames.h"

#include <cstring>

namespace {

// Puts the scan code above KEYPARAM_SCAN_SHIFT and ORs in the extended flag when asked.
int32_t Key(int scanCode, bool extended = false) {
    return (scanCode << plat::KEYPARAM_SCAN_SHIFT) | (extended ? plat::KEYPARAM_EXTENDED : 0);
}

TEST(KeyNamesTest, ExtendedBitPicksTheSecondKeyOfAPair) {
    struct Case {
        int scanCode;
        const char* plain;
        const char* extended;
    } const cases[] = {
        {0x1C, "Enter", "Num Enter"}, {0x1D, "Ctrl", "Right Ctrl"},
        {0x35, "/", "Num /"},         {0x38, "Alt", "Right Alt"},
        {0x48, "Num 8", "Up"},        {0x4B, "Num 4", "Left"},
        {0x4D, "Num 6", "Right"},     {0x50, "Num 2", "Down"},
        {0x53, "Num Del", "Delete"},  {0x1E, "A", ""},
        {0x5B, "", "Left Windows"},   {0xC8, "", ""},
    };
    // An empty column means no name exists for that form, so the call returns 0 and leaves an
    // empty string.
    for (const Case& c : cases) {
        char buffer[64];
        EXPECT_EQ(plat::GetKeyNameText(Key(c.scanCode), buffer, sizeof buffer),
                  static_cast<int>(strlen(c.plain)));
        EXPECT_STREQ(buffer, c.plain) << "scan code " << c.scanCode;
        EXPECT_EQ(plat::GetKeyNameText(Key(c.scanCode, true), buffer, sizeof buffer),
                  static_cast<int>(strlen(c.extended)));
        EXPECT_STREQ(buffer, c.extended) << "extended scan code " << c.scanCode;
    }
}

TEST(KeyNamesTest, BitsOutsideTheScanCodeAndExtendedFieldsAreIgnored) {
    char buffer[64];
    // The low 16 bits and bit 25 are all set, yet the name is still Space, 5 characters long.
    EXPECT_EQ(plat::GetKeyNameText(Key(0x39) | 0xFFFF | (1 << 25), buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Space");
}

TEST(KeyNamesTest, NameIsCutToTheBuffer) {
    char buffer[8];
    memset(buffer, 'x', sizeof buffer);
    // Size 4 holds three characters and the terminator, and buffer[4] keeping its 'x' shows
    // nothing past the size is written. Size 1 holds only the terminator.
    EXPECT_EQ(plat::GetKeyNameText(Key(0x0E), buffer, 4), 3);
    EXPECT_STREQ(buffer, "Bac");
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_EQ(plat::GetKeyNameText(Key(0x0E), buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(plat::GetKeyNameText(Key(0x0E), buffer, 0), 0);
    EXPECT_EQ(plat::GetKeyNameText(Key(0x0E), nullptr, 64), 0);
}

} // namespace
