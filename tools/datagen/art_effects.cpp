// The particle atlas, the shot atlas, the bonus icons and the muzzle flash.
//
// The particle atlas (256 x 256) is read at grids of 2, 4, 8 and 16 cells:
//   2 x 2 cell 2: puff (smoke, sparks)     2 x 2 cell 3: flash
//   8 x 8 cell 0: bubble and shield ring   8 x 8 cells 1..5: blood splats
//   8 x 8 cells 8..10: debris shards       16 x 16 cell 38: shell casing
//   4 x 4 cell 3: soft glow                4 x 4 cell 4: ice block
//   4 x 4 cell 5: flame                    4 x 4 cell 6: soft spot (scorch)
//   4 x 4 cell 7: smoke puff
// The shot atlas (128 x 128): 2 x 2 cell 0 pulse glow; 4 x 4 cell 2 ion
// glow, cell 3 rocket, cell 6 blade; a bright arc band along v = 0.625 in
// 4 x 4 cell 8.
#include <cmath>

#include "art.h"

namespace datagen {

namespace {

const Rgba kWhite = Hex(0xFFFFFF);

// A cloud of overlapping soft discs.
void Cloud(Canvas& c, float cx, float cy, float r, Rgba colour, uint32_t seed) {
    Random rnd(seed);
    c.Glow(cx, cy, r, colour, 1.6f);
    for (int i = 0; i < 7; ++i) {
        const float a = rnd.Range(0, 2 * kPi), d = rnd.Range(0.15f, 0.45f) * r;
        c.Glow(cx + d * std::cos(a), cy + d * std::sin(a), r * rnd.Range(0.35f, 0.55f),
               Rgba{colour.r, colour.g, colour.b, colour.a * 0.6f}, 1.5f);
    }
}

// An irregular blob: a polygon whose radius wobbles.
void Blob(Canvas& c, float cx, float cy, float r, Rgba colour, uint32_t seed, int points = 11) {
    Random rnd(seed);
    std::vector<Vec> pts;
    for (int i = 0; i < points; ++i) {
        const float a = float(i) / float(points) * 2 * kPi, rr = r * rnd.Range(0.6f, 1.0f);
        pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    c.Poly(pts, colour);
}

void Particles(DataSet& set, bool& ok) {
    Canvas a(256, 256, {1, 1, 1, 0});
    // 2 x 2 cell 2: puff; cell 3: flash.
    Cloud(a, 64, 192, 56, Hex(0xFFFFFF, 0.9f), 11);
    a.Glow(192, 192, 60, Hex(0xFFFFFF), 1.2f);
    for (int i = 0; i < 8; ++i) {
        const float ang = float(i) * kPi / 4;
        a.Line(192, 192, 192 + 58 * std::cos(ang), 192 + 58 * std::sin(ang), 2.5f, Hex(0xFFF8E0, 0.6f));
    }
    a.Circle(192, 192, 14, Hex(0xFFFFFF));
    // 8 x 8 row 0: bubble ring, then five blood splats.
    a.Glow(16, 16, 15, Hex(0xB0E0FF, 0.35f), 1.0f);
    a.Ring(16, 16, 13, 1.6f, Hex(0xE0F4FF, 0.95f));
    a.Circle(11, 11, 3, Hex(0xFFFFFF, 0.8f));
    for (int i = 1; i <= 5; ++i) {
        const float cx = float(i) * 32 + 16;
        Blob(a, cx, 16, 11, Hex(0x900808, 0.95f), 100 + uint32_t(i));
        Random rnd(200 + uint32_t(i));
        for (int d = 0; d < 4; ++d)
            a.Circle(cx + rnd.Range(-12, 12), 16 + rnd.Range(-12, 12), rnd.Range(1.5f, 3),
                     Hex(0x900808, 0.9f));
    }
    // 8 x 8 cells 8..10: shards.
    for (int i = 0; i < 3; ++i) {
        const float cx = float(i) * 32 + 16;
        Random rnd(300 + uint32_t(i));
        std::vector<Vec> pts;
        for (int k = 0; k < 5; ++k) {
            const float ang = float(k) / 5 * 2 * kPi + rnd.Range(-0.4f, 0.4f);
            const float r = rnd.Range(6, 12);
            pts.push_back({cx + r * std::cos(ang), 48 + r * std::sin(ang)});
        }
        a.Poly(pts, Hex(0x8A7A68));
        a.Line(pts[0].x, pts[0].y, pts[2].x, pts[2].y, 0.8f, Hex(0xC8B8A0));
    }
    // 16 x 16 cell 38: a brass shell casing.
    a.Rect(101, 35, 6, 10, Hex(0xE0B040), 1.5f);
    a.Rect(101, 35, 6, 2.5f, Hex(0x906020), 1);
    // 4 x 4 cell 3: soft glow.
    a.Glow(224, 32, 31, kWhite, 2.0f);
    // 4 x 4 cell 4: ice block.
    a.ResetTransform();
    a.Translate(32, 96);
    a.Rotate(0.2f);
    a.Box(0, 0, 24, 22, 4, Hex(0x90D0F0, 0.8f));
    a.Box(0, 0, 20, 18, 3, Hex(0xC8F0FF, 0.75f));
    a.Line(-18, -14, 8, -18, 2, Hex(0xFFFFFF, 0.9f));
    a.Line(-16, 4, 14, 14, 1.5f, Hex(0xA0D8F0, 0.9f));
    a.ResetTransform();
    // 4 x 4 cell 5: flame.
    a.Glow(96, 100, 28, Hex(0xFF8020, 0.9f), 1.3f);
    a.Poly({{96, 70}, {106, 92}, {112, 104}, {104, 120}, {88, 120}, {80, 104}, {86, 92}},
           Hex(0xFFA030, 0.8f));
    a.Glow(96, 106, 13, Hex(0xFFF0A0), 1.2f);
    // 4 x 4 cell 6: soft spot.
    a.Glow(160, 96, 30, kWhite, 1.3f);
    // 4 x 4 cell 7: smoke puff.
    Cloud(a, 224, 96, 28, Hex(0xA0A0A0, 0.85f), 17);
    ok &= set.AddImage("game\\particles.jaz", a);
}

void Shots(DataSet& set, bool& ok) {
    Canvas a(128, 128, {1, 1, 1, 0});
    // 2 x 2 cell 0: pulse glow.
    a.Glow(32, 32, 30, kWhite, 1.5f);
    a.Glow(32, 32, 10, kWhite, 1.0f);
    // 4 x 4 cell 2: ion glow.
    a.Glow(80, 16, 15, Hex(0xE0E8FF), 1.4f);
    a.Circle(80, 16, 3.5f, kWhite);
    // 4 x 4 cell 3: a rocket pointing up.
    a.Poly({{112, 3}, {116, 10}, {116, 24}, {108, 24}, {108, 10}}, Hex(0xD0D0D0));
    a.Poly({{108, 18}, {104, 28}, {108, 26}}, Hex(0xC03020));
    a.Poly({{116, 18}, {120, 28}, {116, 26}}, Hex(0xC03020));
    a.Rect(109, 24, 6, 4, Hex(0xFFB040));
    // 4 x 4 cell 6: a spinning blade.
    for (int i = 0; i < 4; ++i) {
        const float ang = float(i) * kPi / 2;
        const float c0 = std::cos(ang), s0 = std::sin(ang), c1 = std::cos(ang + 0.9f),
                    s1 = std::sin(ang + 0.9f);
        a.Poly({{80 + 4 * c0, 48 + 4 * s0}, {80 + 15 * c0, 48 + 15 * s0}, {80 + 11 * c1, 48 + 11 * s1}},
               kWhite);
    }
    a.Circle(80, 48, 4.5f, Hex(0xC0C0C0));
    // 4 x 4 cell 8: the arc band, bright at v = 0.625 (row 80).
    for (int y = 72; y < 89; ++y) {
        const float t = 1.0f - std::fabs(float(y) + 0.5f - 80.5f) / 8.0f;
        for (int x = 0; x < 32; ++x)
            a.At(x, y) = {0.8f, 0.9f, 1.0f, std::pow(std::max(t, 0.0f), 1.5f)};
    }
    // 4 x 4 cell 9: a plague blob.
    Blob(a, 48, 80, 12, Hex(0x406020, 0.9f), 41);
    ok &= set.AddImage("game\\projs.jaz", a);
}

void Bonuses(DataSet& set, const Fonts& fonts, bool& ok) {
    Canvas a(128, 128, {1, 1, 1, 0});
    auto at = [&](int cell) {
        a.ResetTransform();
        a.Translate(float(cell % 4) * 32 + 16, float(cell / 4) * 32 + 16);
    };
    auto label = [&](int cell, const char* text, Rgba colour) {
        a.ResetTransform();
        Caption(a, fonts.bold, text, float(cell % 4) * 32 + 16, float(cell / 4) * 32 + 16, 15, 28, colour);
    };
    // 0: the disc under every bonus.
    at(0);
    a.Circle(0, 0, 14, Hex(0x202830, 0.8f));
    a.Ring(0, 0, 13, 1.5f, Hex(0x90B0D0));
    // 1: Nuke.
    at(1);
    a.Circle(0, 0, 13, Hex(0xF0D020));
    for (int i = 0; i < 3; ++i) {
        const float ang = float(i) * 2 * kPi / 3 - kPi / 2;
        a.Poly({{0, 0},
                {11 * std::cos(ang - 0.5f), 11 * std::sin(ang - 0.5f)},
                {11 * std::cos(ang + 0.5f), 11 * std::sin(ang + 0.5f)}},
               Hex(0x202020));
    }
    a.Circle(0, 0, 3, Hex(0xF0D020));
    // 2: Fireblast.
    at(2);
    for (int i = 0; i < 8; ++i) {
        const float ang = float(i) * kPi / 4;
        a.Line(0, 0, 13 * std::cos(ang), 13 * std::sin(ang), 2.2f, Hex(0xFF7020));
    }
    a.Circle(0, 0, 6, Hex(0xFFE060));
    // 3: Shock Chain: a lightning bolt.
    at(3);
    a.Poly({{3, -14}, {-8, 2}, {-1, 2}, {-4, 14}, {8, -3}, {1, -3}}, Hex(0x70C0FF));
    // 4: Double Experience.
    label(4, "2x", Hex(0x80FF80));
    // 5: Reflex Boost: an hourglass.
    at(5);
    a.Poly({{-9, -12}, {9, -12}, {0, 0}}, Hex(0xF0E0A0));
    a.Poly({{-9, 12}, {9, 12}, {0, 0}}, Hex(0xF0E0A0));
    a.Rect(-10, -14, 20, 2.5f, Hex(0xA08040));
    a.Rect(-10, 11.5f, 20, 2.5f, Hex(0xA08040));
    // 6: Shield.
    at(6);
    a.Poly({{-11, -12}, {11, -12}, {11, 0}, {0, 13}, {-11, 0}}, Hex(0x5090E0));
    a.Poly({{-7, -8}, {7, -8}, {7, 0}, {0, 8}, {-7, 0}}, Hex(0xA0D0FF));
    // 7: Weapon Power Up: an up arrow.
    at(7);
    a.Poly({{0, -14}, {11, -2}, {4, -2}, {4, 12}, {-4, 12}, {-4, -2}, {-11, -2}}, Hex(0xFFB030));
    // 8: Freeze: a snowflake.
    at(8);
    for (int i = 0; i < 3; ++i) {
        const float ang = float(i) * kPi / 3;
        a.Line(-13 * std::cos(ang), -13 * std::sin(ang), 13 * std::cos(ang), 13 * std::sin(ang), 1.6f,
               Hex(0xC0F0FF));
    }
    a.Circle(0, 0, 3, Hex(0xFFFFFF));
    // 9: Speed: chevrons.
    at(9);
    for (int i = 0; i < 2; ++i) {
        const float x = -8 + 9 * float(i);
        a.Poly({{x, -11}, {x + 8, 0}, {x, 11}, {x - 4, 11}, {x + 4, 0}, {x - 4, -11}}, Hex(0x60F0C0));
    }
    // 10: Energizer.
    at(10);
    a.Rect(-7, -11, 14, 23, Hex(0x40C040), 2);
    a.Rect(-3, -14, 6, 3, Hex(0x40C040));
    a.Poly({{2, -8}, {-4, 1}, {0, 1}, {-2, 9}, {4, -1}, {0, -1}}, Hex(0xF0FFF0));
    // 11: Fire Bullets: a flaming round.
    at(11);
    a.Glow(0, 2, 14, Hex(0xFF6010, 0.9f), 1.2f);
    a.Rect(-3.5f, -10, 7, 18, Hex(0xE0B040), 3);
    // 12, 13: Points (500 and 1000).
    label(12, "500", Hex(0xFFE080));
    label(13, "1000", Hex(0xFFE080));
    // 14: MediKit: a red cross on white.
    at(14);
    a.Box(0, 0, 13, 13, 3, Hex(0xF0F0F0));
    a.Rect(-3.5f, -9, 7, 18, Hex(0xD02020));
    a.Rect(-9, -3.5f, 18, 7, Hex(0xD02020));
    label(15, "?", Hex(0xC0C0C0));
    ok &= set.AddImage("game\\bonuses.jaz", a);
}

void MuzzleFlash(DataSet& set, bool& ok) {
    // Drawn additively, so black is clear. The flame points up (the aim).
    Canvas c(64, 64, Hex(0x000000));
    c.Glow(32, 36, 26, Hex(0xFF9020, 0.8f), 1.5f);
    c.Poly({{32, 2}, {38, 30}, {56, 26}, {40, 38}, {48, 58}, {32, 44}, {16, 58}, {24, 38}, {8, 26}, {26, 30}},
           Hex(0xFFC040, 0.85f));
    c.Glow(32, 36, 10, Hex(0xFFFFE0), 1.0f);
    ok &= set.AddImage("game\\muzzleFlash.jpg", c);
}

} // namespace

bool MakeEffectArt(DataSet& set, const Fonts& fonts) {
    bool ok = true;
    Particles(set, ok);
    Shots(set, ok);
    Bonuses(set, fonts, ok);
    MuzzleFlash(set, ok);
    return ok;
}

} // namespace datagen
