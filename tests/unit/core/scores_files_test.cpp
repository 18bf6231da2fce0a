/*
 * Tests how score files are named, written, read and updated. SCORE_FilePath builds a path from
 * the mode, quest tier and number, hardcore switch, player count and selected list. The save
 * functions finalise a record and append it. The loader skips damaged entries, and received
 * records update their local entry in place. Each test starts from ScoreTest's temporary base
 * folder and checks the results through the decoded file bytes, the loaded view's names and the
 * console log. The With variants run on a ScoreWork of copies, and the last test shows that they
 * leave every shared global as it was.
 */
#include "unit/core/scores_fixture.h"

#include "frontend/state_setup.h"

namespace {

using namespace scoretest;

class ScoreFiles : public ScoreTest {};

TEST_F(ScoreFiles, FileByModeQuestHardcorePlayersAndList) {
    std::strcpy(g_config.listNames[1], "Friends");
    std::strcpy(g_config.listNames[2], "..\\..\\up/and");
    std::strcpy(g_config.listNames[3], "c:\x01..x");
    const std::string base = tmp.path() + "\\scores4\\";
    struct Case {
        int mode, players, hardcore, tier, number, list;
        std::string want;
        const char* log; // logged line, or null
    } cases[] = {
        {GAME_MODE_SURVIVAL, 1, 0, 1, 1, 0, base + "survival.hi", nullptr},
        {GAME_MODE_RUSH, 1, 1, 1, 1, 0, base + "rush.hi", nullptr},
        {GAME_MODE_SURVIVAL, 2, 0, 1, 1, 1, base + "survival_2.hiFriends", "Opening named cache '%s'\n"},
        {GAME_MODE_QUESTS, 1, 0, 2, 5, 0, base + "questhc2_5.hi", nullptr},
        {GAME_MODE_QUESTS, 2, 1, 2, 5, 0, base + "quest2_5_2.hi", nullptr},
        {GAME_MODE_TYPO, 1, 0, 1, 1, 0, "scores4\\unknown.hi", nullptr},
        {GAME_MODE_TUTORIAL, 2, 0, 1, 1, 0, "scores4\\unknown_2.hi", nullptr},
        // A list name never leaves the folder.
        {GAME_MODE_RUSH, 1, 0, 1, 1, 2, base + "rush.hi______up_and", "Opening named cache '%s'\n"},
        {GAME_MODE_RUSH, 1, 0, 1, 1, 3, base + "rush.hic____x", "Opening named cache '%s'\n"},
    };
    for (const Case& c : cases) {
        CON_Reset(g_console);
        g_config.gameMode = c.mode;
        g_config.playerCount = c.players;
        g_config.hardcore = static_cast<uint8_t>(c.hardcore);
        g_config.selectedList = c.list;
        g_questTier = c.tier;
        g_questNumber = c.number;
        EXPECT_EQ(SCORE_FilePath(), c.want);
        char line[600];
        // With no log line expected, the format is empty, and so is line; otherwise %s takes the
        // expected path.
        std::snprintf(line, sizeof(line), c.log ? c.log : "", c.want.c_str());
        EXPECT_EQ(Log(), c.log ? Lines{line} : Lines{}) << c.want;
    }
    // cv_verbose pointing at a variable set to 1 makes even the relative Typo path log an
    // "Opening" line.
    ConsoleVar verbose = {};
    verbose.number = 1;
    cv_verbose = &verbose;
    CON_Reset(g_console);
    g_config.gameMode = GAME_MODE_TYPO;
    g_config.selectedList = 0;
    g_config.playerCount = 1;
    SCORE_FilePath();
    EXPECT_EQ(Log(), Lines{"Opening 'scores4\\unknown.hi'\n"});
}

TEST_F(ScoreFiles, SaveCurrentFinalisesTrimsDatesAndAppends) {
    g_config.hardcore = 1;
    // Weapons 7 and 9 tie at 900 ms, ahead of weapon 3's 500.
    g_weaponUseMs[3] = 500;
    g_weaponUseMs[7] = 900;
    g_weaponUseMs[9] = 900;
    // The trailing blanks are trimmed away, leaving "Wren".
    std::strcpy(g_currentScore.name, "Wren  ");
    g_currentScore.score = 4321;
    g_currentScore.timeMs = 60000;
    g_currentScore.flags = SCORE_FLAG_RECEIVED; // finalising clears it
    // The main sequence and a separate state both seeded with 99 let the test predict each id:
    // every save draws once and adds 784.
    CRT_Srand(99);
    RandState expect{99};
    SCORE_SaveCurrent();
    // Saved twice, so the second append draws the next id and the file holds two records.
    SCORE_SaveCurrent();

    std::vector<ScoreRecord> stored = Decode(Read("survival.hi"));
    ASSERT_EQ(stored.size(), 2u);
    const ScoreRecord& r = stored[0];
    EXPECT_STREQ(r.name, "Wren");
    EXPECT_EQ(r.score, 4321);
    EXPECT_EQ(r.gameMode, GAME_MODE_SURVIVAL);
    EXPECT_EQ(r.weaponId, 7); // ties keep the lower id
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.hardcoreMark, 'u');
    EXPECT_EQ(r.randomId, RAND_Next(expect) + 784);
    EXPECT_EQ(stored[1].randomId, RAND_Next(expect) + 784);
    // The date comes from the local time taken at the write.
    EXPECT_NE(r.day, 0);
    EXPECT_EQ(r.day, g_localTime.day);
    EXPECT_EQ(r.month, g_localTime.month);
    // The year is stored as an offset from 2000.
    EXPECT_EQ(r.year, g_localTime.year - 2000);
    EXPECT_EQ(r.isoWeek, SCORE_IsoWeek(g_localTime.year, g_localTime.month, g_localTime.day));
    EXPECT_TRUE(Log().empty());

    // A set date is kept; an all-blank name keeps its first blank; no weapon time gives weapon 1.
    std::memset(g_weaponUseMs, 0, sizeof(g_weaponUseMs));
    ScoreRecord dated = Rec("   ", 5);
    dated.day = 3;
    dated.month = 4;
    dated.year = 21;
    SCORE_Save(&dated);
    ScoreRecord last = Decode(Read("survival.hi")).back();
    EXPECT_STREQ(last.name, " ");
    EXPECT_EQ(last.day, 3);
    EXPECT_EQ(last.year, 21);
    // Checked on g_currentScore: with the times cleared, saving dated left the current score's
    // weapon at 1.
    EXPECT_EQ(g_currentScore.weaponId, 1);
}

TEST_F(ScoreFiles, TypoScoresGoBelowTheWorkingDirectoryOthersBelowTheBase) {
    testsupport::TempDir elsewhere{"scorecwd"};
    // Typo scores follow the working directory, so moving it shows where they land.
    ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
    g_config.gameMode = GAME_MODE_TYPO;
    SCORE_SaveCurrent();
    g_config.gameMode = GAME_MODE_RUSH;
    SCORE_SaveCurrent();
    EXPECT_EQ(Decode(testsupport::ReadBytes(elsewhere / "scores4/unknown.hi")).size(), 1u);
    EXPECT_EQ(Decode(Read("rush.hi")).size(), 1u);
    EXPECT_TRUE(Read("unknown.hi").empty());
}

TEST_F(ScoreFiles, DamagedEntriesAreSkippedAndTheRestIsRead) {
    ScoreRecord longName = Rec("", 30);
    std::memset(longName.name, 'N', sizeof(longName.name)); // no NUL at all
    std::vector<uint8_t> bytes = Entries({Rec("Ana", 10), longName, Rec("Bo", 20), Rec("Cy", 5)});
    bytes[SCORE_ENTRY_SIZE + 40] ^= 0x10;     // the long name's mode byte
    bytes[3 * SCORE_ENTRY_SIZE + 72] ^= 0x01; // Cy's checksum
    bytes.insert(bytes.end(), 50, 0xAB);      // an unfinished entry at the end
    Write("survival.hi", bytes);
    SCORE_LoadTable();
    // The long name and Cy fail their checksums, and the 50 trailing bytes are too few for an
    // entry. Only Ana and Bo remain, highest score first.
    EXPECT_EQ(ViewNames(), (Lines{"Bo", "Ana"}));
    // The warning prints the unterminated name as 31 characters.
    EXPECT_EQ(Log(), (Lines{"WARN: checksum failure on score by " + std::string(31, 'N') + "\n",
                            "WARN: checksum failure on score by Cy\n"}));

    // A record whose checksum holds but whose name fills all 32 bytes is ended too.
    Write("survival.hi", Entries({longName}));
    SCORE_LoadTable();
    ASSERT_EQ(g_scoreTable.count, 1);
    EXPECT_EQ(std::string(g_scoreTable.entries[0].name), std::string(31, 'N'));
}

TEST_F(ScoreFiles, AppendAfterAnUnfinishedEntryStaysReadable) {
    std::vector<uint8_t> bytes = Entries({Rec("Ana", 10)});
    // 30 stray bytes, fewer than one entry, after Ana.
    bytes.insert(bytes.end(), 30, 0x11);
    Write("survival.hi", bytes);
    ScoreRecord r = Rec("Bo", 20);
    SCORE_Save(&r);
    // Exactly two whole entries: the stray bytes are gone and Bo follows Ana directly.
    EXPECT_EQ(Read("survival.hi").size(), 2 * SCORE_ENTRY_SIZE);
    SCORE_LoadTable();
    EXPECT_EQ(ViewNames(), (Lines{"Bo", "Ana"}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(ScoreFiles, ReceivedRecordUpdatesItsLocalEntryOnce) {
    ScoreRecord local = Rec("Ana", 500, 9000);
    local.shots = 40;
    local.hits = 30;
    local.frags = 20;
    Write("survival.hi", Entries({Rec("Zed", 1), local}));
    ScoreRecord received = local;
    received.flags = SCORE_FLAG_RECEIVED;
    received.randomId = 123;
    // Matched on name and counts: the stored entry becomes confirmed and takes id 123, and the
    // caller's record is set to confirmed too.
    SCORE_Save(&received);
    std::vector<uint8_t> once = Read("survival.hi");
    std::vector<ScoreRecord> stored = Decode(once);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].flags, SCORE_FLAG_CONFIRMED);
    EXPECT_EQ(stored[1].randomId, 123);
    EXPECT_EQ(received.flags, SCORE_FLAG_CONFIRMED);

    ScoreRecord again = local;
    again.flags = SCORE_FLAG_RECEIVED;
    again.randomId = 456;
    SCORE_Save(&again);
    // Once the entry is confirmed, a second received copy, even with id 456, changes no byte.
    EXPECT_EQ(Read("survival.hi"), once);

    // Another name, or another count, is a different score: appended as received.
    ScoreRecord other = local;
    other.flags = SCORE_FLAG_RECEIVED;
    other.hits = 31;
    SCORE_Save(&other);
    stored = Decode(Read("survival.hi"));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].flags, SCORE_FLAG_RECEIVED);
    EXPECT_EQ(stored[2].hits, 31);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ScoreFiles, UpdateInFileCases) {
    ScoreRecord prior = Rec("Ana", 500);
    prior.flags = SCORE_FLAG_RECEIVED;
    Write("survival.hi", Entries({prior}));
    std::string path = tmp.path() + "\\scores4\\survival.hi";
    ScoreRecord rec = prior;
    rec.reserved = 0x1234;
    // A match with an entry already marked received is rewritten with rec as given, reserved
    // 0x1234 included, and rec stays received.
    EXPECT_TRUE(SCORE_UpdateInFile(path.c_str(), &rec));
    EXPECT_EQ(rec.flags, SCORE_FLAG_RECEIVED); // an earlier received entry is rewritten as it comes
    EXPECT_EQ(Decode(Read("survival.hi"))[0].reserved, 0x1234u);
    ScoreRecord missing = Rec("Nobody", 1);
    // An unmatched record and a missing file both return false.
    EXPECT_FALSE(SCORE_UpdateInFile(path.c_str(), &missing));
    EXPECT_FALSE(SCORE_UpdateInFile((tmp.path() + "\\scores4\\none.hi").c_str(), &rec));
}

TEST_F(ScoreFiles, FailedSavesAreReported) {
    ::mkdir(Folder().c_str(), 0755);
    ::mkdir(File("survival.hi").c_str(), 0755); // a folder where the file should be
    // The folder in the file's place makes the save fail and log one line; the null record logs
    // its own.
    SCORE_SaveCurrent();
    SCORE_Save(nullptr);
    EXPECT_EQ(Log(),
              (Lines{"Unable to save score: disk full or file in use?\n", "UNEXPECTED: sc is null!\n"}));
}

TEST_F(ScoreFiles, ReadAndWriteEntryThroughAFile) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ScoreRecord a = Rec("Ana", 10);
    a.day = 0;
    ASSERT_TRUE(SCORE_WriteEntry(&a, f));
    EXPECT_EQ(a.day, g_localTime.day); // filled in the caller's record
    std::rewind(f);
    ScoreRecord back;
    // On success the buffer passed in is returned.
    EXPECT_EQ(SCORE_ReadEntry(&back, f), &back);
    // Every byte round-trips, including the day that was filled in on write.
    EXPECT_EQ(std::memcmp(&back, &a, sizeof(a)), 0);
    EXPECT_EQ(SCORE_ReadEntry(&back, f), nullptr); // end of file, no message
    std::fclose(f);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ScoreFiles, StartUpWiresTheNameTheReloadAndTheTime) {
    SCORE_Init();
    // The player name setting and the current record share one buffer.
    EXPECT_EQ(g_configLinks.playerName, g_currentScore.name);
    EXPECT_STREQ(g_currentScore.name, "Ostrel");
    Write("survival.hi", Entries({Rec("Ana", 10)}));
    STATE_ReloadScores(); // what entering the high scores does
    EXPECT_EQ(ViewNames(), Lines{"Ana"});
}

TEST_F(ScoreFiles, WorkerCopiesLeaveTheSharedStateAlone) {
    Write("survival.hi", Entries({Rec("Ana", 10), Rec("Bo", 20)}));
    SCORE_LoadTable();
    const ScoreTable sharedTable = g_scoreTable;
    const ScoreRecord sharedCurrent = g_currentScore;
    const LocalTime sharedTime = g_localTime;
    CRT_Srand(5);
    const uint32_t mainRand = CRT_MainRandState().state;

    ScoreTable table = {};
    ScoreRecord current = g_currentScore;
    RandState rand{42};
    LocalTime clock = g_localTime;
    // The With functions use these copies of the view, table, current record, random state and
    // clock instead of the globals.
    ScoreWork work{SCORE_CurrentView(), &table, &current, &rand, &clock};
    ScoreRecord received = Rec("Cy", 30);
    received.flags = SCORE_FLAG_RECEIVED;
    SCORE_SaveWith(work, &received);
    // With online records shown, the received Cy at 30 loads and tops the table.
    work.view.showOnline = 1;
    SCORE_LoadTableWith(work);

    EXPECT_EQ(table.count, 3);
    EXPECT_STREQ(table.entries[0].name, "Cy");
    EXPECT_EQ(current.gameMode, GAME_MODE_SURVIVAL); // the worker's copy was finalised
    EXPECT_EQ(std::memcmp(&g_scoreTable, &sharedTable, sizeof(sharedTable)), 0);
    EXPECT_EQ(std::memcmp(&g_currentScore, &sharedCurrent, sizeof(sharedCurrent)), 0);
    EXPECT_EQ(std::memcmp(&g_localTime, &sharedTime, sizeof(sharedTime)), 0);
    // Compared with the value right after seeding 5, so only the worker's state 42 was drawn from.
    EXPECT_EQ(CRT_MainRandState().state, mainRand);
}

} // namespace
