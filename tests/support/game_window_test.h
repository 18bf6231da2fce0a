// Test fixture for pictures of the game's own screens: the game folder's
// engine in an 800 x 600 window, started on the folder's archive, with the
// globals that name it and the core console variables; one-frame shots.
// Fixtures of single screens derive from it, calling its SetUp first and its
// TearDown after whatever must go before the engine does.
#pragma once
#include <gtest/gtest.h>

#include "support/bmp_read.h"
#include "support/engine_library.h"
#include "support/screen_shot.h"

#include "core/core_vars.h"
#include "core/globals.h"
#include "core/settings.h"

#include <filesystem>
#include <string>

namespace testsupport {

class GameWindowTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr uint32_t kBackground = 0xFF3F2F1Fu; // Shot's clear colour as the screenshot holds it

    void SetUp() override {
        oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(TORVASH_GAME_DIR); // the game folder's data set
        std::string error;
        e = OpenWindowedEngine(kWidth, kHeight, &error, &library);
        ASSERT_NE(e, nullptr) << error;
        e->SetConfigVar(ECFG_RESOURCE_ARCHIVE, CV_Ptr("velkar.paq"));
        ASSERT_TRUE(e->Init()) << e->GetLastErrorMessage();
        initialised = true;
        g_engine = e;
        g_screenWidth = kWidth;
        g_screenHeight = kHeight;
        g_config.screenWidth = kWidth;
        g_config.screenHeight = kHeight;
        CON_RegisterCoreVars();
    }
    void TearDown() override {
        g_engine = nullptr;
        if (e) {
            if (initialised) e->Shutdown();
            e->Release();
        }
        e = nullptr;
        std::filesystem::current_path(oldCwd);
    }

    // Draws one frame with `draw` over the background, keeps the picture and
    // reads it back.
    BmpPixels Shot(const char* name, void (*draw)()) {
        EXPECT_TRUE(e->Clear(0.25f, 0.1875f, 0.125f, 1));
        draw();
        e->SetConfigVar(ECFG_PRESENT_NOW, ConfigValue{});
        return ReadPresentedShot(e, name, kWidth);
    }
    static uint32_t At(const BmpPixels& p, int x, int y) { return ShotPixel(p, x, y); }
    // True when the square of edge 2r + 1 around (x, y) holds a pixel, inside
    // the picture, other than the background.
    static bool Drawn(const BmpPixels& p, int x, int y, int r = 2) {
        for (int yy = y - r; yy <= y + r; ++yy)
            for (int xx = x - r; xx <= x + r; ++xx)
                if (xx >= 0 && yy >= 0 && xx < p.width && yy < p.height && At(p, xx, yy) != kBackground)
                    return true;
        return false;
    }

    std::filesystem::path oldCwd;
    void* library = nullptr;
    EngineInterface* e = nullptr;
    bool initialised = false;
};

} // namespace testsupport
