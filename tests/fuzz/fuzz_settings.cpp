// velkar.cfg as outside input: any bytes in the file must leave a record
// whose indexing fields are in range, and the load must not misbehave.
#include "core/globals.h"
#include "core/settings.h"
#include "platform/plat_fs.h"
#include "tests/support/temp_files.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// A single temporary folder per process, created on the first call and reused by every load.
std::string BaseDir() {
    static testsupport::TempDir dir{"fuzzcfg"};
    return dir.path();
}

void Check(bool ok) {
    if (!ok) std::abort();
}

// The ranges a record must keep both after sanitizing and after a successful load; any field out
// of range aborts.
void CheckRecord(const ConfigBlock& b) {
    Check(b.playerCount >= 1 && b.playerCount <= 2);
    Check((b.gameMode >= 1 && b.gameMode <= 4) || b.gameMode == 8);
    Check(b.detailLevel >= 1 && b.detailLevel <= 5);
    Check(b.sfxVolume >= 0.0f && b.sfxVolume <= 1.0f);
    Check(b.musicVolume >= 0.0f && b.musicVolume <= 1.0f);
    Check(std::isfinite(b.mouseSensitivity));
    Check(b.terrainScale == 0.5f || b.terrainScale == 1.0f || b.terrainScale == 2.0f ||
          b.terrainScale == 4.0f);
    Check(b.listCount >= 1 && b.listCount <= 7);
    Check(b.selectedList >= 0 && b.selectedList < b.listCount);
    Check(b.scorePeriod <= 3);
    for (const auto& name : b.listNames)
        Check(memchr(name, 0, CONFIG_LIST_NAME) != nullptr);
    Check(memchr(b.playerName, 0, CONFIG_PLAYER_NAME) != nullptr);
    // The stored length may be shorter than the NUL-terminated name but never longer.
    Check(b.playerNameLength >= 0 && b.playerNameLength <= static_cast<int32_t>(strlen(b.playerName)));
    for (int s = 0; s < CONFIG_SLOTS; ++s) {
        Check(b.aimMethod[s] >= 0 && b.aimMethod[s] <= 5);
        Check((b.moveMethod[s] >= 1 && b.moveMethod[s] <= 5) || b.moveMethod[s] == 0);
        for (int k = 0; k < CONFIG_BINDINGS; ++k)
            Check(b.bindings[s][k] >= 0 && b.bindings[s][k] <= 382);
    }
    Check(b.levelUpKey >= 0 && b.levelUpKey <= 382);
    Check(b.reloadKey >= 0 && b.reloadKey <= 382);
}

// Resets the loader's state first so nothing carries over from the previous input. g_configLinks
// points the loader at local binding, name and length buffers; length starts at -1 so the check
// below shows the loader wrote it. Only a file of exactly CONFIG_BLOCK_SIZE bytes may load.
void LoadFile(const uint8_t* data, size_t size) {
    CFG_ResetState();
    std::string dir = BaseDir();
    snprintf(g_basePath, sizeof(g_basePath), "%s", dir.c_str());
    plat::WriteFileAtomic((dir + "/velkar.cfg").c_str(), data, size);
    int32_t p1[PLAYER_BINDINGS], p2[PLAYER_BINDINGS];
    char name[CONFIG_PLAYER_NAME];
    int32_t length = -1;
    g_configLinks = {{p1, p2}, name, &length};
    bool loaded = CFG_Load(false);
    Check(loaded == (size == CONFIG_BLOCK_SIZE));
    if (loaded) {
        CheckRecord(g_config);
        Check(memchr(name, 0, sizeof(name)) != nullptr);
        Check(length >= 0 && length <= 31);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Any input becomes a whole record (cut or zero-padded), so short inputs
    // reach every field too.
    uint8_t record[CONFIG_BLOCK_SIZE] = {};
    memcpy(record, data, size < sizeof(record) ? size : sizeof(record));
    ConfigBlock b;
    ConfigBlock_FromBytes(record, b);
    ConfigBlock_Sanitize(b);
    CheckRecord(b);
    // Sixteen zeroed bytes with at most 15 copied, so the typed password always ends in a NUL.
    char typed[16] = {};
    memcpy(typed, data, size < 15 ? size : 15);
    ConfigBlock_CheckPassword(b, typed);

    // The padded record always has the block's size, so it must load. The raw bytes are tried too
    // when their size differs, and that load must fail; a 10-byte input, for example, must give
    // false.
    LoadFile(record, sizeof(record));
    if (size != sizeof(record)) LoadFile(data, size);
    return 0;
}
