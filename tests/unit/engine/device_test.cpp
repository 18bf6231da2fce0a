/*
 * Tests how the engine builds, tears down and recovers its graphics device against the null
 * backend: configuration-driven creation, failure cleanup, texture format choice, clears and
 * screenshots, render targets, and target backup across lost-device resets. The
 * DRUSK_DEVICE_FAULTS hook injects failures and is read when the backend is built. DRUSK_MSGBOX
 * scripts the answer to message boxes. Both hooks are reset in TearDown after the device is
 * released, the window destroyed and the interface released, in that order. Results are read back
 * through the plat::Gfx getters and stats counters.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "engine/drusk.h"
#include "engine/eng_config.h"
#include "engine/eng_device.h"
#include "engine/eng_loop.h"
#include "engine/eng_text.h"
#include "engine/eng_texture.h"
#include "platform/plat_gfx.h"
#include "platform/plat_image.h"
#include "platform/plat_msgbox.h"
#include "support/bmp_read.h"
#include "support/null_env.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends();
        // By default message boxes answer "ok". Cases that need retry or cancel set the hook
        // themselves.
        testsupport::SetHook("DRUSK_MSGBOX", "ok");
        engine = DRUSK__GetInterface();
        ASSERT_NE(engine, nullptr);
        // Stats are zeroed after the interface is built, so counts cover only what the test does.
        plat::GfxResetStats();
    }
    void TearDown() override {
        drusk::ReleaseDevice();
        drusk::DestroyMainWindow();
        if (engine) engine->Release();
        testsupport::SetHook("DRUSK_MSGBOX", "ok");
        testsupport::SetHook("DRUSK_DEVICE_FAULTS", "");
    }
    // Faults are read when the backend is built, which happens while no
    // device is live.
    static void Faults(const char* list) { testsupport::SetHook("DRUSK_DEVICE_FAULTS", list); }

    // A render texture cleared to a colour; returns its slot.
    int FilledTarget(const char* name, int w, int h, float r, float g, float b) {
        EXPECT_TRUE(drusk::CreateRenderTexture(name, w, h));
        int idx = drusk::GetTextureIndex(name);
        EXPECT_GE(idx, 0);
        // The target is switched back to the back buffer (-1), so the caller starts with no
        // texture target active.
        EXPECT_TRUE(drusk::SetRenderTarget(idx));
        EXPECT_TRUE(drusk::Clear(r, g, b, 1.0f));
        EXPECT_TRUE(drusk::SetRenderTarget(-1));
        return idx;
    }
    static std::vector<uint32_t> Texels(int idx) {
        std::vector<uint32_t> px;
        drusk::TextureSlot* s = drusk::GetTextureSlot(idx);
        // Returns an empty vector when the slot or its texture is missing.
        if (s && s->texture) plat::GfxReadTexture(s->texture, px, nullptr, nullptr);
        return px;
    }
    static bool AllEqual(const std::vector<uint32_t>& px, uint32_t v) {
        // An empty list counts as a mismatch, so a missing texture can never pass a colour check.
        if (px.empty()) return false;
        for (uint32_t p : px)
            if (p != v) return false;
        return true;
    }

    EngineInterface* engine = nullptr;
};

TEST_F(DeviceTest, CreationBuildsTheDeviceFromTheConfiguration) {
    engine->SetConfigVar(ECFG_WINDOWED, CV_Bool(true));
    engine->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(800));
    engine->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(600));
    engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_ONE));
    engine->SetConfigVar(ECFG_DITHER, CV_Bool(false));
    // These settings are made before creation and must show up in the new device's states checked
    // below.
    ASSERT_TRUE(drusk::CreateDevice());

    EXPECT_TRUE(drusk::HasDevice());
    EXPECT_TRUE(drusk::IsDeviceReady());
    EXPECT_TRUE(drusk::HasMainWindow());
    // With no faults, A8R8G8B8 is the texture format picked.
    EXPECT_EQ(drusk::TextureFormat(), plat::FMT_A8R8G8B8);
    // Windowed: the back buffer takes the desktop's format.
    EXPECT_EQ(drusk::g_eng.displayFormat, plat::FMT_X8R8G8B8);
    int w = 0, h = 0;
    plat::GfxRenderTargetSize(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_NE(engine->GetConfigVar(ECFG_D3D_OBJECT).ptr, nullptr);
    EXPECT_NE(engine->GetConfigVar(ECFG_D3D_DEVICE).ptr, nullptr);

    // The built-in font is a texture holding the library's font image.
    plat::GfxTexture* font = drusk::FontTexture();
    ASSERT_NE(font, nullptr);
    plat::Image img;
    ASSERT_TRUE(drusk::BuiltinFontImage(img));
    std::vector<uint32_t> px;
    int fw = 0, fh = 0;
    // The font texture is 512x496 and matches BuiltinFontImage pixel for pixel.
    ASSERT_TRUE(plat::GfxReadTexture(font, px, &fw, &fh));
    EXPECT_EQ(fw, 512);
    EXPECT_EQ(fh, 496);
    EXPECT_EQ(px, img.argb);

    using namespace plat;
    // These states come from creation: alpha test passes at 4 or more, with no culling. Dither and
    // source blend follow the config set above; dest blend keeps its default.
    EXPECT_EQ(GfxGetRenderState(RS_ALPHATEST), 1u);
    EXPECT_EQ(GfxGetRenderState(RS_ALPHAFUNC), static_cast<uint32_t>(CMP_GREATEREQUAL));
    EXPECT_EQ(GfxGetRenderState(RS_ALPHAREF), 4u);
    EXPECT_EQ(GfxGetRenderState(RS_CULL), static_cast<uint32_t>(CULL_NONE));
    EXPECT_EQ(GfxGetRenderState(RS_DITHER), 0u);
    EXPECT_EQ(GfxGetRenderState(RS_ALPHABLEND), 1u);
    EXPECT_EQ(GfxGetRenderState(RS_SRCBLEND), static_cast<uint32_t>(BLEND_ONE));
    EXPECT_EQ(GfxGetRenderState(RS_DESTBLEND), static_cast<uint32_t>(BLEND_INVSRCALPHA));
    EXPECT_EQ(GfxGetStageState(0, TSS_COLOROP), static_cast<uint32_t>(TOP_MODULATE));
    EXPECT_EQ(GfxGetStageState(0, TSS_ALPHAARG1), static_cast<uint32_t>(TA_TEXTURE));
    EXPECT_EQ(GfxGetStageState(0, TSS_ALPHAARG2), static_cast<uint32_t>(TA_DIFFUSE));
    EXPECT_EQ(GfxGetStageState(0, TSS_MINFILTER), static_cast<uint32_t>(TEXF_LINEAR));
    EXPECT_EQ(GfxGetStageState(1, TSS_COLOROP), static_cast<uint32_t>(TOP_DISABLE));
    EXPECT_EQ(GfxGetStageState(1, TSS_ALPHAOP), static_cast<uint32_t>(TOP_DISABLE));

    // Quad q fills indices 6q to 6q+5 with the pattern 0,1,2,2,3,0 plus base 4q. Index 380 =
    // 6*63+2 is pattern 2 of quad 63, giving 252+2 = 254. Index 383 is pattern 5, which returns to
    // the base 252.
    const uint16_t* idx = drusk::BatchIndices();
    const uint16_t first[12] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(idx[i], first[i]) << i;
    EXPECT_EQ(idx[383], 252);
    EXPECT_EQ(idx[380], 254);
}

TEST_F(DeviceTest, FullscreenUsesTheRequestedDepth) {
    engine->SetConfigVar(ECFG_WINDOWED, CV_Bool(false));
    engine->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(32));
    // Full screen takes its format from the requested depth. Each device is released and its
    // window destroyed before the next is created.
    ASSERT_TRUE(drusk::CreateDevice());
    EXPECT_EQ(drusk::g_eng.displayFormat, plat::FMT_X8R8G8B8);
    drusk::ReleaseDevice();
    drusk::DestroyMainWindow();

    engine->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(16));
    ASSERT_TRUE(drusk::CreateDevice());
    EXPECT_EQ(drusk::g_eng.displayFormat, plat::FMT_R5G6B5);
}

TEST_F(DeviceTest, CreationFailuresLeaveNothingBehind) {
    struct Case {
        const char* faults;
        bool windowed;
        const char* message;
        int boxes;
    } cases[] = {
        {"nogfx", true, "D3D: Could not init DirectX 8.1, (re)install it.", 0},
        {"nomode", true, "D3D: Error getting adapter display mode.", 0},
        {"nodevice", true, "D3D: Could not set the requested screenmode.", 1},
        {"no32", false, "D3D: Could not set the requested screenmode.", 1},
        {"notexfmt", true, "D3D: Could not find any compatible texture formats.", 0},
        // The font is the last step: the device and window made before it go too.
        {"notex", true, "D3D: Unable to load default font texture.", 0},
    };
    // Every fault makes CreateDevice fail with its own message. Only nodevice and no32 show a box.
    // Afterwards no device, window, font texture or live texture may remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        Faults(c.faults);
        engine->SetConfigVar(ECFG_WINDOWED, CV_Bool(c.windowed));
        engine->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(32));
        int boxes = plat::MessageBoxCount();
        EXPECT_FALSE(drusk::CreateDevice());
        EXPECT_STREQ(engine->GetLastErrorMessage(), c.message);
        EXPECT_EQ(plat::MessageBoxCount() - boxes, c.boxes);
        EXPECT_FALSE(drusk::HasDevice());
        EXPECT_FALSE(plat::GfxHasDevice());
        EXPECT_FALSE(drusk::HasMainWindow());
        EXPECT_FALSE(drusk::IsDeviceReady());
        EXPECT_EQ(drusk::FontTexture(), nullptr);
        EXPECT_EQ(plat::GfxGetStats().texturesLive, 0);
    }
    // A 32-bit adapter fault does not matter in a window: the desktop format is used.
    Faults("no32");
    engine->SetConfigVar(ECFG_WINDOWED, CV_Bool(true));
    EXPECT_TRUE(drusk::CreateDevice());
}

TEST_F(DeviceTest, TextureFormatChoice) {
    struct Case {
        const char* faults;
        int chosen;
        int expect;
    } cases[] = {
        {"", 0, plat::FMT_A8R8G8B8},
        {"rejectfmt=21", 0, plat::FMT_DXT3},
        {"rejectfmt=21,rejectfmt=0x33545844,rejectfmt=26", 0, plat::FMT_A1R5G5B5},
        // The advanced settings' choice wins when accepted, and falls back
        // to the list when refused.
        {"", plat::FMT_R5G6B5, plat::FMT_R5G6B5},
        {"rejectfmt=23", plat::FMT_R5G6B5, plat::FMT_A8R8G8B8},
    };
    // Each reject entry removes a format code from what the adapter accepts, and the engine takes
    // the first accepted format in its preference list. A set textureFormatChoice is tried first
    // and falls back to that list when it is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        Faults(c.faults);
        drusk::g_eng.textureFormatChoice = c.chosen;
        ASSERT_TRUE(drusk::CreateDevice());
        EXPECT_EQ(drusk::TextureFormat(), c.expect);
        drusk::ReleaseDevice();
        drusk::DestroyMainWindow();
    }
}

TEST_F(DeviceTest, ClearAndScreenshot) {
    // Not ready: nothing is cleared.
    EXPECT_FALSE(drusk::Clear(1, 0, 0, 1));
    ASSERT_TRUE(drusk::CreateDevice());
    // A device that exists but is marked not ready also refuses Clear.
    drusk::SetDeviceReady(false);
    EXPECT_FALSE(drusk::Clear(1, 0, 0, 1));
    drusk::SetDeviceReady(true);

    // Suppressed: true, and nothing reaches the device.
    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(true));
    plat::GfxResetStats();
    EXPECT_TRUE(drusk::Clear(1, 0, 0, 1));
    EXPECT_TRUE(drusk::Present());
    EXPECT_EQ(plat::GfxGetStats().clears, 0);
    EXPECT_EQ(plat::GfxGetStats().presents, 0);
    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(false));

    // Components are truncated to bytes; the screenshot is the presented frame.
    EXPECT_TRUE(drusk::Clear(1.0f, 0.5f, 0.25f, 0.0f));
    ASSERT_TRUE(drusk::Present());
    EXPECT_TRUE(drusk::Clear(0, 0, 1, 1)); // not presented: not in the shot
    std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + "device_shot.bmp";
    std::remove(path.c_str());
    ASSERT_TRUE(engine->SaveScreenshot(path.c_str()));
    testsupport::BmpPixels img;
    ASSERT_TRUE(testsupport::ReadBmp32(path, img));
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.height, 480);
    // 1.0, 0.5 and 0.25 truncate to 255, 127 (0x7F) and 63 (0x3F). The shot's alpha reads 0xFF
    // even though the clear asked for alpha 0.
    EXPECT_TRUE(AllEqual(img.argb, 0xFFFF7F3Fu));
    std::remove(path.c_str());

    // A null path, or a path inside a directory that does not exist, makes the save fail.
    EXPECT_FALSE(engine->SaveScreenshot(nullptr));
    EXPECT_FALSE(engine->SaveScreenshot((::testing::TempDir() + std::to_string(getpid()) + "_" + "no/such/dir/shot.bmp").c_str()));
}

TEST_F(DeviceTest, SetRenderTargetEdgeCases) {
    ASSERT_TRUE(drusk::CreateDevice());
    // -1 with no texture target changes nothing.
    EXPECT_TRUE(drusk::SetRenderTarget(-1));
    EXPECT_EQ(plat::GfxGetRenderTarget(), nullptr);

    int a = FilledTarget("a", 8, 4, 1, 0, 0);
    int b = FilledTarget("b", 4, 4, 0, 1, 0);
    // Each target keeps its own clear colour: red for a, green for b.
    EXPECT_TRUE(AllEqual(Texels(a), 0xFFFF0000u));
    EXPECT_TRUE(AllEqual(Texels(b), 0xFF00FF00u));

    // Two texture targets in a row, then back to the back buffer.
    ASSERT_TRUE(drusk::SetRenderTarget(a));
    ASSERT_TRUE(drusk::SetRenderTarget(b));
    EXPECT_EQ(plat::GfxGetRenderTarget(), drusk::GetTextureSlot(b)->texture);
    int w = 0, h = 0;
    plat::GfxRenderTargetSize(&w, &h);
    // The reported render target size is the texture's width of 4, not the back buffer's.
    EXPECT_EQ(w, 4);
    EXPECT_TRUE(drusk::SetRenderTarget(-1));
    EXPECT_EQ(plat::GfxGetRenderTarget(), nullptr);
    EXPECT_TRUE(drusk::Clear(0, 0, 1, 1)); // the back buffer, not b
    EXPECT_TRUE(AllEqual(Texels(b), 0xFF00FF00u));

    // Slots without a texture, out of range, or not a render target.
    plat::Image pic;
    pic.width = pic.height = 2;
    pic.argb.assign(4, 0xFF102030u);
    std::string picPath = ::testing::TempDir() + std::to_string(getpid()) + "_target_pic.tga";
    ASSERT_TRUE(plat::ImageWriteTga(picPath.c_str(), pic));
    ASSERT_TRUE(drusk::LoadTexture("pic", picPath.c_str()));
    std::remove(picPath.c_str());
    int loaded = drusk::GetTextureIndex("pic");
    // A loaded texture that is not a render target, and slots such as 200 and 255 or more, are
    // refused. The active target stays unchanged.
    for (int bad : {loaded, 200, 255, 256, 1000})
        EXPECT_FALSE(drusk::SetRenderTarget(bad)) << bad;
    EXPECT_EQ(plat::GfxGetRenderTarget(), nullptr);
    EXPECT_TRUE(drusk::SetRenderTarget(-1));

    // Suppressed: nothing changes.
    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(true));
    // While drawing is suppressed the call still returns true.
    EXPECT_TRUE(drusk::SetRenderTarget(a));
    EXPECT_EQ(plat::GfxGetRenderTarget(), nullptr);
}

TEST_F(DeviceTest, BackupAndRestoreKeepRenderTargetContents) {
    ASSERT_TRUE(drusk::CreateDevice());
    // Nothing to back up: still marked, and the restore consumes the mark.
    EXPECT_FALSE(drusk::RestoreRenderTargets());
    EXPECT_TRUE(drusk::BackupRenderTargets());
    EXPECT_TRUE(drusk::RestoreRenderTargets());
    EXPECT_FALSE(drusk::RestoreRenderTargets());

    int t = FilledTarget("ground", 16, 8, 0, 0, 1);
    ASSERT_TRUE(drusk::BackupRenderTargets());
    EXPECT_TRUE(drusk::GetTextureSlot(t)->hasBackup);
    // While backed up, further backups keep the first copy.
    ASSERT_TRUE(drusk::SetRenderTarget(t));
    ASSERT_TRUE(drusk::Clear(1, 1, 1, 1));
    ASSERT_TRUE(drusk::SetRenderTarget(-1));
    // A second backup while the mark is set keeps the blue copy. The restore therefore brings back
    // blue, not the white drawn since, and clears hasBackup.
    EXPECT_TRUE(drusk::BackupRenderTargets());
    ASSERT_TRUE(drusk::RestoreRenderTargets());
    EXPECT_TRUE(AllEqual(Texels(t), 0xFF0000FFu));
    EXPECT_FALSE(drusk::GetTextureSlot(t)->hasBackup);
    EXPECT_FALSE(engine->GetConfigVar(ECFG_RENDER_TARGETS_LOST).x.b);
}

TEST_F(DeviceTest, LostDeviceIsResetAndTargetsComeBack) {
    // Under this fault TestDevice goes from usable to lost to resettable on successive calls.
    Faults("lose=2");
    ASSERT_TRUE(drusk::CreateDevice());
    int t = FilledTarget("ground", 16, 16, 1, 0, 1);
    ASSERT_TRUE(drusk::SetRenderTarget(t)); // a target active across the reset
    EXPECT_EQ(drusk::TestDevice(), drusk::DEVICE_USABLE);
    // Focus goes first, which backs the targets up.
    ASSERT_TRUE(drusk::BackupRenderTargets());
    EXPECT_EQ(drusk::TestDevice(), drusk::DEVICE_LOST);
    EXPECT_EQ(drusk::TestDevice(), drusk::DEVICE_RESETTABLE);
    // Alpha ref is changed here so the reset must reapply the creation value of 4. The reset also
    // leaves no texture target active, restores the backed-up texels and keeps the font, all
    // without a message box.
    plat::GfxSetRenderState(plat::RS_ALPHAREF, 99);
    int boxes = plat::MessageBoxCount();
    ASSERT_TRUE(drusk::ResetDevice());
    EXPECT_EQ(plat::MessageBoxCount(), boxes);
    EXPECT_EQ(plat::GfxGetStats().resets, 1);
    EXPECT_EQ(drusk::TestDevice(), drusk::DEVICE_USABLE);
    EXPECT_EQ(plat::GfxGetRenderState(plat::RS_ALPHAREF), 4u);
    EXPECT_EQ(plat::GfxGetRenderTarget(), nullptr);
    EXPECT_TRUE(AllEqual(Texels(t), 0xFFFF00FFu));
    EXPECT_FALSE(engine->GetConfigVar(ECFG_RENDER_TARGETS_LOST).x.b);
    EXPECT_NE(drusk::FontTexture(), nullptr);
}

TEST_F(DeviceTest, ResetWithoutBackupReportsLostTargets) {
    ASSERT_TRUE(drusk::CreateDevice());
    int t = FilledTarget("ground", 4, 4, 1, 1, 0);
    // Without a backup the target texture is recreated with its contents gone. The loss is
    // reported as x.i 1 in the lost-targets variable.
    ASSERT_TRUE(drusk::ResetDevice());
    EXPECT_NE(drusk::GetTextureSlot(t)->texture, nullptr);
    ConfigValue lost = engine->GetConfigVar(ECFG_RENDER_TARGETS_LOST);
    EXPECT_EQ(lost.x.i, 1);
}

TEST_F(DeviceTest, RepeatedResetFailuresAsk) {
    struct Case {
        const char* faults;
        const char* answer;
        bool withTarget;
        bool result;
        int boxes;
        bool lost;
    } cases[] = {
        {"resetfail=3", "cancel", true, true, 0, false},
        {"resetfail=4", "cancel", true, false, 1, false},
        {"resetfail=4", "retry", true, true, 1, true},
        {"resetfail=4", "retry", false, true, 1, false},
        // Every failure after the third asks again.
        {"resetfail=6", "retry", true, true, 3, true},
    };
    // The first three reset failures are retried without asking, and every failure after the third
    // shows a box. Cancel makes ResetDevice return false. Retry returns true and flags targets as
    // lost only when a target existed. resetfail=6 asks three times.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.faults) + " " + c.answer + (c.withTarget ? " target" : ""));
        Faults(c.faults);
        testsupport::SetHook("DRUSK_MSGBOX", c.answer);
        engine->SetConfigVar(ECFG_RENDER_TARGETS_LOST, CV_Bool(false));
        ASSERT_TRUE(drusk::CreateDevice());
        int t = c.withTarget ? FilledTarget("ground", 4, 4, 1, 0, 0) : -1;
        if (c.withTarget) {
            ASSERT_TRUE(drusk::BackupRenderTargets());
        }
        int boxes = plat::MessageBoxCount();
        EXPECT_EQ(drusk::ResetDevice(), c.result);
        EXPECT_EQ(plat::MessageBoxCount() - boxes, c.boxes);
        if (c.boxes) {
            EXPECT_STREQ(engine->GetLastErrorMessage(), "D3D: Unable to restore device.");
        }
        ConfigValue lost = engine->GetConfigVar(ECFG_RENDER_TARGETS_LOST);
        EXPECT_EQ(lost.x.b, c.lost);
        if (c.lost) {
            EXPECT_EQ(lost.x.i, 1);
            EXPECT_EQ(lost.y, 0.0f);
            EXPECT_EQ(lost.ptr, nullptr);
        }
        if (c.result && c.withTarget) {
            // Recreated; after a retry the backup is gone, so it is not restored.
            drusk::TextureSlot* s = drusk::GetTextureSlot(t);
            ASSERT_NE(s->texture, nullptr);
            // After a retry the backup is dropped, so the texture holds red only when no loss was
            // reported.
            EXPECT_EQ(AllEqual(Texels(t), 0xFFFF0000u), !c.lost);
        }
        drusk::ReleaseDevice();
        drusk::DestroyMainWindow();
    }
}

TEST_F(DeviceTest, ReleaseFreesEverything) {
    ASSERT_TRUE(drusk::CreateDevice());
    FilledTarget("a", 4, 4, 1, 0, 0);
    ASSERT_TRUE(drusk::BackupRenderTargets());
    EXPECT_GT(plat::GfxGetStats().texturesLive, 0);
    // Releasing frees every texture, including backups and the name lookup. Clear then fails
    // because no device is left.
    drusk::ReleaseDevice();
    EXPECT_FALSE(drusk::HasDevice());
    EXPECT_FALSE(plat::GfxHasDevice());
    EXPECT_EQ(plat::GfxGetStats().texturesLive, 0);
    EXPECT_EQ(drusk::GetTextureIndex("a"), -1);
    EXPECT_FALSE(drusk::Clear(0, 0, 0, 1));
}

} // namespace

namespace {

int g_frames = 0;
// Counts the frames the run loop delivers and returns false from each one.
bool CountFrame() {
    ++g_frames;
    return false;
}

// The run loop meets a lost device that keeps refusing to reset.
TEST_F(DeviceTest, RunEndsWhenTheRestoreIsCancelled) {
    struct Case {
        const char* answer;
        int frames;
    } cases[] = {{"cancel", 0}, {"retry", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The device is lost from the first test, and resets keep failing until the fourth asks.
        // Cancel ends Run before any frame. Retry goes on with the targets flagged lost and
        // delivers one frame. Either way exactly one box appears, and the window is gone when Run
        // returns.
        Faults("lose=1,resetfail=4");
        testsupport::SetHook("DRUSK_MSGBOX", c.answer);
        // The interface is rebuilt for each case so the new fault list is read when the backend is
        // built.
        engine->Release();
        engine = DRUSK__GetInterface();
        ASSERT_NE(engine, nullptr);
        engine->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&CountFrame)));
        ASSERT_TRUE(engine->Init());
        ASSERT_TRUE(engine->CreateRenderTexture("ground", 8, 8));
        g_frames = 0;
        int boxes = plat::MessageBoxCount();
        EXPECT_TRUE(engine->Run());
        EXPECT_EQ(plat::MessageBoxCount() - boxes, 1);
        EXPECT_EQ(g_frames, c.frames);
        EXPECT_EQ(engine->GetConfigVar(ECFG_RENDER_TARGETS_LOST).x.b, c.frames == 1);
        EXPECT_FALSE(drusk::HasMainWindow());
        engine->Shutdown();
        // Shutdown releases the device and every texture, including the render target created
        // above.
        EXPECT_FALSE(drusk::HasDevice());
        EXPECT_EQ(plat::GfxGetStats().texturesLive, 0);
    }
}

} // namespace
