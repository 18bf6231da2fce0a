// Ogg Vorbis encoding of interleaved float PCM, for the placeholder data set
// and for tests that need sound files of their own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

// Samples are -1..1 (clamped), `frames` frames of `channels` each. False
// when the encoder refuses the settings.
bool OggEncode(const float* pcm, size_t frames, int channels, int rate, float quality, int serial,
               std::vector<uint8_t>& out);

} // namespace datagen
