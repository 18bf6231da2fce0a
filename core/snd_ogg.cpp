/*
 * Feeds vorbisfile from a file held in one memory buffer and tracks the decoder's place in sample
 * frames. OGG_OpenMemory writes the file size and a zero position into the buffer's two header
 * words and gives the decoder the address just past them; the read, seek and tell callbacks reach
 * those words through Word and SetWord. OGG_ReadPcm and OGG_SeekPcm keep pcmPosition beside the
 * decoder, and OGG_Close ends the decoder and frees the buffer.
 */
#include "core/snd_ogg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The callbacks get the first file byte; size and position lie before it.
uint32_t Word(const void* file, int index) {
    uint32_t v;
    std::memcpy(&v, static_cast<const unsigned char*>(file) - OGG_MEM_HEADER + 4 * index, 4);
    return v;
}
void SetWord(void* file, int index, uint32_t v) {
    std::memcpy(static_cast<unsigned char*>(file) - OGG_MEM_HEADER + 4 * index, &v, 4);
}
} // namespace

// Example: size 100, position 90 and a request of 50 copy 10 bytes and leave the position at 140,
// which the next read treats as 0.
size_t OGG_MemRead(void* dst, size_t itemSize, size_t count, void* source) {
    uint32_t size = Word(source, 0);
    uint32_t pos = Word(source, 1);
    if (pos >= size) pos = 0;
    uint64_t want = uint64_t(itemSize) * count;
    size_t n = size_t(std::min<uint64_t>(want, size - pos));
    std::memcpy(dst, static_cast<unsigned char*>(source) + pos, n);
    // The position moves by the whole request, so the next read starts over.
    SetWord(source, 1, uint32_t(std::min<uint64_t>(uint64_t(pos) + want, UINT32_MAX)));
    return n;
}

// Returns 0 once the position reaches the size, which the decoder takes as the end of the file.
size_t OGG_MemReadToEnd(void* dst, size_t itemSize, size_t count, void* source) {
    uint32_t size = Word(source, 0);
    uint32_t pos = Word(source, 1);
    if (pos >= size) return 0;
    return OGG_MemRead(dst, itemSize, count, source);
}

// The new position is clamped to 0 through UINT32_MAX; an unknown whence leaves it as it was.
int OGG_MemSeek(void* source, ogg_int64_t offset, int whence) {
    int64_t size = Word(source, 0);
    int64_t pos = Word(source, 1);
    switch (whence) {
    case SEEK_SET:
        pos = offset;
        break;
    case SEEK_CUR:
        pos += offset;
        break;
    case SEEK_END:
        pos = size - offset;
        break;
    default:
        break;
    }
    SetWord(source, 1, uint32_t(std::clamp<int64_t>(pos, 0, UINT32_MAX)));
    return 1;
}

int OGG_MemClose(void*) {
    return 1;
}

long OGG_MemTell(void* source) {
    return long(Word(source, 1));
}

// Fields are reset before any check, so a failed open leaves a closed stream with no length whose
// buffer OGG_Close still frees.
bool OGG_OpenMemory(OggMemStream* stream, unsigned char* buffer, int size, bool startsOver) {
    stream->buffer = buffer;
    stream->open = false;
    stream->currentSection = 0;
    stream->totalPcmBytes = 0;
    stream->pcmTotal = 0;
    stream->pcmPosition = 0;
    if (!buffer || size < 0) return false;
    std::memcpy(buffer, &size, 4);
    std::memset(buffer + 4, 0, 4);
    stream->callbacks.read_func = startsOver ? OGG_MemRead : OGG_MemReadToEnd;
    stream->callbacks.seek_func = OGG_MemSeek;
    stream->callbacks.close_func = OGG_MemClose;
    stream->callbacks.tell_func = OGG_MemTell;
    if (ov_open_callbacks(buffer + OGG_MEM_HEADER, &stream->decoder, nullptr, 0, stream->callbacks) < 0) {
        std::printf("Input does not appear to be an Ogg bitstream.\n");
        return false;
    }
    stream->open = true;
    stream->info = *ov_info(&stream->decoder, -1);
    int64_t total = ov_pcm_total(&stream->decoder, -1);
    stream->pcmTotal = total > 0 ? total : 0;
    // A forged end position may claim any length: the product is taken in
    // unsigned 64 bits so that it wraps instead of overflowing.
    stream->totalPcmBytes = uint32_t(uint64_t(stream->pcmTotal) * uint64_t(stream->info.channels) * 2u);
    return true;
}

// Asks for little-endian, 16-bit, signed samples; pcmPosition moves by whole frames, so 4096
// stereo bytes count 1024.
int OGG_ReadPcm(OggMemStream* stream, void* dst, int bytes) {
    if (!stream->open) return 0;
    long n = ov_read(&stream->decoder, static_cast<char*>(dst), bytes, 0, 2, 1, &stream->currentSection);
    if (n < 0) return 0;
    if (stream->info.channels > 0) stream->pcmPosition += n / (2 * stream->info.channels);
    return int(n);
}

// pcmPosition changes only when the decoder's seek succeeds.
void OGG_SeekPcm(OggMemStream* stream, int sample) {
    if (!stream->open) return;
    if (ov_pcm_seek(&stream->decoder, sample) == 0) stream->pcmPosition = sample;
}

void OGG_Close(OggMemStream* stream) {
    if (stream->open) ov_clear(&stream->decoder);
    stream->open = false;
    std::free(stream->buffer);
    stream->buffer = nullptr;
}
