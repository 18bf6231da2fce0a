// The extras screens that read the game's tables filled at start-up: the
// weapons database lists the Pistol, and the puzzle behind the solved
// credits draws its symbols with the creature texture.
#include <gtest/gtest.h>

#include "e2e/menu_run.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using menu_run::TraceFrame;

// The extras menu ("Other" of the main menu) has its buttons at x 202..347:
// Weapons at y 279.5, Credits at y 347.5.
std::string ExtrasScript(int buttonY) {
    std::string s = menu_run::SkipToMainMenu();
    s += menu_run::ClickAt(1030, 229, 405);     // the extras item of the main menu
    s += menu_run::ClickAt(1300, 270, buttonY); // a button of the extras menu
    return s;
}

TEST(ExtrasScreensTest, WeaponsDatabaseListsThePistolAfterStartUp) {
    const menu_run::GameRun run = menu_run::RunGame(ExtrasScript(295) + menu_run::QuitAt(1700), nullptr);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const TraceFrame* f = run.Frame(1650);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->HasText("Unlocked Weapons Database"));
    EXPECT_TRUE(f->HasRecord("text small 120 271 B2FFFFFF 1 Pistol")) << "the first row of the list";
    EXPECT_FALSE(f->HasText("0 weapons in database"));
    int listed = 0;
    for (const std::string& r : f->records) {
        const std::string tail = " weapons in database";
        if (r.size() > tail.size() && r.compare(r.size() - tail.size(), tail.size(), tail) == 0) {
            std::istringstream in(r.substr(r.rfind(' ', r.size() - tail.size() - 1) + 1));
            in >> listed;
        }
    }
    EXPECT_GE(listed, 1);
}

// The credits scroll one line a second; a line answers a click while the
// cursor is inside its 16-pixel row. The cursor rests at (240, 310), on the
// centre of the column, and the script clicks each line with an "o" once as
// its row passes under the cursor (row top at y 300..302), frames found in a
// first run's trace. Then "Secret" opens the puzzle.
constexpr int kCursorX = 240, kCursorY = 310;

std::vector<int> CreditsClickFrames(const menu_run::GameRun& run) {
    std::vector<int> frames;
    std::map<std::string, int> lastClick;
    for (const TraceFrame& f : run.trace) {
        for (const std::string& r : f.records) {
            std::istringstream in(r);
            std::string kind, font, colour;
            float x = 0, y = 0, scale = 0;
            if (!(in >> kind >> font >> x >> y >> colour >> scale) || kind != "text") continue;
            std::string text;
            std::getline(in, text);
            if (!text.empty() && text[0] == ' ') text.erase(0, 1);
            if (text == "credits" || text.find('o') == std::string::npos) continue;
            if (y < kCursorY - 10 || y > kCursorY - 8) continue;
            auto it = lastClick.find(text);
            if (it != lastClick.end() && f.number - it->second < 40) continue;
            lastClick[text] = f.number;
            frames.push_back(f.number);
        }
    }
    return frames;
}

TEST(ExtrasScreensTest, PuzzleDrawsItsSymbolsWithTheCreatureTexture) {
    const std::string credits = ExtrasScript(363) + "1500 mouserel -3000 -3000\n1502 mouserel " +
                                std::to_string(kCursorX) + " " + std::to_string(kCursorY) + "\n";
    const menu_run::GameRun scroll = menu_run::RunGame(credits + menu_run::QuitAt(9400), nullptr);
    ASSERT_EQ(scroll.exitCode, 0) << scroll.stderrText;
    const std::vector<int> clicks = CreditsClickFrames(scroll);
    ASSERT_GT(clicks.size(), 20u) << "the credits did not scroll past the cursor";

    std::string script = credits;
    for (int frame : clicks)
        script += std::to_string(frame) + " buttondown 0\n" + std::to_string(frame + 2) + " buttonup 0\n";
    script += menu_run::ClickAt(9500, 335, 467); // "Secret" at (318, 461.5)
    script += menu_run::QuitAt(9900);
    const menu_run::GameRun run = menu_run::RunGame(script, nullptr);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    const TraceFrame* solved = run.Frame(9450);
    ASSERT_NE(solved, nullptr);
    ASSERT_TRUE(solved->HasRecord("text small 318 461.5 B2FFFFFF 1 Secret")) << "the credits were not solved";

    // The puzzle: a 6 x 6 board of 32-pixel symbols from (144, 231.5), each
    // drawn with the alien creature texture.
    const TraceFrame* puzzle = run.Frame(9850);
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(puzzle->HasText("a puzzle game unfinished"));
    int symbols = 0;
    for (const std::string& r : puzzle->records) {
        std::istringstream in(r);
        std::string kind, colour, texture;
        float x = 0, y = 0, w = 0, h = 0;
        if (!(in >> kind >> x >> y >> w >> h >> colour) || kind != "quad" || w != 32 || h != 32) continue;
        if (x < 144 || x >= 336 || y < 231.5f || y >= 423.5f) continue;
        std::getline(in, texture);
        EXPECT_EQ(texture, " alien") << r;
        ++symbols;
    }
    EXPECT_EQ(symbols, 36);
}

} // namespace
