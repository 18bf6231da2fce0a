// Fills, outlines, lines and circles.
#include "draw_fixture.h"

#include <cmath>

namespace {

using drawtest::DrawTest;

// Only x and y are checked. Those are the values the rotation and circle code compute.
bool AllFinite(const std::vector<drawtest::DrawRecord>& draws) {
    for (const auto& d : draws)
        for (const auto& v : d.vertices)
            if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    return true;
}

struct Rect {
    float x, y, w, h;
};

// The rectangles of the quads drawn, corner 0 to corner 2.
std::vector<Rect> Rects(const std::vector<ScreenVertex>& v) {
    std::vector<Rect> out;
    // The condition i + 3 < size skips a trailing partial quad and cannot underflow on an empty
    // vector. Width and height are taken from corner 2 minus corner 0.
    for (size_t i = 0; i + 3 < v.size(); i += 4)
        out.push_back({v[i].x, v[i].y, v[i + 2].x - v[i].x, v[i + 2].y - v[i].y});
    return out;
}

TEST_F(DrawTest, FillRectDrawsAnUntexturedQuadAndRestoresTheStage) {
    // The stage is set to modulate beforehand, so the assertions below show FillRect restoring it
    // and not merely leaving a default.
    plat::GfxSetStageState(0, plat::TSS_COLOROP, plat::TOP_MODULATE);
    const float xy[2] = {10, 20};
    const float rgba[4] = {1, 0, 0, 0.5f};
    // FillRect ignores this rotation: the rectangle comes out axis-aligned and unturned.
    engine->SetRotation(0.7f);
    engine->FillRect(xy, 30, 40, rgba);
    // FillRect draws at once and closes its own batch rather than leaving the quad queued.
    ASSERT_EQ(draws.size(), 1u);
    auto r = Rects(draws[0].vertices);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].x, 10);
    EXPECT_EQ(r[0].y, 20);
    EXPECT_EQ(r[0].w, 30);
    EXPECT_EQ(r[0].h, 40);
    // Alpha 0.5 × 255 = 127.5 truncates to 0x7F, and red 1 gives 0xFF.
    EXPECT_EQ(draws[0].vertices[0].diffuse, 0x7FFF0000u);
    EXPECT_EQ(plat::GfxGetTexture(0), nullptr);
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_COLOROP), uint32_t(plat::TOP_MODULATE));
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_ALPHAOP), uint32_t(plat::TOP_MODULATE));
    EXPECT_FALSE(drusk::InBatch());
    // Colour and rotation 0 stay set: a later quad is unrotated and red.
    engine->DrawQuad(0, 0, 2, 2);
    engine->EndBatch();
    // Corner 1 at x = 0 + 2 shows the later quad is not rotated.
    EXPECT_EQ(draws[1].vertices[1].x, 2.0f);
    EXPECT_EQ(draws[1].vertices[1].diffuse, 0x7FFF0000u);
}

// With alpha 0 or below, the fills return before touching the stage, the queue or the current
// colour.
TEST_F(DrawTest, FillWithoutAlphaDrawsNothingAndChangesNothing) {
    const float xy[2] = {0, 0};
    const float clear[4] = {1, 1, 1, 0};
    engine->SetColor(0, 1, 0, 1);
    const int stageCalls = plat::GfxGetStats().stageStateCalls;
    engine->FillRect(xy, 10, 10, clear);
    engine->FillScreen(1, 1, 1, 0);
    engine->FillScreen(1, 1, 1, -1);
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(plat::GfxGetStats().stageStateCalls, stageCalls);
    EXPECT_EQ(drusk::CornerColor(0), 0xFF00FF00u);
}

TEST_F(DrawTest, FillScreenCoversTheScreenInUse) {
    // Blue 1 gives 0xFF, and alpha 3 is clamped to 1, giving 0xFF.
    engine->FillScreen(0, 0, 1, 3); // alpha clamped as in SetColor
    ASSERT_EQ(draws.size(), 1u);
    auto r = Rects(draws[0].vertices);
    EXPECT_EQ(r[0].w, 640);
    EXPECT_EQ(r[0].h, 480);
    EXPECT_EQ(draws[0].vertices[2].diffuse, 0xFF0000FFu);
}

// A width or height of 1 gives a single quad. Otherwise the outline is top, left, bottom and
// right. The bottom starts at y + h = 16 and spans w + 1 = 11, and the right starts at x + w = 15.
TEST_F(DrawTest, RectOutlines) {
    const float xy[2] = {5, 6};
    struct Case {
        float w, h;
        std::vector<Rect> quads;
    } cases[] = {
        {10, 1, {{5, 6, 10, 1}}},
        {1, 10, {{5, 6, 1, 10}}},
        // The bottom edge reaches one pixel further, closing the corner.
        {10, 10, {{5, 6, 10, 1}, {5, 6, 1, 10}, {5, 16, 11, 1}, {15, 6, 1, 10}}},
    };
    for (const auto& c : cases) {
        draws.clear();
        engine->DrawRectOutline(xy, c.w, c.h);
        ASSERT_EQ(draws.size(), 1u) << c.w << "x" << c.h;
        auto r = Rects(draws[0].vertices);
        ASSERT_EQ(r.size(), c.quads.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].x, c.quads[i].x) << c.w << "x" << c.h << " quad " << i;
            EXPECT_EQ(r[i].y, c.quads[i].y) << c.w << "x" << c.h << " quad " << i;
            EXPECT_EQ(r[i].w, c.quads[i].w) << c.w << "x" << c.h << " quad " << i;
            EXPECT_EQ(r[i].h, c.quads[i].h) << c.w << "x" << c.h << " quad " << i;
        }
    }
    EXPECT_EQ(plat::GfxGetTexture(0), nullptr);
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_COLOROP), uint32_t(plat::TOP_MODULATE));
}

TEST_F(DrawTest, LineIsABandAroundTheSegment) {
    const float p0[2] = {0, 0}, p1[2] = {10, 0};
    // Each side of the band lies 2 from the segment, so width 2 gives a band 4 tall. Corner 0 is
    // at (0, 2).
    engine->DrawLine(p0, p1, 2);
    engine->EndBatch();
    auto v = QuadVertices();
    ASSERT_EQ(v.size(), 4u);
    const float xs[4] = {0, 0, 10, 10}, ys[4] = {2, -2, -2, 2};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].x, xs[k]) << k;
        EXPECT_FLOAT_EQ(v[k].y, ys[k]) << k;
    }

    // DrawQuadAlong: corners p0 - o, p0 + o, p1 + o, p1 - o.
    draws.clear();
    const float a[2] = {1, 1}, b[2] = {1, 9}, o[2] = {3, 0};
    // With a = (1,1), b = (1,9) and o = (3,0): a - o = (-2,1), a + o = (4,1), and b + o = (4,9).
    engine->DrawQuadAlong(a, b, o);
    engine->EndBatch();
    v = QuadVertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].x, -2.0f);
    EXPECT_EQ(v[1].x, 4.0f);
    EXPECT_EQ(v[2].y, 9.0f);
}

TEST_F(DrawTest, DegenerateShapesDrawNothingAndNeverNaN) {
    const float p[2] = {5, 5};
    engine->DrawLine(p, p, 3);
    engine->DrawLine(nullptr, p, 3);
    engine->DrawQuadAlong(p, p, nullptr);
    engine->DrawQuadV(nullptr, 1, 1);
    engine->DrawRectOutline(nullptr, 1, 1);
    const float rgba[4] = {1, 1, 1, 1};
    engine->FillRect(nullptr, 1, 1, rgba);
    engine->FillRect(p, 1, 1, nullptr);
    engine->SetColorV(nullptr);
    engine->EndBatch();
    // Zero, negative, NaN and infinite radii all return true and draw nothing.
    for (float radius : {0.0f, -1.0f, -100.0f, -1e30f, NAN, INFINITY}) {
        EXPECT_TRUE(engine->DrawCircleFilled(1, 1, radius)) << radius;
        EXPECT_TRUE(engine->DrawCircleOutline(1, 1, radius)) << radius;
    }
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(plat::GfxGetStats().scenesBegun, plat::GfxGetStats().scenesEnded);
}

// A fan has the centre plus n + 1 rim points, so n segments give n + 2 vertices. A strip has an
// inner and an outer point per step, giving 2(n + 1). Both caps reach the 256-vertex buffer: 254 +
// 2 and 2 × 128.
TEST_F(DrawTest, CircleVertexCounts) {
    struct Case {
        bool filled;
        float radius;
        plat::GfxPrimitive prim;
        size_t vertices;
    } cases[] = {
        {true, 100, plat::PRIM_TRIANGLEFAN, 26},       // 24 segments
        {true, 1, plat::PRIM_TRIANGLEFAN, 14},         // 12 segments
        {true, 1e30f, plat::PRIM_TRIANGLEFAN, 256},    // capped at 254 segments
        {false, 100, plat::PRIM_TRIANGLESTRIP, 70},    // 34 segments
        {false, 1e30f, plat::PRIM_TRIANGLESTRIP, 256}, // capped at 127 segments
    };
    for (const auto& c : cases) {
        draws.clear();
        bool ok = c.filled ? engine->DrawCircleFilled(50, 60, c.radius)
                           : engine->DrawCircleOutline(50, 60, c.radius);
        EXPECT_TRUE(ok);
        ASSERT_EQ(draws.size(), 1u) << c.radius;
        EXPECT_EQ(draws[0].prim, c.prim) << c.radius;
        EXPECT_EQ(draws[0].vertices.size(), c.vertices) << c.radius;
    }
    // Each circle begins and ends its own scene, one for each of the five cases.
    EXPECT_EQ(plat::GfxGetStats().scenesBegun, 5);
    EXPECT_EQ(plat::GfxGetStats().scenesEnded, 5);
}

TEST_F(DrawTest, CircleGeometry) {
    engine->SetColor(0, 1, 0, 1);
    engine->SetUV(0.25f, 0.5f, 1, 1);
    ASSERT_TRUE(engine->DrawCircleFilled(50, 60, 100));
    // Vertex 1 + i sits at angle 2πi/n from the centre. At radius 100, i = 6 of 24 is a quarter
    // turn, which gives y = 60 + 100.
    const auto& fan = draws[0].vertices;
    EXPECT_EQ(fan[0].x, 50.0f);
    EXPECT_EQ(fan[0].y, 60.0f);
    EXPECT_NEAR(fan[1].x, 150.0f, 1e-3f);  // i = 0 at angle 0
    EXPECT_NEAR(fan[7].y, 160.0f, 1e-3f);  // i = 6 of 24 at a quarter turn
    EXPECT_NEAR(fan[25].x, 150.0f, 1e-3f); // closed: i = n is i = 0 again
    EXPECT_EQ(fan[10].diffuse, 0xFF00FF00u);
    // Every fan vertex takes the first UV pair from SetUV.
    EXPECT_EQ(fan[10].u, 0.25f);
    EXPECT_EQ(fan[10].v, 0.5f);
    EXPECT_EQ(plat::GfxGetTexture(0), nullptr);

    ASSERT_TRUE(engine->DrawCircleOutline(0, 0, 10));
    const auto& ring = draws[1].vertices; // 16 segments
    EXPECT_NEAR(ring[0].x, 10.0f, 1e-4f);
    // Even vertices lie on the radius and odd ones 2 further out. Their v is 0 for inner and 1 for
    // outer, and u comes from SetUV.
    EXPECT_NEAR(ring[1].x, 12.0f, 1e-4f); // two pixels wide
    EXPECT_EQ(ring[0].v, 0.0f);
    EXPECT_EQ(ring[1].v, 1.0f);
    EXPECT_EQ(ring[1].u, 0.25f);
    EXPECT_TRUE(AllFinite(draws));
}

TEST_F(DrawTest, CirclesInsideAnOpenBatchDrawNothing) {
    // Circles are refused while a batch is open. They return true but leave the queued quad alone.
    ASSERT_TRUE(engine->BeginBatch());
    engine->DrawQuad(0, 0, 1, 1);
    EXPECT_TRUE(engine->DrawCircleFilled(10, 10, 5));
    EXPECT_TRUE(engine->DrawCircleOutline(10, 10, 5));
    EXPECT_EQ(drusk::QueuedVertexCount(), 4); // the queued quad is untouched
    engine->EndBatch();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].prim, plat::PRIM_QUADLIST);
}

} // namespace
