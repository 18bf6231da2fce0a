#include "status_block.h"

#include <cstring>

// These constants are part of the file format; changing any of them makes
// every existing game.cfg unreadable.
namespace {

uint8_t Key(size_t position) {
    return static_cast<uint8_t>(0xA7u + position * 0x3Bu + (position >> 8) * 0x11u);
}

int Rotation(size_t position) {
    return 1 + static_cast<int>(position % 7);
}

uint8_t Rotl(uint8_t v, int n) {
    return static_cast<uint8_t>((v << n) | (v >> (8 - n)));
}
uint8_t Rotr(uint8_t v, int n) {
    return static_cast<uint8_t>((v >> n) | (v << (8 - n)));
}

} // namespace

uint8_t StatusBlock_ScrambleByte(uint8_t plain, size_t position) {
    return Rotl(static_cast<uint8_t>(plain ^ Key(position)), Rotation(position));
}

uint8_t StatusBlock_UnscrambleByte(uint8_t scrambled, size_t position) {
    return static_cast<uint8_t>(Rotr(scrambled, Rotation(position)) ^ Key(position));
}

uint32_t StatusBlock_Checksum(const uint8_t* plain, size_t size) {
    // Every step is a bijection of the state for a given byte and position,
    // so changing any single byte always changes the result.
    uint32_t h = 0x2545F491u;
    for (size_t i = 0; i < size; ++i) {
        h ^= plain[i] | (static_cast<uint32_t>(i) << 8);
        h *= 0x01000193u;
    }
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

void StatusBlock_Encode(const StatusBlock& block, uint8_t* file) {
    uint8_t plain[STATUS_BLOCK_SIZE];
    std::memcpy(plain, &block, sizeof(plain));
    for (size_t i = 0; i < STATUS_BLOCK_SIZE; ++i)
        file[i] = StatusBlock_ScrambleByte(plain[i], i);
    uint32_t sum = StatusBlock_Checksum(plain, sizeof(plain));
    for (int i = 0; i < 4; ++i)
        file[STATUS_BLOCK_SIZE + i] = static_cast<uint8_t>(sum >> (8 * i));
}

bool StatusBlock_Decode(const uint8_t* file, StatusBlock& block) {
    uint8_t plain[STATUS_BLOCK_SIZE];
    for (size_t i = 0; i < STATUS_BLOCK_SIZE; ++i)
        plain[i] = StatusBlock_UnscrambleByte(file[i], i);
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<uint32_t>(file[STATUS_BLOCK_SIZE + i]) << (8 * i);
    if (StatusBlock_Checksum(plain, sizeof(plain)) != stored) return false;
    std::memcpy(&block, plain, sizeof(plain));
    return true;
}
