// Shared set-up for the score store tests: a temporary base folder that is
// also the working directory, a captured log and helpers that write and read
// score files entry by entry.
#pragma once
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "formats/game_mode.h"
#include "support/temp_files.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace scoretest {

using Lines = std::vector<std::string>;

// Builds a record whose date fields (day 14, week 51, month 12, year 26) match the local time set
// in SetUp, so a default record passes every period filter. Fields not set here keep what
// ScoreRecord_Init gives them.
inline ScoreRecord Rec(const char* name, int32_t score, int32_t timeMs = 1000,
                       uint8_t mode = GAME_MODE_SURVIVAL) {
    ScoreRecord r;
    ScoreRecord_Init(r, 77);
    // snprintf cuts a name that is too long for the field and always terminates it.
    std::snprintf(r.name, sizeof(r.name), "%s", name);
    r.score = score;
    r.timeMs = timeMs;
    r.gameMode = mode;
    r.day = 14;
    r.isoWeek = 51;
    r.month = 12;
    r.year = 26;
    return r;
}

// Joins the fixed-size encoded entries in record order, so record k starts at byte k *
// SCORE_ENTRY_SIZE; an empty list gives an empty file.
inline std::vector<uint8_t> Entries(const std::vector<ScoreRecord>& records) {
    std::vector<uint8_t> out;
    for (const ScoreRecord& r : records) {
        uint8_t e[SCORE_ENTRY_SIZE];
        ScoreEntry_Encode(r, e);
        out.insert(out.end(), e, e + sizeof(e));
    }
    return out;
}

// The records of a file; a damaged entry comes back with an empty name.
inline std::vector<ScoreRecord> Decode(const std::vector<uint8_t>& bytes) {
    std::vector<ScoreRecord> out;
    // Written as at + size <= total so a file shorter than one entry cannot underflow; a partial
    // entry at the end is left out.
    for (size_t at = 0; at + SCORE_ENTRY_SIZE <= bytes.size(); at += SCORE_ENTRY_SIZE) {
        ScoreRecord r;
        if (!ScoreEntry_Decode(bytes.data() + at, r)) r.name[0] = 0;
        out.push_back(r);
    }
    return out;
}

class ScoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before the body runs, so nothing runs in the wrong
        // folder.
        ASSERT_TRUE(tmp.ok());
        ASSERT_NE(getcwd(oldCwd, sizeof(oldCwd)), nullptr);
        // The working directory becomes the temp folder so relative score paths land there; oldCwd
        // is restored in TearDown.
        ASSERT_EQ(chdir(tmp.path().c_str()), 0);
        CFG_ResetState();
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", tmp.path().c_str());
        CON_Reset(g_console);
        // The empty sink keeps console debug text out of the test output.
        CON_SetDebugSink([](const char*) {});
        CON_ForgetCoreVars();
        std::memset(g_weaponUseMs, 0, sizeof(g_weaponUseMs));
        g_questTier = 1;
        g_questNumber = 1;
        g_config.gameMode = GAME_MODE_SURVIVAL;
        // The same date as Rec's default fields, so Rec records count as today, this week, this
        // month and this year.
        g_localTime = {2026, 12, 1, 14, 12, 0, 0, 0};
        SCORE_ResetState();
    }
    void TearDown() override {
        // A failed chdir is only reported, so the rest of the reset still runs.
        if (chdir(oldCwd) != 0) std::perror("chdir");
        CON_SetDebugSink(nullptr);
        CON_ForgetCoreVars();
        std::memset(g_weaponUseMs, 0, sizeof(g_weaponUseMs));
        CFG_ResetState();
        SCORE_ResetState();
        g_basePath[0] = 0;
    }
    // Under the console's lock: a worker may still be printing.
    Lines Log() {
        std::lock_guard<std::recursive_mutex> hold(g_console->lock);
        Lines lines;
        // Reads until CON_GetLogEntry returns null; inserting each entry at the front returns the
        // lines in the reverse of the console's index order.
        for (int i = 0; const char* e = CON_GetLogEntry(g_console, i); ++i)
            lines.insert(lines.begin(), e);
        return lines;
    }
    // Every Write and Read goes through this one folder under the temp directory.
    std::string Folder() { return tmp / "scores4"; }
    std::string File(const char* name) { return Folder() + "/" + name; }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        ::mkdir(Folder().c_str(), 0755);
        ASSERT_TRUE(testsupport::WriteBytes(File(name), bytes));
    }
    std::vector<uint8_t> Read(const char* name) { return testsupport::ReadBytes(File(name)); }
    // Names of the loaded view, in order.
    Lines ViewNames() {
        Lines names;
        // Only the first count slots are part of the view.
        for (int i = 0; i < g_scoreTable.count; ++i)
            names.push_back(g_scoreTable.entries[i].name);
        return names;
    }

    testsupport::TempDir tmp{"scores"};
    // getcwd returns null when the path does not fit here, which SetUp asserts against.
    char oldCwd[4096] = {};
};

} // namespace scoretest
