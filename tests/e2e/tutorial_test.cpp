// The tutorial started from the play-game menu, driven by the keys and the
// buttons it asks for: each stage's text follows the action that completes
// the one before, up to the buttons at its end. The player walks with W, A, S, D (the "static" moving
// method) and the computer aims, so the held fire button kills the creatures.
#include <gtest/gtest.h>

#include "e2e/screen_run.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using screen_run::FirstFrameWithText;

constexpr int kKeyW = 0x11, kKeyS = 0x1F, kKeyA = 0x1E, kKeyD = 0x20;

const char* const kStageTexts[] = {
    "In this tutorial you'll learn how to play Torvash",
    "First learn to move by pushing the arrow keys.",
    "Now pick up the bonuses by walking over them",
    "Now learn to shoot and move at the same time.\\nClick the left Mouse button to shoot.",
    "Now, move the mouse to aim at the monsters",
    "It will help you to move and shoot and aim at the same time, so practice!",
    "Now let's learn about Perks. You can pick a Perk by clicking\\nthe 'level up' sign at the upper right "
    "corner of the screen.",
    "Perks can give you extra abilities that help\\nyou survive in Torvash.",
    "Great! Now you are ready to start playing Torvash!",
};
// The hints of the first five carriers' bonuses, in order.
const char* const kHints[] = {
    "This is the speed powerup, it makes you move faster for\\na limited amount of time.",
    "This is a weapon powerup. Picking it you gets\\nyou another weapon. This one is a submachine gun.",
    "This powerup doubles all experience points gained when\\nx2 powerup is active.",
    "This is the nuke powerup, picking it up causes a huge\\nexposion harming all monsters nearby!",
    "Reflex Boost powerup slows down time giving you a chance to react better",
};

constexpr int kFirstMove = 1840; // stage 1 asks for a move from about frame 1770
constexpr int kFire = 2640;      // stage 3 asks for the fire button from about frame 2560
constexpr int kFireUp = 10850;   // stage 6 comes near 10820: the perk is picked
constexpr int kPerkClick = 11000;
constexpr int kFireAgain = 11100; // stage 7 comes near 11100
constexpr int kPlayClick = 12200; // stage 8 comes near 12030
constexpr int kEnd = 12400;

// "Tutorial" is the first button of a fresh player's play-game menu, at
// (230, 264). The first six walks take the three point bonuses at
// (600, 400), (300, 400) and (260, 260) of the field from the start at
// (512, 512); the others go to where the carriers of the five waves of the
// practice stage drop their bonuses (found from the trace of this seed).
// The fire button is held from stage 3 on, but for the perk: the right
// button opens the perk screen, a click takes "Evil Eyes" (120, 201). At the
// end "Play a game" (329, 106) is clicked.
std::string Script() {
    std::string s = screen_run::ToPlayMenuScript() + screen_run::ClickAt(1300, 230, 264);
    const struct {
        int frame, key, frames;
    } walk[] = {
        {kFirstMove, kKeyW, 80}, {1950, kKeyD, 60},  {2040, kKeyA, 190}, {2260, kKeyS, 25},
        {2315, kKeyW, 110},      {2455, kKeyA, 30},  {4518, kKeyS, 281}, {4819, kKeyA, 81},
        {4910, kKeyW, 24},       {5413, kKeyS, 237}, {5670, kKeyD, 523}, {6344, kKeyW, 7},
        {6371, kKeyA, 555},      {7377, kKeyS, 6},   {7403, kKeyD, 472}, {8219, kKeyW, 6},
        {8245, kKeyA, 446},
    };
    for (const auto& w : walk) {
        s += std::to_string(w.frame) + " keydown " + std::to_string(w.key) + "\n";
        s += std::to_string(w.frame + w.frames) + " keyup " + std::to_string(w.key) + "\n";
    }
    s += std::to_string(kFire) + " buttondown 0\n" + std::to_string(kFireUp) + " buttonup 0\n";
    s += std::to_string(kFireUp + 50) + " buttondown 1\n" + std::to_string(kFireUp + 52) + " buttonup 1\n";
    s += screen_run::ClickAt(kPerkClick, 120, 201);
    s += std::to_string(kFireAgain) + " buttondown 0\n" + std::to_string(kPlayClick - 100) + " buttonup 0\n";
    s += screen_run::ClickAt(kPlayClick, 329, 106);
    s += std::to_string(kEnd) + " close\n";
    return s;
}

TEST(TutorialTest, RunsThroughItsStagesToItsButtons) {
    screen_run::GameRun run;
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
    EXPECT_GT(at[7], kPerkClick) << "the perk stage ended before a perk was taken";
    EXPECT_LT(at[7], kPerkClick + 200);
    // The stage's text stays up until its goal is met.
    EXPECT_NE(FirstFrameWithText(run.trace, kStageTexts[1], kFirstMove - 10), -1);
    EXPECT_NE(FirstFrameWithText(run.trace, kStageTexts[3], kFire - 10), -1);

    // The five carriers' hints, in order, during the practice stage.
    int last = at[5];
    for (const char* hint : kHints) {
        const int frame = FirstFrameWithText(run.trace, hint);
        ASSERT_GT(frame, last) << hint;
        last = frame;
    }
    EXPECT_LT(last, at[6]);
    // The perk screen, and the perk taken.
    const int perks = FirstFrameWithText(run.trace, "Evil Eyes", at[6]);
    ASSERT_GT(perks, kFireUp);
    EXPECT_LT(perks, kPerkClick);
    EXPECT_GT(FirstFrameWithText(
                  run.trace,
                  "No living thing can move under your gaze.\\nThe monster you aim at stands frozen on the\\n"
                  "spot.",
                  kPerkClick),
              0);

    // The end: the two buttons under the last text; "Play a game" leaves for
    // the play-game menu.
    const auto end = screen_run::TextsOfFrame(run.trace, at[8] + 60);
    EXPECT_NE(screen_run::FindText(end, kStageTexts[8]), nullptr);
    EXPECT_NE(screen_run::FindText(end, "Play a game"), nullptr);
    EXPECT_NE(screen_run::FindText(end, "Repeat tutorial"), nullptr);
    const int menu = FirstFrameWithText(run.trace, "Survival", kPlayClick);
    ASSERT_GT(menu, 0) << "Play a game did not open the play-game menu";
    EXPECT_LT(menu, kPlayClick + 100);
    EXPECT_EQ(FirstFrameWithText(run.trace, kStageTexts[8], menu + 2), -1);

    // The digest: three bonuses laid out and all picked up, the player
    // walked to the last one; three creatures came; the practice stage ends
    // with 3000 experience points for the perk; play stops after the end.
    const auto lines = screen_run::DigestFields(run.digest);
    ASSERT_GT(lines.size(), 10000u);
    int mostBonuses = 0, bonusesLeftAfter = -1, mostCreatures = 0, mostExperience = 0, perkScreenLines = 0;
    size_t firstCreatures = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 15u) << i;
        // Play (9), or the perk screen over it (6).
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(lines[i][1] == "9" || lines[i][1] == "6") << i << " " << lines[i][1];
        }
        perkScreenLines += lines[i][1] == "6" ? 1 : 0;
        const int bonuses = std::stoi(lines[i][12]), creatures = std::stoi(lines[i][10]);
        mostExperience = std::max(mostExperience, std::stoi(lines[i][8]));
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
    EXPECT_EQ(mostExperience, 3000);
    EXPECT_GT(perkScreenLines, 0);
    ASSERT_GT(firstCreatures, 0u);
    const std::vector<std::string>& walked = lines[firstCreatures];
    EXPECT_NEAR(std::stof(walked[3]), 260.0f, 30.0f);
    EXPECT_NEAR(std::stof(walked[4]), 240.0f, 30.0f);
    EXPECT_NE(lines.back()[1], "9");
}

// "Skip tutorial", at the bottom left from the first stage on, ends the
// tutorial into the play-game menu.
TEST(TutorialTest, SkipButtonLeavesForThePlayGameMenu) {
    screen_run::GameRun run;
    run.Run(screen_run::ToPlayMenuScript() + screen_run::ClickAt(1300, 230, 264) + screen_run::ClickAt(1500, 82, 566) +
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
    const auto lines = screen_run::DigestFields(run.digest);
    ASSERT_GT(lines.size(), 100u);
    EXPECT_LT(lines.size(), 260u);
    EXPECT_NE(lines.back()[1], "9");
}

} // namespace
