#include "core/snd_paq.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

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
        long fileEnd = FileLength(f);
        std::fseek(f, 4, SEEK_SET); // header, not checked
        while (PAQ_ReadName(f)) {
            uint32_t entrySize;
            if (!ReadU32(f, &entrySize)) break;
            long data = std::ftell(f);
            // An entry whose data runs past the end of the file ends the walk.
            if (data < 0 || uint64_t(entrySize) > uint64_t(fileEnd - data) || entrySize > INT32_MAX) break;
            if (strcasecmp(entryName, name) == 0) {
                openEntryFile = f;
                openEntryEnd = data + long(entrySize);
                if (size) *size = int(entrySize);
                return true;
            }
            if (std::fseek(f, long(entrySize), SEEK_CUR) != 0) break;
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
}
