/*
 * Paints into a grid of straight-alpha float pixels and packs it into an image, with text drawn
 * through stb_truetype. Every shape is a signed distance lambda handed to Fill, which walks the
 * pixels of the shape's transformed bounding box, maps each pixel centre back to local units
 * through the inverse of the current transform, and blends with coverage taken from the distance.
 * Translate, Rotate and Scale change that transform, so they must come before the shape calls they
 * are meant to affect. Text does not use the transform: DrawText builds a coverage mask from Font
 * glyphs, widens it for the outline, and blends the outline and then the lettering.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace datagen {

namespace {

// Clamps to [0, 1]. It is used for coverage, for colour channels and for alpha.
float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Views the bytes that Load sized to stbtt_fontinfo as that struct. It is valid only after Load
// has assigned info_.
const stbtt_fontinfo* Info(const std::vector<unsigned char>& storage) {
    return reinterpret_cast<const stbtt_fontinfo*>(storage.data());
}

} // namespace

// Linear interpolation of all four channels, with no clamp: t = 0 gives x, t = 1 gives y, and t =
// 0.35 moves 35% of the way.
Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Each channel is clamped, so k > 1 brightens a colour without going past 1.
Rgba Shade(Rgba c, float k) {
    return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a};
}

// A 32-bit hash: each byte is XORed in and the value is then multiplied, wrapping modulo 2^32. The
// same text always gives the same value.
uint32_t HashName(const char* text) {
    uint32_t h = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        h = (h ^ *p) * 16777619u;
    return h;
}

// The size is computed as a size_t product, so large dimensions do not overflow int before the
// allocation.
Canvas::Canvas(int width, int height, Rgba fill)
    : w_(width), h_(height), px_(size_t(width) * size_t(height), fill) {}

void Canvas::ResetTransform() {
    a_ = d_ = scale_ = 1;
    b_ = c_ = tx_ = ty_ = 0;
}

void Canvas::SetTransform(const Xform& x) {
    a_ = x.a;
    b_ = x.b;
    c_ = x.c;
    d_ = x.d;
    tx_ = x.tx;
    ty_ = x.ty;
    scale_ = x.scale;
}

void Canvas::Translate(float x, float y) {
    // The offset passes through the current linear part. After a Rotate or Scale, a translate
    // moves along the turned or scaled axes.
    tx_ += a_ * x + b_ * y;
    ty_ += c_ * x + d_ * y;
}

void Canvas::Rotate(float r) {
    // Positive angles turn clockwise on the y-down canvas.
    const float cs = std::cos(r), sn = std::sin(r);
    // Right-multiplies the matrix by the rotation, so the rotation acts on the local point before
    // the earlier calls do. scale_ is left alone because a rotation keeps lengths.
    const float a = a_ * cs + b_ * sn, b = -a_ * sn + b_ * cs;
    const float c = c_ * cs + d_ * sn, d = -c_ * sn + d_ * cs;
    a_ = a;
    b_ = b;
    c_ = c;
    d_ = d;
}

void Canvas::Scale(float s) {
    // scale_ holds the uniform factor that Fill and Glow use to turn local distances into pixels.
    a_ *= s;
    b_ *= s;
    c_ *= s;
    d_ *= s;
    scale_ *= s;
}

Vec Canvas::Apply(Vec l) const {
    return {a_ * l.x + b_ * l.y + tx_, c_ * l.x + d_ * l.y + ty_};
}

// Straight-alpha source-over. Over an opaque pixel with sa = 0.5: da = 0.5, oa = 1, and the colour
// ends up halfway. Over a clear pixel da = 0, so the colour becomes c exactly and the alpha
// becomes sa. Coordinates off the canvas are ignored.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float sa = Clamp01(c.a * coverage);
    // Returning here also keeps oa above zero for the divisions below.
    if (sa <= 0) return;
    Rgba& d = At(x, y);
    const float da = d.a * (1 - sa);
    const float oa = sa + da;
    d.r = (c.r * sa + d.r * da) / oa;
    d.g = (c.g * sa + d.g * da) / oa;
    d.b = (c.b * sa + d.b * da) / oa;
    d.a = oa;
}

void Canvas::Fill(float x0, float y0, float x1, float y1, const Sdf& sdf, Rgba c) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // The four corners are transformed, so a rotated box still gets an enclosing pixel range.
    for (Vec corner : {Vec{x0, y0}, Vec{x1, y0}, Vec{x1, y1}, Vec{x0, y1}}) {
        const Vec p = Apply(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The range grows by one pixel on each side for the antialiasing ramp and is then clipped to
    // the canvas.
    const int px0 = std::max(0, int(std::floor(minX)) - 1), py0 = std::max(0, int(std::floor(minY)) - 1);
    const int px1 = std::min(w_ - 1, int(std::ceil(maxX)) + 1),
              py1 = std::min(h_ - 1, int(std::ceil(maxY)) + 1);
    const float det = a_ * d_ - b_ * c_;
    // A singular transform has no inverse, so nothing is drawn.
    if (det == 0) return;
    const float ia = d_ / det, ib = -b_ / det, ic = -c_ / det, id = a_ / det;
    for (int y = py0; y <= py1; ++y)
        for (int x = px0; x <= px1; ++x) {
            // Takes the pixel centre, removes the offset, and maps it back to local units through
            // the inverse matrix.
            const float qx = float(x) + 0.5f - tx_, qy = float(y) + 0.5f - ty_;
            const float lx = ia * qx + ib * qy, ly = ic * qx + id * qy;
            const float dist = sdf(lx, ly) * scale_;
            // Coverage ramps over one pixel. A distance of -0.5 or less gives full coverage, 0 (on
            // the edge) gives half, and +0.5 or more gives none.
            const float cov = Clamp01(0.5f - dist);
            if (cov > 0) Blend(x, y, c, cov);
        }
}

void Canvas::Circle(float cx, float cy, float r, Rgba c) {
    Fill(
        cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return Length(x - cx, y - cy) - r; }, c);
}

void Canvas::Ring(float cx, float cy, float r, float hw, Rgba c) {
    // The bounds use the outer radius, r + hw. The distance describes a band of half-width hw
    // centred on radius r.
    const float o = r + hw;
    Fill(
        cx - o, cy - o, cx + o, cy + o,
        [=](float x, float y) { return std::fabs(Length(x - cx, y - cy) - r) - hw; }, c);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    // This is an approximate distance: the normalised radius minus 1, times the smaller radius. It
    // is exact along the short axis but shrinks along the long one. With rx = 4 and ry = 2, one
    // unit past the long end gives 0.5, so that edge is softer.
    const float m = std::min(rx, ry);
    Fill(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float x, float y) { return (Length((x - cx) / rx, (y - cy) / ry) - 1.0f) * m; }, c);
}

void Canvas::Box(float cx, float cy, float hw, float hh, float radius, Rgba c) {
    // The radius is capped at the smaller half-size. A square with radius equal to its half-size
    // comes out as a circle.
    radius = std::min(radius, std::min(hw, hh));
    Fill(
        cx - hw, cy - hh, cx + hw, cy + hh,
        [=](float x, float y) {
            // The rounded-box distance: q is the offset from an inner box shrunk by the radius.
            // The first term covers points outside that box and the min term covers points inside
            // it.
            const float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
            return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
        },
        c);
}

void Canvas::Rect(float x, float y, float w, float h, Rgba c, float radius) {
    // Converts a corner and a size to the centre and half-sizes that Box takes.
    Box(x + w / 2, y + h / 2, w / 2, h / 2, radius, c);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float hw, Rgba c) {
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    Fill(
        std::min(x0, x1) - hw, std::min(y0, y1) - hw, std::max(x0, x1) + hw, std::max(y0, y1) + hw,
        [=](float x, float y) {
            // The projection t is clamped to [0, 1], which gives a capsule with round ends. A
            // zero-length line keeps t = 0 and draws a disc of radius hw at (x0, y0).
            float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            t = Clamp01(t);
            return Length(x - x0 - dx * t, y - y0 - dy * t) - hw;
        },
        c);
}

void Canvas::Poly(const std::vector<Vec>& v, Rgba c) {
    // Fewer than three vertices enclose nothing, so nothing is drawn.
    if (v.size() < 3) return;
    float x0 = v[0].x, y0 = v[0].y, x1 = x0, y1 = y0;
    for (const Vec& p : v) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Fill(
        x0, y0, x1, y1,
        [&v](float x, float y) {
            // Distance to the nearest edge, signed by the even-odd rule.
            float d = 1e9f;
            bool inside = false;
            // Each pair (j, i) is one edge, with j trailing i and wrapping from the last vertex to
            // the first.
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
                const float wx = x - v[i].x, wy = y - v[i].y;
                const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
                d = std::min(d, Length(wx - ex * t, wy - ey * t));
                // An edge counts only if its ends lie on opposite sides of the pixel's row, which
                // also keeps ey non-zero in the division. Each crossing to the right of the point
                // flips inside, so areas where the outline overlaps itself come out as holes.
                if (((v[i].y > y) != (v[j].y > y)) && (x < ex * (y - v[i].y) / ey + v[i].x)) inside = !inside;
            }
            return inside ? -d : d;
        },
        c);
}

void Canvas::Glow(float cx, float cy, float r, Rgba c, float power) {
    const float det = a_ * d_ - b_ * c_;
    if (det == 0) return;
    // The same inverse matrix as in Fill.
    const float ia = d_ / det, ib = -b_ / det, ic = -c_ / det, id = a_ / det;
    const Vec centre = Apply({cx, cy});
    // Searches a square in pixels around the transformed centre, with one pixel spare.
    const float pr = r * scale_ + 1;
    for (int y = std::max(0, int(centre.y - pr)); y <= std::min(h_ - 1, int(centre.y + pr)); ++y)
        for (int x = std::max(0, int(centre.x - pr)); x <= std::min(w_ - 1, int(centre.x + pr)); ++x) {
            const float qx = float(x) + 0.5f - tx_, qy = float(y) + 0.5f - ty_;
            const float lx = ia * qx + ib * qy, ly = ic * qx + id * qy;
            const float t = 1.0f - Length(lx - cx, ly - cy) / r;
            // The alpha falls off as t raised to power. With power 2, halfway out (t = 0.5) gives
            // 0.25 of c.a.
            if (t > 0) Blend(x, y, c, std::pow(t, power));
        }
}

// The transform is not used. Source pixels that fall past the destination's edges are skipped.
void Canvas::Paste(const Canvas& src, int ox, int oy, bool blend) {
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x) {
            const int dx = ox + x, dy = oy + y;
            if (dx < 0 || dy < 0 || dx >= w_ || dy >= h_) continue;
            // Replace mode copies alpha too, so clear source pixels clear the destination.
            if (blend)
                Blend(dx, dy, src.At(x, y), 1.0f);
            else
                At(dx, dy) = src.At(x, y);
        }
}

void Canvas::FadeAlpha(float k) {
    for (Rgba& p : px_)
        p.a = Clamp01(p.a * k);
}

plat::Image Canvas::ToImage() const {
    plat::Image img;
    img.width = w_;
    img.height = h_;
    img.argb.resize(px_.size());
    // Each channel is clamped and then rounded to the nearest of 0..255.
    auto byte = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        // Fully transparent pixels keep their colour: filtering at shape edges
        // then fades to the shape's own colour rather than to black.
        img.argb[i] = byte(p.a) << 24 | byte(p.r) << 16 | byte(p.g) << 8 | byte(p.b);
    }
    return img;
}

bool Font::Load(const std::string& path) {
    data_.clear();
    // On any failure data_ is left empty, so ok() reports false.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data_.insert(data_.end(), buf, buf + n);
    std::fclose(f);
    // info_ is zeroed and sized for the struct. stbtt_InitFont keeps a pointer into data_, so
    // data_ must not change after this.
    info_.assign(sizeof(stbtt_fontinfo), 0);
    auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
    // Index 0 selects the first font in the file.
    const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (data_.empty() || offset < 0 || !stbtt_InitFont(info, data_.data(), offset)) {
        data_.clear();
        return false;
    }
    return true;
}

float Font::Ascent(float size) const {
    int a, d, g;
    stbtt_GetFontVMetrics(Info(info_), &a, &d, &g);
    // Font units times the em-to-pixel scale for the given size.
    return float(a) * stbtt_ScaleForMappingEmToPixels(Info(info_), size);
}

float Font::Descent(float size) const {
    int a, d, g;
    stbtt_GetFontVMetrics(Info(info_), &a, &d, &g);
    return float(d) * stbtt_ScaleForMappingEmToPixels(Info(info_), size);
}

// Each byte is taken as a code point and the advances are summed with no kerning. The width grows
// in proportion to size.
float Font::Measure(const char* text, float size) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(Info(info_), size);
    float w = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(Info(info_), *p, &adv, &lsb);
        w += float(adv) * scale;
    }
    return w;
}

Font::Glyph Font::Render(int cp, float size, float shiftX) const {
    Glyph g;
    const stbtt_fontinfo* info = Info(info_);
    const float scale = stbtt_ScaleForMappingEmToPixels(info, size);
    int adv, lsb;
    stbtt_GetCodepointHMetrics(info, cp, &adv, &lsb);
    // The advance is set even when the glyph turns out to be missing or blank, so the pen still
    // moves.
    g.advance = float(adv) * scale;
    if (stbtt_FindGlyphIndex(info, cp) == 0) return g;
    int x0, y0, x1, y1;
    // shiftX places the glyph at a fractional pen position. The box is relative to the pen on the
    // baseline, with y0 negative above it.
    stbtt_GetCodepointBitmapBoxSubpixel(info, cp, scale, scale, shiftX, 0, &x0, &y0, &x1, &y1);
    g.x0 = x0;
    g.y0 = y0;
    g.w = x1 - x0;
    g.h = y1 - y0;
    // Glyphs with no ink, such as a space, keep zero size and no bitmap.
    if (g.w <= 0 || g.h <= 0) {
        g.w = g.h = 0;
        return g;
    }
    g.alpha.assign(size_t(g.w) * g.h, 0);
    stbtt_MakeCodepointBitmapSubpixel(info, g.alpha.data(), g.w, g.h, g.w, scale, scale, shiftX, 0, cp);
    return g;
}

float FitText(const Font& font, const char* text, float maxSize, float width) {
    float size = maxSize;
    // Steps down in 0.5 increments until the text fits or the size reaches 6, which is returned
    // even if the text does not fit. If the text is 150 px wide at size 24 and the limit is 120,
    // the width at 19.5 is 121.9, too wide, so the result is 19.0 (118.75 px).
    while (size > 6 && font.Measure(text, size) > width)
        size -= 0.5f;
    return size;
}

void DrawText(Canvas& canvas, const Font& font, float size, float x, float y, const char* text, Rgba colour,
              TextAlign align, float outline, Rgba outlineColour) {
    const float width = font.Measure(text, size);
    float pen = x;
    // Centre alignment moves the pen back by half the measured width, and right alignment by the
    // full width.
    if (align == ALIGN_CENTRE) pen -= width / 2;
    if (align == ALIGN_RIGHT) pen -= width;
    const float asc = font.Ascent(size), desc = font.Descent(size);
    // Descent is negative. With asc = 20 and desc = -6 the baseline is y + 7, so the band runs
    // from y - 13 to y + 13, centred on y.
    const float baseline = std::round(y + (asc + desc) / 2);

    // The text's coverage in a mask around it, for the outline.
    const int pad = int(std::ceil(outline)) + 2;
    // The mask's top-left corner in canvas pixels, padded so the outline has room. Glyph pixels
    // that fall outside the mask are dropped.
    const int mx0 = int(std::floor(pen)) - pad, my0 = int(baseline - asc) - pad;
    const int mw = int(std::ceil(width)) + 2 * pad + 2, mh = int(std::ceil(asc - desc)) + 2 * pad + 2;
    std::vector<float> mask(size_t(mw) * mh, 0.0f);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // The pen is split into a whole pixel, used for placement, and a fraction that Render
        // applies as a subpixel shift.
        const float whole = std::floor(pen);
        const Font::Glyph g = font.Render(*p, size, pen - whole);
        for (int gy = 0; gy < g.h; ++gy)
            for (int gx = 0; gx < g.w; ++gx) {
                const int mxp = int(whole) + g.x0 + gx - mx0, myp = int(baseline) + g.y0 + gy - my0;
                if (mxp < 0 || myp < 0 || mxp >= mw || myp >= mh) continue;
                float& m = mask[size_t(myp) * mw + mxp];
                // Taking the maximum rather than adding keeps overlapping glyphs at or below full
                // coverage.
                m = std::max(m, float(g.alpha[size_t(gy) * g.w + gx]) / 255.0f);
            }
        pen += g.advance;
    }
    if (outline > 0) {
        // Widens the mask: each pixel takes the best coverage among its neighbours within r,
        // weighted by their distance.
        const int r = int(std::ceil(outline));
        for (int my = 0; my < mh; ++my)
            for (int mxp = 0; mxp < mw; ++mxp) {
                float best = 0;
                for (int oy = -r; oy <= r; ++oy)
                    for (int ox = -r; ox <= r; ++ox) {
                        const int sx = mxp + ox, sy = my + oy;
                        if (sx < 0 || sy < 0 || sx >= mw || sy >= mh) continue;
                        // With outline = 2, neighbours within 1.5 pixels count in full, and the
                        // weight falls to 0 at 2.5.
                        const float fall = Clamp01(outline + 0.5f - Length(float(ox), float(oy)));
                        best = std::max(best, mask[size_t(sy) * mw + sx] * fall);
                    }
                // The outline is blended before the text, so the text sits on top of it.
                canvas.Blend(mx0 + mxp, my0 + my, outlineColour, best);
            }
    }
    for (int my = 0; my < mh; ++my)
        for (int mxp = 0; mxp < mw; ++mxp)
            canvas.Blend(mx0 + mxp, my0 + my, colour, mask[size_t(my) * mw + mxp]);
}

} // namespace datagen
