/*
 * Loads, saves and finalises high-score records for one score view, working either on the main
 * thread's shared table and current record or on a worker's own copies passed in a ScoreWork.
 * SCORE_FilePathFor turns a view into a file path. Loading reads every whole entry, drops damaged
 * ones and those the view filters out, fills at most 100 slots, sorts them by the mode's order and
 * marks the best received entries. Saving trims the name and finalises the work's current record,
 * then, under g_fileLock, either rewrites the stored match of a received record or appends a new
 * entry. The wrappers without "With" build their ScoreWork from the globals on each call.
 */
#include "core/scores.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/settings.h"
#include "formats/game_mode.h"
#include "platform/plat_fs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

ScoreRecord g_currentScore = {};
ScoreTable g_scoreTable = {};
int32_t g_playerNameLength = 0;

namespace {

// Weapon ids scanned when finalising: id 0 is never picked, ids 1..63 are.
constexpr int kWeaponIds = 64;
// Signed copy of the entry size, used for fseek offsets and for file-size arithmetic.
constexpr long kEntrySize = static_cast<long>(SCORE_ENTRY_SIZE);

// Reads and writes of score files by the main thread and the online worker
// never interleave.
std::mutex g_fileLock;

// Verbose logging is on only when the console variable exists and is nonzero.
bool Verbose() {
    return cv_verbose && cv_verbose->number != 0.0f;
}

// A worker's own RandState keeps its draws off the main sequence; without one, the main thread's
// sequence advances.
int Draw(ScoreWork& work) {
    return work.rand ? RAND_Next(*work.rand) : CRT_Rand();
}

// Every fresh record is initialised with a masked draw, so each one consumes exactly one draw from
// the chosen sequence.
void NewRecord(ScoreWork& work, ScoreRecord& record) {
    ScoreRecord_Init(record, Draw(work) & 0xFEE050F);
}

// Stored years are offsets from 2000 kept in one byte: 2024 is stored as 24, and PassesFilters
// compares against the same byte.
uint8_t YearByte(int year) {
    return static_cast<uint8_t>(year - 2000);
}

// End covers both the end of the file and a short read; callers skip Damaged entries and go on
// reading.
enum class ReadResult { End, Damaged, Ok };

ReadResult ReadEntryFrom(FILE* file, ScoreRecord& out) {
    uint8_t entry[SCORE_ENTRY_SIZE];
    // A trailing piece shorter than an entry was never a whole entry.
    if (std::fread(entry, 1, sizeof(entry), file) != sizeof(entry)) return ReadResult::End;
    // The decoded record is kept even when the checksum fails, so the warning below can print the
    // name it holds.
    bool ok = ScoreEntry_Decode(entry, out);
    // Names from a file are ended here whatever the file holds.
    out.name[SCORE_NAME_SIZE - 1] = 0;
    if (!ok) {
        CON_Printf(g_console, "WARN: checksum failure on score by %s\n", out.name);
        return ReadResult::Damaged;
    }
    return ReadResult::Ok;
}

// The clock is read on every write and handed back through `clock`. A record with day 0 counts as
// undated and gets today's day, month, year byte and ISO week; a record that already has a date
// keeps it.
bool WriteEntryTo(ScoreRecord& record, FILE* file, LocalTime* clock) {
    LocalTime now = GAME_GetLocalTime();
    if (clock) *clock = now;
    if (record.day == 0) {
        record.day = static_cast<uint8_t>(now.day);
        record.month = static_cast<uint8_t>(now.month);
        record.year = YearByte(now.year);
        record.isoWeek = static_cast<uint8_t>(SCORE_IsoWeek(now.year, now.month, now.day));
    }
    uint8_t entry[SCORE_ENTRY_SIZE];
    ScoreEntry_Encode(record, entry);
    return std::fwrite(entry, 1, sizeof(entry), file) == sizeof(entry);
}

using Compare = int (*)(const void*, const void*);

// Rush ranks longer times first, Quests ranks shorter times first with zero last, and every other
// mode ranks higher scores first.
Compare ModeOrder(int gameMode) {
    if (gameMode == GAME_MODE_RUSH) return &SCORE_CompareByTimeDesc;
    if (gameMode == GAME_MODE_QUESTS) return &SCORE_CompareByTimeAsc;
    return &SCORE_CompareByScore;
}

// An entry is kept when its mode matches. For quests, a Hardcore view takes only entries with the
// Hardcore mark and a normal view only mark 0. Received entries that are not confirmed are hidden
// unless online scores are shown. Finally, the period must match today's month, ISO week or day
// within the current year byte.
bool PassesFilters(const ScoreView& view, const ScoreRecord& r, const LocalTime& now, int week) {
    if (r.gameMode != view.gameMode) return false;
    if (view.gameMode == GAME_MODE_QUESTS) {
        if (view.hardcore ? r.hardcoreMark != SCORE_HARDCORE_MARK : r.hardcoreMark != 0) return false;
    }
    if (!view.showOnline && (r.flags & SCORE_FLAG_RECEIVED) && !(r.flags & SCORE_FLAG_CONFIRMED))
        return false;
    const uint8_t year = YearByte(now.year);
    switch (view.period) {
    case 1:
        return r.month == now.month && r.year == year;
    case 2:
        return r.isoWeek == week && r.year == year;
    case 3:
        return r.day == now.day && r.month == now.month && r.year == year;
    // Period 0, and any value above 3, keeps every date.
    default:
        return true;
    }
}

// With onePerName, a later entry for a name already in the view replaces it outright, whatever its
// rank, so the file's last entry for each name wins.
void AddToView(const ScoreView& view, ScoreTable& table, const ScoreRecord& r) {
    if (view.onePerName) {
        for (int i = 0; i < table.count; ++i) {
            if (std::strcmp(table.entries[i].name, r.name) == 0) {
                table.entries[i] = r;
                return;
            }
        }
    }
    if (table.count < SCORE_TABLE_SIZE) {
        table.entries[table.count++] = r;
        return;
    }
    // A full view keeps the best 100 by the mode's order: the entry replaces
    // the one that ranks last, and only when it ranks before it.
    Compare order = ModeOrder(view.gameMode);
    // The scan keeps the earliest of tied last entries. Example for scores: when the weakest score
    // is 50, an entry of 60 replaces it but an entry of 50 does not, because a tie does not rank
    // before.
    int last = 0;
    for (int i = 1; i < SCORE_TABLE_SIZE; ++i)
        if (order(&table.entries[i], &table.entries[last]) > 0) last = i;
    if (order(&r, &table.entries[last]) < 0) table.entries[last] = r;
}

// With a named list, every received entry is marked. Otherwise only the best received entry of
// each name is marked: the first occurrence of a name searches the later ones for its best,
// comparing time for Rush and score for every other mode, and later occurrences of that name are
// skipped.
void MarkBestOnline(const ScoreView& view, ScoreTable& table) {
    ScoreRecord* e = table.entries;
    const int n = table.count;
    if (view.selectedList != 0) {
        for (int i = 0; i < n; ++i)
            if (e[i].flags & SCORE_FLAG_RECEIVED) e[i].flags |= SCORE_FLAG_BEST_ONLINE;
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (!(e[i].flags & SCORE_FLAG_RECEIVED)) continue;
        // The scan stops at the first earlier received entry with the same name, because that
        // name's group has already been handled.
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j)
            seen = (e[j].flags & SCORE_FLAG_RECEIVED) && std::strcmp(e[j].name, e[i].name) == 0;
        if (seen) continue;
        int best = i;
        for (int j = i + 1; j < n; ++j) {
            if (!(e[j].flags & SCORE_FLAG_RECEIVED) || std::strcmp(e[j].name, e[i].name) != 0) continue;
            // Ties keep the earlier entry in table order.
            bool better = e[best].gameMode == GAME_MODE_RUSH ? e[j].timeMs > e[best].timeMs
                                                             : e[j].score > e[best].score;
            if (better) best = j;
        }
        e[best].flags |= SCORE_FLAG_BEST_ONLINE;
    }
}

// The folder that holds `path` (scores4 under the base, or in the working
// directory); an existing folder is fine.
void MakeScoreFolder(const std::string& path) {
    // Paths use backslashes, and only the part before the last one is created, after conversion to
    // the native form. No backslash, or one at position 0, means there is no folder to make.
    size_t cut = path.find_last_of('\\');
    if (cut == std::string::npos || cut == 0) return;
    std::string folder = plat::NativePath(path.substr(0, cut).c_str());
    ::mkdir(folder.c_str(), 0755);
}

// Scans from the start for the first readable entry that is the same score as `record`, skipping
// damaged ones. Returns false when there is no match or the file cannot be opened for update. A
// stored entry that is already confirmed is left alone but still counts as found.
bool UpdateInFileWith(const char* path, ScoreRecord& record, ScoreWork& work) {
    FILE* f = plat::OpenFile(path, "r+b");
    if (!f) return false;
    ScoreRecord stored;
    // The scratch record takes one draw, as every fresh record does.
    NewRecord(work, stored);
    for (;;) {
        ReadResult r = ReadEntryFrom(f, stored);
        if (r == ReadResult::End) {
            std::fclose(f);
            return false;
        }
        if (r == ReadResult::Ok && SCORE_SameScore(&stored, &record)) break;
    }
    if (!(stored.flags & SCORE_FLAG_CONFIRMED)) {
        // A stored entry with no flags at all turns the record into a confirmed one before
        // overwriting; any other unconfirmed entry is overwritten with the record's flags as they
        // are.
        if (stored.flags == 0) record.flags = SCORE_FLAG_CONFIRMED;
        // The read left the position just after the match, so stepping back one entry puts the
        // write over it; the flush makes a failure show up here rather than at close.
        bool ok = std::fseek(f, -kEntrySize, SEEK_CUR) == 0 && WriteEntryTo(record, f, work.localTime) &&
                  std::fflush(f) == 0;
        if (!ok) CON_Printf(g_console, "Unable to save score: disk full or file in use?\n");
    }
    std::fclose(f);
    return true;
}

// Append mode sends every write to the end whatever the position, so the seek below only serves to
// measure the size.
void AppendEntry(const std::string& path, ScoreRecord& record, LocalTime* clock) {
    FILE* f = plat::OpenFile(path.c_str(), "ab");
    if (!f) {
        CON_Printf(g_console, "Unable to save score: disk full or file in use?\n");
        return;
    }
    // Entries are read from the start in steps of one entry: a piece left by
    // an earlier failed write would shift every later entry, so it goes, and
    // so does the rest of an entry this write could not finish.
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = size >= 0;
    // Example: a file of three entries plus a few extra bytes is cut back to three entries before
    // the new entry goes after them.
    long whole = ok ? size - size % kEntrySize : 0;
    if (ok && whole != size) ok = ::ftruncate(fileno(f), whole) == 0;
    if (ok) ok = WriteEntryTo(record, f, clock) && std::fflush(f) == 0;
    if (!ok) {
        // After a failed write, the file is cut back to the last whole entry, dropping any part
        // this write left behind; when the size could not be read, there is nothing to cut back
        // to.
        if (size >= 0) {
            std::clearerr(f);
            bool restored = ::ftruncate(fileno(f), whole) == 0;
            (void)restored; // the message below is all that is left to do
        }
        CON_Printf(g_console, "Unable to save score: disk full or file in use?\n");
    }
    std::fclose(f);
}

// Per-thread storage for SCORE_FilePath, so the returned pointer stays valid until the same thread
// calls it again.
thread_local std::string t_path;

} // namespace

// Example: "a/../b" becomes "a____b": the slash changes first, then both dots in one step, then
// the second slash. A lone dot stays.
void SCORE_CleanListName(char* name) {
    if (!name) return;
    for (char* c = name; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < 0x20 || u == 0x7f || *c == '/' || *c == '\\' || *c == ':') *c = '_';
        if (c[0] == '.' && c[1] == '.') c[0] = c[1] = '_';
    }
}

// The view is returned by value, so later changes to the settings do not alter a view already
// handed out.
ScoreView SCORE_CurrentView() {
    ScoreView v = {};
    v.gameMode = g_config.gameMode;
    v.playerCount = g_config.playerCount;
    v.questTier = g_questTier;
    v.questNumber = g_questNumber;
    v.period = g_config.scorePeriod;
    v.onePerName = g_config.scoreOnePerName;
    v.hardcore = g_config.hardcore;
    v.showOnline = g_config.showOnlineScores;
    // An index outside the list slots selects no list.
    int n = g_config.selectedList;
    // The copy holds at most CONFIG_LIST_NAME-1 characters and is always ended; with no list
    // selected, the name stays empty from the zeroed view.
    v.selectedList = n > 0 && n < CONFIG_LISTS ? n : 0;
    if (v.selectedList) {
        size_t len = strnlen(g_config.listNames[n], CONFIG_LIST_NAME - 1);
        std::memcpy(v.listName, g_config.listNames[n], len);
        v.listName[len] = 0;
    }
    return v;
}

ScoreWork SCORE_MainWork() {
    return ScoreWork{SCORE_CurrentView(), &g_scoreTable, &g_currentScore, nullptr, &g_localTime};
}

// Modes numbered from Survival to Quests go through GAME_MakePath, and any other mode stays
// relative to the working directory. Example: "scores4\survival.hi" with two players becomes
// "scores4\survival_2.hi", because "_2" goes in before the last three characters; a list named "x"
// then makes it end in "survival_2.hix".
std::string SCORE_FilePathFor(const ScoreView& view) {
    char name[64];
    switch (view.gameMode) {
    case GAME_MODE_RUSH:
        std::snprintf(name, sizeof(name), "scores4\\rush.hi");
        break;
    case GAME_MODE_SURVIVAL:
        std::snprintf(name, sizeof(name), "scores4\\survival.hi");
        break;
    case GAME_MODE_QUESTS:
        // The "questhc" files hold the normal scores, the "quest" files the Hardcore ones.
        std::snprintf(name, sizeof(name),
                      view.hardcore ? "scores4\\quest%d_%d.hi" : "scores4\\questhc%d_%d.hi", view.questTier,
                      view.questNumber);
        break;
    default:
        std::snprintf(name, sizeof(name), "scores4\\unknown.hi");
        break;
    }
    std::string path = view.gameMode >= GAME_MODE_SURVIVAL && view.gameMode <= GAME_MODE_QUESTS
                           ? GAME_MakePath(name)
                           : std::string(name);
    if (view.playerCount == 2) path.insert(path.size() - 3, "_2");
    if (view.selectedList != 0) {
        // The list name is typed by the player: it may name the file, never a folder.
        char list[CONFIG_LIST_NAME];
        // The copy is ended at its last byte before cleaning, so a view name without an ending
        // cannot run past the buffer.
        std::memcpy(list, view.listName, sizeof(list));
        list[CONFIG_LIST_NAME - 1] = 0;
        SCORE_CleanListName(list);
        path += list;
        CON_Printf(g_console, "Opening named cache '%s'\n", path.c_str());
    } else if (Verbose()) {
        CON_Printf(g_console, "Opening '%s'\n", path.c_str());
    }
    return path;
}

const char* SCORE_FilePath() {
    t_path = SCORE_FilePathFor(SCORE_CurrentView());
    return t_path.c_str();
}

// Resets every slot and the count first, so a missing file leaves an empty table. Dates are
// filtered against the work's clock when it has one, otherwise against the current local time.
void SCORE_LoadTableWith(ScoreWork& work) {
    ScoreTable& table = *work.table;
    const ScoreView& view = work.view;
    ScoreRecord entry;
    // Each fresh record takes a draw, so every load advances the chosen sequence by 101 draws
    // before any reading.
    NewRecord(work, entry);
    for (ScoreRecord& slot : table.entries)
        NewRecord(work, slot);
    table.count = 0;

    std::string path = SCORE_FilePathFor(view);
    std::lock_guard<std::mutex> lock(g_fileLock);
    FILE* f = plat::OpenFile(path.c_str(), "rb");
    if (!f) return;
    const LocalTime now = work.localTime ? *work.localTime : GAME_GetLocalTime();
    const int week = SCORE_IsoWeek(now.year, now.month, now.day);
    for (;;) {
        ReadResult r = ReadEntryFrom(f, entry);
        if (r == ReadResult::End) break;
        if (r == ReadResult::Damaged) continue;
        // The best-online flag is recomputed after sorting, so any stored copy of it is dropped
        // here.
        entry.flags &= static_cast<uint8_t>(~SCORE_FLAG_BEST_ONLINE);
        if (!PassesFilters(view, entry, now, week)) continue;
        AddToView(view, table, entry);
    }
    std::fclose(f);

    // Only the loaded entries are ordered: the empty slots stay behind them
    // even when a file holds negative times or scores.
    Compare order = ModeOrder(view.gameMode);
    // The stable sort keeps file order among equal entries, so the earlier-saved of two equal
    // entries ranks first.
    std::stable_sort(table.entries, table.entries + table.count,
                     [order](const ScoreRecord& a, const ScoreRecord& b) { return order(&a, &b) < 0; });
    MarkBestOnline(view, table);
}

void SCORE_LoadTable() {
    ScoreWork work = SCORE_MainWork();
    SCORE_LoadTableWith(work);
}

void SCORE_Reload() {
    SCORE_LoadTable();
}

// Stamps the view's mode and quest onto the work's current record, clears its flags and sets the
// Hardcore mark from the view. The random id is a draw plus a fixed offset, so it lies in
// 784..33551. The weapon is the id from 1 to 63 with the most use time, with ties going to the
// lower id.
void SCORE_FinalizeWith(ScoreWork& work) {
    ScoreRecord& r = *work.current;
    const ScoreView& view = work.view;
    r.gameMode = static_cast<uint8_t>(view.gameMode);
    r.questTier = static_cast<uint8_t>(view.questTier);
    r.questNumber = static_cast<uint8_t>(view.questNumber);
    int weapon = 1;
    for (int id = 2; id < kWeaponIds; ++id)
        if (g_weaponUseMs[id] > g_weaponUseMs[weapon]) weapon = id;
    r.weaponId = static_cast<uint8_t>(weapon);
    r.flags = 0;
    r.randomId = Draw(work) + 784;
    r.hardcoreMark = view.hardcore ? SCORE_HARDCORE_MARK : 0;
}

void SCORE_FinalizeCurrent() {
    ScoreWork work = SCORE_MainWork();
    SCORE_FinalizeWith(work);
}

void SCORE_SaveWith(ScoreWork& work, ScoreRecord* record) {
    std::string path = SCORE_FilePathFor(work.view);
    if (!record) {
        CON_Printf(g_console, "UNEXPECTED: sc is null!\n");
        return;
    }
    record->name[SCORE_NAME_SIZE - 1] = 0;
    // Trailing spaces are trimmed, but a name is never cut below one character: "a  " becomes "a",
    // while "  " becomes " ".
    for (size_t len = std::strlen(record->name); len > 1 && record->name[len - 1] == ' ';)
        record->name[--len] = 0;
    // The folder is made outside the lock; a folder that already exists is fine.
    MakeScoreFolder(path);
    SCORE_FinalizeWith(work);

    std::lock_guard<std::mutex> lock(g_fileLock);
    // A received record first tries to rewrite its stored match, and is appended only when there
    // is no match or the file cannot be opened; every other record is appended.
    if ((record->flags & SCORE_FLAG_RECEIVED) && UpdateInFileWith(path.c_str(), *record, work)) return;
    AppendEntry(path, *record, work.localTime);
}

void SCORE_Save(ScoreRecord* record) {
    ScoreWork work = SCORE_MainWork();
    SCORE_SaveWith(work, record);
}

void SCORE_SaveCurrent() {
    SCORE_Save(&g_currentScore);
}

// Walks the loaded entries until the first one the current record beats; a tie yields, so the
// current record ranks after an equal entry. Example for scores: entries 90, 80, 80, 70 and a
// current 80 give rank 3.
int SCORE_RankOfCurrent() {
    const ScoreTable& t = g_scoreTable;
    const ScoreRecord& cur = g_currentScore;
    // The count is clamped, so a damaged count cannot index past the table.
    const int n = std::clamp(t.count, 0, SCORE_TABLE_SIZE);
    const int mode = g_config.gameMode;
    for (int i = 0; i < n; ++i) {
        const ScoreRecord& e = t.entries[i];
        bool yields = mode == GAME_MODE_RUSH     ? e.timeMs >= cur.timeMs
                      : mode == GAME_MODE_QUESTS ? e.timeMs <= cur.timeMs
                                                 : e.score >= cur.score;
        if (!yields) return i;
    }
    return n;
}

// Survival below 300000 points and Rush below 30000 ms pass outright; above those, ratios per
// time, frag and shot are bounded. Example: 400000 Survival points in 100000 ms gives 400 per 100
// ms, which is above 320, so the record fails. Quests need at least 1 ms, and other modes pass.
bool SCORE_IsPlausible(const ScoreRecord* record) {
    if (!record) return false;
    const double score = record->score, time = record->timeMs;
    const double frags = record->frags, shots = record->shots;
    switch (record->gameMode) {
    case GAME_MODE_SURVIVAL:
        if (record->score < 300000) return true;
        return !(record->score > 8000000 || score * 100.0 / time > 320.0 || score / frags > 800.0 ||
                 score / shots > 500.0);
    case GAME_MODE_RUSH:
        if (record->timeMs < 30000) return true;
        return !(score * 100.0 / time > 90.0 || score / shots > 100.0);
    case GAME_MODE_QUESTS:
        return record->timeMs >= 1;
    case GAME_MODE_TYPO:
        return !(score * 1000.0 / time > 0.7);
    default:
        return true;
    }
}

// A damaged entry also returns null, but the file position has already moved past it.
ScoreRecord* SCORE_ReadEntry(ScoreRecord* out, FILE* file) {
    if (!out || !file) return nullptr;
    return ReadEntryFrom(file, *out) == ReadResult::Ok ? out : nullptr;
}

bool SCORE_WriteEntry(ScoreRecord* record, FILE* file) {
    if (!record || !file) return false;
    // The write stamps undated records with the current time and stores that time in g_localTime.
    return WriteEntryTo(*record, file, &g_localTime);
}

bool SCORE_UpdateInFile(const char* path, ScoreRecord* record) {
    if (!path || !record) return false;
    ScoreWork work = SCORE_MainWork();
    // Takes g_fileLock, so it must not be called by a thread that already holds it.
    std::lock_guard<std::mutex> lock(g_fileLock);
    return UpdateInFileWith(path, *record, work);
}

// Dates, flags and the random id are not compared, so a re-dated or re-flagged copy still counts
// as the same score.
bool SCORE_SameScore(const ScoreRecord* a, const ScoreRecord* b) {
    return a->timeMs == b->timeMs && a->score == b->score && a->gameMode == b->gameMode &&
           a->frags == b->frags && a->hits == b->hits && a->shots == b->shots &&
           strncmp(a->name, b->name, SCORE_NAME_SIZE) == 0;
}

// Compares at most SCORE_NAME_SIZE bytes; n is clamped to 0..100 and the table's count is not
// consulted.
ScoreRecord* SCORE_FindByName(const char* name, int n) {
    if (!name) return nullptr;
    n = std::clamp(n, 0, SCORE_TABLE_SIZE);
    for (int i = 0; i < n; ++i)
        if (strncmp(g_scoreTable.entries[i].name, name, SCORE_NAME_SIZE) == 0)
            return &g_scoreTable.entries[i];
    return nullptr;
}

// Example: 2021-01-01 is a Friday; its Thursday is 2020-12-31, which is 365 days after 2020-01-01,
// and 365 / 7 + 1 gives week 53 of 2020.
int SCORE_IsoWeek(int year, int month, int day) {
    // Julian day number of a Gregorian date.
    auto jdn = [](int y, int m, int d) {
        int a = (14 - m) / 12;
        int yy = y + 4800 - a;
        int mm = m + 12 * a - 3;
        return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    };
    const int j = jdn(year, month, day);
    const int weekday = j % 7; // 0 Monday .. 6 Sunday
    // The week belongs to the year of its Thursday.
    const int thursday = j - weekday + 3;
    // Year of that Thursday: try the date's year and its neighbours.
    int y = year;
    if (thursday < jdn(y, 1, 1))
        --y;
    else if (thursday >= jdn(y + 1, 1, 1))
        ++y;
    return (thursday - jdn(y, 1, 1)) / 7 + 1;
}

// Returns -1 when a ranks first; this ordering is shared by qsort and by the stable sort in
// loading.
int SCORE_CompareByScore(const void* a, const void* b) {
    int32_t x = static_cast<const ScoreRecord*>(a)->score, y = static_cast<const ScoreRecord*>(b)->score;
    return x > y ? -1 : x < y ? 1 : 0;
}

int SCORE_CompareByTimeDesc(const void* a, const void* b) {
    int32_t x = static_cast<const ScoreRecord*>(a)->timeMs, y = static_cast<const ScoreRecord*>(b)->timeMs;
    return x > y ? -1 : x < y ? 1 : 0;
}

// A zero time ranks after every nonzero time: 0, 500, 300 sorts to 300, 500, 0.
int SCORE_CompareByTimeAsc(const void* a, const void* b) {
    int32_t x = static_cast<const ScoreRecord*>(a)->timeMs, y = static_cast<const ScoreRecord*>(b)->timeMs;
    if (x == y) return 0;
    if (x == 0) return 1;
    if (y == 0) return -1;
    return x < y ? -1 : 1;
}

// Each reset record takes one draw, so a reset advances the main sequence by 101 draws.
void SCORE_ResetState() {
    ScoreWork work = SCORE_MainWork();
    NewRecord(work, g_currentScore);
    for (ScoreRecord& slot : g_scoreTable.entries)
        NewRecord(work, slot);
    g_scoreTable.count = 0;
    g_playerNameLength = 0;
}

// The reset comes first, then the settings are linked to the current record's name buffer and name
// length, so that CFG_Load and CFG_Save copy through them.
void SCORE_Init() {
    SCORE_ResetState();
    g_configLinks.playerName = g_currentScore.name;
    g_configLinks.playerNameLength = &g_playerNameLength;
}
