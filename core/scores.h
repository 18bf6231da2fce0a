// The high-score store: the record of the game in progress, the loaded score
// view, and the score files in scores4 (one per mode, quest, Hardcore switch,
// player count and named list; entries appended, scrambled, checksummed).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/globals.h"
#include "core/rand.h"
#include "formats/config_block.h"
#include "formats/score_record.h"

constexpr int SCORE_TABLE_SIZE = 100;

struct ScoreTable {
    ScoreRecord entries[SCORE_TABLE_SIZE];
    int count; // entries of the loaded view, 0..100
};

// The game in progress; the loaded score view.
extern ScoreRecord g_currentScore;
extern ScoreTable g_scoreTable;
// Length of the name typed for g_currentScore (stored as the settings'
// player-name length).
extern int32_t g_playerNameLength;

// The settings that choose a score file and filter its view.
struct ScoreView {
    int32_t gameMode;
    int32_t playerCount;
    int32_t questTier, questNumber;
    uint8_t period; // 0 all, 1 month, 2 week, 3 day
    uint8_t onePerName;
    uint8_t hardcore;
    uint8_t showOnline;
    int32_t selectedList; // 0 = none
    char listName[CONFIG_LIST_NAME];
};
// The view of the settings record and the current quest as they are now.
ScoreView SCORE_CurrentView();

// What loading, saving and finalising work on: the program's shared table and
// current record, or a worker's own copies, so a worker never changes what
// the main thread reads.
struct ScoreWork {
    ScoreView view;
    ScoreTable* table;
    ScoreRecord* current;
    RandState* rand;      // null: the main thread's sequence
    LocalTime* localTime; // taken at every entry written
};
// The shared state with the current view.
ScoreWork SCORE_MainWork();

// A named list's name becomes part of a file name: path separators, ':',
// "..", and control characters become '_', in place.
void SCORE_CleanListName(char* name);

std::string SCORE_FilePathFor(const ScoreView& view);
void SCORE_LoadTableWith(ScoreWork& work);
void SCORE_FinalizeWith(ScoreWork& work);
void SCORE_SaveWith(ScoreWork& work, ScoreRecord* record);

// The file of the current view (logged as it is opened).
const char* SCORE_FilePath();
// Rebuilds g_scoreTable from the file of the current view.
void SCORE_LoadTable();
void SCORE_Reload();
// Stores a record; a received one first updates its matching local entry.
void SCORE_Save(ScoreRecord* record);
void SCORE_SaveCurrent();
void SCORE_FinalizeCurrent();
// 0-based place g_currentScore would take in g_scoreTable; count when it
// yields to every entry (100: not among the first 100).
int SCORE_RankOfCurrent();
// The check made before a record is sent online.
bool SCORE_IsPlausible(const ScoreRecord* record);

// One stored entry: the record, or null at the end of the file or when the
// checksum fails (logged; the entry is skipped).
ScoreRecord* SCORE_ReadEntry(ScoreRecord* out, FILE* file);
// Fills an unset date from the local time, then writes the entry. False when
// the write fails.
bool SCORE_WriteEntry(ScoreRecord* record, FILE* file);
// Rewrites the stored entry that is the same score as `record`; false when
// there is none (or no file).
bool SCORE_UpdateInFile(const char* path, ScoreRecord* record);
bool SCORE_SameScore(const ScoreRecord* a, const ScoreRecord* b);
// The first of the first n entries of g_scoreTable named exactly `name`.
ScoreRecord* SCORE_FindByName(const char* name, int n);
int SCORE_IsoWeek(int year, int month, int day);

// Sort orders for qsort-style sorting.
int SCORE_CompareByScore(const void* a, const void* b);    // score descending
int SCORE_CompareByTimeDesc(const void* a, const void* b); // time descending
int SCORE_CompareByTimeAsc(const void* a, const void* b);  // time ascending, 0 last

// Start-up: new current record and table, the settings' link to the name,
// the state machine's reload hook and the console's time hook.
void SCORE_Init();
// Back to program start for tests (no hooks).
void SCORE_ResetState();
