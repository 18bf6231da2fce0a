// A Survival game played by the computer ends; the name typed on the
// game-over screen goes with the score into scores4/survival.hi, the
// high-score screen shows it at its place, and Back returns to the game-over
// screen's buttons.
#include <gtest/gtest.h>

#include "e2e/screen_run.h"
#include "formats/game_mode.h"
#include "formats/score_record.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using screen_run::ClickAt;
using screen_run::FindText;
using screen_run::FirstFrameWithText;
using screen_run::TextsOfFrame;

struct Seeded {
    const char* name;
    int32_t score;
};
// The game below scores between the first and the second of these.
const Seeded kSeeded[] = {{"Varn", 9000}, {"Osk", 1000}, {"Bela", 500}};

// The game ends near frame 5550 of the run (seed 77): Backspace clears the
// proposed name, "Kestrel" is typed and entered, then "High scores"
// (230, 364) and, on that screen, "Back" (343, 458) are clicked.
std::string Script() {
    std::string s = screen_run::ToPlayMenuScript();
    s += "1200 mouserel 0 75\n1220 buttondown 0\n1222 buttonup 0\n"; // Survival
    for (int i = 0; i < 8; ++i)
        s += std::to_string(5700 + i) + " char 8\n";
    s += "5710 text Kestrel\n5714 char 13\n";
    s += ClickAt(5750, 230, 364);
    s += ClickAt(5900, 343, 458);
    s += "6100 close\n";
    return s;
}

TEST(GameOverScoresTest, TypedNameIsSavedAndShownAtItsPlaceAndBackReturns) {
    screen_run::GameRun run;
    run.ComputerPlayer();
    run.config.gameMode = GAME_MODE_SURVIVAL;
    std::vector<uint8_t> file;
    for (const Seeded& s : kSeeded) {
        ScoreRecord r;
        ScoreRecord_Init(r, 1000 + s.score);
        std::memset(r.name, 0, sizeof r.name);
        std::strcpy(r.name, s.name);
        r.score = s.score;
        r.timeMs = 60000;
        r.gameMode = GAME_MODE_SURVIVAL;
        r.day = 1;
        r.month = 3;
        r.year = 26;
        uint8_t entry[SCORE_ENTRY_SIZE];
        ScoreEntry_Encode(r, entry);
        file.insert(file.end(), entry, entry + SCORE_ENTRY_SIZE);
    }
    run.WriteBytes("scores4/survival.hi", file.data(), file.size());
    run.Run(Script(), 77);

    // The game ran and ended into the game-over state before the name was typed.
    const auto lines = screen_run::DigestFields(run.digest);
    ASSERT_GT(lines.size(), 1000u) << "the game did not start";
    ASSERT_EQ(lines.back().size(), 15u);
    EXPECT_EQ(lines.back()[1], "7") << "the last frame of play is the game-over state";
    const int score = std::stoi(lines.back()[13]);
    ASSERT_GT(score, 1000);
    ASSERT_LT(score, 9000);

    const int over = FirstFrameWithText(run.trace, "State your name, trooper!");
    ASSERT_GT(over, 0) << "no name entry";
    ASSERT_LT(over, 5690) << "the game ended after the typed name: the script is out of step";
    const auto entry = TextsOfFrame(run.trace, over + 10);
    EXPECT_NE(FindText(entry, "Rank: 2nd"), nullptr);
    EXPECT_NE(FindText(entry, std::to_string(score)), nullptr);

    // Saved: the seeded three and the new one, named as typed.
    const std::vector<ScoreRecord> saved = screen_run::ReadScores(run.dir + "/scores4/survival.hi");
    ASSERT_EQ(saved.size(), 4u);
    int found = 0;
    for (const ScoreRecord& r : saved) {
        if (std::strncmp(r.name, "Kestrel", SCORE_NAME_SIZE) != 0) continue;
        ++found;
        EXPECT_EQ(r.score, score);
        EXPECT_EQ(r.gameMode, GAME_MODE_SURVIVAL);
        EXPECT_GT(r.timeMs, 0);
        EXPECT_GT(r.shots, 0);
        EXPECT_GT(r.frags, 0);
        EXPECT_EQ(r.day, 2);
        EXPECT_EQ(r.month, 3);
        EXPECT_EQ(r.year, 26);
    }
    EXPECT_EQ(found, 1);

    // The high-score screen lists the four by score, the new one second.
    const int table = FirstFrameWithText(run.trace, "High scores - Survival", over);
    ASSERT_GT(table, 5750) << "the high-score screen did not open";
    const auto rows = TextsOfFrame(run.trace, table + 60);
    const char* order[] = {"Varn", "Kestrel", "Osk", "Bela"};
    float lastY = -1;
    for (const char* name : order) {
        const screen_run::TraceText* t = FindText(rows, name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_GT(t->y, lastY) << name;
        lastY = t->y;
    }
    const screen_run::TraceText* kestrel = FindText(rows, "Kestrel");
    bool rankTwo = false, scoreShown = false;
    for (const screen_run::TraceText& t : rows) {
        if (t.y != kestrel->y) continue;
        rankTwo |= t.text == "2";
        scoreShown |= t.text == std::to_string(score);
    }
    EXPECT_TRUE(rankTwo);
    EXPECT_TRUE(scoreShown);

    // Back: the game-over screen with its buttons, no second name entry.
    const int back = FirstFrameWithText(run.trace, "Play Again", 5910);
    ASSERT_GT(back, 0) << "Back did not return to the game-over screen";
    EXPECT_LT(back, 6050);
    EXPECT_EQ(FirstFrameWithText(run.trace, "State your name, trooper!", 5910), -1);
    const auto after = TextsOfFrame(run.trace, back + 30);
    EXPECT_NE(FindText(after, "Play Again"), nullptr);
    EXPECT_NE(FindText(after, "High scores"), nullptr);
    EXPECT_NE(FindText(after, "Main Menu"), nullptr);
    EXPECT_EQ(FindText(after, "High scores - Survival"), nullptr);
}

// W goes down before the death (seed 77 as above) and stays down, its key
// repeat typing "w" on and on; it is let go at frame 5800, then "K" and Enter
// are typed.
TEST(GameOverScoresTest, AKeyHeldThroughTheDeathTypesNothingUntilLetGo) {
    screen_run::GameRun run;
    run.ComputerPlayer();
    run.config.gameMode = GAME_MODE_SURVIVAL;
    std::memset(run.config.playerName, 0, sizeof run.config.playerName);
    std::strcpy(run.config.playerName, "Ostrel");
    run.config.playerNameLength = 6;
    std::string s = screen_run::ToPlayMenuScript();
    s += "1200 mouserel 0 75\n1220 buttondown 0\n1222 buttonup 0\n"; // Survival
    s += "5400 keydown 0x11\n";
    for (int f = 5400; f < 5800; f += 3)
        s += std::to_string(f) + " text w\n";
    s += "5800 keyup 0x11\n5820 text K\n5830 char 13\n5900 close\n";
    run.Run(s, 77);

    const int over = FirstFrameWithText(run.trace, "State your name, trooper!");
    ASSERT_GT(over, 5400) << "W went down after the name entry opened: the script is out of step";
    ASSERT_LT(over, 5700) << "the game ended too late for the test";
    // While W is down the field shows the pre-filled name, nothing more.
    for (int frame : {over + 5, 5795}) {
        const auto texts = TextsOfFrame(run.trace, frame);
        EXPECT_NE(FindText(texts, "State your name, trooper!"), nullptr) << frame;
        EXPECT_NE(FindText(texts, "Ostrel"), nullptr) << frame;
    }
    // Let go, the field takes a fresh letter and Enter as ever.
    const std::vector<ScoreRecord> saved = screen_run::ReadScores(run.dir + "/scores4/survival.hi");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_STREQ(saved[0].name, "OstrelK");
}

// The mouse button goes down in play at frame 1410 (seed 77, the player of
// the default settings, firing at the cursor) with the cursor where "Ok" of
// the name entry comes in, and stays down through the death; it is let go at
// 3400 and pressed again at 3450.
TEST(GameOverScoresTest, AButtonHeldThroughTheDeathPressesNothingUntilLetGo) {
    screen_run::GameRun run;
    std::string s = screen_run::ToPlayMenuScript();
    s += "1200 mouserel 0 75\n1220 buttondown 0\n1222 buttonup 0\n"; // Survival
    s += "1400 mouserel -3000 -3000\n1402 mouserel 320 238\n1410 buttondown 0\n";
    s += "3400 buttonup 0\n3450 buttondown 0\n3452 buttonup 0\n3520 close\n";
    run.Run(s, 77);

    const int over = FirstFrameWithText(run.trace, "State your name, trooper!");
    ASSERT_GT(over, 1410) << "no name entry after the button went down";
    ASSERT_LT(over, 3300) << "the game ended too late for the test";
    // Held, then let go: the name entry stays open with "Ok" drawn.
    for (int frame : {over + 60, 3399, 3449}) {
        const auto texts = TextsOfFrame(run.trace, frame);
        EXPECT_NE(FindText(texts, "State your name, trooper!"), nullptr) << frame;
        EXPECT_NE(FindText(texts, "Ok"), nullptr) << frame;
        EXPECT_EQ(FindText(texts, "Play Again"), nullptr) << frame;
    }
    // The new press takes "Ok": the buttons, and the pre-filled name saved.
    const int buttons = FirstFrameWithText(run.trace, "Play Again", over);
    EXPECT_GE(buttons, 3450);
    EXPECT_LT(buttons, 3460);
    const std::vector<ScoreRecord> saved = screen_run::ReadScores(run.dir + "/scores4/survival.hi");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_STREQ(saved[0].name, "Ostrel");
}

} // namespace
