/*
 * Tests the ConfigBlock record: its default bytes, byte round trip, field clamping in Sanitize,
 * the password field, and the fixed-size file helpers with the lock load and save.
 * ExpectedDefaultFile rebuilds the default file from raw offsets without the struct or the writer,
 * so a layout change shows as a mismatch at a named offset. Each Sanitize case corrupts one field
 * of a default record and checks the single repaired value. ConfigFileTest gives each test a
 * temporary directory and a velkar.cfg path inside it, which exists only once a test writes it.
 */
#include <gtest/gtest.h>

#include "formats/config_block.h"
#include "platform/plat_fs.h"
#include "support/temp_files.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The default file, built from the table of offsets and values, independently
// of the struct and of the writer.
std::vector<uint8_t> ExpectedDefaultFile() {
    // The 1152 bytes start as zero, and only the non-zero defaults are written. i32 stores
    // little-endian: 258 becomes 02 01 00 00. f32 stores the float's bit pattern through i32. str
    // copies without a NUL, and the zero fill terminates the string.
    std::vector<uint8_t> f(1152, 0);
    auto u8 = [&](size_t off, uint8_t v) { f[off] = v; };
    auto i32 = [&](size_t off, int32_t v) {
        for (int i = 0; i < 4; ++i)
            f[off + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    auto f32 = [&](size_t off, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        i32(off, static_cast<int32_t>(bits));
    };
    auto str = [&](size_t off, const char* s) { std::memcpy(&f[off], s, std::strlen(s)); };

    u8(0x004, 1);
    u8(0x005, 1);
    u8(0x00e, 1);
    u8(0x010, 1);
    u8(0x011, 1);
    i32(0x014, 1);
    i32(0x018, 1);
    i32(0x01c, 2);
    i32(0x020, 2);
    f32(0x070, 1.0f);
    i32(0x084, 1);
    // Eight lists: numbers 0..7 at 4-byte steps from 0x088, names at a 27-byte stride from 0x0a8.
    // The last name starts at 0x0a8 + 7*27 = 0x165 and ends at 0x180, where the player name
    // begins.
    for (int i = 0; i < 8; ++i) {
        i32(0x088 + 4 * i, i);
        str(0x0a8 + 27 * i, "default");
    }
    str(0x180, "Ostrel");
    i32(0x1a4, 100);
    i32(0x1b0, 9000);
    i32(0x1b4, 27000);
    i32(0x1b8, 32);
    i32(0x1bc, 800);
    i32(0x1c0, 600);
    // Two 16-entry tables: the second starts 64 bytes after the first, at 0x208.
    const int32_t p1[16] = {17, 31, 30, 32, 256, 382, 382, 16, 18, 319, 320, 321, 339, 382, 382, 382};
    const int32_t p2[16] = {200, 208, 203, 205, 157, 382, 382, 211, 209, 319, 320, 321, 339, 382, 382, 382};
    for (int b = 0; b < 16; ++b) {
        i32(0x1c8 + 4 * b, p1[b]);
        i32(0x1c8 + 64 + 4 * b, p2[b]);
    }
    u8(0x449, 1);
    i32(0x450, 1);
    u8(0x460, 1);
    f32(0x464, 1.0f);
    f32(0x468, 1.0f);
    i32(0x470, 5);
    f32(0x474, 0.5f);
    i32(0x478, 257);
    i32(0x47c, 258);
    return f;
}

ConfigBlock Defaults() {
    ConfigBlock b;
    ConfigBlock_SetDefaults(b);
    return b;
}

// Serializes into a buffer of exactly CONFIG_BLOCK_SIZE bytes, so comparisons cover the whole
// record, padding and unused bytes included.
std::vector<uint8_t> Bytes(const ConfigBlock& b) {
    std::vector<uint8_t> out(CONFIG_BLOCK_SIZE);
    ConfigBlock_ToBytes(b, out.data());
    return out;
}

TEST(ConfigBlock, DefaultRecordIsTheDocumentedFileByteForByte) {
    std::vector<uint8_t> expected = ExpectedDefaultFile();
    std::vector<uint8_t> actual = Bytes(Defaults());
    ASSERT_EQ(actual.size(), expected.size());
    // Reporting each mismatch with its hex offset points straight at the field that moved.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "offset 0x" << std::hex << i;
}

TEST(ConfigBlock, BytesRoundTripUnchanged) {
    std::vector<uint8_t> in(CONFIG_BLOCK_SIZE);
    // The pattern i*7+3 (mod 256) puts non-zero, varying bytes everywhere, for example offset 40
    // gets 27. A byte that FromBytes or ToBytes drops or moves would therefore change the output.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<uint8_t>(i * 7 + 3);
    ConfigBlock b;
    ConfigBlock_FromBytes(in.data(), b);
    EXPECT_EQ(Bytes(b), in);
}

TEST(ConfigBlock, SanitizeKeepsValidRecords) {
    ConfigBlock d = Defaults();
    ConfigBlock b = d;
    // The defaults are valid, so Sanitize must leave every byte alone.
    ConfigBlock_Sanitize(b);
    EXPECT_EQ(Bytes(b), Bytes(d));

    // Non-default but valid values stay too.
    b.playerCount = 2;
    b.gameMode = 8;
    b.moveMethod[0] = 5;
    b.moveMethod[1] = 1;
    b.aimMethod[0] = 5;
    b.moveMethod[7] = 3;
    b.detailLevel = 1;
    b.sfxVolume = 0.0f;
    b.musicVolume = 0.25f;
    b.terrainScale = 4.0f;
    b.listCount = 7;
    b.selectedList = 6;
    b.scorePeriod = 3;
    std::strcpy(b.playerName, "abcdefghijklmnopqrstuvwxyz01234");
    b.playerNameLength = 31;
    b.bindings[0][0] = 0;
    b.bindings[1][5] = 382;
    b.levelUpKey = 1;
    ConfigBlock before = b;
    ConfigBlock_Sanitize(b);
    EXPECT_EQ(Bytes(b), Bytes(before));
}

// Repairs are not uniform. Some fields clamp to the nearest bound: player count 0 to 1 and 9 to 2,
// detail 1000 to 5, binding 383 to 382, volume 7 to 1 and -1 to 0. Others reset to a fixed value:
// game mode to 1, an aim method to 0, a bad move method to 2 in slots 0 and 1 but to 0 in slot 9,
// NaN music volume to 1, infinite sensitivity to 0.5, a negative binding to 382.
TEST(ConfigBlock, SanitizeClampsEveryFieldThatIndexesOrSizes) {
    struct Case {
        const char* name;
        void (*corrupt)(ConfigBlock&);
        bool (*ok)(const ConfigBlock&);
    } cases[] = {
        {"player count 0", [](ConfigBlock& b) { b.playerCount = 0; },
         [](const ConfigBlock& b) { return b.playerCount == 1; }},
        {"player count 9", [](ConfigBlock& b) { b.playerCount = 9; },
         [](const ConfigBlock& b) { return b.playerCount == 2; }},
        {"game mode 5", [](ConfigBlock& b) { b.gameMode = 5; },
         [](const ConfigBlock& b) { return b.gameMode == 1; }},
        {"game mode -3", [](ConfigBlock& b) { b.gameMode = -3; },
         [](const ConfigBlock& b) { return b.gameMode == 1; }},
        {"move method 0 in slot 0", [](ConfigBlock& b) { b.moveMethod[0] = 0; },
         [](const ConfigBlock& b) { return b.moveMethod[0] == 2; }},
        {"move method 99 in slot 1", [](ConfigBlock& b) { b.moveMethod[1] = 99; },
         [](const ConfigBlock& b) { return b.moveMethod[1] == 2; }},
        {"move method -1 in slot 9", [](ConfigBlock& b) { b.moveMethod[9] = -1; },
         [](const ConfigBlock& b) { return b.moveMethod[9] == 0; }},
        {"aim method 6", [](ConfigBlock& b) { b.aimMethod[1] = 6; },
         [](const ConfigBlock& b) { return b.aimMethod[1] == 0; }},
        {"aim method -1", [](ConfigBlock& b) { b.aimMethod[0] = -1; },
         [](const ConfigBlock& b) { return b.aimMethod[0] == 0; }},
        {"detail 0", [](ConfigBlock& b) { b.detailLevel = 0; },
         [](const ConfigBlock& b) { return b.detailLevel == 1; }},
        {"detail 1000", [](ConfigBlock& b) { b.detailLevel = 1000; },
         [](const ConfigBlock& b) { return b.detailLevel == 5; }},
        {"sfx volume 7", [](ConfigBlock& b) { b.sfxVolume = 7.0f; },
         [](const ConfigBlock& b) { return b.sfxVolume == 1.0f; }},
        {"sfx volume -1", [](ConfigBlock& b) { b.sfxVolume = -1.0f; },
         [](const ConfigBlock& b) { return b.sfxVolume == 0.0f; }},
        {"music volume NaN", [](ConfigBlock& b) { b.musicVolume = std::nanf(""); },
         [](const ConfigBlock& b) { return b.musicVolume == 1.0f; }},
        {"sensitivity inf", [](ConfigBlock& b) { b.mouseSensitivity = INFINITY; },
         [](const ConfigBlock& b) { return b.mouseSensitivity == 0.5f; }},
        {"terrain scale 0", [](ConfigBlock& b) { b.terrainScale = 0.0f; },
         [](const ConfigBlock& b) { return b.terrainScale == 1.0f; }},
        {"terrain scale 0.75", [](ConfigBlock& b) { b.terrainScale = 0.75f; },
         [](const ConfigBlock& b) { return b.terrainScale == 1.0f; }},
        {"list count 0", [](ConfigBlock& b) { b.listCount = 0; },
         [](const ConfigBlock& b) { return b.listCount == 1; }},
        {"list count 8", [](ConfigBlock& b) { b.listCount = 8; },
         [](const ConfigBlock& b) { return b.listCount == 7; }},
        {"selected list past count",
         [](ConfigBlock& b) {
             // The selection is pulled to the last list, 3 - 1 = 2.
             b.listCount = 3;
             b.selectedList = 5;
         },
         [](const ConfigBlock& b) { return b.selectedList == 2; }},
        {"period 9", [](ConfigBlock& b) { b.scorePeriod = 9; },
         [](const ConfigBlock& b) { return b.scorePeriod == 0; }},
        {"list name without NUL", [](ConfigBlock& b) { std::memset(b.listNames[3], 'x', CONFIG_LIST_NAME); },
         [](const ConfigBlock& b) {
             // A name filled with no NUL is cut to CONFIG_LIST_NAME - 1 characters, so it ends
             // inside its field.
             return strnlen(b.listNames[3], CONFIG_LIST_NAME) == CONFIG_LIST_NAME - 1;
         }},
        {"player name without NUL",
         [](ConfigBlock& b) {
             std::memset(b.playerName, 'y', CONFIG_PLAYER_NAME);
             // The name is terminated at byte 31, and a length past it is cut to 31.
             b.playerNameLength = 32;
         },
         [](const ConfigBlock& b) { return b.playerName[31] == 0 && b.playerNameLength == 31; }},
        {"name length past the name", [](ConfigBlock& b) { b.playerNameLength = 20; },
         [](const ConfigBlock& b) { return b.playerNameLength == 6; }},
        {"name length negative", [](ConfigBlock& b) { b.playerNameLength = -5; },
         [](const ConfigBlock& b) { return b.playerNameLength == 0; }},
        {"binding 383", [](ConfigBlock& b) { b.bindings[0][4] = 383; },
         [](const ConfigBlock& b) { return b.bindings[0][4] == 382; }},
        {"binding negative in unused slot", [](ConfigBlock& b) { b.bindings[9][15] = -7; },
         [](const ConfigBlock& b) { return b.bindings[9][15] == 382; }},
        {"level-up key huge", [](ConfigBlock& b) { b.levelUpKey = 0x7fffffff; },
         [](const ConfigBlock& b) { return b.levelUpKey == 382; }},
        {"reload key negative", [](ConfigBlock& b) { b.reloadKey = -1; },
         [](const ConfigBlock& b) { return b.reloadKey == 382; }},
    };
    for (const Case& c : cases) {
        ConfigBlock b = Defaults();
        c.corrupt(b);
        ConfigBlock_Sanitize(b);
        EXPECT_TRUE(c.ok(b)) << c.name;
    }
}

TEST(ConfigBlock, PasswordIsStoredAsDigestAndCheckedExactly) {
    ConfigBlock b = Defaults();
    EXPECT_FALSE(ConfigBlock_HasPassword(b));
    // A digest of the kept characters goes into the password field.
    ConfigBlock_SetPassword(b, "secret12AB"); // 10 characters: the first 8 are kept
    EXPECT_TRUE(ConfigBlock_HasPassword(b));
    // Not in the clear: no 3-byte run of the password appears in the field.
    const char* kept = "secret12";
    // Every 3-byte window of the kept characters is compared at every offset of the field.
    for (int i = 0; i + 3 <= 8; ++i)
        for (int j = 0; j + 3 <= CONFIG_PASSWORD; ++j)
            EXPECT_NE(std::memcmp(b.password + j, kept + i, 3), 0) << i << " " << j;

    EXPECT_TRUE(ConfigBlock_CheckPassword(b, "secret12"));
    // Only the 8 kept characters match. The full 10-character input, a longer or shorter prefix, a
    // different case and the empty string all fail.
    EXPECT_FALSE(ConfigBlock_CheckPassword(b, "secret12AB"));
    EXPECT_FALSE(ConfigBlock_CheckPassword(b, "secret12A"));
    EXPECT_FALSE(ConfigBlock_CheckPassword(b, "secret1"));
    EXPECT_FALSE(ConfigBlock_CheckPassword(b, "Secret12"));
    EXPECT_FALSE(ConfigBlock_CheckPassword(b, ""));

    // Only the password field changes.
    ConfigBlock other = Defaults();
    std::memcpy(other.password, b.password, CONFIG_PASSWORD);
    EXPECT_EQ(Bytes(other), Bytes(b));

    // Clearing restores the default bytes exactly, with no digest leftovers.
    ConfigBlock_ClearPassword(b);
    EXPECT_FALSE(ConfigBlock_HasPassword(b));
    EXPECT_EQ(Bytes(b), Bytes(Defaults()));
}

TEST(ConfigBlock, DifferentPasswordsGiveDifferentDigests) {
    ConfigBlock a = Defaults(), b = Defaults();
    ConfigBlock_SetPassword(a, "a");
    ConfigBlock_SetPassword(b, "b");
    EXPECT_NE(std::memcmp(a.password, b.password, CONFIG_PASSWORD), 0);
    EXPECT_FALSE(ConfigBlock_CheckPassword(a, "b"));
    EXPECT_TRUE(ConfigBlock_CheckPassword(b, "b"));
}

TEST(ConfigBlock, PlainTextPasswordOfOlderFilesIsAccepted) {
    ConfigBlock b = Defaults();
    // Eight bytes copy "hunter2" with its NUL, as plain text in the field. HasPassword and
    // CheckPassword accept this form too.
    std::memcpy(b.password, "hunter2", 8);
    EXPECT_TRUE(ConfigBlock_HasPassword(b));
    EXPECT_TRUE(ConfigBlock_CheckPassword(b, "hunter2"));
    // The comparison is exact in length: neither a prefix nor a longer string matches.
    EXPECT_FALSE(ConfigBlock_CheckPassword(b, "hunter"));
    EXPECT_FALSE(ConfigBlock_CheckPassword(b, "hunter22"));
    // A field filled to the last byte has no NUL; the check stays inside it.
    std::memcpy(b.password, "ninechars", 9);
    EXPECT_TRUE(ConfigBlock_CheckPassword(b, "ninechars"));
    EXPECT_FALSE(ConfigBlock_CheckPassword(b, "ninecharsX"));
}

class ConfigFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.ok());
        dir = tmp.path();
        path = tmp / "velkar.cfg";
    }
    void WriteRaw(const std::vector<uint8_t>& bytes) { ASSERT_TRUE(testsupport::WriteBytes(path, bytes)); }
    std::vector<uint8_t> ReadRaw() { return testsupport::ReadBytes(path); }
    testsupport::TempDir tmp{"cfgblock"};
    std::string dir, path;
};

TEST_F(ConfigFileTest, FixedSizeReadTellsMissingShortLongAndExact) {
    // Four results: Missing, WrongSize, Unreadable and Ok. Only Ok fills buf.
    uint8_t buf[8] = {};
    EXPECT_EQ(ReadFixedSizeFile(path.c_str(), buf, 8), FixedFileResult::Missing);
    // Empty, one byte short, one byte over and far over all count as WrongSize.
    for (size_t size : {0u, 7u, 9u, 100u}) {
        WriteRaw(std::vector<uint8_t>(size, 0xAB));
        EXPECT_EQ(ReadFixedSizeFile(path.c_str(), buf, 8), FixedFileResult::WrongSize) << size;
    }
    WriteRaw({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(ReadFixedSizeFile(path.c_str(), buf, 8), FixedFileResult::Ok);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[7], 8);
    // A directory or device of that name cannot be read as a file, but it is
    // there: nothing may be written in its place.
    EXPECT_EQ(ReadFixedSizeFile(dir.c_str(), buf, 8), FixedFileResult::Unreadable);
    EXPECT_EQ(ReadFixedSizeFile("/dev/zero", buf, 8), FixedFileResult::Unreadable);
    // A missing parent folder is Missing, not Unreadable.
    EXPECT_EQ(ReadFixedSizeFile((dir + "/no/such/folder").c_str(), buf, 8), FixedFileResult::Missing);
}

TEST_F(ConfigFileTest, LockLoadCreatesMissingFileFromRecord) {
    ConfigBlock record = Defaults();
    record.parentalLock = 1;
    // With no file present, the record passed in is written out byte for byte.
    ASSERT_TRUE(ConfigBlock_LoadForLock(path.c_str(), record));
    EXPECT_EQ(ReadRaw(), Bytes(record));
}

TEST_F(ConfigFileTest, LockLoadReadsExactFileAndReplacesWrongSizedOne) {
    ConfigBlock stored = Defaults();
    stored.parentalLock = 1;
    stored.playerCount = 2;
    ConfigBlock_SetPassword(stored, "pw");
    WriteRaw(Bytes(stored));
    ConfigBlock record = Defaults();
    // An exact-size file replaces the record passed in, password digest included.
    ASSERT_TRUE(ConfigBlock_LoadForLock(path.c_str(), record));
    EXPECT_EQ(Bytes(record), Bytes(stored));

    // Sizes one below and one above 1152 are replaced on disk by the defaults, and the record
    // matches the defaults as well.
    for (size_t size : {1151u, 1153u}) {
        WriteRaw(std::vector<uint8_t>(size, 0x55));
        ConfigBlock defaults = Defaults();
        ASSERT_TRUE(ConfigBlock_LoadForLock(path.c_str(), defaults));
        EXPECT_EQ(ReadRaw(), Bytes(Defaults())) << size;
        EXPECT_EQ(Bytes(defaults), Bytes(Defaults())) << size;
    }
}

TEST_F(ConfigFileTest, LockLoadFailsWhenFileCannotBeHad) {
    std::string missingDir = dir + "/no/such/dir/velkar.cfg";
    ConfigBlock record = Defaults();
    // The file can be neither read nor created, so the load reports failure.
    EXPECT_FALSE(ConfigBlock_LoadForLock(missingDir.c_str(), record));
}

TEST_F(ConfigFileTest, LockSaveWritesWholeRecordAndSkipsUnwritable) {
    ConfigBlock record = Defaults();
    record.parentalLock = 1;
    // SaveForLock returns nothing. Success is checked by reading the file back.
    ConfigBlock_SaveForLock(path.c_str(), record);
    EXPECT_EQ(ReadRaw(), Bytes(record));
    ConfigBlock_SaveForLock((dir + "/no/such/velkar.cfg").c_str(), record); // no crash, nothing written
    // The missing folders are not created by the failed save.
    EXPECT_FALSE(plat::FileExists((dir + "/no").c_str()));
}

} // namespace
