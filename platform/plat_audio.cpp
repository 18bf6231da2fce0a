/*
 * Mixes PCM sound buffers in software into 16-bit stereo at AUDIO_OUTPUT_RATE. Each handle points
 * to a PcmBlock that its duplicates share, so sample data, lock and lost state are common while
 * play state, position, volume, pan and rate belong to each handle. All state sits behind one
 * mutex. Output comes either from an SDL device whose callback pulls mixed frames, or from a null
 * backend that mixes only when AudioNullPass or AudioMixFrames is called and can have failures
 * injected. A device must be created before buffers, and each creation raises a generation number
 * that leaves older buffers unusable.
 */
#include "plat_audio.h"
#include "plat_env.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

namespace {

// The PCM memory of a buffer and of all its duplicates.
struct PcmBlock {
    // Interleaved unsigned 8-bit or signed 16-bit samples, filled with silence (0x80 or 0) on
    // creation and restore.
    std::vector<uint8_t> data;
    WaveFormat format;
    uint32_t frames = 0; // whole sample frames in data
    // Set by AudioLoseAllBuffers. While it is set, play and lock are refused until AudioRestore
    // clears it for every sharer.
    bool lost = false;
    // A block takes one lock at a time, even across duplicates.
    bool locked = false;
    // Holds the locked bytes from lockOffset, followed by the part that wraps to the start. lockN1
    // and lockN2 are the sizes of those two parts, written back on unlock.
    std::vector<uint8_t> scratch; // what a lock hands out
    uint32_t lockOffset = 0;
    uint32_t lockN1 = 0;
    uint32_t lockN2 = 0;
};

} // namespace

struct AudioBuffer {
    std::shared_ptr<PcmBlock> block;
    uint32_t flags = 0;
    int generation = 0; // device this buffer was made on
    bool playing = false;
    bool looping = false;
    // The upper 32 bits are the frame index and the lower 32 bits the fraction, so 0x180000000 is
    // halfway between frames 1 and 2.
    uint64_t position = 0;  // sample frames, 32.32 fixed point
    uint32_t frequency = 0; // 0: the buffer's own rate
    // Hundredths of a decibel below full: -2000 gives a gain of 0.1.
    int32_t volume = 0;
    int32_t pan = 0;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
};

namespace {

std::mutex g_mutex; // guards everything below; the SDL callback takes it too
std::vector<AudioBuffer*> g_buffers;
bool g_open = false;
bool g_null = false;
// Raised by each device creation. The mixer skips buffers with an older value, and play and
// duplicate refuse them.
int g_generation = 0;
// Test switches: AFAULT_DEVICE fails null device creation, and the buffer faults apply only on the
// null backend.
uint32_t g_faults = 0;
SDL_AudioDeviceID g_sdlDevice = 0;
std::vector<float> g_accum;
double g_nullCarry = 0; // output frames of the null backend's passes not mixed yet

// Handles are checked against the list before any field is read, so a released or foreign pointer
// returns an error.
bool Known(AudioBuffer* b) {
    return b && std::find(g_buffers.begin(), g_buffers.end(), b) != g_buffers.end();
}

void UpdateGains(AudioBuffer* b) {
    float gain = AudioVolumeGain(b->volume);
    float l, r;
    AudioPanGains(b->pan, &l, &r);
    b->gainLeft = gain * l;
    b->gainRight = gain * r;
}

// 8-bit samples are re-centred and scaled to the 16-bit range: 0x80 gives 0 and 0xFF gives 32512.
inline float ReadSample(const PcmBlock& blk, uint32_t frame, int channel) {
    const uint8_t* p = blk.data.data() + size_t(frame) * blk.format.blockAlign;
    if (blk.format.bitsPerSample == 8) return float((int(p[channel]) - 128) * 256);
    int16_t s;
    std::memcpy(&s, p + channel * 2, 2);
    return float(s);
}

// Adds one buffer's next frames to the accumulator and advances it.
void MixBuffer(AudioBuffer* b, float* acc, int frames) {
    PcmBlock& blk = *b->block;
    if (blk.frames == 0) {
        b->playing = false;
        return;
    }
    // When the buffer's rate equals the output rate, step is exactly 1<<32, one source frame per
    // output frame. Half that rate steps half a frame.
    uint32_t rate = b->frequency ? b->frequency : blk.format.samplesPerSec;
    uint64_t step = (uint64_t(rate) << 32) / AUDIO_OUTPUT_RATE;
    uint64_t end = uint64_t(blk.frames) << 32;
    bool stereo = blk.format.channels == 2;
    for (int i = 0; i < frames; ++i) {
        uint32_t idx = uint32_t(b->position >> 32);
        float frac = float(double(b->position & 0xFFFFFFFFu) / 4294967296.0);
        // The frame to interpolate towards. On the last frame it is the last frame itself, or
        // frame 0 when looping.
        uint32_t next = idx + 1 < blk.frames ? idx + 1 : (b->looping ? 0 : idx);
        float l0 = ReadSample(blk, idx, 0);
        float r0 = stereo ? ReadSample(blk, idx, 1) : l0;
        float l = l0, r = r0;
        // Exactly on a frame, the second read is skipped.
        if (frac != 0.0f) {
            float l1 = ReadSample(blk, next, 0);
            float r1 = stereo ? ReadSample(blk, next, 1) : l1;
            l = l0 + (l1 - l0) * frac;
            r = r0 + (r1 - r0) * frac;
        }
        acc[2 * i] += l * b->gainLeft;
        acc[2 * i + 1] += r * b->gainRight;
        b->position += step;
        // A looping buffer wraps and keeps its fraction. A one-shot buffer stops, rewinds to 0 and
        // adds nothing to the rest of the accumulator.
        if (b->position >= end) {
            if (b->looping) {
                b->position %= end;
            } else {
                b->playing = false;
                b->position = 0;
                return;
            }
        }
    }
}

// The caller holds g_mutex. Eligible buffers are summed in float, then each value is clamped and
// rounded to int16, two values per frame.
void MixLocked(int16_t* out, int frames) {
    g_accum.assign(size_t(frames) * 2, 0.0f);
    for (AudioBuffer* b : g_buffers)
        if (b->playing && b->generation == g_generation && !b->block->lost)
            MixBuffer(b, g_accum.data(), frames);
    for (size_t i = 0; i < g_accum.size(); ++i) {
        float v = std::clamp(g_accum[i], -32768.0f, 32767.0f);
        out[i] = int16_t(std::lrint(v));
    }
}

void SdlCallback(void*, Uint8* stream, int len) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Each stereo 16-bit frame is 4 bytes.
    MixLocked(reinterpret_cast<int16_t*>(stream), len / 4);
}

// Closes the device; the SDL device is handed back to close outside the lock
// (closing waits for the callback, which takes the lock).
SDL_AudioDeviceID ReleaseLocked() {
    // Buffers are stopped but kept. Their old generation leaves them unusable on the next device.
    SDL_AudioDeviceID dev = g_sdlDevice;
    g_sdlDevice = 0;
    g_open = false;
    for (AudioBuffer* b : g_buffers)
        b->playing = false;
    return dev;
}

// ALSA reports every failed device probe on standard error. SDL loads the
// library at run time, so its error handler is set through the same
// library, loaded here first; it stays loaded for the run.
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

// Runs once per run, even if the library is missing.
void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&QuietAlsaHandler);
}

// Quits the audio subsystem to match the SDL_InitSubSystem in AudioCreateDevice.
void CloseSdl(SDL_AudioDeviceID dev) {
    if (!dev) return;
    SDL_CloseAudioDevice(dev);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Accepts only tag 1, 1 or 2 channels, 8 or 16 bits, a rate in range and a consistent blockAlign;
// 16-bit stereo needs 4.
bool ValidFormat(const WaveFormat& f) {
    if (f.formatTag != 1) return false;
    if (f.channels < 1 || f.channels > 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.samplesPerSec < AUDIO_FREQUENCY_MIN || f.samplesPerSec > AUDIO_FREQUENCY_MAX) return false;
    return f.blockAlign == f.channels * f.bitsPerSample / 8;
}

} // namespace

// Gain is 10 to the power v/2000. The result is 0 at or below AUDIO_VOLUME_MIN and 1 from 0
// upward.
float AudioVolumeGain(int32_t v) {
    if (v <= AUDIO_VOLUME_MIN) return 0.0f;
    if (v >= 0) return 1.0f;
    return float(std::pow(10.0, double(v) / 2000.0));
}

// Pan attenuates only the opposite side with the volume curve: pan 2000 gives left 0.1 and right
// 1.
void AudioPanGains(int32_t pan, float* left, float* right) {
    *left = pan > 0 ? AudioVolumeGain(-pan) : 1.0f;
    *right = pan < 0 ? AudioVolumeGain(pan) : 1.0f;
}

// Any open device is closed first, outside the lock. On failure the device stays closed. The new
// state is stored under the lock before SDL is unpaused, so the first callback mixes with the new
// generation.
int AudioCreateDevice() {
    SDL_AudioDeviceID old;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        old = ReleaseLocked();
    }
    CloseSdl(old);

    bool null = GetHooks().audioNull;
    SDL_AudioDeviceID dev = 0;
    if (null) {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_faults & AFAULT_DEVICE) return AUDIO_ERR_NODEVICE;
    } else {
        // SDL is called without our lock: its audio thread holds SDL's device
        // lock while it waits for ours in the callback.
        SilenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return AUDIO_ERR_NODEVICE;
        SDL_AudioSpec want{}, have{};
        want.freq = AUDIO_OUTPUT_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        // 1024 frames per callback.
        want.samples = 1024;
        want.callback = SdlCallback;
        // Opened paused; SDL converts if the hardware wants another format.
        dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!dev) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return AUDIO_ERR_NODEVICE;
        }
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_null = null;
        g_sdlDevice = dev;
        ++g_generation;
        g_nullCarry = 0;
        g_open = true;
    }
    if (dev) SDL_PauseAudioDevice(dev, 0);
    return AUDIO_OK;
}

void AudioReleaseDevice() {
    SDL_AudioDeviceID dev;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        dev = ReleaseLocked();
    }
    CloseSdl(dev);
}

bool AudioHasDevice() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_open;
}

bool AudioIsNull() {
    return GetHooks().audioNull;
}

// Only the range of level is checked; the first argument is ignored.
int AudioSetCooperativeLevel(void*, int level) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_open) return AUDIO_ERR_NODEVICE;
    return level >= AUDIO_LEVEL_NORMAL && level <= AUDIO_LEVEL_WRITEPRIMARY ? AUDIO_OK : AUDIO_ERR_INVALID;
}

// The format is only validated; the output format stays fixed.
int AudioSetPrimaryFormat(const WaveFormat& format) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_open) return AUDIO_ERR_NODEVICE;
    return ValidFormat(format) ? AUDIO_OK : AUDIO_ERR_BADFORMAT;
}

int AudioCreateBuffer(const AudioBufferDesc& desc, AudioBuffer** out) {
    if (!out) return AUDIO_ERR_INVALID;
    *out = nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_open) return AUDIO_ERR_NODEVICE;
    if ((desc.flags & ABUF_PRIMARY) || !desc.format) return AUDIO_ERR_INVALID;
    if (!ValidFormat(*desc.format)) return AUDIO_ERR_BADFORMAT;
    // The buffer must hold at least one frame. Bytes beyond the last whole frame can be locked but
    // are never mixed.
    if (desc.bytes < desc.format->blockAlign || desc.bytes > AUDIO_BUFFER_MAX_BYTES) return AUDIO_ERR_INVALID;
    if (g_null && (g_faults & AFAULT_CREATE_BUFFER)) return AUDIO_ERR_GENERIC;
    auto blk = std::make_shared<PcmBlock>();
    blk->format = *desc.format;
    blk->data.assign(desc.bytes, desc.format->bitsPerSample == 8 ? 0x80 : 0);
    // 10 bytes with blockAlign 4 give 2 frames.
    blk->frames = desc.bytes / desc.format->blockAlign;
    auto* b = new AudioBuffer;
    b->block = std::move(blk);
    b->flags = desc.flags;
    b->generation = g_generation;
    g_buffers.push_back(b);
    *out = b;
    return AUDIO_OK;
}

// The duplicate shares the source's block and copies its rate, volume and pan. It starts stopped
// at position 0.
int AudioDuplicateBuffer(AudioBuffer* source, AudioBuffer** out) {
    if (!out) return AUDIO_ERR_INVALID;
    *out = nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(source)) return AUDIO_ERR_INVALID;
    if (!g_open || source->generation != g_generation) return AUDIO_ERR_NODEVICE;
    if (g_null && (g_faults & AFAULT_DUPLICATE)) return AUDIO_ERR_GENERIC;
    auto* b = new AudioBuffer;
    b->block = source->block;
    b->flags = source->flags;
    b->generation = source->generation;
    b->frequency = source->frequency;
    b->volume = source->volume;
    b->pan = source->pan;
    UpdateGains(b);
    g_buffers.push_back(b);
    *out = b;
    return AUDIO_OK;
}

// Unknown pointers are ignored. Only this handle is deleted; the block lives on while duplicates
// share it.
void AudioReleaseBuffer(AudioBuffer* buffer) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = std::find(g_buffers.begin(), g_buffers.end(), buffer);
    if (it == g_buffers.end()) return;
    g_buffers.erase(it);
    delete buffer;
}

int AudioGetStatus(AudioBuffer* b, uint32_t* status) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b) || !status) return AUDIO_ERR_INVALID;
    uint32_t s = 0;
    // Looping is reported only while playing.
    if (b->playing) s |= ASTATUS_PLAYING | (b->looping ? uint32_t(ASTATUS_LOOPING) : 0u);
    if (b->block->lost) s |= ASTATUS_BUFFERLOST;
    *status = s;
    return AUDIO_OK;
}

// Playback continues from the current position. Calling this on a playing buffer only changes
// looping.
int AudioPlay(AudioBuffer* b, bool looping) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b)) return AUDIO_ERR_INVALID;
    if (!g_open || b->generation != g_generation) return AUDIO_ERR_NODEVICE;
    if (b->block->lost) return AUDIO_ERR_LOST;
    b->playing = true;
    b->looping = looping;
    return AUDIO_OK;
}

int AudioStop(AudioBuffer* b) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b)) return AUDIO_ERR_INVALID;
    b->playing = false;
    return AUDIO_OK;
}

int AudioGetPosition(AudioBuffer* b, uint32_t* play, uint32_t* write) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b)) return AUDIO_ERR_INVALID;
    // Play and write report the same byte offset, rounded down to a whole frame.
    uint32_t bytes = uint32_t(b->position >> 32) * b->block->format.blockAlign;
    if (play) *play = bytes;
    if (write) *write = bytes;
    return AUDIO_OK;
}

int AudioSetPosition(AudioBuffer* b, uint32_t play) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b)) return AUDIO_ERR_INVALID;
    if (play >= b->block->data.size() && play != 0) return AUDIO_ERR_INVALID;
    // The offset is rounded down to a frame: offset 6 with blockAlign 4 lands on frame 1.
    b->position = uint64_t(play / b->block->format.blockAlign) << 32;
    return AUDIO_OK;
}

int AudioSetVolume(AudioBuffer* b, int32_t v) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b)) return AUDIO_ERR_INVALID;
    // Works only if the control flag was given at creation; the same holds for pan and frequency.
    if (!(b->flags & ABUF_CTRLVOLUME)) return AUDIO_ERR_NOCONTROL;
    if (v < AUDIO_VOLUME_MIN || v > AUDIO_VOLUME_MAX) return AUDIO_ERR_INVALID;
    b->volume = v;
    UpdateGains(b);
    return AUDIO_OK;
}

int AudioGetVolume(AudioBuffer* b, int32_t* v) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b) || !v) return AUDIO_ERR_INVALID;
    *v = b->volume;
    return AUDIO_OK;
}

int AudioGetPan(AudioBuffer* b, int32_t* pan) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b) || !pan) return AUDIO_ERR_INVALID;
    *pan = b->pan;
    return AUDIO_OK;
}

int AudioSetPan(AudioBuffer* b, int32_t pan) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b)) return AUDIO_ERR_INVALID;
    if (!(b->flags & ABUF_CTRLPAN)) return AUDIO_ERR_NOCONTROL;
    if (pan < AUDIO_PAN_LEFT || pan > AUDIO_PAN_RIGHT) return AUDIO_ERR_INVALID;
    b->pan = pan;
    UpdateGains(b);
    return AUDIO_OK;
}

int AudioSetFrequency(AudioBuffer* b, uint32_t hz) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b)) return AUDIO_ERR_INVALID;
    if (!(b->flags & ABUF_CTRLFREQUENCY)) return AUDIO_ERR_NOCONTROL;
    // 0 returns the buffer to its own rate.
    if (hz != 0 && (hz < AUDIO_FREQUENCY_MIN || hz > AUDIO_FREQUENCY_MAX)) return AUDIO_ERR_INVALID;
    b->frequency = hz;
    return AUDIO_OK;
}

int AudioGetFrequency(AudioBuffer* b, uint32_t* hz) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b) || !hz) return AUDIO_ERR_INVALID;
    *hz = b->frequency ? b->frequency : b->block->format.samplesPerSec;
    return AUDIO_OK;
}

// The region wraps past the end. With size 100, offset 80 and bytes 50, the first part is 20 bytes
// from offset 80 and the second 30 bytes from the start. The caller edits a copy that reaches the
// block only through AudioUnlock.
int AudioLock(AudioBuffer* b, uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2,
              uint32_t* n2) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b) || !p1 || !n1) return AUDIO_ERR_INVALID;
    PcmBlock& blk = *b->block;
    uint32_t size = uint32_t(blk.data.size());
    if (blk.lost) return AUDIO_ERR_LOST;
    if (blk.locked || offset >= size || bytes == 0 || bytes > size) return AUDIO_ERR_INVALID;
    uint32_t first = std::min(bytes, size - offset);
    uint32_t second = bytes - first;
    if (second && (!p2 || !n2)) return AUDIO_ERR_INVALID;
    blk.scratch.assign(blk.data.begin() + offset, blk.data.begin() + offset + first);
    blk.scratch.insert(blk.scratch.end(), blk.data.begin(), blk.data.begin() + second);
    blk.locked = true;
    blk.lockOffset = offset;
    blk.lockN1 = first;
    blk.lockN2 = second;
    *p1 = blk.scratch.data();
    *n1 = first;
    if (p2) *p2 = second ? static_cast<void*>(blk.scratch.data() + first) : nullptr;
    if (n2) *n2 = second;
    return AUDIO_OK;
}

// p1 must be the pointer the lock handed out. At most the locked sizes are written back. The lock
// is released even for a lost block, whose edits are then dropped.
int AudioUnlock(AudioBuffer* b, void* p1, uint32_t n1, void* p2, uint32_t n2) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b)) return AUDIO_ERR_INVALID;
    PcmBlock& blk = *b->block;
    if (!blk.locked || p1 != blk.scratch.data()) return AUDIO_ERR_INVALID;
    blk.locked = false;
    if (blk.lost) return AUDIO_ERR_LOST;
    std::memcpy(blk.data.data() + blk.lockOffset, blk.scratch.data(), std::min(n1, blk.lockN1));
    if (p2 && blk.lockN2)
        std::memcpy(blk.data.data(), blk.scratch.data() + blk.lockN1, std::min(n2, blk.lockN2));
    return AUDIO_OK;
}

int AudioRestore(AudioBuffer* b) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!Known(b)) return AUDIO_ERR_INVALID;
    if (!g_open) return AUDIO_ERR_NODEVICE;
    PcmBlock& blk = *b->block;
    // Refills the block with silence and clears lost for every handle sharing it.
    if (blk.lost) {
        std::fill(blk.data.begin(), blk.data.end(), blk.format.bitsPerSample == 8 ? 0x80 : 0);
        blk.lost = false;
    }
    return AUDIO_OK;
}

// Elapsed time becomes output frames with the fraction carried over. Three passes worth 0.4 frames
// each mix 0, 0 and then 1 frame, leaving 0.2. Mixed samples are discarded but positions advance
// as with a real device.
void AudioNullPass(double seconds) {
    static std::vector<int16_t> discard;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_open || !g_null || !(seconds > 0)) return;
    g_nullCarry += seconds * double(AUDIO_OUTPUT_RATE);
    int frames = static_cast<int>(g_nullCarry);
    g_nullCarry -= frames;
    if (frames <= 0) return;
    discard.resize(size_t(frames) * 2);
    MixLocked(discard.data(), frames);
}

bool AudioMixFrames(int16_t* out, int frames) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Only the null backend hands out mixed frames: frames pairs of samples written to out.
    if (!g_open || !g_null || !out || frames < 0) return false;
    MixLocked(out, frames);
    return true;
}

void AudioSetFaults(uint32_t faults) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_faults = faults;
}

// Every block is marked lost and every buffer stopped, whatever its generation.
void AudioLoseAllBuffers() {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (AudioBuffer* b : g_buffers) {
        b->block->lost = true;
        b->playing = false;
    }
}

int AudioBufferCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return int(g_buffers.size());
}

} // namespace plat
