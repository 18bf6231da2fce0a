// Batching, the quad state and the quad and vertex operations.
#include "draw_fixture.h"

#include <cmath>

namespace {

using drawtest::DrawTest;
using drawtest::Vtx;

// The rotated path estimates the half diagonal to within 0.2%.
void ExpectCorner(const ScreenVertex& v, float x, float y, const char* what) {
    // With a 0.2% error on the 11.18 half diagonal, a corner can be off by about 0.022, so the
    // 0.03 tolerance absorbs the estimate and no more than that.
    EXPECT_NEAR(v.x, x, 0.03f) << what;
    EXPECT_NEAR(v.y, y, 0.03f) << what;
}

// The buffer holds 256 vertices, which is 64 quads of 4 corners. The flush happens as soon as the
// 64th quad fills the buffer, not when a 65th quad arrives.
TEST_F(DrawTest, SixtyFourQuadsFlushOnceAtTheLastOne) {
    ASSERT_TRUE(engine->BeginBatch());
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(engine->DrawQuad(float(i), 0, 1, 1));
    EXPECT_TRUE(draws.empty());
    // 63 quads of 4 corners gives 252 queued vertices, and none of them has reached the device
    // yet.
    EXPECT_EQ(drusk::QueuedVertexCount(), 252);
    engine->DrawQuad(63, 0, 1, 1);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].prim, plat::PRIM_QUADLIST);
    ASSERT_EQ(draws[0].vertices.size(), 256u);
    // Vertex 252 is corner 0 of quad 63, which was drawn at x = 63.
    EXPECT_FLOAT_EQ(draws[0].vertices[252].x, 63.0f); // the 64th quad is in it
    EXPECT_EQ(drusk::QueuedVertexCount(), 0);

    engine->DrawQuad(64, 0, 1, 1); // the 65th waits for EndBatch
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_TRUE(engine->EndBatch());
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].vertices.size(), 4u);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].x, 64.0f);
    // The two draw calls share one scene, so flushing inside a batch does not end the scene. Only
    // EndBatch does.
    EXPECT_EQ(plat::GfxGetStats().drawCalls, 2);
    EXPECT_EQ(plat::GfxGetStats().scenesBegun, 1);
    EXPECT_EQ(plat::GfxGetStats().scenesEnded, 1);
    EXPECT_FALSE(drusk::InBatch());
}

TEST_F(DrawTest, BatchControlOutsideAndInsideABatch) {
    // With no batch open, both flushing and ending the batch report failure.
    EXPECT_FALSE(engine->FlushBatch());
    EXPECT_FALSE(engine->EndBatch());
    EXPECT_TRUE(engine->BeginBatch());
    EXPECT_TRUE(engine->BeginBatch()); // already open: nothing happens
    // A second BeginBatch on an open batch returns true but begins no second scene.
    EXPECT_EQ(plat::GfxGetStats().scenesBegun, 1);
    EXPECT_TRUE(engine->FlushBatch()); // nothing queued: nothing drawn
    EXPECT_TRUE(draws.empty());
    EXPECT_TRUE(engine->EndBatch());

    // DrawQuad opens a batch by itself; EndBatch draws and closes it.
    EXPECT_TRUE(engine->DrawQuad(0, 0, 4, 4));
    // The batch that DrawQuad opened by itself stays open until EndBatch is called.
    EXPECT_TRUE(drusk::InBatch());
    EXPECT_TRUE(engine->EndBatch());
    EXPECT_EQ(draws.size(), 1u);
}

// While drawing is suppressed, every call reports success but nothing is queued or drawn. Without
// a ready device, the same calls report failure instead.
TEST_F(DrawTest, NothingQueuedWhileSuppressedOrWithoutDevice) {
    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(true));
    EXPECT_TRUE(engine->BeginBatch());
    EXPECT_TRUE(engine->DrawQuad(0, 0, 1, 1));
    EXPECT_TRUE(engine->DrawQuadPoints(0, 0, 1, 0, 1, 1, 0, 1));
    ScreenVertex v = Vtx(1, 2);
    EXPECT_TRUE(engine->SubmitVertex(&v));
    EXPECT_TRUE(engine->FlushBatch());
    EXPECT_TRUE(engine->EndBatch());
    EXPECT_TRUE(engine->DrawCircleFilled(10, 10, 5));
    EXPECT_FALSE(drusk::InBatch());
    // No scene was begun while drawing was suppressed, not even by BeginBatch or DrawCircleFilled.
    EXPECT_EQ(plat::GfxGetStats().scenesBegun, 0);

    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(false));
    // The device is now marked as not ready, so each drawing call below is expected to return
    // false without opening a batch.
    drusk::SetDeviceReady(false);
    EXPECT_FALSE(engine->BeginBatch());
    EXPECT_FALSE(engine->DrawQuad(0, 0, 1, 1));
    EXPECT_FALSE(engine->DrawQuadPoints(0, 0, 1, 0, 1, 1, 0, 1));
    EXPECT_FALSE(engine->SubmitVertex(&v));
    EXPECT_FALSE(engine->DrawCircleFilled(10, 10, 5));
    EXPECT_FALSE(drusk::InBatch());
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(plat::GfxGetStats().scenesBegun, 0);
}

// Corners run clockwise from the top left: (5,7), (15,7), (15,27), (5,27). Corners without a set
// value keep white and the default UVs of 0 or 1. The colour packs as alpha, red, green, blue, so
// corner 2 with blue 1 and alpha 1 reads 0xFF0000FF.
TEST_F(DrawTest, QuadCornersCarryTheQuadState) {
    engine->SetColorPoint(2, 0, 0, 1, 1);
    engine->SetUVPoint(3, 0.25f, 0.75f);
    engine->DrawQuad(5, 7, 10, 20);
    engine->EndBatch();
    auto v = QuadVertices();
    ASSERT_EQ(v.size(), 4u);
    const float xs[4] = {5, 15, 15, 5}, ys[4] = {7, 7, 27, 27};
    const uint32_t colours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF0000FFu, 0xFFFFFFFFu};
    const float us[4] = {0, 1, 1, 0.25f}, vs[4] = {0, 0, 1, 0.75f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].x, xs[k]) << k;
        EXPECT_EQ(v[k].y, ys[k]) << k;
        EXPECT_EQ(v[k].z, 0.5f);
        EXPECT_EQ(v[k].rhw, 1.0f);
        EXPECT_EQ(v[k].diffuse, colours[k]) << k;
        EXPECT_EQ(v[k].u, us[k]) << k;
        EXPECT_EQ(v[k].v, vs[k]) << k;
    }
}

// A rotated quad is not the rectangle turned. It is a square whose diagonal equals the rectangle's
// diagonal. Here sqrt(100 + 400) = 22.36, so the half diagonal is 11.18, each corner sits h =
// 7.906 from the centre on both axes, and each side is 2h = 15.81.
TEST_F(DrawTest, RotatedQuadIsTheSquareOnItsDiagonal) {
    const float half = std::sqrt(10.0f * 10.0f + 20.0f * 20.0f) / 2.0f; // 11.18
    const float h = half / std::sqrt(2.0f);                             // half side, 7.906
    engine->SetRotation(3.14159265f / 2.0f);
    engine->DrawQuad(0, 0, 10, 20); // centre (5, 10)
    engine->EndBatch();
    auto v = QuadVertices();
    ASSERT_EQ(v.size(), 4u);
    // At +π/2, corner 0 lands to the upper right of the centre (5, 10).
    ExpectCorner(v[0], 5 + h, 10 - h, "corner 0");
    ExpectCorner(v[1], 5 + h, 10 + h, "corner 1");
    ExpectCorner(v[2], 5 - h, 10 + h, "corner 2");
    ExpectCorner(v[3], 5 - h, 10 - h, "corner 3");
    EXPECT_NEAR(std::hypot(v[1].x - v[0].x, v[1].y - v[0].y), 15.81f, 0.04f);

    // A quarter turn back: the same square, the corners one place on.
    draws.clear();
    engine->SetRotation(-3.14159265f / 2.0f);
    engine->DrawQuad(0, 0, 10, 20);
    engine->EndBatch();
    v = QuadVertices();
    // At -π/2, corner 0 lands where corner 2 landed at +π/2.
    ExpectCorner(v[0], 5 - h, 10 + h, "back corner 0");

    // No size: the corners meet at the centre, and nothing is NaN.
    draws.clear();
    engine->SetRotation(1.0f);
    // A zero width and height give a zero diagonal, so all four corners sit at (3, 4).
    engine->DrawQuad(3, 4, 0, 0);
    engine->EndBatch();
    for (const auto& c : QuadVertices())
        ExpectCorner(c, 3, 4, "empty quad");

    // Sides whose squares overflow a float have no diagonal to turn: nothing
    // is queued rather than corners that are not numbers.
    draws.clear();
    engine->SetRotation(3.14159265f / 4.0f);
    // 3e19 squared is 9e38, which is above the float maximum of about 3.4e38. The call still
    // returns true, but it queues nothing.
    EXPECT_TRUE(engine->DrawQuad(0, 0, 3e19f, 1));
    EXPECT_EQ(drusk::QueuedVertexCount(), 0);
    engine->EndBatch();
    EXPECT_TRUE(QuadVertices().empty());
}

TEST_F(DrawTest, ColourConversionTruncatesAndWraps) {
    struct Case {
        float r, g, b, a;
        uint32_t want;
    } cases[] = {
        {1, 0.5f, 0, 2, 0xFFFF7F00u},           // alpha clamped, green 127
        {2, 0, 0, 1, 0xFFFE0000u},              // red not clamped: 510 keeps its low byte
        {-0.5f, 0, 0, -1, 0x00810000u},         // -127 keeps its low byte; alpha clamped to 0
        {0.999f, 0.002f, 0, 0.5f, 0x7FFE0000u}, // truncated toward zero
        {1e20f, NAN, 0, 1, 0xFF000000u},        // beyond the int range: 0
    };
    // SetColor writes the same packed value to all four corners, so each corner is checked.
    for (const auto& c : cases) {
        engine->SetColor(c.r, c.g, c.b, c.a);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(drusk::CornerColor(k), c.want) << c.r << " " << c.g << " " << c.a;
    }
    // Blue 1 becomes 0xFF. Alpha 2 becomes 510, which keeps its low byte 0xFE, giving 0xFE0000FF.
    const float rgba[4] = {0, 0, 1, 2}; // SetColorV clamps nothing
    engine->SetColorV(rgba);
    EXPECT_EQ(drusk::CornerColor(3), 0xFE0000FFu);
    // Corner 1 becomes red. The two calls that follow use indices outside 0 to 3 and are ignored,
    // so corner 0 keeps the SetColorV value.
    engine->SetColorPoint(1, 1, 0, 0, 1);
    engine->SetColorPoint(4, 0, 1, 0, 1); // no such corner
    engine->SetColorPoint(-1, 0, 1, 0, 1);
    EXPECT_EQ(drusk::CornerColor(0), 0xFE0000FFu);
    EXPECT_EQ(drusk::CornerColor(1), 0xFFFF0000u);

    // Clear converts the same way, values without an int included (the
    // presented frame has no alpha).
    ASSERT_TRUE(engine->Clear(NAN, 1e20f, 2.0f, 1.0f));
    ASSERT_TRUE(plat::GfxPresent());
    std::vector<uint32_t> px;
    ASSERT_TRUE(plat::GfxReadFrontBuffer(px, nullptr, nullptr));
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(px[0], 0xFF0000FEu);
}

TEST_F(DrawTest, AtlasFramesAndSubRectangles) {
    // The lambda clears earlier records, draws one unit quad and returns the UV of the chosen
    // corner, so each call sees only the current atlas state.
    auto uvOf = [&](int corner) {
        draws.clear();
        engine->DrawQuad(0, 0, 1, 1);
        engine->EndBatch();
        auto v = QuadVertices();
        return std::pair<float, float>(v[corner].u, v[corner].v);
    };
    // In a 4 by 4 grid, cell 5 is column 1 and row 1 (5 % 4 and 5 / 4), so its UVs span 0.25 to
    // 0.5.
    engine->SetAtlasFrame(4, 5);
    EXPECT_EQ(uvOf(0), std::make_pair(0.25f, 0.25f));
    EXPECT_EQ(uvOf(2), std::make_pair(0.5f, 0.5f));
    // The arguments are grid 8, 2 cells wide, 1 cell high, starting at cell 3. That is column 3 of
    // row 0, so u runs from 3/8 = 0.375 to 5/8 = 0.625 and v from 0 to 1/8 = 0.125.
    engine->SetAtlasSubRect(8, 2, 1, 3);
    EXPECT_EQ(uvOf(0), std::make_pair(0.375f, 0.0f));
    EXPECT_EQ(uvOf(1), std::make_pair(0.625f, 0.0f));
    EXPECT_EQ(uvOf(2), std::make_pair(0.625f, 0.125f));
    EXPECT_EQ(uvOf(3), std::make_pair(0.375f, 0.125f));
    // Cell 255 of a 16 grid is column 15 and row 15, so the quad covers the last sixteenth on each
    // axis.
    engine->SetAtlasFrame(16, 255);
    EXPECT_EQ(uvOf(0), std::make_pair(15.0f / 16.0f, 15.0f / 16.0f));
    EXPECT_EQ(uvOf(2), std::make_pair(1.0f, 1.0f));

    // Grids without a table and cells outside the grid change nothing.
    const int bad[][2] = {{3, 0}, {0, 0}, {1, 0}, {17, 0}, {-2, 0}, {32, 0}, {4, 16}, {2, -1}, {8, 64}};
    for (const auto& b : bad) {
        engine->SetAtlasFrame(b[0], b[1]);
        engine->SetAtlasSubRect(b[0], 1, 1, b[1]);
    }
    EXPECT_EQ(uvOf(0), std::make_pair(15.0f / 16.0f, 15.0f / 16.0f));
}

TEST_F(DrawTest, SubmittedVerticesAreMovedTransformedAndRecoloured) {
    const ScreenVertex src[4] = {Vtx(1, 2, 0x11223344u, 0.1f, 0.2f), Vtx(3, 4), Vtx(5, 6), Vtx(7, 8)};
    const float offset[2] = {100, 200};
    // Applied to the first vertex, (1, 2) becomes (-2, 1), and adding the offset (100, 200) gives
    // (98, 201).
    float m[4] = {0, -1, 1, 0}; // (x, y) -> (-y, x)
    const uint32_t red = 0xFFFF0000u;

    // Without an open batch, the offset submission fails. SubmitQuadVertices returns nothing, so
    // the test checks the empty queue instead.
    EXPECT_FALSE(engine->SubmitVerticesOffset(src, 4, offset)); // needs an open batch
    engine->SubmitQuadVertices(src);
    EXPECT_EQ(drusk::QueuedVertexCount(), 0);

    ASSERT_TRUE(engine->BeginBatch());
    EXPECT_TRUE(engine->SubmitVerticesOffset(src, 4, offset));
    EXPECT_TRUE(engine->SubmitVerticesOffsetColor(src, 4, offset, &red));
    EXPECT_TRUE(engine->SubmitVerticesTransformed(src, 4, offset, m));
    engine->SubmitVerticesTransformedColor(src, 4, offset, m, &red);
    engine->SubmitQuadVertices(src);
    engine->EndBatch();
    auto v = QuadVertices();
    // There are five submissions of four vertices each. They land in order at 0, 4, 8, 12 and 16.
    ASSERT_EQ(v.size(), 20u);
    EXPECT_EQ(v[0].x, 101.0f);
    EXPECT_EQ(v[0].y, 202.0f);
    EXPECT_EQ(v[0].diffuse, 0x11223344u);
    EXPECT_EQ(v[0].u, 0.1f); // everything but position and colour is copied
    EXPECT_EQ(v[4].diffuse, red);
    EXPECT_EQ(v[4].v, 0.2f);
    EXPECT_EQ(v[8].x, 98.0f); // -2 + 100
    EXPECT_EQ(v[8].y, 201.0f);
    EXPECT_EQ(v[8].diffuse, 0x11223344u);
    EXPECT_EQ(v[12].x, 98.0f);
    EXPECT_EQ(v[12].diffuse, red);
    // SubmitQuadVertices copies the source positions unchanged.
    EXPECT_EQ(v[19].x, 7.0f);
    EXPECT_EQ(v[19].y, 8.0f);
}

TEST_F(DrawTest, BadVertexSubmissionsQueueNothing) {
    const ScreenVertex src[4] = {Vtx(1, 2), Vtx(3, 4), Vtx(5, 6), Vtx(7, 8)};
    std::vector<ScreenVertex> many(300, Vtx(1, 1));
    const float offset[2] = {0, 0};
    float m[4] = {1, 0, 0, 1};
    const uint32_t red = 0xFFFF0000u;
    ASSERT_TRUE(engine->BeginBatch());
    // A count of zero or below, and any count above the 256-vertex buffer, is rejected before
    // anything is copied.
    for (int count : {0, -1, -1000, 257, 300}) {
        EXPECT_FALSE(engine->SubmitVerticesOffset(many.data(), count, offset)) << count;
        EXPECT_FALSE(engine->SubmitVerticesTransformed(many.data(), count, offset, m)) << count;
    }
    EXPECT_FALSE(engine->SubmitVerticesOffset(nullptr, 4, offset));
    EXPECT_FALSE(engine->SubmitVerticesOffset(src, 4, nullptr));
    EXPECT_FALSE(engine->SubmitVerticesOffsetColor(src, 4, offset, nullptr));
    EXPECT_FALSE(engine->SubmitVerticesTransformed(src, 4, offset, nullptr));
    // These calls return nothing, so the queued count below shows whether they rejected the null
    // matrix, colour or source.
    engine->SubmitVerticesTransformedColor(src, 4, offset, nullptr, &red);
    engine->SubmitVerticesTransformedColor(src, 4, offset, m, nullptr);
    engine->SubmitQuadVertices(nullptr);
    EXPECT_FALSE(engine->SubmitVertex(nullptr));
    EXPECT_EQ(drusk::QueuedVertexCount(), 0);
    // 256 is the largest accepted count. It fills the buffer, so it is drawn at once.
    EXPECT_TRUE(engine->SubmitVerticesOffset(many.data(), 256, offset)); // exactly full: drawn at once
    EXPECT_EQ(drusk::QueuedVertexCount(), 0);
    engine->EndBatch();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices.size(), 256u);
}

TEST_F(DrawTest, VerticesThatDoNotFitFlushWhatIsQueuedFirst) {
    std::vector<ScreenVertex> block(250, Vtx(1, 1));
    std::vector<ScreenVertex> more(10, Vtx(2, 2));
    const float offset[2] = {0, 0};
    ASSERT_TRUE(engine->BeginBatch());
    // 250 vertices fit, and nothing is drawn yet.
    ASSERT_TRUE(engine->SubmitVerticesOffset(block.data(), 250, offset));
    EXPECT_TRUE(draws.empty());
    // 250 + 10 = 260 exceeds 256, so the 250 already queued are drawn first and the 10 new ones
    // start the next buffer.
    ASSERT_TRUE(engine->SubmitVerticesOffset(more.data(), 10, offset));
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices.size(), 250u);
    EXPECT_EQ(drusk::QueuedVertexCount(), 10);

    // Single vertices leave the count off the quad grid; a quad that would
    // run past the buffer's end goes into the next one.
    for (int i = 0; i < 244; ++i)
        ASSERT_TRUE(engine->SubmitVertex(&block[0]));
    // 10 + 244 = 254 leaves two free slots, which is not room for a 4-corner quad.
    EXPECT_EQ(drusk::QueuedVertexCount(), 254);
    // 254 + 4 = 258 exceeds 256, so the 254 are drawn first and the quad waits alone. By contrast,
    // at 252 queued a quad fits exactly and triggers the flush itself.
    ASSERT_TRUE(engine->DrawQuad(9, 9, 1, 1));
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].vertices.size(), 254u);
    EXPECT_EQ(drusk::QueuedVertexCount(), 4);
    engine->EndBatch();
    ASSERT_EQ(draws.size(), 3u);
    // The quad that was pushed into the new buffer is drawn by EndBatch, and it begins at x = 9.
    EXPECT_EQ(draws[2].vertices[0].x, 9.0f);
}

TEST_F(DrawTest, DrawQuadPointsUsesTheGivenCornersUnrotated) {
    // A rotation is set, yet the corners below come out exactly as given.
    engine->SetRotation(1.0f);
    engine->SetColor(0, 1, 0, 1);
    engine->DrawQuadPoints(1, 2, 3, 4, 5, 6, 7, 8);
    engine->EndBatch();
    auto v = QuadVertices();
    ASSERT_EQ(v.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        // The corners given are (1,2), (3,4), (5,6) and (7,8), which is x = 1 + 2k and y = 2 + 2k.
        EXPECT_EQ(v[k].x, float(1 + 2 * k));
        EXPECT_EQ(v[k].y, float(2 + 2 * k));
        EXPECT_EQ(v[k].diffuse, 0xFF00FF00u);
    }
}

class LockFailTest : public DrawTest {
    // SetUp passes this fault string to the null backends.
    const char* Faults() override { return "lockfail=2"; }
};

// The second lock (after the first flush) fails: the device counts as lost,
// nothing more is queued or written past the buffer, and scenes stay paired.
TEST_F(LockFailTest, FailedRelockLosesTheDeviceAndQueuesNothingMore) {
    ASSERT_TRUE(engine->BeginBatch());
    for (int i = 0; i < 64; ++i)
        engine->DrawQuad(0, 0, 1, 1);
    // The 64th quad fills the buffer and is drawn. The relock that follows is the one that fails.
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_FALSE(drusk::IsDeviceReady());
    EXPECT_FALSE(engine->DrawQuad(0, 0, 1, 1));
    std::vector<ScreenVertex> block(8, Vtx(1, 1));
    const float offset[2] = {0, 0};
    EXPECT_FALSE(engine->SubmitVerticesOffset(block.data(), 8, offset));
    // EndBatch still succeeds and ends the scene, but it draws nothing further.
    EXPECT_TRUE(engine->EndBatch());
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_EQ(plat::GfxGetStats().scenesBegun, plat::GfxGetStats().scenesEnded);
}

class FirstLockFailTest : public DrawTest {
    const char* Faults() override { return "lockfail=1"; }
};

TEST_F(FirstLockFailTest, BeginBatchFailsWhenTheBufferCannotBeLocked) {
    // The first lock happens in BeginBatch, so the batch never opens and the scene it began is
    // ended again.
    EXPECT_FALSE(engine->BeginBatch());
    EXPECT_FALSE(drusk::InBatch());
    EXPECT_FALSE(drusk::IsDeviceReady());
    EXPECT_EQ(plat::GfxGetStats().scenesBegun, plat::GfxGetStats().scenesEnded);
}

} // namespace
