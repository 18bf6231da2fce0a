/*
 * Checks terrain decals and corpse stamps. DECAL_Queue and DECAL_QueueCorpse fill fixed per-frame
 * queues, and DECAL_BakeQueued paints both queues into the ground render texture and empties them.
 * A draw observer installed in SetUp records every flushed batch with its vertices, render target,
 * stage-0 texture and blend factors. Tests use these batches to check positions divided by the
 * terrain scale, atlas cell UVs, alpha and draw order. The engine runs on null backends, with
 * small render textures created under the ground, particle and body-set names.
 */
#include <gtest/gtest.h>

#include "core/textures.h"
#include "engine/eng_draw.h"
#include "engine/eng_texture.h"
#include "game/decals.h"
#include "game/effects.h"
#include "game_fixture.h"
#include "platform/plat_gfx.h"
#include "support/null_env.h"

#include <numbers>
#include <vector>

namespace {

// One flushed batch with the state it was drawn in.
struct Batch {
    std::vector<ScreenVertex> vertices;
    // Render target and stage-0 texture as queried when the batch was flushed. They are compared
    // with the textures looked up by name.
    plat::GfxTexture* target;
    plat::GfxTexture* texture;
    // Source and destination blend factors, read from the engine config vars at flush time.
    int srcBlend, destBlend;
};

// Draw observer. user is the fixture's batch vector, and each flush appends one batch with a copy
// of its vertices and the current state. The primitive type is ignored.
void Capture(plat::GfxPrimitive, const ScreenVertex* v, int count, void* user) {
    auto* batches = static_cast<std::vector<Batch>*>(user);
    batches->push_back({std::vector<ScreenVertex>(v, v + count), plat::GfxGetRenderTarget(),
                        plat::GfxGetTexture(0), g_engine->GetConfigVar(ECFG_SRC_BLEND).x.i,
                        g_engine->GetConfigVar(ECFG_DEST_BLEND).x.i});
}

// The top byte of the packed diffuse colour is the alpha, so a colour alpha of 0.78 reads back as
// 198.
uint8_t Alpha(const ScreenVertex& v) {
    return static_cast<uint8_t>(v.diffuse >> 24);
}

class DecalTest : public GameRecordsTest {
  protected:
    // Creature types and UV tables are built, and the ground and particle indices are stored in
    // the globals the decal code reads, before the observer starts capturing.
    void SetUp() override {
        GameRecordsTest::SetUp();
        testsupport::UseNullBackends();
        g_engine = DRUSK__GetInterface();
        ASSERT_NE(g_engine, nullptr);
        ASSERT_TRUE(g_engine->Init());
        // Baking is enabled and there is one texel per world pixel unless a test changes these.
        g_safeMode = false;
        g_config.terrainScale = 1.0f;
        ASSERT_TRUE(g_engine->CreateRenderTexture("ground", 64, 64));
        ASSERT_TRUE(g_engine->CreateRenderTexture("particles", 4, 4));
        ASSERT_TRUE(g_engine->CreateRenderTexture("bodyset", 4, 4));
        g_groundTexture = g_engine->GetTextureIndex("ground");
        g_texParticles = g_engine->GetTextureIndex("particles");
        CREATURE_FillTypes();
        DECAL_Reset();
        ATLAS_InitUvTables();
        drusk::SetDrawObserver(&Capture, &batches);
    }
    // The observer is removed first so nothing drawn during the rest of tear-down is pushed into
    // the fixture's vector. The queues are then emptied and the engine shut down before the base
    // tear-down.
    void TearDown() override {
        drusk::SetDrawObserver(nullptr, nullptr);
        DECAL_Reset();
        g_safeMode = false;
        g_engine->Shutdown();
        g_engine->Release();
        g_engine = nullptr;
        GameRecordsTest::TearDown();
    }
    plat::GfxTexture* Texture(const char* name) {
        return drusk::GetTextureSlot(g_engine->GetTextureIndex(name))->texture;
    }
    // Counts quads over all batches at four vertices each.
    size_t Quads() const {
        size_t n = 0;
        for (const Batch& b : batches)
            n += b.vertices.size() / 4;
        return n;
    }
    std::vector<Batch> batches;
};

// The decal queue takes 127 entries a frame, and every later call returns false.
TEST_F(DecalTest, QueueKeepsAtMost127DecalsAFrame) {
    const float pos[2] = {10, 10}, white[4] = {1, 1, 1, 1};
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(DECAL_Queue(i, pos, 8, 8, 0, white), i < 127) << i;
    EXPECT_EQ(g_terrainDecalCount, 127);
    EXPECT_EQ(g_terrainDecals[126].kind, 126);
    EXPECT_EQ(g_terrainDecals[127].kind, 199); // the dropped slot holds the last refused entry

    // Baking draws one quad per queued decal, empties the queue and leaves the default render
    // target bound.
    DECAL_BakeQueued();
    EXPECT_EQ(Quads(), 127u);
    // Kind 0 paints cell 2 of the 2 x 2 grid of the particle atlas.
    EXPECT_FLOAT_EQ(batches[0].vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(batches[0].vertices[0].v, 0.5f);
    EXPECT_FLOAT_EQ(batches[0].vertices[2].u, 0.5f);
    EXPECT_EQ(g_terrainDecalCount, 0);
    EXPECT_EQ(plat::GfxGetRenderTarget(), nullptr);

    // The next frame starts with an empty queue.
    EXPECT_TRUE(DECAL_Queue(1, pos, 8, 8, 0, white));
    EXPECT_EQ(g_terrainDecalCount, 1);
}

// At scale 0.5, the 30-wide quad centred at (100, 200) has its corner at (85, 185) / 0.5 = (170,
// 370) and a 60-texel edge.
TEST_F(DecalTest, DecalIsPaintedIntoTheGroundAtTheTerrainScale) {
    g_config.terrainScale = 0.5f; // 2048-texel ground for the 1024-pixel world
    const float pos[2] = {100, 200}, colour[4] = {0.9f, 0.9f, 0.9f, 0.78f};
    ASSERT_TRUE(DECAL_Queue(5, pos, 30, 30, 0, colour));
    DECAL_BakeQueued();

    ASSERT_EQ(batches.size(), 1u);
    const Batch& b = batches[0];
    ASSERT_EQ(b.vertices.size(), 4u);
    EXPECT_EQ(b.target, Texture("ground"));
    EXPECT_EQ(b.texture, Texture("particles"));
    EXPECT_FLOAT_EQ(b.vertices[0].x, 170.0f); // (100 - 15) / 0.5
    EXPECT_FLOAT_EQ(b.vertices[0].y, 370.0f);
    EXPECT_FLOAT_EQ(b.vertices[2].x - b.vertices[0].x, 60.0f);
    EXPECT_FLOAT_EQ(b.vertices[2].y - b.vertices[0].y, 60.0f);
    EXPECT_EQ(Alpha(b.vertices[0]), 198); // 0.78
    // Kind 5 is cell 3 of the 8 x 8 grid.
    EXPECT_FLOAT_EQ(b.vertices[0].u, 0.375f);
    EXPECT_FLOAT_EQ(b.vertices[0].v, 0.0f);
    // Cell 3 in a row of eight spans u from 3/8 to 4/8, and the top row spans v from 0 to 1/8.
    EXPECT_FLOAT_EQ(b.vertices[2].u, 0.5f);
    EXPECT_FLOAT_EQ(b.vertices[2].v, 0.125f);
}

// The splat takes four draws of the main generator in a fixed order: grey, edge, rotation and
// kind. Replaying seed 777 on a local RandState predicts each value and the final state.
TEST_F(DecalTest, BloodSplatDrawsItsLookFromTheSequence) {
    CRT_Srand(777);
    RandState r{777};
    const float pos[2] = {300, 400};
    DECAL_AddBloodSplat(pos);

    // Grey is 0.84 plus a hundredth per unit of the low four bits. Edge is 30 shifted by -12 to
    // +11, rotation is in hundredths below 6.28, and kind is 3 to 7.
    const float grey = 0.84f + static_cast<float>(RAND_Next(r) & 15) * 0.01f;
    const float edge = static_cast<float>(30 + (RAND_Next(r) % 24 - 12));
    const float rotation = static_cast<float>(RAND_Next(r) % 628) * 0.01f;
    const int kind = 3 + RAND_Next(r) % 5;
    ASSERT_EQ(g_terrainDecalCount, 1);
    const TerrainDecal& d = g_terrainDecals[0];
    EXPECT_EQ(d.kind, kind);
    EXPECT_EQ(d.width, edge);
    EXPECT_EQ(d.height, edge);
    EXPECT_EQ(d.rotation, rotation);
    EXPECT_EQ(d.pos[0], 300.0f);
    EXPECT_EQ(d.pos[1], 400.0f);
    EXPECT_EQ(d.colour[0], grey);
    EXPECT_EQ(d.colour[3], 0.78f);
    // Exactly four draws were taken, so the main state matches the replay.
    EXPECT_EQ(CRT_MainRandState().state, r.state);

    // Any seed stays in the documented ranges.
    for (int i = 0; i < 300; ++i) {
        DECAL_Reset();
        DECAL_AddBloodSplat(pos);
        const TerrainDecal& s = g_terrainDecals[0];
        // 30 + (0..23 - 12) gives an edge from 18 to 41, and grey reaches at most 0.84 + 0.15.
        EXPECT_GE(s.width, 18.0f);
        EXPECT_LE(s.width, 41.0f);
        EXPECT_GE(s.kind, 3);
        EXPECT_LE(s.kind, 7);
        EXPECT_GE(s.colour[0], 0.84f);
        EXPECT_LE(s.colour[0], 0.99f + 1e-6f);
    }

    // The parental lock leaves no splat and draws nothing.
    DECAL_Reset();
    // With the parental lock on, the call returns before drawing any random number.
    g_config.parentalLock = 1;
    const uint32_t before = CRT_MainRandState().state;
    DECAL_AddBloodSplat(pos);
    EXPECT_EQ(g_terrainDecalCount, 0);
    EXPECT_EQ(CRT_MainRandState().state, before);
}

// A corpse bakes two batches from the body-set texture. First comes a shadow with ZERO/INVSRCALPHA
// blending, which only darkens the ground, then the body with SRCALPHA/INVSRCALPHA.
TEST_F(DecalTest, CorpseIsStampedWithAShadowFirst) {
    g_config.terrainScale = 2.0f;
    const float pos[2] = {100, 60}, colour[4] = {0.5f, 0.6f, 0.7f, 1.0f};
    // Heading pi/2 turns the quad by 0, so its corners can be read directly.
    ASSERT_TRUE(DECAL_QueueCorpse(pos, colour, std::numbers::pi_v<float> / 2.0f, 40, 7));
    DECAL_BakeQueued();

    ASSERT_EQ(batches.size(), 2u);
    const Batch& shadow = batches[0];
    const Batch& body = batches[1];
    EXPECT_EQ(shadow.target, Texture("ground"));
    EXPECT_EQ(shadow.texture, Texture("bodyset"));
    EXPECT_EQ(shadow.srcBlend, BLEND_ZERO);
    EXPECT_EQ(shadow.destBlend, BLEND_INVSRCALPHA);
    EXPECT_EQ(body.srcBlend, BLEND_SRCALPHA);
    EXPECT_EQ(body.destBlend, BLEND_INVSRCALPHA);

    // At scale 2, the body's first corner is (100, 60) / 2 = (50, 30). The shadow's is shifted by
    // half a world unit, (100 - 0.5) / 2, and its edge is 1.064 times the body's 20 texels.
    EXPECT_FLOAT_EQ(shadow.vertices[0].x, 49.75f); // (100 - 0.5) / 2
    EXPECT_FLOAT_EQ(shadow.vertices[0].y, 29.75f);
    EXPECT_FLOAT_EQ(shadow.vertices[2].x - shadow.vertices[0].x, 40 * 1.064f / 2);
    EXPECT_FLOAT_EQ(body.vertices[0].x, 50.0f);
    EXPECT_FLOAT_EQ(body.vertices[0].y, 30.0f);
    EXPECT_FLOAT_EQ(body.vertices[2].x - body.vertices[0].x, 20.0f);

    // Type 7 (a standing spawner) uses cell 6 of the 4 x 4 grid.
    for (const Batch* b : {&shadow, &body}) {
        EXPECT_FLOAT_EQ(b->vertices[0].u, 0.5f);
        EXPECT_FLOAT_EQ(b->vertices[0].v, 0.25f);
        EXPECT_FLOAT_EQ(b->vertices[2].u, 0.75f);
        EXPECT_FLOAT_EQ(b->vertices[2].v, 0.5f);
    }
    // Baking empties the corpse queue and restores the default render target.
    EXPECT_EQ(g_corpseStampCount, 0);
    EXPECT_EQ(plat::GfxGetRenderTarget(), nullptr);
}

// The console variable sets the stamp alpha stored at queue time. The baked body uses that alpha
// and the shadow uses half of it: value 2 stores 0.5, giving body 127 and shadow 63.
TEST_F(DecalTest, BodiesTransparencySetsTheStampAlpha) {
    struct Case {
        const char* value;
        float stored;
        uint8_t body, shadow;
    } cases[] = {
        {"0", 0.8f, 204, 102},
        {"2", 0.5f, 127, 63},
        {"4", 0.25f, 63, 31},
    };
    const float pos[2] = {0, 0}, colour[4] = {1, 1, 1, 1};
    for (const Case& c : cases) {
        CON_SetVar(g_console, "cv_terrainBodiesTransparency", c.value);
        // Batches are cleared for each case, so indices 0 and 1 are this case's shadow and body.
        batches.clear();
        ASSERT_TRUE(DECAL_QueueCorpse(pos, colour, 0, 32, 0));
        EXPECT_FLOAT_EQ(g_corpseStamps[0].colour[3], c.stored) << c.value;
        DECAL_BakeQueued();
        ASSERT_EQ(batches.size(), 2u);
        EXPECT_EQ(Alpha(batches[0].vertices[0]), c.shadow) << c.value;
        EXPECT_EQ(Alpha(batches[1].vertices[0]), c.body) << c.value;
    }
}

// Once MAX_CORPSE_STAMPS stamps are queued, further calls return false and leave the count
// unchanged until a bake frees the queue.
TEST_F(DecalTest, FullCorpseQueueRefusesUntilTheNextBake) {
    const float pos[2] = {0, 0}, colour[4] = {1, 1, 1, 1};
    for (int i = 0; i < MAX_CORPSE_STAMPS; ++i)
        ASSERT_TRUE(DECAL_QueueCorpse(pos, colour, 0, 32, 0));
    const float late[2] = {500, 500};
    EXPECT_FALSE(DECAL_QueueCorpse(late, colour, 0, 32, 1));
    EXPECT_EQ(g_corpseStampCount, MAX_CORPSE_STAMPS);
    DECAL_BakeQueued();
    // Each stamp bakes as two quads, a shadow and a body.
    EXPECT_EQ(Quads(), 2u * MAX_CORPSE_STAMPS);

    // The creature retries on the next frame and gets through.
    batches.clear();
    EXPECT_TRUE(DECAL_QueueCorpse(late, colour, 0, 32, 1));
    DECAL_BakeQueued();
    EXPECT_EQ(Quads(), 2u);
}

// In safe mode a corpse call reports success without queuing anything, and baking draws nothing.
// Queued decals are not drained either, so the 127-entry limit keeps dropping new ones.
TEST_F(DecalTest, SafeModeBakesNothing) {
    g_safeMode = true;
    const float pos[2] = {0, 0}, colour[4] = {1, 1, 1, 1};
    EXPECT_TRUE(DECAL_QueueCorpse(pos, colour, 0, 32, 0)); // reported as done, not queued
    EXPECT_EQ(g_corpseStampCount, 0);
    for (int i = 0; i < 130; ++i)
        DECAL_Queue(3, pos, 8, 8, 0, colour);
    DECAL_BakeQueued();
    EXPECT_TRUE(batches.empty());
    EXPECT_EQ(g_terrainDecalCount, 127); // stay queued; further ones are dropped
}

} // namespace
