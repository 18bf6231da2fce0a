// The in-memory resource archive (velkar.paq).
#pragma once
#include <cstdint>

namespace drusk {

void ResetArchiveState();

// Loads the whole archive file; replaces any loaded one. False on failure
// (nothing is loaded then).
bool ArchiveLoad(const char* path);
void ArchiveUnload();
bool ArchiveLoaded();
// Finds an entry by its exact (backslash) name; first match wins.
bool ArchiveFind(const char* name, const uint8_t** data, uint32_t* size);

// The entry's data inside the archive buffer, or null.
const uint8_t* PAQ_FindEntry(const char* path);
// The entry's size, or 0 when the path is not in the archive.
uint32_t PAQ_GetEntrySize(const char* path);

} // namespace drusk
