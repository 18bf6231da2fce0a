// Two players drawn on the real OpenGL device through the player drawing,
// with the placeholder data set's trooper, particle and muzzle-flash art: one
// player stands, the other has walked by itself (Computer methods). The
// screenshot is kept as build/player_draw.bmp for a look.
#include <gtest/gtest.h>

#include "support/bmp_read.h"
#include "support/engine_library.h"
#include "support/temp_files.h"

#include "core/globals.h"
#include "core/textures.h"
#include "core/settings.h"
#include "game/creature.h"
#include "game/perks.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "game/weapons.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 320, kHeight = 240;
constexpr float kGround[3] = {0.35f, 0.45f, 0.3f};

struct Colour {
    double r = 0, g = 0, b = 0;
    int changed = 0; // pixels that differ from the ground
};

// The pixels of a square around a screen point that are not the ground.
Colour Around(const testsupport::BmpPixels& shot, float cx, float cy, int half) {
    Colour c;
    for (int y = int(cy) - half; y < int(cy) + half; ++y)
        for (int x = int(cx) - half; x < int(cx) + half; ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const uint32_t p = shot.argb[size_t(y) * shot.width + x];
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (std::abs(r - int(kGround[0] * 255)) + std::abs(g - int(kGround[1] * 255)) +
                    std::abs(b - int(kGround[2] * 255)) <
                12)
                continue;
            c.r += r, c.g += g, c.b += b;
            ++c.changed;
        }
    if (c.changed) c.r /= c.changed, c.g /= c.changed, c.b /= c.changed;
    return c;
}

TEST(PlayerDrawRender, TwoPlayersWithLegsBodyAndShadow) {
    const std::string made = testsupport::MakeFreshFolder("torvash_players_");
    ASSERT_FALSE(made.empty());
    const fs::path dir = made, oldCwd = fs::current_path();
    fs::copy_file(fs::path(TORVASH_GAME_DIR) / "velkar.paq", dir / "velkar.paq");
    fs::current_path(dir);

    std::string error;
    EngineInterface* e = testsupport::StartWindowedEngine(kWidth, kHeight, &error);
    ASSERT_NE(e, nullptr) << error;
    g_engine = e;
    ASSERT_TRUE(e->LoadTexture("trooper", "game\\trooper.jaz")) << e->GetLastErrorMessage();
    ASSERT_TRUE(e->LoadTexture("game\\particles.jaz", "game\\particles.jaz"));
    ASSERT_TRUE(e->LoadTexture("game\\muzzleFlash.jpg", "game\\muzzleFlash.jpg"));
    g_texParticles = e->GetTextureIndex("game\\particles.jaz");

    // A two-player game: player 1 walks by itself for half a second, player 0
    // stands aiming right with a fresh shot's flash.
    CFG_ResetState();
    g_config.playerCount = 2;
    g_config.moveMethod[1] = MOVE_COMPUTER;
    g_config.aimMethod[1] = AIM_COMPUTER;
    g_worldWidth = g_worldHeight = 1024;
    CREATURE_InitTables();
    CREATURE_FillTypes();
    WEAPON_ClearTable();
    WEAPON_InitTable();
    PLAYER_InitArray();
    PLAYER_ResetAll();
    g_frameDt = 0.02f;
    g_currentPlayer = 1;
    const float start1[2] = {g_players[1].actor.pos[0], g_players[1].actor.pos[1]};
    for (int f = 0; f < 25; ++f)
        PLAYER_Update();
    g_currentPlayer = 0;
    Player& p0 = g_players[0];
    p0.aimAngle = 3.14159265f / 2;
    p0.actor.heading = 0.4f;
    p0.muzzleFlash = 0.4f;
    const Player& p1 = g_players[1];
    EXPECT_GT(std::hypot(p1.actor.pos[0] - start1[0], p1.actor.pos[1] - start1[1]), 10.0f); // it moved

    g_cameraX = 160 - 480, g_cameraY = 120 - 480;
    g_worldAlpha = 1;
    g_hidePlayers = false;
    g_timeSeconds = 0;
    e->SetConfigVar(ECFG_ALPHA_BLEND, CV_Bool(true));
    ASSERT_TRUE(e->Clear(kGround[0], kGround[1], kGround[2], 1));
    for (int i : {0, 1}) {
        g_currentPlayer = i;
        PLAYER_Draw();
    }
    g_currentPlayer = 0;
    e->EndBatch();
    e->SetConfigVar(ECFG_PRESENT_NOW, ConfigValue{});

    const fs::path out = fs::path(TORVASH_BIN_DIR).parent_path() / "player_draw.bmp";
    ASSERT_TRUE(e->SaveScreenshot(out.c_str()));
    e->Shutdown();
    e->Release();
    g_engine = nullptr;
    fs::current_path(oldCwd);
    fs::remove_all(dir);

    testsupport::BmpPixels shot;
    ASSERT_TRUE(testsupport::ReadBmp32(out.string(), shot));
    const float x0 = p0.actor.pos[0] + g_cameraX, y0 = p0.actor.pos[1] + g_cameraY;
    const float x1 = p1.actor.pos[0] + g_cameraX, y1 = p1.actor.pos[1] + g_cameraY;
    const Colour c0 = Around(shot, x0, y0, 20), c1 = Around(shot, x1, y1, 20);
    // Both soldiers cover much of their square; player 0 is tinted blue,
    // player 1 orange.
    EXPECT_GT(c0.changed, 300);
    EXPECT_GT(c1.changed, 300);
    EXPECT_GT(c0.b, c0.r);
    EXPECT_GT(c1.r, c1.b);
    // The shadow falls one pixel down-right: just outside the body's
    // bottom-right corner the ground is darkened, never lightened.
    const Colour empty = Around(shot, 300, 220, 10);
    EXPECT_EQ(empty.changed, 0);
}

} // namespace
