/*
 * Covers the typing game: word making from the word list, the typed-line editor, shooting a
 * creature by its word, spawning, firing, the per-frame simulation, drawing, and harvesting player
 * names from a score file. Splits and PartCounts break a generated word back into list words, so
 * tests can judge which kinds of word a score allows. TypoTest uses a fake engine and presets a
 * one-name list, "Zed.", marked as built, so no score file is read. Type feeds queued characters
 * through TYPO_HandleTyping one frame at a time. TypoNamesTest sits on the score fixture, which
 * writes a real score file for TYPO_RandomPlayerName to read.
 */
#include "unit/game/game_fixture.h"

#include "core/game_state.h"
#include "core/scores.h"
#include "game/bonuses.h"
#include "game/directors.h"
#include "game/typo.h"
#include "unit/core/fake_engine.h"
#include "unit/core/scores_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

// Number of list words `w` can be split into, as a set of counts; "the" may
// only open the word.
void Splits(const std::string& w, bool first, int parts, std::set<int>& out) {
    // The whole word has been consumed, so record how many parts this split used.
    if (w.empty()) {
        out.insert(parts);
        return;
    }
    // Every list word is tried as a prefix, so one word can split several ways and add several
    // counts to `out`.
    for (int i = 0; i < TYPO_WORD_LIST_SIZE; ++i) {
        std::string part = g_typoWordList[i];
        // "the" is allowed only as the first part; any later part skips it.
        if (part == "the" && !first) continue;
        if (w.compare(0, part.size(), part) == 0) Splits(w.substr(part.size()), false, parts + 1, out);
    }
}

std::set<int> PartCounts(const std::string& w) {
    std::set<int> out;
    Splits(w, true, 0, out);
    return out;
}

class TypoTest : public GameRecordsTest {
  protected:
    FakeEngine engine;
    void SetUp() override {
        GameRecordsTest::SetUp();
        g_engine = &engine;
        TYPO_ResetState();
        // The name list as if built from a score file with one name.
        g_typoNamesBuilt = 1;
        g_typoNameCount = 1;
        std::strcpy(g_typoNames[0], "Zed.");
        MENU_ResetStateMachine();
        g_currentScore = ScoreRecord{};
        g_config.playerCount = 1;
        g_frameMs = 16;
        g_frameDt = 0.016f;
        g_spawnTimerMs = 0;
        std::memset(g_bonuses, 0, sizeof(Bonus) * MAX_BONUSES);
    }
    void TearDown() override {
        g_engine = nullptr;
        GameRecordsTest::TearDown();
    }
    // A live creature carrying `word`.
    int32_t Creature(const char* word, float x = 300, float y = 300) {
        const float pos[2] = {x, y}, colour[4] = {1, 1, 1, 1};
        // Type 2 is spawned. The word the spawn made is then overwritten, truncated to
        // TYPO_WORD_SIZE.
        int32_t slot = TYPO_SpawnCreature(pos, colour, 2);
        std::snprintf(g_typoWords[slot], TYPO_WORD_SIZE, "%s", word);
        return slot;
    }
    // A frame of typing: the characters typed, Enter held or not.
    void Type(const std::string& text, bool enter, bool* fire = nullptr, bool* reload = nullptr) {
        // Enter is held only for the first frame because `held` is cleared after each call. The
        // loop always runs at least once, so empty text still gives one frame; fire and reload
        // come from the last frame.
        bool f, r;
        engine.held.clear();
        if (enter) engine.held.insert(KEY_RETURN);
        engine.Type(text);
        // One character a frame, as the typing frame reads them.
        do {
            TYPO_HandleTyping(&f, &r);
            engine.held.clear();
        } while (!engine.chars.empty());
        if (fire) *fire = f;
        if (reload) *reload = r;
    }
    // Makes a word into the slot and returns a copy of it.
    std::string MakeWordFor(int32_t slot) {
        TYPO_MakeWord(slot);
        return g_typoWords[slot];
    }
};

// Which kinds of words each score allows, over many draws of free words.
TEST_F(TypoTest, WordKindsFollowTheScore) {
    // `allowed` lists the part counts a word may have at that score; `mustSee` is a count that has
    // to turn up in at least one word that splits only one way.
    struct Case {
        int32_t score;
        std::set<int> allowed; // part counts
        int mustSee;           // a part count that must come up
    };
    // Reading the table: up to 20 only single words, from 21 two-part words, from 61 three-part,
    // and from 121 four-part words and names.
    const Case cases[] = {
        {0, {1}, 1},        {20, {1}, 1},       {21, {1, 2}, 2},        {41, {1, 2}, 2},
        {61, {1, 2, 3}, 3}, {81, {1, 2, 3}, 3}, {121, {1, 2, 3, 4}, 4},
    };
    for (const Case& c : cases) {
        g_currentScore.score = c.score;
        std::set<int> seen;
        // A word fits if any of its splits has an allowed count, or if it is the name from 121 on.
        // Words that split several ways are not added to `seen`, so `mustSee` must come from an
        // unambiguous word.
        for (int i = 0; i < 300; ++i) {
            std::string w = MakeWordFor(0); // creature 0 inactive: every word is free
            ASSERT_LT(w.size(), 16u) << w;
            std::set<int> parts = PartCounts(w);
            bool fits = c.score >= 121 && w == "Zed.";
            for (int p : parts)
                if (c.allowed.count(p)) fits = true;
            EXPECT_TRUE(fits) << "score " << c.score << ": " << w;
            if (parts.size() == 1) seen.insert(*parts.begin());
        }
        EXPECT_TRUE(seen.count(c.mustSee)) << "score " << c.score;
    }
}

TEST_F(TypoTest, SingleWordsNeverTheAndNameWordsFromScore121) {
    // 2000 single-word draws, none of which may be "the".
    for (int i = 0; i < 2000; ++i)
        EXPECT_STRNE(TYPO_RandomWord(false), "the");
    g_currentScore.score = 200;
    bool name = false;
    // Stops at the first time the name comes up within 300 words at score 200.
    for (int i = 0; i < 300 && !name; ++i)
        name = MakeWordFor(0) == "Zed.";
    EXPECT_TRUE(name);
}

// No two live creatures carry one word, even when more creatures are alive
// than there are single words; the generator still ends.
TEST_F(TypoTest, CrowdedTableFinishesWithDistinctWords) {
    std::set<std::string> words;
    // Each creature starts with an empty word and then gets a generated one; a failed insert means
    // two live creatures share a word.
    for (int i = 0; i < MAX_CREATURES; ++i) {
        int32_t slot = Creature("");
        std::string w = MakeWordFor(slot);
        ASSERT_FALSE(w.empty());
        EXPECT_TRUE(words.insert(w).second) << "duplicate " << w << " at " << i;
    }
    // The first 41 exhaust the single words; the rest are two-word compounds.
    size_t singles = 0;
    for (const std::string& w : words)
        singles += PartCounts(w).count(1);
    // Every single word appears exactly once, and each later word needs at least two parts.
    EXPECT_EQ(singles, 41u);
}

// Steps: extra backspaces on an empty line do nothing; 21 letters are cut to 17; a backspace and
// "z" replace the 17th; a typed "\r" neither submits nor adds a letter; the reset flag empties the
// line on the next frame and clears itself.
TEST_F(TypoTest, TypedLineEditsAndCapsAt17) {
    Type("abc", false);
    EXPECT_STREQ(g_typoLine, "abc");
    Type("\b\b\b\b", false);
    EXPECT_STREQ(g_typoLine, "");
    EXPECT_EQ(g_typoLineLength, 0);
    Type("abcdefghijklmnopqrstu", false);
    EXPECT_STREQ(g_typoLine, "abcdefghijklmnopq");
    Type("\bz", false);
    EXPECT_STREQ(g_typoLine, "abcdefghijklmnopz");
    Type("\r", false); // Enter arrives as a key, never as a typed character
    EXPECT_EQ(g_typoLineLength, 17);
    g_typoLineReset = 1;
    Type("", false);
    EXPECT_STREQ(g_typoLine, "");
    EXPECT_EQ(g_typoLineReset, 0);
}

// Two creatures differ only in letter case, so the lookup has to match case exactly to aim at the
// one at (700, 300).
TEST_F(TypoTest, EnterShootsTheCreatureWithTheWord) {
    Creature("dog", 100, 100);
    int32_t cat = Creature("cat", 700, 300);
    Creature("Cat", 800, 300);
    bool fire = false, reload = false;

    Type("cat", false);
    Type("", true, &fire, &reload);
    EXPECT_TRUE(fire);
    EXPECT_FALSE(reload);
    EXPECT_EQ(g_typoAimTarget[0], g_creatures[cat].pos[0]);
    EXPECT_EQ(g_typoAimTarget[1], g_creatures[cat].pos[1]);
    EXPECT_STREQ(g_typoLine, "");

    // Not carried (case counts): a shot without a hit, nothing fires.
    Type("CAT", false);
    Type("", true, &fire, &reload);
    EXPECT_FALSE(fire);
    Type("reload", false);
    Type("", true, &fire, &reload);
    EXPECT_FALSE(fire);
    EXPECT_TRUE(reload);
    // Enter on an empty line counts nothing.
    Type("", true, &fire, &reload);
    // The shots are "cat", "CAT" and "reload"; only "cat" hit, and the Enter on an empty line adds
    // nothing.
    EXPECT_EQ(g_typoShots, 3);
    EXPECT_EQ(g_typoHits, 1);
}

// An inactive creature's word is not found and counts as free. A corpse with negative lifePhase is
// still active, so its word is taken except when checking its own slot.
TEST_F(TypoTest, WordsAreLookedUpAmongActiveCreaturesOnly) {
    int32_t gone = Creature("fox");
    int32_t dying = Creature("hat");
    g_creatures[gone].active = 0;
    g_creatures[dying].lifePhase = -3; // a corpse still fading
    EXPECT_EQ(TYPO_FindCreatureByWord("fox"), -1);
    EXPECT_TRUE(TYPO_WordIsFree("fox", 5));
    EXPECT_EQ(TYPO_FindCreatureByWord("hat"), dying);
    EXPECT_FALSE(TYPO_WordIsFree("hat", 5));
    EXPECT_TRUE(TYPO_WordIsFree("hat", dying)) << "its own word";
}

// Both spawns have 1 health and 100 melee damage. Type 4 differs from type 2 by stop-and-go, a
// speed of 1.2 x 1.7, a size at most 0.8 x 66, and a blue tint passed through unchanged.
TEST_F(TypoTest, SpawnedCreaturesOneBiteKills) {
    const float pos[2] = {10, 20}, colour[4] = {0.5f, 1, 0.25f, 1};
    const Actor& zombie = g_creatures[TYPO_SpawnCreature(pos, colour, 2)];
    const Actor& spider = g_creatures[TYPO_SpawnCreature(pos, colour, 4)];
    EXPECT_EQ(zombie.aiMode, 2);
    EXPECT_EQ(zombie.health, 1);
    EXPECT_EQ(zombie.meleeDamage, 100);
    EXPECT_FLOAT_EQ(zombie.speed, 1.7f);
    EXPECT_GE(zombie.size, 47);
    EXPECT_LE(zombie.size, 66);
    EXPECT_FALSE(zombie.flags & CF_STOP_AND_GO);
    EXPECT_TRUE(spider.flags & CF_STOP_AND_GO);
    EXPECT_FLOAT_EQ(spider.speed, 1.7f * 1.2f);
    EXPECT_LE(spider.size, 66 * 0.8f);
    EXPECT_EQ(spider.tint[2], 0.25f);
}

// With the clock at 0, one update releases a pair, type 4 at x = 1024 + 64 on the right and type 2
// at x = -64 on the left. It then reloads the clock to 3500 ms less the 16 ms frame.
TEST_F(TypoTest, SpawnClockReleasesPairsFromBothSides) {
    g_frameMs = 16;
    TYPO_UpdateSpawning();
    EXPECT_EQ(g_spawnTimerMs, 3500 - 16);
    const Actor& right = g_creatures[0];
    const Actor& left = g_creatures[1];
    EXPECT_EQ(right.creatureType, 4);
    EXPECT_EQ(right.pos[0], 1024 + 64);
    EXPECT_EQ(left.creatureType, 2);
    EXPECT_EQ(left.pos[0], -64);
    EXPECT_FLOAT_EQ(left.pos[1], 512 + 256);
    EXPECT_FLOAT_EQ(left.tint[0], 0.3f + 0.000008333333f);
    EXPECT_EQ(left.tint[1], 1.0f);
    EXPECT_FLOAT_EQ(left.tint[2], 0.3f + std::sin(0.0001f));
    EXPECT_STRNE(g_typoWords[0], "");
    EXPECT_STRNE(g_typoWords[1], g_typoWords[0]);

    // Late in a game the interval would drop below zero: it stays at 100 ms.
    CREATURE_InitTables();
    g_currentScore.timeMs = 4000000;
    g_spawnTimerMs = 0;
    g_frameMs = 1000;
    TYPO_UpdateSpawning();
    EXPECT_EQ(g_spawnTimerMs, 0);
    int alive = 0;
    for (int i = 0; i < MAX_CREATURES; ++i)
        alive += g_creatures[i].active;
    EXPECT_EQ(alive, 20);

    // Opening the console has to freeze the clock, so this update leaves it at 0.
    CON_SetOpen(g_console, true);
    TYPO_UpdateSpawning();
    EXPECT_EQ(g_spawnTimerMs, 0) << "the clock stands while the console is open";
    CON_SetOpen(g_console, false);
}

// A target 100 to the right gives an aim angle of pi / 2. Firing sets the goal x to the target,
// refills ammo to the 30 clip, cancels the reload, and zeroes x velocity and spread. The muzzle
// flash may change but stays at or below 0.8.
TEST_F(TypoTest, FireAtAimsAndNeverRunsDry) {
    Player& p = g_players[0];
    p.actor.health = 100;
    p.actor.size = 48;
    p.actor.pos[0] = p.actor.pos[1] = 512;
    p.actor.velocity[0] = 5;
    p.weapon.weaponId = 3;
    p.weapon.clipSize = 30;
    p.weapon.ammo = 2;
    p.weapon.reloadLeft = 1;
    p.aimSpread = 0.3f;
    p.muzzleFlash = 0.5f;
    g_currentPlayer = 0;
    const float target[2] = {612, 512};
    TYPO_FireAt(target, true, false);
    EXPECT_NEAR(p.aimAngle, 3.14159265f / 2, 1e-5); // to the right
    EXPECT_EQ(p.actor.goal[0], 612);
    EXPECT_EQ(p.weapon.ammo, 30);
    EXPECT_EQ(p.weapon.reloadLeft, 0);
    EXPECT_EQ(p.actor.velocity[0], 0);
    EXPECT_EQ(p.aimSpread, 0);
    EXPECT_LE(p.muzzleFlash, 0.8f);

    // A dead player does not fire. The corpse fades at 20 per second: 1 - 20 x 0.016 = 0.68.
    p.actor.health = 0;
    p.actor.lifePhase = 1;
    TYPO_FireAt(target, true, false);
    EXPECT_FLOAT_EQ(p.actor.lifePhase, 1 - 20 * 0.016f);
}

// One frame forces weapon 3 with a full 30-round clip and wipes ground bonuses. StoreCounters then
// copies experience 7 as the score, the 16 ms frame as time, and the shot and hit counts.
TEST_F(TypoTest, FrameKeepsTheShotgunScoreAndNoBonuses) {
    Player& p = g_players[0];
    p.actor.health = 100;
    p.experience = 7;
    p.weapon.weaponId = 1;
    g_bonuses[3].type = 1;
    g_gameState = STATE_TYPO_PLAYING;
    g_gameRunning = true;
    g_typoShots = 4;
    g_typoHits = 2;
    TYPO_FrameSimulation();
    TYPO_StoreCounters();
    EXPECT_EQ(p.weapon.weaponId, 3);
    EXPECT_EQ(p.weapon.clipSize, 30);
    EXPECT_EQ(p.weapon.ammo, 30);
    EXPECT_EQ(g_bonuses[3].type, 0);
    EXPECT_EQ(g_currentScore.score, 7);
    EXPECT_EQ(g_currentScore.timeMs, 16);
    EXPECT_EQ(g_currentScore.shots, 4);
    EXPECT_EQ(g_currentScore.hits, 2);
    EXPECT_EQ(engine.flushes, 0);
    EXPECT_TRUE(g_gameRunning);
}

// Fading 0.32 a frame, 0.5 drops to 0.18, which is still at least 0, so the first frame goes on.
// The second frame goes below 0 and ends the game once with one flush; the third frame requests
// nothing.
TEST_F(TypoTest, GameOverOnceTheCorpseHasFaded) {
    Player& p = g_players[0];
    g_gameState = STATE_TYPO_PLAYING;
    g_gameRunning = true;
    p.actor.health = 0;
    p.actor.lifePhase = 0.5f;
    TYPO_FrameSimulation(); // the corpse still lies: the game goes on
    EXPECT_TRUE(g_gameRunning);
    EXPECT_GE(p.actor.lifePhase, 0);
    TYPO_FrameSimulation();
    EXPECT_FALSE(g_gameRunning);
    EXPECT_EQ(g_requestedState, STATE_GAME_OVER);
    EXPECT_EQ(engine.flushes, 1);
    g_requestedState = STATE_NONE;
    TYPO_FrameSimulation();
    EXPECT_EQ(g_requestedState, STATE_NONE) << "the end comes once";
    EXPECT_EQ(engine.flushes, 1);
}

// The box line sits at 768 - 128 + 1. The cursor x of 18 + 14 is the width of "cat" (3 x 6 px in
// the fake engine) past 14.
TEST_F(TypoTest, TypingBoxShowsTheLineAndCursor) {
    g_screenHeight = 768;
    std::strcpy(g_typoLine, "cat");
    g_typoLineLength = 3;
    TYPO_DrawTypingBox();
    const FakeEngine::Text* line = engine.FindText(">cat");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->x, 6);
    EXPECT_EQ(line->y, 768 - 128 + 1);
    const FakeEngine::Text* cursor = engine.FindText("_");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->x, 18 + 14);
}

// The word is centred over the creature: "lamb" is 24 px wide, so x = 200 - 12, and it is drawn 50
// above, at y = 250. At lifePhase -5 it fades to half alpha with the corpse.
TEST_F(TypoTest, WordsFadeWithTheCorpse) {
    g_cameraX = g_cameraY = 0;
    int32_t c = Creature("lamb", 200, 300);
    g_creatures[c].lifePhase = -5;
    TYPO_DrawWords();
    const FakeEngine::Text* w = engine.FindText("lamb");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 200 - 12);
    EXPECT_EQ(w->y, 250);
    EXPECT_FLOAT_EQ(w->rgba[3], 0.5f);
}

// Typo mode is set so that the names come from typo-mode records. The typo state is reset on both
// sides so the built name list does not leak between tests.
class TypoNamesTest : public scoretest::ScoreTest {
  protected:
    void SetUp() override {
        ScoreTest::SetUp();
        TYPO_ResetState();
        g_config.gameMode = GAME_MODE_TYPO;
    }
    void TearDown() override {
        TYPO_ResetState();
        ScoreTest::TearDown();
    }
};

// With no score file the fallback name is returned and the list stays empty.
TEST_F(TypoNamesTest, EmptyListGivesTheFallbackName) {
    EXPECT_STREQ(TYPO_RandomPlayerName(), "quickbrownfox");
    EXPECT_EQ(g_typoNameCount, 0);
}

// Records: "Ann" twice, a name with a space, one with a digit, and one filling the whole field
// with no terminator. Kept names use only letters and dots, are at most 31 long, and each is
// logged once in numbered order.
TEST_F(TypoNamesTest, NamesOfLettersAndDotsOnceEach) {
    using scoretest::Rec;
    ScoreRecord full = Rec("", 1, 1000, GAME_MODE_TYPO);
    std::memset(full.name, 'z', sizeof(full.name)); // no terminator in the file
    Write("unknown.hi", scoretest::Entries(
                            {Rec("Ann", 50, 1000, GAME_MODE_TYPO), Rec("two words", 40, 1000, GAME_MODE_TYPO),
                             Rec("Dr.Who", 30, 1000, GAME_MODE_TYPO), Rec("Ann", 20, 1000, GAME_MODE_TYPO),
                             Rec("x9", 10, 1000, GAME_MODE_TYPO), full}));
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i)
        names.insert(TYPO_RandomPlayerName());
    ASSERT_GE(g_typoNameCount, 2);
    EXPECT_TRUE(names.count("Ann"));
    EXPECT_TRUE(names.count("Dr.Who"));
    for (const std::string& n : names) {
        EXPECT_LE(n.size(), 31u);
        EXPECT_EQ(n.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ."),
                  std::string::npos);
    }
    scoretest::Lines log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "1. unique: Ann\n"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "2. unique: Dr.Who\n"), 1);
}

} // namespace
