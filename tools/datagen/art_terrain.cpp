// Terrain: per quest stage a base layer and a detail layer of 128-pixel tiles
// (scattered, turned at random and blended, so their edges fade out), and a
// static ground per stage for safe mode that tiles seamlessly at 256 pixels.
#include <cmath>
#include <cstdio>

#include "art.h"

namespace datagen {

namespace {

struct Stage {
    uint32_t ground, dark, light, detail;
};

// Dirt, grass, sand, frozen rock.
const Stage kStages[4] = {{0x6E5A34, 0x4A3C22, 0x8C7448, 0x3C3428},
                          {0x4E6A2C, 0x34481C, 0x6C8C40, 0x2C3C18},
                          {0xA07C48, 0x7C5C30, 0xC09C60, 0x6C5030},
                          {0x6C7480, 0x4C5460, 0x9CA4B0, 0xD8E0E8}};

// Noise that repeats every `period` pixels on both axes: a sum of waves with
// whole-number frequencies.
float PeriodicNoise(float x, float y, float period, uint32_t seed) {
    Random rnd(seed);
    float v = 0, total = 0;
    for (int i = 0; i < 10; ++i) {
        const int kx = 1 + rnd.Next() % 7, ky = rnd.Next() % 7 - 3;
        const float phase = rnd.Range(0, 2 * kPi), amp = 1.0f / float(kx + std::abs(ky));
        v += amp * std::sin(2 * kPi * (float(kx) * x + float(ky) * y) / period + phase);
        v += amp * std::sin(2 * kPi * (float(ky) * x - float(kx) * y) / period + phase * 1.3f);
        total += 2 * amp;
    }
    return 0.5f + 0.5f * v / total;
}

void Speckle(Canvas& c, const Stage& s, uint32_t seed, int count, bool wrap) {
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        const float x = rnd.Range(0, float(c.width())), y = rnd.Range(0, float(c.height()));
        const float r = rnd.Range(1.0f, 3.5f);
        const Rgba col = rnd.Next() % 2 ? Hex(s.dark, 0.8f) : Hex(s.light, 0.7f);
        for (int ox = wrap ? -1 : 0; ox <= (wrap ? 1 : 0); ++ox)
            for (int oy = wrap ? -1 : 0; oy <= (wrap ? 1 : 0); ++oy)
                c.Circle(x + float(ox * c.width()), y + float(oy * c.height()), r, col);
    }
}

// A round patch of ground whose alpha fades towards its rim.
Canvas BaseTile(const Stage& s, uint32_t seed) {
    Canvas c(128, 128, Hex(s.ground, 0));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float n = PeriodicNoise(float(x), float(y), 64, seed);
            const float dx = (float(x) + 0.5f - 64) / 64, dy = (float(y) + 0.5f - 64) / 64;
            const float r = std::sqrt(dx * dx + dy * dy) + (n - 0.5f) * 0.3f;
            const float a = std::min(1.0f, std::max(0.0f, (1.0f - r) * 2.5f));
            Rgba col = Mix(Hex(s.dark), Hex(s.light), n);
            col.a = a;
            c.At(x, y) = col;
        }
    Canvas dots(128, 128, Hex(s.ground, 0));
    Speckle(dots, s, seed + 1, 40, false);
    // Speckles only inside the patch.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            Rgba d = dots.At(x, y);
            d.a *= c.At(x, y).a;
            c.Blend(x, y, d, 1);
        }
    return c;
}

// Detail: stones, tufts or cracks on a clear tile.
Canvas DetailTile(const Stage& s, int stage, uint32_t seed) {
    Canvas c(128, 128, Hex(s.detail, 0));
    Random rnd(seed);
    for (int i = 0; i < 9; ++i) {
        const float x = rnd.Range(24, 104), y = rnd.Range(24, 104);
        if (stage == 1) {
            // Grass tufts.
            for (int b = 0; b < 6; ++b) {
                const float a = rnd.Range(-2.4f, -0.7f);
                c.Line(x, y, x + 9 * std::cos(a), y + 9 * std::sin(a), 0.9f, Hex(s.light, 0.9f));
            }
        } else {
            const float r = rnd.Range(3, 9);
            c.Ellipse(x + 1.5f, y + 1.5f, r * 1.2f, r, Hex(0x000000, 0.35f));
            c.Ellipse(x, y, r * 1.2f, r, Mix(Hex(s.detail), Hex(s.light), rnd.Unit() * 0.5f));
            c.Ellipse(x - r * 0.3f, y - r * 0.3f, r * 0.4f, r * 0.3f, Hex(0xFFFFFF, 0.25f));
        }
    }
    if (stage != 1)
        for (int i = 0; i < 3; ++i) {
            float x = rnd.Range(30, 98), y = rnd.Range(30, 98);
            for (int k = 0; k < 4; ++k) {
                const float nx = x + rnd.Range(-14, 14), ny = y + rnd.Range(-14, 14);
                c.Line(x, y, nx, ny, 0.8f, Hex(s.dark, 0.8f));
                x = nx;
                y = ny;
            }
        }
    return c;
}

// A static ground that tiles: noise with whole-number periods and wrapped
// speckles.
Canvas StaticGround(const Stage& s, uint32_t seed) {
    Canvas c(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float n = PeriodicNoise(float(x), float(y), 256, seed) * 0.6f +
                            PeriodicNoise(float(x), float(y), 64, seed + 7) * 0.4f;
            c.At(x, y) = Mix(Hex(s.dark), Hex(s.light), n);
        }
    Speckle(c, s, seed + 3, 160, true);
    return c;
}

} // namespace

bool MakeTerrainArt(DataSet& set, const Fonts&) {
    bool ok = true;
    for (int q = 0; q < 4; ++q) {
        const Stage& s = kStages[q];
        char path[40];
        std::snprintf(path, sizeof path, "ter\\ter_q%d_base.jaz", q + 1);
        ok &= set.AddImage(path, BaseTile(s, 1000 + uint32_t(q)));
        std::snprintf(path, sizeof path, "ter\\ter_q%d_tex1.jaz", q + 1);
        ok &= set.AddImage(path, DetailTile(s, q, 2000 + uint32_t(q)));
        std::snprintf(path, sizeof path, "ter\\fb_q%d.jpg", q + 1);
        ok &= set.AddImage(path, StaticGround(s, 3000 + uint32_t(q)));
    }
    return ok;
}

} // namespace datagen
