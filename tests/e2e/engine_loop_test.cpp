// A client that reaches the engine only as the program does: drusk.so loaded
// with dlopen, the interface object from DRUSK__GetInterface, headless.
#include <gtest/gtest.h>

#include "support/engine_library.h"

#include "engine/drusk.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

EngineInterface* g_engine = nullptr;

class EngineLoopTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Load()); }
    void TearDown() override {
        if (g_engine) g_engine->Release();
        g_engine = nullptr;
    }
    // The library reads its hooks once, at first use: each load is a fresh
    // copy of drusk.so, so a test can bring its own. Copies stay loaded, as
    // the program never unloads the engine.
    static void Load(const char* inputScript = nullptr) {
        if (g_engine) g_engine->Release();
        g_engine = nullptr;
        setenv("DRUSK_VIDEO", "null", 1);
        setenv("DRUSK_AUDIO", "null", 1);
        setenv("DRUSK_FIXED_STEP_MS", "16", 1);
        setenv("DRUSK_MSGBOX", "ok", 1);
        unsetenv("DRUSK_DEVICE_FAULTS");
        if (inputScript)
            setenv("DRUSK_INPUT", inputScript, 1);
        else
            unsetenv("DRUSK_INPUT");
        static int copies = 0;
        std::string copy = testing::TempDir() + "drusk_e2e_" + std::to_string(getpid()) + "_" +
                           std::to_string(++copies) + ".so";
        {
            std::ifstream in(std::string(TORVASH_GAME_DIR) + "/drusk.so", std::ios::binary);
            std::ofstream out(copy, std::ios::binary);
            ASSERT_TRUE(in && out);
            out << in.rdbuf();
        }
        std::string error;
        g_engine = testsupport::OpenEngineLibrary(copy, &error);
        std::remove(copy.c_str());
        ASSERT_NE(g_engine, nullptr) << error;
    }
    static void SetFrameCallback(bool (*fn)()) {
        g_engine->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(reinterpret_cast<void*>(fn)));
    }
};

TEST_F(EngineLoopTest, VersionBeforeInitAndReservedSlotsDoNothing) {
    EXPECT_FLOAT_EQ(g_engine->GetVersion(), 1.21f);
    g_engine->Reserved1();
    g_engine->Reserved2();
    EXPECT_STREQ(g_engine->GetLastErrorMessage(), "");
    EXPECT_FLOAT_EQ(g_engine->GetVersion(), 1.21f);
}

TEST_F(EngineLoopTest, RunWithoutFrameCallbackEndsAfterOnePass) {
    ASSERT_TRUE(g_engine->Init()) << g_engine->GetLastErrorMessage();
    EXPECT_TRUE(g_engine->Run());
    EXPECT_STREQ(g_engine->GetLastErrorMessage(), "System: No Frame Function defined.");
    g_engine->Shutdown();
}

struct FrameLog {
    int limit = 0;
    std::vector<int> timeMs;
    std::vector<float> frameTime;
};
FrameLog g_log;

bool CountingFrame() {
    g_log.timeMs.push_back(g_engine->GetTimeMs());
    g_log.frameTime.push_back(g_engine->GetFrameTime());
    return static_cast<int>(g_log.timeMs.size()) < g_log.limit;
}

TEST_F(EngineLoopTest, FrameCallbackRunsUntilItReturnsFalse) {
    g_log = FrameLog{};
    g_log.limit = 5;
    SetFrameCallback(&CountingFrame);
    ASSERT_TRUE(g_engine->Init()) << g_engine->GetLastErrorMessage();
    EXPECT_EQ(g_engine->GetConfigVar(ECFG_TEXTURE_FILTER).x.i, 2);
    EXPECT_STREQ(static_cast<const char*>(g_engine->GetConfigVar(ECFG_RESOURCE_ARCHIVE).ptr), "velkar.paq");
    EXPECT_NE(g_engine->GetConfigVar(ECFG_DEVICE_WINDOW).ptr, nullptr);
    EXPECT_TRUE(g_engine->Run());
    ASSERT_EQ(g_log.timeMs.size(), 5u);
    for (size_t i = 0; i < g_log.timeMs.size(); ++i) {
        EXPECT_FLOAT_EQ(g_log.frameTime[i], 0.016f) << "frame " << i;
        if (i > 0) {
            EXPECT_EQ(g_log.timeMs[i] - g_log.timeMs[i - 1], 16) << "frame " << i;
        }
    }
    EXPECT_STREQ(g_engine->GetLastErrorMessage(), "");
    g_engine->Shutdown();
}

// Scripted typing and a focus switch reach the client the way the program
// sees them: characters one message per pass, no frames and a standing
// clock while the window is inactive, focus-gained before the first frame
// back, and the close box ending Run.
std::vector<std::string> g_events;
std::vector<int> g_times;
std::vector<int> g_chars;

bool ScriptedFrame() {
    g_events.push_back("F");
    g_times.push_back(g_engine->GetTimeMs());
    for (int c = g_engine->GetChar(); c != 0; c = g_engine->GetChar())
        g_chars.push_back(c);
    return true;
}
bool OnLost() {
    g_events.push_back("L");
    return true;
}
bool OnGained() {
    g_events.push_back("G");
    return true;
}

TEST_F(EngineLoopTest, ScriptedTypingFocusSwitchAndClose) {
    std::string script = testing::TempDir() + "engine_loop_script_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream out(script);
        out << "0 text ab\n0 char 9\n0 char 13\n0 char 8\n"
               "3 focuslost\n"
               "8 focusgained\n"
               "12 close\n";
    }
    ASSERT_NO_FATAL_FAILURE(Load(script.c_str()));
    g_events.clear();
    g_times.clear();
    g_chars.clear();
    SetFrameCallback(&ScriptedFrame);
    g_engine->SetConfigVar(ECFG_FOCUS_LOST_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&OnLost)));
    g_engine->SetConfigVar(ECFG_FOCUS_GAINED_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&OnGained)));
    ASSERT_TRUE(g_engine->Init()) << g_engine->GetLastErrorMessage();
    char text[510] = {};
    int length = 0;
    g_engine->SetTextInputBuffer(text, &length, 510);
    EXPECT_TRUE(g_engine->Run());
    std::remove(script.c_str());

    // Passes 0-3 frame; focus goes at 3 (both activation messages call the
    // client); passes 4-8 are inactive; 9-12 frame again; the close ends Run.
    EXPECT_EQ(g_events, (std::vector<std::string>{"F", "F", "F", "F", "L", "L", "G", "F", "F", "F", "F"}));
    for (size_t i = 1; i < g_times.size(); ++i) {
        EXPECT_EQ(g_times[i] - g_times[i - 1], 16) << "frame " << i;
    }
    EXPECT_EQ(g_chars, (std::vector<int>{'a', 'b', 13, 8}));
    EXPECT_STREQ(text, "a");
    EXPECT_EQ(length, 1);
    g_engine->Shutdown();
}

} // namespace
