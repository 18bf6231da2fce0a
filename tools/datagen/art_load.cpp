// Loading screen, splash, the small font and the small sprites of the
// "load" folder.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "tools/western_charset.h"
#include "formats/asset_names.h"

namespace datagen {

namespace {

// The small font is rendered at 11 pixels. Glyph rows are placed relative to a baseline 12 pixels
// below the top of each 16-pixel cell.
constexpr float kSmallFontSize = 11.0f;
constexpr int kSmallBaseline = 12;

} // namespace

// Lays the 256 character codes out as a 16 x 16 grid of 16-pixel cells, so the image must be at
// least 256 x 256. It fills widths[c] for every code, and a code with no code point is left with
// width 0 and an empty cell.
void MakeSmallFont(const Font& font, Canvas& image, uint8_t widths[256]) {
    for (int c = 0; c < 256; ++c) {
        widths[c] = 0;
        const int cp = charset::CodePoint(c);
        if (cp == 0) continue;
        const Font::Glyph g = font.Render(cp, kSmallFontSize);
        // The glyph starts at its cell's left edge; the width covers both its
        // advance and its ink, within the 16-pixel cell.
        const int pen = std::max(0, -g.x0);
        int w = int(std::lround(g.advance));
        // A glyph with no ink, such as a space, keeps just its rounded advance.
        if (g.w > 0) w = std::max(w, pen + g.x0 + g.w);
        w = std::min(w, 16);
        widths[c] = uint8_t(w);
        const int cellX = (c % 16) * 16, cellY = (c / 16) * 16;
        for (int gy = 0; gy < g.h; ++gy)
            for (int gx = 0; gx < g.w; ++gx) {
                const int x = pen + g.x0 + gx, y = kSmallBaseline + g.y0 + gy;
                // Ink beyond the stored width is dropped, so the clamp to 16 also clips wide
                // glyphs. A glyph that extends above or below the cell is cut off too.
                if (x < 0 || x >= w || y < 0 || y >= 16) continue;
                const float a = float(g.alpha[size_t(gy) * g.w + gx]) / 255.0f;
                // Only covered pixels are written, in white, so the cell stays clear elsewhere.
                if (a > 0) image.At(cellX + x, cellY + y) = {1, 1, 1, a};
            }
    }
}

// The fill is inset 2 pixels inside the border, and its corner radius shrinks by the same 2
// pixels, never below 0, so both outlines keep the same curve.
void Plate(Canvas& c, float x, float y, float w, float h, Rgba fill, Rgba border, float radius) {
    c.Rect(x, y, w, h, border, radius);
    c.Rect(x + 2, y + 2, w - 4, h - 4, fill, std::max(0.0f, radius - 2));
    // A light top edge and a dark bottom edge give the plate some depth.
    c.Rect(x + 3, y + 2, w - 6, 1.5f, Mix(fill, Hex(0xFFFFFF), 0.35f));
    c.Rect(x + 3, y + h - 3.5f, w - 6, 1.5f, Mix(fill, Hex(0x000000), 0.4f));
}

// FitText chooses a size no larger than maxSize that fits the text within the given width. The
// text is centred on (cx, cy) with a nearly opaque black outline.
void Caption(Canvas& c, const Font& font, const char* text, float cx, float cy, float maxSize, float width,
             Rgba colour, float outline) {
    const float size = FitText(font, text, maxSize, width);
    DrawText(c, font, size, cx, cy, text, colour, ALIGN_CENTRE, outline, Hex(0x000000, 0.9f));
}

bool MakeLoadArt(DataSet& set, const Fonts& fonts) {
    bool ok = true;
    {
        Canvas img(256, 256, {1, 1, 1, 0});
        uint8_t widths[256];
        MakeSmallFont(fonts.regular, img, widths);
        ok &= set.AddImage("load\\smallWhite.tga", img);
        // The widths are stored as 256 bytes indexed by character code, the same index that places
        // each glyph's cell.
        set.AddTexture(formats::kSmallFontWidths, Bytes(widths, widths + 256));
    }
    {
        // Swirling background colours.
        Canvas c(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const float fx = float(x) / 256 * 2 * kPi, fy = float(y) / 256 * 2 * kPi;
                // Each sine lies in -1..1, so their sum lies in -3..3, and dividing by 6 and
                // adding 0.5 maps it to 0..1 for Mix. The whole-number frequencies (2, 3 and 2
                // cycles) make the pattern repeat across 256 pixels.
                const float v = (std::sin(fx * 2) + std::sin(fy * 3) + std::sin((fx + fy) * 2)) / 6 + 0.5f;
                c.At(x, y) = Mix(Hex(0x101848), Hex(0x7040C0), v);
            }
        Caption(c, fonts.bold, "backplasma", 128, 128, 28, 220, Hex(0xFFFFFF));
        ok &= set.AddImage("load\\backplasma.jpg", c);
    }
    {
        Canvas c(256, 256, Hex(0x303030));
        // These are grid lines every 32 pixels, eight in each direction.
        for (int i = 0; i < 256; i += 32) {
            c.Rect(float(i), 0, 1, 256, Hex(0x505050));
            c.Rect(0, float(i), 256, 1, Hex(0x505050));
        }
        Caption(c, fonts.bold, "mockup", 128, 128, 36, 220, Hex(0xE0E0E0));
        ok &= set.AddImage("load\\mockup.jaz", c);
    }
    {
        Canvas c(256, 128, Hex(0x000000));
        Plate(c, 150, 8, 98, 112, Hex(0xF0F0F0), Hex(0x202020), 6);
        // An outline of 0 draws the black text on the white plate without an edge.
        Caption(c, fonts.bold, "M", 199, 50, 56, 80, Hex(0x000000), 0);
        Caption(c, fonts.bold, "MATURE 17+", 199, 102, 14, 90, Hex(0x000000), 0);
        Caption(c, fonts.regular, "Blood and gore", 72, 52, 14, 130, Hex(0xC0C0C0), 0);
        Caption(c, fonts.regular, "Violence", 72, 74, 14, 130, Hex(0xC0C0C0), 0);
        ok &= set.AddImage("load\\esrb_mature.jpg", c);
    }
    {
        Canvas c(128, 32, Hex(0x000000));
        Caption(c, fonts.bold, "Loading...", 64, 16, 20, 120, Hex(0x95AFC6), 0);
        ok &= set.AddImage("load\\loading.jpg", c);
    }
    {
        Canvas c(512, 64, {1, 1, 1, 0});
        c.Rect(8, 50, 496, 4, Hex(0xB02020, 0.9f), 2);
        DrawText(c, fonts.bold, 54, 256, 28, "TORVASH", Hex(0xE8E0D0), ALIGN_CENTRE, 3, Hex(0x401010, 0.95f));
        ok &= set.AddImage("load\\logo_torvash.tga", c);
    }
    {
        Canvas c(512, 128, Hex(0x000000));
        c.Glow(256, 64, 200, Hex(0x203060, 0.8f), 1.5f);
        DrawText(c, fonts.bold, 60, 256, 54, "OSTREL", Hex(0xF0F0F0), ALIGN_CENTRE, 2, Hex(0x203060));
        DrawText(c, fonts.regular, 20, 256, 100, "entertainment", Hex(0xA0B8E0), ALIGN_CENTRE);
        ok &= set.AddImage("load\\splashostrel.jpg", c);
    }
    {
        // Direction marker: an arrow pointing up (heading 0).
        Canvas c(32, 32, {1, 1, 1, 0});
        c.Poly({{16, 2}, {28, 16}, {20, 16}, {20, 29}, {12, 29}, {12, 16}, {4, 16}}, Hex(0xFFFFFF));
        ok &= set.AddImage("load\\arrow.tga", c);
    }
    {
        // Bullet head: a bright round slug.
        Canvas c(16, 16, {1, 1, 1, 0});
        c.Glow(8, 8, 8, Hex(0xFFF0C0, 0.7f), 1.5f);
        c.Circle(8, 8, 4.5f, Hex(0xFFFFFF));
        ok &= set.AddImage("load\\bullet16.tga", c);
    }
    {
        // Trail: white, bright along the middle row and fading to both
        // edges, so any strip across it looks like a line.
        Canvas c(64, 32, {1, 1, 1, 0});
        for (int y = 0; y < 32; ++y) {
            // The value t peaks between rows 15 and 16 and falls towards the edges. For example, y
            // = 0 gives 1 - |0.5/16 - 1|, about 0.03, while y = 15 gives about 0.97. The power of
            // 1.5 then narrows the bright core.
            const float t = 1.0f - std::fabs((float(y) + 0.5f) / 16.0f - 1.0f);
            for (int x = 0; x < 64; ++x)
                c.At(x, y) = {1, 1, 1, std::pow(t, 1.5f)};
        }
        ok &= set.AddImage("load\\bulletTrail.tga", c);
    }
    // Every image is still attempted after a failure, since each AddImage result is combined into
    // ok with &=.
    return ok;
}

} // namespace datagen
