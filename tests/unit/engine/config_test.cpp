/*
 * Tests the engine's config variable table through the EngineInterface returned by
 * DRUSK__GetInterface. It covers the defaults, how out-of-range ids are rejected, and which ids
 * only update the working state in drusk::g_eng while keeping their stored entry. It also checks
 * how render-related variables push states into the null graphics device. Each test installs null
 * platform backends and takes a fresh interface. Tests that inspect render or stage states call
 * CreateDevice first, which zeroes the backend stats. TearDown releases the device before the
 * interface.
 */
#include <gtest/gtest.h>

#include "engine/drusk.h"
#include "engine/eng_archive.h"
#include "engine/eng_config.h"
#include "formats/paq.h"
#include "platform/plat_fs.h"
#include "platform/plat_gfx.h"
#include "platform/plat_msgbox.h"
#include "support/null_env.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The backends must be chosen before DRUSK__GetInterface, because that call fails when
        // graphics cannot start (see MissingGraphicsGivesNoInterface).
        testsupport::UseNullBackends();
        engine = DRUSK__GetInterface();
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override {
        plat::GfxReleaseDevice();
        if (engine) engine->Release();
    }
    void CreateDevice() {
        plat::GfxPresentParams p;
        ASSERT_TRUE(plat::GfxCreateDevice(p));
        plat::GfxResetStats();
    }
    EngineInterface* engine = nullptr;
};

TEST_F(ConfigTest, InitialState) {
    EXPECT_FLOAT_EQ(engine->GetVersion(), 1.21f);
    EXPECT_STREQ(engine->GetLastErrorMessage(), "");
    struct Expect {
        int id;
        int x;
    } ints[] = {{ECFG_SRC_BLEND, 5}, {ECFG_DEST_BLEND, 6}, {ECFG_SCREEN_WIDTH, 16}, {ECFG_SCREEN_HEIGHT, 480},
                {ECFG_BACK_BUFFER_COUNT, 1}, {ECFG_TEXTURE_FILTER, 0}, {ECFG_SCREEN_BPP, 0}};
    // The screen width entry reads 16, while g_eng.screenWidth below is 640. The stored entry and
    // the engine's working value are not always the same.
    for (auto& e : ints) EXPECT_EQ(engine->GetConfigVar(e.id).x.i, e.x) << "id " << e.id;
    EXPECT_TRUE(engine->GetConfigVar(ECFG_ALPHA_BLEND).x.b);
    EXPECT_TRUE(engine->GetConfigVar(ECFG_DITHER).x.b);
    EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TEXT_SCALE).x.f, 1.0f);
    EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, 1.0f);
    EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_JOY_DEAD_ZONE).x.f, 100.0f);
    EXPECT_STREQ(static_cast<const char*>(engine->GetConfigVar(ECFG_WINDOW_TITLE).ptr), "Drusk");
    // With no archive loaded, the archive entry's ptr is an empty string rather than null, and its
    // x.b flag is false.
    EXPECT_STREQ(static_cast<const char*>(engine->GetConfigVar(ECFG_RESOURCE_ARCHIVE).ptr), "");
    EXPECT_FALSE(engine->GetConfigVar(ECFG_RESOURCE_ARCHIVE).x.b);
    EXPECT_STREQ(drusk::g_eng.title, "Drusk - No Title");
    EXPECT_EQ(drusk::g_eng.screenWidth, 640);
    EXPECT_EQ(drusk::g_eng.screenHeight, 480);
    EXPECT_EQ(drusk::g_eng.displayFormat, plat::FMT_R5G6B5);
}

TEST_F(ConfigTest, OutOfRangeIdsReadZeroAndStoreNothing) {
    ConfigValue before[ECFG_COUNT];
    for (int i = 0; i < ECFG_COUNT; ++i) before[i] = engine->GetConfigVar(i);
    // -1 lies before the table and 128 and 1000 lie past it. Each reads back as an all-zero value,
    // and storing 77 under them must leave every real entry unchanged.
    for (int id : {-1, 128, 1000}) {
        ConfigValue v = engine->GetConfigVar(id);
        EXPECT_EQ(v.x.i, 0);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.ptr, nullptr);
        engine->SetConfigVar(id, CV_Int(77));
    }
    for (int i = 0; i < ECFG_COUNT; ++i) {
        ConfigValue now = engine->GetConfigVar(i);
        // Each value's first 16 bytes are compared raw, and the pointer is compared on its own.
        EXPECT_EQ(std::memcmp(&before[i], &now, 16), 0) << i;
        EXPECT_EQ(before[i].ptr, now.ptr) << i;
    }
}

bool MyFrame() { return false; }

// The frame callback and suppress-drawing ids only set g_eng. Reading them back returns the entry
// that was there before.
TEST_F(ConfigTest, WorkingCopyIdsKeepTheDefaultEntry) {
    ConfigValue def = engine->GetConfigVar(ECFG_FRAME_CALLBACK);
    engine->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&MyFrame)));
    EXPECT_EQ(engine->GetConfigVar(ECFG_FRAME_CALLBACK).ptr, def.ptr);
    EXPECT_EQ(drusk::g_eng.frameCallback, &MyFrame);

    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(true));
    EXPECT_TRUE(drusk::g_eng.suppressDrawing);
    EXPECT_FALSE(engine->GetConfigVar(ECFG_SUPPRESS_DRAWING).x.b);

    // A null callback falls back to the default rather than crashing later.
    engine->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(nullptr));
    // The fallback is ENG_NoFrameFunction, which sets an error message when it runs (see the
    // reserved-slots test).
    EXPECT_EQ(drusk::g_eng.frameCallback, &drusk::ENG_NoFrameFunction);
}

TEST_F(ConfigTest, TitleIsCopiedAndWindowMouseImpliesMouse) {
    char title[] = "Game";
    engine->SetConfigVar(ECFG_WINDOW_TITLE, CV_Ptr(title));
    // Changing the caller's buffer after the set does not affect the stored title, so the title
    // was copied.
    title[0] = 'X';
    EXPECT_STREQ(static_cast<const char*>(engine->GetConfigVar(ECFG_WINDOW_TITLE).ptr), "Game");
    EXPECT_STREQ(drusk::g_eng.title, "Game");
    // A null title keeps the one there is.
    engine->SetConfigVar(ECFG_WINDOW_TITLE, CV_Ptr(nullptr));
    EXPECT_STREQ(static_cast<const char*>(engine->GetConfigVar(ECFG_WINDOW_TITLE).ptr), "Game");
    EXPECT_STREQ(drusk::g_eng.title, "Game");

    // Turning on window mouse also turns on use mouse.
    engine->SetConfigVar(ECFG_WINDOW_MOUSE, CV_Bool(true));
    EXPECT_TRUE(engine->GetConfigVar(ECFG_USE_MOUSE).x.b);
    EXPECT_TRUE(engine->GetConfigVar(ECFG_WINDOW_MOUSE).x.b);
}

TEST_F(ConfigTest, ScreenSizeAndDepth) {
    engine->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(1024));
    engine->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(768));
    EXPECT_EQ(drusk::g_eng.screenWidth, 1024);
    EXPECT_EQ(drusk::g_eng.screenHeight, 768);
    struct {
        int bpp;
        int format;
    } cases[] = {{32, plat::FMT_X8R8G8B8}, {16, plat::FMT_R5G6B5}, {24, plat::FMT_R5G6B5}};
    // 32 bpp picks X8R8G8B8. 16 bpp, and any other depth such as 24, picks R5G6B5.
    for (auto& c : cases) {
        engine->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(c.bpp));
        EXPECT_EQ(drusk::g_eng.displayFormat, c.format) << c.bpp;
    }
}

TEST_F(ConfigTest, NullDeviceWindowPointerIsRefused) {
    engine->SetConfigVar(ECFG_DEVICE_WINDOW, CV_Ptr(nullptr));
    EXPECT_EQ(drusk::g_eng.deviceWindow, nullptr);
    // ptr carries the address of a handle, and g_eng.deviceWindow receives the handle itself. A
    // null ptr leaves the window null.
    void* handle = reinterpret_cast<void*>(0x1234);
    engine->SetConfigVar(ECFG_DEVICE_WINDOW, CV_Ptr(&handle));
    EXPECT_EQ(drusk::g_eng.deviceWindow, handle);
}

TEST_F(ConfigTest, NullArchivePathUnloadsLikeAnEmptyOne) {
    formats::PaqWriter w;
    ASSERT_TRUE(w.Add("a", "1", 1));
    std::string path = testing::TempDir() + std::to_string(getpid()) + "_null_path.paq";
    ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), w.Bytes().data(), w.Bytes().size()));
    engine->SetConfigVar(ECFG_RESOURCE_ARCHIVE, CV_Ptr(path.c_str()));
    // The file is deleted right after loading, and ArchiveLoaded still holds.
    std::remove(path.c_str());
    ASSERT_TRUE(drusk::ArchiveLoaded());

    ConfigValue v = CV_Ptr(nullptr);
    // x.i is set to 1 to show that a null path unloads even when the flag is nonzero. The flag
    // then reads back false and ptr reads back an empty string.
    v.x.i = 1;
    engine->SetConfigVar(ECFG_RESOURCE_ARCHIVE, v);
    EXPECT_FALSE(drusk::ArchiveLoaded());
    EXPECT_FALSE(engine->GetConfigVar(ECFG_RESOURCE_ARCHIVE).x.b);
    EXPECT_STREQ(static_cast<const char*>(engine->GetConfigVar(ECFG_RESOURCE_ARCHIVE).ptr), "");
}

TEST_F(ConfigTest, BlendStatesChangeOnlyWhenDifferent) {
    CreateDevice();
    engine->SetConfigVar(ECFG_ALPHA_BLEND, CV_Bool(true));
    engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_SRCALPHA));
    engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(BLEND_INVSRCALPHA));
    // On a fresh device these values match what is already set, so no render state call is issued.
    // Only the change of dest blend below costs a call.
    EXPECT_EQ(plat::GfxGetStats().renderStateCalls, 0);

    engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(BLEND_ONE));
    EXPECT_EQ(plat::GfxGetStats().renderStateCalls, 1);
    EXPECT_EQ(plat::GfxGetRenderState(plat::RS_DESTBLEND), static_cast<uint32_t>(BLEND_ONE));
    engine->SetConfigVar(ECFG_ALPHA_BLEND, CV_Bool(false));
    EXPECT_EQ(plat::GfxGetRenderState(plat::RS_ALPHABLEND), 0u);
    EXPECT_FALSE(engine->GetConfigVar(ECFG_ALPHA_BLEND).x.b);
}

TEST_F(ConfigTest, TextureFilterAndAnisotropy) {
    CreateDevice();
    // Anisotropy is preset to 1. Filter 3 raises it to 3 and sets the min filter, and setting 3
    // twice gives the same result. Switching to filter 2 drops anisotropy back to 1. The values 0,
    // 4 and -1 are ignored and leave 2 stored.
    plat::GfxSetStageState(0, plat::TSS_MAXANISOTROPY, 1);
    engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(3));
    engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(3));
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_MAXANISOTROPY), 3u);
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_MINFILTER), 3u);
    engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_MAXANISOTROPY), 1u);
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_MAGFILTER), 2u);
    for (int bad : {0, 4, -1}) {
        engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(bad));
        EXPECT_EQ(engine->GetConfigVar(ECFG_TEXTURE_FILTER).x.i, 2);
    }
}

TEST_F(ConfigTest, CombinePresetOutsideRangeIsNotStored) {
    CreateDevice();
    // Preset 4 makes stage 0 a dot product with the texture factor as its second argument. Preset
    // 7 is refused and 4 stays. Preset 0 selects arg2 and disables stage 1.
    engine->SetConfigVar(ECFG_COMBINE_PRESET, CV_Int(4));
    EXPECT_EQ(engine->GetConfigVar(ECFG_COMBINE_PRESET).x.i, 4);
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_COLOROP), static_cast<uint32_t>(plat::TOP_DOTPRODUCT3));
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_COLORARG2), static_cast<uint32_t>(plat::TA_TFACTOR));
    engine->SetConfigVar(ECFG_COMBINE_PRESET, CV_Int(7));
    EXPECT_EQ(engine->GetConfigVar(ECFG_COMBINE_PRESET).x.i, 4);
    engine->SetConfigVar(ECFG_COMBINE_PRESET, CV_Int(0));
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_COLOROP), static_cast<uint32_t>(plat::TOP_SELECTARG2));
    EXPECT_EQ(plat::GfxGetStageState(1, plat::TSS_COLOROP), static_cast<uint32_t>(plat::TOP_DISABLE));
}

TEST_F(ConfigTest, TextureFactorFromDirection) {
    CreateDevice();
    ConfigValue v{};
    v.x.f = 1.0f;
    v.y = 0.0f;
    v.z = -1.0f;
    // The direction comes from x.f, y and z. The stored value keeps the given components.
    engine->SetConfigVar(ECFG_TEXTURE_FACTOR_DIR, v);
    // 1 -> 255, 0 -> 128, -1 -> 1; alpha 0.
    EXPECT_EQ(plat::GfxGetRenderState(plat::RS_TEXTUREFACTOR), 0x00FF8001u);
    EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TEXTURE_FACTOR_DIR).z, -1.0f);
}

TEST_F(ConfigTest, GammaRamps) {
    CreateDevice();
    uint16_t r[256], g[256], b[256];
    engine->SetConfigVar(ECFG_GAMMA, CV_Float(1.0f));
    plat::GfxGetGammaRamp(r, g, b);
    // Gamma 1 gives an identity ramp: entry i is i*257, so entry 255 is 65535.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(r[i], i * 257);
    // Gamma 2 doubles each entry and clamps it. Entry 127 gives 127*2*257 = 65278, and from entry
    // 128 on, 128*2*257 = 65792 overflows and clamps to 65535. Green follows the same ramp.
    engine->SetConfigVar(ECFG_GAMMA, CV_Float(2.0f));
    plat::GfxGetGammaRamp(r, g, b);
    EXPECT_EQ(r[127], 127 * 2 * 257);
    for (int i = 128; i < 256; ++i) ASSERT_EQ(r[i], 65535);
    EXPECT_EQ(g[200], 65535);
    // A negative gamma zeroes the top entry and a huge gamma saturates everything from entry 1.
    // The stored value reads back exactly as given. NaN yields zeros.
    engine->SetConfigVar(ECFG_GAMMA, CV_Float(-1.0f));
    plat::GfxGetGammaRamp(r, g, b);
    EXPECT_EQ(r[255], 0);
    engine->SetConfigVar(ECFG_GAMMA, CV_Float(1e30f));
    plat::GfxGetGammaRamp(r, g, b);
    EXPECT_EQ(r[1], 65535);
    EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_GAMMA).x.f, 1e30f);
    engine->SetConfigVar(ECFG_GAMMA, CV_Float(std::nanf("")));
    plat::GfxGetGammaRamp(r, g, b);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(b[255], 0);
}

TEST_F(ConfigTest, ReservedSlotsChangeNothingAndNoFrameFunction) {
    // The reserved slots leave the error message empty. ENG_NoFrameFunction returns false and
    // records its message, while ENG_DefaultCallback returns true.
    engine->Reserved1();
    engine->Reserved2();
    EXPECT_STREQ(engine->GetLastErrorMessage(), "");
    EXPECT_FALSE(drusk::ENG_NoFrameFunction());
    EXPECT_STREQ(engine->GetLastErrorMessage(), "System: No Frame Function defined.");
    EXPECT_TRUE(drusk::ENG_DefaultCallback());
}

TEST_F(ConfigTest, MissingGraphicsGivesNoInterface) {
    // The "nogfx" fault makes interface creation fail with one message box. The error is readable
    // through the fixture's existing interface. The plain backends are put back afterwards, so
    // TearDown still works.
    testsupport::UseNullBackends(16, "nogfx");
    int boxes = plat::MessageBoxCount();
    EXPECT_EQ(DRUSK__GetInterface(), nullptr);
    EXPECT_EQ(plat::MessageBoxCount(), boxes + 1);
    EXPECT_STREQ(engine->GetLastErrorMessage(), "D3D: Could not init DirectX 8.1, (re)install it.");
    testsupport::UseNullBackends();
}

} // namespace
