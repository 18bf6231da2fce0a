// The launcher shown for real (run under Xvfb): the engine, reached through
// dlopen as the program reaches it, opens the dialog in a window of its own;
// a helper thread finds that window and answers it with SDL events as a
// person would. The window is gone when RunLauncher returns.
#include <gtest/gtest.h>

#include "support/engine_library.h"
#include "support/run_program.h"

#include "engine/drusk.h"
#include "platform/plat_dialog.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <string>
#include <thread>

namespace {

const char kTitle[] = "Torvash launcher";

// The id of the launcher's window once it is up; 0 when it never came.
Uint32 WaitForLauncherWindow() {
    for (int tries = 0; tries < 1000; ++tries) {
        for (Uint32 id = 1; id < 64; ++id) {
            SDL_Window* w = SDL_GetWindowFromID(id);
            if (w && std::strcmp(SDL_GetWindowTitle(w), kTitle) == 0) return id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void PushKey(Uint32 window, Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
}

// The X screen as a PPM file.
void SaveScreen(const std::string& path) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    XImage* img = XGetWindowAttributes(d, root, &a)
                      ? XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap)
                      : nullptr;
    if (img) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fprintf(f, "P6\n%d %d\n255\n", a.width, a.height);
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x) {
                    unsigned long p = XGetPixel(img, x, y);
                    unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                            static_cast<unsigned char>(p >> 8),
                                            static_cast<unsigned char>(p)};
                    std::fwrite(rgb, 1, 3, f);
                }
            std::fclose(f);
        }
        XDestroyImage(img);
    }
    XCloseDisplay(d);
}

void PushText(Uint32 window, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
}

// A click at a point of the window, in dialog units from the origin of a
// dialog's content: the pointer goes there for real, the button is pushed.
void ClickAt(Uint32 window, float x, float y) {
    SDL_WarpMouseInWindow(SDL_GetWindowFromID(window), static_cast<int>(x), static_cast<int>(y));
    Pause();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        SDL_PushEvent(&e);
    }
    Pause();
}

// Where a dialog of w x h units lies when stacked over the launcher: centred
// in the window, under a title bar as high as a frame (19 pixels).
struct Placed {
    float x, y;
    float At(float units) const { return x + units * plat::DLG_UNIT_X; }
    float Down(float units) const { return y + units * plat::DLG_UNIT_Y; }
};
Placed Stacked(Uint32 window, int w, int h) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(window), &ww, &wh);
    float pw = w * plat::DLG_UNIT_X, ph = h * plat::DLG_UNIT_Y + 19;
    return {(ww - pw) / 2, (wh - ph) / 2 + 19};
}

std::string Title(Uint32 window) {
    SDL_Window* w = SDL_GetWindowFromID(window);
    return w ? SDL_GetWindowTitle(w) : "";
}

bool WaitForTitle(Uint32 window, const std::string& title) {
    for (int i = 0; i < 300; ++i) {
        if (Title(window) == title) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class LauncherWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("DRUSK_VIDEO");
        unsetenv("DRUSK_LAUNCHER");
        unsetenv("DRUSK_DEVICE_FAULTS");
        setenv("SDL_VIDEODRIVER", "x11", 0);
        setenv("DRUSK_MSGBOX", "ok", 1);
        Reopen();
    }
    // Opens the engine afresh (it reads the environment when it opens).
    void Reopen() {
        if (e) e->Release();
        if (library) dlclose(library);
        e = nullptr;
        library = nullptr;
        std::string error;
        e = testsupport::OpenEngineLibrary(testsupport::GameEngineLibrary(), &error, &library);
        ASSERT_NE(e, nullptr) << error;
        e->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(1024));
        e->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(768));
        e->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(16));
        e->SetConfigVar(ECFG_WINDOWED, CV_Bool(true));
    }
    void TearDown() override {
        if (e) e->Release();
        if (library) dlclose(library);
        setenv("DRUSK_VIDEO", "null", 1);
    }
    // Runs the launcher while `answer` works on its window from another thread.
    bool RunWith(void (*answer)(Uint32 window)) {
        std::atomic<Uint32> found{0};
        std::thread helper([&] {
            Uint32 id = WaitForLauncherWindow();
            found = id;
            if (id) answer(id);
        });
        bool played = e->RunLauncher();
        helper.join();
        window = found;
        return played;
    }
    void* library = nullptr;
    EngineInterface* e = nullptr;
    Uint32 window = 0;
};

TEST_F(LauncherWindowTest, EnterPressesPlayAndTheWindowGoes) {
    bool played = RunWith([](Uint32 id) {
        Pause();
        PushKey(id, SDL_KEYDOWN, SDL_SCANCODE_RETURN);
        Pause();
        PushKey(id, SDL_KEYUP, SDL_SCANCODE_RETURN);
    });
    ASSERT_NE(window, 0u) << "the launcher window never showed";
    EXPECT_TRUE(played);
    EXPECT_EQ(SDL_GetWindowFromID(window), nullptr);
    // Play on the initial selection: the stored windowed 1024 x 768.
    EXPECT_TRUE(e->GetConfigVar(ECFG_WINDOWED).x.b);
    EXPECT_EQ(e->GetConfigVar(ECFG_SCREEN_WIDTH).x.i, 1024);
    EXPECT_EQ(e->GetConfigVar(ECFG_SCREEN_HEIGHT).x.i, 768);
    EXPECT_EQ(e->GetConfigVar(ECFG_SCREEN_BPP).x.i, 32);
    // The game window and device come up after it as usual.
    ASSERT_TRUE(e->Init()) << e->GetLastErrorMessage();
    EXPECT_TRUE(e->Clear(0, 0, 0, 1));
    e->Shutdown();
}

// A tap: both key events reach the window before it draws again.
TEST_F(LauncherWindowTest, QuickReturnTapPressesPlay) {
    bool played = RunWith([](Uint32 id) {
        Pause();
        PushKey(id, SDL_KEYDOWN, SDL_SCANCODE_RETURN);
        PushKey(id, SDL_KEYUP, SDL_SCANCODE_RETURN);
    });
    ASSERT_NE(window, 0u) << "the launcher window never showed";
    EXPECT_TRUE(played);
}

// Enabling the lock with two different passwords: a box drawn in the
// launcher's window over the password dialog says so, and Return answers it.
TEST_F(LauncherWindowTest, PasswordMismatchShowsTheBoxOverTheDialog) {
    // Boxes shown for real: the engine reads its hooks when it opens.
    unsetenv("DRUSK_MSGBOX");
    Reopen();
    // Kept, with the picture of the box, when the test fails.
    const std::string dir = testsupport::MakeTempDir("launcher_box");
    ASSERT_FALSE(dir.empty());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0); // the lock dialog writes velkar.cfg here
    std::ifstream banner(std::string(TORVASH_GAME_DIR) + "/launcher_banner.tga", std::ios::binary);
    std::ofstream(dir + "/launcher_banner.tga", std::ios::binary) << banner.rdbuf();
    static std::string boxTitle, afterTitle, shot;
    shot = dir + "/launcher_password_box.ppm";
    boxTitle.clear();
    afterTitle.clear();
    bool played = RunWith([](Uint32 id) {
        Pause();
        ClickAt(id, (97 + 34) * plat::DLG_UNIT_X, (80 + 8) * plat::DLG_UNIT_Y); // "Parental lock..."
        if (!WaitForTitle(id, "Parental lock")) return;
        Placed lock = Stacked(id, 197, 81);
        ClickAt(id, lock.At(25) + 8, lock.Down(19) + 8); // the check box
        if (!WaitForTitle(id, "Enable parental lock")) return;
        Placed enable = Stacked(id, 147, 98);
        ClickAt(id, enable.At(7 + 60), enable.Down(17 + 6));
        PushText(id, "secret1");
        Pause();
        ClickAt(id, enable.At(7 + 60), enable.Down(45 + 6));
        PushText(id, "secret2");
        Pause();
        PushKey(id, SDL_KEYDOWN, SDL_SCANCODE_RETURN);
        PushKey(id, SDL_KEYUP, SDL_SCANCODE_RETURN);
        if (WaitForTitle(id, "About passwords")) boxTitle = Title(id);
        Pause();
        SaveScreen(shot); // for a person to look at
        PushKey(id, SDL_KEYDOWN, SDL_SCANCODE_RETURN);
        PushKey(id, SDL_KEYUP, SDL_SCANCODE_RETURN);
        if (WaitForTitle(id, "Enable parental lock")) afterTitle = Title(id);
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = id;
        ev.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&ev);
    });
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_NE(window, 0u) << "the launcher window never showed";
    EXPECT_FALSE(played);
    EXPECT_EQ(boxTitle, "About passwords") << "the box came up over the password dialog";
    EXPECT_EQ(afterTitle, "Enable parental lock") << "Return answered it; the dialog stays open";
}

TEST_F(LauncherWindowTest, ClosingTheWindowIsQuit) {
    bool played = RunWith([](Uint32 id) {
        Pause();
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = id;
        ev.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&ev);
    });
    ASSERT_NE(window, 0u) << "the launcher window never showed";
    EXPECT_FALSE(played);
    EXPECT_EQ(SDL_GetWindowFromID(window), nullptr);
    EXPECT_EQ(e->GetConfigVar(ECFG_SCREEN_BPP).x.i, 16);
}

} // namespace
