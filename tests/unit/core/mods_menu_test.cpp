// The mods menu on the scripted engine: rows from the folder, details of the
// selected mod, Launch and Main menu.
#include "unit/core/mods_fixture.h"

#include <cstring>

namespace {

// Fixes the screen panel at (30, 20) with a swing offset of 5, and the side panel's first vertex
// at (2, 3). The menu's origin X, Y is then known, and every click below is an offset from it.
class ModsMenuTest : public ModsTest {
  protected:
    void SetUp() override {
        ModsTest::SetUp();
        MenuPanel* screen = g_menuPanels[PANEL_SCREEN];
        MenuPanel* side = g_menuPanels[PANEL_SIDE];
        screen->x = 30;
        screen->y = 20;
        screen->swingOffsetX = 5;
        side->body.vertices[0].x = 2;
        side->body.vertices[0].y = 3;
    }
    // X is 30 + 2 + 5 + 124 = 161 and Y is 20 + 3 + 44 = 67, the screen position, side vertex and
    // swing plus the menu's own offsets.
    static constexpr float X = 30 + 2 + 5 + 124, Y = 20 + 3 + 44;

    // One frame of the screen, the cursor and the press as given.
    void Frame(bool press = false) {
        // The clock advances before the screen runs, so each call counts as one elapsed frame.
        g_uiClockMs += g_frameMs;
        // Cleared first, so Shown finds only text drawn by this frame.
        engine.ClearFrame();
        // Press and release need separate frames, which is why each click below takes two calls.
        if (press)
            engine.mouseDown = {0};
        else
            engine.mouseDown.clear();
        VMOD_ModsScreen();
    }
    // Clicks the j-th visible row of the list.
    void ClickRow(int j) {
        // Rows start 32 below Y and are 16 apart; the 5 lands inside the row. Row 2 is clicked at
        // (181, 136).
        CursorAt(X + 20, Y + 32 + 16.0f * static_cast<float>(j) + 5);
        Frame(true);
        Frame(false);
    }
    void ClickButton(float dy) {
        // All buttons share one column 78 right of X; dy picks the button, 232 for Launch and 266
        // for Main menu below.
        CursorAt(X + 58 + 20, Y + dy + 10);
        Frame(true);
        Frame(false);
    }
    bool Shown(const std::string& text) const { return engine.FindText(text) != nullptr; }
};

TEST_F(ModsMenuTest, RowsNameTheModsThatDescribeThemselves) {
    Link("a.so", "fixture_noinfo");
    Link("b.so", "fixture");
    Link("c.so", "fixture_api1");
    Link("d.so", "fixture_fullname");
    Link("e.so", "fixture_nullmod");
    std::string longName = std::string(70, 'x') + ".so";
    Link(longName, "fixture");
    ASSERT_TRUE(testsupport::WriteBytes("mods/notes.txt", {'x'}));
    Frame();
    const char* files[] = {"b.so", "c.so", "d.so", "e.so"}; // sorted; a.so has no description
    ASSERT_EQ(g_modsMenu.rowCount, 5);
    for (int r = 0; r < 4; ++r)
        EXPECT_STREQ(g_modsMenu.rows[r].file, files[r]);
    // 70 x's plus ".so" is 73 characters; the row keeps the first 63, all x, so the extension is
    // lost.
    EXPECT_STREQ(g_modsMenu.rows[4].file, std::string(70, 'x').substr(0, 63).c_str()) << "cut to 63";
    EXPECT_STREQ(g_modsMenu.rows[0].name, "Fixture");
    EXPECT_STREQ(g_modsMenu.rows[2].name, std::string(32, 'N').c_str()) << "read from the 32-byte field";
    EXPECT_TRUE(Shown("mods"));
    EXPECT_TRUE(Shown("Fixture"));
    EXPECT_FALSE(g_modsMenu.rescan);
    EXPECT_FALSE(Shown("Launch")) << "nothing selected";
}

TEST_F(ModsMenuTest, FortyLibrariesMakeThirtyOneRowsAndAMoreRowThatShowsNothing) {
    for (int i = 0; i < 40; ++i) {
        char name[16];
        snprintf(name, sizeof name, "m%02d.so", i);
        Link(name, "fixture");
    }
    Frame();
    // Rows 0 to 30 are m00 to m30; row 31 stands for the other nine libraries.
    ASSERT_EQ(g_modsMenu.rowCount, 32);
    EXPECT_STREQ(g_modsMenu.rows[30].file, "m30.so");
    EXPECT_STREQ(g_modsMenu.rows[31].file, "+ more");
    EXPECT_STREQ(g_modsMenu.rows[31].name, "+ more");

    ClickRow(0);
    EXPECT_TRUE(Shown("Launch"));
    engine.wheel = -1; // one row a frame, to the end of the list
    for (int i = 0; i < 40; ++i)
        Frame();
    engine.wheel = 0;
    ClickRow(4);
    // Visible row 4 maps to row 31, so the list's top is row 27 after scrolling; choosing "+ more"
    // clears the details.
    EXPECT_EQ(g_modsMenu.shownRow, 31);
    EXPECT_EQ(g_modsMenu.details, nullptr);
    EXPECT_FALSE(Shown("Launch"));
    EXPECT_FALSE(Shown("Name: Fixture"));
}

TEST_F(ModsMenuTest, DetailsOfTheSelectedModAndLaunchOnlyForTheRunnableVersion) {
    Link("a.so", "fixture_api1");
    Link("b.so", "fixture");
    Frame();
    ClickRow(0);
    for (const char* t : {"Name: Fixture", "Filename: 'a.so'", "(Unsupported API version)", "Author: Tester"})
        EXPECT_TRUE(Shown(t)) << t;
    EXPECT_FALSE(Shown("Launch"));
    // Clicked where Launch would be: an unsupported mod launches nothing.
    ClickButton(232);
    EXPECT_EQ(VMOD_LaunchedMod(), nullptr);

    ClickRow(1);
    for (const char* t : {"Name: Fixture", "Filename: 'b.so'", "Version: 1.25", "Author: Tester", "Launch"})
        EXPECT_TRUE(Shown(t)) << t;
    const FakeEngine::Text* name = engine.FindText("Name: Fixture");
    // Details text starts at (193, 211), 32 right of and 144 below the origin.
    EXPECT_EQ(name->x, X + 32);
    EXPECT_EQ(name->y, Y + 144);
    EXPECT_FALSE(Shown("(Unsupported API version)"));

    ClickButton(232);
    ASSERT_NE(VMOD_LaunchedMod(), nullptr);
    EXPECT_EQ(g_requestedState, STATE_MOD_RUNNING);
    EXPECT_TRUE(Loaded("b.so"));
}

TEST_F(ModsMenuTest, AFailedLaunchStaysOnTheMenu) {
    Link("e.so", "fixture_nullmod");
    Frame();
    ClickRow(0);
    ASSERT_TRUE(Shown("Launch"));
    // Set beforehand, so that the test shows a failed launch leaves it unchanged and requests no
    // state.
    g_stateSettled = true;
    ClickButton(232);
    EXPECT_EQ(VMOD_LaunchedMod(), nullptr);
    EXPECT_EQ(g_requestedState, STATE_NONE);
    EXPECT_TRUE(g_stateSettled);
}

TEST_F(ModsMenuTest, MainMenuRescansAndTheDetailsFollowTheSelectedRow) {
    Link("b.so", "fixture");
    Link("c.so", "fixture_fullname");
    Frame();
    ClickRow(0);
    EXPECT_TRUE(Shown("Name: Fixture"));

    CursorAt(X + 58 + 20, Y + 266 + 10);
    // The press frame alone already requests the main menu and marks the list for a rescan.
    Frame(true);
    EXPECT_EQ(g_requestedState, STATE_MAIN_MENU);
    EXPECT_TRUE(g_modsMenu.rescan);
    // Back again: the scan reads c.so last, but the details are still b.so's.
    Frame();
    // The rescan happens on the first frame back and clears the flag.
    EXPECT_FALSE(g_modsMenu.rescan);
    EXPECT_TRUE(Shown("Name: Fixture"));
    EXPECT_TRUE(Shown("Filename: 'b.so'"));
}

} // namespace
