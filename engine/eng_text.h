// Text in the built-in font and the small font.
#pragma once
#include <cstddef>
#include <cstdint>

#include "../platform/plat_image.h"

namespace drusk {

enum { BUILTIN_FONT_WIDTH = 512, BUILTIN_FONT_HEIGHT = 496 };

void ResetTextState();
// Copies the small-font widths from the archive entry "load\smallFnt.dat".
void LoadSmallFontWidths();

void DrawText(float x, float y, const char* text);
bool DrawTextSmall(float x, float y, const char* text);
int MeasureTextSmall(const char* text);

// The built-in font image (512 x 496, 16 x 16 cells) embedded in the library.
bool BuiltinFontImage(plat::Image& out);

} // namespace drusk
