// Sound device, samples and voices.
#include "core/snd_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_paq.h"
#include "core/snd_predecode.h"
#include "platform/plat_window.h"

using namespace plat;

namespace {

// Voice 0 of each sample is created with frequency, pan and volume control plus the global focus
// flag; the static_assert pins the combined value so a change to the platform constants is caught
// at compile time.
constexpr uint32_t kSampleBufferFlags =
    ABUF_CTRLFREQUENCY | ABUF_CTRLPAN | ABUF_CTRLVOLUME | ABUF_GLOBALFOCUS;
static_assert(kSampleBufferFlags == 0x80E0);

// True only between a successful AudioCreateDevice and its release, so SND_ReleaseDirectSound
// releases only a device that exists and can be called any number of times.
bool s_deviceOpen = false;
// Recursive: a thread that already holds it through SND_LockLoads can still call SFX_LoadSample or
// SFX_FreeSample, which lock it again.
std::recursive_mutex s_loadLock;
// Stored with release only after a slot's voices are created and filled, and cleared before the
// slot is freed; SFX_SampleIsLoaded reads it with acquire, so a player on another thread sees only
// finished objects.
std::atomic<bool> s_sampleReady[SOUND_SAMPLE_SLOTS];

// RIFF cursor.
const unsigned char* s_wavData = nullptr;
// A size of 0 means no buffer, so every read of one or more bytes overruns.
int s_wavSize = 0;
int s_wavPos = 0;
// Sticky: once set it stays set until the next WAV_SetBuffer, so a parser can check once after
// several reads.
bool s_wavOverrun = false;

// Per-sample load lines are printed only when cv_silentloads exists and is exactly zero.
bool Silent() {
    return !cv_silentloads || cv_silentloads->number != 0.0f;
}

} // namespace

SoundObject g_sampleObjects[SOUND_SAMPLE_SLOTS];
SoundObject g_tuneObjects[SOUND_TUNE_SLOTS];

std::atomic<int> soundsLoadedCount{0};
// Counted down in SFX_Update by the unpaused frame time, so a value may end up to one frame below
// zero.
float sampleCooldown[SOUND_SAMPLE_SLOTS];
// Scaled by each sample's own rate in SND_PlayObject; 44100 plays a sample at its recorded pitch.
int sampleFrequency = 44100;

void SND_LockLoads() {
    s_loadLock.lock();
}
void SND_UnlockLoads() {
    s_loadLock.unlock();
}

// ---- Device ----

bool SND_InitDirectSound(void* window, int level, int channels, int rate, int bits) {
    // Any earlier device is released first, so calling this again does not leave a second device
    // open.
    SND_ReleaseDirectSound();
    if (AudioCreateDevice() != AUDIO_OK) return false;
    s_deviceOpen = true;
    WaveFormat f;
    f.formatTag = 1;
    f.channels = uint16_t(channels);
    f.samplesPerSec = uint32_t(rate);
    f.bitsPerSample = uint16_t(bits);
    // For 16 bits and 2 channels: blockAlign is 16 / 8 * 2 = 4 bytes and avgBytesPerSec is 4 *
    // 44100 = 176400.
    f.blockAlign = uint16_t(bits / 8 * channels);
    f.avgBytesPerSec = f.blockAlign * f.samplesPerSec;
    // A failure after the device exists releases it, so s_deviceOpen is false whenever this
    // returns false.
    if (AudioSetCooperativeLevel(window, level) != AUDIO_OK || AudioSetPrimaryFormat(f) != AUDIO_OK) {
        SND_ReleaseDirectSound();
        return false;
    }
    return true;
}

void SND_ReleaseDirectSound() {
    if (!s_deviceOpen) return;
    AudioReleaseDevice();
    s_deviceOpen = false;
}

bool SFX_Init() {
    // With sounds off this reports success without opening a device.
    if (g_config.noSounds) return true;
    CON_Printf(g_console, "Initializing Drusk SFX sound system\n");
    if (!SND_InitDirectSound(NativeWindowHandle(), AUDIO_LEVEL_PRIORITY, 2, 44100, 16)) {
        CON_Printf(g_console, "...FAILED: unable to init Drusk SFX. No sounds used.\n");
        // Sounds and music are both turned off for the rest of the run, so later loads return at
        // once.
        g_config.noSounds = 1;
        g_config.noMusic = 1;
        return false;
    }
    CON_Printf(g_console, "...init 44100 Hz 16 bit ok\n");
    CON_Printf(g_console, "...using DirectSound output\n");
    CON_Printf(g_console, "...using default speaker config\n");
    CON_Printf(g_console, "...saying hello to the Ogg!\n");
    // All cooldowns start at zero, so any sample may play on the first frame.
    for (float& c : sampleCooldown)
        c = 0.0f;
    CON_Printf(g_console, "Init Drusk SFX done\n");
    return true;
}

// ---- Loading ----

int SFX_LoadSample(const char* fileName) {
    // Sounds off: returns 1 without loading anything or touching a slot.
    if (g_config.noSounds) return 1;
    if (!fileName) return -1;
    // Held for the whole search and load, so two loader threads cannot take the same free slot.
    std::lock_guard<std::recursive_mutex> lock(s_loadLock);
    int slot = -1;
    // A slot is free while it has no PCM; a failed load is freed below, so its slot is taken again
    // by the next load.
    for (int i = 0; i < SOUND_SAMPLE_SLOTS && slot < 0; ++i)
        if (!g_sampleObjects[i].pcm) slot = i;
    if (slot < 0) return -1;
    SoundObject* o = &g_sampleObjects[slot];
    // A name that is only the extension is replaced by a fixed built-in sample rather than
    // failing.
    if (std::strcmp(fileName, ".ogg") == 0) {
        CON_Printf(g_console, "Warning: sample '%s' not accepted.\n", fileName);
        fileName = "trooper_inPain_01.ogg";
    }
    // Any name containing ".ogg" goes the Ogg way through SND_SamplePath; every other name is read
    // as a WAV entry by the name as given.
    if (std::strstr(fileName, ".ogg")) {
        char path[128];
        SND_SamplePath(fileName, path, sizeof path);
        if (!SND_LoadOggSample(o, path)) {
            SND_FreeObject(o);
            CON_Printf(g_console, "...loading ogg sample '%s' failed\n", fileName);
            return -1;
        }
    } else if (!SND_LoadWavSample(o, fileName)) {
        SND_FreeObject(o);
        CON_Printf(g_console, "...loading wav sample '%s' failed\n", fileName);
        return -1;
    }
    if (!Silent()) CON_Printf(g_console, "SFX Sample %d <- '%s' ok\n", slot, fileName);
    soundsLoadedCount.fetch_add(1, std::memory_order_relaxed);
    // Published last, after the counter and after the voices were filled.
    s_sampleReady[slot].store(true, std::memory_order_release);
    return slot;
}

bool SFX_SampleIsLoaded(int id) {
    // Rejects -1 from a failed load and any id outside the slots before indexing the flags.
    return id >= 0 && id < SOUND_SAMPLE_SLOTS && s_sampleReady[id].load(std::memory_order_acquire);
}

void SND_SamplePath(const char* fileName, char* path, size_t size) {
    // With no archive "pistol_fire.ogg" becomes "sfx\pistol_fire.ogg"; snprintf cuts a longer
    // result to size.
    if (soundArchiveSet)
        std::snprintf(path, size, "%s", fileName);
    else
        std::snprintf(path, size, "sfx\\%s", fileName);
}

bool SND_LoadOggSample(SoundObject* o, const char* path) {
    bool ok = false;
    // When the predecoded set claims this path, its result in ok is final, even a failure, and the
    // archive is not read.
    if (SND_TakePredecoded(path, o, &ok)) return ok;
    unsigned char* buffer = nullptr;
    int size = 0;
    if (!PAQ_ReadEntryWithRoom(path, OGG_MEM_HEADER, &buffer, &size)) return false;
    // Voice buffers are created only from a sample that decoded.
    return SND_DecodeOggSample(o, buffer, size) && SND_CreateSampleBuffers(o);
}

bool SND_DecodeOggSample(SoundObject* o, unsigned char* buffer, int size) {
    OggMemStream stream{};
    // Decoded once: the memory file ends at its last byte instead of starting
    // over, so a header that claims more than the stream holds cannot make
    // the decoder run through it again and again.
    bool ok = OGG_OpenMemory(&stream, buffer, size, false);
    // A claimed length of zero or less, or no channels, is refused before any memory is taken.
    if (ok && (stream.pcmTotal <= 0 || stream.info.channels < 1)) ok = false;
    unsigned char* pcm = nullptr;
    size_t done = 0;
    if (ok) {
        o->format = WaveFormat{};
        o->format.formatTag = 1;
        o->format.channels = uint16_t(stream.info.channels);
        o->format.samplesPerSec = uint32_t(stream.info.rate);
        o->format.bitsPerSample = 16;
        o->format.blockAlign = uint16_t(o->format.channels * 2);
        o->format.avgBytesPerSec = o->format.blockAlign * o->format.samplesPerSec;
        // The header's length is only a claim: the buffer follows what really
        // decodes, never past SOUND_SAMPLE_PCM_MAX.
        const uint64_t frameBytes = uint64_t(stream.info.channels) * 2;
        // Compared by division so a huge claim cannot overflow; stereo has 4-byte frames, so a
        // claim fits up to 16777216 / 4 = 4194304 frames, and 1000000 frames take one 4000000-byte
        // block.
        const bool claimFits = uint64_t(stream.pcmTotal) <= SOUND_SAMPLE_PCM_MAX / frameBytes;
        const size_t claim = claimFits ? size_t(uint64_t(stream.pcmTotal) * frameBytes) : 0;
        // A claim that does not fit starts at 1 MiB and grows, while a claim that fits is
        // allocated once.
        size_t room = claimFits ? claim : size_t(1) << 20;
        pcm = static_cast<unsigned char*>(std::malloc(room));
        ok = pcm != nullptr;
        // A fitting claim stops the loop at its byte count; otherwise it runs until the decoder
        // returns zero or less.
        while (ok && (!claimFits || done < claim)) {
            if (done == room) {
                // At the 16 MiB cap one more read decides: any further PCM fails the whole sample.
                if (room == SOUND_SAMPLE_PCM_MAX) {
                    // Full: any more makes the sample too long.
                    unsigned char probe[4096];
                    ok = OGG_ReadPcm(&stream, probe, sizeof probe) <= 0;
                    break;
                }
                // Doubling from 1 MiB goes 2, 4, 8, then 16 MiB and stops there.
                size_t grown = std::min<size_t>(room * 2, SOUND_SAMPLE_PCM_MAX);
                auto* bigger = static_cast<unsigned char*>(std::realloc(pcm, grown));
                if (!bigger) {
                    ok = false;
                    break;
                }
                pcm = bigger;
                room = grown;
            }
            // Each read asks for at most the free room, and at most INT32_MAX since the decoder
            // takes an int.
            int n = OGG_ReadPcm(&stream, pcm + done, int(std::min<size_t>(room - done, INT32_MAX)));
            if (n <= 0) break;
            done += size_t(n);
        }
        // A stream that ends early is as long as what decoded.
        ok = ok && done > 0;
    }
    OGG_Close(&stream);
    if (!ok) {
        std::free(pcm);
        return false;
    }
    // The block is shrunk to what decoded; if realloc fails the larger block is kept, which still
    // holds the same bytes.
    if (done < SOUND_SAMPLE_PCM_MAX)
        if (auto* fitted = static_cast<unsigned char*>(std::realloc(pcm, done))) pcm = fitted;
    o->pcm = pcm;
    // Fits in 32 bits because done never passes 16 MiB.
    o->pcmBytes = uint32_t(done);
    return true;
}

bool SND_LoadWavSample(SoundObject* o, const char* name) {
    unsigned char* data = nullptr;
    int size = 0;
    if (!PAQ_ReadEntry(name, &data, &size)) return false;
    bool ok = SND_ParseWav(o, data, size);
    // The parser copied the PCM, so the file buffer is freed whatever the result.
    std::free(data);
    return ok && SND_CreateSampleBuffers(o);
}

// ---- WAV ----

void WAV_SetBuffer(const unsigned char* data, int size) {
    s_wavData = data;
    // A null buffer or a size of zero or less leaves an empty cursor.
    s_wavSize = data && size > 0 ? size : 0;
    s_wavPos = 0;
    s_wavOverrun = false;
}

void WAV_Seek(int position) {
    // An out-of-range seek parks the cursor at the end and marks it overrun.
    if (position < 0 || position > s_wavSize) {
        s_wavOverrun = true;
        position = s_wavSize;
    }
    s_wavPos = position;
}

void WAV_Skip(int n) {
    // Written as n > size - pos, so a large n cannot overflow the sum; a negative or too large
    // skip parks the cursor at the end.
    if (n < 0 || n > s_wavSize - s_wavPos) {
        s_wavOverrun = true;
        s_wavPos = s_wavSize;
        return;
    }
    s_wavPos += n;
}

// The next n bytes, or null (and the cursor overrun) when fewer are left.
static const unsigned char* WAV_Take(int n) {
    // A short read goes through WAV_Skip, which marks the overrun and parks the cursor at the end.
    if (s_wavSize - s_wavPos < n) {
        WAV_Skip(n);
        return nullptr;
    }
    const unsigned char* p = s_wavData + s_wavPos;
    s_wavPos += n;
    return p;
}

uint16_t WAV_ReadU16() {
    const unsigned char* p = WAV_Take(2);
    // Little-endian, as RIFF stores it.
    return p ? uint16_t(p[0] | p[1] << 8) : 0;
}

uint32_t WAV_ReadU32() {
    const unsigned char* p = WAV_Take(4);
    return p ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24 : 0;
}

bool WAV_FindTag(const char* bytes, int length) {
    if (!bytes || length <= 0) return false;
    // Scans from byte 0 whatever the current position and leaves the cursor just after the first
    // match.
    for (int i = 0; i + length <= s_wavSize; ++i) {
        if (std::memcmp(s_wavData + i, bytes, size_t(length)) == 0) {
            s_wavPos = i + length;
            return true;
        }
    }
    return false;
}

bool WAV_Overrun() {
    return s_wavOverrun;
}
int WAV_Position() {
    return s_wavPos;
}

bool SND_ParseWav(SoundObject* o, const unsigned char* data, int size) {
    WaveFormat& f = o->format;
    // Mono 22050 Hz 16-bit defaults are written first, so a failed parse leaves that format
    // behind.
    f = WaveFormat{};
    f.formatTag = 1;
    f.channels = 1;
    f.samplesPerSec = 22050;
    f.bitsPerSample = 16;
    f.blockAlign = 2;
    f.avgBytesPerSec = 44100;
    WAV_SetBuffer(data, size);
    if (!WAV_FindTag("fmt ", 4)) return false;
    WAV_Skip(4 + 2); // chunk length, format tag (always played as PCM)
    uint16_t channels = WAV_ReadU16();
    uint32_t rate = WAV_ReadU32();
    // The byte rate and block align of the file are skipped and recomputed below from channels,
    // rate and bits.
    WAV_Skip(6);
    uint16_t bits = WAV_ReadU16();
    // One check covers all four reads because the overrun flag is sticky.
    if (WAV_Overrun()) return false;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    // 16 bits stereo gives a block of 4 bytes, 8 bits mono a block of 1.
    f.blockAlign = uint16_t(uint32_t(bits) * channels / 8);
    f.avgBytesPerSec = f.blockAlign * rate;
    // The search for "data" starts again from byte 0, wherever the format chunk ended.
    WAV_Seek(0);
    if (!WAV_FindTag("data", 4)) return false;
    uint32_t length = WAV_ReadU32();
    // The samples must lie inside the file.
    if (WAV_Overrun() || length > uint32_t(s_wavSize - s_wavPos)) return false;
    // Zero-length data still gets a 1-byte block, so pcm is non-null and the slot counts as used.
    o->pcm = static_cast<unsigned char*>(std::malloc(length ? length : 1));
    if (!o->pcm) return false;
    std::memcpy(o->pcm, s_wavData + s_wavPos, length);
    o->pcmBytes = length;
    return true;
}

// ---- Voices ----

bool SND_CreateSampleBuffers(SoundObject* o) {
    AudioBufferDesc desc;
    desc.flags = kSampleBufferFlags;
    desc.bytes = o->pcmBytes;
    desc.format = &o->format;
    // On a failure here or in a duplicate the voices made so far stay in the object;
    // SFX_LoadSample releases them through SND_FreeObject.
    if (AudioCreateBuffer(desc, &o->voices[0]) != AUDIO_OK) return false;
    for (int i = 1; i < SOUND_VOICES; ++i) {
        if (AudioDuplicateBuffer(o->voices[0], &o->voices[i]) != AUDIO_OK) {
            CON_DebugPrintf("--- SND_  Failed to duplicate the buffer.\n");
            return false;
        }
    }
    // SND_FillSampleBuffer writes only voice 0; every voice is then stopped and rewound to the
    // start.
    SND_FillSampleBuffer(o);
    for (AudioBuffer* v : o->voices) {
        AudioStop(v);
        AudioSetPosition(v, 0);
    }
    return true;
}

bool SND_FillSampleBuffer(SoundObject* o) {
    AudioBuffer* v = o->voices[0];
    if (!v || !o->pcm) return false;
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // The lock may hand back two regions, so the PCM is copied in two parts split at n1.
    int r = AudioLock(v, 0, o->pcmBytes, &p1, &n1, &p2, &n2);
    // A lost buffer is restored and the lock is tried once more.
    if (r == AUDIO_ERR_LOST) {
        SND_RestoreBuffer(v);
        r = AudioLock(v, 0, o->pcmBytes, &p1, &n1, &p2, &n2);
    }
    if (r != AUDIO_OK) return false;
    std::memcpy(p1, o->pcm, n1);
    if (p2 && n2) std::memcpy(p2, o->pcm + n1, n2);
    AudioUnlock(v, p1, n1, p2, n2);
    return true;
}

bool SND_RestoreBuffer(AudioBuffer* buffer) {
    if (!buffer) return false;
    uint32_t status = 0;
    // True only when the buffer was lost and is now restored, and its content must then be written
    // again.
    if (AudioGetStatus(buffer, &status) != AUDIO_OK || !(status & ASTATUS_BUFFERLOST)) return false;
    // While the buffer stays lost this retries every 10 ms and blocks the calling thread.
    for (;;) {
        int r = AudioRestore(buffer);
        if (r == AUDIO_OK) break;
        if (r != AUDIO_ERR_LOST) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    CON_DebugPrintf("--- SND_  Buffer restored.\n");
    return true;
}

int SND_PlayObject(SoundObject* o) {
    if (!o) return -1;
    if (o->stream) {
        // A tune starts over: its ring is refilled from the beginning.
        if (!o->voices[0]) return -1;
        SND_RestoreBuffer(o->voices[0]);
        // Three quarters of the ring are filled before the looping play starts; a tune always
        // plays on voice 0 and returns 0.
        SND_SeekTune(o, 0);
        for (int q = 0; q < 3; ++q)
            SND_FillTuneQuarter(o);
        AudioPlay(o->voices[0], true);
        return 0;
    }
    if (!o->voices[0]) return -1;
    // A restored buffer has lost its content, so it is filled again before playing.
    if (SND_RestoreBuffer(o->voices[0])) SND_FillSampleBuffer(o);
    int pick = -1;
    // The first voice that is not playing is taken; when all are busy a random voice is stopped
    // and reused, and its index is returned.
    for (int i = 0; i < SOUND_VOICES && pick < 0; ++i) {
        uint32_t status = 0;
        if (o->voices[i] && AudioGetStatus(o->voices[i], &status) == AUDIO_OK && !(status & ASTATUS_PLAYING))
            pick = i;
    }
    if (pick < 0) {
        pick = CRT_Rand() % SOUND_VOICES;
        if (!o->voices[pick]) return -1;
        AudioStop(o->voices[pick]);
    }
    AudioBuffer* v = o->voices[pick];
    // The playing frequency is given for 44100 Hz sound; a sample of another
    // rate keeps its own pitch.
    uint64_t hz = uint64_t(sampleFrequency > 0 ? sampleFrequency : 44100) * o->format.samplesPerSec / 44100;
    if (hz < AUDIO_FREQUENCY_MIN) hz = AUDIO_FREQUENCY_MIN;
    if (hz > AUDIO_FREQUENCY_MAX) hz = AUDIO_FREQUENCY_MAX;
    AudioSetFrequency(v, uint32_t(hz));
    if (AudioPlay(v, false) != AUDIO_OK) return -1;
    return pick;
}

void SND_SetObjectVolume(SoundObject* o, float volume) {
    if (!o) return;
    // Volume 1 maps to level 1 and 0; volume -0.5 to level 0.5 and -5000; volume -2 to level 0 and
    // -10000.
    float level = (volume + 2.0f) * 0.33333334f;
    // Only a tune skips an unchanged level; samples apply it every call.
    if (o->stream && level == o->level) return;
    o->level = level;
    // Settings come from a file: keep the value inside what a buffer takes.
    float db = (1.0f - level) * -10000.0f;
    // Written as !(db >= min) so a NaN from the settings also falls to the minimum.
    if (!(db >= float(AUDIO_VOLUME_MIN))) db = float(AUDIO_VOLUME_MIN);
    if (db > float(AUDIO_VOLUME_MAX)) db = float(AUDIO_VOLUME_MAX);
    int32_t v = int32_t(db);
    if (o->stream) {
        if (o->voices[0]) AudioSetVolume(o->voices[0], v);
        return;
    }
    for (AudioBuffer* b : o->voices)
        if (b) AudioSetVolume(b, v);
}

void SND_StopObject(SoundObject* o) {
    if (!o) return;
    if (o->stream) {
        // A tune uses only voice 0.
        if (o->voices[0]) AudioStop(o->voices[0]);
        return;
    }
    for (AudioBuffer* b : o->voices)
        if (b) AudioStop(b);
}

void SND_FreeObject(SoundObject* o) {
    if (!o) return;
    if (o->stream) {
        OGG_Close(o->stream);
        delete o->stream;
        o->stream = nullptr;
    }
    // Voices are released from last to first, so voice 0, which the others were duplicated from,
    // goes last.
    for (int i = SOUND_VOICES - 1; i >= 0; --i) {
        if (o->voices[i]) AudioReleaseBuffer(o->voices[i]);
        o->voices[i] = nullptr;
    }
    std::free(o->pcm);
    o->pcm = nullptr;
    o->pcmBytes = 0;
    o->writeOffset = 0;
    o->lastPlayCursor = o->playedBytes = o->sinceRefill = 0;
    // Every field is reset, so the slot reads as free and a tune's next volume is always applied.
    o->level = -1.0f;
}

bool SFX_FreeSample(int id) {
    if (id < 0 || id >= SOUND_SAMPLE_SLOTS) return false;
    std::lock_guard<std::recursive_mutex> lock(s_loadLock);
    if (!g_sampleObjects[id].pcm) return false;
    // The ready flag is cleared before freeing, under the lock, so no player sees the slot as
    // playable while it is torn down.
    s_sampleReady[id].store(false, std::memory_order_release);
    SND_FreeObject(&g_sampleObjects[id]);
    return true;
}

// ---- Shut-down and the frame ----

void SFX_Shutdown() {
    // With sounds off nothing was loaded, so there is nothing to free or log.
    if (g_config.noSounds) return;
    for (int i = 0; i < SOUND_SAMPLE_SLOTS; ++i)
        SFX_FreeSample(i);
    CON_Printf(g_console, "SFX_Shutdown ()\n");
    CON_Printf(g_console, "SFX Released.\n");
    CON_WriteLogFile(g_console, "console.log");
}

void SFX_ShutdownAll() {
    // Samples and tunes are freed before the device, so no buffer outlives it.
    SFX_Shutdown();
    SFX_FreeTunes();
    SND_ReleaseDirectSound();
}

void SFX_Update() {
    // Cooldowns tick only when sounds are on.
    if (!g_config.noSounds) {
        for (float& c : sampleCooldown)
            if (c > 0.0f) c -= g_unpausedDt;
    }
    // Tunes are touched only after musicLoaded is published with release by the loader.
    if (!musicLoaded.load(std::memory_order_acquire)) return;
    for (SoundObject& t : g_tuneObjects)
        if (t.stream) SND_UpdateTuneStream(&t);
    SFX_UpdateMusicFades();
}

void SFX_ResetState() {
    std::lock_guard<std::recursive_mutex> lock(s_loadLock);
    for (int i = 0; i < SOUND_SAMPLE_SLOTS; ++i) {
        s_sampleReady[i].store(false);
        SND_FreeObject(&g_sampleObjects[i]);
        // Each slot is freed and then set back to a default object, leaving no stale fields.
        g_sampleObjects[i] = SoundObject{};
    }
    for (SoundObject& t : g_tuneObjects) {
        SND_FreeObject(&t);
        t = SoundObject{};
    }
    SND_ReleaseDirectSound();
    soundsLoadedCount.store(0);
    for (float& c : sampleCooldown)
        c = 0.0f;
    sampleFrequency = 44100;
    PAQ_Reset();
    WAV_SetBuffer(nullptr, 0);
    SND_ResetMusicState();
}
