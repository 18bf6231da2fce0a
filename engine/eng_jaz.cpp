// Not built yet.
#include "eng_jaz.h"

namespace drusk {
bool JAZ_Decode(const uint8_t*, size_t, std::vector<uint8_t>& tga, int*, int*, int) {
    tga.clear();
    return false;
}
} // namespace drusk
