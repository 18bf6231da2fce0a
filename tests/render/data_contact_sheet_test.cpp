// Every texture of the placeholder data set, loaded by name through the real
// engine (drusk.so on OpenGL) from the archive it reads at start-up, and drawn
// once on a contact sheet over a checkerboard that shows the alpha. The
// screenshot is kept in the build folder (data_contact_sheet.bmp, and a PNG
// of it) for a person to look at.
#include <gtest/gtest.h>

#include "support/engine_library.h"

#include "engine/drusk.h"
#include "formats/asset_names.h"
#include "support/bmp_read.h"
#include "tools/datagen/dataset.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1200, kHeight = 960;
constexpr int kColumns = 10, kCell = 120, kArt = 100;

const float kDark[4] = {0.22f, 0.24f, 0.28f, 1}, kLight[4] = {0.36f, 0.38f, 0.42f, 1};

struct Placed {
    std::string path;
    float x, y, w, h;
};

TEST(DataContactSheet, EveryTextureLoadsAndDraws) {
    char tmpl[] = "/tmp/torvash_sheet_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl, oldCwd = fs::current_path();
    datagen::DataSet set;
    ASSERT_TRUE(datagen::BuildDataSet(set, "/usr/share/fonts/truetype/dejavu"));
    ASSERT_TRUE(datagen::WriteDataSet(set, dir.string(), "sheet", nullptr));
    fs::current_path(dir);

    std::string error;
    EngineInterface* e = testsupport::StartWindowedEngine(kWidth, kHeight, &error);
    ASSERT_NE(e, nullptr) << error;

    // Loaded from the archive the engine opened at start-up, under the
    // program's own names.
    for (size_t i = 0; i < formats::kTextureAssetCount; ++i) {
        const formats::TextureAsset& t = formats::kTextureAssets[i];
        EXPECT_TRUE(e->LoadTexture(t.name, t.path)) << t.path << ": " << e->GetLastErrorMessage();
    }

    ASSERT_TRUE(e->Clear(0.1f, 0.1f, 0.12f, 1));
    e->SetConfigVar(ECFG_ALPHA_BLEND, CV_Bool(true));
    e->SetConfigVar(ECFG_SRC_BLEND, CV_Int(5));
    e->SetConfigVar(ECFG_DEST_BLEND, CV_Int(6));
    std::vector<Placed> placed;
    for (size_t i = 0; i < formats::kTextureAssetCount; ++i) {
        const formats::TextureAsset& t = formats::kTextureAssets[i];
        const float cx = float(int(i) % kColumns * kCell), cy = float(int(i) / kColumns * kCell);
        // Checkerboard under the art.
        for (int k = 0; k < 4; ++k) {
            const float xy[2] = {cx + 10 + float(k % 2) * 50, cy + 2 + float(k / 2) * 50};
            e->FillRect(xy, 50, 50, (k == 0 || k == 3) ? kDark : kLight);
        }
        const auto size = set.imageSizes.at(t.path);
        const float scale = std::min(float(kArt) / float(size.first), float(kArt) / float(size.second));
        Placed p{t.path, cx + 10 + (kArt - size.first * scale) / 2, cy + 2 + (kArt - size.second * scale) / 2,
                 size.first * scale, size.second * scale};
        e->BindTexture(e->GetTextureIndex(t.name), 0);
        e->SetColor(1, 1, 1, 1);
        e->SetUV(0, 0, 1, 1);
        e->SetRotation(0);
        e->BeginBatch();
        e->DrawQuad(p.x, p.y, p.w, p.h);
        e->EndBatch();
        placed.push_back(p);
        const std::string label =
            fs::path(std::string(t.path).substr(std::string(t.path).find('\\') + 1)).stem();
        e->SetColor(0.9f, 0.9f, 0.8f, 1);
        e->DrawTextSmall(cx + 4, cy + 103, label.c_str());
    }
    e->SetConfigVar(ECFG_PRESENT_NOW, ConfigValue{});

    const fs::path out = fs::path(TORVASH_BIN_DIR).parent_path() / "data_contact_sheet.bmp";
    ASSERT_TRUE(e->SaveScreenshot(out.c_str()));
    e->Shutdown();
    e->Release();
    fs::current_path(oldCwd);
    fs::remove_all(dir);

    testsupport::BmpPixels shot;
    ASSERT_TRUE(testsupport::ReadBmp32(out.string(), shot));
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    std::vector<uint8_t> rgb;
    for (uint32_t p : shot.argb) {
        rgb.push_back(uint8_t(p >> 16));
        rgb.push_back(uint8_t(p >> 8));
        rgb.push_back(uint8_t(p));
    }
    const fs::path png = fs::path(out).replace_extension(".png");
    EXPECT_TRUE(stbi_write_png(png.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3));

    // Each texture left its mark: pixels inside its rectangle that differ
    // clearly from the checkerboard.
    auto isBackground = [](uint32_t p) {
        for (const float* c : {kDark, kLight}) {
            bool near = true;
            for (int s = 0; s < 3; ++s)
                near &= std::abs(int((p >> (16 - 8 * s)) & 0xFF) - int(c[s] * 255)) < 12;
            if (near) return true;
        }
        return false;
    };
    for (const Placed& p : placed) {
        int marked = 0;
        for (int y = int(p.y) + 1; y < int(p.y + p.h) - 1; ++y)
            for (int x = int(p.x) + 1; x < int(p.x + p.w) - 1; ++x)
                marked += !isBackground(shot.argb[size_t(y) * kWidth + x]);
        EXPECT_GT(marked, 4) << p.path << " drew nothing";
    }
}

} // namespace
