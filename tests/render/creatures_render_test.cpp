// Creatures drawn by the game's own drawing pass on the real engine (drusk.so
// on OpenGL) with the placeholder art: every type walking, a standing
// spawner, a fixed shooter, a dying body, a corpse and a hit flash. The
// screenshot is kept in the build folder (creatures_render.png) for a person
// to look at.
#include <gtest/gtest.h>

#include "support/engine_library.h"

#include "core/globals.h"
#include "core/settings.h"
#include "engine/drusk.h"
#include "formats/asset_names.h"
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/game_reset.h"
#include "support/bmp_read.h"
#include "support/data_set_dir.h"
#include "support/shot_png.h"
#include "tools/datagen/dataset.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;
const float kGround[3] = {0.35f, 0.3f, 0.22f};

struct Placed {
    const char* what;
    int index;
};

Actor& Place(int index, int type, float x, float y) {
    Actor& a = g_creatures[index];
    a = {};
    a.active = 1;
    a.lifePhase = 16;
    a.creatureType = type;
    a.pos[0] = x;
    a.pos[1] = y;
    a.size = 80;
    a.health = a.maxHealth = 100;
    a.heading = 0.3f;
    a.animPhase = 4;
    for (float& c : a.tint)
        c = 1;
    return a;
}

// Pixels inside the creature's square that differ clearly from the ground,
// and their mean brightness.
void Measure(const testsupport::BmpPixels& shot, const Actor& a, int* marked, double* brightness) {
    *marked = 0;
    double sum = 0;
    const int half = static_cast<int>(a.size / 2) - 2;
    for (int y = static_cast<int>(a.pos[1]) - half; y < static_cast<int>(a.pos[1]) + half; ++y)
        for (int x = static_cast<int>(a.pos[0]) - half; x < static_cast<int>(a.pos[0]) + half; ++x) {
            const uint32_t p = shot.argb[size_t(y) * kWidth + x];
            int diff = 0;
            double lum = 0;
            for (int s = 0; s < 3; ++s) {
                const int v = int((p >> (16 - 8 * s)) & 0xFF);
                diff += std::abs(v - int(kGround[s] * 255));
                lum += v;
            }
            *marked += diff > 30;
            sum += lum;
        }
    *brightness = sum / double(4 * half * half);
}

TEST(CreaturesRender, EveryTypeACorpseAndAHitFlash) {
    testsupport::DataSetDir data;
    ASSERT_NO_FATAL_FAILURE(testsupport::EnterDataSetDir(data, "creatures"));

    std::string error;
    EngineInterface* e = testsupport::OpenWindowedEngine(kWidth, kHeight, &error);
    ASSERT_NE(e, nullptr) << error;
    ASSERT_TRUE(e->Init()) << e->GetLastErrorMessage();
    for (size_t i = 0; i < formats::kTextureAssetCount; ++i) {
        const formats::TextureAsset& t = formats::kTextureAssets[i];
        if (std::string(t.path).rfind("game\\", 0) == 0) e->LoadTexture(t.name, t.path);
    }

    EngineInterface* savedEngine = g_engine;
    g_engine = e;
    CREATURE_InitTables();
    CREATURE_FillTypes();
    g_cameraX = g_cameraY = 0;
    g_worldAlpha = 1;
    g_freezeTimer = g_energizerTimer = 0;
    g_config.detailFlagA = 1;
    g_config.parentalLock = 1; // blood hidden: hits show as white flashes

    // Top row: the five creature types walking.
    const char* names[5] = {"zombie", "lizard", "alien", "spider 1", "spider 2"};
    std::vector<Placed> placed;
    for (int t = 0; t < 5; ++t) {
        Place(t, t, 70 + 125.0f * t, 70);
        placed.push_back({names[t], t});
    }
    // Bottom row: a standing spawner, a fixed shooter, a dying alien, a zombie
    // corpse, and two lizards, the second flashing from a hit.
    Actor& spawner = Place(5, 2, 70, 200);
    spawner.flags = CF_SPAWNER;
    spawner.tint[0] = 0.9f;
    spawner.tint[1] = 0.8f;
    spawner.tint[2] = 0.4f;
    placed.push_back({"standing spawner", 5});
    Place(6, 3, 170, 200).flags = CF_SHOOTER_FIXED;
    placed.push_back({"fixed shooter", 6});
    Place(7, 2, 270, 200).lifePhase = 6;
    placed.push_back({"dying alien", 7});
    Place(8, 0, 370, 200).lifePhase = -2;
    placed.push_back({"zombie corpse", 8});
    Place(9, 1, 470, 200);
    placed.push_back({"lizard", 9});
    Place(10, 1, 570, 200).hitFlash = 0.2f;
    placed.push_back({"flashing lizard", 10});

    ASSERT_TRUE(e->Clear(kGround[0], kGround[1], kGround[2], 1));
    e->SetConfigVar(ECFG_ALPHA_BLEND, CV_Bool(true));
    CREATURE_DrawAll();
    e->SetConfigVar(ECFG_PRESENT_NOW, ConfigValue{});

    const fs::path out = fs::path(TORVASH_BIN_DIR).parent_path() / "creatures_render.bmp";
    ASSERT_TRUE(e->SaveScreenshot(out.c_str()));
    g_engine = savedEngine;
    g_config.parentalLock = 0;
    e->Shutdown();
    e->Release();
    testsupport::LeaveDataSetDir(data);

    testsupport::BmpPixels shot;
    ASSERT_NO_FATAL_FAILURE(testsupport::ReadShotKeepPng(out, kWidth, kHeight, shot));

    double plain = 0, flashed = 0;
    for (const Placed& p : placed) {
        int marked;
        double brightness;
        Measure(shot, g_creatures[p.index], &marked, &brightness);
        EXPECT_GT(marked, 200) << p.what << " drew nothing";
        if (p.index == 9) plain = brightness;
        if (p.index == 10) flashed = brightness;
    }
    EXPECT_GT(flashed, plain + 20) << "the hit flash brightens the body";
}

} // namespace
