/*
 * Tests the settings file velkar.cfg in a temporary base folder, with the null engine backends.
 * SetUp points g_configLinks at the fixture's two binding arrays and name buffer, so a test can
 * see what CFG_Load hands over and set what CFG_Save takes. CFG_Load reads a block of exactly
 * CONFIG_BLOCK_SIZE bytes, clamps it, fills the links and pushes display and sound values to the
 * engine; CFG_Save pulls the engine's display values and the linked name before writing. Files are
 * compared byte for byte through Bytes, the block's on-disk form.
 */
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/settings.h"
#include "platform/plat_fs.h"
#include "support/null_env.h"
#include "support/temp_files.h"
#include "support/unreadable.h"
#include "core/console.h"

#include <cstdlib>
#include <sys/stat.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives the exact bytes a saved block has on disk, so file contents can be compared with a record.
std::vector<uint8_t> Bytes(const ConfigBlock& b) {
    std::vector<uint8_t> out(CONFIG_BLOCK_SIZE);
    ConfigBlock_ToBytes(b, out.data());
    return out;
}

ConfigBlock Defaults() {
    ConfigBlock b;
    ConfigBlock_SetDefaults(b);
    return b;
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends();
        ASSERT_TRUE(tmp.ok());
        dir = tmp.path();
        CFG_ResetState();
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", dir.c_str());
        // The links keep pointers, so the zeroing below is what a load starts from; nameLength -1
        // shows whether a load wrote the length.
        g_configLinks = {{p1, p2}, name, &nameLength};
        std::memset(p1, 0, sizeof(p1));
        std::memset(p2, 0, sizeof(p2));
        std::memset(name, 0, sizeof(name));
        nameLength = -1;
        engine = DRUSK__GetInterface();
        ASSERT_NE(engine, nullptr);
        g_engine = engine;
    }
    void TearDown() override {
        // g_engine is cleared before Release so no settings code reaches a released interface.
        g_engine = nullptr;
        if (engine) engine->Release();
        CFG_ResetState();
    }
    std::string File() const { return tmp / "velkar.cfg"; }
    void WriteFile(const std::vector<uint8_t>& bytes) { ASSERT_TRUE(testsupport::WriteBytes(File(), bytes)); }
    std::vector<uint8_t> ReadFile() { return testsupport::ReadBytes(File()); }
    void SetEngineDisplay(int w, int h, int bpp, bool windowed, bool safe, float terrain) {
        engine->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(w));
        engine->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(h));
        engine->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(bpp));
        engine->SetConfigVar(ECFG_WINDOWED, CV_Bool(windowed));
        engine->SetConfigVar(ECFG_SAFE_MODE, CV_Bool(safe));
        engine->SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(terrain));
    }

    testsupport::TempDir tmp{"settings"};
    std::string dir;
    EngineInterface* engine = nullptr;
    int32_t p1[PLAYER_BINDINGS], p2[PLAYER_BINDINGS];
    char name[CONFIG_PLAYER_NAME];
    int32_t nameLength;
};

TEST_F(SettingsTest, MakePathJoinsBasePathWithBackslash) {
    std::snprintf(g_basePath, sizeof(g_basePath), "/some/dir");
    // The base path is joined with a backslash; an empty base path gives the bare name.
    EXPECT_EQ(GAME_MakePath("game.cfg"), "/some/dir\\game.cfg");
    g_basePath[0] = '\0';
    EXPECT_EQ(GAME_MakePath("game.cfg"), "game.cfg");
}

TEST_F(SettingsTest, EnsureFileWritesDefaultsWithLockOffOnlyWhenMissing) {
    g_config.parentalLock = 1;
    CFG_EnsureFile();
    // A missing file is written with defaults, and the in-memory lock is switched off as well.
    EXPECT_EQ(ReadFile(), Bytes(Defaults()));
    EXPECT_EQ(g_config.parentalLock, 0);

    WriteFile({1, 2, 3});
    // An existing file is left alone even when it is only three bytes.
    CFG_EnsureFile();
    EXPECT_EQ(ReadFile(), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(SettingsTest, MissingFileGivesFalseAndPresetBindings) {
    ConfigBlock before = g_config;
    EXPECT_FALSE(CFG_Load(false));
    // Nothing in the record changes when there is no file.
    EXPECT_EQ(Bytes(g_config), Bytes(before));
    const int32_t want1[9] = {17, 31, 30, 32, 15, 17, 31, 16, 18};
    const int32_t want2[9] = {200, 208, 203, 205, 157, 17, 31, 211, 201};
    for (int b = 0; b < 9; ++b) {
        EXPECT_EQ(p1[b], want1[b]) << b;
        EXPECT_EQ(p2[b], want2[b]) << b;
    }
    // Only the first nine bindings are preset; slots 9 to 12 keep the zeros from SetUp.
    for (int b = 9; b < PLAYER_BINDINGS; ++b)
        EXPECT_EQ(p1[b], 0) << "bindings 9-12 keep their values";
    EXPECT_EQ(nameLength, -1);
    EXPECT_FALSE(plat::FileExists(File().c_str()));
}

TEST_F(SettingsTest, WrongSizedFileIsReplacedByTheCurrentRecord) {
    // Sizes of 0, one short, one over and far over are all refused the same way.
    for (size_t size : {size_t(0), size_t(1151), size_t(1153), size_t(4096)}) {
        WriteFile(std::vector<uint8_t>(size, 0x7F));
        g_config.playerCount = 2;
        EXPECT_FALSE(CFG_Load(false)) << size;
        EXPECT_EQ(g_config.playerCount, 2) << size;
        // The refused file is replaced by the current record, which keeps playerCount 2.
        EXPECT_EQ(ReadFile(), Bytes(g_config)) << size;
        EXPECT_EQ(ReadFile().size(), CONFIG_BLOCK_SIZE) << size;
    }
}

TEST_F(SettingsTest, LoadCopiesBindingsInPlayerOrder) {
    ConfigBlock file = Defaults();
    for (int b = 0; b < CONFIG_BINDINGS; ++b) {
        file.bindings[0][b] = 100 + b;
        file.bindings[1][b] = 200 + b;
    }
    WriteFile(Bytes(file));
    ASSERT_TRUE(CFG_Load(false));
    // Slots 9 and 10, and 11 and 12, are swapped: p1[9] gets file binding 10, so 110.
    const int order[PLAYER_BINDINGS] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 12, 11};
    for (int b = 0; b < PLAYER_BINDINGS; ++b) {
        EXPECT_EQ(p1[b], 100 + order[b]) << b;
        EXPECT_EQ(p2[b], 200 + order[b]) << b;
    }

    // The defaults give player 2 the arrow keys.
    WriteFile(Bytes(Defaults()));
    ASSERT_TRUE(CFG_Load(false));
    EXPECT_EQ(std::vector<int32_t>(p2, p2 + 4), (std::vector<int32_t>{200, 208, 203, 205}));
    EXPECT_EQ(p1[9], 320);  // slot binding 10
    EXPECT_EQ(p1[10], 319); // slot binding 9
    EXPECT_EQ(p1[11], 339);
    EXPECT_EQ(p1[12], 321);
}

TEST_F(SettingsTest, LoadPushesDisplayUnlessKeptAndAlwaysTheTerrainScale) {
    ConfigBlock file = Defaults();
    file.screenWidth = 1024;
    file.screenHeight = 768;
    file.screenBpp = 16;
    file.windowed = 1;
    file.safeMode = 1;
    file.noSounds = 1;
    file.terrainScale = 2.0f;
    WriteFile(Bytes(file));

    SetEngineDisplay(640, 480, 32, false, false, 1.0f);
    engine->SetConfigVar(ECFG_NO_SOUNDS, CV_Bool(false));
    // Loading with true keeps the engine's display and sound settings, but the terrain scale is
    // pushed anyway.
    ASSERT_TRUE(CFG_Load(true));
    EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_WIDTH).x.i, 640);
    EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_HEIGHT).x.i, 480);
    EXPECT_FALSE(engine->GetConfigVar(ECFG_SAFE_MODE).x.b);
    EXPECT_FALSE(engine->GetConfigVar(ECFG_NO_SOUNDS).x.b);
    EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, 2.0f);

    // Loading with false pushes the file's display, bpp, windowed, safe mode and no-sounds values.
    ASSERT_TRUE(CFG_Load(false));
    EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_WIDTH).x.i, 1024);
    EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_HEIGHT).x.i, 768);
    EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_BPP).x.i, 16);
    EXPECT_TRUE(engine->GetConfigVar(ECFG_WINDOWED).x.b);
    EXPECT_TRUE(engine->GetConfigVar(ECFG_SAFE_MODE).x.b);
    EXPECT_TRUE(engine->GetConfigVar(ECFG_NO_SOUNDS).x.b);
}

TEST_F(SettingsTest, LoadHandsOverTheNameAndResetsViewSelections) {
    ConfigBlock file = Defaults();
    std::strcpy(file.playerName, "Kestrel");
    file.playerNameLength = 7;
    file.scorePeriod = 3;
    file.listCount = 4;
    file.selectedList = 2;
    WriteFile(Bytes(file));
    ASSERT_TRUE(CFG_Load(false));
    EXPECT_STREQ(name, "Kestrel");
    EXPECT_EQ(nameLength, 7);
    // Period and selected list are reset on every load; the list count is kept.
    EXPECT_EQ(g_config.scorePeriod, 0);
    EXPECT_EQ(g_config.selectedList, 0);
    EXPECT_EQ(g_config.listCount, 4);

    CFG_Save(false);
    // After the reset, the save writes zero at both byte offsets checked.
    EXPECT_EQ(ReadFile()[0x002], 0);
    EXPECT_EQ(ReadFile()[0x080], 0);
}

TEST_F(SettingsTest, LoadClampsOutsideValuesBeforeAnythingUsesThem) {
    ConfigBlock file = Defaults();
    file.playerCount = 7;
    file.gameMode = 99;
    file.detailLevel = -4;
    file.sfxVolume = 3.0f;
    file.terrainScale = 0.001f;
    file.listCount = 50;
    file.moveMethod[0] = 77;
    file.aimMethod[1] = -2;
    file.bindings[0][0] = 100000;
    file.bindings[1][4] = -1;
    std::memset(file.playerName, 'Z', CONFIG_PLAYER_NAME);
    file.playerNameLength = 999;
    std::memset(file.listNames[2], 'L', CONFIG_LIST_NAME);
    WriteFile(Bytes(file));

    ASSERT_TRUE(CFG_Load(false));
    // Values outside their range are replaced before use: 7 players become 2, mode 99 becomes 1,
    // detail -4 becomes 1, volume and terrain scale become 1.0.
    EXPECT_EQ(g_config.playerCount, 2);
    EXPECT_EQ(g_config.gameMode, 1);
    EXPECT_EQ(g_config.detailLevel, 1);
    EXPECT_EQ(g_config.sfxVolume, 1.0f);
    EXPECT_EQ(g_config.terrainScale, 1.0f);
    // The engine receives the corrected terrain scale, not the one in the file.
    EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, 1.0f);
    EXPECT_EQ(g_config.listCount, 7);
    EXPECT_EQ(g_config.moveMethod[0], 2);
    EXPECT_EQ(g_config.aimMethod[1], 0);
    // Out-of-range binding codes arrive as INPUT_CODE_UNBOUND in the player arrays.
    EXPECT_EQ(p1[0], INPUT_CODE_UNBOUND);
    EXPECT_EQ(p2[4], INPUT_CODE_UNBOUND);
    // An unterminated name and a length of 999 are cut to 31; an unterminated list name to 26.
    EXPECT_EQ(std::strlen(name), 31u);
    EXPECT_EQ(nameLength, 31);
    EXPECT_EQ(std::strlen(g_config.listNames[2]), 26u);
}

TEST_F(SettingsTest, SavePullsEngineDisplayAndTheCurrentName) {
    SetEngineDisplay(1024, 768, 16, true, true, 0.5f);
    std::strcpy(name, "Wren");
    nameLength = 4;
    // Display values come from the engine and the name from the linked buffer, not from g_config.
    EXPECT_TRUE(CFG_Save(false));
    ConfigBlock saved;
    std::vector<uint8_t> bytes = ReadFile();
    ASSERT_EQ(bytes.size(), CONFIG_BLOCK_SIZE);
    ConfigBlock_FromBytes(bytes.data(), saved);
    EXPECT_EQ(saved.screenWidth, 1024);
    EXPECT_EQ(saved.screenHeight, 768);
    EXPECT_EQ(saved.screenBpp, 16);
    EXPECT_EQ(saved.windowed, 1);
    EXPECT_EQ(saved.safeMode, 1);
    EXPECT_EQ(saved.terrainScale, 0.5f);
    EXPECT_STREQ(saved.playerName, "Wren");
    EXPECT_EQ(saved.playerNameLength, 4);
    // Nothing of the old name is left behind the new one.
    for (int i = 4; i < CONFIG_PLAYER_NAME; ++i)
        EXPECT_EQ(saved.playerName[i], 0) << i;

    // An unterminated name is cut at 31 characters.
    std::memset(name, 'Q', sizeof(name));
    CFG_Save(false);
    // The 'Q' buffer has no terminator, and the saved name is cut to 31 characters.
    EXPECT_EQ(std::strlen(g_config.playerName), 31u);
}

TEST_F(SettingsTest, AfterLauncherSaveKeepsLockAndPasswordFromTheFileOnly) {
    ConfigBlock file = Defaults();
    file.parentalLock = 1;
    const uint8_t password[CONFIG_PASSWORD] = {0x01, 0xFF, 0x00, 0x80, 'a', 0x00, 0x7F, 0x10, 0xEE};
    std::memcpy(file.password, password, sizeof(password));
    file.playerCount = 2; // not taken
    WriteFile(Bytes(file));

    SetEngineDisplay(800, 600, 32, false, false, 1.0f);
    // The launcher save takes only lock and password from the file; the file's playerCount 2 is
    // ignored and the record keeps 1.
    CFG_Save(true);
    EXPECT_EQ(g_config.parentalLock, 1);
    // The password holds zero bytes in the middle, so it is compared with memcmp.
    EXPECT_EQ(std::memcmp(g_config.password, password, sizeof(password)), 0);
    EXPECT_EQ(g_config.playerCount, 1);
    EXPECT_EQ(ReadFile(), Bytes(g_config));

    // The normal save does not look at the file.
    file.parentalLock = 0;
    WriteFile(Bytes(file));
    // The normal save keeps the in-memory lock although the file now says 0.
    CFG_Save(false);
    EXPECT_EQ(g_config.parentalLock, 1);

    // A wrong-sized file leaves the record's lock as it is.
    WriteFile(std::vector<uint8_t>(100, 0));
    g_config.parentalLock = 0;
    // A 100-byte file is not read for the lock, so the record's 0 stays.
    CFG_Save(true);
    EXPECT_EQ(g_config.parentalLock, 0);
}

TEST_F(SettingsTest, EveryFieldSurvivesSaveAndLoad) {
    // With no engine, the display fields are saved from the record itself.
    g_engine = nullptr; // the record alone
    ConfigBlock want;
    uint8_t* raw = reinterpret_cast<uint8_t*>(&want);
    for (size_t i = 0; i < sizeof(want); ++i)
        raw[i] = static_cast<uint8_t>(i * 29 + 1);
    ConfigBlock_Sanitize(want); // valid values everywhere
    // Load resets these two, so they are zeroed to survive the round trip.
    want.selectedList = 0;
    want.scorePeriod = 0;
    std::string wantName = want.playerName; // the save writes the name NUL-padded
    std::memset(want.playerName, 0, sizeof(want.playerName));
    std::memcpy(want.playerName, wantName.data(), wantName.size());
    g_config = want;
    // Save takes the name from the linked buffer, so it is given the same name.
    std::memcpy(name, want.playerName, sizeof(name));
    nameLength = want.playerNameLength;
    CFG_Save(false);
    EXPECT_EQ(ReadFile(), Bytes(want));

    ConfigBlock_SetDefaults(g_config);
    ASSERT_TRUE(CFG_Load(false));
    EXPECT_EQ(Bytes(g_config), Bytes(want));
}

TEST_F(SettingsTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    // velkar.cfg is a directory: the write fails, nothing half-written stays.
    ASSERT_EQ(mkdir(File().c_str(), 0755), 0);
    // Save still reports true with velkar.cfg as a directory, and leaves no .tmp file.
    EXPECT_TRUE(CFG_Save(false));
    EXPECT_FALSE(plat::FileExists((File() + ".tmp").c_str()));

    // A base directory that does not exist: settings stay in memory only.
    std::snprintf(g_basePath, sizeof(g_basePath), "%s/missing", dir.c_str());
    g_config.playerCount = 2;
    EXPECT_TRUE(CFG_Save(false));
    // With no base folder, the record in memory is kept and the save still reports true.
    EXPECT_EQ(g_config.playerCount, 2);
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsKeptAndTheRunUsesDefaults) {
    ConfigBlock mine = Defaults();
    std::snprintf(mine.playerName, sizeof(mine.playerName), "Keeper");
    mine.playerCount = 2;
    const std::vector<uint8_t> before = Bytes(mine);
    WriteFile(before);
    CON_Reset(g_console);
    {
        testsupport::UnreadableScope unreadable(dir, File());
        // Some setups cannot make a file unreadable; the test is skipped there instead of failing.
        if (!unreadable.ok()) GTEST_SKIP() << "cannot make an unreadable file here";
        // The unreadable file is not replaced by defaults, and the run goes on with default
        // settings.
        CFG_EnsureFile();
        EXPECT_FALSE(CFG_Load(false));
        EXPECT_EQ(g_config.playerCount, Defaults().playerCount);
        g_config.playerCount = 2;
        // Both saves report true without writing over the unreadable file.
        EXPECT_TRUE(CFG_Save(true));
        EXPECT_TRUE(CFG_Save(false));
    }
    // Permissions are restored before the file is read back.
    ASSERT_EQ(chmod(File().c_str(), 0600), 0);
    EXPECT_EQ(ReadFile(), before) << "the player's file is never written over";
    EXPECT_FALSE(plat::FileExists((File() + ".tmp").c_str()));
    bool logged = false;
    for (int i = 0; i < g_console->logCount; ++i)
        logged |= std::string(CON_GetLogEntry(g_console, i)).find("Cannot read 'velkar.cfg'") == 0;
    EXPECT_TRUE(logged);
}

} // namespace
