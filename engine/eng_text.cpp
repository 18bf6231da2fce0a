// Not built yet.
#include "eng_text.h"

#include <cstddef>

namespace drusk {
void ResetTextState() {}
void LoadSmallFontWidths() {}
void DrawText(float, float, const char*) {}
bool DrawTextSmall(float, float, const char*) { return false; }
int MeasureTextSmall(const char*) { return 0; }
const uint8_t* BuiltinFontTga(size_t* size) {
    if (size) *size = 0;
    return nullptr;
}
} // namespace drusk
