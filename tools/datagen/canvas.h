// A small painting surface for the placeholder art: straight-alpha colour
// pixels, shapes given as signed distance functions (antialiased by their
// distance to the pixel centre) under a translate/rotate/scale transform,
// soft glows and text. Everything is plain arithmetic, so the output is the
// same on every run.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/plat_image.h"

namespace datagen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha.
constexpr Rgba Hex(uint32_t rgb, float a = 1.0f) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
            a};
}
Rgba Mix(Rgba x, Rgba y, float t);
Rgba Shade(Rgba c, float k); // colour times k, alpha kept

struct Vec {
    float x = 0, y = 0;
};

// Signed distance in local units: negative inside.
using Sdf = std::function<float(float, float)>;

class Canvas {
  public:
    Canvas(int width, int height, Rgba fill = {});

    int width() const { return w_; }
    int height() const { return h_; }
    Rgba& At(int x, int y) { return px_[size_t(y) * w_ + x]; }
    const Rgba& At(int x, int y) const { return px_[size_t(y) * w_ + x]; }

    // The transform from local coordinates to pixels. Calls compose, the
    // last one applying first to the local point.
    void ResetTransform();
    void Translate(float x, float y);
    void Rotate(float radians);
    void Scale(float s);
    Vec Apply(Vec local) const;
    struct Xform {
        float a, b, c, d, tx, ty, scale;
    };
    Xform GetTransform() const { return {a_, b_, c_, d_, tx_, ty_, scale_}; }
    void SetTransform(const Xform& x);

    // Source-over of colour c with the given coverage at a pixel.
    void Blend(int x, int y, Rgba c, float coverage);
    // Any shape: the local box bounds it.
    void Fill(float x0, float y0, float x1, float y1, const Sdf& sdf, Rgba c);

    void Circle(float cx, float cy, float r, Rgba c);
    void Ring(float cx, float cy, float r, float halfWidth, Rgba c);
    void Ellipse(float cx, float cy, float rx, float ry, Rgba c);
    // Centred box with rounded corners.
    void Box(float cx, float cy, float hw, float hh, float radius, Rgba c);
    // Corner box.
    void Rect(float x, float y, float w, float h, Rgba c, float radius = 0);
    void Line(float x0, float y0, float x1, float y1, float halfWidth, Rgba c);
    void Poly(const std::vector<Vec>& pts, Rgba c);
    // A soft disc: alpha falls from c.a at the centre to 0 at radius r.
    void Glow(float cx, float cy, float r, Rgba c, float power = 2.0f);

    // Copies another canvas onto this one at a pixel offset (replace, or
    // source-over with blend).
    void Paste(const Canvas& src, int x, int y, bool blend = false);
    // Multiplies every alpha by k.
    void FadeAlpha(float k);

    plat::Image ToImage() const;

  private:
    int w_, h_;
    std::vector<Rgba> px_;
    // pixel = [a b; c d] * local + t
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, tx_ = 0, ty_ = 0;
    float scale_ = 1; // uniform scale of the transform
};

// Text in a TrueType font, drawn straight into pixels (the transform is not
// used). Sizes are pixel heights of the em square.
class Font {
  public:
    Font() = default;
    Font(const Font&) = delete; // the font info points into data_
    Font& operator=(const Font&) = delete;
    bool Load(const std::string& path);
    bool ok() const { return !data_.empty(); }
    // Advance width of a text in pixels.
    float Measure(const char* text, float size) const;
    // Coverage of one code point: the bitmap with its offset from the pen at
    // the baseline, and the advance.
    struct Glyph {
        int w = 0, h = 0, x0 = 0, y0 = 0;
        float advance = 0;
        std::vector<uint8_t> alpha;
    };
    Glyph Render(int codepoint, float size, float shiftX = 0) const;
    float Ascent(float size) const;
    float Descent(float size) const; // negative

  private:
    std::vector<unsigned char> data_;
    std::vector<unsigned char> info_; // stbtt_fontinfo storage
};

enum TextAlign { ALIGN_LEFT, ALIGN_CENTRE, ALIGN_RIGHT };

// Draws text whose ascent-to-descent band is centred on y; an outline of
// `outline` pixels in outlineColour is drawn under it when outline > 0.
void DrawText(Canvas& canvas, const Font& font, float size, float x, float y, const char* text, Rgba colour,
              TextAlign align = ALIGN_LEFT, float outline = 0, Rgba outlineColour = {0, 0, 0, 1});
// The largest size (up to maxSize) at which text fits in width pixels.
float FitText(const Font& font, const char* text, float maxSize, float width);

// A deterministic random stream (the same linear-congruential rule the game
// uses) for art and sound variation.
class Random {
  public:
    explicit Random(uint32_t seed) : state_(seed) {}
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return int((state_ >> 16) & 0x7FFF);
    }
    float Unit() { return float(Next()) / 32767.0f; } // 0..1
    float Signed() { return Unit() * 2.0f - 1.0f; }   // -1..1
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

  private:
    uint32_t state_;
};

uint32_t HashName(const char* text);

} // namespace datagen
