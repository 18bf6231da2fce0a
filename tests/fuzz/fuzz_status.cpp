// game.cfg as outside input. A file image either fails its checksum and
// changes nothing, or decodes to a record that encodes back to the same
// bytes. Inputs of the record's size are taken as plain records, so the
// decoder's accepting path is reached too.
#include "core/globals.h"
#include "core/settings.h"
#include "core/status.h"
#include "platform/plat_fs.h"
#include "tests/support/temp_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string BaseDir() {
    static testsupport::TempDir dir{"fuzzstatus"};
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Any input, cut or zero-padded, as a plain record and as a file image.
    StatusBlock plain{};
    std::memcpy(&plain, data, size < sizeof(plain) ? size : sizeof(plain));
    uint8_t file[STATUS_FILE_SIZE];
    StatusBlock_Encode(plain, file);
    StatusBlock back;
    Check(StatusBlock_Decode(file, back));
    Check(std::memcmp(&back, &plain, sizeof(plain)) == 0);

    uint8_t image[STATUS_FILE_SIZE] = {};
    std::memcpy(image, data, size < sizeof(image) ? size : sizeof(image));
    StatusBlock untouched;
    std::memset(&untouched, 0xA5, sizeof(untouched));
    StatusBlock decoded = untouched;
    if (!StatusBlock_Decode(image, decoded)) Check(std::memcmp(&decoded, &untouched, sizeof(decoded)) == 0);

    // A valid file (from the plain record) for every third input, the raw bytes otherwise.
    if (size % 3 == 0) {
        data = file;
        size = sizeof(file);
    }

    // The whole load, through the file.
    std::string dir = BaseDir();
    std::snprintf(g_basePath, sizeof(g_basePath), "%s", dir.c_str());
    plat::WriteFileAtomic((dir + "/game.cfg").c_str(), data, size);
    STATUS_ResetState();
    g_hardcoreCompleted = -1; // no uint16 counter reads back as -1
    StatusBlock before = g_status;
    GAME_LoadStatus();
    bool accepted = g_hardcoreCompleted != -1;
    if (!accepted) {
        Check(std::memcmp(&g_status, &before, sizeof(before)) == 0);
        return 0;
    }
    Check(size == STATUS_FILE_SIZE);
    Check(g_questsCompleted == g_status.questsCompleted && g_hardcoreCompleted == g_status.hardcoreCompleted);
    uint8_t again[STATUS_FILE_SIZE];
    StatusBlock_Encode(g_status, again);
    Check(std::memcmp(again, data, STATUS_FILE_SIZE) == 0);
    return 0;
}
