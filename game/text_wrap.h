// Breaking text into lines that fit a width of the small font.
#pragma once
#include <cstdint>

// A heap copy of `text` with blanks turned into line breaks so that each line
// fits `width` pixels of the small font. The caller frees it with free().
char* UI_WrapText(const char* text, int32_t width);
