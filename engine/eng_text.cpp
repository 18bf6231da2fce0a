// Not built yet.
#include "eng_text.h"

#include <cstddef>

namespace drusk {
void ResetTextState() {}
void LoadSmallFontWidths() {}
void DrawText(float, float, const char*) {}
bool DrawTextSmall(float, float, const char*) { return false; }
int MeasureTextSmall(const char*) { return 0; }
// Until the font is embedded: a blank image of the right size.
bool BuiltinFontImage(plat::Image& out) {
    out.width = 512;
    out.height = 496;
    out.argb.assign(512 * 496, 0u);
    return true;
}
} // namespace drusk
