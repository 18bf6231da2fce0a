// The audio device: one output at 44100 Hz, 16-bit stereo, fed by our own
// mixer from secondary buffers. A buffer holds PCM (8 or 16 bit, mono or
// stereo, any rate) and plays once or looping with its own volume, pan and
// playback frequency; duplicates share one PCM block and play independently.
// Two backends: SDL2's audio callback pulls the mix; the null backend
// (DRUSK_AUDIO=null) mixes only when a caller asks for frames, so tests read
// the output deterministically.
#pragma once
#include <cstdint>

namespace plat {

// PCM description, as sound files and buffers carry it.
struct WaveFormat {
    uint16_t formatTag = 1; // PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

enum AudioResult {
    AUDIO_OK = 0,
    AUDIO_ERR_GENERIC,
    AUDIO_ERR_INVALID,   // bad argument
    AUDIO_ERR_LOST,      // the buffer's memory was lost; restore it first
    AUDIO_ERR_NOCONTROL, // the buffer was created without that control
    AUDIO_ERR_NODEVICE,  // no device open
    AUDIO_ERR_BADFORMAT  // PCM layout the mixer cannot play
};

// Buffer capabilities.
enum : uint32_t {
    ABUF_PRIMARY = 0x00000001,
    ABUF_CTRLFREQUENCY = 0x00000020,
    ABUF_CTRLPAN = 0x00000040,
    ABUF_CTRLVOLUME = 0x00000080,
    ABUF_GLOBALFOCUS = 0x00008000,
    ABUF_GETCURRENTPOSITION2 = 0x00010000
};

// Buffer status bits.
enum : uint32_t { ASTATUS_PLAYING = 0x1, ASTATUS_BUFFERLOST = 0x2, ASTATUS_LOOPING = 0x4 };

// Cooperative levels.
enum {
    AUDIO_LEVEL_NORMAL = 1,
    AUDIO_LEVEL_PRIORITY = 2,
    AUDIO_LEVEL_EXCLUSIVE = 3,
    AUDIO_LEVEL_WRITEPRIMARY = 4
};

enum {
    AUDIO_OUTPUT_RATE = 44100,
    AUDIO_VOLUME_MIN = -10000, // hundredths of a decibel; the minimum is silence
    AUDIO_VOLUME_MAX = 0,
    AUDIO_PAN_LEFT = -10000,
    AUDIO_PAN_RIGHT = 10000,
    AUDIO_FREQUENCY_MIN = 100,
    AUDIO_FREQUENCY_MAX = 200000,
    AUDIO_BUFFER_MAX_BYTES = 0x0FFFFFFF
};

struct AudioBufferDesc {
    uint32_t flags = 0;
    uint32_t bytes = 0;
    const WaveFormat* format = nullptr;
};

struct AudioBuffer;

// Device. Creating it again releases the previous one first.
int AudioCreateDevice();
void AudioReleaseDevice();
bool AudioHasDevice();
bool AudioIsNull();
int AudioSetCooperativeLevel(void* window, int level);
// The primary buffer's format; the mixer's output is 44100 Hz, 16 bit, stereo.
int AudioSetPrimaryFormat(const WaveFormat& format);

// Secondary buffers. They live until released, also past the device.
int AudioCreateBuffer(const AudioBufferDesc& desc, AudioBuffer** out);
int AudioDuplicateBuffer(AudioBuffer* source, AudioBuffer** out);
void AudioReleaseBuffer(AudioBuffer* buffer);

int AudioGetStatus(AudioBuffer* buffer, uint32_t* status);
// Plays from the current position; a one-shot buffer that reaches its end
// stops and rewinds to 0.
int AudioPlay(AudioBuffer* buffer, bool looping);
int AudioStop(AudioBuffer* buffer);
// Positions in bytes from the start of the buffer.
int AudioGetPosition(AudioBuffer* buffer, uint32_t* play, uint32_t* write);
int AudioSetPosition(AudioBuffer* buffer, uint32_t play);
int AudioSetVolume(AudioBuffer* buffer, int32_t hundredthsDb);
int AudioGetVolume(AudioBuffer* buffer, int32_t* hundredthsDb);
int AudioSetPan(AudioBuffer* buffer, int32_t pan);
int AudioGetPan(AudioBuffer* buffer, int32_t* pan);
// Absolute playback rate in Hz; 0 means the buffer's own rate.
int AudioSetFrequency(AudioBuffer* buffer, uint32_t hz);
int AudioGetFrequency(AudioBuffer* buffer, uint32_t* hz);
// Lock bytes from offset for writing. A region that runs past the end wraps:
// the second pointer covers the rest from offset 0 (null when not needed).
// The pointers stay valid until the unlock, which hands the bytes to the mixer.
int AudioLock(AudioBuffer* buffer, uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2,
              uint32_t* n2);
int AudioUnlock(AudioBuffer* buffer, void* p1, uint32_t n1, void* p2, uint32_t n2);
// Gives a lost buffer its memory back (zeroed); the caller refills it.
int AudioRestore(AudioBuffer* buffer);

// Mixing rules, shared with the tests: 10^(v/2000), and 0 at the minimum.
float AudioVolumeGain(int32_t hundredthsDb);
void AudioPanGains(int32_t pan, float* left, float* right);

// Null backend: mixes the next frames (interleaved left, right) and advances
// every playing buffer. Returns false on the real backend or without a device.
bool AudioMixFrames(int16_t* out, int frames);
// Null backend: plays on by `seconds` of output (one pass of the run loop),
// so voices end as the program's clock says. Fractions of an output frame
// carry over to the next pass. Nothing on the real backend.
void AudioNullPass(double seconds);

// Test faults of the null backend.
enum : uint32_t { AFAULT_DEVICE = 0x1, AFAULT_CREATE_BUFFER = 0x2, AFAULT_DUPLICATE = 0x4 };
void AudioSetFaults(uint32_t faults);
// Marks the memory of every buffer lost, as a device taken away would.
void AudioLoseAllBuffers();
// Number of buffers alive (created and not released).
int AudioBufferCount();

} // namespace plat
