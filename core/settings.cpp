#include "core/settings.h"

#include "core/console.h"
#include "core/globals.h"
#include "platform/plat_fs.h"

#include <cstring>

namespace {

ConfigBlock MakeDefaults() {
    ConfigBlock b;
    ConfigBlock_SetDefaults(b);
    return b;
}

const char kConfigFile[] = "velkar.cfg";

// Binding b of a Player record comes from binding kSlotOrder[b] of its slot.
const int kSlotOrder[PLAYER_BINDINGS] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 12, 11};

// Bindings 0-8 that the players have before any file is read.
const int32_t kPresetBindings[2][9] = {
    {KEY_W, KEY_S, KEY_A, KEY_D, KEY_TAB, KEY_W, KEY_S, KEY_Q, KEY_E},
    {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_RCONTROL, KEY_W, KEY_S, KEY_DELETE, KEY_PRIOR}};

// Set when velkar.cfg is there but cannot be read: the run keeps its
// settings in memory and never writes over the file.
bool s_fileKept = false;

void WriteConfigFile() {
    if (s_fileKept) return;
    uint8_t bytes[CONFIG_BLOCK_SIZE];
    ConfigBlock_ToBytes(g_config, bytes);
    // An unwritable file leaves the settings in memory only.
    plat::WriteFileAtomic(GAME_MakePath(kConfigFile).c_str(), bytes, sizeof(bytes));
}

} // namespace

ConfigBlock g_config = MakeDefaults();
ConfigLinks g_configLinks = {};

std::string GAME_MakePath(const char* fileName) {
    // Without a base path the name stays relative to the working directory
    // (a bare "\name" would point at the root of the file system).
    if (g_basePath[0] == '\0') return fileName;
    std::string path = g_basePath;
    path += '\\';
    path += fileName;
    return path;
}

void CFG_EnsureFile() {
    // Only a missing file is made; one that cannot be read is reported by
    // CFG_Load and kept.
    uint8_t bytes[CONFIG_BLOCK_SIZE];
    if (ReadFixedSizeFile(GAME_MakePath(kConfigFile).c_str(), bytes, sizeof(bytes)) !=
        FixedFileResult::Missing)
        return;
    g_config.parentalLock = 0;
    WriteConfigFile();
}

void CFG_GetPlayerBindings(int player, int32_t bindings[PLAYER_BINDINGS]) {
    if (player < 0 || player > 1) return;
    for (int b = 0; b < PLAYER_BINDINGS; ++b)
        bindings[b] = g_config.bindings[player][kSlotOrder[b]];
}

bool CFG_Load(bool keepDisplay) {
    for (int p = 0; p < 2; ++p)
        if (int32_t* target = g_configLinks.playerBindings[p])
            std::memcpy(target, kPresetBindings[p], sizeof(kPresetBindings[p]));

    uint8_t bytes[CONFIG_BLOCK_SIZE];
    switch (ReadFixedSizeFile(GAME_MakePath(kConfigFile).c_str(), bytes, sizeof(bytes))) {
    case FixedFileResult::Missing:
        return false;
    case FixedFileResult::Unreadable:
        CON_Printf(g_console, "Cannot read '%s': default settings for this run, the file is left as it is.\n",
                   kConfigFile);
        s_fileKept = true;
        return false;
    case FixedFileResult::WrongSize:
        CFG_Save(false);
        return false;
    case FixedFileResult::Ok:
        break;
    }
    ConfigBlock_FromBytes(bytes, g_config);
    ConfigBlock_Sanitize(g_config);

    for (int p = 0; p < 2; ++p)
        if (int32_t* target = g_configLinks.playerBindings[p]) CFG_GetPlayerBindings(p, target);

    if (g_engine) {
        g_engine->SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(g_config.terrainScale));
        if (!keepDisplay) {
            g_engine->SetConfigVar(ECFG_SAFE_MODE, CV_Bool(g_config.safeMode != 0));
            g_engine->SetConfigVar(ECFG_WINDOWED, CV_Bool(g_config.windowed != 0));
            g_engine->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(g_config.screenBpp));
            g_engine->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(g_config.screenWidth));
            g_engine->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(g_config.screenHeight));
            g_engine->SetConfigVar(ECFG_NO_SOUNDS, CV_Bool(g_config.noSounds != 0));
        }
    }

    if (g_configLinks.playerName)
        std::memcpy(g_configLinks.playerName, g_config.playerName, CONFIG_PLAYER_NAME);
    if (g_configLinks.playerNameLength) *g_configLinks.playerNameLength = g_config.playerNameLength;

    g_config.scorePeriod = 0;
    g_config.selectedList = 0;
    return true;
}

bool CFG_Save(bool afterLauncher) {
    if (g_engine) {
        g_config.windowed = g_engine->GetConfigVar(ECFG_WINDOWED).x.b ? 1 : 0;
        g_config.screenBpp = g_engine->GetConfigVar(ECFG_SCREEN_BPP).x.i;
        g_config.screenWidth = g_engine->GetConfigVar(ECFG_SCREEN_WIDTH).x.i;
        g_config.screenHeight = g_engine->GetConfigVar(ECFG_SCREEN_HEIGHT).x.i;
        g_config.terrainScale = g_engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f;
        g_config.safeMode = g_engine->GetConfigVar(ECFG_SAFE_MODE).x.b ? 1 : 0;
    }

    if (g_configLinks.playerName) {
        size_t n = strnlen(g_configLinks.playerName, CONFIG_PLAYER_NAME - 1);
        std::memset(g_config.playerName, 0, sizeof(g_config.playerName));
        std::memcpy(g_config.playerName, g_configLinks.playerName, n);
    }
    if (g_configLinks.playerNameLength) g_config.playerNameLength = *g_configLinks.playerNameLength;

    if (afterLauncher) {
        // The engine's parental-lock dialog may have written these.
        uint8_t bytes[CONFIG_BLOCK_SIZE];
        if (ReadFixedSizeFile(GAME_MakePath(kConfigFile).c_str(), bytes, sizeof(bytes)) ==
            FixedFileResult::Ok) {
            ConfigBlock onDisk;
            ConfigBlock_FromBytes(bytes, onDisk);
            g_config.parentalLock = onDisk.parentalLock;
            std::memcpy(g_config.password, onDisk.password, sizeof(g_config.password));
        }
    }

    WriteConfigFile();
    return true;
}

void CFG_ResetState() {
    s_fileKept = false;
    ConfigBlock_SetDefaults(g_config);
    g_basePath[0] = '\0';
    g_configLinks = {};
}
