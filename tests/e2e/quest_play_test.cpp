// Quest 1.1 started through the menus (play-game menu, "Quests", the first
// row of the selection) and played by the computer to its end: the quest is
// completed and the results screen comes up.
#include <gtest/gtest.h>

#include "e2e/menu_run.h"

#include <string>

namespace {

using menu_run::DigestLine;
using menu_run::TraceFrame;

// "Quests" answers at (229, 296) of the play-game menu; the selection lists
// quest 1.1 "Land Hostile" at (215, 235.5).
std::string QuestScript() {
    std::string s = menu_run::SkipToMainMenu();
    s += menu_run::ClickAt(1030, 229, 285); // "Play game"
    s += menu_run::ClickAt(1210, 229, 296); // "Quests"
    s += menu_run::ClickAt(1500, 240, 241); // 1.1 "Land Hostile"
    s += menu_run::QuitAt(3600);
    return s;
}

TEST(QuestPlayTest, QuestOneOneStartedFromTheSelectionIsPlayedToTheResults) {
    const ConfigBlock cfg = menu_run::ComputerPlayerConfig();
    const menu_run::GameRun run = menu_run::RunGame(QuestScript(), &cfg);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    // The selection screen showed the row where the script clicks it.
    const TraceFrame* select = run.Frame(1505);
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->HasTexture("ui\\\\ui_textQuest.jaz"));
    EXPECT_TRUE(select->HasRecordStarting("text small 183 235.5 ") && select->HasText("1.1"));
    EXPECT_TRUE(select->HasRecordStarting("text small 215 235.5 ") && select->HasText("Land Hostile"));
    EXPECT_NE(run.console.find("Setup tier 1 quest 1.\n"), std::string::npos) << run.console;

    // Play from the quest's first frame to its completion: the playing state
    // throughout, the quest clock running, then the quest-complete state
    // with every creature gone and the player alive.
    const std::vector<DigestLine>& d = run.digest;
    ASSERT_GT(d.size(), 100u) << "the quest did not start";
    for (size_t i = 0; i + 1 < d.size(); ++i) {
        ASSERT_EQ(d[i].frame, static_cast<int>(i));
        ASSERT_EQ(d[i].state, 9) << "frame " << i;
    }
    const DigestLine& last = d.back();
    EXPECT_EQ(last.state, 8) << "the quest ends completed";
    EXPECT_EQ(last.creatures, 0);
    EXPECT_GT(last.health, 0.0f);
    EXPECT_GT(last.experience, 0) << "the computer player killed creatures";
    EXPECT_EQ(last.weapon, 1) << "quest 1.1 is played with the Pistol";
    const TraceFrame* hud = run.Frame(1600);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->HasText("Progress")) << "the quest HUD";

    // The results screen: the title, the time count-up and the name entry,
    // then the score card of the run.
    const int results =
        run.FirstFrame(0, [](const TraceFrame& f) { return f.HasTexture("ui\\\\ui_textWellDone.jaz"); });
    ASSERT_GT(results, 1600) << "no results screen";
    EXPECT_TRUE(run.Frame(results)->HasText("Final Time:"));
    EXPECT_TRUE(run.Frame(results)->HasText("Base Time:"));
    const TraceFrame& end = run.trace.back();
    EXPECT_TRUE(end.HasTexture("ui\\\\ui_textWellDone.jaz"));
    EXPECT_TRUE(end.HasText("State your name trooper!"));
    EXPECT_TRUE(end.HasText("Pistol"));
    EXPECT_TRUE(end.HasText("Frags: 10"));
    EXPECT_TRUE(end.HasText("1250")) << "the experience on the score card";
}

} // namespace
