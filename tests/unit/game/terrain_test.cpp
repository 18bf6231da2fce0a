/*
 * Checks terrain generation and drawing by watching what reaches the draw path. Capture is
 * installed as the draw observer and appends every submitted vertex batch along with the texture
 * bound at that moment. Tests can then count tiles, measure one, and tell which layer a generation
 * started with. SetUp starts the engine on null back ends, makes eight 4x4 render textures as
 * terrain layers and sets a 1024-square world. Each test makes a ground texture only when it needs
 * one. Random use is checked by replaying a RandState from the same seed the expected number of
 * times and comparing it with the main state.
 */
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/globals.h"
#include "core/textures.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/status.h"
#include "engine/eng_draw.h"
#include "engine/eng_texture.h"
#include "game/quests.h"
#include "game/terrain.h"
#include "platform/plat_gfx.h"
#include "support/null_env.h"

#include <cmath>
#include <vector>

namespace {

// Vertices from all batches are appended in submission order, and there is one texture entry per
// batch, so textures[0] belongs to the first batch drawn.
struct Captured {
    std::vector<ScreenVertex> vertices;
    std::vector<plat::GfxTexture*> textures; // bound for each batch
};

// Draw observer callback: `user` is the Captured given to SetDrawObserver. The primitive type is
// ignored, and unit 0 is read at call time, so the recorded texture is the one bound for this
// batch.
void Capture(plat::GfxPrimitive, const ScreenVertex* v, int count, void* user) {
    auto* c = static_cast<Captured*>(user);
    c->vertices.insert(c->vertices.end(), v, v + count);
    c->textures.push_back(plat::GfxGetTexture(0));
}

// Quests 11, 21 and 31 defined, each with its own first terrain layer
// (quest / 5): 2, 4 and 6; the default set starts with layer 0.
void DefineStageQuests() {
    // Tier and number come from the index: 11 becomes quest 2.2, 21 becomes 3.2 and 31 becomes
    // 4.2.
    for (int quest : {11, 21, 31})
        QUEST_Define(&g_questTable[quest], quest / 10 + 1, quest % 10 + 1, "Stage quest");
}
void ClearQuests() {
    QUEST_ClearTable();
}

// A seed whose first draws meet the given tests of (rand & 7) == 3.
uint32_t SeedWhere(std::initializer_list<bool> hits) {
    // Tries seeds upward from 1 and returns the first whose leading draws match the pattern one
    // for one. An empty pattern accepts seed 1 at once.
    for (uint32_t seed = 1;; ++seed) {
        RandState r{seed};
        bool ok = true;
        for (bool hit : hits)
            ok = ok && (((RAND_Next(r) & 7) == 3) == hit);
        if (ok) return seed;
    }
}

class TerrainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends();
        // The interface must come from the null back ends installed on the line before, and Init
        // must succeed before any render texture can be made.
        g_engine = DRUSK__GetInterface();
        ASSERT_NE(g_engine, nullptr);
        ASSERT_TRUE(g_engine->Init());
        g_safeMode = false;
        g_questsCompleted = 0;
        // At scale 1 a 1024-square world matches the 1024-pixel ground texture the tests create.
        g_config.terrainScale = 1.0f;
        g_worldWidth = g_worldHeight = 1024;
        ClearQuests();
        // The layers are compared later by their slot's texture, so each index in
        // g_terrainTextures must name a distinct texture.
        const char* names[8] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"};
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(g_engine->CreateRenderTexture(names[i], 4, 4));
            g_terrainTextures[i] = g_engine->GetTextureIndex(names[i]);
        }
    }
    void TearDown() override {
        // The observer goes first because each test's Captured lives on its stack and would
        // otherwise be left behind as a dangling target.
        drusk::SetDrawObserver(nullptr, nullptr);
        ClearQuests();
        g_safeMode = false;
        g_engine->Shutdown();
        g_engine->Release();
        g_engine = nullptr;
    }
    void MakeGround(int size) {
        ASSERT_TRUE(g_engine->CreateRenderTexture("ground", size, size));
        g_groundTexture = g_engine->GetTextureIndex("ground");
    }
    // Reads the ground texture back and returns its first texel, or 0 when the read yields
    // nothing.
    uint32_t GroundPixel() {
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        plat::GfxReadTexture(drusk::GetTextureSlot(g_groundTexture)->texture, px, &w, &h);
        return px.empty() ? 0 : px[0];
    }
};

TEST_F(TerrainTest, DefaultTerrainPaintsThreeLayersIntoTheGround) {
    MakeGround(1024);
    Captured c;
    drusk::SetDrawObserver(&Capture, &c);
    CRT_Srand(99);
    TERRAIN_Generate();
    // 1600 + 70 + 30 = 1700 tiles over three layers, at four vertices each, gives 6800 vertices.
    EXPECT_EQ(c.vertices.size(), (1600u + 70u + 30u) * 4u);
    // Three draws a tile (rotation, x, y) and no draw for the quest tests.
    RandState expected{99};
    // 1700 tiles x 3 draws = 5100 draws. With no quests completed, no draw goes to choosing a
    // stage terrain.
    for (int i = 0; i < 1700 * 3; ++i)
        RAND_Next(expected);
    EXPECT_EQ(CRT_MainRandState().state, expected.state);
    EXPECT_EQ(GroundPixel(), 0xFF3F3819u);
    // The first tile: its rotation and corner come from the first draws.
    RandState r{99};
    RAND_Next(r); // rotation
    // The rotation draw is skipped. Each coordinate is r % 1152 - 64, so it spans -64..1087, which
    // reaches 64 past each edge of the 1024 world.
    float x = static_cast<float>(RAND_Next(r) % 1152 - 64), y = static_cast<float>(RAND_Next(r) % 1152 - 64);
    // Vertices 0 and 2 are opposite corners, so their midpoint is the tile centre whatever the
    // rotation. A centre of corner + 64 means a 128-pixel tile at scale 1.
    float cx = (c.vertices[0].x + c.vertices[2].x) / 2, cy = (c.vertices[0].y + c.vertices[2].y) / 2;
    EXPECT_NEAR(cx, x + 64, 0.01f);
    EXPECT_NEAR(cy, y + 64, 0.01f);
    EXPECT_EQ(g_cameraX, 0.0f);
    EXPECT_EQ(g_engine->GetConfigVar(ECFG_TEXTURE_FILTER).x.i, 2);
}

TEST_F(TerrainTest, HalfResolutionGroundGetsSmallerTiles) {
    // Scale 2 with a 512 ground halves the tile: the 128-pixel side at scale 1 becomes 64.
    g_config.terrainScale = 2.0f;
    MakeGround(512);
    Captured c;
    drusk::SetDrawObserver(&Capture, &c);
    CRT_Srand(5);
    TERRAIN_Generate();
    ASSERT_FALSE(c.vertices.empty());
    // A tile is a 64-texel square turned about its centre: its diagonal is 64 * sqrt(2).
    float dx = c.vertices[2].x - c.vertices[0].x, dy = c.vertices[2].y - c.vertices[0].y;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 64.0f * std::sqrt(2.0f), 0.05f);
}

TEST_F(TerrainTest, QuestProgressSometimesBringsAStageTerrain) {
    MakeGround(1024);
    DefineStageQuests();
    // `draws` is the hit pattern the seed must give, `lookup` is the quest whose terrain should
    // appear, and `questDraws` is how many draws the stage choice uses before the 5100 tile draws.
    struct Case {
        int completed;
        std::initializer_list<bool> draws;
        int lookup; // -1: the default terrain
        int questDraws;
    } cases[] = {
        {19, {}, -1, 0},
        {20, {true}, 11, 1},
        {20, {false}, -1, 1},
        {30, {true}, 21, 1},
        {30, {false, true}, 11, 2},
        {40, {true}, 31, 1},
        {40, {false, true}, 21, 2},
        {40, {false, false, true}, 11, 3},
    };
    // Table reading: below 20 completed quests there is no stage draw. At 20, 30 and 40 the newest
    // allowed stage quest is tried first, each miss costs a draw and falls back one stage, and 20
    // with a miss gives the default.
    for (const Case& c : cases) {
        g_questsCompleted = c.completed;
        uint32_t seed = SeedWhere(c.draws);
        CRT_Srand(seed);
        Captured captured;
        drusk::SetDrawObserver(&Capture, &captured);
        TERRAIN_Generate();
        drusk::SetDrawObserver(nullptr, nullptr);
        // The quest's terrain, told by the first layer drawn.
        const int firstLayer = c.lookup < 0 ? 0 : c.lookup / 5;
        ASSERT_FALSE(captured.textures.empty()) << c.completed;
        EXPECT_EQ(captured.textures[0], drusk::GetTextureSlot(g_terrainTextures[firstLayer])->texture)
            << c.completed;
        RandState expected{seed};
        // For example, 30 completed with {false, true} replays 2 + 5100 draws.
        for (int i = 0; i < c.questDraws + 1700 * 3; ++i)
            RAND_Next(expected);
        EXPECT_EQ(CRT_MainRandState().state, expected.state) << c.completed;
    }
}

// In safe mode nothing is painted: rendering the stage set only repoints the ground to a layer
// texture, here g_terrainTextures[2].
TEST_F(TerrainTest, SafeModeSwitchesTheStaticImageAndDrawsNothing) {
    g_safeMode = true;
    g_groundTexture = g_terrainTextures[0];
    Captured c;
    drusk::SetDrawObserver(&Capture, &c);
    TerrainSet stage3 = {3, {4, 5, 4}};
    TERRAIN_RenderLayers(&stage3);
    EXPECT_EQ(g_groundTexture, g_terrainTextures[2]);
    TERRAIN_Generate(); // a following game keeps it
    EXPECT_EQ(g_groundTexture, g_terrainTextures[2]);
    EXPECT_TRUE(c.vertices.empty());

    TERRAIN_Draw(); // tiled in 256-pixel quads, both ends included: 5 x 5
    EXPECT_EQ(c.vertices.size(), 25u * 4u);
}

// The ground goes out as one 1024-pixel quad shifted by the camera: (-100, -50) to (-100 + 1024,
// -50 + 1024) = (924, 974).
TEST_F(TerrainTest, GroundIsDrawnAsOneQuadAtTheCameraOffset) {
    MakeGround(1024);
    Captured c;
    drusk::SetDrawObserver(&Capture, &c);
    g_cameraX = -100.0f;
    g_cameraY = -50.0f;
    TERRAIN_Draw();
    ASSERT_EQ(c.vertices.size(), 4u);
    EXPECT_EQ(c.vertices[0].x, -100.0f);
    EXPECT_EQ(c.vertices[0].y, -50.0f);
    EXPECT_EQ(c.vertices[2].x, 924.0f);
    EXPECT_EQ(c.vertices[2].y, 974.0f);
    // The camera is global and would otherwise carry into later tests.
    g_cameraX = g_cameraY = 0.0f;
}

} // namespace
