/*
 * Tests the high-scores screen and the named-list selector on top of the end-screen fixture. It
 * covers how rows and the hover card are drawn, mode and quest selection, and the online update
 * against a local fake service. Online tests point cv_onlineScoreHost at the fake service's port
 * through the console and click Update. They then run frames until ONLINE_STATUS is idle or
 * failed, or until ten seconds have passed. The named-list tests drive MENU_NamedListSelector at
 * origin 0, 0 and check the names, count and selection kept in g_config.
 */
#include "unit/frontend/end_fixture.h"

#include "core/console.h"
#include "support/null_env.h"
#include "unit/core/fake_service.h"

#include <chrono>
#include <thread>

namespace {

using scoretest::FakeService;
using scoretest::Rec;
using scoretest::ReplyOf;

// With no panels: list rows from (210, 101), 16 px apart; buttons Update
// (234, 268), Play (234, 301), Back (400, 301); the side panel's filters
// from (44, 42); the quest line's arrows at (194, 62) and (449, 62).
constexpr float kRowX = 220, kRowY = 101;

class HighScoresTest : public EndScreenTest {
  protected:
    void SetUp() override {
        EndScreenTest::SetUp();
        // These variables are unset so that no proxy taken from the environment is used for the
        // request to 127.0.0.1.
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(v);
        // Real pauses: a plain update holds "Done..." for 300 ms of frames.
        testsupport::SetHook("DRUSK_FIXED_STEP_MS", nullptr);
        // The online variables are registered before any test sets cv_onlineScoreHost through the
        // console.
        ONLINE_RegisterVars();
        g_config.gameMode = GAME_MODE_SURVIVAL;
        g_config.playerCount = 1;
        // The screen is entered in survival mode with one player, and the tests keep their records
        // in survival.hi.
        Enter(STATE_HIGH_SCORES);
    }
    void Frame() {
        NextFrame();
        MENU_HighScoresScreen();
    }
    void Click(float x, float y) { ClickAt(x, y, MENU_HighScoresScreen); }
    void UseService(const FakeService& service) {
        CON_ExecuteLine(g_console,
                        ("set cv_onlineScoreHost 127.0.0.1:" + std::to_string(service.port())).c_str());
    }
    // Frames until the exchange is over; the status texts seen on the way.
    std::vector<std::string> FramesUntilIdle() {
        std::vector<std::string> seen;
        // A status text is recorded only when it differs from the last one recorded, so the result
        // reads as the order in which statuses appeared.
        auto frame = [&] {
            Frame();
            for (const char* t : {"Connecting...", "Done...", "Failed to update scores. Try again later."})
                if (Drawn(t) && (seen.empty() || seen.back() != t)) seen.push_back(t);
        };
        // The ten-second limit ends the loop if an exchange hangs, so the expectations fail
        // instead of the test blocking.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            frame();
        } while (ONLINE_STATUS.load() != ONLINE_IDLE && ONLINE_STATUS.load() != ONLINE_FAILED &&
                 std::chrono::steady_clock::now() < until);
        // One more frame after the status settles lets the screen take over the result and record
        // its final text.
        frame();
        return seen;
    }
    // Names are returned in g_scoreTable order, which is the order the view shows.
    std::vector<std::string> ViewNames() {
        std::vector<std::string> names;
        for (int i = 0; i < g_scoreTable.count; ++i)
            names.push_back(g_scoreTable.entries[i].name);
        return names;
    }
};

// Rush records are shown by time. 61234 ms appears as 61 in the list and as 61.23 secs on the
// card. The name field is filled to its full size with no terminator inside it.
TEST_F(HighScoresTest, RowsAndCardShowTimesNamesWeaponsAndHits) {
    g_config.gameMode = GAME_MODE_RUSH;
    g_config.showOnlineScores = 1;
    ScoreRecord rush = Rec("", 0, 61234, GAME_MODE_RUSH);
    const std::string longName = "%s%n%s%n%s%n%s%n0123456789abcdefghijklmnop";
    std::memcpy(rush.name, longName.data(), sizeof(rush.name)); // no end inside the field
    rush.weaponId = 0;
    rush.shots = 0;
    // Bo has 3 shots and 2 hits, so its card reads 66%, the truncated 2/3. The first record has 0
    // shots and reads 0%.
    ScoreRecord other = Rec("Bo", 7, 5000, GAME_MODE_RUSH);
    other.flags = SCORE_FLAG_RECEIVED;
    other.weaponId = 64;
    other.shots = 3;
    other.hits = 2;
    other.frags = 9;
    Store("rush.hi", {rush, other});
    SCORE_Reload();
    Frame();
    // Whole seconds in the list; the name drawn as it is, cut to 31 characters.
    const std::string shown = longName.substr(0, 31);
    EXPECT_TRUE(Drawn("61"));
    ASSERT_TRUE(Drawn(shown));
    // A received record is green.
    const FakeEngine::Text* bo = engine.FindText("Bo");
    ASSERT_NE(bo, nullptr);
    EXPECT_FLOAT_EQ(bo->rgba[1], 1.0f);
    EXPECT_LT(bo->rgba[0], 1.0f);

    // The card of the row under the mouse.
    CursorAt(kRowX, kRowY + 4);
    Frame();
    EXPECT_TRUE(Drawn("61.23 secs"));
    EXPECT_TRUE(Drawn("Rank: 1st"));
    EXPECT_TRUE(Drawn("Local score"));
    EXPECT_TRUE(Drawn("Unknown"));
    EXPECT_TRUE(Drawn("Hit %: 0%"));
    EXPECT_TRUE(Drawn("14. Dec 2026"));
    CursorAt(kRowX, kRowY + 20);
    Frame();
    EXPECT_TRUE(Drawn("Score from the Internet"));
    EXPECT_TRUE(Drawn("Unknown")) << "weapon 64 is outside the table";
    EXPECT_TRUE(Drawn("Hit %: 66%"));
    EXPECT_TRUE(Drawn("Frags: 9"));

    EXPECT_STREQ(MENU_DateText(3, 13, 2026), "3. ??? 2026");
    EXPECT_STREQ(MENU_DateText(3, 0, 2026), "3. ??? 2026");
    EXPECT_STREQ(MENU_DateText(31, 1, 2027), "31. Jan 2027");
}

// In the tutorial, the mode selector shows Survival at 44 + 130 + 4, while g_config.gameMode stays
// as the tutorial.
TEST_F(HighScoresTest, TutorialShowsSurvivalInTheModeSelector) {
    g_config.gameMode = GAME_MODE_TUTORIAL;
    Frame();
    const FakeEngine::Text* mode = engine.FindText("Survival");
    ASSERT_NE(mode, nullptr);
    EXPECT_FLOAT_EQ(mode->x, 44 + 130 + 4);
    EXPECT_EQ(g_config.gameMode, GAME_MODE_TUTORIAL) << "only the display changes";
}

// With three quests completed, tier 2 number 5 is clamped on the first frame to tier 1 number 4.
// Right from 4 is undone. Hovering the left arrow once makes a later Enter, with the cursor on the
// list, step left to 3. Left then goes on to 2.
TEST_F(HighScoresTest, QuestViewIsClampedAndTheLastHoveredArrowRepeatsOnEnter) {
    g_config.gameMode = GAME_MODE_QUESTS;
    g_questsCompleted = 3;
    g_questTier = 2;
    g_questNumber = 5;
    Frame();
    EXPECT_EQ(g_questTier, 1);
    EXPECT_EQ(g_questNumber, 4);
    // Stepping past the reach is undone.
    engine.pressed.insert(KEY_RIGHT);
    Frame();
    EXPECT_EQ(g_questNumber, 4);
    // Hover the left arrow once, then Enter with the cursor on the list.
    CursorAt(194 + 16, 62 + 8);
    Frame();
    CursorAt(kRowX, kRowY + 4);
    engine.pressed.insert(KEY_RETURN);
    Frame();
    EXPECT_EQ(g_questNumber, 3);
    engine.pressed.insert(KEY_LEFT);
    Frame();
    EXPECT_EQ(g_questNumber, 2);
}

TEST_F(HighScoresTest, BackOutsideAnEndScreenGoesToTheExtras) {
    g_scoresFromEndScreen = false;
    // The click lands 40 px right of and 16 px below the Back button's top-left at (400, 301).
    Click(400 + 40, 301 + 16);
    EXPECT_EQ(g_requestedState, STATE_EXTRAS);
}

// The local record Ana is sent in the request body and Eve comes back. The view lists Eve (900)
// before Ana (500), and the stored file then holds both records.
TEST_F(HighScoresTest, OnlineUpdateShowsItsStatusAndTheReceivedRecords) {
    Store("survival.hi", {Rec("Ana", 500)});
    SCORE_Reload();
    ScoreRecord eve = Rec("Eve", 900);
    FakeService service(FakeService::Reply(ReplyOf({}, {eve})));
    UseService(service);
    Click(234 + 40, 268 + 16);
    std::vector<std::string> seen = FramesUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"Connecting...", "Done..."}));
    EXPECT_EQ(ViewNames(), (std::vector<std::string>{"Eve", "Ana"}));
    EXPECT_NE(service.Body().find("Ana"), std::string::npos) << "the local record was sent";
    EXPECT_EQ(Stored("survival.hi").size(), 2u);
}

// The test waits without drawing frames. The view keeps only Ana until the next frame takes the
// received record over.
TEST_F(HighScoresTest, ExchangeEndedDuringALongFrameIsStillTakenOver) {
    Store("survival.hi", {Rec("Ana", 500)});
    SCORE_Reload();
    FakeService service(FakeService::Reply(ReplyOf({}, {Rec("Eve", 900)})));
    UseService(service);
    Click(234 + 40, 268 + 16);
    // The status passes 5 and is back at 0 before the screen looks again.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ONLINE_STATUS.load() != ONLINE_IDLE && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ViewNames(), (std::vector<std::string>{"Ana"}));
    Frame();
    EXPECT_EQ(ViewNames(), (std::vector<std::string>{"Eve", "Ana"}));
}

// There are three replies: the whole body with status 500, the body cut to 40 bytes, and the cut
// body with a declared length equal to the whole. Each ends on the failure text and leaves a
// single stored record.
TEST_F(HighScoresTest, FailedOrCutReplyLeavesTheLocalTable) {
    ScoreRecord eve = Rec("Eve", 900);
    std::vector<uint8_t> whole = ReplyOf({}, {eve});
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + 40);
    const std::string replies[] = {FakeService::Reply(whole, 500), FakeService::Reply(cut),
                                   FakeService::Reply(cut, 200, static_cast<long>(whole.size()))};
    for (const std::string& reply : replies) {
        Store("survival.hi", {Rec("Ana", 500)});
        SCORE_Reload();
        FakeService service(reply);
        UseService(service);
        Click(234 + 40, 268 + 16);
        std::vector<std::string> seen = FramesUntilIdle();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), "Failed to update scores. Try again later.");
        EXPECT_EQ(ViewNames(), (std::vector<std::string>{"Ana"}));
        EXPECT_EQ(Stored("survival.hi").size(), 1u);
        service.request();
        // The online state is reset between cases so each reply starts a fresh exchange.
        ONLINE_ResetState();
    }
}

// Shift-clicking Update starts a chain of requests. Bytes 6, 7 and 8 of each request body are read
// as mode, tier and number. With two players, quests mode and one quest completed, the chain goes
// quests 1-1, modes 1 and 2, then quests 1-1 and 1-2, and stops. Tier and number are compared only
// for mode 3.
TEST_F(HighScoresTest, UpdateAllChainsModesThenQuestsUpToTheReach) {
    g_config.gameMode = GAME_MODE_QUESTS;
    g_config.playerCount = 2;
    g_questsCompleted = 1;
    struct View {
        int mode, tier, number;
    };
    const View want[] = {{3, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {3, 1, 2}};
    std::vector<View> got;
    for (int i = 0; i < 5; ++i) {
        FakeService service(FakeService::Reply(ReplyOf({}, {})));
        UseService(service);
        if (i == 0) {
            engine.held.insert(KEY_LSHIFT);
            Click(234 + 40, 268 + 16);
            engine.held.clear();
        } else {
            Frame(); // the chain's next step starts the worker
        }
        const std::string body = service.Body();
        ASSERT_GE(body.size(), 9u) << i;
        got.push_back({body[6], body[7], body[8]});
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Each step is awaited through ONLINE_PollStatus before the next frame starts the
        // following one.
        while (ONLINE_PollStatus() != ONLINE_IDLE && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Frame();
    EXPECT_FALSE(ONLINE_FAST.load()) << "the chain ends after the first quest not reached";
    EXPECT_EQ(ONLINE_STATUS.load(), ONLINE_IDLE);
    ASSERT_EQ(got.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(got[i].mode, want[i].mode) << i;
        if (want[i].mode == 3) {
            EXPECT_EQ(got[i].tier, want[i].tier) << i;
            EXPECT_EQ(got[i].number, want[i].number) << i;
        }
    }
}

// ---- Named lists ----

class NamedListsTest : public EndScreenTest {
  protected:
    // The selector is drawn at origin 0, 0, with the second argument true.
    void Frame() {
        NextFrame();
        const float pos[2] = {0, 0};
        MENU_NamedListSelector(pos, true);
    }
    void Click(float x, float y) {
        ClickAt(x, y, [] {
            const float pos[2] = {0, 0};
            MENU_NamedListSelector(pos, true);
        });
    }
    // Names are cut to CONFIG_LIST_NAME by snprintf, and the count is set to the number given.
    void Lists(std::vector<std::string> names) {
        for (size_t i = 0; i < names.size(); ++i)
            std::snprintf(g_config.listNames[i], CONFIG_LIST_NAME, "%s", names[i].c_str());
        g_config.listCount = static_cast<int>(names.size());
    }
    // Opens the drop-down, picks the add item, types the name and presses Enter.
    void Add(const std::string& name) {
        // A click at (10, 7) opens the drop-down. Its items are 16 px apart from y = 16, and the
        // add item sits in the row after the last list. With six lists, that is y = 16 + 96 + 7 =
        // 119.
        Click(10, 7);
        Click(10, 16 + 16.0f * static_cast<float>(g_config.listCount) + 7);
        Frame();
        engine.TypeIntoBuffer(name);
        // Character 13 is queued after the typed name to act as Enter.
        engine.chars.push_back(13);
        Frame();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (int i = 0; i < g_config.listCount; ++i)
            out.push_back(g_config.listNames[i]);
        return out;
    }
};

// There are seven slots. Once they are full, adding a name replaces slot 1, the first named list
// after default, and selects it.
TEST_F(NamedListsTest, AddingASeventhListReplacesTheFirstNamedOne) {
    Lists({"default", "A", "B", "C", "D", "E"});
    Add("F");
    EXPECT_EQ(Names(), (std::vector<std::string>{"default", "A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(g_config.selectedList, 6);
    Add("G");
    EXPECT_EQ(Names(), (std::vector<std::string>{"default", "G", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(g_config.listCount, 7);
    EXPECT_EQ(g_config.selectedList, 1);
}

// With list 1 selected, Delete at y = 38 moves the last list, C, into slot 1. The count drops to 3
// and the selection returns to 0, where Delete is no longer drawn.
TEST_F(NamedListsTest, DeleteMovesTheLastListIntoThePlaceOfTheSelected) {
    Lists({"default", "A", "B", "C"});
    g_config.selectedList = 1;
    Frame();
    EXPECT_TRUE(Drawn("Delete"));
    Click(10, 22 + 16);
    EXPECT_EQ(Names(), (std::vector<std::string>{"default", "C", "B"}));
    EXPECT_EQ(g_config.selectedList, 0);
    Frame();
    EXPECT_FALSE(Drawn("Delete")) << "the default list cannot be deleted";
}

// In the typed name, dots, slashes, backslashes, colons and the control character each become an
// underscore. The saved file is survival.hi followed by the cleaned name.
TEST_F(NamedListsTest, TypedNameNeverLeavesTheScoreFolder) {
    Lists({"default"});
    Add("../up\\c:x\x01");
    ASSERT_EQ(g_config.listCount, 2);
    EXPECT_STREQ(g_config.listNames[1], "___up_c_x_");
    g_currentScore.score = 10;
    g_currentScore.timeMs = 1000;
    SCORE_SaveCurrent();
    EXPECT_EQ(Stored("survival.hi___up_c_x_").size(), 1u);
    // A name written into the settings file by hand is cleaned the same way.
    std::snprintf(g_config.listNames[1], CONFIG_LIST_NAME, "../../x");
    // The path is built from the temporary folder, the scores4 folder and the cleaned name.
    EXPECT_EQ(std::string(SCORE_FilePath()), tmp.path() + "\\scores4\\survival.hi______x");
}

// The count is clamped to 1..7 and the selection to 0..count-1. For example, 99 and 50 become 7
// and 6, -3 and -4 become 1 and 0, and 0 and 3 become 1 and 0.
TEST_F(NamedListsTest, CountAndSelectionOutsideTheSlotsAreClamped) {
    struct {
        int count, selected, wantCount, wantSelected;
    } cases[] = {{99, 50, 7, 6}, {-3, -4, 1, 0}, {0, 3, 1, 0}};
    for (const auto& c : cases) {
        g_config.listCount = c.count;
        g_config.selectedList = c.selected;
        Frame();
        EXPECT_EQ(g_config.listCount, c.wantCount) << c.count;
        EXPECT_EQ(g_config.selectedList, c.wantSelected) << c.selected;
    }
}

TEST_F(NamedListsTest, ChoosingTheAddItemShowsTheFieldAndAnyListHidesIt) {
    Lists({"default", "A"});
    g_config.selectedList = 1;
    Click(10, 7);
    // With two lists, the add item is the third row, at y = 16 + 32 + 7.
    Click(10, 16 + 32 + 7); // <add new named list>
    Frame();
    EXPECT_TRUE(Drawn("Add"));
    EXPECT_FALSE(Drawn("Delete"));
    Click(10, 7);
    // Picking default hides the name field, selects list 0 and keeps the count at 2.
    Click(10, 16 + 7); // default
    Frame();
    EXPECT_FALSE(Drawn("Add"));
    EXPECT_EQ(g_config.selectedList, 0);
    EXPECT_EQ(g_config.listCount, 2);
}

} // namespace
