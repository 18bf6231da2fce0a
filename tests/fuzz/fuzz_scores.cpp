// Score files as outside input. The first byte picks the view (mode, period,
// one score per name, online entries); the rest is the file. Loading must
// give at most 100 entries, each of the view's mode, named within its
// buffer and in the mode's order; a received record found in the file is
// updated in place without changing the file's size.
#include "core/console.h"
#include "core/globals.h"
#include "core/scores.h"
#include "core/settings.h"
#include "platform/plat_fs.h"
#include "tests/support/temp_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const std::string& BaseDir() {
    static testsupport::TempDir dir{"fuzzscores"};
    static bool made = [] {
        ::mkdir((dir.path() + "/scores4").c_str(), 0755);
        CON_SetDebugSink([](const char*) {});
        return true;
    }();
    (void)made;
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string& dir = BaseDir();
    std::snprintf(g_basePath, sizeof(g_basePath), "%s", dir.c_str());
    const uint8_t pick = data[0];
    ++data;
    --size;
    const int modes[4] = {1, 2, 3, 1};
    g_config.gameMode = modes[pick & 3];
    g_config.scorePeriod = static_cast<uint8_t>((pick >> 2) & 3);
    g_config.scoreOnePerName = (pick >> 4) & 1;
    g_config.showOnlineScores = (pick >> 5) & 1;
    g_config.hardcore = (pick >> 6) & 1;
    g_config.selectedList = 0;
    g_config.playerCount = 1;
    g_questTier = 1;
    g_questNumber = 1;
    g_localTime = {2026, 12, 1, 14, 12, 0, 0, 0};

    const std::string path = SCORE_FilePath();
    const std::string native = plat::NativePath(path.c_str());
    plat::WriteFileAtomic(native.c_str(), data, size);
    SCORE_LoadTable();
    const ScoreTable& t = g_scoreTable;
    Check(t.count >= 0 && t.count <= SCORE_TABLE_SIZE);
    int (*order)(const void*, const void*) = g_config.gameMode == 2   ? SCORE_CompareByTimeDesc
                                             : g_config.gameMode == 3 ? SCORE_CompareByTimeAsc
                                                                      : SCORE_CompareByScore;
    for (int i = 0; i < t.count; ++i) {
        Check(std::memchr(t.entries[i].name, 0, SCORE_NAME_SIZE) != nullptr);
        Check(t.entries[i].gameMode == g_config.gameMode);
        if (i > 0) Check(order(&t.entries[i - 1], &t.entries[i]) <= 0);
    }

    // Every valid entry of the file, received, updates in place.
    for (size_t at = 0; at + SCORE_ENTRY_SIZE <= size; at += SCORE_ENTRY_SIZE) {
        ScoreRecord r;
        if (!ScoreEntry_Decode(data + at, r)) continue;
        r.name[SCORE_NAME_SIZE - 1] = 0;
        r.flags = SCORE_FLAG_RECEIVED;
        Check(SCORE_UpdateInFile(path.c_str(), &r));
        std::vector<uint8_t> after;
        Check(plat::ReadWholeFile(native.c_str(), after));
        Check(after.size() == size);
        break;
    }
    CON_Reset(g_console);
    return 0;
}
