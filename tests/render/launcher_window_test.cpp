// The launcher shown for real (run under Xvfb): the engine, reached through
// dlopen as the program reaches it, opens the dialog in a window of its own;
// a helper thread finds that window and answers it with SDL events as a
// person would. The window is gone when RunLauncher returns.
#include <gtest/gtest.h>

#include "support/engine_library.h"

#include "engine/drusk.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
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

class LauncherWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("DRUSK_VIDEO");
        unsetenv("DRUSK_LAUNCHER");
        unsetenv("DRUSK_DEVICE_FAULTS");
        setenv("SDL_VIDEODRIVER", "x11", 0);
        setenv("DRUSK_MSGBOX", "ok", 1);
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
