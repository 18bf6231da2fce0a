// game.cfg: the 616-byte progress record, stored as 616 scrambled bytes and
// a 32-bit checksum of the plain bytes (620 bytes in all). The scramble and
// the checksum are frozen: files written by one build load in every later one.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

constexpr size_t STATUS_BLOCK_SIZE = 616;
constexpr size_t STATUS_FILE_SIZE = 620;
constexpr int STATUS_WEAPONS = 64;
constexpr int STATUS_QUESTS = 40;

struct StatusBlock {
    uint16_t questsCompleted;                // 0x000 0..40
    uint16_t hardcoreCompleted;              // 0x002
    int32_t weaponUses[STATUS_WEAPONS];      // 0x004 per weapon id
    int32_t questStarts[STATUS_QUESTS];      // 0x104 per quest index
    int32_t questCompletions[STATUS_QUESTS]; // 0x1a4
    int32_t survivalStarts;                  // 0x244
    int32_t rushStarts;                      // 0x248
    int32_t typoStarts;                      // 0x24c
    int32_t otherStarts;                     // 0x250 the tutorial
    int32_t playTimeMs;                      // 0x254
    int32_t filler[4];                       // 0x258 random
};

static_assert(std::endian::native == std::endian::little,
              "StatusBlock is the file image of a little-endian host");
static_assert(sizeof(StatusBlock) == STATUS_BLOCK_SIZE, "StatusBlock size");
static_assert(offsetof(StatusBlock, hardcoreCompleted) == 0x002);
static_assert(offsetof(StatusBlock, weaponUses) == 0x004);
static_assert(offsetof(StatusBlock, questStarts) == 0x104);
static_assert(offsetof(StatusBlock, questCompletions) == 0x1a4);
static_assert(offsetof(StatusBlock, survivalStarts) == 0x244);
static_assert(offsetof(StatusBlock, rushStarts) == 0x248);
static_assert(offsetof(StatusBlock, typoStarts) == 0x24c);
static_assert(offsetof(StatusBlock, otherStarts) == 0x250);
static_assert(offsetof(StatusBlock, playTimeMs) == 0x254);
static_assert(offsetof(StatusBlock, filler) == 0x258);

// Position-dependent byte scramble and its inverse.
uint8_t StatusBlock_ScrambleByte(uint8_t plain, size_t position);
uint8_t StatusBlock_UnscrambleByte(uint8_t scrambled, size_t position);
// Checksum of plain bytes and their positions.
uint32_t StatusBlock_Checksum(const uint8_t* plain, size_t size);

// Record -> the 620-byte file image.
void StatusBlock_Encode(const StatusBlock& block, uint8_t* file);
// The 620-byte file image -> record; false (and `block` untouched) when the
// checksum does not match.
bool StatusBlock_Decode(const uint8_t* file, StatusBlock& block);
