// Not built yet.
#include "eng_archive.h"

namespace drusk {
void ResetArchiveState() {}
bool ArchiveLoad(const char*) { return false; }
void ArchiveUnload() {}
bool ArchiveLoaded() { return false; }
bool ArchiveFind(const char*, const uint8_t**, uint32_t*) { return false; }
} // namespace drusk
