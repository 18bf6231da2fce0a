// Music: tunes streamed from Ogg Vorbis in memory through a looping ring of
// two seconds, refilled a quarter at a time; fades, muting and the game tunes.
#include "core/snd_sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/console.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_paq.h"

using namespace plat;

namespace {
// Flags of each tune's single streaming buffer: pan and volume control, global focus, and the
// play-cursor reports that SND_UpdateTuneStream reads.
constexpr uint32_t kTuneBufferFlags =
    ABUF_CTRLPAN | ABUF_CTRLVOLUME | ABUF_GLOBALFOCUS | ABUF_GETCURRENTPOSITION2;
static_assert(kTuneBufferFlags == 0x180C0);

// True only after SFX_LoadMusic has finished (this acquire load pairs with its release store) and
// neither sounds nor music is off in the settings; play, mute, pause and resume do nothing
// otherwise.
bool MusicOn() {
    return musicLoaded.load(std::memory_order_acquire) && !g_config.noSounds && !g_config.noMusic;
}

// A slot id in range whose stream exists; a tune that failed to load had its object freed, so it
// fails here.
bool HasTune(int id) {
    return id >= 0 && id < SOUND_TUNE_SLOTS && g_tuneObjects[id].stream;
}

struct LoadGuard {
    LoadGuard() { SND_LockLoads(); }
    ~LoadGuard() { SND_UnlockLoads(); }
};
} // namespace

// Per slot: 1 while the tune is to be silent and fades out, 0 while it is to be heard;
// SFX_UpdateMusicFades acts on both.
unsigned char tuneMuted[SOUND_TUNE_SLOTS];
// Per slot: the volume now applied, moved toward the settings' music volume.
float tuneLevel[SOUND_TUNE_SLOTS];
std::atomic<bool> musicLoaded{false};
GameTuneList g_gameTuneList;
bool gameTunePlaying = false;
int tune_intro = -1, tune_varnok = -1, tune_theme = -1, tune_quest = -1;
// Pseudo id that makes SFX_PlayTune draw from g_gameTuneList; -1 until the music loads.
int TUNE_RANDOM_GAME = -1;

// Every slot starts muted at level 0, and SFX_LoadTune takes the lowest free slot, so the load
// order fixes the tune ids.
void SFX_LoadMusic() {
    if (g_config.noSounds || g_config.noMusic) return;
    for (int i = 0; i < SOUND_TUNE_SLOTS; ++i) {
        tuneMuted[i] = 1;
        tuneLevel[i] = 0.0f;
    }
    if (PAQ_SetArchive("music.paq"))
        CON_Printf(g_console, "...set sound resource paq 'music.paq'\n");
    else
        CON_Printf(g_console, "...resource paq 'music.paq' not found, using separate files.\n");
    tune_intro = SFX_LoadTune("music\\intro.ogg");
    tune_varnok = SFX_LoadTune("music\\varnok.ogg");
    CON_ExecuteLine(g_console, "exec music\\game_tunes.txt");
    tune_theme = SFX_LoadTune("music\\velkar_theme.ogg");
    tune_quest = SFX_LoadTune("music\\velkarquest.ogg");
    // The pseudo id must not name a real slot, also when the table was full.
    TUNE_RANDOM_GAME = tune_quest >= 0 ? tune_quest + 1 : SOUND_TUNE_SLOTS;
    // Published last: a thread that sees the flag through an acquire load also sees the ids set
    // above.
    musicLoaded.store(true, std::memory_order_release);
}

// Each call counts as a sound load, a null path too. A failed open still returns the slot, whose
// freed object HasTune rejects; -1 means a null path or a full table.
int SFX_LoadTune(const char* path) {
    soundsLoadedCount.fetch_add(1, std::memory_order_relaxed);
    if (!path) return -1;
    LoadGuard lock;
    int slot = -1;
    for (int i = 0; i < SOUND_TUNE_SLOTS && slot < 0; ++i)
        if (!g_tuneObjects[i].pcm && !g_tuneObjects[i].stream) slot = i;
    if (slot < 0) return -1;
    SoundObject* t = &g_tuneObjects[slot];
    if (SND_OpenTuneStream(t, path)) {
        CON_Printf(g_console, "SFX Tune %d <- '%s' ok\n", slot, path);
    } else {
        SND_FreeObject(t);
        CON_Printf(g_console, "SFX Tune %d <- '%s' FAILED\n", slot, path);
    }
    return slot;
}

// The entry is read with OGG_MEM_HEADER free bytes in front for the memory file's size and
// position. The stream is attached before opening, so on each false return SND_FreeObject can
// release what was made. Only mono or stereo within the allowed rates passes.
bool SND_OpenTuneStream(SoundObject* t, const char* path) {
    unsigned char* buffer = nullptr;
    int size = 0;
    if (!PAQ_ReadEntryWithRoom(path, OGG_MEM_HEADER, &buffer, &size)) return false;
    t->stream = new OggMemStream{};
    if (!OGG_OpenMemory(t->stream, buffer, size) || t->stream->pcmTotal <= 0) return false;
    const vorbis_info& vi = t->stream->info;
    if (vi.channels < 1 || vi.channels > 2 || vi.rate < AUDIO_FREQUENCY_MIN || vi.rate > AUDIO_FREQUENCY_MAX)
        return false;
    t->format = WaveFormat{};
    t->format.formatTag = 1;
    t->format.channels = uint16_t(vi.channels);
    t->format.samplesPerSec = uint32_t(vi.rate);
    t->format.bitsPerSample = 16;
    t->format.blockAlign = uint16_t(vi.channels * 2);
    t->format.avgBytesPerSec = t->format.blockAlign * t->format.samplesPerSec;
    // Two seconds in four quarters of whole sample frames, whatever the rate.
    uint32_t quarterFrames = (t->format.samplesPerSec + 1) / 2;
    // Example: 44100 Hz stereo gives quarters of 22050 frames of 4 bytes, so 352800 bytes, two
    // seconds at 176400 a second; an odd rate rounds the quarter up.
    t->pcmBytes = quarterFrames * 4 * t->format.blockAlign;
    t->pcm = static_cast<unsigned char*>(std::calloc(t->pcmBytes, 1));
    if (!t->pcm) return false;
    AudioBufferDesc desc;
    desc.flags = kTuneBufferFlags;
    desc.bytes = t->pcmBytes;
    desc.format = &t->format;
    if (AudioCreateBuffer(desc, &t->voices[0]) != AUDIO_OK) return false;
    t->sinceRefill = 0;
    return true;
}

void SND_SeekTune(SoundObject* t, int position) {
    if (t->voices[0]) AudioSetPosition(t->voices[0], uint32_t(position));
    OGG_SeekPcm(t->stream, position);
    t->writeOffset = 0;
    t->lastPlayCursor = 0;
    t->playedBytes = 0;
    t->sinceRefill = 0;
}

// Decodes into the quarter at writeOffset, looping the tune at its end. The ring holds whole
// quarters, so a quarter locked at a quarter boundary lies in one piece; a second piece is not
// written.
void SND_FillTuneQuarter(SoundObject* t) {
    if (!t->voices[0] || !t->stream) return;
    uint32_t quarter = t->pcmBytes / 4;
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (AudioLock(t->voices[0], t->writeOffset, quarter, &p1, &n1, &p2, &n2) != AUDIO_OK) return;
    if (p2 && n2) {
        CON_DebugPrintf("--- SND_  Somehow data on the second lock too! This can't be happening!.\n");
        AudioUnlock(t->voices[0], p1, 0, p2, 0);
        return;
    }
    OggMemStream* s = t->stream;
    const int frameBytes = t->format.blockAlign;
    uint32_t done = 0;
    bool rewound = false;
    while (done < n1) {
        // At the end of the tune the decoder goes back to its first sample, so
        // the loop joins without a gap or a stray block.
        if (s->pcmPosition >= s->pcmTotal) {
            if (rewound) break; // nothing decodes from the start either
            OGG_SeekPcm(s, 0);
            rewound = true;
        }
        // In frames first: the length in the header may be anything.
        const uint32_t room = n1 - done;
        const int64_t leftFrames = s->pcmTotal - s->pcmPosition;
        // Example: 88200 bytes of room, 4-byte frames, 1000 frames left: the room holds 22050
        // frames, so want is 4000 and the next pass rewinds.
        int want = leftFrames >= int64_t(room / frameBytes) ? int(room) : int(leftFrames * frameBytes);
        if (want <= 0) break; // the rewind failed
        int n = OGG_ReadPcm(s, static_cast<unsigned char*>(p1) + done, want);
        // A read of 0 gets one retry; OGG_ReadPcm also gives 0 on a decode error.
        if (n == 0) n = OGG_ReadPcm(s, static_cast<unsigned char*>(p1) + done, want);
        if (n == 0) break;
        if (n > 0) rewound = false;
        done += uint32_t(n);
    }
    AudioUnlock(t->voices[0], p1, n1, nullptr, 0);
    t->writeOffset = (t->writeOffset + n1) % t->pcmBytes;
}

void SND_PlayTuneBuffer(SoundObject* t) {
    if (t->voices[0]) AudioPlay(t->voices[0], true);
}

// Counts the bytes played since the last call from the play cursor, across the wrap: ring 352800,
// last cursor 350000, cursor 1000 gives 3800. At most one quarter is refilled per call; a larger
// backlog stays in sinceRefill.
void SND_UpdateTuneStream(SoundObject* t) {
    if (!t->stream || !t->voices[0]) return;
    uint32_t cursor = 0;
    if (AudioGetPosition(t->voices[0], &cursor, nullptr) != AUDIO_OK) return;
    uint32_t played =
        cursor >= t->lastPlayCursor ? cursor - t->lastPlayCursor : t->pcmBytes - t->lastPlayCursor + cursor;
    t->lastPlayCursor = cursor;
    t->playedBytes += played;
    t->sinceRefill += played;
    if (t->sinceRefill > t->pcmBytes / 4) {
        t->sinceRefill -= t->pcmBytes / 4;
        SND_FillTuneQuarter(t);
    }
}

void SFX_AddGameTune(int id) {
    // A tune that failed to load is not offered for random play.
    if (!HasTune(id)) return;
    LoadGuard lock;
    // Capped at SOUND_TUNE_SLOTS entries; an id added twice is listed twice and drawn twice as
    // often.
    if (g_gameTuneList.count < SOUND_TUNE_SLOTS) g_gameTuneList.ids[g_gameTuneList.count++] = id;
}

// False for an id out of range or an empty slot; the slot's muted flag and level stay as they are.
bool SFX_FreeTune(int id) {
    if (id < 0 || id >= SOUND_TUNE_SLOTS) return false;
    LoadGuard lock;
    SoundObject* t = &g_tuneObjects[id];
    if (!t->pcm && !t->stream) return false;
    SND_FreeObject(t);
    return true;
}

void SFX_FreeTunes() {
    for (int i = 0; i < SOUND_TUNE_SLOTS; ++i)
        SFX_FreeTune(i);
    if (musicLoaded.load(std::memory_order_acquire)) CON_WriteLogFile(g_console, "console.log");
}

bool SFX_TuneIsActive(int id) {
    return musicLoaded.load(std::memory_order_acquire) && id >= 0 && id < SOUND_TUNE_SLOTS &&
           tuneMuted[id] == 0;
}

// The id is not used: every slot is marked muted and fades out, and the random-play flag is
// cleared so the next random request draws again.
void SFX_MuteTune(int) {
    if (!MusicOn()) return;
    gameTunePlaying = false;
    for (unsigned char& m : tuneMuted)
        m = 1;
}

void SFX_MuteGameTunes() {
    SFX_MuteTune(tune_theme);
    SFX_MuteTune(tune_varnok);
    SFX_MuteTune(TUNE_RANDOM_GAME);
}

// A random request is ignored while a random tune plays or the list is empty; otherwise CRT_Rand
// draws an entry.
void SFX_PlayTune(int id) {
    if (!MusicOn()) return;
    if (id == TUNE_RANDOM_GAME) {
        if (gameTunePlaying || g_gameTuneList.count == 0) return;
        id = g_gameTuneList.ids[CRT_Rand() % g_gameTuneList.count];
        gameTunePlaying = true;
    } else {
        gameTunePlaying = false;
    }
    if (!HasTune(id)) return;
    for (int i = 0; i < SOUND_TUNE_SLOTS; ++i)
        if (i != id && SFX_TuneIsActive(i)) SFX_MuteTune(i);
    // A tune still above level 0 is not restarted; a silent one starts at once at the full music
    // volume, with no fade-in.
    if (tuneLevel[id] > 0.0f) return;
    SoundObject* t = &g_tuneObjects[id];
    float volume = g_config.musicVolume;
    SND_PlayObject(t);
    SND_SetObjectVolume(t, volume);
    tuneMuted[id] = 0;
    tuneLevel[id] = volume;
}

// Run each frame: music volume 0 stops every tune, and an unmuted tune whose voice is not playing
// is started again.
void SFX_UpdateMusicFades() {
    if (g_suspended || !musicLoaded.load(std::memory_order_acquire)) return;
    const float volume = g_config.musicVolume;
    for (int i = 0; i < SOUND_TUNE_SLOTS; ++i) {
        SoundObject* t = &g_tuneObjects[i];
        if (!t->stream || !t->voices[0]) continue;
        if (volume <= 0.0f) {
            AudioStop(t->voices[0]);
        } else if (!tuneMuted[i]) {
            uint32_t status = 0;
            if (AudioGetStatus(t->voices[0], &status) == AUDIO_OK && !(status & ASTATUS_PLAYING)) {
                CON_Printf(g_console,
                           "SND: detected unsilenced hearable tune not playing -- starting up..\n");
                SND_PlayTuneBuffer(t);
            }
        }
        float& level = tuneLevel[i];
        if (tuneMuted[i]) {
            if (level > 0.0f) {
                // Fades out at half the fade-in rate: from 0.8 with g_frameDt 0.016 the level
                // becomes 0.792; at 0 or below the voice stops.
                level -= 0.5f * g_frameDt;
                if (level <= 0.0f)
                    AudioStop(t->voices[0]);
                else
                    SND_SetObjectVolume(t, level);
            }
            if (level < 0.0f) level = 0.0f;
        } else if (level < volume) {
            level += g_frameDt;
            SND_SetObjectVolume(t, std::min(level, volume));
        } else if (level > volume) {
            level = volume;
            SND_SetObjectVolume(t, level);
        }
    }
}

// Keeps the muted flags and levels, so SFX_ResumeTunes restarts only the tunes that were to be
// heard.
void SFX_PauseTunes() {
    if (!MusicOn()) return;
    for (SoundObject& t : g_tuneObjects)
        if (t.voices[0]) AudioStop(t.voices[0]);
}

void SFX_ResumeTunes() {
    if (!MusicOn()) return;
    for (int i = 0; i < SOUND_TUNE_SLOTS; ++i)
        if (!tuneMuted[i] && g_tuneObjects[i].stream) SND_PlayTuneBuffer(&g_tuneObjects[i]);
}

void SND_ResetMusicState() {
    for (int i = 0; i < SOUND_TUNE_SLOTS; ++i) {
        tuneMuted[i] = 0;
        tuneLevel[i] = 0.0f;
    }
    musicLoaded.store(false);
    g_gameTuneList = GameTuneList{};
    gameTunePlaying = false;
    tune_intro = tune_varnok = tune_theme = tune_quest = -1;
    TUNE_RANDOM_GAME = -1;
}
