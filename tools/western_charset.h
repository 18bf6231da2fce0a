// The 8-bit character set the program's text uses (Western Windows code
// page): the Unicode code point of each byte, 0 where a byte has no glyph.
#pragma once
#include <cstdint>

namespace charset {

constexpr uint32_t kWestern80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

inline uint32_t CodePoint(int c) {
    if (c < 0x20 || c == 0x7F || c > 0xFF) return 0;
    if (c >= 0x80 && c < 0xA0) return kWestern80[c - 0x80];
    return static_cast<uint32_t>(c);
}

} // namespace charset
