// The world digest (TORVASH_DIGEST): after each frame of a running game one
// line with a hash of the state that decides the future, and readable values,
// so two runs can be compared frame by frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// FNV-1a over the bytes of fields fed one at a time.
struct DigestHash {
    uint64_t value = 14695981039346656037ull;
    void Bytes(const void* data, size_t size);
    template <typename T> void Add(const T& v) { Bytes(&v, sizeof v); }
};

// Hash of the simulation state.
uint64_t DIGEST_Hash();
// The digest line of this frame, without the line end.
std::string DIGEST_Line(int32_t frame);
// Appends this frame's line when TORVASH_DIGEST names a file.
void DIGEST_WriteFrame(int32_t frame);
// Forgets the open file (tests change the variable).
void DIGEST_Reset();
