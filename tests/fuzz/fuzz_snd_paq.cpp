// The program's own sound-archive reader on arbitrary archives: every entry
// it hands out lies inside the file, and a whole read gives exactly the size
// it reported. The input's first bytes also choose the name looked up.
#include "core/snd_paq.h"
#include "platform/plat_fs.h"
#include "tests/support/temp_files.h"

#include <cstdlib>
#include <cstring>
#include <string.h>
#include <string>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const testsupport::TempDir& Dir() {
    static testsupport::TempDir dir{"fuzzsndpaq"};
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Names missing from the archive are tried as loose files: in a folder
    // holding only the archive.
    static bool once = chdir(Dir().path().c_str()) == 0;
    if (!once) std::abort();
    if (size > 1 << 20) return 0;
    // "name\0archive bytes"; without a NUL the name is empty.
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size < 64 ? size : 64));
    std::string name = nul ? std::string(reinterpret_cast<const char*>(data), nul - data) : std::string();
    const std::string archive = Dir() / "a.paq";
    plat::WriteFileAtomic(archive.c_str(), data, size);
    PAQ_Reset();
    Check(PAQ_SetArchive(archive.c_str()));
    for (const std::string& lookup : {name, std::string("sample.ogg")}) {
        if (lookup.empty() || lookup.find('/') != std::string::npos) continue;
        int reported = -1;
        unsigned char* bytes = nullptr;
        int got = -1;
        if (PAQ_OpenEntry(lookup.c_str(), &reported)) {
            Check(reported >= 0 && size_t(reported) <= size);
            PAQ_CloseEntry();
            if (PAQ_ReadEntry(lookup.c_str(), &bytes, &got)) {
                Check(got == reported);
                Check(got == 0 || memmem(data, size, bytes, size_t(got)) != nullptr);
                std::free(bytes);
            }
        }
    }
    PAQ_Reset();
    return 0;
}
