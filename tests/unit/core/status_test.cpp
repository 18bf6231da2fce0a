/*
 * Checks how the game's status record is built, saved to game.cfg and loaded back. The fixture
 * points g_basePath at a fresh temporary directory and resets settings, status and console state.
 * Each test then inspects g_status, the working counters g_questsCompleted and
 * g_hardcoreCompleted, the file bytes and the console log. Saving copies the working counters into
 * the record, writes the file and reads it back, so one save can log both a save line and a load
 * line. Missing, damaged, unwritable and unreadable files are each checked for their exact log
 * lines and for leaving memory and the file as expected.
 */
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/status.h"
#include "platform/plat_fs.h"
#include "support/temp_files.h"
#include "support/unreadable.h"
#include "support/run_program.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Gives byte i the value i * 11 + 7 cut to 8 bits (byte 0 is 7, byte 24 is 15), so every field
// differs from a zeroed record and a field that is dropped or moved shows in a byte compare.
StatusBlock Filled() {
    StatusBlock s{};
    uint8_t* raw = reinterpret_cast<uint8_t*>(&s);
    for (size_t i = 0; i < sizeof(s); ++i)
        raw[i] = static_cast<uint8_t>(i * 11 + 7);
    return s;
}

bool Same(const StatusBlock& a, const StatusBlock& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

class StatusTest : public ::testing::Test {
  protected:
    // Status state is reset before g_basePath is set, so each test's file is game.cfg in its own
    // temporary directory, and the console log starts empty for Log().
    void SetUp() override {
        ASSERT_TRUE(tmp.ok());
        dir = tmp.path();
        CFG_ResetState();
        STATUS_ResetState();
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", dir.c_str());
        CON_Reset(g_console);
        CON_SetDebugSink([](const char*) {});
        CON_ForgetCoreVars();
    }
    void TearDown() override {
        CON_SetDebugSink(nullptr);
        CON_ForgetCoreVars();
        STATUS_ResetState();
        CFG_ResetState();
    }
    std::string File() const { return tmp / "game.cfg"; }
    void WriteFile(const std::vector<uint8_t>& bytes) { ASSERT_TRUE(testsupport::WriteBytes(File(), bytes)); }
    std::vector<uint8_t> ReadFile() { return testsupport::ReadBytes(File()); }
    // Produces exactly STATUS_FILE_SIZE bytes; files of 616 bytes or one byte too long are
    // rejected below.
    std::vector<uint8_t> Encoded(const StatusBlock& s) {
        std::vector<uint8_t> f(STATUS_FILE_SIZE);
        StatusBlock_Encode(s, f.data());
        return f;
    }
    // Log lines since SetUp, oldest first.
    std::vector<std::string> Log() {
        std::vector<std::string> lines;
        for (int i = 0; const char* e = CON_GetLogEntry(g_console, i); ++i)
            lines.insert(lines.begin(), e);
        return lines;
    }
    testsupport::TempDir tmp{"status"};
    std::string dir;
};

using Lines = std::vector<std::string>;

TEST_F(StatusTest, InitialRecordIsZeroWithFourRandomFillerWords) {
    // Every byte starts at 0xFF, so any field GAME_InitStatusRecord does not write fails the
    // compare.
    std::memset(&g_status, 0xFF, sizeof(g_status));
    CRT_Srand(1234);
    // A separate generator with the same seed yields the filler words the record should hold;
    // everything else must be zero.
    RandState expect{1234};
    GAME_InitStatusRecord();
    StatusBlock want{};
    for (int32_t& w : want.filler)
        w = RAND_Next(expect);
    EXPECT_TRUE(Same(g_status, want));
    // Guards against filler that is constant instead of drawn from the generator.
    EXPECT_NE(want.filler[0], want.filler[1]);
}

TEST_F(StatusTest, FirstStartWritesANewFileAtOnce) {
    g_questsCompleted = 0;
    g_status.playTimeMs = 55;
    // No game.cfg exists yet, so the load fails, logs, and writes a new file at once from memory,
    // keeping the 55 ms of play time.
    GAME_LoadStatus();
    EXPECT_EQ(Log(), (Lines{"GAME_LoadStatus FAILED!\n", "Generating new file..\n"}));
    std::vector<uint8_t> file = ReadFile();
    ASSERT_EQ(file.size(), STATUS_FILE_SIZE);
    StatusBlock onDisk{};
    ASSERT_TRUE(StatusBlock_Decode(file.data(), onDisk));
    EXPECT_EQ(onDisk.questsCompleted, 0);
    EXPECT_EQ(onDisk.hardcoreCompleted, 0);
    EXPECT_EQ(onDisk.playTimeMs, 55);
}

TEST_F(StatusTest, SaveWritesWorkingCountersAndLoadRestoresEverything) {
    g_status = Filled();
    g_questsCompleted = 23;
    g_hardcoreCompleted = 0x12345; // only the low 16 bits are stored
    GAME_SaveStatus();
    EXPECT_TRUE(Log().empty()) << "quiet unless verbose";
    StatusBlock saved = g_status;
    EXPECT_EQ(saved.questsCompleted, 23);
    // 0x12345 is cut to its low 16 bits, 0x2345, and the read-back after the save puts that value
    // into g_hardcoreCompleted as well.
    EXPECT_EQ(saved.hardcoreCompleted, 0x2345);
    EXPECT_EQ(g_hardcoreCompleted, 0x2345) << "the read-back takes the stored counters";

    // Clearing state first shows that the values come from the file, not from memory.
    STATUS_ResetState();
    GAME_LoadStatus();
    EXPECT_TRUE(Same(g_status, saved));
    EXPECT_EQ(g_questsCompleted, 23);
    EXPECT_EQ(g_hardcoreCompleted, 0x2345);

    // Saving twice without changes gives the same file.
    std::vector<uint8_t> first = ReadFile();
    GAME_SaveStatus();
    EXPECT_EQ(ReadFile(), first);
    EXPECT_TRUE(Same(g_status, saved));
}

TEST_F(StatusTest, VerboseReportsSuccess) {
    ConsoleVar* v = CON_SetVar(g_console, "cv_verbose", "1");
    cv_verbose = v;
    CON_Reset(g_console); // forget the set's own lines; the node stays valid
    // The number is forced to 1 after the log reset, so only the save's own lines are compared:
    // its OK, then the OK of its read-back load.
    cv_verbose->number = 1.0f;
    GAME_SaveStatus();
    EXPECT_EQ(Log(), (Lines{"GAME_SaveStatus OK.\n", "GAME_LoadStatus OK.\n"}));
}

TEST_F(StatusTest, DamagedFilesAreReportedKeptOutAndReplacedAtTheNextSave) {
    const StatusBlock valid = Filled();
    std::vector<uint8_t> good = Encoded(valid);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<Case> cases = {
        {"empty", {}, "GAME_LoadStatus FAILED, invalid file size\n"},
        {"no checksum (616 bytes)", std::vector<uint8_t>(good.begin(), good.begin() + 616),
         "GAME_LoadStatus FAILED, invalid file size\n"},
        {"one byte long", good, "GAME_LoadStatus FAILED, invalid file size\n"},
    };
    // Case 2 is one byte longer than a valid file.
    cases[2].bytes.push_back(0);
    // Flipping the low bit at these offsets keeps the size right but must fail the checksum; 618
    // lies past the first 616 bytes, the part the no-checksum case keeps.
    for (size_t pos : {size_t(0), size_t(2), size_t(0x254), size_t(615), size_t(618)}) {
        Case c{"changed byte", good, "GAME_LoadStatus FAILED, check sum invalid\n"};
        c.bytes[pos] ^= 0x01;
        cases.push_back(c);
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CON_Reset(g_console);
        // Memory holds distinct values before each load, so the test can see that a failed load
        // leaves all of them unchanged.
        StatusBlock memory = Filled();
        memory.playTimeMs = 4242;
        g_status = memory;
        g_questsCompleted = 9;
        g_hardcoreCompleted = 2;
        WriteFile(c.bytes);

        GAME_LoadStatus();
        // A single line: unlike a missing file, a damaged one does not make the load write a new
        // file.
        EXPECT_EQ(Log(), (Lines{c.message}));
        EXPECT_TRUE(Same(g_status, memory));
        EXPECT_EQ(g_questsCompleted, 9);
        EXPECT_EQ(g_hardcoreCompleted, 2);
        EXPECT_EQ(ReadFile(), c.bytes) << "the damaged file stays until the next save";

        // The next save replaces it with the progress held in memory.
        GAME_SaveStatus();
        STATUS_ResetState();
        CON_Reset(g_console);
        GAME_LoadStatus();
        EXPECT_TRUE(Log().empty());
        EXPECT_EQ(g_status.playTimeMs, 4242);
        EXPECT_EQ(g_questsCompleted, 9);
        EXPECT_EQ(g_hardcoreCompleted, 2);
    }
}

TEST_F(StatusTest, UnwritableFileIsReportedAndNothingIsRead) {
    // The status file now lies in a directory that does not exist, so the save logs one failure
    // and changes neither counter.
    std::snprintf(g_basePath, sizeof(g_basePath), "%s/missing", dir.c_str());
    g_questsCompleted = 5;
    g_status.playTimeMs = 99;
    GAME_SaveStatus();
    EXPECT_EQ(Log(), (Lines{"GAME_SaveStatus FAILED!\n"}));
    EXPECT_EQ(g_questsCompleted, 5);
    EXPECT_EQ(g_status.playTimeMs, 99);

    // At start-up the regeneration fails the same way and stops there.
    CON_Reset(g_console);
    // The failed load tries once to write a new file, and the failed save ends it there with three
    // lines and no retry.
    GAME_LoadStatus();
    EXPECT_EQ(Log(),
              (Lines{"GAME_LoadStatus FAILED!\n", "Generating new file..\n", "GAME_SaveStatus FAILED!\n"}));
}

TEST_F(StatusTest, FileThatCanBeWrittenButNotReadDoesNotLoopForever) {
    // New files come out with no permission bits, owned by an unprivileged
    // user, so the write and rename succeed and the read-back cannot open it.
    const bool root = geteuid() == 0;
    // Root could read the file whatever its mode, so the directory goes to uid 65534 and the
    // filesystem uid switches to it for the file calls.
    if (root) {
        ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    }
    // umask 0777 gives every new file mode 000.
    mode_t oldMask = umask(0777);
    int oldFsuid = root ? setfsuid(65534) : 0;
    // The probe shows whether a file made here really cannot be reopened; if it can, the test
    // skips.
    FILE* probe = fopen((dir + "/probe").c_str(), "wb");
    if (probe) fclose(probe);
    FILE* reread = probe ? fopen((dir + "/probe").c_str(), "rb") : nullptr;
    bool unreadable = probe && !reread;
    if (reread) fclose(reread);

    if (unreadable) {
        GAME_LoadStatus();
        GAME_SaveStatus();
    }
    // The filesystem uid and umask are restored before any skip or check, so later tests run under
    // the usual settings.
    if (root) setfsuid(oldFsuid);
    umask(oldMask);
    if (!unreadable) GTEST_SKIP() << "cannot make an unreadable file here";

    // The file made now cannot be read back: it is kept, not made again.
    EXPECT_EQ(Log(), (Lines{"GAME_LoadStatus FAILED!\n", "Generating new file..\n",
                            "GAME_LoadStatus FAILED, the file cannot be read\n",
                            "GAME_SaveStatus FAILED, 'game.cfg' could not be read and is left as it is\n"}));
}

TEST_F(StatusTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // 17 quests done, then the file cannot be read (permissions, a passing
    // error): the run goes on from nothing in memory and the file stays.
    StatusBlock progress = Filled();
    // 17 quests are on disk; after the failed load the working counter is 0, and the save with 1
    // must not replace the file.
    progress.questsCompleted = 17;
    const std::vector<uint8_t> before = Encoded(progress);
    WriteFile(before);
    {
        // The file is unreadable only inside this block; if that cannot be arranged here, the test
        // skips.
        testsupport::UnreadableScope unreadable(dir, File());
        if (!unreadable.ok()) GTEST_SKIP() << "cannot make an unreadable file here";
        GAME_LoadStatus();
        EXPECT_EQ(g_questsCompleted, 0);
        g_questsCompleted = 1;
        GAME_SaveStatus();
    }
    EXPECT_EQ(Log(), (Lines{"GAME_LoadStatus FAILED, the file cannot be read\n",
                            "GAME_SaveStatus FAILED, 'game.cfg' could not be read and is left as it is\n"}));
    // Read permission is given back so the bytes can be compared with the file written before.
    ASSERT_EQ(chmod(File().c_str(), 0600), 0);
    EXPECT_EQ(ReadFile(), before);
    // The refused save leaves no game.cfg.tmp behind.
    EXPECT_FALSE(testsupport::FileExists(File() + ".tmp"));
}

} // namespace
