// Not built yet.
#include "eng_jaz.h"

namespace drusk {
bool DecodeJaz(const uint8_t*, size_t, std::vector<uint8_t>&, int*, int*) { return false; }
} // namespace drusk
