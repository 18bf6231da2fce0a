// The texture makers, one per group of the placeholder art. Each adds its
// images to the set under the program's entry names.
#pragma once
#include "dataset.h"

namespace datagen {

constexpr float kPi = 3.14159265358979f;

bool MakeLoadArt(DataSet& set, const Fonts& fonts);     // loading screen, splash, small font, sprites
bool MakeCreatureArt(DataSet& set, const Fonts& fonts); // creature and player atlases, corpses
bool MakeEffectArt(DataSet& set, const Fonts& fonts);   // particles, shots, bonuses
bool MakeUiArt(DataSet& set, const Fonts& fonts);       // menus, widgets, heads-up display
bool MakeTerrainArt(DataSet& set, const Fonts& fonts);  // terrain layers and static grounds

// The small font: a 256 x 256 image of 16 x 16 cells (white glyphs, coverage
// in alpha, each glyph from its cell's left edge) and the 256 glyph widths.
void MakeSmallFont(const Font& font, Canvas& image, uint8_t widths[256]);

// Shared pieces.
// A plate with a bevelled border filling the canvas.
void Plate(Canvas& c, float x, float y, float w, float h, Rgba fill, Rgba border, float radius);
// Lettering centred in a box, shrunk to fit.
void Caption(Canvas& c, const Font& font, const char* text, float cx, float cy, float maxSize, float width,
             Rgba colour, float outline = 1.5f);

} // namespace datagen
