// Decoding a list of Ogg samples ahead of their loads, on several threads.
// The loads themselves stay in list order on the loading thread: each takes
// its finished PCM (waiting for it when needed), so slots, the loaded count,
// the ready flags and the log come out as with one thread.
#pragma once
#include <cstddef>

struct SoundObject;

// Reads every Ogg entry of the list (in order, under the load lock) and
// starts decoding them.
void SND_PredecodeSamples(const char* const* fileNames, size_t count);
// The decoded sample of `path` not taken yet: its format and PCM move into
// the object. False when that path was not decoded ahead (the caller loads
// it the usual way); `*ok` is the decoding's result.
bool SND_TakePredecoded(const char* path, SoundObject* object, bool* ok);
// Waits for the decoders and frees what no load took.
void SND_EndPredecode();
