/*
 * Tests the perk table and the rules for offering perks: filling records and the table, swapping
 * the Bloody Mess texts with the parental lock, availability unlocked by completed quests,
 * PERK_IsAllowed by mode, player count, prerequisite and quest, PERK_PickRandom, PERK_GetCount,
 * and the UI_WrapText word wrapper. Stored texts are already wrapped with newlines, so they are
 * compared through Unwrapped and measured through WidestLine at the fake engine's 6 px per
 * character. Random picks are predicted by seeding CRT_Srand and replaying on a RandState.
 */
#include "unit/game/tables_fixture.h"

#include "app/frame.h"
#include "game/text_wrap.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using PerksTest = TablesTest;

// The text as it was before wrapping.
std::string Unwrapped(const char* text) {
    // A null text becomes an empty string, so a missing text fails the comparison instead of
    // crashing. Each newline goes back to the blank it replaced.
    std::string s = text ? text : "";
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

// Widest line in the fake engine's 6 px per character.
int WidestLine(const char* text) {
    // Each character adds 6 px and a newline restarts at 0: "ab\ncde" measures 12, then 18, so 18
    // is returned.
    int widest = 0, line = 0;
    for (const char* p = text; *p; ++p) {
        line = *p == '\n' ? 0 : line + 6;
        if (line > widest) widest = line;
    }
    return widest;
}

TEST_F(PerksTest, RecordsAreConstructedWithoutTexts) {
    PerkRecord r;
    // Filling every byte with 0x5A first means each checked field must have been written by
    // PERK_InitRecord.
    std::memset(&r, 0x5A, sizeof(r));
    PERK_InitRecord(r);
    EXPECT_EQ(r.name, nullptr);
    EXPECT_EQ(r.description, nullptr);
    EXPECT_EQ(r.flags, PERK_QUEST_MODE | PERK_TWO_PLAYERS);
    EXPECT_EQ(r.available, 0);
    EXPECT_EQ(r.prerequisite, -1);

    PERK_InitTable();
    // Rows beyond PERK_COUNT up to PERK_TABLE_SIZE keep the default record: no name, flags 3 and
    // no prerequisite.
    for (int id = PERK_COUNT; id < PERK_TABLE_SIZE; ++id) {
        EXPECT_EQ(g_perks[id].name, nullptr);
        EXPECT_EQ(g_perks[id].flags, 3);
        EXPECT_EQ(g_perks[id].prerequisite, -1);
    }
}

// Rows whose flags, prerequisite or texts differ from the default. In the later mode test, flag 1
// allows a perk in Quests and flag 2 allows it with two players, so 0 allows neither. Ids 37, 40,
// 43 and 45 name their prerequisite perk's id.
TEST_F(PerksTest, TableRowsThatDiffer) {
    PERK_InitTable();
    struct {
        int32_t id;
        const char* name;
        int32_t flags, prerequisite;
        const char* description; // null: a text of our own
    } cases[] = {
        {0, "AntiPerk", 3, -1, "You shouldn't be seeing this.."},
        {2, "Sharpshooter", 3, -1, nullptr},
        {7, "Instant Winner", 7, -1, "2500 experience points. Right away. Take it or leave it."},
        {8, "Drusk Deal", 0, -1,
         "I'll make you a deal: I'll give you 18% more experience points, and you'll give me your life. So "
         "you'll die but score higher. Ponder that one for a sec."},
        {9, "Alternate Weapon", 1, -1,
         "Ever fancied about having two weapons available for use? This might be your lucky day; with this "
         "perk you'll get an extra weapon slot for another gun! Carrying around two guns slows you down "
         "slightly though. (You can switch the weapon slots with RELOAD key)"},
        {15, "Fatal Lottery", 4, -1,
         "Fifty-fifty chance of dying OR gaining 10k experience points. Place your bets. Interested, "
         "anyone?"},
        {16, "Random Weapon", 5, -1, "Here, have this weapon. No questions asked."},
        {19, "Final Revenge", 0, -1, "Pick this and you'll get your revenge. It's a promise."},
        {37, "Toxic Avenger", 3, 36,
         "You started out just by being poisonous. The next logical step for you is to become highly toxic "
         "-- "
         "the ULTIMATE TOXIC AVENGER. Most monsters touching you will just drop dead within seconds!"},
        {40, "Ninja", 3, 26,
         "You've taken your dodging abilities to the next level; monsters have really hard time hitting "
         "you."},
        {41, "Highlander", 0, -1,
         "You are immortal. Well, almost immortal. Instead of actually losing health on attacks you've got a "
         "10% chance of just dropping dead whenever a monster attacks you. There really can be only one, you "
         "know."},
        {43, "Perk Master", 3, 21,
         "Being the Perk Expert taught you a few things and now you are ready to take your training to the "
         "next level doubling the ability effect."},
        {44, "Reflex Boosted", 3, -1, nullptr},
        {45, "Greater Regeneration", 3, 38, "Your health replenishes faster than ever."},
        {46, "Breathing Room", 2, -1,
         "Trade 2/3rds of your health for the killing of every single creature on the screen. No, you don't "
         "get the experience."},
        {47, "Lifeline 50-50", 3, -1,
         "The computer removes half of the wrong monsters for you. You don't gain any experience."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const PerkRecord& r = g_perks[c.id];
        // Names can be wrapped too, so they are compared unwrapped.
        EXPECT_EQ(Unwrapped(r.name), c.name);
        EXPECT_EQ(r.flags, c.flags);
        EXPECT_EQ(r.prerequisite, c.prerequisite);
        if (c.description) {
            EXPECT_EQ(Unwrapped(r.description), c.description);
        }
    }
    // Every perk has both texts, each wrapped to the text width.
    for (int id = 0; id < PERK_COUNT; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(g_perks[id].name, nullptr);
        ASSERT_NE(g_perks[id].description, nullptr);
        // More than 10 characters, so an empty or stub description fails.
        EXPECT_GT(std::strlen(g_perks[id].description), 10u);
        // Every wrapped line must fit within PERK_TEXT_WIDTH.
        EXPECT_LE(WidestLine(g_perks[id].description), PERK_TEXT_WIDTH);
    }
    // The long Alternate Weapon text must contain a break, proving wrapping happened.
    EXPECT_NE(std::strchr(g_perks[9].description, '\n'), nullptr);
}

TEST_F(PerksTest, ParentalLockRenamesBloodyMess) {
    const char* normalDesc =
        "More the merrier. More blood guarantees a 30% better experience. You spill more "
        "blood and gain more experience points.";
    const char* lockedDesc = "You learn things faster than a regular Joe from now on gaining 30% more "
                             "experience points from everything you do.";
    // The lock is set before the fill, so the table starts with the locked pair.
    g_config.parentalLock = 1;
    PERK_InitTable();
    EXPECT_EQ(Unwrapped(g_perks[1].name), "Quick Learner");
    EXPECT_EQ(Unwrapped(g_perks[1].description), lockedDesc);
    EXPECT_LE(WidestLine(g_perks[1].description), PERK_TEXT_WIDTH);

    // The options screen switches the pair back and forth with the lock.
    g_config.parentalLock = 0;
    // Swaps name and description for perk 1 to match the current lock, without refilling the
    // table.
    PERK_ApplyParentalLockTexts();
    EXPECT_EQ(Unwrapped(g_perks[1].name), "Bloody Mess");
    EXPECT_EQ(Unwrapped(g_perks[1].description), normalDesc);
    g_config.parentalLock = 1;
    PERK_ApplyParentalLockTexts();
    EXPECT_EQ(Unwrapped(g_perks[1].name), "Quick Learner");

    // A second fill after a switch keeps both pairs intact.
    g_config.parentalLock = 0;
    // A refill after several swaps must still leave both pairs available to the next swap.
    PERK_InitTable();
    EXPECT_EQ(Unwrapped(g_perks[1].name), "Bloody Mess");
    g_config.parentalLock = 1;
    PERK_ApplyParentalLockTexts();
    EXPECT_EQ(Unwrapped(g_perks[1].description), lockedDesc);
}

// With the fixture's few quests, the count of completed quests decides which perks are available.
// Three completed quests add one perk and five add one more, and counts beyond that, up to 60, add
// nothing.
TEST_F(PerksTest, AvailabilityGrowsWithCompletedQuests) {
    DefineFewQuests();
    PERK_InitTable();
    EXPECT_EQ(AvailablePerks(), Range(1, 27));
    struct {
        int quests;
        std::set<int32_t> want;
    } cases[] = {
        {2, Range(1, 27)}, {3, Range(1, 28)}, {4, Range(1, 28)}, {5, Range(1, 29)}, {60, Range(1, 29)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quests);
        g_questsCompleted = c.quests;
        // Availability is recomputed from g_questsCompleted on each call.
        PERK_ResetAvailability();
        EXPECT_EQ(AvailablePerks(), c.want);
    }

    // An unlock of AntiPerk, or of an id outside the perks, adds nothing.
    const int32_t perks[] = {0, 48, -2, 130, 46};
    // The quests cycle through unlocks 0, 48, -2, 130 and 46. Of these, only 46 is a real perk
    // other than AntiPerk, so it is the only one added.
    for (int i = 0; i < QUEST_COUNT; ++i)
        DefineQuest(i, 0, perks[i % 5]);
    g_questsCompleted = 40;
    PERK_ResetAvailability();
    EXPECT_EQ(AvailablePerks(), Range(1, 27, {46}));
}

// For each mode and player count, the refused set must match exactly. Prerequisite perks are left
// out because they are refused for lack of an owned prerequisite. Quests with two players refuse
// the union of both lists.
TEST_F(PerksTest, AllowedByModeAndPlayerCount) {
    PERK_InitTable();
    const std::set<int32_t> notForTwo = {8, 9, 15, 16, 19, 41};
    const std::set<int32_t> notInQuests = {8, 15, 19, 41, 46};
    const std::set<int32_t> needPrereq = {37, 40, 43, 45};
    struct {
        int mode, players;
        std::set<int32_t> refused;
    } cases[] = {
        {GAME_MODE_SURVIVAL, 1, {}},
        {GAME_MODE_SURVIVAL, 2, notForTwo},
        {GAME_MODE_QUESTS, 1, notInQuests},
        {GAME_MODE_QUESTS, 2, {8, 9, 15, 16, 19, 41, 46}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " players " << c.players);
        g_config.gameMode = c.mode;
        g_config.playerCount = c.players;
        std::set<int32_t> refused;
        for (int32_t id = 0; id < PERK_COUNT; ++id)
            if (!PERK_IsAllowed(id) && !needPrereq.count(id)) refused.insert(id);
        EXPECT_EQ(refused, c.refused);
    }
}

// A prerequisite counts only when player 0 owns it. The counts are kept across cases, but each
// case uses a different prerequisite.
TEST_F(PerksTest, PrerequisitesMustBeOwned) {
    PERK_InitTable();
    struct {
        int32_t perk, prerequisite;
    } cases[] = {{PERK_NINJA, PERK_DODGER},
                 {PERK_TOXIC_AVENGER, PERK_VEINS_OF_POISON},
                 {PERK_PERK_MASTER, PERK_PERK_EXPERT},
                 {PERK_GREATER_REGENERATION, PERK_REGENERATION}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.perk);
        EXPECT_FALSE(PERK_IsAllowed(c.perk));
        g_players[1].perkCounts[c.prerequisite] = 1; // player 1's counts do not count
        EXPECT_FALSE(PERK_IsAllowed(c.perk));
        g_players[0].perkCounts[c.prerequisite] = 1;
        EXPECT_TRUE(PERK_IsAllowed(c.perk));
    }
}

// Poison perks are refused only when all of these hold: Quests mode, tier 2, number 10 and
// hardcore. Changing any one of them allows them again, and Fastshot stays allowed throughout.
TEST_F(PerksTest, PoisonPerksRefusedOnlyInHardcoreQuestTwoTen) {
    PERK_InitTable();
    struct {
        int mode, tier, number;
        bool hardcore, poisonAllowed;
    } cases[] = {
        {GAME_MODE_QUESTS, 2, 10, true, false},  {GAME_MODE_QUESTS, 2, 10, false, true},
        {GAME_MODE_QUESTS, 2, 9, true, true},    {GAME_MODE_QUESTS, 3, 10, true, true},
        {GAME_MODE_SURVIVAL, 2, 10, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnterQuest(c.mode, c.tier, c.number, c.hardcore));
        for (int32_t id : {PERK_POISON_BULLETS, PERK_VEINS_OF_POISON, PERK_PLAGUEBEARER})
            EXPECT_EQ(PERK_IsAllowed(id), c.poisonAllowed) << id;
        EXPECT_TRUE(PERK_IsAllowed(PERK_FASTSHOT));
    }
}

TEST_F(PerksTest, RandomPickIsAvailableAndAllowed) {
    for (int i = 0; i < QUEST_COUNT; ++i)
        DefineQuest(i, 0, 28 + i % 19); // every quest perk, 28..46
    g_questsCompleted = 40;
    PERK_InitTable();
    g_config.gameMode = GAME_MODE_QUESTS;
    g_config.playerCount = 2;
    g_players[0].perkCounts[PERK_FASTSHOT] = 3; // owned perks may still come
    std::set<int32_t> seen;
    // Over 5000 picks, every id must be in range and allowed. Fastshot still appears though owned
    // three times, and the quest-unlocked Reflex Boosted appears too.
    for (int i = 0; i < 5000; ++i) {
        int32_t id = PERK_PickRandom();
        ASSERT_TRUE(id >= 1 && id <= 46) << id;
        ASSERT_TRUE(PERK_IsAllowed(id)) << id;
        seen.insert(id);
    }
    EXPECT_TRUE(seen.count(PERK_FASTSHOT));
    EXPECT_TRUE(seen.count(PERK_REFLEX_BOOSTED));
    EXPECT_FALSE(seen.count(PERK_LIFELINE_50_50)); // never available
    EXPECT_FALSE(seen.count(PERK_BREATHING_ROOM)); // not in quest mode
    EXPECT_FALSE(seen.count(PERK_NINJA));          // Dodger not owned
}

TEST_F(PerksTest, RandomPickWithAFixedSeed) {
    PERK_InitTable(); // Survival, one player: 1..27 available, all allowed
    CRT_Srand(1);
    RandState ref{1};
    int draws = 0;
    int32_t want = FirstAccepted(
        ref, 47, [](int32_t id) { return id <= 27; }, &draws);
    EXPECT_EQ(PERK_PickRandom(), want);
    EXPECT_EQ(CRT_MainRandState().state, ref.state);
    EXPECT_GT(draws, 1);
}

// With nothing available, every draw is rejected. After exactly 1000 tries, PerkPickRandom gives
// up, returns Instant Winner and logs the line once.
TEST_F(PerksTest, RandomPickFallsBackToInstantWinner) {
    PERK_InitTable();
    for (PerkRecord& r : g_perks)
        r.available = 0;
    const std::string line = "Perk Randomizer failed generate a random perk!\n";
    // Counting before the call makes earlier log contents irrelevant.
    size_t before = Count(contest::Log(), line);
    CRT_Srand(9);
    RandState ref{9};
    EXPECT_EQ(PERK_PickRandom(), PERK_INSTANT_WINNER);
    EXPECT_EQ(Count(contest::Log(), line), before + 1);
    for (int i = 0; i < 1000; ++i)
        RAND_Next(ref);
    EXPECT_EQ(CRT_MainRandState().state, ref.state); // exactly 1000 tries
}

// PERK_GetCount reads player 0 only and gives 0 for ids out of range such as -1 and
// PERK_COUNT_SLOTS. GAME_ReflexBoostedOwned follows that count.
TEST_F(PerksTest, CountIsPlayerZerosAndDrivesReflexBoost) {
    PERK_InitTable();
    g_players[1].perkCounts[PERK_REFLEX_BOOSTED] = 1;
    EXPECT_EQ(PERK_GetCount(PERK_REFLEX_BOOSTED), 0);
    EXPECT_FALSE(GAME_ReflexBoostedOwned());
    g_players[0].perkCounts[PERK_REFLEX_BOOSTED] = 2;
    EXPECT_EQ(PERK_GetCount(PERK_REFLEX_BOOSTED), 2);
    EXPECT_TRUE(GAME_ReflexBoostedOwned());
    EXPECT_EQ(PERK_GetCount(-1), 0);
    EXPECT_EQ(PERK_GetCount(PERK_COUNT_SLOTS), 0);
}

// The width is inclusive: "aa bb" is 5 characters, 30 px, and stays on one line at width 30. A
// word wider than the line is never split.
TEST_F(PerksTest, WrapTextBreaksAtTheLastBlankThatFits) {
    struct {
        const char* text;
        int width;
        const char* want;
    } cases[] = {
        {"short words fit", 256, "short words fit"},
        {"", 256, ""},
        // 6 px a character: 30 px hold five.
        {"aaa bbb ccc", 30, "aaa\nbbb\nccc"},
        {"aa bb cc dd", 30, "aa bb\ncc dd"},
        {"abcde fgh", 30, "abcde\nfgh"},
        // A word wider than a line stays whole and breaks at the next blank.
        {"abcdefghij kl mn", 30, "abcdefghij\nkl mn"},
        {"abcdefghij", 30, "abcdefghij"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char* out = UI_WrapText(c.text, c.width);
        ASSERT_NE(out, nullptr);
        EXPECT_STREQ(out, c.want);
        // A new buffer is returned even for unchanged text, and the caller releases it with free.
        EXPECT_NE(out, c.text);
        free(out);
    }
}

} // namespace
