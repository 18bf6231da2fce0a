// The typing mode started from the play-game menu: a word drawn over a
// creature is typed and entered, the shotgun kills that creature, the shots
// and hits are counted, and the game ends into the game-over screen, whose
// saved record carries them.
#include <gtest/gtest.h>

#include "e2e/screen_run.h"
#include "formats/game_mode.h"
#include "formats/score_record.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using screen_run::FindText;
using screen_run::FirstFrameWithText;
using screen_run::TextsOfFrame;

constexpr int kSeed = 77;
constexpr int kTypeAt = 1600; // run frame of the first typed character
constexpr int kNameAt = 2450; // the game is over by then

// With every quest done, the play-game menu of a fresh player lists
// "Raz'u'Deduzez" fifth, at (230, 370).
std::string StartScript() {
    return screen_run::ToPlayMenuScript() + screen_run::ClickAt(1300, 230, 370);
}

void Prepare(screen_run::GameRun& run) {
    StatusBlock status{};
    status.questsCompleted = 40;
    run.WriteProgress(status);
}

int Field(const std::vector<std::string>& line, int i) {
    return std::stoi(line.at(static_cast<size_t>(i)));
}

TEST(TypingModeTest, TypedWordKillsItsCreatureCountsShotsAndHitsAndTheGameEnds) {
    // A first run shows which words float over the creatures just before
    // the typing starts; the second run, the same up to then, types one.
    std::string word;
    {
        screen_run::GameRun probe;
        Prepare(probe);
        probe.Run(StartScript() + std::to_string(kTypeAt) + " close\n", kSeed);
        for (const screen_run::TraceText& t : TextsOfFrame(probe.trace, kTypeAt - 2)) {
            // Words are lower-case letters, drawn inside the picture.
            if (t.x < 0 || t.x > 740 || t.y < 20 || t.y > 560 || t.text.empty()) continue;
            if (t.text.find_first_not_of("abcdefghijklmnopqrstuvwxyz.") != std::string::npos) continue;
            word = t.text;
            break;
        }
    }
    ASSERT_FALSE(word.empty()) << "no word on screen when the typing starts";

    screen_run::GameRun run;
    Prepare(run);
    std::string script = StartScript();
    script += std::to_string(kTypeAt) + " text " + word + "\n";
    script += std::to_string(kTypeAt + 10) + " keydown 28\n" + std::to_string(kTypeAt + 12) + " keyup 28\n";
    // A line naming no creature is a shot without a hit.
    script += std::to_string(kTypeAt + 20) + " text zzz\n";
    script += std::to_string(kTypeAt + 30) + " keydown 28\n" + std::to_string(kTypeAt + 32) + " keyup 28\n";
    for (int i = 0; i < 8; ++i)
        script += std::to_string(kNameAt + i) + " char 8\n";
    script += std::to_string(kNameAt + 10) + " text Tally\n" + std::to_string(kNameAt + 14) + " char 13\n";
    script += std::to_string(kNameAt + 150) + " close\n";
    run.Run(script, kSeed);

    // The typed line shows in the typing box before Enter.
    const int typed = FirstFrameWithText(run.trace, ">" + word);
    ASSERT_GT(typed, kTypeAt) << "the typed line was not shown";
    EXPECT_LT(typed, kTypeAt + 10);

    // The digest: the typing state, nothing scored before the Enter; then
    // the volley flies and the one kill scores.
    const auto lines = screen_run::DigestFields(run.digest);
    ASSERT_GT(lines.size(), 300u) << "the typing mode did not start";
    int firstShotLine = -1, firstScoreLine = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 15u) << i;
        if (lines[i][1] != "18") break; // the typing state, until the end
        if (firstShotLine < 0 && Field(lines[i], 11) > 0) firstShotLine = static_cast<int>(i);
        if (firstScoreLine < 0 && Field(lines[i], 13) > 0) firstScoreLine = static_cast<int>(i);
    }
    ASSERT_GT(firstShotLine, 0) << "Enter fired no shot";
    ASSERT_GT(firstScoreLine, firstShotLine) << "the named creature was not killed";
    EXPECT_EQ(Field(lines[static_cast<size_t>(firstScoreLine)], 13), 1);
    EXPECT_EQ(Field(lines[static_cast<size_t>(firstScoreLine)], 8), 1) << "one kill, one experience point";
    // No shot before the Enter: play starts near frame 1320 of the run.
    EXPECT_GT(firstShotLine, 200);

    // The creature that carried the word is gone from the picture.
    EXPECT_EQ(FirstFrameWithText(run.trace, word, kTypeAt + 200), -1) << word << " is still drawn";

    // The end: the game-over state, the name entry, the card with the hit rate.
    EXPECT_EQ(lines.back()[1], "7");
    const int over = FirstFrameWithText(run.trace, "State your name, trooper!");
    ASSERT_GT(over, kTypeAt) << "no game-over screen";
    ASSERT_LT(over, kNameAt - 10) << "the game ended after the typed name: the script is out of step";
    const int card = FirstFrameWithText(run.trace, "Hit %: 50%", kNameAt);
    ASSERT_GT(card, 0) << "two shots, one hit";
    const auto texts = TextsOfFrame(run.trace, card + 5);
    EXPECT_NE(FindText(texts, "Frags: 1"), nullptr);
    EXPECT_NE(FindText(texts, "Play Again"), nullptr);

    // The record saved for the typing mode carries the shots and hits.
    const std::vector<ScoreRecord> saved = screen_run::ReadScores(run.dir + "/scores4/unknown.hi");
    ASSERT_EQ(saved.size(), 1u);
    const ScoreRecord& r = saved[0];
    EXPECT_STREQ(r.name, "Tally");
    EXPECT_EQ(r.gameMode, GAME_MODE_TYPO);
    EXPECT_EQ(r.shots, 2);
    EXPECT_EQ(r.hits, 1);
    EXPECT_EQ(r.score, 1);
    EXPECT_EQ(r.frags, 1);
    EXPECT_GT(r.timeMs, 0);
}

// Enter fires in this mode, so it may well be down as the player dies: here
// it goes down with a line naming no creature before the death and stays
// down, its key repeat typing Enter on and on, until frame kLetGo.
TEST(TypingModeTest, EnterHeldThroughTheDeathLeavesTheNameEntryOpen) {
    constexpr int kDown = 2100, kLetGo = 2400; // the player dies near frame 2147
    screen_run::GameRun run;
    Prepare(run);
    std::memset(run.config.playerName, 0, sizeof run.config.playerName);
    std::strcpy(run.config.playerName, "Ostrel");
    run.config.playerNameLength = 6;
    std::string script = StartScript();
    script += std::to_string(kDown - 10) + " text zzz\n";
    script += std::to_string(kDown) + " keydown 28\n";
    for (int f = kDown; f < kLetGo; f += 3)
        script += std::to_string(f) + " char 13\n";
    script += std::to_string(kLetGo) + " keyup 28\n";
    // A fresh Enter after the release saves the pre-filled name.
    script += std::to_string(kLetGo + 20) + " keydown 28\n" + std::to_string(kLetGo + 20) + " char 13\n";
    script += std::to_string(kLetGo + 22) + " keyup 28\n" + std::to_string(kLetGo + 100) + " close\n";
    run.Run(script, kSeed);

    const int over = FirstFrameWithText(run.trace, "State your name, trooper!");
    ASSERT_GT(over, kDown) << "Enter went down after the name entry opened: the script is out of step";
    ASSERT_LT(over, kLetGo - 100) << "the game ended too late for the test";
    // Still asking for the name when Enter is let go.
    const auto held = TextsOfFrame(run.trace, kLetGo - 5);
    EXPECT_NE(FindText(held, "State your name, trooper!"), nullptr) << "the held Enter closed the name entry";
    EXPECT_EQ(FindText(held, "Play Again"), nullptr);

    const int buttons = FirstFrameWithText(run.trace, "Play Again");
    EXPECT_GT(buttons, kLetGo + 20) << "the name was taken before the fresh Enter";
    const std::vector<ScoreRecord> saved = screen_run::ReadScores(run.dir + "/scores4/unknown.hi");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_STREQ(saved[0].name, "Ostrel");
}

} // namespace
