// The engine holds at most one archive, read whole into memory. Entries are
// looked up by a linear walk (only during loading), never trusting a length
// in the file.
#include "eng_archive.h"

#include <vector>

#include "../formats/paq.h"
#include "../platform/plat_fs.h"

namespace drusk {

namespace {
std::vector<uint8_t> g_archive; // the whole file
bool g_archiveLoaded = false;
} // namespace

void ResetArchiveState() {
    ArchiveUnload();
}

bool ArchiveLoad(const char* path) {
    ArchiveUnload();
    if (!path || !path[0]) return false;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes)) return false;
    g_archive.swap(bytes);
    g_archiveLoaded = true;
    return true;
}

void ArchiveUnload() {
    std::vector<uint8_t>().swap(g_archive);
    g_archiveLoaded = false;
}

bool ArchiveLoaded() {
    return g_archiveLoaded;
}

bool ArchiveFind(const char* name, const uint8_t** data, uint32_t* size) {
    if (!g_archiveLoaded) return false;
    return formats::PaqFind(g_archive.data(), g_archive.size(), name, data, size);
}

const uint8_t* PAQ_FindEntry(const char* path) {
    const uint8_t* data = nullptr;
    return ArchiveFind(path, &data, nullptr) ? data : nullptr;
}

uint32_t PAQ_GetEntrySize(const char* path) {
    uint32_t size = 0;
    return ArchiveFind(path, nullptr, &size) ? size : 0;
}

} // namespace drusk
