/*
 * Reads and writes .paq archives by a linear walk over entries. PaqNextEntry decodes one entry at
 * a byte offset and advances that offset. PaqFind repeats the walk from the first entry until a
 * name matches. PaqWriter appends entries in the same layout behind the header its constructor
 * writes.
 */
#include "paq.h"

#include <cstring>

namespace formats {

bool PaqNextEntry(const uint8_t* buf, size_t bufSize, size_t* offset, PaqEntryView* entry) {
    if (!buf || !offset) return false;
    // An offset inside the header moves to the first entry, so a caller may start from 0.
    size_t pos = *offset < PAQ_HEADER_SIZE ? PAQ_HEADER_SIZE : *offset;
    if (pos >= bufSize) return false;
    const void* nul = std::memchr(buf + pos, 0, bufSize - pos);
    if (!nul) return false;
    size_t nameLen = static_cast<const uint8_t*>(nul) - (buf + pos);
    size_t sizeField = pos + nameLen + 1;
    // memchr found the NUL before bufSize, so sizeField is at most bufSize and this subtraction
    // cannot wrap.
    if (bufSize - sizeField < 4) return false;
    uint32_t size = static_cast<uint32_t>(buf[sizeField]) | static_cast<uint32_t>(buf[sizeField + 1]) << 8 |
                    static_cast<uint32_t>(buf[sizeField + 2]) << 16 |
                    static_cast<uint32_t>(buf[sizeField + 3]) << 24;
    size_t dataPos = sizeField + 4;
    // Compared with the bytes left rather than dataPos + size, so a huge size cannot wrap the sum.
    if (size > bufSize - dataPos) return false;
    if (entry) {
        entry->name = std::string_view(reinterpret_cast<const char*>(buf + pos), nameLen);
        entry->data = buf + dataPos;
        entry->size = size;
    }
    *offset = dataPos + size;
    return true;
}

bool PaqFind(const uint8_t* buf, size_t bufSize, const char* name, const uint8_t** data, uint32_t* size) {
    if (!name) return false;
    std::string_view wanted(name);
    size_t offset = PAQ_HEADER_SIZE;
    PaqEntryView e;
    while (PaqNextEntry(buf, bufSize, &offset, &e)) {
        if (e.name == wanted) {
            if (data) *data = e.data;
            if (size) *size = e.size;
            return true;
        }
    }
    return false;
}

PaqWriter::PaqWriter() : bytes_{'p', 'a', 'q', 0} {}

bool PaqWriter::Add(std::string_view name, const void* data, size_t size) {
    // A NUL inside the name would end it early for readers and shift the size field.
    if (name.find('\0') != std::string_view::npos || size > 0xFFFFFFFFu || (size && !data)) return false;
    bytes_.insert(bytes_.end(), name.begin(), name.end());
    bytes_.push_back(0);
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(size >> (8 * i)));
    const auto* p = static_cast<const uint8_t*>(data);
    if (size) bytes_.insert(bytes_.end(), p, p + size);
    return true;
}

} // namespace formats
