// The tutorial started from the play-game menu, driven by the keys and the
// button it asks for: each stage's text follows the action that completes
// the one before. The player walks with W, A, S, D (the "static" moving
// method) and the computer aims, so the held fire button kills the creatures.
#include <gtest/gtest.h>

#include "e2e/game_run.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using e2e::FirstFrameWithText;

constexpr int kKeyW = 0x11, kKeyS = 0x1F, kKeyA = 0x1E, kKeyD = 0x20;

const char* const kStageTexts[] = {
    "In this tutorial you'll learn how to play Torvash",
    "First learn to move by pushing the arrow keys.",
    "Now pick up the bonuses by walking over them",
    "Now learn to shoot and move at the same time.\\nClick the left Mouse button to shoot.",
    "Now, move the mouse to aim at the monsters",
    "It will help you to move and shoot and aim at the same time, so practice!",
};
const char* const kSpeedHint =
    "This is the speed powerup, it makes you move faster for\\na limited amount of time.";

constexpr int kFirstMove = 1840; // stage 1 asks for a move from about frame 1770
constexpr int kFire = 2640;      // stage 3 asks for the fire button from about frame 2560
constexpr int kEnd = 4700;

// "Tutorial" is the first button of a fresh player's play-game menu, at
// (230, 264). Then a walk over the three point bonuses, which lie at
// (600, 400), (300, 400) and (260, 260) of the field, from the start at
// (512, 512): up, right, left, down a little, up, left. The fire button is
// held from stage 3 on.
std::string Script() {
    std::string s = e2e::ToPlayMenuScript() + e2e::ClickAt(1300, 230, 264);
    const struct {
        int key, frames;
    } walk[] = {{kKeyW, 80}, {kKeyD, 60}, {kKeyA, 190}, {kKeyS, 25}, {kKeyW, 110}, {kKeyA, 30}};
    int t = kFirstMove;
    for (const auto& w : walk) {
        s += std::to_string(t) + " keydown " + std::to_string(w.key) + "\n";
        s += std::to_string(t + w.frames) + " keyup " + std::to_string(w.key) + "\n";
        t += w.frames + 30;
    }
    s += std::to_string(kFire) + " buttondown 0\n" + std::to_string(kEnd - 100) + " buttonup 0\n";
    s += std::to_string(kEnd) + " close\n";
    return s;
}

TEST(TutorialTest, StagesFollowTheKeysAndButtonItAsksFor) {
    e2e::GameRun run;
    run.config.moveMethod[0] = 2; // static: W up, S down, A left, D right
    run.config.aimMethod[0] = 5;  // the computer aims
    run.Run(Script(), 77);

    std::vector<int> at;
    for (const char* text : kStageTexts) {
        const int frame = FirstFrameWithText(run.trace, text);
        ASSERT_GT(frame, 0) << "stage " << at.size() << " never shown: " << text;
        if (!at.empty()) {
            EXPECT_GT(frame, at.back()) << text;
        }
        at.push_back(frame);
    }
    EXPECT_GT(FirstFrameWithText(run.trace, "Skip tutorial"), 0);
    // Each stage's goal, not the clock alone, opens the next.
    EXPECT_GT(at[2], kFirstMove) << "the bonuses came before the move";
    EXPECT_LT(at[2], kFirstMove + 120);
    EXPECT_GT(at[4], kFire) << "the aiming stage came before the fire button";
    EXPECT_LT(at[4], kFire + 120);
    // The stage's text stays up until its goal is met.
    EXPECT_NE(FirstFrameWithText(run.trace, kStageTexts[1], kFirstMove - 10), -1);
    EXPECT_NE(FirstFrameWithText(run.trace, kStageTexts[3], kFire - 10), -1);

    // The digest: three bonuses laid out and all picked up, the player
    // walked to the last one; three creatures came and all died before the
    // practice stage; then the first carrier's speed bonus and its hint.
    const auto lines = e2e::DigestFields(run.digest);
    ASSERT_GT(lines.size(), 2000u);
    int mostBonuses = 0, bonusesLeftAfter = -1, mostCreatures = 0;
    size_t firstCreatures = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 15u) << i;
        EXPECT_EQ(lines[i][1], "9") << i;
        const int bonuses = std::stoi(lines[i][12]), creatures = std::stoi(lines[i][10]);
        if (bonuses > mostBonuses && firstCreatures == 0) mostBonuses = bonuses;
        if (creatures > 0 && firstCreatures == 0) {
            firstCreatures = i;
            bonusesLeftAfter = bonuses;
        }
        if (firstCreatures != 0 && i < firstCreatures + 600)
            mostCreatures = std::max(mostCreatures, creatures);
    }
    EXPECT_EQ(mostBonuses, 3);
    EXPECT_EQ(bonusesLeftAfter, 0) << "the creatures came before the bonuses were taken";
    EXPECT_EQ(mostCreatures, 3);
    ASSERT_GT(firstCreatures, 0u);
    const std::vector<std::string>& walked = lines[firstCreatures];
    EXPECT_NEAR(std::stof(walked[3]), 260.0f, 30.0f);
    EXPECT_NEAR(std::stof(walked[4]), 240.0f, 30.0f);

    const int hint = FirstFrameWithText(run.trace, kSpeedHint);
    EXPECT_GT(hint, at[5]) << "the first carrier's hint";
    EXPECT_GT(FirstFrameWithText(run.trace, "Speed", at[5]), 0) << "the speed bonus";
}

// "Skip tutorial", at the bottom left from the first stage on, ends the
// tutorial into the play-game menu.
TEST(TutorialTest, SkipButtonLeavesForThePlayGameMenu) {
    e2e::GameRun run;
    run.Run(e2e::ToPlayMenuScript() + e2e::ClickAt(1300, 230, 264) + e2e::ClickAt(1500, 82, 566) +
                "1800 close\n",
            77);
    const int first = FirstFrameWithText(run.trace, kStageTexts[0]);
    ASSERT_GT(first, 1300) << "the tutorial did not start";
    ASSERT_LT(first, 1500);
    EXPECT_GT(FirstFrameWithText(run.trace, "Skip tutorial"), 0);
    const int menu = FirstFrameWithText(run.trace, "Survival", 1510);
    ASSERT_GT(menu, 0) << "the play-game menu did not come back";
    EXPECT_LT(menu, 1700);
    EXPECT_EQ(FirstFrameWithText(run.trace, kStageTexts[1]), -1) << "the tutorial went on";
    EXPECT_EQ(FirstFrameWithText(run.trace, "Skip tutorial", menu + 2), -1);
    // Play stopped: no digest line after the click and the menu.
    const auto lines = e2e::DigestFields(run.digest);
    ASSERT_GT(lines.size(), 100u);
    EXPECT_LT(lines.size(), 260u);
    EXPECT_NE(lines.back()[1], "9");
}

} // namespace
