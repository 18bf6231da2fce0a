#include "game/text_wrap.h"

#include "core/globals.h"

#include <cstdlib>
#include <cstring>

namespace {

int SmallWidth(char c) {
    if (!g_engine) return 0;
    char one[2] = {c, 0};
    return g_engine->MeasureTextSmall(one);
}

} // namespace

char* UI_WrapText(const char* text, int32_t width) {
    size_t len = strlen(text);
    char* out = static_cast<char*>(malloc(len + 1));
    if (!out) return nullptr;
    memcpy(out, text, len + 1);
    size_t lineStart = 0;
    int32_t r = width;
    for (size_t i = 0; i < len; ++i) {
        r -= SmallWidth(out[i]);
        if (r >= 0) continue;
        // Break at the last blank of this line; a line with none (one word
        // wider than the width) stays long and breaks at the next blank.
        size_t j = i + 1;
        while (j > lineStart && out[j - 1] != ' ')
            --j;
        if (j == lineStart) continue;
        out[j - 1] = '\n';
        lineStart = j;
        r = width;
        i = j - 1; // measuring goes on after the break
    }
    return out;
}
