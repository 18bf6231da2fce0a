// Drawing on the real OpenGL device, reached as the program reaches it
// (drusk.so through dlopen): quads with corner colours, a rotated quad,
// circles, lines, text in both fonts and a render-target round trip. The
// screenshot is compared with a stored one within a small tolerance.
//
// To store a new reference after a deliberate change, run the test with
// TORVASH_UPDATE_GOLDEN=1 and look at tests/render/data/draw_scene.bmp.
#include <gtest/gtest.h>

#include "support/engine_library.h"

#include "engine/drusk.h"
#include "formats/paq.h"
#include "platform/plat_image.h"
#include "support/bmp_read.h"
#include "support/temp_files.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 256;
constexpr int kHeight = 192;

std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A stand-in small font: glyph c is a bar (width - 1) pixels wide with the
// bits of c cut out of its top rows, so every letter looks different.
void WriteSmallFontArchive(const fs::path& dir) {
    uint8_t widths[256] = {};
    plat::Image img;
    img.width = img.height = 256;
    img.argb.assign(256 * 256, 0x00FFFFFFu);
    for (int c = 33; c < 127; ++c) {
        widths[c] = static_cast<uint8_t>(4 + c % 4);
        const int cx = (c % 16) * 16, cy = (c / 16) * 16;
        for (int y = 3; y < 13; ++y)
            for (int x = 0; x < widths[c] - 1; ++x) {
                const bool cut = y < 6 && ((c >> ((y - 3) * 2 + x % 2)) & 1);
                if (!cut) img.argb[size_t(cy + y) * 256 + cx + x] = 0xFFFFFFFFu;
            }
    }
    widths[' '] = 4;
    const fs::path tga = dir / "small.tga";
    ASSERT_TRUE(plat::ImageWriteTga(tga.c_str(), img));
    const std::vector<uint8_t> tgaBytes = ReadFile(tga);
    formats::PaqWriter paq;
    paq.Add("load\\smallWhite.tga", tgaBytes.data(), tgaBytes.size());
    paq.Add("load\\smallFnt.dat", widths, sizeof widths);
    std::ofstream(dir / "velkar.paq", std::ios::binary)
        .write(reinterpret_cast<const char*>(paq.Bytes().data()), std::streamsize(paq.Bytes().size()));
}

class DrawSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string made = testsupport::MakeFreshFolder("torvash_draw_");
        ASSERT_FALSE(made.empty());
        dir = made;
        oldCwd = fs::current_path();
        WriteSmallFontArchive(dir);
        fs::current_path(dir);

        std::string error;
        e = testsupport::OpenWindowedEngine(kWidth, kHeight, &error, &library);
        ASSERT_NE(e, nullptr) << error;
        ASSERT_TRUE(e->Init()) << e->GetLastErrorMessage();
        initialised = true;
    }
    void TearDown() override {
        if (e) {
            if (initialised) e->Shutdown();
            e->Release();
        }
        fs::current_path(oldCwd);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void DrawScene() {
        const float white[4] = {1, 1, 1, 1};
        ASSERT_TRUE(e->Clear(0.1f, 0.15f, 0.3f, 1));

        // Render-target round trip: draw into a texture, then draw the
        // texture on the screen.
        ASSERT_TRUE(e->CreateRenderTexture("target", 64, 64));
        const int target = e->GetTextureIndex("target");
        ASSERT_GE(target, 0);
        ASSERT_TRUE(e->SetRenderTarget(target));
        ASSERT_TRUE(e->Clear(0.6f, 0.1f, 0.1f, 1));
        const float inner[2] = {16, 16};
        const float green[4] = {0.2f, 0.9f, 0.2f, 1};
        e->FillRect(inner, 32, 32, green);
        e->SetColor(1, 1, 1, 1);
        e->DrawText(4, 20, "RT");
        ASSERT_TRUE(e->SetRenderTarget(-1));
        e->SetColorV(white);
        e->SetUV(0, 0, 1, 1);
        e->BindTexture(target, 0);
        e->DrawQuad(184, 8, 64, 64);
        e->EndBatch();

        // Corner colours, untextured.
        const float xy[2] = {8, 8};
        e->FillRect(xy, 48, 32, white);
        e->SetColorPoint(0, 1, 0, 0, 1);
        e->SetColorPoint(1, 0, 1, 0, 1);
        e->SetColorPoint(2, 0, 0, 1, 1);
        e->SetColorPoint(3, 1, 1, 0, 1);
        e->BeginBatch();
        e->DrawQuad(64, 8, 48, 32);
        // Turned an eighth: a diamond.
        e->SetColor(1, 0.6f, 0, 0.8f);
        e->SetRotation(3.14159265f / 4);
        e->DrawQuad(128, 8, 32, 32);
        e->SetRotation(0);
        e->EndBatch();

        // Outlines, a line and circles.
        e->SetColor(1, 1, 1, 1);
        const float box[2] = {8, 48};
        e->DrawRectOutline(box, 40, 24);
        const float p0[2] = {56, 72}, p1[2] = {112, 48};
        e->DrawLine(p0, p1, 1.5f);
        e->EndBatch();
        e->SetColor(0.3f, 0.8f, 1, 1);
        e->DrawCircleFilled(140, 60, 12);
        e->SetColor(1, 1, 0.3f, 1);
        e->DrawCircleOutline(140, 60, 18);

        // Text in both fonts.
        e->SetColor(1, 1, 1, 1);
        e->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.75f));
        e->DrawText(-4, 84, "Torvash 1.21");
        e->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));
        e->SetColor(1, 0.8f, 0.3f, 1);
        e->DrawText(-4, 112, "A\xE4\xF6\xE5 line\ntwo");
        e->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(1.0f));
        ASSERT_TRUE(e->LoadTexture("DRUSK_Font2", "load\\smallWhite.tga")) << e->GetLastErrorMessage();
        e->SetColor(0.7f, 1, 0.7f, 1);
        ASSERT_TRUE(e->DrawTextSmall(8, 150, "Small font: ABC abc\nsecond line"));
        EXPECT_EQ(e->MeasureTextSmall("ABC"), 4 + 65 % 4 + 4 + 66 % 4 + 4 + 67 % 4);

        e->SetConfigVar(ECFG_PRESENT_NOW, ConfigValue{});
    }

    fs::path dir, oldCwd;
    void* library = nullptr; // kept loaded, as the program does
    EngineInterface* e = nullptr;
    bool initialised = false;
};

TEST_F(DrawSceneTest, ScreenshotMatchesTheStoredScene) {
    DrawScene();
    const std::string shot = (dir / "shot.bmp").string();
    ASSERT_TRUE(e->SaveScreenshot(shot.c_str()));
    testsupport::BmpPixels got;
    ASSERT_TRUE(testsupport::ReadBmp32(shot, got));
    ASSERT_EQ(got.width, kWidth);
    ASSERT_EQ(got.height, kHeight);

    const fs::path golden = fs::path(TORVASH_SOURCE_DIR) / "tests/render/data/draw_scene.bmp";
    if (std::getenv("TORVASH_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "stored " << golden;
    }
    testsupport::BmpPixels want;
    ASSERT_TRUE(testsupport::ReadBmp32(golden.string(), want)) << golden;
    ASSERT_EQ(want.width, kWidth);
    ASSERT_EQ(want.height, kHeight);

    // Rasterisers may differ in an edge pixel here and there; anything
    // misplaced, missing or miscoloured differs in many.
    int farOff = 0;
    double total = 0;
    for (size_t i = 0; i < got.argb.size(); ++i) {
        int worst = 0;
        for (int shift : {0, 8, 16}) {
            const int d = std::abs(int((got.argb[i] >> shift) & 0xFF) - int((want.argb[i] >> shift) & 0xFF));
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > 48) ++farOff;
    }
    const double mean = total / (3.0 * double(got.argb.size()));
    EXPECT_LE(farOff, int(got.argb.size() / 500)) << "pixels far off the stored scene";
    EXPECT_LT(mean, 1.5) << "mean channel difference";
}

} // namespace
