// The real program in a window under X, its pointer driven through XTest:
// relative motion (an ordinary mouse) moves the menu cursor by that motion;
// absolute pointer moves (as VNC and nested X servers send them), which
// relative mode turns into motion that does not fit, put the menu cursor
// under the pointer at any sensitivity; a click then lands on the button
// under the menu cursor.
#include <gtest/gtest.h>

#include "e2e/run_script.h"
#include "support/run_program.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

// The program, started and left running until it is stopped.
class RunningProgram {
  public:
    RunningProgram(const std::string& program, const std::string& dir, const testsupport::ProgramEnv& env)
        : pid_(testsupport::StartProgram(program, dir, env)) {}
    ~RunningProgram() {
        if (pid_ > 0 && Running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Started() const { return pid_ > 0; }
    bool Running() {
        if (exited_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) exited_ = true;
        return !exited_;
    }

  private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// Follows the program's trace file as it grows: the latest frame, where the
// menu cursor was drawn in it, and the small texts drawn since a mark.
class TraceFollower {
  public:
    explicit TraceFollower(std::string path) : path_(std::move(path)) {}

    void Update() {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return;
        in.seekg(offset_);
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break; // a line still being written
            offset_ += static_cast<std::streamoff>(line.size() + 1);
            int n = 0;
            float x = 0, y = 0;
            char texture[64] = {};
            if (std::sscanf(line.c_str(), "frame %d", &n) == 1) {
                frame_ = n;
            } else if (std::sscanf(line.c_str(), "quad %f %f 32 32 FFFFFFFF %63s", &x, &y, texture) == 3 &&
                       std::string(texture) == "ui\\\\ui_cursor.jaz") {
                cursorX_ = x + 2; // drawn 2 px up and left of the cursor's point
                cursorY_ = y + 2;
            } else if (line.rfind("text small ", 0) == 0) {
                textsSinceMark_ += line.substr(line.find(' ', 11)) + "\n";
            }
        }
    }
    int Frame() const { return frame_; }
    float CursorX() const { return cursorX_; }
    float CursorY() const { return cursorY_; }
    void Mark() { textsSinceMark_.clear(); }
    bool TextSinceMark(const std::string& text) const {
        return textsSinceMark_.find(text) != std::string::npos;
    }

  private:
    std::string path_;
    std::streamoff offset_ = 0;
    int frame_ = -1;
    float cursorX_ = -1, cursorY_ = -1;
    std::string textsSinceMark_;
};

// The program's 800 x 600 window among the top-level windows.
Window FindGameWindow(Display* d) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width == 800 &&
            a.height == 600)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

class AbsolutePointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        if (!display) GTEST_SKIP() << "no X display";
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor))
            << "the X server lacks XTest";
        dir = e2e_script::MakeGameFolder();
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
        if (!dir.empty() && !HasFailure()) std::filesystem::remove_all(dir);
    }

    // Waits until the program has drawn a few more frames, or until done()
    // holds; false when the program ends or time runs out.
    bool Wait(RunningProgram& program, TraceFollower& trace, int frames,
              const std::function<bool()>& done = nullptr) {
        trace.Update();
        const int until = trace.Frame() + frames;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!program.Running()) return false;
            trace.Update();
            if (done ? done() : trace.Frame() >= until) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The pointer to (x, y) of the window, as an absolute pointer sends it.
    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(display, -1, windowX + x, windowY + y, CurrentTime);
        XFlush(display);
    }
    void MoveBy(int dx, int dy) {
        XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime);
        XFlush(display);
    }
    void Click() {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
    }
    void Unclick() {
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }
    // A click where the cursor is; true when it opened the play-game menu.
    bool ClickOpensThePlayMenu(RunningProgram& program, TraceFollower& trace) {
        trace.Mark();
        Click();
        if (!Wait(program, trace, 4)) return false;
        Unclick();
        return Wait(program, trace, 0, [&] { return trace.TextSinceMark("Survival"); });
    }
    // Settings for an 800 x 600 window, so that a pixel of the pointer is a
    // pixel of the picture.
    void WriteWindowSettings(float sensitivity) {
        ConfigBlock cfg;
        ConfigBlock_SetDefaults(cfg);
        cfg.windowed = 1;
        cfg.screenWidth = 800;
        cfg.screenHeight = 600;
        cfg.mouseSensitivity = sensitivity;
        e2e_script::WriteSettings(dir, cfg);
    }
    testsupport::ProgramEnv Env(const std::string& tracePath) {
        return testsupport::WindowedGameEnv(
            dir, {{"DRUSK_TRACE", tracePath}, {"TORVASH_SEED", "7"}, {"TORVASH_DATE", "2026-03-02"}});
    }
    // Once the main menu is up: where the game's window lies on the screen.
    void FindWindow() {
        Window window = FindGameWindow(display);
        ASSERT_NE(window, 0u);
        Window child = 0;
        ASSERT_TRUE(XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &windowX,
                                          &windowY, &child));
    }

    Display* display = nullptr;
    std::string dir;
    int windowX = 0, windowY = 0;
};

TEST_F(AbsolutePointerTest, TheMenuCursorFollowsRelativeAndAbsoluteMotionAndClicksLand) {
    // The intro skipped and the cursor sent to the top-left corner by script;
    // everything after that comes from the X server.
    // In a window of the picture's size, so that a pixel of the pointer is a
    // pixel of the picture.
    WriteWindowSettings(0.5f);
    testsupport::WriteFileText(dir + "/input.txt",
                               e2e_script::SkipIntroTaps() + "1000 mouserel -3000 -3000\n");
    const std::string tracePath = dir + "/trace.txt";
    RunningProgram program(std::string(TORVASH_GAME_DIR) + "/torvash", dir, Env(tracePath));
    ASSERT_TRUE(program.Started());
    TraceFollower trace(tracePath);
    ASSERT_TRUE(Wait(program, trace, 0, [&] { return trace.Frame() > 1100 && trace.CursorX() >= 0; }))
        << "the main menu did not come up: " << testsupport::ReadFileText(dir + "/.stderr.txt");
    ASSERT_NO_FATAL_FAILURE(FindWindow());
    EXPECT_EQ(trace.CursorX(), 0);
    EXPECT_EQ(trace.CursorY(), 0);

    // Relative motion, as a mouse sends it: the cursor (at the default
    // sensitivity one picture pixel per pixel) moves by just that.
    MoveTo(100, 100); // the pointer somewhere inside the window first
    ASSERT_TRUE(Wait(program, trace, 4));
    const int steps[][2] = {{30, 20}, {25, 40}, {-10, 15}, {40, -5}};
    for (const auto& s : steps) {
        const float x = trace.CursorX(), y = trace.CursorY();
        MoveBy(s[0], s[1]);
        ASSERT_TRUE(Wait(program, trace, 4));
        EXPECT_EQ(trace.CursorX() - x, s[0]) << "relative motion " << s[0] << ", " << s[1];
        EXPECT_EQ(trace.CursorY() - y, s[1]) << "relative motion " << s[0] << ", " << s[1];
    }

    // Absolute moves: relative mode makes motion of them that does not fit
    // the pointer's movement; after a few such moves the cursor moves as
    // the pointer does. Where the cursor stops at the picture's edge the
    // pointer keeps going, so the window's corners bring both together.
    const int path[][2] = {{300, 300}, {280, 290}, {320, 260}, {290, 310}, {0, 0}, {799, 599}};
    for (const auto& p : path) {
        MoveTo(p[0], p[1]);
        ASSERT_TRUE(Wait(program, trace, 4));
    }
    EXPECT_EQ(trace.CursorX(), 799);
    EXPECT_EQ(trace.CursorY(), 599);
    // Now the cursor is where the pointer is; "Play game" is at (229, 285).
    const int moves[][2] = {{350, 340}, {310, 360}, {130, 500}, {229, 285}};
    for (const auto& m : moves) {
        MoveTo(m[0], m[1]);
        ASSERT_TRUE(Wait(program, trace, 4));
        EXPECT_EQ(trace.CursorX(), m[0]) << "absolute move to " << m[0] << ", " << m[1];
        EXPECT_EQ(trace.CursorY(), m[1]) << "absolute move to " << m[0] << ", " << m[1];
    }

    // A click there opens the play-game menu.
    ASSERT_EQ(trace.CursorX(), 229);
    ASSERT_EQ(trace.CursorY(), 285);
    EXPECT_TRUE(ClickOpensThePlayMenu(program, trace)) << "the click did not open the play-game menu";
}

TEST_F(AbsolutePointerTest, TheMenuCursorSitsUnderAnAbsolutePointerAtAnySensitivity) {
    // No trip to a corner first: once the pointer is known to report
    // positions, its next move puts the cursor under it. The sensitivity
    // scales relative motion (1.6 picture pixels a pixel at 0.8) only.
    for (float sensitivity : {0.5f, 0.8f}) {
        SCOPED_TRACE("sensitivity " + std::to_string(sensitivity));
        WriteWindowSettings(sensitivity);
        testsupport::WriteFileText(dir + "/input.txt", e2e_script::SkipIntroTaps());
        const std::string tracePath = dir + "/trace-" + std::to_string(sensitivity) + ".txt";
        RunningProgram program(std::string(TORVASH_GAME_DIR) + "/torvash", dir, Env(tracePath));
        ASSERT_TRUE(program.Started());
        TraceFollower trace(tracePath);
        ASSERT_TRUE(Wait(program, trace, 0, [&] { return trace.Frame() > 1000 && trace.CursorX() >= 0; }))
            << "the main menu did not come up: " << testsupport::ReadFileText(dir + "/.stderr.txt");
        ASSERT_NO_FATAL_FAILURE(FindWindow());

        const int path[][2] = {{100, 100}, {300, 300}, {280, 290}, {320, 260},
                               {290, 310}, {520, 180}, {600, 300}};
        for (const auto& p : path) {
            MoveTo(p[0], p[1]);
            ASSERT_TRUE(Wait(program, trace, 4));
        }
        EXPECT_NEAR(trace.CursorX(), 600, 3);
        EXPECT_NEAR(trace.CursorY(), 300, 3);

        // "Play game" is at (229, 285).
        MoveTo(229, 285);
        ASSERT_TRUE(Wait(program, trace, 4));
        EXPECT_NEAR(trace.CursorX(), 229, 3);
        EXPECT_NEAR(trace.CursorY(), 285, 3);
        EXPECT_TRUE(ClickOpensThePlayMenu(program, trace)) << "the click did not open the play-game menu";
    }
}

} // namespace
