// Ogg Vorbis decoding from a file held in memory. The memory file never
// reports its end: a read past the end goes on from the first byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vorbis/vorbisfile.h>

// Bytes in front of the file's bytes in a memory buffer: size and position.
constexpr size_t OGG_MEM_HEADER = 8;

struct OggMemStream {
    ov_callbacks callbacks;
    OggVorbis_File decoder;
    int currentSection;
    uint32_t totalPcmBytes;
    // One allocation (malloc): u32 file size, u32 position, the file's bytes.
    // The stream owns it from OGG_OpenMemory on.
    unsigned char* buffer;
    vorbis_info info;
    bool open;           // the decoder holds state that OGG_Close clears
    int64_t pcmTotal;    // sample frames in the stream
    int64_t pcmPosition; // frame that the next read hands out
};

// Opens the decoder over buffer (header words first, then size file bytes).
// On failure the buffer still belongs to the stream; OGG_Close frees it.
// startsOver false: the memory file ends at its last byte (OGG_MemReadToEnd),
// for a sample that is decoded once, whole.
bool OGG_OpenMemory(OggMemStream* stream, unsigned char* buffer, int size, bool startsOver = true);
// Decodes up to bytes of 16-bit little-endian signed PCM; 0 on an error.
int OGG_ReadPcm(OggMemStream* stream, void* dst, int bytes);
void OGG_SeekPcm(OggMemStream* stream, int sample);
void OGG_Close(OggMemStream* stream);

size_t OGG_MemRead(void* dst, size_t itemSize, size_t count, void* source);
// The same without starting over: 0 once the position is at the end.
size_t OGG_MemReadToEnd(void* dst, size_t itemSize, size_t count, void* source);
int OGG_MemSeek(void* source, ogg_int64_t offset, int whence);
int OGG_MemClose(void* source);
long OGG_MemTell(void* source);
