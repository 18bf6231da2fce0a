// Text in the built-in font and the small font.
#pragma once
#include <cstddef>
#include <cstdint>

namespace drusk {

void ResetTextState();
// Copies the small-font widths from the archive entry "load\smallFnt.dat".
void LoadSmallFontWidths();

void DrawText(float x, float y, const char* text);
bool DrawTextSmall(float x, float y, const char* text);
int MeasureTextSmall(const char* text);

// The built-in font image (a 512 x 496 TGA) embedded in the library.
const uint8_t* BuiltinFontTga(size_t* size);

} // namespace drusk
