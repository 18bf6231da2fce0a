// Text in the small font: widths from the archive, the DRUSK_Font2 texture,
// layout, point filtering and measuring.
#include "draw_fixture.h"

#include "engine/eng_archive.h"
#include "engine/eng_text.h"
#include "engine/eng_texture.h"
#include "formats/paq.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

// Unloads the archive and deletes its temporary file before the base fixture tears down.
class SmallTextTest : public drawtest::DrawTest {
  protected:
    void TearDown() override {
        drusk::ArchiveUnload();
        if (!archivePath.empty()) std::remove(archivePath.c_str());
        DrawTest::TearDown();
    }

    // Loads an archive whose width table has `size` bytes: 'a' 5, 'b' 6, 'c' 7.
    void LoadWidths(size_t size = 256) {
        // Entries beyond the table size are skipped, so a short table lacks them. The archive gets
        // a second entry alongside the width table, and its file name includes the process id to
        // stay unique.
        std::vector<uint8_t> widths(size, 0);
        const std::pair<unsigned char, uint8_t> set[] = {{'a', 5}, {'b', 6}, {'c', 7}, {0xFF, 9}};
        for (auto [c, w] : set)
            if (c < size) widths[c] = w;
        formats::PaqWriter paq;
        paq.Add("load\\other.dat", "xyz", 3);
        paq.Add("load\\smallFnt.dat", widths.data(), widths.size());
        archivePath = ::testing::TempDir() + "smallfont_" + std::to_string(getpid()) + ".paq";
        std::ofstream(archivePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(paq.Bytes().data()), std::streamsize(paq.Bytes().size()));
        ASSERT_TRUE(drusk::ArchiveLoad(archivePath.c_str()));
        drusk::LoadSmallFontWidths();
    }
    // Small text is drawn only once a texture with this name exists. Its 256 pixels give 16 texels
    // per cell.
    void LoadFontTexture() {
        ASSERT_TRUE(drusk::CreateRenderTexture("DRUSK_Font2", 256, 256));
        fontIndex = drusk::GetTextureIndex("DRUSK_Font2");
    }

    std::string archivePath;
    int fontIndex = -1;
};

// Without the texture the call returns false, draws nothing and opens no batch. The texture is
// looked up again on each call, so creating it later works, and the three glyphs then go out as
// one draw.
TEST_F(SmallTextTest, NeedsTheFontTextureAndLooksForItAgain) {
    LoadWidths();
    EXPECT_FALSE(engine->DrawTextSmall(0, 0, "abc"));
    EXPECT_TRUE(draws.empty());
    EXPECT_FALSE(drusk::InBatch());
    LoadFontTexture();
    EXPECT_TRUE(engine->DrawTextSmall(0, 0, "abc"));
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, drusk::GetTextureSlot(fontIndex)->texture);
}

// 10.7 and 5.9 are cut to 10 and 5, and the pen advances by each character's width: 'a' is 5 wide,
// so 'b' is at 15. A newline returns to x = 10 and moves down 16 to y = 21.
TEST_F(SmallTextTest, LayoutStartsAtWholePixelsAndAdvancesByWidth) {
    LoadWidths();
    LoadFontTexture();
    ASSERT_TRUE(engine->DrawTextSmall(10.7f, 5.9f, "ab\nc"));
    auto v = QuadVertices();
    ASSERT_EQ(v.size(), 12u);
    struct Expect {
        float x, y, w;
        unsigned char c;
    } want[] = {{10, 5, 5, 'a'}, {15, 5, 6, 'b'}, {10, 21, 7, 'c'}};
    for (int i = 0; i < 3; ++i) {
        const ScreenVertex* q = &v[i * 4];
        const float u = float(want[i].c % 16) / 16.0f, cv = float(want[i].c / 16) / 16.0f;
        EXPECT_EQ(q[0].x, want[i].x) << i;
        EXPECT_EQ(q[0].y, want[i].y) << i;
        EXPECT_EQ(q[2].x - q[0].x, want[i].w) << i;
        EXPECT_EQ(q[2].y - q[0].y, 16.0f) << i;
        // The glyph's texels: from half a texel in, as wide as the glyph.
        EXPECT_EQ(q[0].u, u + 1.0f / 512.0f) << i;
        EXPECT_EQ(q[0].v, cv + 1.0f / 512.0f) << i;
        EXPECT_EQ(q[2].u, u + want[i].w / 256.0f) << i;
        EXPECT_EQ(q[2].v, cv + 1.0f / 16.0f) << i;
    }
    // Negative positions are cut toward zero too.
    draws.clear();
    // Positions are cut toward zero, not floored: -3.6 becomes -3 and -0.5 becomes 0.
    ASSERT_TRUE(engine->DrawTextSmall(-3.6f, -0.5f, "a"));
    EXPECT_EQ(QuadVertices()[0].x, -3.0f);
    EXPECT_EQ(QuadVertices()[0].y, 0.0f);
}

// The glyphs are drawn with point filtering. Afterwards the configured filter (2) is unchanged and
// the stage state is back to linear.
TEST_F(SmallTextTest, DrawsWithPointFilteringAndPutsTheFilterBack) {
    LoadWidths();
    LoadFontTexture();
    engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
    ASSERT_TRUE(engine->DrawTextSmall(0, 0, "a"));
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].minFilter, uint32_t(plat::TEXF_POINT));
    EXPECT_EQ(engine->GetConfigVar(ECFG_TEXTURE_FILTER).x.i, 2);
    EXPECT_EQ(plat::GfxGetStageState(0, plat::TSS_MINFILTER), uint32_t(plat::TEXF_LINEAR));
    EXPECT_FALSE(drusk::InBatch());
}

// The result is the width of the widest line. "abc" is 5 + 6 + 7 = 18. Characters with no width,
// an empty string, null and bare newlines all measure 0, and 0xFF measures 9.
TEST_F(SmallTextTest, MeasureIsTheWidestLine) {
    LoadWidths();
    struct Case {
        const char* text;
        int width;
    } cases[] = {{"ab\nabc", 18}, {"abc\nab", 18}, {"", 0},    {nullptr, 0},
                 {"\n\n", 0},     {"zz", 0},       {"\xFF", 9}};
    for (const auto& c : cases)
        EXPECT_EQ(engine->MeasureTextSmall(c.text), c.width) << (c.text ? c.text : "null");
}

// With no archive every width is 0. Loading widths from an archive that has no entry of that name
// leaves them at 0, so the widths from the earlier archive do not survive.
TEST_F(SmallTextTest, WidthsAreZeroWithoutTheArchiveEntry) {
    EXPECT_EQ(engine->MeasureTextSmall("abc"), 0);
    LoadWidths();
    ASSERT_EQ(engine->MeasureTextSmall("abc"), 18);
    drusk::ArchiveUnload();
    std::remove(archivePath.c_str());
    formats::PaqWriter paq; // a later archive without the entry: no widths
    paq.Add("load\\smallFnt.txt", "\x05\x05", 2);
    archivePath = ::testing::TempDir() + "nofont_" + std::to_string(getpid()) + ".paq";
    std::ofstream(archivePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(paq.Bytes().data()), std::streamsize(paq.Bytes().size()));
    ASSERT_TRUE(drusk::ArchiveLoad(archivePath.c_str()));
    drusk::LoadSmallFontWidths();
    EXPECT_EQ(engine->MeasureTextSmall("abc"), 0);
}

TEST_F(SmallTextTest, ShortWidthTableFillsOnlyWhatItHas) {
    // A 98-byte table covers indices 0 to 97, so only 'a' gets a width.
    LoadWidths(98); // 'a' (97) is inside, 'b' (98), 'c' and 0xFF are not
    EXPECT_EQ(engine->MeasureTextSmall("a"), 5);
    EXPECT_EQ(engine->MeasureTextSmall("bc\xFF"), 0);
}

// Null text returns false. While drawing is suppressed, DrawTextSmall returns true and the
// formatted variant runs, yet neither records a draw.
TEST_F(SmallTextTest, NothingWhileSuppressedOrForNullText) {
    LoadWidths();
    LoadFontTexture();
    EXPECT_FALSE(engine->DrawTextSmall(0, 0, nullptr));
    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(true));
    EXPECT_TRUE(engine->DrawTextSmall(0, 0, "abc"));
    engine->DrawTextSmallF(0, 0, "%d", 5);
    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(false));
    EXPECT_TRUE(draws.empty());
}

// The formatted text is "abc", so the third glyph sits at 5 + 6 = 11.
TEST_F(SmallTextTest, FormattedSmallText) {
    LoadWidths();
    LoadFontTexture();
    engine->DrawTextSmallF(0, 0, "%s%c", "ab", 'c');
    auto v = QuadVertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[8].x, 11.0f);
}

} // namespace
