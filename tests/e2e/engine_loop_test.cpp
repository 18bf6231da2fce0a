// A client that reaches the engine only as the program does: drusk.so loaded
// with dlopen, the interface object from DRUSK__GetInterface, headless.
#include <gtest/gtest.h>

#include "engine/drusk.h"

#include <dlfcn.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

typedef EngineInterface* (*GetInterfaceFn)();

EngineInterface* g_engine = nullptr;

class EngineLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Read by the library at its first use; every test here runs with them.
        setenv("DRUSK_VIDEO", "null", 1);
        setenv("DRUSK_AUDIO", "null", 1);
        setenv("DRUSK_FIXED_STEP_MS", "16", 1);
        setenv("DRUSK_MSGBOX", "ok", 1);
        unsetenv("DRUSK_INPUT");
        unsetenv("DRUSK_DEVICE_FAULTS");
        std::string path = std::string(TORVASH_GAME_DIR) + "/drusk.so";
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); // kept loaded, as the program does
        ASSERT_NE(library, nullptr) << dlerror();
        auto getInterface = reinterpret_cast<GetInterfaceFn>(dlsym(library, "DRUSK__GetInterface"));
        ASSERT_NE(getInterface, nullptr);
        g_engine = getInterface();
        ASSERT_NE(g_engine, nullptr);
    }
    void TearDown() override {
        if (g_engine) g_engine->Release();
        g_engine = nullptr;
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

} // namespace
