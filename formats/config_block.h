// velkar.cfg: the 1152-byte settings record, shared by the program and the
// engine library. The struct is the file image on a little-endian host; every
// field sits at its file offset (checked below), padding is explicit so that
// a written record never carries stray bytes.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

constexpr size_t CONFIG_BLOCK_SIZE = 1152;
constexpr int CONFIG_SLOTS = 10;       // per-player entries; the game uses the first two
constexpr int CONFIG_BINDINGS = 16;    // control bindings per slot
constexpr int CONFIG_LISTS = 8;        // named score list slots
constexpr int CONFIG_LIST_NAME = 27;   // 26 characters and a NUL
constexpr int CONFIG_PLAYER_NAME = 32; // 31 characters and a NUL
constexpr int CONFIG_PASSWORD = 9;     // parental-lock password field

struct ConfigBlock {
    uint8_t noSounds;                                // 0x000
    uint8_t noMusic;                                 // 0x001
    uint8_t scorePeriod;                             // 0x002 0 all, 1 month, 2 week, 3 day
    uint8_t scoreOnePerName;                         // 0x003
    uint8_t showArrow[CONFIG_SLOTS];                 // 0x004
    uint8_t detailFlagA;                             // 0x00e creature and panel shadows
    uint8_t reserved00f;                             // 0x00f
    uint8_t detailFlagB;                             // 0x010 wide glows
    uint8_t detailFlagC;                             // 0x011 sprite effects
    uint8_t pad012[2];                               // 0x012
    int32_t playerCount;                             // 0x014 1 or 2
    int32_t gameMode;                                // 0x018 GameMode
    int32_t moveMethod[CONFIG_SLOTS];                // 0x01c MoveMethod
    int32_t aimMethod[CONFIG_SLOTS];                 // 0x044 AimMethod
    int32_t reserved06c;                             // 0x06c
    float terrainScale;                              // 0x070 0.5, 1, 2 or 4
    uint8_t password[CONFIG_PASSWORD];               // 0x074 parental-lock password field
    uint8_t pad07d[3];                               // 0x07d
    int32_t selectedList;                            // 0x080 named score list in use
    int32_t listCount;                               // 0x084 named lists in use, 1..7
    int32_t listIndex[CONFIG_LISTS];                 // 0x088 written, never read
    char listNames[CONFIG_LISTS][CONFIG_LIST_NAME];  // 0x0a8
    char playerName[CONFIG_PLAYER_NAME];             // 0x180
    int32_t playerNameLength;                        // 0x1a0
    int32_t reserved1a4;                             // 0x1a4
    int32_t reserved1a8[2];                          // 0x1a8
    int32_t povRight;                                // 0x1b0 hundredths of a degree
    int32_t povLeft;                                 // 0x1b4
    int32_t screenBpp;                               // 0x1b8
    int32_t screenWidth;                             // 0x1bc
    int32_t screenHeight;                            // 0x1c0
    uint8_t windowed;                                // 0x1c4
    uint8_t pad1c5[3];                               // 0x1c5
    int32_t bindings[CONFIG_SLOTS][CONFIG_BINDINGS]; // 0x1c8 InputCode
    uint8_t hardcore;                                // 0x448
    uint8_t infoTexts;                               // 0x449
    uint8_t pad44a[2];                               // 0x44a
    int32_t levelUpsSeen;                            // 0x44c
    int32_t reserved450;                             // 0x450
    uint8_t reserved454[12];                         // 0x454
    uint8_t soundFreqAdjust;                         // 0x460
    uint8_t pad461[3];                               // 0x461
    float sfxVolume;                                 // 0x464 0..1
    float musicVolume;                               // 0x468 0..1
    uint8_t parentalLock;                            // 0x46c nonzero = lock on
    uint8_t showOnlineScores;                        // 0x46d
    uint8_t safeMode;                                // 0x46e
    uint8_t pad46f;                                  // 0x46f
    int32_t detailLevel;                             // 0x470 1..5
    float mouseSensitivity;                          // 0x474
    int32_t levelUpKey;                              // 0x478 InputCode
    int32_t reloadKey;                               // 0x47c InputCode
};

static_assert(std::endian::native == std::endian::little,
              "ConfigBlock is the file image of a little-endian host");
static_assert(sizeof(ConfigBlock) == CONFIG_BLOCK_SIZE, "ConfigBlock size");
static_assert(offsetof(ConfigBlock, showArrow) == 0x004);
static_assert(offsetof(ConfigBlock, detailFlagA) == 0x00e);
static_assert(offsetof(ConfigBlock, detailFlagB) == 0x010);
static_assert(offsetof(ConfigBlock, detailFlagC) == 0x011);
static_assert(offsetof(ConfigBlock, playerCount) == 0x014);
static_assert(offsetof(ConfigBlock, gameMode) == 0x018);
static_assert(offsetof(ConfigBlock, moveMethod) == 0x01c);
static_assert(offsetof(ConfigBlock, aimMethod) == 0x044);
static_assert(offsetof(ConfigBlock, reserved06c) == 0x06c);
static_assert(offsetof(ConfigBlock, terrainScale) == 0x070);
static_assert(offsetof(ConfigBlock, password) == 0x074);
static_assert(offsetof(ConfigBlock, selectedList) == 0x080);
static_assert(offsetof(ConfigBlock, listCount) == 0x084);
static_assert(offsetof(ConfigBlock, listIndex) == 0x088);
static_assert(offsetof(ConfigBlock, listNames) == 0x0a8);
static_assert(offsetof(ConfigBlock, playerName) == 0x180);
static_assert(offsetof(ConfigBlock, playerNameLength) == 0x1a0);
static_assert(offsetof(ConfigBlock, reserved1a4) == 0x1a4);
static_assert(offsetof(ConfigBlock, reserved1a8) == 0x1a8);
static_assert(offsetof(ConfigBlock, povRight) == 0x1b0);
static_assert(offsetof(ConfigBlock, povLeft) == 0x1b4);
static_assert(offsetof(ConfigBlock, screenBpp) == 0x1b8);
static_assert(offsetof(ConfigBlock, screenWidth) == 0x1bc);
static_assert(offsetof(ConfigBlock, screenHeight) == 0x1c0);
static_assert(offsetof(ConfigBlock, windowed) == 0x1c4);
static_assert(offsetof(ConfigBlock, bindings) == 0x1c8);
static_assert(offsetof(ConfigBlock, hardcore) == 0x448);
static_assert(offsetof(ConfigBlock, infoTexts) == 0x449);
static_assert(offsetof(ConfigBlock, levelUpsSeen) == 0x44c);
static_assert(offsetof(ConfigBlock, reserved450) == 0x450);
static_assert(offsetof(ConfigBlock, reserved454) == 0x454);
static_assert(offsetof(ConfigBlock, soundFreqAdjust) == 0x460);
static_assert(offsetof(ConfigBlock, sfxVolume) == 0x464);
static_assert(offsetof(ConfigBlock, musicVolume) == 0x468);
static_assert(offsetof(ConfigBlock, parentalLock) == 0x46c);
static_assert(offsetof(ConfigBlock, showOnlineScores) == 0x46d);
static_assert(offsetof(ConfigBlock, safeMode) == 0x46e);
static_assert(offsetof(ConfigBlock, detailLevel) == 0x470);
static_assert(offsetof(ConfigBlock, mouseSensitivity) == 0x474);
static_assert(offsetof(ConfigBlock, levelUpKey) == 0x478);
static_assert(offsetof(ConfigBlock, reloadKey) == 0x47c);

// The record both deliverables start from (and the engine writes when the
// file is missing or of the wrong size).
void ConfigBlock_SetDefaults(ConfigBlock& block);

// File image <-> record. FromBytes takes exactly CONFIG_BLOCK_SIZE bytes.
void ConfigBlock_FromBytes(const uint8_t* bytes, ConfigBlock& block);
void ConfigBlock_ToBytes(const ConfigBlock& block, uint8_t* bytes);

// Brings every field that later indexes a table, sizes a copy or is used as a
// number into its valid range: player count, game mode, methods, detail level,
// volumes, terrain scale, named lists, player name and bindings. Fields
// already valid are left as they are.
void ConfigBlock_Sanitize(ConfigBlock& block);

// Reads a file that must be exactly `size` bytes, never reading more than
// size + 1 bytes of it. Unreadable: something is there (a file without read
// permission, a read error, a folder or device) that must not be replaced.
enum class FixedFileResult { Missing, Unreadable, WrongSize, Ok };
FixedFileResult ReadFixedSizeFile(const char* path, void* out, size_t size);

// The engine's parental-lock side of the file (`path` is velkar.cfg).
// Load: a missing file is created from `record` and opened again; one that
// exists but cannot be read is left alone (false); a file of exactly 1152
// bytes is read into `record`; any other size is overwritten with `record`.
// False only when the file cannot be had.
bool ConfigBlock_LoadForLock(const char* path, ConfigBlock& record);
// Writes the whole record; a file that cannot be written is skipped.
void ConfigBlock_SaveForLock(const char* path, const ConfigBlock& record);

// Parental-lock password. The field holds a one-way digest of the (at most
// 8-character) password; a field written by earlier versions holds the text
// itself and is still accepted by the check.
bool ConfigBlock_HasPassword(const ConfigBlock& block);
// Stores the digest of the first 8 characters of `text`.
void ConfigBlock_SetPassword(ConfigBlock& block, const char* text);
void ConfigBlock_ClearPassword(ConfigBlock& block);
// True when `typed` is exactly the stored password.
bool ConfigBlock_CheckPassword(const ConfigBlock& block, const char* typed);
