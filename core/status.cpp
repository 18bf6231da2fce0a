/*
 * Keeps the player's progress counters in the fixed-size status file game.cfg. Loading reads the
 * file into g_status and copies its two counters into the working globals; saving copies the
 * globals into g_status, encodes it, writes it atomically and reads it back without regeneration.
 * A missing file at load is regenerated by a save; an unreadable one sets s_fileKept, which blocks
 * every later save in this run. A wrong size or a bad checksum is only reported, and the globals
 * keep their values.
 */
#include "core/status.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/rand.h"
#include "core/settings.h"
#include "formats/config_block.h"
#include "platform/plat_fs.h"

#include <cstring>

StatusBlock g_status = {};
int g_questsCompleted = 0;
int g_hardcoreCompleted = 0;

namespace {

const char kStatusFile[] = "game.cfg";

// Set when game.cfg is there but cannot be read: the progress of this run
// stays in memory and the file is never written over.
bool s_fileKept = false;

bool Verbose() {
    return cv_verbose && cv_verbose->number != 0.0f;
}

// `regenerate` is false for the read-back after a save, so a file that can be
// written but not read is reported once instead of being rewritten forever.
void LoadStatus(bool regenerate);

void SaveStatus() {
    // Counters are cut to 16 bits: 70000 is stored as 70000 - 65536 = 4464.
    g_status.questsCompleted = static_cast<uint16_t>(g_questsCompleted);
    g_status.hardcoreCompleted = static_cast<uint16_t>(g_hardcoreCompleted);
    // Checked after the counters are copied, so the record in memory keeps this run's progress
    // even when nothing is written.
    if (s_fileKept) {
        CON_Printf(g_console, "GAME_SaveStatus FAILED, '%s' could not be read and is left as it is\n",
                   kStatusFile);
        return;
    }
    uint8_t file[STATUS_FILE_SIZE];
    StatusBlock_Encode(g_status, file);
    if (!plat::WriteFileAtomic(GAME_MakePath(kStatusFile).c_str(), file, sizeof(file))) {
        CON_Printf(g_console, "GAME_SaveStatus FAILED!\n");
        return;
    }
    if (Verbose()) CON_Printf(g_console, "GAME_SaveStatus OK.\n");
    // Read back with regenerate false, so a file that is written but then reads as missing is
    // reported once instead of saving again.
    LoadStatus(false);
}

void LoadStatus(bool regenerate) {
    uint8_t file[STATUS_FILE_SIZE];
    switch (ReadFixedSizeFile(GAME_MakePath(kStatusFile).c_str(), file, sizeof(file))) {
    case FixedFileResult::Missing:
        CON_Printf(g_console, "GAME_LoadStatus FAILED!\n");
        if (!regenerate) return;
        CON_Printf(g_console, "Generating new file..\n");
        g_status.questsCompleted = 0;
        g_status.hardcoreCompleted = 0;
        SaveStatus();
        return;
    case FixedFileResult::Unreadable:
        CON_Printf(g_console, "GAME_LoadStatus FAILED, the file cannot be read\n");
        // No save in this run will write the file from now on.
        s_fileKept = true;
        return;
    case FixedFileResult::WrongSize:
        CON_Printf(g_console, "GAME_LoadStatus FAILED, invalid file size\n");
        return;
    case FixedFileResult::Ok:
        break;
    }
    if (!StatusBlock_Decode(file, g_status)) {
        CON_Printf(g_console, "GAME_LoadStatus FAILED, check sum invalid\n");
        return;
    }
    g_questsCompleted = g_status.questsCompleted;
    g_hardcoreCompleted = g_status.hardcoreCompleted;
    if (Verbose()) CON_Printf(g_console, "GAME_LoadStatus OK.\n");
}

} // namespace

void GAME_InitStatusRecord() {
    std::memset(&g_status, 0, sizeof(g_status));
    // Each filler word gets its own CRT_Rand value; the rest of the record stays zero.
    for (int32_t& word : g_status.filler)
        word = CRT_Rand();
}

void GAME_LoadStatus() {
    LoadStatus(true);
}

void GAME_SaveStatus() {
    SaveStatus();
}

void STATUS_ResetState() {
    // Cleared so a test can save again after an unreadable file.
    s_fileKept = false;
    std::memset(&g_status, 0, sizeof(g_status));
    g_questsCompleted = 0;
    g_hardcoreCompleted = 0;
}
