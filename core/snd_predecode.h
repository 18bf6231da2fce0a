// Decoding a list of Ogg samples ahead of their loads, on several threads,
// each sample given its voices there too. The loads themselves stay in list
// order on the loading thread: each takes its finished sample (waiting for it
// when needed), so slots, the loaded count, the ready flags and the log come
// out as with one thread.
#pragma once
#include <cstddef>

struct SoundObject;

// Reads every Ogg entry of the list (in order, under the load lock) and
// starts decoding them.
void SND_PredecodeSamples(const char* const* fileNames, size_t count);
// The sample of `path` made ahead and not taken yet: its format, PCM and
// voices move into the object. False when that path was not made ahead (the
// caller loads it the usual way); `*ok` is what loading it gave (on failure
// the object holds what was made, for the caller to free).
bool SND_TakePredecoded(const char* path, SoundObject* object, bool* ok);
// Waits for the decoders and frees what no load took.
void SND_EndPredecode();
