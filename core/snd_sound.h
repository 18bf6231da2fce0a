// The program's sound: the device, 128 sample slots with 16 voices each, and
// 16 tune slots that stream Ogg Vorbis through a looping two-second buffer.
//
// Threads: the sound loader thread loads the samples and tunes while the main
// thread runs the per-frame update. Loading and freeing are serialised by one
// lock; a sample is playable once SFX_SampleIsLoaded says so, and the tunes
// are touched by the main thread only after musicLoaded is published.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/snd_ogg.h"
#include "platform/plat_audio.h"

enum { SOUND_SAMPLE_SLOTS = 128, SOUND_TUNE_SLOTS = 16, SOUND_VOICES = 16 };
// Decoded PCM of one Ogg sample at most (about 95 s of 44.1 kHz stereo).
constexpr size_t SOUND_SAMPLE_PCM_MAX = size_t(16) << 20;

struct SoundObject {
    plat::WaveFormat format{};
    unsigned char* pcm = nullptr; // sample: the decoded PCM; tune: a zeroed block marking the slot used
    uint32_t pcmBytes = 0;        // sample: PCM length; tune: ring-buffer length
    uint32_t writeOffset = 0;     // tune: where the next quarter is decoded to
    float level = -1.0f;          // mapped volume last applied
    plat::AudioBuffer* voices[SOUND_VOICES] = {};
    OggMemStream* stream = nullptr; // tunes only
    uint32_t lastPlayCursor = 0;
    uint32_t playedBytes = 0;
    uint32_t sinceRefill = 0;
};

extern SoundObject g_sampleObjects[SOUND_SAMPLE_SLOTS];
extern SoundObject g_tuneObjects[SOUND_TUNE_SLOTS];

// Counts each sample loaded and each tune load tried (the loading screen shows it).
extern std::atomic<int> soundsLoadedCount;
// Playing rules shared with the sample players: per-sample cooldowns in
// seconds and the frequency (Hz at the 44100 Hz reference) of the next voice.
extern float sampleCooldown[SOUND_SAMPLE_SLOTS];
extern int sampleFrequency;

// ---- Device and samples ----

bool SFX_Init();
int SFX_LoadSample(const char* fileName);
bool SFX_FreeSample(int id);
// True while the slot holds a sample that can be played.
bool SFX_SampleIsLoaded(int id);
void SFX_Shutdown();
void SFX_ShutdownAll();
// Per frame: cooldowns, tune streaming and music fades.
void SFX_Update();

bool SND_InitDirectSound(void* window, int level, int channels, int rate, int bits);
void SND_ReleaseDirectSound();

bool SND_LoadOggSample(SoundObject* object, const char* path);
// Decodes a whole Ogg entry (read with OGG_MEM_HEADER bytes of room in
// front; the buffer is freed) into the object's format and PCM. Touches
// nothing shared, so several run at once.
bool SND_DecodeOggSample(SoundObject* object, unsigned char* buffer, int size);
// Where a sample file is read: in the sound archive, or in the sfx folder.
void SND_SamplePath(const char* fileName, char* path, size_t size);
bool SND_LoadWavSample(SoundObject* object, const char* name);
bool SND_ParseWav(SoundObject* object, const unsigned char* data, int size);
bool SND_CreateSampleBuffers(SoundObject* object);
bool SND_FillSampleBuffer(SoundObject* object);
bool SND_RestoreBuffer(plat::AudioBuffer* buffer);
int SND_PlayObject(SoundObject* object);
void SND_StopObject(SoundObject* object);
void SND_SetObjectVolume(SoundObject* object, float volume);
void SND_FreeObject(SoundObject* object);

// RIFF cursor of the WAV parser. Reads past the end give 0 and mark the
// cursor overrun.
void WAV_SetBuffer(const unsigned char* data, int size);
void WAV_Seek(int position);
uint16_t WAV_ReadU16();
uint32_t WAV_ReadU32();
void WAV_Skip(int n);
bool WAV_FindTag(const char* bytes, int length);
bool WAV_Overrun();
int WAV_Position();

// ---- Music ----

struct GameTuneList {
    int ids[SOUND_TUNE_SLOTS];
    int count;
};

extern unsigned char tuneMuted[SOUND_TUNE_SLOTS];
extern float tuneLevel[SOUND_TUNE_SLOTS];
extern std::atomic<bool> musicLoaded;
extern GameTuneList g_gameTuneList;
extern bool gameTunePlaying;
extern int tune_intro, tune_varnok, tune_theme, tune_quest;
extern int TUNE_RANDOM_GAME;

void SFX_LoadMusic();
int SFX_LoadTune(const char* path);
void SFX_AddGameTune(int id);
bool SFX_FreeTune(int id);
void SFX_FreeTunes();
void SFX_PlayTune(int id);
void SFX_MuteTune(int id);
// The menus' theme, the Varnok tune and the random game tune all fall silent.
void SFX_MuteGameTunes();
bool SFX_TuneIsActive(int id);
void SFX_PauseTunes();
void SFX_ResumeTunes();
void SFX_UpdateMusicFades();

bool SND_OpenTuneStream(SoundObject* tune, const char* path);
void SND_SeekTune(SoundObject* tune, int position);
void SND_FillTuneQuarter(SoundObject* tune);
void SND_PlayTuneBuffer(SoundObject* tune);
void SND_UpdateTuneStream(SoundObject* tune);

// Tests: frees every object, releases the device and resets all sound state.
void SFX_ResetState();

// Internal: the lock that serialises loading and freeing; the music's part
// of the reset.
void SND_LockLoads();
void SND_UnlockLoads();
void SND_ResetMusicState();
