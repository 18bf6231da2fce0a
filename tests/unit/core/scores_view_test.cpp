/*
 * Tests the loaded score view: each test writes score files through the fixture, sets g_config
 * fields, then calls SCORE_LoadTable and checks g_scoreTable through ViewNames or its entries. The
 * view is built at load time, so every change of mode, period, online, hardcore, list or
 * one-per-name switch is followed by a fresh load. Later checks read the loaded view directly:
 * SCORE_RankOfCurrent ranks g_currentScore against it, and SCORE_FindByName searches its slots.
 * SCORE_IsoWeek and SCORE_IsPlausible are checked on their own with tables of cases.
 */
#include "unit/core/scores_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace scoretest;

class ScoreView : public ScoreTest {};

TEST_F(ScoreView, FiltersByModeHardcoreOnlineAndPeriod) {
    // Local time: Monday 14 December 2026, ISO week 51.
    auto dated = [](const char* name, int day, int week, int month, int year) {
        // The lambda overrides only the date fields, so each entry differs from today in one way.
        ScoreRecord r = Rec(name, 100);
        r.day = static_cast<uint8_t>(day);
        r.isoWeek = static_cast<uint8_t>(week);
        r.month = static_cast<uint8_t>(month);
        r.year = static_cast<uint8_t>(year);
        return r;
    };
    ScoreRecord rush = Rec("rush", 100, 1000, GAME_MODE_RUSH);
    ScoreRecord received = Rec("received", 100);
    received.flags = SCORE_FLAG_RECEIVED;
    ScoreRecord confirmed = Rec("confirmed", 100);
    confirmed.flags = SCORE_FLAG_RECEIVED | SCORE_FLAG_CONFIRMED;
    // Against 14 December 2026, week 51: "week" shares the week, "month" only the month,
    // "lastyear" only day and week; the Rush entry never shows in the Survival view.
    Write("survival.hi", Entries({dated("today", 14, 51, 12, 26), dated("week", 10, 51, 12, 26),
                                  dated("month", 2, 49, 12, 26), dated("lastyear", 14, 51, 12, 25), rush,
                                  received, confirmed}));
    struct Case {
        int period, online;
        Lines want;
    } cases[] = {
        {0, 0, {"today", "week", "month", "lastyear", "confirmed"}},
        {0, 1, {"today", "week", "month", "lastyear", "received", "confirmed"}},
        {1, 0, {"today", "week", "month", "confirmed"}},
        {2, 0, {"today", "week", "confirmed"}},
        {3, 0, {"today", "confirmed"}},
    };
    for (const Case& c : cases) {
        g_config.scorePeriod = static_cast<uint8_t>(c.period);
        g_config.showOnlineScores = static_cast<uint8_t>(c.online);
        // Reloaded for each case because the filters are applied while loading.
        SCORE_LoadTable();
        EXPECT_EQ(ViewNames(), c.want) << c.period << " " << c.online;
    }

    // Quests: the Hardcore mark must match the switch.
    ScoreRecord normal = Rec("normal", 0, 5000, GAME_MODE_QUESTS);
    ScoreRecord hard = Rec("hard", 0, 4000, GAME_MODE_QUESTS);
    hard.hardcoreMark = 'u';
    ScoreRecord odd = Rec("odd", 0, 3000, GAME_MODE_QUESTS);
    odd.hardcoreMark = 'x';
    // Both quest files hold the same entries, so the result does not depend on which of them the
    // load reads; their names carry tier 1 and number 1 as set in SetUp.
    Write("questhc1_1.hi", Entries({normal, hard, odd}));
    Write("quest1_1.hi", Entries({normal, hard, odd}));
    g_config.gameMode = GAME_MODE_QUESTS;
    g_config.scorePeriod = 0;
    SCORE_LoadTable();
    EXPECT_EQ(ViewNames(), Lines{"normal"});
    g_config.hardcore = 1;
    SCORE_LoadTable();
    // With hardcore off only the record with no mark shows; with it on only the 'u' record; the
    // 'x' record shows in neither.
    EXPECT_EQ(ViewNames(), Lines{"hard"});
}

TEST_F(ScoreView, WeekFilterOnNewYearsDayComparesTheCalendarYear) {
    // Both entries are in ISO week 53, so only the year comparison keeps Dec 30 (year 26) out of
    // the week view.
    g_localTime = {2027, 1, 5, 1, 12, 0, 0, 0}; // Friday, ISO week 53 of 2026
    ScoreRecord dec30 = Rec("dec30", 10);
    dec30.day = 30;
    dec30.month = 12;
    dec30.year = 26;
    dec30.isoWeek = 53;
    ScoreRecord jan1 = dec30;
    std::strcpy(jan1.name, "jan1");
    jan1.day = 1;
    jan1.month = 1;
    jan1.year = 27;
    Write("survival.hi", Entries({dec30, jan1}));
    g_config.scorePeriod = 2;
    SCORE_LoadTable();
    EXPECT_EQ(ViewNames(), Lines{"jan1"});
}

TEST_F(ScoreView, IsoWeeks) {
    struct {
        int y, m, d, week;
    } cases[] = {{2026, 12, 14, 51}, {2026, 12, 30, 53}, {2027, 1, 1, 53},  {2027, 1, 4, 1},
                 {2021, 1, 3, 53},   {2021, 1, 4, 1},    {2024, 12, 30, 1}, {2020, 12, 31, 53},
                 {2019, 12, 30, 1},  {2024, 2, 29, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(SCORE_IsoWeek(c.y, c.m, c.d), c.week) << c.y << "-" << c.m << "-" << c.d;
}

TEST_F(ScoreView, OneScorePerNameKeepsTheLaterEntry) {
    // With one per name, the later Ana 100 replaces the earlier Ana 900, so Bo 500 sorts above it;
    // switched off, all three show by score.
    Write("survival.hi", Entries({Rec("Ana", 900), Rec("Bo", 500), Rec("Ana", 100)}));
    g_config.scoreOnePerName = 1;
    SCORE_LoadTable();
    ASSERT_EQ(ViewNames(), (Lines{"Bo", "Ana"}));
    EXPECT_EQ(g_scoreTable.entries[1].score, 100);
    g_config.scoreOnePerName = 0;
    SCORE_LoadTable();
    EXPECT_EQ(ViewNames(), (Lines{"Ana", "Bo", "Ana"}));
}

TEST_F(ScoreView, FullViewKeepsTheBestHundredByTheModesOrder) {
    // 150 entries in a scrambled order of scores 1..150 (and times for Rush).
    std::vector<ScoreRecord> survival, rush;
    for (int i = 0; i < 150; ++i) {
        // 37 and 150 share no factor, so i = 0..149 gives every value 1..150 once, e.g. i = 1
        // gives 38 and i = 4 gives 149.
        int v = (i * 37) % 150 + 1;
        survival.push_back(Rec(("s" + std::to_string(v)).c_str(), v));
        // In Rush the time ranks; the score runs the other way so that a
        // score-based choice would keep the wrong entries.
        rush.push_back(Rec(("r" + std::to_string(v)).c_str(), 1000 - v, v * 100, GAME_MODE_RUSH));
    }
    Write("survival.hi", Entries(survival));
    Write("rush.hi", Entries(rush));
    SCORE_LoadTable();
    ASSERT_EQ(g_scoreTable.count, 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(g_scoreTable.entries[i].score, 150 - i) << i;
    g_config.gameMode = GAME_MODE_RUSH;
    SCORE_LoadTable();
    ASSERT_EQ(g_scoreTable.count, 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(g_scoreTable.entries[i].timeMs, (150 - i) * 100) << i;
}

TEST_F(ScoreView, SortOrdersAndRankOfCurrent) {
    // Quests: ascending time, a time of 0 last; equal results rank after the existing ones.
    g_config.gameMode = GAME_MODE_QUESTS;
    Write("questhc1_1.hi",
          Entries({Rec("zero", 0, 0, GAME_MODE_QUESTS), Rec("slow", 0, 9000, GAME_MODE_QUESTS),
                   Rec("fast", 0, 3000, GAME_MODE_QUESTS)}));
    SCORE_LoadTable();
    EXPECT_EQ(ViewNames(), (Lines{"fast", "slow", "zero"}));
    // A listed time of 0 is no better than any time, so it yields too.
    for (auto [time, rank] : {std::pair{2000, 0}, {3000, 1}, {9500, 3}}) {
        // SCORE_RankOfCurrent reads the view already loaded, so no reload is needed between cases.
        g_currentScore.timeMs = time;
        EXPECT_EQ(SCORE_RankOfCurrent(), rank) << time;
    }

    g_config.gameMode = GAME_MODE_RUSH;
    Write("rush.hi", Entries({Rec("a", 0, 5000, GAME_MODE_RUSH), Rec("b", 0, 8000, GAME_MODE_RUSH)}));
    SCORE_LoadTable();
    EXPECT_EQ(ViewNames(), (Lines{"b", "a"}));
    // Rush view is b 8000, a 5000: 8000 ranks after the equal entry, and 100 ranks after both, at
    // the count.
    for (auto [time, rank] : {std::pair{9000, 0}, {8000, 1}, {5000, 2}, {100, 2}}) {
        g_currentScore.timeMs = time;
        EXPECT_EQ(SCORE_RankOfCurrent(), rank) << time;
    }

    // Survival, 100 entries all above the current score: not among the first 100.
    g_config.gameMode = GAME_MODE_SURVIVAL;
    std::vector<ScoreRecord> many;
    for (int i = 0; i < 100; ++i)
        many.push_back(Rec("p", 1000 + i));
    Write("survival.hi", Entries(many));
    SCORE_LoadTable();
    g_currentScore.score = 999;
    // 999 is below all of 1000..1099, so its rank is the count, 100.
    EXPECT_EQ(SCORE_RankOfCurrent(), 100);
    g_currentScore.score = 1050;
    // 49 entries (1051..1099) are above 1050 and the equal one comes first, giving 50.
    EXPECT_EQ(SCORE_RankOfCurrent(), 50); // after the equal entry
}

TEST_F(ScoreView, BestOnlineRecordOfEachNameIsMarked) {
    auto got = [](const char* name, int32_t score, int32_t time, uint8_t flags,
                  uint8_t mode = GAME_MODE_SURVIVAL) {
        ScoreRecord r = Rec(name, score, time, mode);
        r.flags = flags;
        return r;
    };
    g_config.showOnlineScores = 1;
    Write("survival.hi",
          Entries({got("Ana", 300, 1, 1), got("Ana", 500, 1, 1), got("Ana", 500, 2, 1), got("Ana", 900, 1, 0),
                   got("Bo", 200, 1, 5 /* stored bit 2 */), got("Bo", 250, 1, 3)}));
    SCORE_LoadTable();
    // View by score: Ana 900 (local), Ana 500, Ana 500, Ana 300, Bo 250, Bo 200.
    std::vector<int> marked;
    for (int i = 0; i < g_scoreTable.count; ++i)
        marked.push_back((g_scoreTable.entries[i].flags & SCORE_FLAG_BEST_ONLINE) != 0);
    // One mark per name: Ana's best received entry and, for Bo, the 200 entry.
    EXPECT_EQ(marked, (std::vector<int>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(g_scoreTable.entries[1].timeMs, 1); // ties keep the earlier entry

    // Rush compares times; a named list marks every received entry.
    g_config.gameMode = GAME_MODE_RUSH;
    Write("rush.hi",
          Entries({got("Cy", 900, 1000, 1, GAME_MODE_RUSH), got("Cy", 100, 3000, 1, GAME_MODE_RUSH)}));
    SCORE_LoadTable();
    // The view puts Cy time 3000 first; it is marked although its score is the lower one, so the
    // comparison is by time.
    EXPECT_EQ(g_scoreTable.entries[0].flags, SCORE_FLAG_RECEIVED | SCORE_FLAG_BEST_ONLINE);
    EXPECT_EQ(g_scoreTable.entries[1].flags, SCORE_FLAG_RECEIVED);
    std::strcpy(g_config.listNames[1], "L");
    // Selecting list 1, named "L", makes the load read rush.hiL.
    g_config.selectedList = 1;
    Write("rush.hiL",
          Entries({got("Cy", 900, 1000, 1, GAME_MODE_RUSH), got("Cy", 100, 3000, 1, GAME_MODE_RUSH)}));
    SCORE_LoadTable();
    EXPECT_EQ(g_scoreTable.entries[0].flags & SCORE_FLAG_BEST_ONLINE, SCORE_FLAG_BEST_ONLINE);
    // In the named list both received entries carry the mark.
    EXPECT_EQ(g_scoreTable.entries[1].flags & SCORE_FLAG_BEST_ONLINE, SCORE_FLAG_BEST_ONLINE);
}

TEST_F(ScoreView, MissingFileGivesAnEmptyViewOfNewRecords) {
    Write("survival.hi", Entries({Rec("Ana", 10)}));
    SCORE_LoadTable();
    ASSERT_EQ(g_scoreTable.count, 1);
    g_config.gameMode = GAME_MODE_RUSH;
    SCORE_LoadTable();
    // No rush.hi exists: the earlier Survival view is dropped and the count is 0.
    EXPECT_EQ(g_scoreTable.count, 0);
    for (const ScoreRecord& slot : g_scoreTable.entries) {
        EXPECT_STREQ(slot.name, "Ostrel");
        EXPECT_EQ(slot.score, 0);
        // Every slot is reset to a fresh record, whose random id keeps only bits inside the mask.
        EXPECT_EQ(slot.randomId & ~0xFEE050F, 0);
    }
    // The search covers the given number of slots whatever the count, so 100 finds slot 0 while 0
    // finds nothing.
    EXPECT_EQ(SCORE_FindByName("Ostrel", 100), &g_scoreTable.entries[0]);
    EXPECT_EQ(SCORE_FindByName("Ostrel", 0), nullptr);
}

TEST_F(ScoreView, Plausibility) {
    struct Case {
        int mode;
        int32_t score, time, frags, shots;
        bool plausible;
    } cases[] = {
        {GAME_MODE_SURVIVAL, 299999, 0, 0, 0, true},
        {GAME_MODE_SURVIVAL, 300000, 0, 1000, 1000, false}, // infinite rate
        {GAME_MODE_SURVIVAL, 300000, 1000000, 1000, 1000, true},
        {GAME_MODE_SURVIVAL, 8000001, 100000000, 100000, 100000, false},
        {GAME_MODE_SURVIVAL, 400000, 124999, 1000, 1000, false}, // rate just above 320
        {GAME_MODE_SURVIVAL, 400000, 1000000, 400, 1000, false}, // 1000 per kill
        {GAME_MODE_SURVIVAL, 400000, 1000000, 1000, 800, true},  // exactly 500 per shot
        {GAME_MODE_SURVIVAL, 400000, 1000000, 1000, 799, false},
        {GAME_MODE_RUSH, 999999, 29999, 0, 0, true},
        {GAME_MODE_RUSH, 0, 30000, 0, 0, true}, // 0/0 is no ratio above a limit
        {GAME_MODE_RUSH, 27000, 30000, 0, 270, true},
        {GAME_MODE_RUSH, 27000, 30000, 0, 269, false},
        {GAME_MODE_RUSH, 27001, 30000, 0, 1000, false},
        {GAME_MODE_QUESTS, 0, 0, 0, 0, false},
        {GAME_MODE_QUESTS, 0, 1, 0, 0, true},
        {GAME_MODE_TYPO, 7, 10000, 0, 0, true},
        {GAME_MODE_TYPO, 8, 10000, 0, 0, false},
        {GAME_MODE_TYPO, 1, 0, 0, 0, false},
        {GAME_MODE_TUTORIAL, 2000000000, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        ScoreRecord r = Rec("x", c.score, c.time, static_cast<uint8_t>(c.mode));
        r.frags = c.frags;
        r.shots = c.shots;
        // The record's mode picks the set of limits.
        EXPECT_EQ(SCORE_IsPlausible(&r), c.plausible) << c.mode << " " << c.score << " " << c.time;
    }
}

} // namespace
