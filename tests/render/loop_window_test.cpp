// The real window backend turns SDL events into window messages. SDL's
// offscreen video driver gives a window without a display (run with the
// render tests: the GL driver underneath keeps memory a leak checker reports).
#include <gtest/gtest.h>

#include "platform/plat_window.h"
#include "support/null_env.h"

#include <SDL.h>

#include <vector>

namespace {

// One window message reduced to its type and two arguments; equality compares all three so that a
// whole queue can be compared as a vector.
struct Expect {
    int type, a, b;
    bool operator==(const Expect& o) const { return type == o.type && a == o.a && b == o.b; }
};

// Lets gtest print both sides in full when a vector of messages does not match.
std::ostream& operator<<(std::ostream& os, const Expect& e) {
    return os << "{" << e.type << "," << e.a << "," << e.b << "}";
}

// Drains the queue until PeekMessage finds nothing, so each call sees only what arrived since the
// previous call.
std::vector<Expect> Collect() {
    std::vector<Expect> out;
    plat::WinMsg m;
    while (plat::PeekMessage(&m, true))
        out.push_back({m.type, m.a, m.b});
    return out;
}

// Only the scancode, the modifier state and the pressed state are set; the key code and the window
// id stay zero.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

// The window id is left at zero here and filled in by the test loop just before the event is
// pushed.
SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::SetHook("DRUSK_VIDEO", nullptr);
        // Overwrites any driver already chosen, so the window never needs a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        plat::ClearMessages();
        plat::WindowDesc desc;
        desc.title = "test";
        desc.width = 320;
        desc.height = 240;
        // Skips rather than fails when SDL cannot make an offscreen window, with SDL's reason.
        if (!plat::CreateMainWindow(desc)) GTEST_SKIP() << "no SDL offscreen video: " << SDL_GetError();
        ASSERT_NE(plat::NativeWindowHandle(), nullptr);
        // Throws away what window creation queued, so the first case sees only its own messages.
        Collect(); // creation and whatever SDL reports about the new window
    }
    void TearDown() override {
        plat::DestroyMainWindow();
        plat::ClearMessages();
        testsupport::SetHook("DRUSK_VIDEO", "null");
    }
};

TEST_F(SdlWindowTest, EventsBecomeWindowMessages) {
    using namespace plat;
    // A case's events are all pushed before anything is collected. A close followed by SDL_QUIT
    // gives one close, three motions give one move to the last point (50, 60), and the focus loss
    // after a minimise carries 1 as its second argument.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<Expect> messages;
    } cases[] = {
        {"Alt+F4 closes",
         {Key(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT)},
         {{WMSG_SYSKEYDOWN, SDL_SCANCODE_F4, 0}, {WMSG_CLOSE, 0, 0}}},
        {"Alt alone is a system key and nothing more",
         {Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT), Key(SDL_KEYUP, SDL_SCANCODE_LALT, 0)},
         {{WMSG_SYSKEYDOWN, SDL_SCANCODE_LALT, 0}, {WMSG_SYSKEYUP, SDL_SCANCODE_LALT, 0}}},
        {"F10 is a system key",
         {Key(SDL_KEYDOWN, SDL_SCANCODE_F10, 0)},
         {{WMSG_SYSKEYDOWN, SDL_SCANCODE_F10, 0}}},
        {"plain keys are the input devices' business", {Key(SDL_KEYDOWN, SDL_SCANCODE_F4, 0)}, {}},
        {"a window close arrives once",
         {Window(SDL_WINDOWEVENT_CLOSE), SDL_Event{SDL_QUIT}},
         {{WMSG_CLOSE, 0, 0}}},
        {"focus",
         {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {{WMSG_ACTIVATE, 0, 0}, {WMSG_ACTIVATE, 1, 0}}},
        {"minimise and restore",
         {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_FOCUS_LOST),
          Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {{WMSG_SIZE, SIZE_MINIMIZED, 0},
          {WMSG_ACTIVATE, 0, 1},
          {WMSG_SIZE, SIZE_RESTORED, 0},
          {WMSG_ACTIVATE, 1, 0}}},
        {"a burst of motion is one move",
         {Motion(1, 2), Motion(3, 4), Motion(50, 60)},
         {{WMSG_MOUSEMOVE, 50, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (SDL_Event e : c.events) {
            // Window events get the id of the fixture's window; key and motion events are pushed
            // with id 0.
            if (e.type == SDL_WINDOWEVENT)
                e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(plat::NativeWindowHandle()));
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        // Collected once after the whole case, so the expected list also checks how many messages
        // the events gave.
        EXPECT_EQ(Collect(), c.messages);
    }
}

// The release copies the press and changes only its type and button: a right press gives (1, 1)
// and a middle release (2, 0). One wheel notch of y = -1 gives -120, and the flipped copy gives
// +120.
TEST_F(SdlWindowTest, MouseButtonsAndWheel) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_MIDDLE;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    SDL_Event flipped = wheel; // natural scrolling: y comes negated
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    for (SDL_Event* e : {&down, &up, &wheel, &flipped})
        ASSERT_EQ(SDL_PushEvent(e), 1);
    EXPECT_EQ(Collect(), (std::vector<Expect>{{plat::WMSG_MOUSEBUTTON, 1, 1},
                                              {plat::WMSG_MOUSEBUTTON, 2, 0},
                                              {plat::WMSG_MOUSEWHEEL, -120, 0},
                                              {plat::WMSG_MOUSEWHEEL, 120, 0}}));
}

// Centred on the desktop: on a 1024 x 768 desktop, for example, the 320 x 240 window sits at 512 -
// 160 = 352 and 384 - 120 = 264.
TEST_F(SdlWindowTest, WindowIsCentredOnTheDesktop) {
    int dw = 0, dh = 0, x = -1, y = -1, w = 0, h = 0;
    plat::DesktopSize(&dw, &dh);
    SDL_Window* win = static_cast<SDL_Window*>(plat::NativeWindowHandle());
    SDL_GetWindowPosition(win, &x, &y);
    SDL_GetWindowSize(win, &w, &h);
    EXPECT_EQ(x, dw / 2 - 320 / 2);
    EXPECT_EQ(y, dh / 2 - 240 / 2);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
}

TEST_F(SdlWindowTest, OnlyAFullscreenWindowKeepsTheScreenSaverOff) {
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()); // the fixture's window is windowed
    // The fixture's windowed window is destroyed first; the fullscreen one is made from a default
    // desc with windowed off, and TearDown destroys it.
    plat::DestroyMainWindow();
    plat::WindowDesc desc;
    desc.windowed = false;
    ASSERT_TRUE(plat::CreateMainWindow(desc)) << SDL_GetError();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

} // namespace
