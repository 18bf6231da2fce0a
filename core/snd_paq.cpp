#include "core/snd_paq.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "platform/plat_fs.h"

char soundArchivePath[256];
bool soundArchiveSet = false;

namespace {
char entryName[512];
FILE* openEntryFile = nullptr;
long openEntryEnd = 0; // file offset just past the open entry's data

long FileLength(FILE* f) {
    long here = std::ftell(f);
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return end;
}

bool ReadU32(FILE* f, uint32_t* v) {
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    *v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

// The archive's entries as one walk from the start finds them, made once and
// made again when the file's size or time changes: each lookup used to walk
// the whole archive again, which made loading many entries quadratic.
struct IndexEntry {
    std::string name;
    long data; // file offset of the entry's bytes
    int size;
};
std::vector<IndexEntry> archiveIndex;
bool archiveIndexed = false;
off_t indexedSize = 0;
struct timespec indexedTime = {};

bool SameFile(const struct stat& st) {
    return archiveIndexed && st.st_size == indexedSize && st.st_mtim.tv_sec == indexedTime.tv_sec &&
           st.st_mtim.tv_nsec == indexedTime.tv_nsec;
}

// The walk: the header (not checked), then names and sizes; an entry whose
// data runs past the end of the file ends it.
void IndexArchive(FILE* f, const struct stat& st) {
    archiveIndex.clear();
    long fileEnd = FileLength(f);
    std::fseek(f, 4, SEEK_SET);
    while (PAQ_ReadName(f)) {
        uint32_t entrySize;
        if (!ReadU32(f, &entrySize)) break;
        long data = std::ftell(f);
        if (data < 0 || uint64_t(entrySize) > uint64_t(fileEnd - data) || entrySize > INT32_MAX) break;
        archiveIndex.push_back({entryName, data, int(entrySize)});
        if (std::fseek(f, long(entrySize), SEEK_CUR) != 0) break;
    }
    archiveIndexed = true;
    indexedSize = st.st_size;
    indexedTime = st.st_mtim;
}

void CloseOpen() {
    if (openEntryFile) std::fclose(openEntryFile);
    openEntryFile = nullptr;
    openEntryEnd = 0;
}
} // namespace

bool PAQ_SetArchive(const char* path) {
    FILE* f = path ? plat::OpenRegularFile(path) : nullptr;
    if (!f) {
        soundArchivePath[0] = 0;
        soundArchiveSet = false;
        return false;
    }
    std::snprintf(soundArchivePath, sizeof soundArchivePath, "%s", path);
    soundArchiveSet = true;
    archiveIndexed = false;
    std::fclose(f);
    return true;
}

bool PAQ_ReadName(FILE* file) {
    size_t n = 0;
    for (;;) {
        int c = std::fgetc(file);
        if (c == EOF) return false;
        if (n == sizeof entryName) return false; // too long: read as the end of the archive
        entryName[n++] = char(c);
        if (c == 0) return true;
    }
}

bool PAQ_OpenEntry(const char* name, int* size) {
    CloseOpen();
    if (!name) return false;
    if (soundArchiveSet) {
        FILE* f = plat::OpenRegularFile(soundArchivePath);
        if (!f) return false;
        struct stat st;
        if (fstat(fileno(f), &st) != 0) {
            std::fclose(f);
            return false;
        }
        if (!SameFile(st)) IndexArchive(f, st);
        for (const IndexEntry& e : archiveIndex) {
            if (strcasecmp(e.name.c_str(), name) != 0) continue;
            if (std::fseek(f, e.data, SEEK_SET) != 0) break;
            openEntryFile = f;
            openEntryEnd = e.data + long(e.size);
            if (size) *size = e.size;
            return true;
        }
        std::fclose(f);
    }
    FILE* f = plat::OpenRegularFile(name);
    if (!f) return false;
    long len = FileLength(f);
    if (len < 0 || len > INT32_MAX) {
        std::fclose(f);
        return false;
    }
    openEntryFile = f;
    openEntryEnd = len;
    if (size) *size = int(len);
    return true;
}

int PAQ_ReadOpenEntry(void* dst, int bytes) {
    if (!openEntryFile || bytes <= 0) return 0;
    long left = openEntryEnd - std::ftell(openEntryFile);
    if (left <= 0) return 0;
    if (bytes > left) bytes = int(left);
    return int(std::fread(dst, 1, size_t(bytes), openEntryFile));
}

void PAQ_CloseEntry() {
    CloseOpen();
}

bool PAQ_ReadEntry(const char* name, unsigned char** data, int* size) {
    return PAQ_ReadEntryWithRoom(name, 0, data, size);
}

bool PAQ_ReadEntryWithRoom(const char* name, size_t room, unsigned char** data, int* size) {
    int n = 0;
    if (!data || !PAQ_OpenEntry(name, &n)) return false;
    // One spare byte so that an empty entry still gets a buffer of its own.
    unsigned char* buf = static_cast<unsigned char*>(std::malloc(room + size_t(n) + 1));
    bool read = buf && PAQ_ReadOpenEntry(buf + room, n) == n;
    PAQ_CloseEntry();
    if (!read) {
        std::free(buf);
        return false;
    }
    *data = buf;
    if (size) *size = n;
    return true;
}

void PAQ_Reset() {
    CloseOpen();
    soundArchivePath[0] = 0;
    soundArchiveSet = false;
    entryName[0] = 0;
    archiveIndex.clear();
    archiveIndexed = false;
}
