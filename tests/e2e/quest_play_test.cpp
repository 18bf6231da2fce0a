// Quest 1.1 started through the menus (play-game menu, "Quests", the first
// row of the selection) and played by the computer to its end: the quest is
// completed and the results screen comes up.
#include <gtest/gtest.h>

#include "e2e/menu_run.h"
#include "formats/asset_names.h"
#include "formats/paq.h"

#include <cstdio>
#include <string>

namespace {

using menu_run::DigestLine;
using menu_run::TraceFrame;

// "Quests" answers at (229, 296) of the play-game menu; the selection lists
// quest 1.1 "Land Hostile" at (215, 235.5).
// The small font's glyph widths from the game folder's archive.
std::vector<int> SmallFontWidths() {
    const std::string paq = testsupport::ReadFileText(std::string(TORVASH_GAME_DIR) + "/velkar.paq");
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    std::vector<int> widths;
    if (formats::PaqFind(reinterpret_cast<const uint8_t*>(paq.data()), paq.size(), formats::kSmallFontWidths,
                         &data, &size) &&
        size >= 256)
        widths.assign(data, data + 256);
    return widths;
}

struct SmallText {
    float x = 0, y = 0;
    std::string text;
};

std::vector<SmallText> SmallTexts(const TraceFrame& frame) {
    std::vector<SmallText> out;
    for (const std::string& r : frame.records) {
        SmallText t;
        int used = 0;
        char colour[16];
        float scale = 0;
        if (std::sscanf(r.c_str(), "text small %f %f %15s %f %n", &t.x, &t.y, colour, &scale, &used) >= 4 &&
            used > 0) {
            t.text = r.substr(static_cast<size_t>(used));
            out.push_back(t);
        }
    }
    return out;
}

// The label's right end and the left end of the next small text on its line.
void ExpectLabelEndsBeforeItsValue(const TraceFrame& frame, const std::vector<int>& widths,
                                   const std::string& label) {
    const std::vector<SmallText> texts = SmallTexts(frame);
    for (const SmallText& t : texts) {
        if (t.text != label) continue;
        int w = 0;
        for (unsigned char c : label)
            w += widths[c];
        const SmallText* next = nullptr;
        for (const SmallText& v : texts)
            if (v.y == t.y && v.x > t.x && (!next || v.x < next->x)) next = &v;
        ASSERT_NE(next, nullptr) << "no value after \"" << label << "\"";
        EXPECT_LT(t.x + w, next->x) << "\"" << label << "\" (" << w << " px from " << t.x << ") runs into \""
                                    << next->text << "\" at " << next->x;
        return;
    }
    ADD_FAILURE() << "\"" << label << "\" is not drawn";
}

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
    // Each row's label ends before its value.
    const std::vector<int> widths = SmallFontWidths();
    ASSERT_EQ(widths.size(), 256u);
    for (const char* label : {"Base Time:", "Life Bonus:", "Unpicked Perk Bonus:", "Final Time:"})
        ExpectLabelEndsBeforeItsValue(*run.Frame(results), widths, label);
    const TraceFrame& end = run.trace.back();
    EXPECT_TRUE(end.HasTexture("ui\\\\ui_textWellDone.jaz"));
    EXPECT_TRUE(end.HasText("State your name trooper!"));
    EXPECT_TRUE(end.HasText("Pistol"));
    EXPECT_TRUE(end.HasText("Frags: 10"));
    EXPECT_TRUE(end.HasText("1250")) << "the experience on the score card";
}

// Quest 1.1 again, with the player of the default settings, who neither
// moves nor fires: the creatures kill him near frame 2560. The mouse button
// goes down at 2580, when he lies dead, and stays down while the cursor
// crosses "Main Menu" of the quest-failed screen from left to right (frames
// 2710 to 2758); it is let go off the button at 2770, and a click on "Main
// Menu" at 2810 leaves.
std::string QuestFailedScript() {
    std::string s = menu_run::SkipToMainMenu();
    s += menu_run::ClickAt(1030, 229, 285); // "Play game"
    s += menu_run::ClickAt(1210, 229, 296); // "Quests"
    s += menu_run::ClickAt(1500, 240, 241); // 1.1 "Land Hostile"
    s += "2580 buttondown 0\n2700 mouserel -3000 -3000\n2702 mouserel 100 386\n";
    for (int i = 0; i < 25; ++i)
        s += std::to_string(2710 + 2 * i) + " mouserel 10 0\n";
    s += "2770 buttonup 0\n";
    s += menu_run::ClickAt(2800, 230, 386); // "Main Menu"
    s += menu_run::QuitAt(2950);
    return s;
}

TEST(QuestPlayTest, AButtonHeldThroughTheDeathLeavesTheQuestFailedScreenOnlyAfterLetGo) {
    const menu_run::GameRun run = menu_run::RunGame(QuestFailedScript(), nullptr);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_GT(run.digest.size(), 100u) << "the quest did not start";
    EXPECT_EQ(run.digest.back().state, 12) << "the quest ends failed, and no game follows";
    EXPECT_LE(run.digest.back().health, 0.0f);

    auto failedShown = [](const TraceFrame& f) { return f.HasText("Quest failed, try again."); };
    const int failed = run.FirstFrame(0, failedShown);
    ASSERT_GT(failed, 2580) << "the button went down after the screen came: the script is out of step";
    ASSERT_LT(failed, 2700) << "the screen came too late for the test";
    // The held button crosses "Main Menu": its label is drawn hovered.
    const TraceFrame* over = run.Frame(2740);
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->HasRecord("text small 202 380.5 FFFFFFFF 1 Main Menu"));
    // Held over it and let go off it, the screen stays.
    for (int frame : {2769, 2809}) {
        ASSERT_NE(run.Frame(frame), nullptr);
        EXPECT_TRUE(failedShown(*run.Frame(frame))) << frame;
    }
    // The click after the release leaves, for neither a game nor the quest selection.
    const int left = run.FirstFrame(2810, [&](const TraceFrame& f) { return !failedShown(f); });
    EXPECT_GT(left, 2810);
    EXPECT_LT(left, 2900);
    EXPECT_EQ(
        run.FirstFrame(left, [](const TraceFrame& f) { return f.HasTexture("ui\\\\ui_textQuest.jaz"); }), -1);
}

} // namespace
