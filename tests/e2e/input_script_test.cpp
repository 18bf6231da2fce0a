// A small client plays through an input script on the null backend: it loads
// drusk.so with dlopen, as the program does, and sees the scripted keys, mouse,
// controller, characters and window events.
#include <gtest/gtest.h>

#include "support/engine_library.h"

#include "engine/drusk.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Holds the interface loaded by Load; the callbacks below take no arguments, so they reach the
// engine through this global.
EngineInterface* g_engine = nullptr;

// One snapshot of what the client can query, taken once per frame callback.
struct Frame {
    bool w = false, wRepeat = false;
    float mouseX = 0, mouseY = 0, dx = 0, dy = 0, wheel = 0;
    bool left = false, leftPressed = false;
    std::string chars;
    std::string buffer;
    float joyY = 0;
    bool joyUp = false, joyButton2 = false;
};

std::vector<Frame> g_frames;
int g_focusLost = 0, g_focusGained = 0;
// Receives typed text once RunToClose passes it to SetTextInputBuffer with its full sizeof as the
// limit; SetUp empties it before each test.
char g_text[16];
int g_textLength = 0;

// Drains GetChar until it returns 0, so each frame holds only the characters queued since the
// previous frame. Returning false after 200 frames bounds the run if the scripted close never
// arrives, and RunToClose then fails on that count.
bool RecordFrame() {
    Frame f;
    f.w = g_engine->IsKeyDown(KEY_W);
    f.wRepeat = g_engine->IsKeyPressedRepeat(KEY_W);
    f.mouseX = g_engine->GetMouseX();
    f.mouseY = g_engine->GetMouseY();
    f.dx = g_engine->GetMouseDeltaX();
    f.dy = g_engine->GetMouseDeltaY();
    f.wheel = g_engine->GetMouseWheel();
    f.left = g_engine->IsInputCodeDown(INPUT_CODE_MOUSE_BUTTON0);
    f.leftPressed = g_engine->IsMouseButtonPressed(0);
    for (int c; (c = g_engine->GetChar()) != 0;)
        f.chars += static_cast<char>(c);
    f.buffer.assign(g_text, g_textLength);
    f.joyY = g_engine->GetInputAxis(INPUT_CODE_JOY_Y);
    f.joyUp = g_engine->IsInputCodeDown(INPUT_CODE_JOY_UP);
    f.joyButton2 = g_engine->IsInputCodeDown(INPUT_CODE_JOY_BUTTON0 + 2);
    g_frames.push_back(f);
    return g_frames.size() < 200; // the script closes the window long before
}

// The increment leaves the count at 1 or more, so both focus callbacks always return true and the
// run continues.
bool FocusLost() {
    return ++g_focusLost > 0;
}
bool FocusGained() {
    return ++g_focusGained > 0;
}

class InputScriptE2E : public ::testing::Test {
  protected:
    // The environment has to be set before Load opens the library: null video and audio keep the
    // run headless, and the 16 ms fixed step makes each frame pass equal one script frame number.
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / ("input_e2e_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv("DRUSK_VIDEO", "null", 1);
        setenv("DRUSK_AUDIO", "null", 1);
        setenv("DRUSK_FIXED_STEP_MS", "16", 1);
        setenv("DRUSK_MSGBOX", "ok", 1);
        unsetenv("DRUSK_DEVICE_FAULTS");
        g_frames.clear();
        g_focusLost = g_focusGained = 0;
        g_textLength = 0;
        g_text[0] = 0;
    }
    // Removing the folder with an error_code reports failure through ec instead of throwing during
    // teardown.
    void TearDown() override {
        if (g_engine) g_engine->Release();
        g_engine = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Loads a private copy of the library, so its hooks are read afresh
    // whatever ran before in this process.
    void Load(const std::string& script) {
        std::string scriptPath = (dir / "input.txt").string();
        FILE* f = std::fopen(scriptPath.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(script.c_str(), f);
        std::fclose(f);
        // The script path must be in the environment before the library copy is opened.
        setenv("DRUSK_INPUT", scriptPath.c_str(), 1);
        std::filesystem::path lib = dir / "drusk.so";
        std::filesystem::copy_file(std::string(TORVASH_GAME_DIR) + "/drusk.so", lib,
                                   std::filesystem::copy_options::overwrite_existing);
        std::string error;
        g_engine = testsupport::OpenEngineLibrary(lib, &error);
        ASSERT_NE(g_engine, nullptr) << error;
        // Callbacks and device choices are set before Init, which RunToClose calls.
        g_engine->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&RecordFrame)));
        g_engine->SetConfigVar(ECFG_FOCUS_LOST_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&FocusLost)));
        g_engine->SetConfigVar(ECFG_FOCUS_GAINED_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&FocusGained)));
        g_engine->SetConfigVar(ECFG_USE_KEYBOARD, CV_Bool(true));
        g_engine->SetConfigVar(ECFG_USE_MOUSE, CV_Bool(true));
        g_engine->SetConfigVar(ECFG_USE_JOYSTICK, CV_Bool(true));
    }
    void RunToClose() {
        ASSERT_TRUE(g_engine->Init()) << g_engine->GetLastErrorMessage();
        // The text buffer is handed over only after Init succeeds.
        g_engine->SetTextInputBuffer(g_text, &g_textLength, sizeof(g_text));
        ASSERT_TRUE(g_engine->Run());
        g_engine->Shutdown();
        ASSERT_LT(g_frames.size(), 200u) << "the scripted close did not end the run";
    }
    std::filesystem::path dir;
};

// Frame callback k runs in frame pass k until the window is deactivated.
TEST_F(InputScriptE2E, DeviceMouseKeysCharactersControllerAndWindowEvents) {
    Load("2 keydown 0x11\n"
         "4 keyup 17\n"
         "3 mouse 100 40\n"
         "5 buttondown 0\n"
         "6 buttonup 0\n"
         "6 wheel -120\n"
         "7 text hi\xe9!\n"
         "8 char 8\n"
         "8 char 9\n"
         "10 joyaxis y -1000\n"
         "10 joydown 2\n"
         "11 not an event\n"
         "12 focuslost\n"
         "14 focusgained\n"
         "20 close\n");
    ::testing::internal::CaptureStderr();
    RunToClose();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 12: unknown event 'not'"), std::string::npos) << err;
    ASSERT_GE(g_frames.size(), 12u);
    const auto& f = g_frames;

    // Keydown at pass 2 and keyup at pass 4 leave W down in frames 2 and 3 only; the repeat flag
    // is set only in the first of those frames.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(f[k].w, k == 2 || k == 3) << "frame " << k;
    EXPECT_TRUE(f[2].wRepeat);
    EXPECT_FALSE(f[3].wRepeat);

    // The reported position trails the motion by one pass.
    EXPECT_FLOAT_EQ(f[3].dx, 100.0f);
    EXPECT_FLOAT_EQ(f[3].dy, 40.0f);
    EXPECT_FLOAT_EQ(f[3].mouseX, 0.0f);
    EXPECT_FLOAT_EQ(f[4].mouseX, 100.0f);
    EXPECT_FLOAT_EQ(f[4].mouseY, 40.0f);
    EXPECT_FLOAT_EQ(f[4].dx, 0.0f);

    EXPECT_FALSE(f[4].left);
    EXPECT_TRUE(f[5].left);
    EXPECT_TRUE(f[5].leftPressed);
    EXPECT_FALSE(f[6].left);
    EXPECT_FLOAT_EQ(f[6].wheel, -120.0f);
    EXPECT_FLOAT_EQ(f[7].wheel, 0.0f);

    // Characters arrive as window messages, handled before the next frame;
    // Tab is filtered out.
    std::string typed;
    // Text typed at pass 7 first appears in frame 8. Backspace arrives a frame later and removes
    // the last byte from the buffer.
    for (int k = 0; k < 12; ++k)
        typed += f[k].chars;
    EXPECT_EQ(typed, "hi\xe9!\b");
    EXPECT_EQ(f[8].chars, "hi\xe9!");
    EXPECT_EQ(f[8].buffer, "hi\xe9!");
    EXPECT_EQ(f[9].buffer, "hi\xe9");

    // An axis value of -1000 reads back as -1.0 and also sets the up code, both first seen at
    // frame 10.
    EXPECT_FLOAT_EQ(f[9].joyY, 0.0f);
    EXPECT_FLOAT_EQ(f[10].joyY, -1.0f);
    EXPECT_TRUE(f[10].joyUp);
    EXPECT_TRUE(f[10].joyButton2);

    // Deactivated at pass 12, active again at 14: frames stop and resume.
    EXPECT_GE(g_focusLost, 1);
    EXPECT_GE(g_focusGained, 1);
    // No frames run while inactive from pass 12 to 14, so fewer than 20 frames come before the
    // close at 20. No joyup follows, so the button is still held in the last frame.
    EXPECT_GT(g_frames.size(), 12u);
    EXPECT_LT(g_frames.size(), 20u);
    EXPECT_TRUE(g_frames.back().joyUp);
}

TEST_F(InputScriptE2E, WindowMessageMouse) {
    Load("1 mouse 300 200\n"
         "2 mouserel -50 25\n"
         "2 buttondown 0\n"
         "3 wheel 240\n"
         "4 buttonup 0\n"
         "6 close\n");
    // Window-message mouse mode must be chosen before Init.
    g_engine->SetConfigVar(ECFG_WINDOW_MOUSE, CV_Bool(true));
    RunToClose();
    ASSERT_GE(g_frames.size(), 6u);
    // Each message is handled after the frame of the pass that posted it.
    struct Want {
        float x, y;
        bool left;
        float wheel;
    } want[] = {
        {0, 0, false, 0},    {0, 0, false, 0},      {300, 200, false, 0},
        {250, 225, true, 0}, {250, 225, true, 240}, {250, 225, false, 240}, // the wheel keeps its value
    };
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(g_frames[k].mouseX, want[k].x);
        EXPECT_FLOAT_EQ(g_frames[k].mouseY, want[k].y);
        EXPECT_EQ(g_frames[k].left, want[k].left);
        EXPECT_FLOAT_EQ(g_frames[k].wheel, want[k].wheel);
        EXPECT_FLOAT_EQ(g_frames[k].dx, 0.0f);
    }
}

} // namespace
