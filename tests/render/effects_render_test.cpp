// Shots and effects on the real OpenGL device (drusk.so), drawn by the game's
// own drawing code with the placeholder data set: one frame with every
// projectile type, flying and exploding rockets, flames, bubbles, smoke and an
// explosion; and a blood decal painted into a ground render texture. The
// screenshots are kept in the build folder (effects_frame.png and
// effects_ground.png) for a person to look at.
#include <gtest/gtest.h>

#include "support/engine_library.h"

#include "core/globals.h"
#include "core/textures.h"
#include "core/rand.h"
#include "core/settings.h"
#include "engine/drusk.h"
#include "game/creature.h"
#include "game/decals.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/weapons.h"
#include "support/bmp_read.h"
#include "support/png_write.h"
#include "support/shot_world.h"
#include "support/temp_files.h"
#include "tools/datagen/dataset.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 480;
constexpr float kBackground = 0.15f;

class EffectsRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string made = testsupport::MakeFreshFolder("torvash_effects_");
        ASSERT_FALSE(made.empty());
        dir = made;
        oldCwd = fs::current_path();
        datagen::DataSet set;
        ASSERT_TRUE(datagen::BuildDataSet(set, "/usr/share/fonts/truetype/dejavu"));
        ASSERT_TRUE(datagen::WriteDataSet(set, dir.string(), "effects", nullptr));
        fs::current_path(dir);

        std::string error;
        e = testsupport::StartWindowedEngine(kWidth, kHeight, &error);
        ASSERT_NE(e, nullptr) << error;
        g_engine = e;
        ASSERT_TRUE(e->LoadTexture("bulletTrail", "load\\bulletTrail.tga"));
        ASSERT_TRUE(e->LoadTexture("projs", "game\\projs.jaz"));
        ASSERT_TRUE(e->LoadTexture("bullet_i", "load\\bullet16.tga"));
        ASSERT_TRUE(e->LoadTexture("game\\particles.jaz", "game\\particles.jaz"));
        g_texParticles = e->GetTextureIndex("game\\particles.jaz");
        g_texBulletI = e->GetTextureIndex("bullet_i");
        e->SetConfigVar(ECFG_ALPHA_BLEND, CV_Bool(true));
        e->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_SRCALPHA));
        e->SetConfigVar(ECFG_DEST_BLEND, CV_Int(BLEND_INVSRCALPHA));

        testsupport::ResetShotWorld();
        g_config.detailFlagB = g_config.detailFlagC = 1;
        g_config.terrainScale = 1.0f;
        g_safeMode = false;
        CRT_Srand(5);
    }
    void TearDown() override {
        PROJECTILE_InitTables();
        PARTICLE_InitTables();
        FX_InitPool();
        DECAL_Reset();
        g_engine = nullptr;
        g_texParticles = g_texBulletI = g_groundTexture = -1;
        if (e) {
            e->Shutdown();
            e->Release();
        }
        fs::current_path(oldCwd);
        fs::remove_all(dir);
    }

    // Presents the back buffer, saves it under the build folder as BMP and
    // PNG, and reads it back.
    testsupport::BmpPixels Shoot(const char* stem) {
        e->SetConfigVar(ECFG_PRESENT_NOW, ConfigValue{});
        const fs::path out = fs::path(TORVASH_BIN_DIR).parent_path() / (std::string(stem) + ".bmp");
        EXPECT_TRUE(e->SaveScreenshot(out.c_str()));
        testsupport::BmpPixels shot;
        EXPECT_TRUE(testsupport::ReadBmp32(out.string(), shot));
        EXPECT_TRUE(testsupport::WritePng(shot, fs::path(out).replace_extension(".png").string()));
        return shot;
    }

    // Pixels in the rectangle that differ clearly from the background.
    static int Marked(const testsupport::BmpPixels& s, int x0, int y0, int x1, int y1) {
        int n = 0;
        const int bg = int(kBackground * 255);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = s.argb[size_t(y) * s.width + x];
                const int d = std::abs(int((p >> 16) & 0xFF) - bg) + std::abs(int((p >> 8) & 0xFF) - bg) +
                              std::abs(int(p & 0xFF) - bg);
                n += d > 30;
            }
        return n;
    }

    EngineInterface* e = nullptr;
    fs::path dir, oldCwd;
};

TEST_F(EffectsRenderTest, EveryShotRocketFlameAndExplosion) {
    // Row 1: every projectile type in flight, heading up, with 60 px of path
    // behind it; row 2: the same shots fading.
    const int types[] = {1, 2, 3, 5, 6, 9, 11, 19, 21, 22, 23, 24, 25, 26, 29, 41, 45};
    constexpr int kTypes = static_cast<int>(std::size(types));
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kTypes; ++i) {
            const float x = 30.0f + 35.0f * static_cast<float>(i),
                        y = 60.0f + 130.0f * static_cast<float>(row);
            const float origin[2] = {x, y + 60.0f};
            const int k = PROJECTILE_Spawn(origin, 0.0f, types[i], PROJECTILE_OWNER_NO_PLAYER);
            ASSERT_GE(k, 0);
            g_projectiles[k].pos[1] = y;
            if (row == 1) g_projectiles[k].life = 0.2f;
        }
    // Rockets of each kind heading up, each with the smoke trail it leaves.
    const int kinds[] = {ROCKET_ACCELERATING, ROCKET_HOMING, ROCKET_SMALL};
    for (int k = 0; k < 3; ++k) {
        const float at[2] = {140.0f + 60.0f * static_cast<float>(k), 350.0f};
        ROCKET_Spawn(at, 0.0f, kinds[k]);
        for (int n = 0; n < 8; ++n) {
            const float puff[2] = {at[0], at[1] + 12.0f + 14.0f * static_cast<float>(n)}, v[2] = {0, 0};
            const int s = SPRITE_Spawn(puff, v, 14.0f + 5.0f * static_cast<float>(n));
            g_spriteEffects[s].colour[3] = 0.25f;
        }
    }
    for (int k = 0; k < 2; ++k) {
        Rocket& r = g_rockets[10 + k];
        r.active = 1;
        r.kind = ROCKET_EXPLODING;
        r.pos[0] = 420.0f + 120.0f * static_cast<float>(k);
        r.pos[1] = 420.0f;
        r.velocity[0] = 0.3f + 0.3f * static_cast<float>(k);
        r.velocity[1] = 1.0f;
    }
    // Flames and bubbles from a flamer, burning for a while.
    for (int i = 0; i < 40; ++i) {
        const float at[2] = {40.0f, 330.0f};
        const int k = PARTICLE_Spawn(at, -0.3f + 0.015f * static_cast<float>(i), 1.0f);
        g_particles[k].intensity = 0.3f + 0.015f * static_cast<float>(i);
        g_particles[k].pos[0] += 120.0f * (1.0f - g_particles[k].intensity);
        g_particles[k].colour[3] = std::min(g_particles[k].intensity, 1.0f);
        g_particles[k].colour[0] = g_particles[k].colour[1] = 1.0f - 0.95f * g_particles[k].intensity;
    }
    for (int i = 0; i < 4; ++i) {
        const float at[2] = {220.0f + 30.0f * static_cast<float>(i), 330.0f};
        const int k = PARTICLE_SpawnSlow(at, 0.0f);
        g_particles[k].intensity = 0.85f;
        g_particles[k].colour[0] = 1.0f - 0.95f * 0.85f;
        g_particles[k].colour[3] = 0.85f;
    }
    // An explosion, a blast and smoke from the effect pool, a little way in.
    const float boom[2] = {560.0f, 300.0f};
    FX_SpawnExplosion(boom);
    FX_SpawnBlast(boom, 1.0f);
    const float smoke[2] = {420.0f, 300.0f};
    FX_SpawnSmoke(smoke, 1.2f);
    g_frameDt = 0.1f;
    FX_UpdateAll();

    ASSERT_TRUE(e->Clear(kBackground, kBackground, kBackground, 1));
    PROJECTILE_DrawAll(1.0f);
    PARTICLE_DrawAll();
    ROCKET_DrawBlasts();
    SPRITE_DrawAll();
    FX_DrawAll();
    const testsupport::BmpPixels shot = Shoot("effects_frame");
    ASSERT_EQ(shot.width, kWidth);

    // Every shot left its mark in its column in flight; fading, the glowing
    // kinds still show (fading bullets keep only a faint trail, blades and
    // fire bullets nothing).
    auto glowsWhileFading = [](int type) {
        for (int t : {9, 11, 19, 21, 22, 23, 24, 26, 41})
            if (t == type) return true;
        return false;
    };
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kTypes; ++i) {
            if (row == 1 && !glowsWhileFading(types[i])) continue;
            const int x = 30 + 35 * i, y = 60 + 130 * row;
            EXPECT_GT(Marked(shot, x - 8, y - 8, x + 8, y + 20), 3) << "type " << types[i] << " row " << row;
        }
    EXPECT_GT(Marked(shot, 100, 300, 340, 480), 200) << "rockets and their smoke";
    EXPECT_GT(Marked(shot, 30, 300, 200, 360), 100) << "flames";
    EXPECT_GT(Marked(shot, 500, 240, 620, 360), 500) << "explosion";
}

TEST_F(EffectsRenderTest, BloodDecalIsPaintedIntoTheGround) {
    ASSERT_TRUE(e->CreateRenderTexture("ground", 256, 256));
    g_groundTexture = e->GetTextureIndex("ground");
    ASSERT_TRUE(e->SetRenderTarget(g_groundTexture));
    ASSERT_TRUE(e->Clear(0.5f, 0.5f, 0.5f, 1));
    ASSERT_TRUE(e->SetRenderTarget(-1));

    auto drawGround = [&] {
        EXPECT_TRUE(e->Clear(0, 0, 0, 1));
        e->BindTexture(g_groundTexture, 0);
        e->SetColor(1, 1, 1, 1);
        e->SetUV(0, 0, 1, 1);
        e->SetRotation(0);
        e->BeginBatch();
        e->DrawQuad(0, 0, 256, 256);
        e->EndBatch();
    };
    drawGround();
    const testsupport::BmpPixels before = Shoot("effects_ground_before");

    // A drop of blood that runs out stamps itself; a splat is queued directly.
    const float drop[2] = {100, 100}, splat[2] = {180, 120};
    FX_SpawnBloodSpray(drop, 0.0f, 0.24f);
    g_fxPool[0].velocity[0] = g_fxPool[0].velocity[1] = 0.0f;
    g_fxPool[0].halfWidth = g_fxPool[0].halfHeight = 8.0f;
    g_frameDt = 0.05f;
    FX_UpdateAll();
    DECAL_AddBloodSplat(splat);
    ASSERT_GE(g_terrainDecalCount, 2);
    DECAL_BakeQueued();
    EXPECT_EQ(g_terrainDecalCount, 0);
    drawGround();
    const testsupport::BmpPixels after = Shoot("effects_ground");

    auto at = [](const testsupport::BmpPixels& s, int x, int y) {
        return s.argb[size_t(y) * s.width + x] & 0xFFFFFF;
    };
    EXPECT_NE(at(before, 180, 120), at(after, 180, 120)) << "the splat";
    EXPECT_NE(at(before, 100, 100), at(after, 100, 100)) << "the drop's stain";
    // Far from both marks the ground is untouched.
    EXPECT_EQ(at(before, 20, 230), at(after, 20, 230));
    int changed = 0;
    for (int y = 80; y < 140; ++y)
        for (int x = 80; x < 210; ++x)
            changed += at(before, x, y) != at(after, x, y);
    EXPECT_GT(changed, 100);
}

} // namespace
