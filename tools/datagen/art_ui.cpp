// Menu elements, widgets, captions, cursors and the heads-up display parts.
#include <cmath>
#include <cstdio>

#include "art.h"

namespace datagen {

namespace {

// Fully transparent white. ToImage keeps the colour of clear pixels, so pixels that no shape
// touches carry this colour in the packed image.
const Rgba kClear = {1, 1, 1, 0};
const Rgba kMenuBlue = Hex(0x95AFC6);
const Rgba kPanelFill = Hex(0x1C2430, 0.88f);
const Rgba kPanelEdge = Hex(0x6C8298);

// The ammunition class (0 bullets, 1 fire, 2 rockets, 3 pulse, 4 ion) of
// weapon ids 1..32 in icon order: two 32-pixel cells each, four to a row.
const int kWeaponAmmoClass[32] = {
    0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0, 1, 1, 2, 2, 3, 0, 4, 4, 4, 0, 0, 0, 0, 0, 0, 2, 4, 0,
};

// Maps an ammunition class from kWeaponAmmoClass to the body colour of its icon. Class 0, and any
// value outside 1..4, falls to the default case.
Rgba ClassColour(int ammoClass) {
    switch (ammoClass) {
    case 1:
        return Hex(0xFF9040);
    case 2:
        return Hex(0xF06050);
    case 3:
        return Hex(0x70E070);
    case 4:
        return Hex(0x70B0FF);
    default:
        return Hex(0xD0D0D0);
    }
}

// A caption image: lettering on a clear background.
Canvas Lettering(const Fonts& fonts, int w, int h, const char* text, Rgba colour, float maxSize) {
    Canvas c(w, h, kClear);
    Caption(c, fonts.bold, text, float(w) / 2, float(h) / 2, maxSize, float(w) - 6, colour, 2);
    return c;
}

// The icons carry no lettering: the screens write the weapon's name beside
// them.
void Icons(DataSet& set, bool& ok) {
    // One 256 x 256 sheet holds all 32 icons: four 64-wide columns by eight 32-high rows.
    Canvas a(256, 256, kClear);
    for (int n = 0; n < 32; ++n) {
        // The cell position comes from the index. For n = 5 that is column 1 and row 1, so the
        // cell's top-left corner is (64, 32).
        const float x = float(n % 4) * 64, y = float(n / 4) * 32;
        const int ammoClass = kWeaponAmmoClass[n];
        const Rgba body = ClassColour(ammoClass);
        // A side view: stock, body, barrel (longer for bigger guns) and grip.
        const float barrel = 10 + float(n % 7) * 3;
        // The barrel length cycles with n % 7 through 10, 13, up to 28; for n = 9 it is 10 + 2 * 3
        // = 16. The stock and grip use Shade at 0.6 of the body colour and the barrel uses 0.8.
        a.Rect(x + 6, y + 6, 12, 7, Shade(body, 0.6f), 2);
        a.Rect(x + 16, y + 4, 22, 9, body, 2);
        a.Rect(x + 38, y + 6, barrel, 4, Shade(body, 0.8f), 1);
        a.Rect(x + 22, y + 12, 5, 6, Shade(body, 0.6f), 1);
        // Class 2 icons get a triangular tip, 8 units tall, just past the end of the barrel.
        if (ammoClass == 2)
            a.Poly({{x + 38 + barrel, y + 4}, {x + 44 + barrel, y + 8}, {x + 38 + barrel, y + 12}}, body);
    }
    // A failed AddImage clears ok. Later images are still attempted.
    ok &= set.AddImage("ui\\ui_wicons.jaz", a);
}

void Menu(DataSet& set, const Fonts& fonts, bool& ok) {
    {
        Canvas c(512, 128, kClear);
        Plate(c, 8, 10, 496, 108, Hex(0x2A1E1E, 0.92f), Hex(0x8C6A50), 10);
        // One rivet at each corner: two x values by two y values make four circles.
        for (float x : {20.0f, 492.0f})
            for (float y : {22.0f, 106.0f})
                c.Circle(x, y, 4, Hex(0xB09070));
        // The title is centred on x = 256. The 3-pixel outline in the second colour is drawn under
        // the lettering.
        DrawText(c, fonts.bold, 76, 256, 62, "TORVASH", Hex(0xE8D8C0), ALIGN_CENTRE, 3, Hex(0x600808));
        ok &= set.AddImage("ui\\ui_signVelkar.jaz", c);
    }
    {
        // The launcher's banner, a loose file: the launcher shows it before
        // any archive is open. Sized for its place at 2.25 x 2 pixels a unit.
        Canvas c(583, 84, Hex(0x120E14));
        Plate(c, 2, 2, 579, 80, Hex(0x2A1E1E), Hex(0x8C6A50), 8);
        for (float x : {14.0f, 569.0f})
            for (float y : {14.0f, 70.0f})
                c.Circle(x, y, 3, Hex(0xB09070));
        DrawText(c, fonts.bold, 56, 291, 42, "TORVASH", Hex(0xE8D8C0), ALIGN_CENTRE, 3, Hex(0x600808));
        // The banner is stored in looseFiles as a TGA rather than through AddImage, so it has no
        // effect on ok.
        set.looseFiles["launcher_banner.tga"] = EncodeTga(c.ToImage());
    }
    {
        // A beam reaching in from the left, with a plate at its end that the
        // item's lettering is drawn on.
        Canvas c(512, 64, kClear);
        // The beam runs under the plate's left edge, since the plate starts at 324 and the beam
        // ends at 340, so the two meet without a gap.
        c.Rect(0, 26, 340, 12, Hex(0x404850, 0.95f), 3);
        c.Rect(0, 28, 340, 3, Hex(0x707C88));
        // Rivets sit every 48 units from x = 40 (40, 88, up to 328), seven in all.
        for (float x = 40; x < 330; x += 48)
            c.Circle(x, 32, 2.5f, Hex(0x8C98A4));
        Plate(c, 324, 12, 170, 46, kPanelFill, kPanelEdge, 8);
        ok &= set.AddImage("ui\\ui_menuItem.jaz", c);
    }
    {
        // Panel: uniform from top to bottom between rows 130 and 150, which
        // the tall panels stretch.
        Canvas c(512, 256, kClear);
        // The rules at rows 14 and 240 and the rivets at rows 12 and 244 sit near the top and
        // bottom edges, which keeps the stretched middle rows plain.
        Plate(c, 4, 4, 504, 248, kPanelFill, kPanelEdge, 12);
        c.Rect(16, 14, 480, 2, Hex(0x6C8298, 0.5f));
        c.Rect(16, 240, 480, 2, Hex(0x6C8298, 0.5f));
        for (float x : {14.0f, 498.0f})
            for (float y : {12.0f, 244.0f})
                c.Circle(x, y, 3, Hex(0x9CB0C4));
        ok &= set.AddImage("ui\\ui_menuPanel.jaz", c);
    }
    {
        // Index r is the 32-pixel row the text occupies. For r = 7 ("Back") the centre is at y = 7
        // * 32 + 16 = 240.
        const char* rows[8] = {"Torvash", "Play game", "Options", "Other", "Mods", "Resume", "Quit", "Back"};
        Canvas c(128, 256, kClear);
        for (int r = 0; r < 8; ++r)
            Caption(c, fonts.bold, rows[r], 64, float(r) * 32 + 16, 22, 120, Hex(0xE0E8F0), 2);
        ok &= set.AddImage("ui\\ui_itemTexts.jaz", c);
    }
    // Each caption is a Lettering canvas sized to its slot, with its own cap on the font size.
    ok &= set.AddImage("ui\\ui_textReaper.jaz", Lettering(fonts, 256, 64, "Reaped!", Hex(0xE04040), 44));
    ok &= set.AddImage("ui\\ui_textWellDone.jaz", Lettering(fonts, 256, 64, "Well done!", Hex(0x80E080), 44));
    ok &= set.AddImage("ui\\ui_textControls.jaz", Lettering(fonts, 128, 32, "Controls", Hex(0xE0E8F0), 24));
    ok &=
        set.AddImage("ui\\ui_textPickAPerk.jaz", Lettering(fonts, 128, 32, "Pick a perk", Hex(0xF0E080), 24));
    ok &= set.AddImage("ui\\ui_textLevelUp.jaz", Lettering(fonts, 128, 32, "Level up!", Hex(0xF0E080), 26));
    ok &= set.AddImage("ui\\ui_textLevComp.jaz",
                       Lettering(fonts, 256, 32, "Quest complete", Hex(0x80E080), 26));
    ok &= set.AddImage("ui\\ui_textQuest.jaz", Lettering(fonts, 64, 32, "Quest", kMenuBlue, 22));
    // Number badges 1 to 4, each lettered on its own 32 x 32 plate.
    for (int t = 1; t <= 4; ++t) {
        Canvas c(32, 32, kClear);
        Plate(c, 1, 1, 30, 30, kPanelFill, kPanelEdge, 5);
        // A one-character string (the digit and its terminator) for Caption.
        char digit[2] = {char('0' + t), 0};
        Caption(c, fonts.bold, digit, 16, 16, 22, 26, Hex(0xF0F0F0), 1);
        char path[32];
        std::snprintf(path, sizeof path, "ui\\ui_num%d.jaz", t);
        ok &= set.AddImage(path, c);
    }
}

void Widgets(DataSet& set, bool& ok) {
    // Both widths share one drawing. The width goes into the file name, giving ui_button_82x32 and
    // ui_button_145x32.
    for (int w : {82, 145}) {
        // The frame is solid; the middle lets the hover glow drawn under it
        // show through.
        Canvas c(w, 32, kClear);
        c.Rect(1, 1, float(w) - 2, 30, kPanelEdge, 7);
        // The fill is inset 2 pixels, so a 2-pixel band of the opaque edge colour is left as the
        // frame.
        c.Rect(3, 3, float(w) - 6, 26, Hex(0x101820, 0.55f), 5);
        c.Rect(5, 3, float(w) - 10, 1.5f, Hex(0xC0D0E0, 0.7f));
        char path[40];
        std::snprintf(path, sizeof path, "ui\\ui_button_%dx32.jaz", w);
        ok &= set.AddImage(path, c);
    }
    // Index 0 writes the off box. Index 1 adds a tick made of two lines that meet at (7, 11.5).
    for (int on = 0; on < 2; ++on) {
        Canvas c(16, 16, kClear);
        c.Rect(1, 1, 14, 14, Hex(0xC0D0E0), 2);
        c.Rect(2.5f, 2.5f, 11, 11, Hex(0x101820), 1);
        if (on) {
            c.Line(4, 8, 7, 11.5f, 1.3f, Hex(0x80F080));
            c.Line(7, 11.5f, 12.5f, 4, 1.3f, Hex(0x80F080));
        }
        ok &= set.AddImage(on ? "ui\\ui_checkOn.jaz" : "ui\\ui_checkOff.jaz", c);
    }
    for (int on = 0; on < 2; ++on) {
        Canvas c(8, 16, kClear);
        if (on)
            c.Rect(1, 1, 6, 14, Hex(0x60A8F0), 1);
        else
            c.Rect(1, 1, 6, 14, Hex(0xC0D0E0, 0.6f), 1);
        ok &= set.AddImage(on ? "ui\\ui_rectOn.jaz" : "ui\\ui_rectOff.jaz", c);
    }
    // When open, the triangle points up with its apex at y = 5; when closed, it points down with
    // its apex at y = 11.
    for (int open = 0; open < 2; ++open) {
        Canvas c(16, 16, kClear);
        c.Rect(1, 1, 14, 14, Hex(0x303C48), 2);
        if (open)
            c.Poly({{4, 11}, {12, 11}, {8, 5}}, Hex(0xF0F0F0));
        else
            c.Poly({{4, 5}, {12, 5}, {8, 11}}, Hex(0xF0F0F0));
        ok &= set.AddImage(open ? "ui\\ui_dropDownOn.jaz" : "ui\\ui_dropDownOff.jaz", c);
    }
}

void Cursors(DataSet& set, bool& ok) {
    {
        // Pointer with its tip at the top-left corner (drawn 2 px up-left of
        // the cursor point).
        Canvas c(32, 32, kClear);
        const std::vector<Vec> tip = {{2, 2}, {2, 24}, {8, 18}, {13, 28}, {17, 26}, {12, 16}, {20, 16}};
        // The black pass is drawn at full size first, so it shows as a rim around the smaller
        // white copy.
        c.Poly(tip, Hex(0x101010));
        // Transforms compose with the last call applying first, so Scale acts before Translate.
        // The vertex (2, 2) lands at (3.2 + 1.56, 4.5 + 1.56) = (4.76, 6.06), inside the black
        // shape.
        c.ResetTransform();
        c.Translate(3.2f, 4.5f);
        c.Scale(0.78f);
        c.Poly(tip, Hex(0xF0F4F8));
        ok &= set.AddImage("ui\\ui_cursor.jaz", c);
    }
    // The same crosshair is written under both paths.
    for (const char* path : {"ui\\ui_aim.jaz", "ui\\ui_iconAim.jaz"}) {
        Canvas c(32, 32, kClear);
        c.Ring(16, 16, 10, 1.6f, Hex(0xF0F8FF));
        for (int i = 0; i < 4; ++i) {
            // Four ticks a quarter turn apart run from radius 6 to 15 and cross the ring at radius
            // 10.
            const float ang = float(i) * kPi / 2;
            c.Line(16 + 6 * std::cos(ang), 16 + 6 * std::sin(ang), 16 + 15 * std::cos(ang),
                   16 + 15 * std::sin(ang), 1.4f, Hex(0xF0F8FF));
        }
        c.Circle(16, 16, 1.5f, Hex(0xFF6060));
        ok &= set.AddImage(path, c);
    }
    {
        Canvas c(32, 16, kClear); // points left; drawn mirrored for right
        c.Poly({{2, 8}, {14, 1}, {14, 5}, {29, 5}, {29, 11}, {14, 11}, {14, 15}}, Hex(0xE0E8F0));
        ok &= set.AddImage("ui\\ui_arrow.jaz", c);
    }
}

void Hud(DataSet& set, bool& ok) {
    {
        // The top bar, with sockets where the display puts the hearts (27, 21),
        // health bars (64..184), the weapon icon (220..284) and the
        // ammunition cells (from 300).
        Canvas c(512, 64, kClear);
        // The bar is drawn 500 x 40 inside a 512 x 64 canvas; the rest stays clear.
        c.Rect(0, 0, 500, 40, Hex(0x141C24, 0.85f), 8);
        c.Rect(0, 38, 500, 2, Hex(0x6C8298, 0.9f));
        c.Circle(27, 21, 16, Hex(0x000000, 0.5f));
        c.Ring(27, 21, 16, 1.2f, Hex(0x6C8298));
        c.Rect(60, 12, 128, 18, Hex(0x000000, 0.45f), 3);
        c.Rect(216, 1, 72, 35, Hex(0x000000, 0.45f), 4);
        c.Rect(294, 6, 200, 26, Hex(0x000000, 0.35f), 4);
        ok &= set.AddImage("ui\\ui_gameTop.jaz", c);
    }
    {
        Canvas c(32, 32, kClear);
        // The heart is two circles over a downward triangle, with a lighter highlight dot.
        c.Circle(10, 11, 8, Hex(0xE02030));
        c.Circle(22, 11, 8, Hex(0xE02030));
        c.Poly({{3, 14}, {29, 14}, {16, 29}}, Hex(0xE02030));
        c.Circle(9, 9, 3, Hex(0xFFA0A0, 0.9f));
        ok &= set.AddImage("ui\\ui_lifeHeart.jaz", c);
    }
    {
        Canvas c(128, 16, kClear);
        for (int x = 0; x < 128; ++x) {
            // The colour runs across x with t = x / 127, so columns 0 and 127 are exactly the two
            // end colours.
            const Rgba col = Mix(Hex(0xD03020), Hex(0x40D040), float(x) / 127);
            for (int y = 1; y < 15; ++y)
                c.At(x, y) = y < 5 ? Mix(col, Hex(0xFFFFFF), 0.35f) : col;
        }
        ok &= set.AddImage("ui\\ui_indLife.jaz", c);
    }
    {
        Canvas c(256, 64, kClear);
        c.Rect(0, 4, 250, 56, Hex(0x141C24, 0.8f), 10);
        c.Rect(2, 6, 246, 2, Hex(0x6C8298, 0.8f));
        c.Rect(2, 56, 246, 2, Hex(0x6C8298, 0.5f));
        ok &= set.AddImage("ui\\ui_indPanel.jaz", c);
    }
    // Each entry gives a path, a colour and a shape code that picks the drawing in the loop below.
    const struct {
        const char* path;
        uint32_t colour;
        int shape;
    } cells[4] = {{"ui\\ui_indBullet.jaz", 0xE0B040, 0},
                  {"ui\\ui_indFire.jaz", 0xFF7020, 1},
                  {"ui\\ui_indRocket.jaz", 0xE04040, 2},
                  {"ui\\ui_indElectric.jaz", 0x60B0FF, 3}};
    for (const auto& cell : cells) {
        Canvas c(8, 16, kClear);
        const Rgba col = Hex(cell.colour);
        // Shape 0 is a bar with a lighter round cap, 1 a four-point diamond, 2 a pointed column
        // and 3 a six-point zigzag.
        if (cell.shape == 0) {
            c.Rect(2, 4, 4, 11, col, 1);
            c.Circle(4, 4, 2, Mix(col, Hex(0xFFFFFF), 0.4f));
        } else if (cell.shape == 1) {
            c.Poly({{4, 1}, {7, 9}, {4, 15}, {1, 9}}, col);
        } else if (cell.shape == 2) {
            c.Poly({{4, 1}, {6.5f, 5}, {6.5f, 15}, {1.5f, 15}, {1.5f, 5}}, col);
        } else {
            c.Poly({{5, 1}, {1.5f, 9}, {4, 9}, {3, 15}, {6.5f, 7}, {4, 7}}, col);
        }
        ok &= set.AddImage(cell.path, c);
    }
    {
        Canvas c(32, 32, kClear);
        c.Circle(16, 16, 14.5f, Hex(0x101820, 0.85f));
        c.Ring(16, 16, 13.5f, 1.2f, Hex(0xE0E8F0));
        // Twelve ticks sit 30 degrees apart. For i = 0, 3, 6 and 9 the tick starts at radius 9
        // instead of 11, so the quarter marks are longer.
        for (int i = 0; i < 12; ++i) {
            const float ang = float(i) * kPi / 6;
            const float r0 = i % 3 == 0 ? 9.0f : 11.0f;
            c.Line(16 + r0 * std::cos(ang), 16 + r0 * std::sin(ang), 16 + 12.5f * std::cos(ang),
                   16 + 12.5f * std::sin(ang), 0.7f, Hex(0xE0E8F0));
        }
        ok &= set.AddImage("ui\\ui_clockTable.jaz", c);
    }
    {
        // The hand points up from the centre; the display turns it.
        Canvas c(32, 32, kClear);
        c.Poly({{16, 4}, {17.5f, 16}, {16, 18}, {14.5f, 16}}, Hex(0xFF5040));
        c.Circle(16, 16, 2, Hex(0xF0F0F0));
        ok &= set.AddImage("ui\\ui_clockPointer.jaz", c);
    }
}

} // namespace

// Runs each group in turn, and each one ANDs its AddImage results into ok. A single failure makes
// the result false but does not stop the later groups.
bool MakeUiArt(DataSet& set, const Fonts& fonts) {
    bool ok = true;
    Icons(set, ok);
    Menu(set, fonts, ok);
    Widgets(set, ok);
    Cursors(set, ok);
    Hud(set, ok);
    return ok;
}

} // namespace datagen
