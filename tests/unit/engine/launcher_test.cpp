// The launcher without its dialog: Play on the entry the stored display
// settings select, Quit, and no graphics at all.
#include <gtest/gtest.h>

#include "engine/drusk.h"
#include "engine/eng_config.h"
#include "platform/plat_gfx.h"
#include "platform/plat_msgbox.h"
#include "support/null_env.h"

namespace {

// Runs RunLauncher with no dialog: the DRUSK_LAUNCHER hook set to "play" or left unset plays, and
// "quit" quits. The tests check how the stored display settings map through the mode list onto the
// config variables and the g_eng working copies, and that Quit or a failed graphics start changes
// nothing. Each test gets an engine on null backends. TearDown clears the hook and resets the
// backends before releasing the engine.
class LauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends();
        engine = DRUSK__GetInterface();
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override {
        testsupport::SetHook("DRUSK_LAUNCHER", nullptr);
        testsupport::UseNullBackends();
        if (engine) engine->Release();
    }
    void Store(int width, int height, int bpp, bool windowed) {
        engine->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(width));
        engine->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(height));
        engine->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(bpp));
        engine->SetConfigVar(ECFG_WINDOWED, CV_Bool(windowed));
    }
    EngineInterface* engine = nullptr;
};

TEST_F(LauncherTest, PlayTakesTheStoredModeThroughTheModeList) {
    struct Case {
        // Unset hook cases, examples: 1280x1024 is not in the list, so it becomes 800x600, and
        // depth 24 becomes 16. For 1024 with height 0, windowed, the width matches 1024x768 and
        // the window plays at 32 bits.
        const char* hook; // DRUSK_LAUNCHER; unset plays too
        int width, height, bpp;
        bool windowed;
        int wantWidth, wantHeight, wantBpp;
        bool wantWindowed;
    } cases[] = {
        {"play", 1024, 768, 32, false, 1024, 768, 32, false},
        {"play", 800, 600, 16, false, 800, 600, 16, false},
        // A window always renders at 32 bits.
        {"play", 640, 480, 16, true, 640, 480, 32, true},
        // A size not in the list is 800 x 600; a depth other than 32 is 16.
        {nullptr, 1280, 1024, 24, false, 800, 600, 16, false},
        {nullptr, 1024, 0, 0, true, 1024, 768, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << "x" << c.bpp << " windowed " << c.windowed);
        testsupport::SetHook("DRUSK_LAUNCHER", c.hook);
        Store(c.width, c.height, c.bpp, c.windowed);
        // Set so that each case shows Play clearing it.
        engine->SetConfigVar(ECFG_REFERENCE_DEVICE, CV_Bool(true));
        EXPECT_TRUE(engine->RunLauncher());
        EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_WIDTH).x.i, c.wantWidth);
        EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_HEIGHT).x.i, c.wantHeight);
        EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_BPP).x.i, c.wantBpp);
        EXPECT_EQ(engine->GetConfigVar(ECFG_WINDOWED).x.b, c.wantWindowed);
        EXPECT_FALSE(engine->GetConfigVar(ECFG_REFERENCE_DEVICE).x.b);
        // The working copies follow: the window is made at the chosen size.
        EXPECT_EQ(drusk::g_eng.screenWidth, c.wantWidth);
        EXPECT_EQ(drusk::g_eng.screenHeight, c.wantHeight);
    }
}

// Play leaves safe mode, terrain scale and sounds as they were stored.
TEST_F(LauncherTest, PlayKeepsSafeModeAndTheAdvancedSettings) {
    testsupport::SetHook("DRUSK_LAUNCHER", "play");
    engine->SetConfigVar(ECFG_SAFE_MODE, CV_Bool(true));
    engine->SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(2.0f));
    engine->SetConfigVar(ECFG_NO_SOUNDS, CV_Bool(true));
    EXPECT_TRUE(engine->RunLauncher());
    EXPECT_TRUE(engine->GetConfigVar(ECFG_SAFE_MODE).x.b);
    EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, 2.0f);
    EXPECT_TRUE(engine->GetConfigVar(ECFG_NO_SOUNDS).x.b);
}

// Quit returns false with an empty error message and shows no box. With the "nogfx" fault, Play
// fails, sets the error message and shows one box. Either way every config value is left as it
// was.
TEST_F(LauncherTest, QuitAndMissingGraphicsSetNothing) {
    struct Case {
        const char* hook;
        const char* faults;
        const char* message;
    } cases[] = {
        {"quit", "", ""},
        {"play", "nogfx", "D3D: Could not init DirectX 8.1, (re)install it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        Store(1280, 1024, 24, true);
        engine->SetConfigVar(ECFG_REFERENCE_DEVICE, CV_Bool(true));
        ConfigValue before[ECFG_COUNT];
        for (int i = 0; i < ECFG_COUNT; ++i)
            before[i] = engine->GetConfigVar(i);
        testsupport::SetHook("DRUSK_LAUNCHER", c.hook);
        // The faults are applied after the engine exists, so they first act when RunLauncher
        // starts the graphics.
        testsupport::UseNullBackends(16, c.faults);
        int boxes = plat::MessageBoxCount();
        EXPECT_FALSE(engine->RunLauncher());
        EXPECT_STREQ(engine->GetLastErrorMessage(), c.message);
        EXPECT_EQ(plat::MessageBoxCount() - boxes, c.message[0] ? 1 : 0);
        for (int i = 0; i < ECFG_COUNT; ++i) {
            ConfigValue now = engine->GetConfigVar(i);
            EXPECT_EQ(now.x.i, before[i].x.i) << "id " << i;
            // Both the x.i and ptr members are compared for each value.
            EXPECT_EQ(now.ptr, before[i].ptr) << "id " << i;
        }
        // Reset so the next case does not inherit this case's faults.
        testsupport::UseNullBackends();
    }
}

} // namespace
