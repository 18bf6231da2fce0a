/*
 * Tests the ground-texture step of GAME_InitSoundAndGround on the engine's own interface over null
 * backends. The fault string makes the texture attempts fail: once with "rtfail=1", twice with
 * "rtfail=2". Each test starts the engine with a scale and a safe-mode flag, runs the step, and
 * then reads the ground texture's width, the engine's config values and the console log. One
 * failure doubles the scale, two turn on safe mode, and a scale above 4 is clamped to 4.
 */
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/settings.h"
#include "app/startup.h"
#include "engine/eng_texture.h"
#include "support/null_env.h"
#include "support/temp_files.h"

#include <cstdio>
#include <string>

namespace {

class GroundTest : public ::testing::Test {
  protected:
    // The console is reset again right before the step, so Log holds only what the step wrote.
    void Start(const char* faults, float scale, bool safeMode = false) {
        ASSERT_TRUE(dir.ok());
        // The step ends by writing console.log into the base folder.
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", dir.path().c_str());
        testsupport::UseNullBackends(16, faults);
        CON_Reset(g_console);
        CON_ForgetCoreVars();
        g_engine = DRUSK__GetInterface();
        ASSERT_NE(g_engine, nullptr);
        ASSERT_TRUE(g_engine->Init()) << g_engine->GetLastErrorMessage();
        g_noSounds = true;
        g_safeMode = safeMode;
        g_config.terrainScale = scale;
        CON_Reset(g_console);
        GAME_InitSoundAndGround();
    }
    // Shuts down and releases the engine, then restores the default null backends so the fault
    // setting does not reach the next test.
    void TearDown() override {
        if (g_engine) {
            g_engine->Shutdown();
            g_engine->Release();
        }
        g_engine = nullptr;
        g_safeMode = false;
        g_basePath[0] = '\0';
        testsupport::UseNullBackends();
    }
    // Width of the slot behind "ground", or -1 when there is no such slot.
    int GroundWidth() {
        drusk::TextureSlot* slot = drusk::GetTextureSlot(g_engine->GetTextureIndex("ground"));
        return slot ? slot->width : -1;
    }
    testsupport::TempDir dir{"torvash-ground"};

    std::string Log() {
        std::string all;
        for (int i = g_console->logCount - 1; i >= 0; --i)
            all += CON_GetLogEntry(g_console, i);
        return all;
    }
};

TEST_F(GroundTest, ScaleFourMakesA256Texture) {
    Start("", 4.0f);
    EXPECT_EQ(GroundWidth(), 256);
    EXPECT_FLOAT_EQ(g_engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, 4.0f);
    EXPECT_EQ(Log().find("terrain texture"), std::string::npos) << "the first attempt's success logs nothing";
    EXPECT_FALSE(g_safeMode);
}

TEST_F(GroundTest, FailedFirstAttemptDoublesTheScaleAndTellsTheEngine) {
    Start("rtfail=1", 4.0f);
    // Doubling the scale from 4 to 8 halves the width from 256 to 128.
    EXPECT_EQ(GroundWidth(), 128);
    EXPECT_FLOAT_EQ(g_config.terrainScale, 8.0f);
    EXPECT_FLOAT_EQ(g_engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, 8.0f);
    std::string log = Log();
    EXPECT_NE(log.find("Created terrain texture.\n"), std::string::npos);
    EXPECT_EQ(log.find("safemode"), std::string::npos);
}

TEST_F(GroundTest, TwoFailuresEnterSafeMode) {
    Start("rtfail=2", 1.0f);
    EXPECT_LT(g_engine->GetTextureIndex("ground"), 0);
    EXPECT_TRUE(g_safeMode);
    EXPECT_FLOAT_EQ(g_config.terrainScale, 1.0f);
    std::string log = Log();
    EXPECT_NE(log.find("Failed to create terrain texture.\n--> entering safemode.\n"
                       "Running in safemode, using static terrain textures.\n"),
              std::string::npos)
        << log;
    // Only g_safeMode is set; the engine's own safe-mode value is left false.
    EXPECT_FALSE(g_engine->GetConfigVar(ECFG_SAFE_MODE).x.b) << "the engine's safe-mode value is not changed";
}

TEST_F(GroundTest, ScaleIsClampedAndSafeModeMakesNoTexture) {
    // A scale of 9 is clamped to 4 even in safe mode, and no ground texture is made.
    Start("", 9.0f, true);
    EXPECT_FLOAT_EQ(g_config.terrainScale, 4.0f);
    EXPECT_FLOAT_EQ(g_engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, 4.0f);
    EXPECT_LT(g_engine->GetTextureIndex("ground"), 0);
    EXPECT_NE(Log().find("Running in safemode, using static terrain textures.\n"), std::string::npos);
}

} // namespace
