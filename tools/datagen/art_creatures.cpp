// Creature and player atlases (8 x 8 cells of 64 pixels) and the corpse
// atlas (4 x 4 cells). Creatures face right (+x): the world draws them turned
// by heading - pi/2. The player's legs and torso face up: they are turned by
// the heading and the aim themselves.
//
// Cell layout, as the world drawing reads it:
//   zombie, alien (death from cell 32): walk cycle 0..31, death 32..47,
//     standing spawner 48..55;
//   lizard, spiders (death from cell 16, walk played forwards then back):
//     half walk cycle 0..15, death 16..31, the second set (fixed shooters,
//     standing spawners) 32..47 and its death 48..63;
//   trooper: legs 0..14, torso 16..30, dying and lying 32..52.
#include <cmath>

#include "art.h"

namespace datagen {

namespace {

constexpr int kCell = 64;

struct Pose {
    float phase = 0;     // walk cycle angle, radians
    float death = -1;    // 0..1 while dying (1 = lying), -1 alive
    float pulse = -1;    // standing spawner pulse angle, -1 otherwise
    bool second = false; // the second frame set (armoured look)
};

const Rgba kOutline = Hex(0x1A1A1A, 0.85f);
const Rgba kBlood = Hex(0x8A0A0A, 0.9f);

// The blood pool of a dying creature, under it.
void BloodPool(Canvas& c, float t, float size) {
    if (t <= 0) return;
    c.Ellipse(-4, 2, size * (0.3f + 0.7f * t), size * (0.25f + 0.55f * t), Shade(kBlood, 0.9f));
    c.Circle(size * 0.6f * t, -size * 0.35f * t, 3 + 4 * t, kBlood);
    c.Circle(-size * 0.5f * t, size * 0.4f * t, 2 + 3 * t, kBlood);
}

// A living body collapses as it dies: it flattens, turns a little and the
// colours darken.
float Collapse(Canvas& c, const Pose& p) {
    if (p.death < 0) return 1.0f;
    c.Rotate(0.5f * p.death);
    c.Scale(1.0f - 0.15f * p.death);
    return 1.0f - 0.45f * p.death;
}

void Zombie(Canvas& c, const Pose& p) {
    BloodPool(c, p.death, 22);
    const float k = Collapse(c, p);
    const float s = std::sin(p.phase), reach = p.death < 0 ? 1.0f : 1.0f - p.death;
    const Rgba skin = Shade(Hex(0xA8C890), k), shirt = Shade(Hex(0xC8C0B0), k), rag = Shade(Hex(0x707860), k);
    // Feet shuffle under the body.
    c.Ellipse(-4 + 7 * s, -8, 7, 4, Shade(rag, 0.8f));
    c.Ellipse(-4 - 7 * s, 8, 7, 4, Shade(rag, 0.8f));
    // Arms stretched forward, swaying out of step with the feet.
    for (int side = -1; side <= 1; side += 2) {
        const float hx = 8 + 16 * reach - 3 * s * float(side), hy = float(side) * (12 - 2 * reach);
        c.Line(0, float(side) * 15, hx, hy, 3.6f, kOutline);
        c.Line(0, float(side) * 15, hx, hy, 2.6f, shirt);
        c.Circle(hx, hy, 4, skin);
    }
    c.Ellipse(0, 0, 11, 19, kOutline);
    c.Ellipse(0, 0, 10, 18, shirt);
    c.Ellipse(-2, 4, 6, 8, rag); // torn patch
    c.Circle(7, 0, 9.5f, kOutline);
    c.Circle(7, 0, 8.5f, skin);
    c.Circle(11, -3, 1.6f, Hex(0x301010));
    c.Circle(11, 3, 1.6f, Hex(0x301010));
}

void Alien(Canvas& c, const Pose& p) {
    BloodPool(c, p.death, 22);
    const float k = Collapse(c, p);
    const float s = std::sin(p.phase);
    const Rgba skin = Shade(Hex(0xC8E0F0), k), dark = Shade(Hex(0x6890B0), k);
    // Three pairs of thin legs rowing.
    for (int i = 0; i < 3; ++i)
        for (int side = -1; side <= 1; side += 2) {
            const float bx = -8 + 8 * float(i), sw = 6 * s * (i % 2 ? -1.0f : 1.0f) * float(side);
            c.Line(bx, float(side) * 10, bx + sw - 4, float(side) * 24, 2.0f, dark);
        }
    // Claws.
    for (int side = -1; side <= 1; side += 2) {
        const float open = 4 + 3 * std::sin(p.phase * 2);
        c.Line(10, float(side) * 8, 24, float(side) * (6 + open), 2.6f, dark);
        c.Circle(24, float(side) * (6 + open), 3, skin);
    }
    c.Ellipse(-6, 0, 15, 12, kOutline);
    c.Ellipse(-6, 0, 14, 11, skin);
    c.Ellipse(-10, 0, 6, 4, dark); // ridge
    c.Ellipse(10, 0, 10, 12, kOutline);
    c.Ellipse(10, 0, 9, 11, skin);
    c.Ellipse(14, -5, 3.5f, 2.5f, Hex(0x101820));
    c.Ellipse(14, 5, 3.5f, 2.5f, Hex(0x101820));
    if (p.second) c.Ring(-6, 0, 8, 1.5f, Hex(0xE0C040));
}

void Lizard(Canvas& c, const Pose& p, float swing) {
    BloodPool(c, p.death, 24);
    const float k = Collapse(c, p);
    const Rgba skin = Shade(Hex(0xD8C878), k), belly = Shade(Hex(0xA09050), k);
    // The tail sweeps against the legs.
    c.Poly({{-10, -5}, {-30, -2 - 6 * swing}, {-31, 1 - 6 * swing}, {-10, 5}}, kOutline);
    c.Line(-8, 0, -29, -6 * swing, 3, skin);
    for (int front = 0; front < 2; ++front)
        for (int side = -1; side <= 1; side += 2) {
            const float bx = front ? 8.0f : -8.0f;
            const float sw = 7 * swing * float(side) * (front ? 1.0f : -1.0f);
            c.Line(bx, float(side) * 6, bx + sw + (front ? 4.0f : -4.0f), float(side) * 17, 2.4f, belly);
            c.Circle(bx + sw + (front ? 4.0f : -4.0f), float(side) * 17, 2.5f, belly);
        }
    c.Ellipse(0, 0, 17, 8.5f, kOutline);
    c.Ellipse(0, 0, 16, 7.5f, skin);
    for (int i = 0; i < 3; ++i)
        c.Rect(-9 + 7 * float(i), -6, 3, 12, belly, 1.5f); // stripes
    c.Ellipse(19, 0, 8, 6, kOutline);
    c.Ellipse(19, 0, 7, 5, skin);
    c.Circle(22, -3, 1.3f, Hex(0x201000));
    c.Circle(22, 3, 1.3f, Hex(0x201000));
    if (p.second) c.Ring(0, 0, 6, 1.5f, Hex(0x40C0E0));
}

void Spider(Canvas& c, const Pose& p, float swing, bool second, bool kind2) {
    BloodPool(c, p.death, 24);
    const float k = Collapse(c, p);
    const Rgba body = Shade(kind2 ? Hex(0xC8E0B0) : Hex(0xE0D8D0), k);
    const Rgba leg = Shade(kind2 ? Hex(0x506838) : Hex(0x5C5048), k);
    const Rgba mark = kind2 ? Hex(0x507030) : Hex(0xB02020);
    for (int i = 0; i < 4; ++i)
        for (int side = -1; side <= 1; side += 2) {
            const float base = -3 + 4 * float(i);
            const float sw = 6 * swing * ((i % 2) ? 1.0f : -1.0f) * float(side);
            const float kx = base + (float(i) - 1.5f) * 7 + sw, ky = float(side) * 17;
            const float fx = kx + (float(i) - 1.5f) * 6, fy = float(side) * 27;
            c.Line(base, float(side) * 4, kx, ky, 2.4f, leg);
            c.Line(kx, ky, fx, fy, 2.0f, leg);
        }
    c.Circle(-10, 0, 13, kOutline);
    c.Circle(-10, 0, 12, body);
    if (kind2) {
        for (int i = -1; i <= 1; ++i)
            c.Rect(-20, float(i) * 6 - 1.5f, 20, 3, mark, 1.5f);
    } else {
        c.Poly({{-16, 0}, {-10, -5}, {-4, 0}, {-10, 5}}, mark); // hourglass
    }
    c.Circle(6, 0, 8, kOutline);
    c.Circle(6, 0, 7, body);
    c.Circle(11, -2.5f, 1.5f, Hex(0x200000));
    c.Circle(11, 2.5f, 1.5f, Hex(0x200000));
    if (second) {
        // Fixed shooters carry a glowing gun sac.
        c.Circle(-10, 0, 6, Hex(0x60FF60, 0.9f));
        c.Line(8, 0, 20, 0, 2.5f, Hex(0x60FF60));
    }
}

// A nest that breathes: the look of standing spawners.
void Nest(Canvas& c, float pulse, Rgba colour) {
    const float s = 1.0f + 0.08f * std::sin(pulse);
    c.Scale(s);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * kPi / 4 + 0.2f * std::sin(pulse + float(i));
        c.Line(0, 0, 26 * std::cos(a), 26 * std::sin(a), 3, Shade(colour, 0.6f));
    }
    c.Circle(0, 0, 19, kOutline);
    c.Circle(0, 0, 18, colour);
    c.Circle(0, 0, 12, Shade(colour, 0.75f));
    c.Circle(0, 0, 6 + 2 * std::sin(pulse * 2), Hex(0xF0F080, 0.9f));
}

// Renders one frame into its cell of the atlas.
template <class Draw> void Frame(Canvas& atlas, int cell, Draw draw) {
    atlas.ResetTransform();
    atlas.Translate(float(cell % 8) * kCell + kCell / 2.0f, float(cell / 8) * kCell + kCell / 2.0f);
    atlas.Scale(1.1f);
    draw(atlas);
}

void Walker(Canvas& atlas, void (*draw)(Canvas&, const Pose&), Rgba nest) {
    for (int f = 0; f < 32; ++f)
        Frame(atlas, f, [&](Canvas& c) { draw(c, Pose{float(f) / 32 * 2 * kPi, -1, -1, false}); });
    for (int f = 0; f < 16; ++f)
        Frame(atlas, 32 + f, [&](Canvas& c) { draw(c, Pose{0, float(f) / 15, -1, false}); });
    for (int f = 0; f < 8; ++f)
        Frame(atlas, 48 + f, [&](Canvas& c) { Nest(c, float(f) / 8 * 2 * kPi, nest); });
}

// Walk played forwards then back: 16 cells from one stride to the other.
template <class Draw> void PingPong(Canvas& atlas, Draw draw) {
    for (int set = 0; set < 2; ++set) {
        const bool second = set == 1;
        for (int f = 0; f < 16; ++f)
            Frame(atlas, 32 * set + f, [&](Canvas& c) {
                Pose p{0, -1, -1, second};
                draw(c, p, std::cos(float(f) / 15 * kPi));
            });
        for (int f = 0; f < 16; ++f)
            Frame(atlas, 32 * set + 16 + f, [&](Canvas& c) {
                Pose p{0, float(f) / 15, -1, second};
                draw(c, p, 0.0f);
            });
    }
}

// The player, seen from above, facing up.
void TrooperLegs(Canvas& c, float phase) {
    const float s = std::sin(phase);
    for (int side = -1; side <= 1; side += 2) {
        const float fy = -10 * s * float(side);
        c.Line(float(side) * 6, 0, float(side) * 6, fy, 3.2f, Hex(0x5A6048));
        c.Ellipse(float(side) * 6, fy, 4.5f, 6.5f, Hex(0x30302A));
    }
}

void TrooperTorso(Canvas& c, float sway) {
    const Rgba uniform = Hex(0xD8DCC8), helmet = Hex(0xB8C0A0), metal = Hex(0x505860);
    // Rifle held forward in both hands.
    c.Rect(3, -30 + sway, 5, 26, Hex(0x202428));
    c.Rect(4, -34 + sway, 3, 6, metal);
    c.Line(-12, 0, 2, -14 + sway, 3.2f, uniform);
    c.Line(12, 0, 8, -12 + sway, 3.2f, uniform);
    c.Ellipse(0, 2, 17, 9, kOutline);
    c.Ellipse(0, 2, 16, 8, uniform);
    c.Rect(-10, -1, 20, 5, Hex(0x8C9478), 2); // webbing
    c.Circle(0, 1, 8, kOutline);
    c.Circle(0, 1, 7, helmet);
    c.Circle(-2, -1, 2.5f, Mix(helmet, Hex(0xFFFFFF), 0.4f));
}

void TrooperDead(Canvas& c, float t) {
    BloodPool(c, t, 24);
    c.Scale(1.0f - 0.1f * t);
    const Rgba uniform = Shade(Hex(0xD8DCC8), 1.0f - 0.35f * t);
    // Falls backwards: the body slides down the cell as it drops.
    c.Translate(0, 8 * t);
    c.Line(-8, 8, -10 - 6 * t, 24, 3.4f, Hex(0x5A6048));
    c.Line(8, 8, 10 + 6 * t, 24, 3.4f, Hex(0x5A6048));
    c.Line(-14, 0, -22 - 4 * t, -10 + 6 * t, 3, uniform);
    c.Line(14, 0, 22 + 4 * t, -10 + 6 * t, 3, uniform);
    c.Ellipse(0, 2, 16, 10, kOutline);
    c.Ellipse(0, 2, 15, 9, uniform);
    c.Circle(0, -9, 7, Shade(Hex(0xB8C0A0), 1.0f - 0.3f * t));
    c.Rect(14 + 6 * t, -22, 5, 24, Hex(0x202428)); // dropped rifle
}

bool Trooper(DataSet& set) {
    Canvas atlas(512, 512, {1, 1, 1, 0});
    for (int f = 0; f < 15; ++f)
        Frame(atlas, f, [&](Canvas& c) { TrooperLegs(c, float(f) / 15 * 2 * kPi); });
    for (int f = 0; f < 15; ++f)
        Frame(atlas, 16 + f, [&](Canvas& c) { TrooperTorso(c, 1.5f * std::sin(float(f) / 15 * 2 * kPi)); });
    for (int f = 0; f <= 20; ++f)
        Frame(atlas, 32 + f, [&](Canvas& c) { TrooperDead(c, float(f) / 20); });
    return set.AddImage("game\\trooper.jaz", atlas);
}

} // namespace

bool MakeCreatureArt(DataSet& set, const Fonts&) {
    bool ok = Trooper(set);
    {
        Canvas atlas(512, 512, {1, 1, 1, 0});
        Walker(atlas, Zombie, Hex(0x90A878));
        ok &= set.AddImage("game\\zombie.jaz", atlas);
    }
    {
        Canvas atlas(512, 512, {1, 1, 1, 0});
        Walker(atlas, Alien, Hex(0xA0C0E0));
        ok &= set.AddImage("game\\alien.jaz", atlas);
    }
    {
        Canvas atlas(512, 512, {1, 1, 1, 0});
        PingPong(atlas, [](Canvas& c, const Pose& p, float swing) { Lizard(c, p, swing); });
        ok &= set.AddImage("game\\lizard.jaz", atlas);
    }
    for (int kind = 1; kind <= 2; ++kind) {
        Canvas atlas(512, 512, {1, 1, 1, 0});
        PingPong(atlas,
                 [kind](Canvas& c, const Pose& p, float swing) { Spider(c, p, swing, p.second, kind == 2); });
        ok &= set.AddImage(kind == 1 ? "game\\spider_sp1.jaz" : "game\\spider_sp2.jaz", atlas);
    }
    {
        // Corpses, 4 x 4 cells: the lying pose of each creature type, a
        // spawner's remains at cell 6 and the trooper at cell 7.
        Canvas atlas(256, 256, {1, 1, 1, 0});
        auto cell = [&](int n, auto draw) {
            atlas.ResetTransform();
            atlas.Translate(float(n % 4) * 64 + 32, float(n / 4) * 64 + 32);
            draw(atlas);
        };
        const Pose dead{0, 1, -1, false};
        cell(0, [&](Canvas& c) { Zombie(c, dead); });
        cell(1, [&](Canvas& c) { Spider(c, dead, 0, false, false); });
        cell(2, [&](Canvas& c) { Spider(c, dead, 0, false, true); });
        cell(3, [&](Canvas& c) { Lizard(c, dead, 0); });
        cell(4, [&](Canvas& c) { Alien(c, dead); });
        cell(5, [&](Canvas& c) { BloodPool(c, 1, 22); });
        cell(6, [&](Canvas& c) {
            BloodPool(c, 0.6f, 22);
            c.Scale(0.9f);
            Nest(c, kPi, Hex(0x706050));
        });
        cell(7, [&](Canvas& c) {
            c.Rotate(kPi / 2); // corpses are stamped turned like creatures
            TrooperDead(c, 1);
        });
        ok &= set.AddImage("game\\bodyset.jaz", atlas);
    }
    return ok;
}

} // namespace datagen
