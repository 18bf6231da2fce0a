// Creature drawing through a recording engine: atlas cells by type and state,
// corpse and shadow alpha, the hit flash, the world alpha and corpse removal.
#include "unit/game/creature_ai_fixture.h"

#include <vector>

namespace {

// Records each quad with the colour and atlas cell in force.
struct QuadEngine : FakeEngine {
    // One DrawQuad call, with the colour, atlas cell and destination blend that were set when it
    // was drawn.
    struct Quad {
        float x, y, w, h;
        float rgba[4];
        int cell;
        int destBlend;
    };
    std::vector<Quad> quads;
    int cell = -1;
    int destBlend = 0;
    // Only the last frame set is kept, so each quad records the cell in force when it is drawn.
    void SetAtlasFrame(int, int frame) override { cell = frame; }
    void SetConfigVar(int id, ConfigValue v) override {
        if (id == ECFG_DEST_BLEND) destBlend = v.x.i;
        // Passed on so that FakeEngine's own state stays current.
        FakeEngine::SetConfigVar(id, v);
    }
    bool DrawQuad(float x, float y, float w, float h) override {
        // color is FakeEngine's current colour, copied so later colour changes cannot alter
        // recorded quads.
        quads.push_back({x, y, w, h, {color[0], color[1], color[2], color[3]}, cell, destBlend});
        return true;
    }
};

class CreatureDrawTest : public CreatureAiTest {
  protected:
    void SetUp() override {
        CreatureAiTest::SetUp();
        // The engine is swapped after the base SetUp, and the base TearDown restores the engine
        // saved before it. detailFlagA 1 turns shadows on, and a zero camera makes quad x equal
        // world x minus half the size.
        g_engine = &quads;
        g_config.detailFlagA = 1;
        g_cameraX = g_cameraY = 0;
    }
    QuadEngine quads;
};

// Examples of the cell layout: a fixed shooter uses its walking cell plus 32, 11 + 32, and its
// dying cells add another 16. A standing spawner takes cells from 32 + 16 upward, while a walking
// spawner uses the plain walk cells.
TEST_F(CreatureDrawTest, AtlasCellByTypeAndState) {
    struct Case {
        const char* name;
        int type;
        uint32_t flags;
        float animPhase, lifePhase;
        int cell;
    } cases[] = {
        {"lizard walks back", 1, 0, 20.4f, 16, 11},
        {"zombie walks on", 0, 0, 20.4f, 16, 20},
        {"spider early in the cycle", 3, 0, 7.6f, 16, 8},
        {"alien dying", 2, 0, 0, 10.5f, 32 + 4},
        {"alien corpse", 2, 0, 0, -3, 32 + 15},
        {"fixed shooter uses the second set", 3, CF_SHOOTER_FIXED, 20.4f, 16, 11 + 32},
        {"fixed shooter dying", 3, CF_SHOOTER_FIXED, 0, 4, 16 + 11 + 32},
        {"standing spawner rocks back", 2, CF_SPAWNER, 9.6f, 16, 32 + 16 + 5},
        {"standing spawner early", 2, CF_SPAWNER, 3.2f, 16, 32 + 16 + 3},
        {"walking spawner walks", 2, CF_SPAWNER | CF_SPAWNER_MOVES, 9.6f, 16, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& a = Make(0, 100, 100);
        a.creatureType = c.type;
        a.flags = c.flags;
        a.animPhase = c.animPhase;
        a.lifePhase = c.lifePhase;
        EXPECT_EQ(CREATURE_AtlasCell(a), c.cell);
    }
}

// At lifePhase -5 with world alpha 0.8 the body alpha is 0.5 x 0.8 = 0.4, drawn at 200 - 25 = 175.
// The shadow is 1.07 times wider, shifted a further 0.7 px left, and its alpha is clamped to 0.
TEST_F(CreatureDrawTest, CorpseFadesInBodyAndShadow) {
    Actor& a = Make(0, 200, 100);
    a.lifePhase = -5;
    g_worldAlpha = 0.8f;
    CREATURE_DrawAll();
    ASSERT_EQ(quads.quads.size(), 2u) << "shadow and body";
    const auto& shadow = quads.quads[0];
    const auto& body = quads.quads[1];
    EXPECT_EQ(shadow.rgba[3], 0) << "0.4 - 2.5, clamped";
    EXPECT_NEAR(shadow.w, 50 * 1.07f, 1e-4);
    EXPECT_NEAR(shadow.x, 200 - (25 + 0.7f), 1e-4);
    EXPECT_NEAR(body.rgba[3], 0.5f * 0.8f, 1e-6);
    EXPECT_EQ(body.x, 175);
    EXPECT_EQ(body.w, 50);
    EXPECT_EQ(a.active, 1);
}

// With world alpha 0 the pass neither draws nor frees, so a finished corpse waits for a visible
// frame.
TEST_F(CreatureDrawTest, NothingIsDrawnOrFreedWithoutWorldAlpha) {
    Actor& a = Make(0, 200, 100);
    a.lifePhase = -11;
    g_worldAlpha = 0;
    CREATURE_DrawAll();
    EXPECT_TRUE(quads.quads.empty());
    EXPECT_EQ(a.active, 1);
    g_worldAlpha = 1;
    CREATURE_DrawAll();
    EXPECT_EQ(a.active, 0) << "faded out: freed after its last quad";
}

// The flash is added only under the parental lock. It is drawn twice with additive blending at
// alpha 0.5, and the blend mode is restored afterwards.
TEST_F(CreatureDrawTest, HitFlashOnlyWhenBloodIsHidden) {
    Actor& a = Make(0, 200, 100);
    a.hitFlash = 0.1f;
    g_config.detailFlagA = 0;
    CREATURE_DrawAll();
    EXPECT_EQ(quads.quads.size(), 1u) << "body only";

    quads.quads.clear();
    g_config.parentalLock = 1;
    CREATURE_DrawAll();
    ASSERT_EQ(quads.quads.size(), 3u) << "body and the flash drawn twice";
    EXPECT_EQ(quads.quads[1].destBlend, BLEND_ONE);
    EXPECT_NEAR(quads.quads[1].rgba[3], 0.5f, 1e-6);
    EXPECT_EQ(quads.destBlend, BLEND_INVSRCALPHA) << "blending back to normal";
}

// With shadows off, quad 0 is the weak creature's body. It is drawn with 0.25 red and 0.5 blue,
// while maxHealth 500 keeps its own colour.
TEST_F(CreatureDrawTest, EnergizerTintsTheWeakLightBlue) {
    Actor& weak = Make(0, 200, 100);
    weak.tint[0] = weak.tint[1] = weak.tint[2] = 0;
    Actor& strong = Make(1, 300, 100);
    strong.maxHealth = 500;
    g_config.detailFlagA = 0;
    g_energizerTimer = 0.5f;
    CREATURE_DrawAll();
    ASSERT_EQ(quads.quads.size(), 2u);
    EXPECT_NEAR(quads.quads[0].rgba[0], 0.25f, 1e-6);
    EXPECT_NEAR(quads.quads[0].rgba[2], 0.5f, 1e-6);
    EXPECT_EQ(quads.quads[1].rgba[0], 1) << "maxHealth 500 keeps its colour";
}

} // namespace
