// Text in the built-in font: layout, the special characters and the font
// image itself.
#include "draw_fixture.h"

#include "engine/eng_text.h"

namespace {

using drawtest::DrawTest;

// One drawn quad reduced to its top-left corner, its width, and the texture coordinate that
// identifies its cell.
struct Glyph {
    float x, y, size;
    float u, v; // top-left texture coordinate: which cell
};

// Takes the vertices four at a time, one quad per glyph; the i + 3 bound skips a trailing partial
// group. Width is vertex 1's x minus vertex 0's x.
std::vector<Glyph> Glyphs(const std::vector<ScreenVertex>& v) {
    std::vector<Glyph> out;
    for (size_t i = 0; i + 3 < v.size(); i += 4)
        out.push_back({v[i].x, v[i].y, v[i + 1].x - v[i].x, v[i].u, v[i].v});
    return out;
}

// Top-left texture coordinate of character c's cell.
float CellU(unsigned char c) {
    // The font texture is a 16 by 16 grid of cells indexed by byte value: column c % 16, row c /
    // 16. For 'A' (65) that is column 1, row 4, so u = 0.0625 and v = 0.25.
    return float(c % 16) / 16.0f;
}
float CellV(unsigned char c) {
    return float(c / 16) / 16.0f;
}

// Clears the recorded draws first, so the glyphs returned come only from this DrawText call.
class TextTest : public DrawTest {
  protected:
    std::vector<Glyph> Draw(float x, float y, const char* text) {
        draws.clear();
        engine->DrawText(x, y, text);
        return Glyphs(QuadVertices());
    }
};

// At scale 1 the pen advances 16 before each character, so the first glyph sits at x + 16. Every
// glyph is placed 1 below y and is 32 wide.
TEST_F(TextTest, GlyphsAdvanceBeforeEachCharacter) {
    auto g = Draw(0, 0, "AB");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].x, 16.0f);
    EXPECT_EQ(g[1].x, 32.0f);
    for (const auto& q : g) {
        EXPECT_EQ(q.y, 1.0f);
        EXPECT_EQ(q.size, 32.0f);
    }
    EXPECT_EQ(g[0].u, CellU('A'));
    EXPECT_EQ(g[0].v, CellV('A'));
    EXPECT_EQ(g[1].u, CellU('B'));
    // A glyph covers one cell: 1/16 of the texture each way.
    auto v = QuadVertices();
    EXPECT_EQ(v[2].u, CellU('A') + 1.0f / 16.0f);
    EXPECT_EQ(v[2].v, CellV('A') + 1.0f / 16.0f);
    EXPECT_FALSE(drusk::InBatch());
}

// A newline returns to x = 10, so 'b' lands at 10 + 16 = 26. It moves down one 28-unit line: 10 +
// 28 + 1 = 39.
TEST_F(TextTest, LineBreaksReturnToTheStartingX) {
    auto g = Draw(10, 10, "a\nb");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[1].x, 26.0f);
    EXPECT_EQ(g[1].y, 39.0f);
    EXPECT_EQ(g[1].u, CellU('b'));
}

// Scale 2 doubles the glyph size to 64, the advance to 32 and the line height to 56. The +1 glyph
// offset and the -6 offset of the ring's dot stay unscaled. The marked letter adds two glyphs,
// making five.
TEST_F(TextTest, ScaleGrowsGlyphsAdvanceAndLinesButNotTheOffsets) {
    engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(2.0f));
    auto g = Draw(0, 0, "ab\nc\xE5");
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[0].size, 64.0f);
    EXPECT_EQ(g[0].x, 32.0f);
    EXPECT_EQ(g[1].x, 64.0f);
    EXPECT_EQ(g[2].x, 32.0f);
    EXPECT_EQ(g[2].y, 57.0f); // 56 + 1
    EXPECT_EQ(g[4].y, 50.0f); // the ring's dot: 56 - 6
}

// Each entry gives the expected x, y and cell per glyph. 0xA7 advances nothing and puts the next
// letter at the previous glyph's position, which is x = 0 at the start. A mark is drawn at its
// base letter's x, and the following letter advances normally.
TEST_F(TextTest, SpecialCharacters) {
    struct Expect {
        float x, y;
        unsigned char cell;
    };
    struct Case {
        const char* text;
        std::vector<Expect> glyphs;
    } cases[] = {
        // Overprint: the letter after 0xA7 lands on the glyph before it.
        {"x\xA7y", {{16, 1, 'x'}, {16, 1, 'y'}}},
        {"\xA7y", {{0, 1, 'y'}}},
        // Letters with marks are built from two glyphs at one position.
        {"\xE4", {{16, 1, 'a'}, {16, 0, '"'}}},
        {"\xF6", {{16, 1, 'o'}, {16, 0, '"'}}},
        {"\xE5", {{16, 1, 'a'}, {16, -6, '.'}}},
        {"\xE4z", {{16, 1, 'a'}, {16, 0, '"'}, {32, 1, 'z'}}},
        // Every other byte is its own cell.
        {"\x01\xFF", {{16, 1, 0x01}, {32, 1, 0xFF}}},
    };
    for (const auto& c : cases) {
        auto g = Draw(0, 0, c.text);
        ASSERT_EQ(g.size(), c.glyphs.size()) << c.text;
        for (size_t i = 0; i < g.size(); ++i) {
            EXPECT_EQ(g[i].x, c.glyphs[i].x) << c.text << " glyph " << i;
            EXPECT_EQ(g[i].y, c.glyphs[i].y) << c.text << " glyph " << i;
            EXPECT_EQ(g[i].u, CellU(c.glyphs[i].cell)) << c.text << " glyph " << i;
            EXPECT_EQ(g[i].v, CellV(c.glyphs[i].cell)) << c.text << " glyph " << i;
        }
    }
}

// A quad drawn after the text comes out unrotated, with vertex 1 at (8, 0), and still uses the 'Q'
// cell. So the text leaves rotation at zero and the last glyph's texture region selected.
TEST_F(TextTest, TextLeavesRotationOffAndTheLastGlyphSelected) {
    engine->SetRotation(1.0f);
    engine->DrawText(0, 0, "Q");
    draws.clear();
    engine->DrawQuad(0, 0, 8, 8);
    engine->EndBatch();
    auto v = QuadVertices();
    EXPECT_EQ(v[1].x, 8.0f);
    EXPECT_EQ(v[1].y, 0.0f);
    EXPECT_EQ(v[0].u, CellU('Q'));
    EXPECT_EQ(v[0].v, CellV('Q'));
}

// With the keep option set, stage 0 keeps the texture the caller bound. Without it, DrawText binds
// the font texture.
TEST_F(TextTest, FontTextureIsBoundUnlessKept) {
    plat::GfxTexture* other = plat::GfxCreateTexture(8, 8, plat::FMT_A8R8G8B8, false);
    ASSERT_NE(other, nullptr);
    plat::GfxSetTexture(0, other);
    engine->SetConfigVar(ECFG_TEXT_KEEP_TEXTURE, CV_Bool(true));
    engine->DrawText(0, 0, "k");
    EXPECT_EQ(plat::GfxGetTexture(0), other);
    engine->SetConfigVar(ECFG_TEXT_KEEP_TEXTURE, CV_Bool(false));
    engine->DrawText(0, 0, "k");
    EXPECT_EQ(plat::GfxGetTexture(0), drusk::FontTexture());
    EXPECT_NE(plat::GfxGetTexture(0), other);
    plat::GfxReleaseTexture(other);
}

// Null text, any text while drawing is suppressed, and an empty string all record no draw and
// leave no batch open.
TEST_F(TextTest, NothingForNullTextOrWhileSuppressed) {
    engine->DrawText(0, 0, nullptr);
    engine->DrawTextF(0, 0, nullptr);
    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(true));
    engine->DrawText(0, 0, "hidden");
    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(false));
    engine->DrawText(0, 0, "");
    EXPECT_TRUE(draws.empty());
    EXPECT_FALSE(drusk::InBatch());
}

// "%d-%s" formats to "42-x", four glyphs. 600 characters are cut to 511 glyphs. A "%n%s" passed as
// an argument is drawn as four literal characters.
TEST_F(TextTest, FormattedTextIsCutAt511Characters) {
    engine->DrawTextF(0, 0, "%d-%s", 42, "x");
    auto g = Glyphs(QuadVertices());
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].u, CellU('4'));
    EXPECT_EQ(g[2].u, CellU('-'));

    draws.clear();
    std::string longText(600, 'm');
    engine->DrawTextF(0, 0, "%s", longText.c_str());
    EXPECT_EQ(QuadVertices().size(), 511u * 4u);
    // A format's own text is only formatted, never read as a format again.
    draws.clear();
    engine->DrawTextF(0, 0, "%s", "%n%s");
    EXPECT_EQ(QuadVertices().size(), 4u * 4u);
}

// The image is 16 columns of 32-pixel cells by 16 rows of 31-pixel cells, giving 512 by 496. Every
// pixel is white, and a pixel counts as ink when its alpha is at least 128.
TEST(BuiltinFont, ImageIsWhiteGlyphsInSixteenBySixteenCells) {
    plat::Image img;
    ASSERT_TRUE(drusk::BuiltinFontImage(img));
    ASSERT_EQ(img.width, 512);
    ASSERT_EQ(img.height, 496);
    ASSERT_EQ(img.argb.size(), 512u * 496u);
    auto inkInCell = [&](int c) {
        int ink = 0;
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 32; ++x) {
                // The cell's row starts at (c / 16) * 31 and its column at (c % 16) * 32, with a
                // stride of 512 pixels per image row.
                uint32_t px = img.argb[size_t((c / 16) * 31 + y) * 512 + (c % 16) * 32 + x];
                EXPECT_EQ(px & 0x00FFFFFFu, 0x00FFFFFFu);
                if ((px >> 24) >= 128) ++ink;
            }
        return ink;
    };
    EXPECT_EQ(inkInCell(' '), 0);
    EXPECT_EQ(inkInCell(0), 0);
    EXPECT_EQ(inkInCell('\n'), 0);
    for (int c : std::initializer_list<int>{'A', 'a', 'M', '0', '#', '"', '.', 0xE4, 0xF6, 0xE5, 0x80})
        EXPECT_GT(inkInCell(c), 4) << "cell " << c;
    EXPECT_GT(inkInCell('M'), inkInCell('.'));
    EXPECT_GT(inkInCell('W'), inkInCell('i'));
}

} // namespace
