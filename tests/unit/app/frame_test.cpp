// The main frame callback on a scripted engine: clocks, cursor, dispatch,
// global keys, quitting, screenshots and the dated greetings.
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/core_vars.h"
#include "app/frame.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/status.h"
#include "frontend/panels.h"
#include "frontend/states.h"
#include "game/perks.h"
#include "game/player.h"
#include "support/temp_files.h"
#include "unit/core/fake_engine.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A scripted engine: frame time, mouse, stick axes and buttons come from fields. It records each
// `FillScreen` alpha and each screenshot path without writing any file.
struct FrameEngine : FakeEngine {
    float frameTime = 0.016f;
    float mouseDx = 0, mouseDy = 0;
    float mouseX = 0, mouseY = 0;
    float stickZ = 0, stickRz = 0;
    std::set<int> buttonsDown;
    std::vector<float> fills; // alpha of each FillScreen
    bool loseFocusOnFill = false;
    std::vector<std::string> screenshots;

    float GetFrameTime() override { return frameTime; }
    float GetMouseDeltaX() override { return mouseDx; }
    float GetMouseDeltaY() override { return mouseDy; }
    float GetMouseX() override { return mouseX; }
    float GetMouseY() override { return mouseY; }
    // Only the two stick axes are scripted; every other axis code reads 0.
    float GetInputAxis(int code) override {
        return code == INPUT_CODE_JOY_Z ? stickZ : code == INPUT_CODE_JOY_RZ ? stickRz : 0.0f;
    }
    bool IsMouseButtonDown(int b) override { return buttonsDown.count(b) > 0; }
    void FillScreen(float, float, float, float a) override {
        fills.push_back(a);
        // Lets a test lose the window in the middle of a frame, at the point where the frame fills
        // the screen.
        if (loseFocusOnFill) g_suspended = true;
    }
    bool SaveScreenshot(const char* path) override {
        screenshots.push_back(path);
        return true;
    }
};

// Points `g_basePath` at a fresh temporary folder so that settings the frame saves land there. It
// also swaps in the scripted engine and restores the previous one in `TearDown`.
class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        // `snprintf` with `%s` bounds the copy to the buffer and always terminates it.
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", dir.path().c_str());
        saved = g_engine;
        g_engine = &engine;
        Reset();
    }
    // A fresh frame: the main menu entered, no game, nothing pressed.
    void Reset() {
        // Assigning a new engine clears scripted input and recorded calls between cases.
        engine = FrameEngine();
        CON_Reset(g_console);
        CON_ForgetCoreVars();
        MENU_InitPanelRecords();
        MENU_ResetStateMachine();
        GAME_ResetFrame();
        g_players[0].perkCounts[PERK_REFLEX_BOOSTED] = 0;
        g_config = ConfigBlock{};
        g_config.screenWidth = 800;
        g_config.screenHeight = 600;
        g_config.mouseSensitivity = 0.5f;
        g_config.gameMode = 1;
        g_screenWidth = 800;
        g_screenHeight = 600;
        g_status = StatusBlock{};
        g_questsCompleted = 0;
        g_suspended = g_quitRequested = g_modRunning = g_padCursor = false;
        g_totalPlayMs = 0;
        g_frameMs = g_uiClockMs = 0;
        g_cursorX = 400;
        g_cursorY = 300;
        g_screenFade = 0;
        g_localTime = LocalTime{};
        g_localTime.month = 6;
        g_localTime.day = 1;
        g_screenshotCounter = 0;
        // Entered last, after every global it may read has been reset.
        MENU_EnterState(STATE_MAIN_MENU);
    }
    void TearDown() override {
        CON_SetOpen(g_console, false);
        g_engine = saved;
        g_basePath[0] = '\0';
        g_modRunning = g_suspended = g_quitRequested = false;
        g_players[0].perkCounts[PERK_REFLEX_BOOSTED] = 0;
    }
    // A game in progress in the given state.
    void InGame(int state) {
        g_gameRunning = true;
        g_gameState = state;
        g_stateSettled = true;
    }

    testsupport::TempDir dir{"torvash-frame"};
    FrameEngine engine;
    EngineInterface* saved = nullptr;
};

// A frame of 0.0625 s gives 62 ms (62.5 truncated). The UI clock ends at 7, the previous frame's
// milliseconds. In mode 8 the status counts play time but the total does not. Reflex scales dt to
// 0.0625 × 0.9 = 0.05625, or 56 ms, while the status still gets 62.
TEST_F(FrameTest, ClocksAndPlayStatistics) {
    struct Case {
        const char* what;
        bool consoleOpen;
        int mode;
        bool reflex;
        float dt;     // g_frameDt after the frame
        int ms;       // g_frameMs
        int status;   // StatusBlock play time added
        uint32_t all; // g_totalPlayMs added
    } cases[] = {
        {"playing", false, 1, false, 0.0625f, 62, 62, 62},
        // The play frame restores its milliseconds from the paused frame time.
        {"console open", true, 1, false, 0.0f, 0, 0, 0},
        {"tutorial", false, 8, false, 0.0625f, 62, 62, 0},
        // The status counts the frame before the slow-down, the total after it.
        {"reflex boosted", false, 1, true, 0.05625f, 56, 62, 56},
    };
    for (const Case& c : cases) {
        Reset();
        InGame(STATE_PLAYING);
        g_config.gameMode = c.mode;
        CON_SetOpen(g_console, c.consoleOpen);
        if (c.reflex) g_players[0].perkCounts[PERK_REFLEX_BOOSTED] = 1;
        g_frameMs = 7; // the previous frame's milliseconds
        engine.frameTime = 0.0625f;
        EXPECT_TRUE(GAME_Frame()) << c.what;
        EXPECT_EQ(g_uiClockMs, 7) << c.what;
        EXPECT_FLOAT_EQ(g_frameDt, c.dt) << c.what;
        EXPECT_EQ(g_frameMs, c.ms) << c.what;
        EXPECT_EQ(g_status.playTimeMs, c.status) << c.what;
        EXPECT_EQ(g_totalPlayMs, c.all) << c.what;
    }
}

// One-axis mouse motion moves the cursor only when the pad does not own it, and never counts as
// moved. A stick of 0.25 takes over (400 + 27 × 0.25 = 406.75, mouse ignored) but 0.15 does not.
// In play the mouse wins. The cursor clamps to 0..799 and 0..599.
TEST_F(FrameTest, CursorFollowsMouseOrStick) {
    // Sensitivity 0.5, frame 0.1 s: the mouse moves 1 px per count, a full
    // stick 27 px per frame.
    struct Case {
        const char* what;
        int state;
        bool padBefore;
        float dx, dy, a;
        float x, y; // cursor after, from (400, 300)
        bool moved, padAfter;
    } cases[] = {
        {"both deltas", STATE_MAIN_MENU, false, 4, 6, 0, 404, 306, true, false},
        {"horizontal only", STATE_MAIN_MENU, false, 10, 0, 0, 410, 300, false, false},
        {"horizontal only keeps the pad", STATE_MAIN_MENU, true, 10, 0, 0, 400, 300, false, true},
        {"small stick leaves the mouse", STATE_MAIN_MENU, false, 4, 6, 0.15f, 404, 306, true, false},
        {"stick takes over", STATE_MAIN_MENU, false, 4, 6, 0.25f, 406.75f, 300, true, true},
        {"mouse takes back", STATE_MAIN_MENU, true, 4, 6, 0.1f, 404, 306, true, false},
        {"in play the mouse", STATE_PLAYING, true, 4, 6, 0.5f, 404, 306, true, false},
        {"clamped high", STATE_MAIN_MENU, false, 1000, 1000, 0, 799, 599, true, false},
        {"clamped low", STATE_MAIN_MENU, false, -1000, -1000, 0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        Reset();
        g_gameState = c.state;
        g_padCursor = c.padBefore;
        engine.frameTime = 0.1f;
        engine.mouseDx = c.dx;
        engine.mouseDy = c.dy;
        engine.stickZ = c.a;
        GAME_Frame();
        EXPECT_FLOAT_EQ(g_cursorX, c.x) << c.what;
        EXPECT_FLOAT_EQ(g_cursorY, c.y) << c.what;
        EXPECT_EQ(g_mouseMoved, c.moved) << c.what;
        EXPECT_EQ(g_padCursor, c.padAfter) << c.what;
    }
}

// The steps run without a reset, each from the previous step's cursor. Only the relative-stick
// steps depend on sensitivity. At 0.5, a motion of -10 takes (200, 200) to (190, 200) and a motion
// of 5 down then gives (190, 205). At 0.8 the same steps give (184, 200) and (184, 208).
TEST_F(FrameTest, AnAbsolutePointerPutsTheCursorUnderItself) {
    // The engine reports the pointer's place in the picture and its motion
    // since the last frame. Each step is one frame from the previous one's
    // cursor, unless it places the cursor first (as a new game does). One
    // player plays; the aim methods are the two players' slots. In play with
    // "Mouse relative" aiming the cursor is a stick around (200, 200): the
    // motion moves it, at the sensitivity, wherever the pointer is.
    constexpr int kMouse = AIM_MOUSE, kStick = AIM_MOUSE_RELATIVE;
    constexpr int kMenu = STATE_MAIN_MENU, kPlay = STATE_PLAYING;
    struct Step {
        const char* what;
        int state;
        int aim[2];
        float x, y, dx, dy;   // pointer position and motion
        float startX, startY; // cursor placed there first; negative: not placed
        float cx, cy;         // cursor after, plus the sensitivity times (sx, sy)
        float sx = 0, sy = 0;
    } steps[] = {
        {"moved", kMenu, {kMouse, kMouse}, 600, 300, 150, -20, -1, -1, 600, 300},
        {"one axis", kMenu, {kMouse, kMouse}, 610, 300, 10, 0, -1, -1, 610, 300},
        {"reset holds while still", kPlay, {kMouse, kMouse}, 610, 300, 0, 0, 320, 140, 320, 140},
        {"and ends with motion", kPlay, {kMouse, kMouse}, 200, 450, -410, 150, -1, -1, 200, 450},
        {"outside the picture", kMenu, {kMouse, kMouse}, -30, 700, -230, 250, -1, -1, 0, 599},
        {"back under the pointer", kMenu, {kMouse, kStick}, 600, 300, 630, -400, -1, -1, 600, 300},
        {"stick: left as the pointer", kPlay, {kStick, kMouse}, 590, 300, -10, 0, 200, 200, 200, 200, -20, 0},
        {"stick: holds while still", kPlay, {kStick, kMouse}, 590, 300, 0, 0, -1, -1, 200, 200, -20, 0},
        {"stick: down as the pointer", kPlay, {kStick, kMouse}, 590, 305, 0, 5, -1, -1, 200, 200, -20, 10},
        {"a menu: under the pointer", kMenu, {kStick, kMouse}, 580, 305, -10, 0, -1, -1, 580, 305},
        {"the second slot does not play", kPlay, {kMouse, kStick}, 570, 300, -10, -5, -1, -1, 570, 300},
    };
    // The whole sequence runs at two sensitivities, so a step that ignores sensitivity must give
    // the same cursor both times.
    for (float sensitivity : {0.5f, 0.8f}) {
        Reset();
        g_config.mouseSensitivity = sensitivity;
        g_config.playerCount = 1;
        engine.config[ECFG_ABSOLUTE_POINTER] = CV_Bool(true);
        for (const Step& st : steps) {
            g_gameState = st.state;
            g_config.aimMethod[0] = st.aim[0];
            g_config.aimMethod[1] = st.aim[1];
            if (st.startX >= 0) {
                g_cursorX = st.startX;
                g_cursorY = st.startY;
            }
            engine.mouseX = st.x;
            engine.mouseY = st.y;
            engine.mouseDx = st.dx;
            engine.mouseDy = st.dy;
            GAME_Frame();
            EXPECT_FLOAT_EQ(g_cursorX, st.cx + sensitivity * st.sx)
                << st.what << " at sensitivity " << sensitivity;
            EXPECT_FLOAT_EQ(g_cursorY, st.cy + sensitivity * st.sy)
                << st.what << " at sensitivity " << sensitivity;
        }
    }
}

// Toward black the fade rises 10 per second: 0 + 0.05 × 10 = 0.5, and 0.9 clamps at 1. Otherwise
// it falls 2 per second: 0.5 − 0.2 = 0.3, and 0.1 clamps at 0. The menu's first fill uses the new
// value.
TEST_F(FrameTest, ScreenFadeDarkensTheMenus) {
    struct Case {
        bool toBlack;
        float before, dt, after;
    } cases[] = {
        {true, 0, 0.05f, 0.5f}, {true, 0.9f, 0.05f, 1}, {false, 0.5f, 0.1f, 0.3f}, {false, 0.1f, 0.1f, 0}};
    for (const Case& c : cases) {
        Reset();
        g_fadeToBlack = c.toBlack;
        g_screenFade = c.before;
        engine.frameTime = c.dt;
        GAME_Frame();
        EXPECT_FLOAT_EQ(g_screenFade, c.after) << c.toBlack << " " << c.before;
        ASSERT_FALSE(engine.fills.empty());
        EXPECT_FLOAT_EQ(engine.fills.front(), c.after) << "the menu frame's black fill";
    }
}

// With 39 quests the frame clears hardcore; with 40 it keeps it.
TEST_F(FrameTest, HardcoreNeedsFortyQuests) {
    for (int quests : {39, 40}) {
        g_questsCompleted = quests;
        g_config.hardcore = 1;
        GAME_Frame();
        EXPECT_EQ(g_config.hardcore, quests == 40 ? 1 : 0) << quests;
    }
}

// A suspended frame only clears the flag and returns true. It leaves both clocks as they were and
// queries no key.
TEST_F(FrameTest, SuspendedFrameOnlyRestores) {
    g_suspended = true;
    g_frameMs = 20;
    engine.frameTime = 0.05f;
    EXPECT_TRUE(GAME_Frame());
    EXPECT_FALSE(g_suspended);
    EXPECT_EQ(g_uiClockMs, 0);
    EXPECT_EQ(g_frameMs, 20);
    EXPECT_TRUE(engine.pressQueries.empty()) << "no key was looked at";
}

TEST_F(FrameTest, DispatchAndFocusLostDuringTheFrame) {
    // A running mod's frame replaces the state's frame, whatever the state:
    // with no mod launched it asks for the mods menu (which the transition
    // driver may already have entered).
    auto modsMenuAsked = [] { return g_requestedState == STATE_MODS_MENU || g_gameState == STATE_MODS_MENU; };
    // The mods menu is asked for only while `g_modRunning` is set, whatever state the menu is in.
    g_modRunning = true;
    GAME_Frame();
    EXPECT_TRUE(modsMenuAsked());
    Reset();
    g_modRunning = false;
    GAME_Frame();
    EXPECT_FALSE(modsMenuAsked());

    // Only the play frame cuts the frame short when the window went away
    // (here while the world drawing fills the screen with its fade): the rest
    // of the frame would act on the pending quit request and end the loop.
    struct Case {
        int state;
        bool goesOn;
    } cases[] = {{STATE_PLAYING, false}, {STATE_OPTIONS, true}};
    // The return value tells the loop to go on. The play frame stops after the lost focus and
    // returns true. The options frame runs on into the pending quit and returns false.
    for (const Case& c : cases) {
        Reset();
        engine.loseFocusOnFill = true;
        g_suspended = false;
        g_gameState = c.state;
        g_screenFade = 0.5f;
        g_quitRequested = true;
        EXPECT_EQ(GAME_Frame(), !c.goesOn) << c.state;
        // Cleared after each case so the next case and `TearDown` start without a quit pending.
        g_quitRequested = false;
    }
    g_suspended = false;
}

TEST_F(FrameTest, EscapeInPlayAsksForThePauseMenu) {
    struct Case {
        int state;
        bool running;
        int requested;
    } cases[] = {{STATE_PLAYING, true, STATE_PAUSE_MENU},
                 {STATE_TYPO_PLAYING, true, STATE_PAUSE_MENU},
                 {STATE_PLAYING, false, STATE_NONE},
                 {STATE_OPTIONS, true, STATE_NONE}};
    // Escape requests the pause menu only while a game runs and the state is plain or typo play.
    // Otherwise nothing is requested.
    for (const Case& c : cases) {
        Reset();
        g_gameState = c.state;
        g_gameRunning = c.running;
        g_stateSettled = true;
        g_players[0].actor.health = 100; // a game in progress with a living player
        engine.pressed.insert(KEY_ESCAPE);
        GAME_Frame();
        EXPECT_EQ(g_requestedState, c.requested) << c.state << " " << c.running;
    }
}

TEST_F(FrameTest, QuitDarkensWithTheSwingAndSavesTheSettings) {
    // The main menu's panels land at 300 ms; a frame of 0 ms keeps the clock.
    engine.frameTime = 0;
    struct Case {
        int previous;
        int clock;
        float alpha;
    } cases[] = {{STATE_MAIN_MENU, 75, 0.75f}, {STATE_MOD_RUNNING, 75, 0.25f}, {STATE_MAIN_MENU, 0, 1.0f}};
    // With the same clock of 75, the fill is 0.75 after the main menu and 0.25 after a running
    // mod. A clock of 0 gives full black.
    for (const Case& c : cases) {
        g_previousState = c.previous;
        g_menuClock = c.clock;
        MENU_RequestState(STATE_QUIT);
        engine.fills.clear();
        EXPECT_TRUE(GAME_Frame());
        ASSERT_FALSE(engine.fills.empty());
        EXPECT_FLOAT_EQ(engine.fills.back(), c.alpha) << c.previous << " " << c.clock;
    }
    // These quit-state frames must not write the settings file.
    EXPECT_FALSE(!testsupport::ReadBytes(dir / "velkar.cfg").empty());

    g_quitRequested = true;
    // A frame with the quit request pending returns false, ending the loop, and only then writes
    // the settings into `g_basePath`.
    EXPECT_FALSE(GAME_Frame());
    EXPECT_EQ(testsupport::ReadBytes(dir / "velkar.cfg").size(), 1152u);
}

// Alt alone keeps the run going. Alt with Q stops it, sets the quit flag and writes the settings.
TEST_F(FrameTest, AltQEndsTheRun) {
    engine.held = {KEY_LMENU};
    EXPECT_TRUE(GAME_Frame());
    engine.held = {KEY_LMENU, KEY_Q};
    EXPECT_FALSE(GAME_Frame());
    EXPECT_TRUE(g_quitRequested);
    EXPECT_EQ(testsupport::ReadBytes(dir / "velkar.cfg").size(), 1152u);
}

TEST_F(FrameTest, F12TakesTheFirstFreeNumber) {
    // Names are tested in the working directory; it is restored however the test ends.
    struct InFolder {
        char old[4096] = {};
        explicit InFolder(const std::string& path) {
            if (getcwd(old, sizeof(old)) && chdir(path.c_str()) != 0) old[0] = 0;
        }
        ~InFolder() {
            if (old[0] && chdir(old) != 0) std::perror("chdir");
        }
    } inFolder(dir.path());
    // One-byte files occupy numbers 10 and 11.
    for (const char* taken : {"shot_010.bmp", "shot_011.bmp"})
        testsupport::WriteBytes(dir / taken, {1});
    struct Case {
        int counter;
        const char* name;
        int next;
    } cases[] = {{9, "shot_009.bmp", 10},
                 {10, "shot_012.bmp", 13},
                 {99, "shot_099.bmp", 100},
                 {100, "shot_100.bmp", 101}};
    // Counter 9 takes `shot_009` and moves to 10. Counter 10 skips the two taken names, saves 12
    // and moves to 13. Numbers keep three digits up to 099 and grow to `shot_100` past it.
    for (const Case& c : cases) {
        g_screenshotCounter = c.counter;
        engine.screenshots.clear();
        engine.pressed.insert(KEY_F12);
        GAME_Frame();
        ASSERT_EQ(engine.screenshots.size(), 1u) << c.counter;
        EXPECT_EQ(engine.screenshots[0], c.name);
        EXPECT_EQ(g_screenshotCounter, c.next);
    }
}

// The seed whose second draw (after the frame's discarded one) rolls r.
uint32_t SeedRolling(int r) {
    // Tries seeds from 1 upward, discards the first draw and returns the first seed whose second
    // draw modulo 32 equals `r`.
    for (uint32_t seed = 1;; ++seed) {
        RandState s{seed};
        RAND_Next(s);
        if (RAND_Next(s) % 32 == r) return seed;
    }
}

// The 3 March greeting shows in the extras menu only. The birthday dates also show in options. 12
// December 24 and 31 greet but 23 does not. A running game shows no greeting.
TEST_F(FrameTest, DatedGreetings) {
    struct Case {
        int month, day, state;
        bool running;
        const char* text; // null: no greeting
    } cases[] = {
        {3, 3, STATE_EXTRAS, false, "Orbes Volantes Exstare"},
        {3, 3, STATE_MAIN_MENU, false, nullptr},
        {9, 12, STATE_MAIN_MENU, false, "What a Nice Day For a Birth Day!"},
        {11, 8, STATE_OPTIONS, false, "What a Nice Day For a Birth Day!"},
        {12, 18, STATE_MAIN_MENU, true, nullptr},
        {12, 24, STATE_MAIN_MENU, false, "Happy holidays!"},
        {12, 31, STATE_MAIN_MENU, false, "Happy holidays!"},
        {12, 23, STATE_MAIN_MENU, false, nullptr},
    };
    for (const Case& c : cases) {
        Reset();
        g_localTime.month = static_cast<uint16_t>(c.month);
        g_localTime.day = static_cast<uint16_t>(c.day);
        g_gameState = c.state;
        g_gameRunning = c.running;
        // Fixing the frame's random roll makes whether a greeting is drawn depend on the date and
        // state alone.
        CRT_Srand(SeedRolling(3));
        engine.texts.clear();
        GAME_Frame();
        const std::string what = std::to_string(c.month) + "/" + std::to_string(c.day);
        for (const char* t :
             {"Orbes Volantes Exstare", "What a Nice Day For a Birth Day!", "Happy holidays!"})
            EXPECT_EQ(engine.FindText(t) != nullptr, c.text && std::string(c.text) == t) << what << " " << t;
    }
}

TEST_F(FrameTest, HolidaySnowAndDismissal) {
    g_localTime.month = 12;
    g_localTime.day = 25;
    g_cursorY = 50;
    GAME_Frame();
    const FakeEngine::Text* title = engine.FindText("Happy holidays!");
    ASSERT_NE(title, nullptr);
    // The title is centred 120 px left of mid-screen: 800 / 2 − 120 = 280.
    EXPECT_FLOAT_EQ(title->x, 800 / 2 - 120);
    EXPECT_NE(engine.FindText("They're snow flakes!"), nullptr);
    int flakes = 0;
    for (const FakeEngine::Text& t : engine.texts)
        if (t.text == "." && !t.small) ++flakes;
    // One large "." per 6 px of width: 800 / 6 = 133 flakes.
    EXPECT_EQ(flakes, 800 / 6);

    // A press near the top dismisses the box. Texts are cleared before the third frame so only
    // that frame's drawing is checked.
    engine.buttonsDown = {0};
    GAME_Frame();
    engine.buttonsDown.clear();
    engine.texts.clear();
    GAME_Frame();
    EXPECT_EQ(engine.FindText("Happy holidays!"), nullptr) << "dismissed for the run";
}

// A press at y = 40 leaves the birthday box up, while one at y = 10 removes it. Each press is
// followed by a frame with cleared texts to see what is still drawn.
TEST_F(FrameTest, BirthdayBoxDismissedOnlyNearTheTop) {
    g_localTime.month = 9;
    g_localTime.day = 12;
    engine.buttonsDown = {0};
    g_cursorY = 40;
    GAME_Frame();
    engine.texts.clear();
    GAME_Frame();
    EXPECT_NE(engine.FindText("What a Nice Day For a Birth Day!"), nullptr);
    g_cursorY = 10;
    GAME_Frame();
    engine.texts.clear();
    GAME_Frame();
    EXPECT_EQ(engine.FindText("What a Nice Day For a Birth Day!"), nullptr);
}

} // namespace
