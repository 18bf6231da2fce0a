// Survival played by the computer reaches the first level-up; a click on the
// level-up sign opens the perk selection, a click on a perk link takes the
// pick, and the game goes on with the perk's effect and no pick pending.
#include <gtest/gtest.h>

#include "e2e/menu_run.h"

#include <string>

namespace {

using menu_run::DigestLine;
using menu_run::TraceFrame;

const std::string kPrompt = "Press Mouse2 to pick a perk";
const std::string kHudLevel2 = "text small 85 79 FF95AFC6 1 2";

// Seed 77: the first level-up comes at frame 5134 of the run. The sign hangs
// at the top right (its hit box spans x 572..800, y 0..42 at 800 x 600); the
// third link of the selection ("Random Weapon" with this seed) is drawn at
// (116, 194.5).
std::string PerkScript() {
    std::string s = menu_run::SkipToMainMenu();
    s += menu_run::ClickAt(1030, 229, 285); // "Play game"
    s += menu_run::ClickAt(1210, 229, 360); // "Survival"
    s += menu_run::ClickAt(5170, 700, 20);  // the level-up sign
    s += menu_run::ClickAt(5250, 150, 200); // the "Random Weapon" link
    s += menu_run::QuitAt(5700);
    return s;
}

TEST(PerkPickTest, ClickingTheSignAndALinkTakesThePickAndPlayResumes) {
    const ConfigBlock cfg = menu_run::ComputerPlayerConfig();
    const menu_run::GameRun run = menu_run::RunGame(PerkScript(), &cfg);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<DigestLine>& d = run.digest;
    ASSERT_GT(d.size(), 4000u) << "the game did not start or ended early";

    // Play up to the level-up, then up to the click on the sign.
    size_t levelUp = 0;
    while (levelUp < d.size() && d[levelUp].level < 2)
        ASSERT_EQ(d[levelUp++].state, 9);
    ASSERT_LT(levelUp, d.size()) << "no level-up";
    size_t select = levelUp;
    while (select < d.size() && d[select].state == 9)
        ASSERT_EQ(d[select++].level, 2);
    ASSERT_LT(select + 1, d.size());
    ASSERT_EQ(d[select].state, 6) << "the sign click opens the perk selection";
    EXPECT_GT(d[select].health, 0.0f);

    // Back in play, with the Random Weapon perk's effect: a weapon that is
    // neither the Pistol nor the one held before.
    const DigestLine& before = d[select];
    const DigestLine& after = d[select + 1];
    EXPECT_EQ(after.state, 9);
    EXPECT_EQ(after.frame, before.frame + 1);
    EXPECT_NE(after.weapon, before.weapon);
    EXPECT_NE(after.weapon, 1);
    EXPECT_NE(after.hash, before.hash);
    for (size_t i = select + 1; i < d.size(); ++i)
        ASSERT_EQ(d[i].state, 9) << "one pick was pending; the screen does not come back";

    // The trace: the prompt was out before the click, the selection screen
    // showed the clicked link where the script clicks it.
    const TraceFrame* beforeClick = run.Frame(5179);
    ASSERT_NE(beforeClick, nullptr);
    EXPECT_TRUE(beforeClick->HasText(kPrompt));
    const int shown =
        run.FirstFrame(0, [](const TraceFrame& f) { return f.HasTexture("ui\\\\ui_textPickAPerk.jaz"); });
    ASSERT_GT(shown, 5180);
    const TraceFrame* screen = run.Frame(shown + 40);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->HasTexture("ui\\\\ui_textPickAPerk.jaz"));
    EXPECT_TRUE(screen->HasRecordStarting("text small 116 194.5 9946B4F0 1 Random Weapon"));
    EXPECT_TRUE(screen->HasText("Cancel"));

    // After the pick the screen is gone and no pick is pending: the prompt
    // swings out and stays away while the HUD still shows level 2.
    const int gone = run.FirstFrame(
        shown, [](const TraceFrame& f) { return !f.HasTexture("ui\\\\ui_textPickAPerk.jaz"); });
    ASSERT_GT(gone, 5260);
    int level2Frames = 0;
    for (const TraceFrame& f : run.trace) {
        if (f.number < gone + 20 || !f.HasRecord(kHudLevel2)) continue;
        ++level2Frames;
        ASSERT_FALSE(f.HasText(kPrompt)) << "a pick still pending at frame " << f.number;
    }
    EXPECT_GT(level2Frames, 100);
}

} // namespace
