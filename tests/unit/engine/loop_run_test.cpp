// Init, Run and Shutdown on the null backends: frames, presents, focus
// changes and the render-target backup across them.
#include <gtest/gtest.h>

#include "engine/drusk.h"
#include "engine/eng_config.h"
#include "engine/eng_device.h"
#include "engine/eng_loop.h"
#include "engine/eng_texture.h"
#include "platform/plat_gfx.h"
#include "platform/plat_window.h"
#include "support/null_env.h"

#include <string>
#include <vector>

namespace {

EngineInterface* g_engine = nullptr;

// What the callbacks saw, in order: "F<n>" a frame, "L" focus lost, "G" focus gained.
std::vector<std::string> g_events;
int g_frames = 0;
bool (*g_frameStep)(int frame) = nullptr;

bool Frame() {
    ++g_frames;
    g_events.push_back("F" + std::to_string(g_frames));
    return g_frameStep ? g_frameStep(g_frames) : false;
}
void (*g_onLost)() = nullptr;
bool FocusLost() {
    g_events.push_back("L");
    if (g_onLost) g_onLost();
    return true;
}
bool FocusGained() {
    g_events.push_back("G");
    return true;
}

void Post(int type, int a = 0, int b = 0) {
    plat::WinMsg m;
    m.type = type;
    m.a = a;
    m.b = b;
    plat::PostMessage(m);
}

void* Fn(bool (*f)()) {
    return reinterpret_cast<void*>(f);
}

class LoopRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends(16);
        g_engine = DRUSK__GetInterface();
        ASSERT_NE(g_engine, nullptr);
        g_events.clear();
        g_frames = 0;
        g_frameStep = nullptr;
        g_onLost = nullptr;
        g_engine->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(Fn(&Frame)));
        g_engine->SetConfigVar(ECFG_FOCUS_LOST_CALLBACK, CV_Ptr(Fn(&FocusLost)));
        g_engine->SetConfigVar(ECFG_FOCUS_GAINED_CALLBACK, CV_Ptr(Fn(&FocusGained)));
        plat::GfxResetStats();
    }
    void TearDown() override {
        g_engine->Shutdown();
        g_engine->Release();
        g_engine = nullptr;
    }
};

TEST_F(LoopRunTest, FramesRunUntilTheCallbackEndsThemAndEachIsPresented) {
    for (bool suppress : {false, true}) {
        SCOPED_TRACE(suppress ? "drawing suppressed" : "drawing");
        // A fresh engine: the quit that ended the last run is still queued.
        g_engine->Release();
        g_engine = DRUSK__GetInterface();
        g_engine->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(Fn(&Frame)));
        ASSERT_TRUE(g_engine->Init()) << g_engine->GetLastErrorMessage();
        g_engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(suppress));
        g_frames = 0;
        g_frameStep = [](int n) { return n < 4; };
        plat::GfxResetStats();
        EXPECT_TRUE(g_engine->Run());
        EXPECT_EQ(g_frames, 4);
        // The last frame returned false: it is not presented.
        EXPECT_EQ(plat::GfxGetStats().presents, suppress ? 0 : 3);
        EXPECT_FALSE(drusk::HasMainWindow());
        // The loop itself opens no scene and clears nothing.
        EXPECT_EQ(plat::GfxGetStats().clears, 0);
        EXPECT_EQ(plat::GfxGetStats().scenesBegun, 0);
        g_engine->Shutdown();
        EXPECT_FALSE(drusk::HasDevice());
    }
}

TEST_F(LoopRunTest, InitSetsUpTheEngineAndShutdownTakesItDown) {
    g_engine->SetConfigVar(ECFG_USE_JOYSTICK, CV_Bool(true));
    ASSERT_TRUE(g_engine->Init()) << g_engine->GetLastErrorMessage();
    EXPECT_TRUE(drusk::HasMainWindow());
    EXPECT_TRUE(drusk::HasDevice());
    EXPECT_EQ(g_engine->GetConfigVar(ECFG_TEXTURE_FILTER).x.i, 2);
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_MINFILTER), static_cast<uint32_t>(plat::TEXF_LINEAR));
    EXPECT_STREQ(static_cast<const char*>(g_engine->GetConfigVar(ECFG_RESOURCE_ARCHIVE).ptr), "velkar.paq");
    ASSERT_NE(g_engine->GetConfigVar(ECFG_DEVICE_WINDOW).ptr, nullptr);
    EXPECT_EQ(*static_cast<void**>(g_engine->GetConfigVar(ECFG_DEVICE_WINDOW).ptr),
              plat::NativeWindowHandle());
    // Init took one clock tick.
    EXPECT_EQ(g_engine->GetTimeMs(), 16);
    // No controller on the null backend: start-up goes on without one.
    EXPECT_STREQ(g_engine->GetLastErrorMessage(), "DI8: Could not initialize joystic.");
    EXPECT_FALSE(g_engine->GetConfigVar(ECFG_USE_JOYSTICK).x.b);
    g_engine->Shutdown();
    EXPECT_FALSE(drusk::HasMainWindow());
    EXPECT_FALSE(drusk::HasDevice());
    EXPECT_FALSE(g_engine->GetConfigVar(ECFG_RESOURCE_ARCHIVE).x.b);
}

TEST_F(LoopRunTest, InitFailsCleanlyWithoutADevice) {
    testsupport::UseNullBackends(16, "nodevice");
    EXPECT_FALSE(g_engine->Init());
    EXPECT_STREQ(g_engine->GetLastErrorMessage(), "D3D: Could not set the requested screenmode.");
    EXPECT_FALSE(drusk::HasMainWindow());
    EXPECT_FALSE(drusk::HasDevice());
    testsupport::UseNullBackends(16);
}

TEST_F(LoopRunTest, EachPassHandlesOneMessageAndFramesWaitForAnEmptyQueue) {
    ASSERT_TRUE(g_engine->Init());
    // Characters posted by a frame are handled one per pass before the next
    // frame; the clock does not move for them.
    static std::vector<int> times;
    times.clear();
    g_frameStep = [](int n) {
        times.push_back(g_engine->GetTimeMs());
        if (n == 1)
            for (int c : {'a', 'b', 'c'})
                Post(plat::WMSG_CHAR, c);
        if (n == 2) {
            EXPECT_EQ(g_engine->GetChar(), 'a');
            EXPECT_EQ(g_engine->GetChar(), 'b');
            EXPECT_EQ(g_engine->GetChar(), 'c');
        }
        return n < 2;
    };
    EXPECT_TRUE(g_engine->Run());
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[1] - times[0], 16);
}

TEST_F(LoopRunTest, ActivationWithAReadyDeviceCallsFocusGainedAtOnce) {
    ASSERT_TRUE(g_engine->Init());
    g_frameStep = [](int n) {
        if (n == 1) {
            // Both activation messages arrive for one switch.
            Post(plat::WMSG_ACTIVATE, 1);
            Post(plat::WMSG_ACTIVATEAPP, 1);
        }
        return n < 2;
    };
    EXPECT_TRUE(g_engine->Run());
    EXPECT_EQ(g_events, (std::vector<std::string>{"F1", "G", "G", "F2"}));
}

// The focus-lost callback spoils the render target after its backup, as a
// lost device would, and asks for the window back; each frame after the
// return must see the contents the target had when focus went.
void WriteTarget(uint32_t argb) {
    drusk::TextureSlot* s = drusk::GetTextureSlot(drusk::GetTextureIndex("ground"));
    ASSERT_TRUE(s && s->texture);
    std::vector<uint32_t> px(4 * 4, argb);
    ASSERT_TRUE(plat::GfxWriteTexture(s->texture, px.data(), 4, 4));
}
uint32_t ReadTarget() {
    drusk::TextureSlot* s = drusk::GetTextureSlot(drusk::GetTextureIndex("ground"));
    std::vector<uint32_t> px;
    if (!s || !s->texture || !plat::GfxReadTexture(s->texture, px, nullptr, nullptr) || px.empty()) return 0;
    return px[0];
}

TEST_F(LoopRunTest, RenderTargetsComeBackAfterEveryFocusSwitch) {
    ASSERT_TRUE(g_engine->Init());
    ASSERT_TRUE(g_engine->CreateRenderTexture("ground", 4, 4));
    static std::vector<uint32_t> seen;
    static std::vector<uint32_t> filters;
    seen.clear();
    filters.clear();
    g_onLost = [] {
        WriteTarget(0xFF00FF00u);
        Post(plat::WMSG_ACTIVATE, 1);
    };
    g_frameStep = [](int n) {
        seen.push_back(ReadTarget());
        filters.push_back(plat::GfxGetStageState(0, plat::TSS_MINFILTER));
        if (n == 3) return false;
        WriteTarget(n == 1 ? 0xFFFF0000u : 0xFF0000FFu);
        g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));
        Post(plat::WMSG_ACTIVATE, 0);
        return true;
    };
    EXPECT_TRUE(g_engine->Run());
    EXPECT_EQ(g_events, (std::vector<std::string>{"F1", "L", "G", "F2", "L", "G", "F3"}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], 0xFFFF0000u);
    EXPECT_EQ(seen[2], 0xFF0000FFu);
    // The default render states came back with the focus.
    for (uint32_t f : filters)
        EXPECT_EQ(f, static_cast<uint32_t>(plat::TEXF_LINEAR));
}

TEST_F(LoopRunTest, MinimisingAndRestoringIsOneFocusSwitch) {
    ASSERT_TRUE(g_engine->Init());
    static int before;
    g_frameStep = [](int n) {
        if (n == 1) {
            before = g_engine->GetTimeMs();
            // Minimised, then restored and activated again.
            Post(plat::WMSG_SIZE, plat::SIZE_MINIMIZED);
            Post(plat::WMSG_ACTIVATE, 0, 1);
            Post(plat::WMSG_SIZE, plat::SIZE_RESTORED);
            Post(plat::WMSG_ACTIVATE, 1);
        }
        if (n == 2) {
            // Message passes do not tick: only the frame's own pass did.
            EXPECT_EQ(g_engine->GetTimeMs() - before, 16);
            EXPECT_FLOAT_EQ(g_engine->GetFrameTime(), 0.016f);
        }
        return n < 2;
    };
    EXPECT_TRUE(g_engine->Run());
    EXPECT_EQ(g_events, (std::vector<std::string>{"F1", "L", "G", "F2"}));
}

TEST_F(LoopRunTest, ActivationBeforeTheDeviceIsOwedToTheFirstFrame) {
    // No device yet: deactivation still stops the clock but calls nobody.
    drusk::HandleWindowMessage(plat::WinMsg{plat::WMSG_ACTIVATE, 0, 0});
    EXPECT_TRUE(drusk::IsInactive());
    EXPECT_TRUE(g_events.empty());
    // A pending focus-gained is owed to the first pass with a usable device.
    drusk::HandleWindowMessage(plat::WinMsg{plat::WMSG_ACTIVATE, 1, 0});
    EXPECT_TRUE(g_events.empty());
    ASSERT_TRUE(g_engine->Init());
    EXPECT_TRUE(g_engine->Run());
    EXPECT_EQ(g_events, (std::vector<std::string>{"G", "F1"}));
}

} // namespace
