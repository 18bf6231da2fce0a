// The .paq archive: a 4-byte header ("paq" and a NUL) followed by entries,
// each a NUL-terminated backslash path, a little-endian u32 size and the
// data. No index, no compression. Reading never trusts a length: an entry
// whose name, size field or data would run past the end of the buffer ends
// the walk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace formats {

constexpr size_t PAQ_HEADER_SIZE = 4;

struct PaqEntryView {
    std::string_view name;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// Reads the entry at *offset and moves *offset past it. False at the end of
// the archive or at an entry that does not fit in the buffer.
bool PaqNextEntry(const uint8_t* buf, size_t bufSize, size_t* offset, PaqEntryView* entry);

// The first entry whose name equals `name` byte for byte.
bool PaqFind(const uint8_t* buf, size_t bufSize, const char* name, const uint8_t** data, uint32_t* size);

// Builds an archive in memory.
class PaqWriter {
  public:
    PaqWriter();
    // False when the name holds a NUL or the data is larger than a u32.
    bool Add(std::string_view name, const void* data, size_t size);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

} // namespace formats
