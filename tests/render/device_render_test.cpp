// The OpenGL device on a real window (run under Xvfb).
#include <gtest/gtest.h>

#include "support/engine_library.h"

#include "engine/drusk.h"
#include "platform/plat_env.h"
#include "platform/plat_gfx.h"
#include "platform/plat_window.h"
#include "support/bmp_read.h"

#include <SDL.h>
#include <dlfcn.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace plat;

const int W = 64;
const int H = 48;

void UseRealVideo() {
    unsetenv("DRUSK_VIDEO");
    unsetenv("DRUSK_DEVICE_FAULTS");
    setenv("SDL_VIDEODRIVER", "x11", 0);
    setenv("DRUSK_MSGBOX", "ok", 1);
    ReloadHooks();
}

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// Colours within a few steps of each other, channel by channel.
::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8) {
        int d = static_cast<int>(Channel(got, shift)) - static_cast<int>(Channel(want, shift));
        if (d < -tolerance || d > tolerance) {
            char buf[64];
            std::snprintf(buf, sizeof(buf), "got %08X, want %08X", got, want);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

class GlDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseRealVideo();
        WindowDesc d;
        d.title = "device render test";
        d.width = W;
        d.height = H;
        d.windowed = true;
        ASSERT_TRUE(CreateMainWindow(d));
        GfxPresentParams p;
        p.width = W;
        p.height = H;
        p.format = FMT_X8R8G8B8;
        ASSERT_TRUE(GfxProbe());
        ASSERT_TRUE(GfxCreateDevice(p));
        // The engine's fixed states.
        GfxSetRenderState(RS_ALPHATEST, 1);
        GfxSetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
        GfxSetRenderState(RS_ALPHAREF, 4);
        GfxSetRenderState(RS_ALPHABLEND, 0);
        GfxSetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        GfxSetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        Stage(0, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
        Stage(1, TOP_DISABLE, 0, 0, TOP_DISABLE, 0, 0);
        for (int s = 0; s < 2; ++s) {
            GfxSetStageState(s, TSS_MINFILTER, TEXF_POINT);
            GfxSetStageState(s, TSS_MAGFILTER, TEXF_POINT);
        }
    }
    void TearDown() override {
        for (GfxTexture* t : textures)
            GfxReleaseTexture(t);
        GfxReleaseDevice();
        DestroyMainWindow();
    }

    static void Stage(int s, uint32_t cop, uint32_t c1, uint32_t c2, uint32_t aop, uint32_t a1, uint32_t a2) {
        GfxSetStageState(s, TSS_COLOROP, cop);
        GfxSetStageState(s, TSS_COLORARG1, c1);
        GfxSetStageState(s, TSS_COLORARG2, c2);
        GfxSetStageState(s, TSS_ALPHAOP, aop);
        GfxSetStageState(s, TSS_ALPHAARG1, a1);
        GfxSetStageState(s, TSS_ALPHAARG2, a2);
    }

    GfxTexture* Texture(int w, int h, const std::vector<uint32_t>& px, bool target = false) {
        GfxTexture* t = GfxCreateTexture(w, h, target ? FMT_X8R8G8B8 : FMT_A8R8G8B8, target);
        EXPECT_NE(t, nullptr);
        if (t) {
            textures.push_back(t);
            if (!px.empty()) {
                EXPECT_TRUE(GfxWriteTexture(t, px.data(), w, h));
            }
        }
        return t;
    }

    static void Quad(float x, float y, float w, float h, uint32_t colour, float u0 = 0, float v0 = 0,
                     float u1 = 1, float v1 = 1) {
        ScreenVertex v[4] = {{x, y, 0.5f, 1.0f, colour, u0, v0},
                             {x + w, y, 0.5f, 1.0f, colour, u1, v0},
                             {x + w, y + h, 0.5f, 1.0f, colour, u1, v1},
                             {x, y + h, 0.5f, 1.0f, colour, u0, v1}};
        ASSERT_TRUE(GfxDraw(PRIM_QUADLIST, v, 4));
    }

    // Presents and reads the presented frame.
    static std::vector<uint32_t> Frame() {
        EXPECT_TRUE(GfxPresent());
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(GfxReadFrontBuffer(px, &w, &h));
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, H);
        return px;
    }

    std::vector<GfxTexture*> textures;
};

// A quad with whole-number corners covers exactly the pixels from its
// top-left corner up to, not including, its bottom-right one, counted from
// the top row, on the back buffer and on a render texture alike.
TEST_F(GlDeviceTest, QuadsCoverExactPixelsFromTheTop) {
    GfxTexture* rt = Texture(16, 12, {}, true);
    for (GfxTexture* target : {static_cast<GfxTexture*>(nullptr), rt}) {
        SCOPED_TRACE(target ? "render texture" : "back buffer");
        ASSERT_TRUE(GfxSetRenderTarget(target));
        ASSERT_TRUE(GfxClear(0xFF000000u));
        Quad(2, 3, 4, 5, 0xFFFF0000u);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        if (target) {
            ASSERT_TRUE(GfxReadTexture(target, px, &w, &h));
        } else {
            px = Frame();
            w = W;
            h = H;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
                ASSERT_EQ(px[static_cast<size_t>(y) * w + x], inside ? 0xFFFF0000u : 0xFF000000u)
                    << "x " << x << " y " << y;
            }
    }
}

// A frame long enough to be handed to the driver in parts still blends in
// draw order: many half-transparent quads, alternating colours, over one
// spot, and an opaque last one on another, drawn in batches of the engine's
// size, across more than one present.
TEST_F(GlDeviceTest, LongFramesKeepDrawOrder) {
    GfxSetRenderState(RS_ALPHATEST, 0);
    Stage(0, TOP_SELECTARG1, TA_DIFFUSE, 0, TOP_SELECTARG1, TA_DIFFUSE, 0);
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(GfxClear(0xFF000000u));
        GfxSetRenderState(RS_ALPHABLEND, 1);
        const int quads = 6000; // 24,000 vertices
        std::vector<ScreenVertex> batch;
        for (int i = 0; i < quads; ++i) {
            uint32_t c = (i % 2) ? 0x800000FFu : 0x80FF0000u;
            float x = float(i % 8), y = 4;
            ScreenVertex q[4] = {{x, y, 0.5f, 1.0f, c, 0, 0},
                                 {x + 16, y, 0.5f, 1.0f, c, 0, 0},
                                 {x + 16, y + 16, 0.5f, 1.0f, c, 0, 0},
                                 {x, y + 16, 0.5f, 1.0f, c, 0, 0}};
            batch.insert(batch.end(), q, q + 4);
            if (batch.size() == 256) {
                ASSERT_TRUE(GfxDraw(PRIM_QUADLIST, batch.data(), 256));
                batch.clear();
            }
        }
        if (!batch.empty()) {
            ASSERT_TRUE(GfxDraw(PRIM_QUADLIST, batch.data(), int(batch.size())));
        }
        GfxSetRenderState(RS_ALPHABLEND, 0);
        Quad(40, 30, 8, 8, 0xFF00FF00u);
        std::vector<uint32_t> px = Frame();
        // Half-alpha blending settles at a third and two thirds; blue came last.
        EXPECT_TRUE(Near(px[10 * W + 10], 0xFF5500AAu, 3));
        EXPECT_EQ(px[34 * W + 44], 0xFF00FF00u);
        EXPECT_EQ(px[2 * W + 2], 0xFF000000u);
    }
}

// Pixel centres sit on whole coordinates: a quad from -0.5 copies a texture
// texel for texel even with linear filtering.
TEST_F(GlDeviceTest, TexelsMapToPixels) {
    std::vector<uint32_t> img(4 * 4);
    for (int i = 0; i < 16; ++i)
        img[i] = 0xFF000000u | (static_cast<uint32_t>(i * 16) << 16) | (255u - i * 16);
    GfxTexture* t = Texture(4, 4, img);
    GfxSetTexture(0, t);
    for (uint32_t filter : {static_cast<uint32_t>(TEXF_POINT), static_cast<uint32_t>(TEXF_LINEAR)}) {
        SCOPED_TRACE(filter);
        GfxSetStageState(0, TSS_MINFILTER, filter);
        GfxSetStageState(0, TSS_MAGFILTER, filter);
        ASSERT_TRUE(GfxClear(0xFF000000u));
        Quad(-0.5f, -0.5f, 4, 4, 0xFFFFFFFFu);
        std::vector<uint32_t> px = Frame();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_TRUE(Near(px[static_cast<size_t>(y) * W + x], img[y * 4 + x], 1)) << x << "," << y;
    }
}

TEST_F(GlDeviceTest, StageCombineOperations) {
    const uint32_t tex0 = 0x80C04020u; // a 0x80, r 0xC0, g 0x40, b 0x20
    const uint32_t tex1 = 0xFF808080u;
    const uint32_t diffuse = 0xFF8040FFu;
    GfxTexture* t0 = Texture(1, 1, {tex0});
    GfxTexture* t1 = Texture(1, 1, {tex1});
    // A normal pointing straight out of the screen and a light along it.
    GfxTexture* normal = Texture(1, 1, {0xFF8080FFu});
    GfxSetRenderState(RS_TEXTUREFACTOR, 0x008080FFu);
    struct Case {
        const char* name;
        GfxTexture* stage0;
        uint32_t op0[6];
        uint32_t op1[6];
        uint32_t want;
    } cases[] = {
        {"modulate",
         t0,
         {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE},
         {TOP_DISABLE, 0, 0, TOP_DISABLE, 0, 0},
         0x80601020u},
        {"select diffuse",
         t0,
         {TOP_SELECTARG2, 0, TA_DIFFUSE, TOP_SELECTARG2, 0, TA_DIFFUSE},
         {TOP_DISABLE, 0, 0, TOP_DISABLE, 0, 0},
         diffuse},
        {"select texture",
         t0,
         {TOP_SELECTARG1, TA_TEXTURE, 0, TOP_SELECTARG1, TA_TEXTURE, 0},
         {TOP_DISABLE, 0, 0, TOP_DISABLE, 0, 0},
         tex0},
        {"add",
         t0,
         {TOP_ADD, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE},
         {TOP_DISABLE, 0, 0, TOP_DISABLE, 0, 0},
         0x80FF80FFu},
        {"untextured is white",
         nullptr,
         {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE},
         {TOP_DISABLE, 0, 0, TOP_DISABLE, 0, 0},
         diffuse},
        {"dot3 with factor",
         normal,
         {TOP_DOTPRODUCT3, TA_TEXTURE, TA_TFACTOR, TOP_SELECTARG1, TA_DIFFUSE, 0},
         {TOP_DISABLE, 0, 0, TOP_DISABLE, 0, 0},
         0xFFFFFFFFu},
        {"second stage",
         t0,
         {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE},
         {TOP_MODULATE, TA_TEXTURE, TA_CURRENT, TOP_MODULATE, TA_TEXTURE, TA_CURRENT},
         0x80300810u},
        {"stage 0 disabled",
         t0,
         {TOP_DISABLE, 0, 0, TOP_DISABLE, 0, 0},
         {TOP_MODULATE, TA_TEXTURE, TA_CURRENT, TOP_MODULATE, TA_TEXTURE, TA_CURRENT},
         diffuse},
    };
    GfxSetTexture(1, t1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GfxSetTexture(0, c.stage0);
        Stage(0, c.op0[0], c.op0[1], c.op0[2], c.op0[3], c.op0[4], c.op0[5]);
        Stage(1, c.op1[0], c.op1[1], c.op1[2], c.op1[3], c.op1[4], c.op1[5]);
        // Blending shows the result's alpha on a black background as a scale
        // of its colour; without it the colour itself is seen.
        for (bool blend : {false, true}) {
            GfxSetRenderState(RS_ALPHABLEND, blend ? 1 : 0);
            GfxSetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
            GfxSetRenderState(RS_DESTBLEND, BLEND_ZERO);
            ASSERT_TRUE(GfxClear(0xFF000000u));
            Quad(0, 0, 8, 8, diffuse);
            uint32_t got = Frame()[3 * W + 3];
            uint32_t a = c.want >> 24;
            uint32_t want = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t ch = Channel(c.want, shift);
                want |= (blend ? (ch * a + 127) / 255 : ch) << shift;
            }
            EXPECT_TRUE(Near(got, want, 3)) << (blend ? "blended" : "opaque");
        }
    }
}

TEST_F(GlDeviceTest, AlphaTestAndBlending) {
    GfxSetRenderState(RS_ALPHABLEND, 1);
    ASSERT_TRUE(GfxClear(0xFF0000FFu));
    Quad(0, 0, 4, 4, 0x03FF0000u); // below the reference: dropped
    Quad(4, 0, 4, 4, 0x04FF0000u); // at the reference: drawn
    Quad(8, 0, 4, 4, 0x80FF0000u); // half over blue
    GfxSetRenderState(RS_SRCBLEND, BLEND_ONE);
    GfxSetRenderState(RS_DESTBLEND, BLEND_ONE);
    Quad(12, 0, 4, 4, 0xFF00FF00u); // added to blue
    GfxSetRenderState(RS_ALPHABLEND, 0);
    Quad(16, 0, 4, 4, 0x10FF0000u); // no blending: the colour replaces
    // The test holds without blending too, and for alpha from a texture.
    Quad(20, 0, 4, 4, 0x03FF0000u);
    GfxTexture* below = Texture(1, 1, {0x03FF0000u});
    GfxTexture* at = Texture(1, 1, {0x04FF0000u});
    GfxSetTexture(0, below);
    Quad(24, 0, 4, 4, 0xFFFFFFFFu);
    GfxSetTexture(0, at);
    Quad(28, 0, 4, 4, 0xFFFFFFFFu);
    std::vector<uint32_t> px = Frame();
    EXPECT_EQ(px[1 * W + 1], 0xFF0000FFu);
    EXPECT_NE(px[1 * W + 5], 0xFF0000FFu);
    EXPECT_TRUE(Near(px[1 * W + 9], 0xFF80007Fu));
    EXPECT_EQ(px[1 * W + 13], 0xFF00FFFFu);
    EXPECT_EQ(px[1 * W + 17], 0xFFFF0000u);
    EXPECT_EQ(px[1 * W + 21], 0xFF0000FFu);
    EXPECT_EQ(px[1 * W + 25], 0xFF0000FFu);
    EXPECT_EQ(px[1 * W + 29], 0xFFFF0000u);
}

// Addressing wraps, and the filter is the stage's, not the texture's: a
// render texture (made with nearest sampling of its own) filters linearly
// when the stage says so. A 2 x 1 black and white texture is stretched over
// eight pixels with u from 0 to 2.
TEST_F(GlDeviceTest, AddressingWrapsAndFiltersBelongToTheStage) {
    const std::vector<uint32_t> texels = {0xFF000000u, 0xFFFFFFFFu};
    GfxTexture* plain = Texture(2, 1, texels);
    GfxTexture* target = Texture(2, 1, texels, true);
    const int point[8] = {0, 0, 255, 255, 0, 0, 255, 255};
    const int linear[8] = {64, 64, 191, 191, 64, 64, 191, 191};
    for (GfxTexture* source : {plain, target}) {
        GfxSetTexture(0, source);
        for (uint32_t filter : {static_cast<uint32_t>(TEXF_POINT), static_cast<uint32_t>(TEXF_LINEAR)}) {
            SCOPED_TRACE(std::string(source == plain ? "texture" : "render texture") +
                         (filter == TEXF_POINT ? " point" : " linear"));
            GfxSetStageState(0, TSS_MINFILTER, filter);
            GfxSetStageState(0, TSS_MAGFILTER, filter);
            ASSERT_TRUE(GfxClear(0xFF800000u));
            Quad(-0.5f, -0.5f, 8, 1, 0xFFFFFFFFu, 0, 0, 2, 1);
            std::vector<uint32_t> px = Frame();
            const int* want = filter == TEXF_POINT ? point : linear;
            for (int x = 0; x < 8; ++x) {
                uint32_t g = static_cast<uint32_t>(want[x]);
                EXPECT_TRUE(Near(px[x], 0xFF000000u | g << 16 | g << 8 | g, 2)) << "x " << x;
            }
        }
    }
}

// Only drivers with swap control can show a fault here (EGL under
// SDL_VIDEODRIVER=offscreen does; GLX under Xvfb always reads 0).
TEST_F(GlDeviceTest, PresentsWithoutWaitingForVerticalSync) {
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
}

// Render textures keep no alpha, are drawn into and then drawn from, the
// right way up.
TEST_F(GlDeviceTest, RenderTextureRoundTrip) {
    GfxTexture* rt = Texture(8, 8, {}, true);
    std::vector<uint32_t> px;
    ASSERT_TRUE(GfxSetRenderTarget(rt));
    ASSERT_TRUE(GfxClear(0x00336699u));
    ASSERT_TRUE(GfxReadTexture(rt, px, nullptr, nullptr));
    EXPECT_EQ(px[0], 0xFF336699u);
    Quad(0, 0, 4, 4, 0xFF00FF00u); // top-left quarter green
    ASSERT_TRUE(GfxSetRenderTarget(nullptr));

    // Contents survive an upload from memory too (the backup path).
    std::vector<uint32_t> saved;
    ASSERT_TRUE(GfxReadTexture(rt, saved, nullptr, nullptr));
    ASSERT_TRUE(GfxSetRenderTarget(rt));
    ASSERT_TRUE(GfxClear(0xFF000000u));
    ASSERT_TRUE(GfxSetRenderTarget(nullptr));
    ASSERT_TRUE(GfxWriteTexture(rt, saved.data(), 8, 8));

    ASSERT_TRUE(GfxClear(0xFF000000u));
    GfxSetTexture(0, rt);
    // Blended with its source alpha: a texture without alpha is opaque.
    GfxSetRenderState(RS_ALPHABLEND, 1);
    Quad(-0.5f, -0.5f, 16, 16, 0xFFFFFFFFu);
    px = Frame();
    EXPECT_EQ(px[1 * W + 1], 0xFF00FF00u);
    EXPECT_EQ(px[14 * W + 14], 0xFF336699u);
    EXPECT_EQ(px[1 * W + 14], 0xFF336699u);
    EXPECT_EQ(px[20 * W + 20], 0xFF000000u);
}

// The front-buffer read is the frame before gamma.
TEST_F(GlDeviceTest, GammaIsNotInTheFrontBufferRead) {
    uint16_t ramp[256];
    for (int i = 0; i < 256; ++i)
        ramp[i] = static_cast<uint16_t>(i * 2 * 257 > 65535 ? 65535 : i * 2 * 257);
    GfxSetGammaRamp(ramp, ramp, ramp);
    ASSERT_TRUE(GfxClear(0xFF404040u));
    EXPECT_EQ(Frame()[0], 0xFF404040u);
    // The previous frame stays readable until the next present.
    ASSERT_TRUE(GfxClear(0xFF000000u));
    std::vector<uint32_t> px;
    ASSERT_TRUE(GfxReadFrontBuffer(px, nullptr, nullptr));
    EXPECT_EQ(px[0], 0xFF404040u);
}

// What the window shows: the frame upright, through the gamma ramp.
TEST_F(GlDeviceTest, WindowShowsTheFrameUprightThroughGamma) {
    uint16_t ramp[256];
    for (int i = 0; i < 256; ++i)
        ramp[i] = static_cast<uint16_t>(i * 2 * 257 > 65535 ? 65535 : i * 2 * 257);
    GfxSetGammaRamp(ramp, ramp, ramp);
    ASSERT_TRUE(GfxClear(0xFF000000u));
    Quad(0, 0, W / 2, H / 2, 0xFF402010u);
    ASSERT_TRUE(GfxPresent());
    std::vector<uint32_t> px(static_cast<size_t>(W) * H);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Mesa's software rasteriser keeps the back buffer across the swap.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, W, H, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
    // GL rows count from the bottom of the window.
    auto at = [&](int x, int y) { return px[static_cast<size_t>(H - 1 - y) * W + x] | 0xFF000000u; };
    EXPECT_TRUE(Near(at(2, 2), 0xFF804020u, 1));
    EXPECT_EQ(at(W - 2, H - 2), 0xFF000000u);
    EXPECT_EQ(at(2, H - 2), 0xFF000000u);
}

int g_frames = 0;
bool OneFrame() {
    ++g_frames;
    return false;
}

// The engine library on the real device: clear, present, screenshot, run.
TEST(GlEngineTest, ClearPresentAndScreenshot) {
    UseRealVideo();
    std::string error;
    EngineInterface* e = testsupport::OpenEngineLibrary(testsupport::GameEngineLibrary(), &error);
    ASSERT_NE(e, nullptr) << error;
    e->SetConfigVar(ECFG_WINDOWED, CV_Bool(true));
    e->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(320));
    e->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(240));
    ASSERT_TRUE(e->Init()) << e->GetLastErrorMessage();
    EXPECT_TRUE(e->Clear(0.2f, 0.4f, 0.6f, 1.0f));
    e->SetConfigVar(ECFG_PRESENT_NOW, ConfigValue{});
    std::string path = ::testing::TempDir() + "device_render_shot.bmp";
    std::remove(path.c_str());
    ASSERT_TRUE(e->SaveScreenshot(path.c_str()));
    testsupport::BmpPixels img;
    ASSERT_TRUE(testsupport::ReadBmp32(path, img));
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    size_t wrong = 0;
    for (uint32_t p : img.argb)
        wrong += (p & 0xFFFFFFu) != 0x336699u;
    EXPECT_EQ(wrong, 0u);
    std::remove(path.c_str());

    // Run ends by destroying the window; the device goes afterwards.
    e->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&OneFrame)));
    g_frames = 0;
    EXPECT_TRUE(e->Run());
    EXPECT_EQ(g_frames, 1);
    e->Shutdown();
    e->Release();
}

} // namespace
