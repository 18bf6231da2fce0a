/*
 * Tests the effect pool on the ShotsTest fixture. FX_Alloc copies the shared template g_fxTemplate
 * into a free record of g_fxPool and sets the atlas cell for its kind, but returns g_fxSpare when
 * it drops a request or the pool is full. FX_UpdateAll ages records, releases expired ones, and
 * lets blood and shards stamp terrain decals. The FX_Spawn helpers write template fields that stay
 * set for later callers until FX_InitPool.
 */
#include "unit/shots/shots_fixture.h"

namespace {

using EffectPoolTest = ShotsTest;

// Edges are the cell size less 1/128. Half cells give 0.5 - 0.0078125 = 0.4921875, eighth cells
// 0.1171875, quarter cells 0.2421875, and kind 18 uses a sixteenth, 0.0625 - 0.0078125 =
// 0.0546875.
TEST_F(EffectPoolTest, AtlasCellOfEveryKind) {
    struct Case {
        int kind;
        float u, v, edge;
    };
    // Grid cell origin plus an edge that stops 1/128 short of the next cell.
    const Case cases[] = {
        {0, 0.0f, 0.5f, 0.4921875f},      {1, 0.5f, 0.5f, 0.4921875f},     {2, 0.0f, 0.0f, 0.1171875f},
        {3, 0.125f, 0.0f, 0.1171875f},    {4, 0.25f, 0.0f, 0.1171875f},    {5, 0.375f, 0.0f, 0.1171875f},
        {6, 0.5f, 0.0f, 0.1171875f},      {7, 0.625f, 0.0f, 0.1171875f},   {8, 0.0f, 0.125f, 0.1171875f},
        {9, 0.125f, 0.125f, 0.1171875f},  {10, 0.25f, 0.125f, 0.1171875f}, {11, 0.375f, 0.125f, 0.1171875f},
        {12, 0.25f, 0.25f, 0.2421875f},   {13, 0.75f, 0.0f, 0.2421875f},   {14, 0.0f, 0.25f, 0.2421875f},
        {15, 0.25f, 0.25f, 0.2421875f},   {16, 0.5f, 0.25f, 0.2421875f},   {17, 0.75f, 0.25f, 0.2421875f},
        {18, 0.375f, 0.125f, 0.0546875f},
    };
    // Ties the table to EFFECT_KIND_COUNT, so adding a kind fails to compile until it is listed.
    static_assert(std::size(cases) == EFFECT_KIND_COUNT);
    // Corners are laid out around the centre from these half sizes, not offset by pos: corner 0 x
    // is -10 and corner 2 y is 5.
    g_fxTemplate.halfWidth = 10;
    g_fxTemplate.halfHeight = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const float pos[2] = {1, 2};
        const EffectQuad* q = FX_Alloc(c.kind, pos);
        EXPECT_FLOAT_EQ(q->corners[0].u, c.u);
        EXPECT_FLOAT_EQ(q->corners[0].v, c.v);
        EXPECT_FLOAT_EQ(q->corners[2].u, c.u + c.edge);
        EXPECT_FLOAT_EQ(q->corners[2].v, c.v + c.edge);
        EXPECT_FLOAT_EQ(q->corners[1].u, c.u + c.edge);
        EXPECT_FLOAT_EQ(q->corners[3].v, c.v + c.edge);
        EXPECT_FLOAT_EQ(q->corners[0].x, -10.0f);
        EXPECT_FLOAT_EQ(q->corners[2].y, 5.0f);
    }
    // Row 5 of the sixteen-cell strip starts at 5/16.
    EXPECT_FLOAT_EQ(g_atlasStrip16[5][0], 5.0f / 16.0f);
}

TEST_F(EffectPoolTest, At511LiveEffectsTheNextIsNotSeenUntilOneEnds) {
    const float pos[2] = {100, 100};
    g_fxTemplate.flags = FXF_ACTIVE;
    g_fxTemplate.lifetime = 1.0f;
    // The 511 requests take records 0..510 in order, so the 512th gets the spare.
    for (int i = 0; i < 511; ++i)
        ASSERT_EQ(FX_Alloc(0, pos), &g_fxPool[i]);
    EXPECT_EQ(FX_Alloc(0, pos), &g_fxSpare);
    EXPECT_EQ(FX_CountLive(), 511);
    EXPECT_EQ(g_fxPool[511].flags, 0u); // the last record is never handed out

    // A lifetime of 0.01 ends within one update of 0.02.
    g_fxPool[7].lifetime = 0.01f;
    g_frameDt = 0.02f;
    FX_UpdateAll();
    EXPECT_EQ(FX_CountLive(), 510);
    EXPECT_EQ(FX_Alloc(0, pos), &g_fxPool[7]); // a released record goes to the head
}

TEST_F(EffectPoolTest, LowDetailDropsEveryOtherRequest) {
    const float pos[2] = {0, 0};
    // At detail 2 requests alternate between shown and dropped, starting with shown.
    g_config.detailLevel = 2;
    EXPECT_NE(FX_Alloc(0, pos), &g_fxSpare); // the first after start is shown
    EXPECT_EQ(FX_Alloc(0, pos), &g_fxSpare);
    g_config.detailLevel = 5;
    EXPECT_NE(FX_Alloc(0, pos), &g_fxSpare);
    g_config.detailLevel = 1;
    // The counter carries on across detail changes and games.
    FX_InitPool();
    EXPECT_NE(FX_Alloc(0, pos), &g_fxSpare);
    EXPECT_EQ(FX_Alloc(0, pos), &g_fxSpare);
    EXPECT_EQ(FX_CountLive(), 1);
}

TEST_F(EffectPoolTest, TemplateFieldsPersistBetweenSpawns) {
    const float pos[2] = {0, 0};
    // The flash leaves growth 90, lifetime 0.4, half width 4 and flags 0x19 in the template, so a
    // bare FX_Alloc copies them.
    FX_SpawnFlash(pos, 2.0f, 0.5f);
    EffectQuad* q = FX_Alloc(3, pos); // a caller that sets nothing
    EXPECT_FLOAT_EQ(q->growth, 90.0f);
    EXPECT_FLOAT_EQ(q->lifetime, 0.4f);
    EXPECT_FLOAT_EQ(q->halfWidth, 4.0f);
    EXPECT_EQ(q->flags, 0x19u);
    // After FX_InitPool the template is back to half width 32, lifetime 0.5, scale 1 and only
    // FXF_ACTIVE.
    FX_InitPool();
    q = FX_Alloc(3, pos);
    EXPECT_FLOAT_EQ(q->halfWidth, 32.0f);
    EXPECT_FLOAT_EQ(q->lifetime, 0.5f);
    EXPECT_FLOAT_EQ(q->scale, 1.0f);
    EXPECT_EQ(q->flags, static_cast<uint32_t>(FXF_ACTIVE));
}

TEST_F(EffectPoolTest, BloodDropStampsAStainOfItsSpawnSize) {
    const float pos[2] = {200, 300};
    // The spray makes two kind-7 drops. Each lands within six updates, stamps a decal as wide as
    // twice its spawn half width with alpha 0.8, and is released.
    FX_SpawnBloodSpray(pos, 0.0f, 0.0f);
    ASSERT_EQ(CountEffects(7), 2);
    const EffectQuad& drop = g_fxPool[0];
    EXPECT_GE(drop.halfWidth, 1.0f);
    EXPECT_LE(drop.halfWidth, 8.0f);
    const float size = 2.0f * drop.halfWidth;
    for (int f = 0; f < 6; ++f)
        FX_UpdateAll();
    EXPECT_GT(g_fxPool[1].scale, 1.0f); // it grew while it flew
    ASSERT_EQ(g_terrainDecalCount, 2);
    EXPECT_EQ(g_terrainDecals[0].kind, 7);
    EXPECT_FLOAT_EQ(g_terrainDecals[0].width, size);
    EXPECT_FLOAT_EQ(g_terrainDecals[0].colour[3], 0.8f);
    EXPECT_EQ(FX_CountLive(), 0);

    // Shards leave a faint stain; the parental lock spawns no blood at all.
    DECAL_Reset();
    FX_SpawnShard(pos, 0.0f);
    for (int f = 0; f < 10; ++f)
        FX_UpdateAll();
    ASSERT_EQ(g_terrainDecalCount, 1);
    EXPECT_FLOAT_EQ(g_terrainDecals[0].colour[3], 0.35f);
    // With the lock on, the spray allocates no record.
    g_config.parentalLock = 1;
    FX_SpawnBloodSpray(pos, 0.0f, 0.0f);
    EXPECT_EQ(FX_CountLive(), 0);
}

TEST_F(EffectPoolTest, DelayedSparkShowsAfterItsDelay) {
    const float pos[2] = {0, 0};
    FX_SpawnRing(pos, 0.5f, 1); // a radius below 1 counts as 1
    EffectQuad& q = g_fxPool[0];
    // A negative age is a delay. At 0.1 per update it is still -0.1 after two updates, 0.1 and
    // growing after four, 0.3 and live after six, and 0.5, past the 0.4 lifetime, after eight.
    q.age = -0.3f;
    q.lifetime = 0.4f;
    g_frameDt = 0.1f;
    FX_UpdateAll();
    FX_UpdateAll();
    EXPECT_LT(q.age, 0.0f);
    const float scale = q.scale;
    FX_UpdateAll();
    FX_UpdateAll();
    EXPECT_GT(q.scale, scale); // started
    FX_UpdateAll();
    FX_UpdateAll();
    EXPECT_NE(q.flags, 0u); // age 0.3 of 0.4
    FX_UpdateAll();
    FX_UpdateAll();
    EXPECT_EQ(q.flags, 0u);
}

TEST_F(EffectPoolTest, DetailLevelThinsExplosionsAndBlasts) {
    struct Case {
        int detail;
        int live; // records kept for explosion + blast + smoke(1.0)
    };
    // Explosion: flash + 4 or 2 puffs. Blast: flash, 2 dark pieces above 3,
    // white flash, 1/3/4 fire pieces. Smoke 1.0: 4 puffs, 2 below detail 3.
    for (const Case& c : {Case{5, 5 + 8 + 4}, Case{4, 5 + 8 + 4}, Case{3, 5 + 5 + 4}}) {
        SCOPED_TRACE(c.detail);
        // SetUp runs again for each case so every count starts from an empty pool.
        SetUp();
        g_config.detailLevel = c.detail;
        const float pos[2] = {0, 0};
        FX_SpawnExplosion(pos);
        FX_SpawnBlast(pos, 1.0f);
        FX_SpawnSmoke(pos, 1.0f);
        EXPECT_EQ(FX_CountLive(), c.live);
    }
}

} // namespace
