// The archive walk and look-up over arbitrary bytes: every entry handed out
// must lie inside the buffer.
#include "formats/paq.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t offset = 0;
    formats::PaqEntryView e;
    std::string lastName;
    unsigned sum = 0;
    while (formats::PaqNextEntry(data, size, &offset, &e)) {
        if (e.data < data || e.data + e.size > data + size || offset > size) std::abort();
        for (uint32_t i = 0; i < e.size; ++i)
            sum += e.data[i]; // touch every byte
        lastName.assign(e.name);
    }
    const uint8_t* found = nullptr;
    uint32_t foundSize = 0;
    if (formats::PaqFind(data, size, lastName.c_str(), &found, &foundSize)) {
        if (found < data || found + foundSize > data + size) std::abort();
    }
    formats::PaqFind(data, size, "load\\smallFnt.dat", &found, &foundSize);
    return static_cast<int>(sum & 0);
}
