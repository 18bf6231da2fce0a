// Drawing of shots and effects on the null device: every flushed batch is
// captured with its texture and blend state.
#include "unit/shots/shots_fixture.h"

#include "core/textures.h"
#include "engine/eng_draw.h"
#include "engine/eng_texture.h"
#include "game/perks.h"
#include "platform/plat_gfx.h"
#include "support/null_env.h"

#include <vector>

namespace {

// One flushed batch: a copy of its vertices, the texture bound to stage 0 at flush time, and the
// blend factors the engine config held at that moment.
struct Batch {
    std::vector<ScreenVertex> vertices;
    plat::GfxTexture* texture;
    int srcBlend, destBlend;
};

// Observer callback registered in SetUp. user points at the fixture's batches vector, and the
// primitive type is not recorded.
void Capture(plat::GfxPrimitive, const ScreenVertex* v, int count, void* user) {
    auto* batches = static_cast<std::vector<Batch>*>(user);
    batches->push_back({std::vector<ScreenVertex>(v, v + count), plat::GfxGetTexture(0),
                        g_engine->GetConfigVar(ECFG_SRC_BLEND).x.i,
                        g_engine->GetConfigVar(ECFG_DEST_BLEND).x.i});
}

// The top byte of the packed diffuse colour is its alpha.
uint8_t Alpha(const ScreenVertex& v) {
    return static_cast<uint8_t>(v.diffuse >> 24);
}

class DrawTest : public ShotsTest {
  protected:
    // The four named textures are made as 4 x 4 render textures so the draw code finds them by
    // name. Both detail flags start on, so every optional layer is drawn until a test turns one
    // off. The observer is set last, once the engine is up.
    void SetUp() override {
        ShotsTest::SetUp();
        testsupport::UseNullBackends();
        g_engine = DRUSK__GetInterface();
        ASSERT_NE(g_engine, nullptr);
        ASSERT_TRUE(g_engine->Init());
        for (const char* name : {"bulletTrail", "projs", "bullet_i", "particles"})
            ASSERT_TRUE(g_engine->CreateRenderTexture(name, 4, 4));
        g_texParticles = g_engine->GetTextureIndex("particles");
        g_texBulletI = g_engine->GetTextureIndex("bullet_i");
        g_config.detailFlagB = g_config.detailFlagC = 1;
        drusk::SetDrawObserver(&Capture, &batches);
    }
    void TearDown() override {
        // The observer is cleared before anything else so no later flush writes into this
        // fixture's vector.
        drusk::SetDrawObserver(nullptr, nullptr);
        g_texParticles = g_texBulletI = -1;
        g_engine->Shutdown();
        g_engine->Release();
        g_engine = nullptr;
        ShotsTest::TearDown();
    }
    plat::GfxTexture* Texture(const char* name) {
        // Maps a name to the texture pointer in its slot, the same value Capture stored.
        return drusk::GetTextureSlot(g_engine->GetTextureIndex(name))->texture;
    }
    // Quads drawn from a texture.
    size_t Quads(const char* texture) {
        // Counts every batch bound to that texture, four vertices per quad.
        size_t n = 0;
        for (const Batch& b : batches)
            if (b.texture == Texture(texture)) n += b.vertices.size() / 4;
        return n;
    }
    std::vector<Batch> batches;
};

TEST_F(DrawTest, PistolBulletShowsAFadingTrailAndAHead) {
    const float origin[2] = {100, 300};
    const int k = PROJECTILE_Spawn(origin, 0.0f, 1, PROJECTILE_OWNER_NO_PLAYER);
    // The head is moved 100 px up from its spawn point, so the trail runs from the tail at y 300
    // to the head at y 200.
    g_projectiles[k].pos[1] = 200;
    PROJECTILE_DrawAll(1.0f);

    ASSERT_EQ(Quads("bulletTrail"), 1u);
    const Batch* trail = nullptr;
    const Batch* head = nullptr;
    for (const Batch& b : batches) {
        if (b.texture == Texture("bulletTrail")) trail = &b;
        if (b.texture == Texture("bullet_i")) head = &b;
    }
    ASSERT_NE(trail, nullptr);
    const std::vector<ScreenVertex>& v = trail->vertices;
    EXPECT_EQ(trail->destBlend, BLEND_ONE);
    EXPECT_NEAR(std::fabs(v[1].x - v[0].x), 3.6f, 1e-4f); // 1.5 x 1.2 to each side
    EXPECT_FLOAT_EQ(v[0].y, 300.0f);
    EXPECT_FLOAT_EQ(v[2].y, 200.0f);
    EXPECT_EQ(Alpha(v[0]), 0);   // the tail
    // 0.4 of 255 is 102.
    EXPECT_EQ(Alpha(v[2]), 102); // 0.4 at the head
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->destBlend, BLEND_INVSRCALPHA);
    ASSERT_EQ(head->vertices.size(), 4u);
    // A diagonal of 6 x sqrt 2 means the head is a 6-pixel square.
    EXPECT_NEAR(
        std::hypot(head->vertices[2].x - head->vertices[0].x, head->vertices[2].y - head->vertices[0].y),
        6.0f * std::sqrt(2.0f), 0.05f);
}

TEST_F(DrawTest, LaserSightOnlyWithSharpshooterAndOnlyForThePlayersInTheGame) {
    PlacePlayer(0, 300, 300);
    // playerCount is still one here, so only player 0 can get a laser sight.
    PlacePlayer(1, 500, 300); // alive but not in a one-player game
    g_players[1].perkCounts[PERK_SHARPSHOOTER] = 1;
    PROJECTILE_DrawAll(1.0f);
    EXPECT_EQ(Quads("bulletTrail"), 0u); // player 1's perks count for nothing

    batches.clear();
    g_players[0].perkCounts[PERK_SHARPSHOOTER] = 1;
    PROJECTILE_DrawAll(1.0f);
    EXPECT_EQ(Quads("bulletTrail"), 1u);
    g_config.playerCount = 2;
    batches.clear();
    PROJECTILE_DrawAll(1.0f);
    // With two players, both Sharpshooter players draw a sight, one quad each.
    EXPECT_EQ(Quads("bulletTrail"), 2u);
}

TEST_F(DrawTest, WithoutDetailFlagBGlowsGoButHeadsStay) {
    const float at[2] = {300, 300};
    const int k = PROJECTILE_Spawn(at, 0.0f, 9, PROJECTILE_OWNER_NO_PLAYER);
    // The origin moved 100 px below the head gives the path length that sets the trail's quad
    // count.
    g_projectiles[k].origin[1] = 400; // 100 px of path: 8 trail quads
    ROCKET_Spawn(at, 0.0f, ROCKET_ACCELERATING);
    PROJECTILE_DrawAll(1.0f);
    // Plasma: 8 trail quads, head, wide glow; rocket: glow and exhaust.
    const size_t withGlows = Quads("particles");
    EXPECT_EQ(withGlows, 8u + 1 + 1 + 2);
    EXPECT_EQ(Quads("projs"), 1u); // the rocket body

    g_config.detailFlagB = 0;
    batches.clear();
    PROJECTILE_DrawAll(1.0f);
    // Without flag B, the plasma keeps its 8 trail quads and head but loses its wide glow, and the
    // rocket loses its glow and exhaust. 12 quads drop to 9, and the body in projs stays.
    EXPECT_EQ(Quads("particles"), 8u + 1);
    EXPECT_EQ(Quads("projs"), 1u);
}

TEST_F(DrawTest, SpritesNeedDetailFlagCAndThePoolDrawsNormalBlendFirst) {
    const float at[2] = {200, 200}, v[2] = {0, 0};
    SPRITE_Spawn(at, v, 20);
    g_config.detailFlagC = 0;
    SPRITE_DrawAll();
    EXPECT_TRUE(batches.empty());
    g_config.detailFlagC = 1;
    SPRITE_DrawAll();
    ASSERT_EQ(batches.size(), 1u);
    // u 0.75 and v 0.25 are column 3 of row 1, and 1 x 4 + 3 = 7.
    EXPECT_FLOAT_EQ(batches[0].vertices[0].u, 0.75f); // cell 7 of the 4 x 4 grid
    EXPECT_FLOAT_EQ(batches[0].vertices[0].v, 0.25f);

    batches.clear();
    FX_SpawnPuffs(at, 1);         // additive
    FX_SpawnBloodSpray(at, 0, 0); // normal blend
    FX_DrawAll();
    ASSERT_EQ(batches.size(), 2u);
    // The puff was spawned first, yet the normal-blend batch of the blood drops is flushed before
    // the additive one.
    EXPECT_EQ(batches[0].destBlend, BLEND_INVSRCALPHA);
    EXPECT_EQ(batches[0].vertices.size(), 8u); // the two drops
    EXPECT_EQ(batches[1].destBlend, BLEND_ONE);
    EXPECT_EQ(batches[1].vertices.size(), 4u);
    // Drawn around its centre, coloured from its record.
    const EffectQuad& puff = g_fxPool[0];
    // Alpha is colour[3] times 255, cut to an int before narrowing to a byte.
    EXPECT_EQ(Alpha(batches[1].vertices[0]), static_cast<uint8_t>(static_cast<int>(puff.colour[3] * 255.0f)));
    // Averaging the four corners gives the quad's centre, which should equal the spawn point.
    float cx = 0, cy = 0;
    for (const ScreenVertex& c : batches[1].vertices) {
        cx += c.x / 4.0f;
        cy += c.y / 4.0f;
    }
    EXPECT_NEAR(cx, 200.0f, 1e-3f);
    EXPECT_NEAR(cy, 200.0f, 1e-3f);
}

} // namespace
