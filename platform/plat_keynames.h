// Display names of keyboard keys by scan-code number, as a US English
// keyboard layout reports them.
#pragma once
#include <cstdint>

namespace plat {

// Bits of the key parameter: the scan-code number sits in bits 16..23; bit 24
// marks an extended key (the second key of a pair, e.g. the arrow keys beside
// the number pad).
constexpr int KEYPARAM_SCAN_SHIFT = 16;
constexpr int32_t KEYPARAM_EXTENDED = 1 << 24;

// Writes the name of the key given by keyParam into buffer (at most size - 1
// characters, always terminated when size > 0) and returns its length. A scan
// code without a key writes an empty text and returns 0.
int GetKeyNameText(int32_t keyParam, char* buffer, int size);

} // namespace plat
