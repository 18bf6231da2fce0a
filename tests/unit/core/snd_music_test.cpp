// Tunes: loading, the streaming ring and its loop, fades, muting, pausing
// and the random game tune.
#include "snd_env.h"

#include <map>
#include <tuple>

namespace {

using namespace sndtest;

// Encoding takes a while: each tone file is made once per run.
const std::vector<uint8_t>& TuneFile(int frames, int channels = 2, int rate = 44100, double hz = 440.0) {
    static std::map<std::tuple<int, int, int, double>, std::vector<uint8_t>> cache;
    auto key = std::make_tuple(frames, channels, rate, hz);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, EncodeOgg(Tone(frames, channels, rate, hz), channels, rate)).first;
    return it->second;
}

// The whole tune decoded once, interleaved.
std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& file) {
    auto* buf = static_cast<unsigned char*>(std::malloc(file.size() + 8));
    std::memcpy(buf + 8, file.data(), file.size());
    OggMemStream s{};
    std::vector<int16_t> out;
    if (OGG_OpenMemory(&s, buf, int(file.size()))) {
        out.resize(size_t(s.pcmTotal) * size_t(s.info.channels));
        size_t got = 0;
        while (got < out.size()) {
            int n = OGG_ReadPcm(&s, out.data() + got, int((out.size() - got) * 2));
            if (n <= 0) break;
            got += size_t(n) / 2;
        }
        out.resize(got);
    }
    OGG_Close(&s);
    return out;
}

int32_t MappedHundredths(float v) {
    return int32_t((1.0f - (v + 2.0f) * 0.33333334f) * -10000.0f);
}

class MusicTest : public SoundEnv {
  protected:
    // music.paq with the four named tunes and the given game tunes, the
    // script beside it, then the device and the music load.
    void LoadMusic(const std::vector<std::string>& gameTunes = {"g1.ogg", "g2.ogg"},
                   const std::vector<uint8_t>* intro = nullptr) {
        formats::PaqWriter w;
        const auto& shortTune = TuneFile(11025);
        w.Add("music\\intro.ogg", intro ? intro->data() : shortTune.data(),
              intro ? intro->size() : shortTune.size());
        w.Add("music\\varnok.ogg", shortTune.data(), shortTune.size());
        w.Add("music\\velkar_theme.ogg", shortTune.data(), shortTune.size());
        w.Add("music\\velkarquest.ogg", shortTune.data(), shortTune.size());
        std::string script;
        for (const std::string& g : gameTunes) {
            w.Add("music\\" + g, shortTune.data(), shortTune.size());
            script += "snd_addGameTune " + g + "\r\n";
        }
        Put("music.paq", w.Bytes());
        Put("music/game_tunes.txt", script);
        ASSERT_TRUE(SFX_Init());
        SFX_LoadMusic();
    }
    static bool Playing(int id) {
        uint32_t s = 0;
        return plat::AudioGetStatus(g_tuneObjects[id].voices[0], &s) == plat::AUDIO_OK &&
               (s & plat::ASTATUS_PLAYING);
    }
    static int32_t Volume(int id) {
        int32_t v = 1;
        plat::AudioGetVolume(g_tuneObjects[id].voices[0], &v);
        return v;
    }
    static uint32_t Cursor(int id) {
        uint32_t p = 0;
        plat::AudioGetPosition(g_tuneObjects[id].voices[0], &p, nullptr);
        return p;
    }
    // Frames of play: mix, then the per-frame update.
    static std::vector<int16_t> Run(int frames, float dt = 0.02f, int chunk = 882) {
        std::vector<int16_t> all;
        g_frameDt = g_unpausedDt = dt;
        for (int done = 0; done < frames; done += chunk) {
            auto out = Mix(std::min(chunk, frames - done));
            all.insert(all.end(), out.begin(), out.end());
            SFX_Update();
        }
        return all;
    }
};

TEST_F(MusicTest, TunesLoadInOrderAndTheScriptAddsGameTunes) {
    CON_SetVar(g_console, "cv_silentloads", "1"); // tune lines are logged all the same
    LoadMusic();
    EXPECT_TRUE(Logged("...set sound resource paq 'music.paq'"));
    EXPECT_TRUE(Logged("SFX Tune 0 <- 'music\\intro.ogg' ok"));
    EXPECT_TRUE(Logged("SFX Tune 3 <- 'music\\g2.ogg' ok"));
    EXPECT_EQ(tune_intro, 0);
    EXPECT_EQ(tune_varnok, 1);
    EXPECT_EQ(tune_theme, 4);
    EXPECT_EQ(tune_quest, 5);
    EXPECT_EQ(TUNE_RANDOM_GAME, 6);
    ASSERT_EQ(g_gameTuneList.count, 2);
    EXPECT_EQ(g_gameTuneList.ids[0], 2);
    EXPECT_EQ(g_gameTuneList.ids[1], 3);
    EXPECT_TRUE(musicLoaded.load());
    EXPECT_EQ(soundsLoadedCount.load(), 6);
    for (int i = 0; i < SOUND_TUNE_SLOTS; ++i) {
        EXPECT_EQ(tuneMuted[i], 1);
        EXPECT_FALSE(SFX_TuneIsActive(i));
    }
    const SoundObject& t = g_tuneObjects[0];
    EXPECT_EQ(t.pcmBytes, 2 * t.format.avgBytesPerSec); // two seconds at 44100 Hz
    EXPECT_NE(t.pcm, nullptr);
    EXPECT_FALSE(Playing(0));
}

TEST_F(MusicTest, MissingTunesKeepTheirSlotFreeAndAreNotOfferedForPlay) {
    // No archive: loose files under music\ ; one game tune is missing.
    Put("music/intro.ogg", TuneFile(11025));
    Put("music/g1.ogg", TuneFile(11025));
    Put("music/game_tunes.txt", std::string("snd_addGameTune missing.ogg\nsnd_addGameTune g1.ogg\n"));
    ASSERT_TRUE(SFX_Init());
    SFX_LoadMusic();
    EXPECT_TRUE(Logged("...resource paq 'music.paq' not found, using separate files."));
    EXPECT_EQ(tune_intro, 0);
    EXPECT_TRUE(Logged("SFX Tune 1 <- 'music\\varnok.ogg' FAILED"));
    EXPECT_EQ(tune_varnok, 1);
    EXPECT_TRUE(Logged("SFX Tune 1 <- 'music\\missing.ogg' FAILED"));
    EXPECT_TRUE(Logged("SFX Tune 1 <- 'music\\g1.ogg' ok"));
    ASSERT_EQ(g_gameTuneList.count, 1);
    EXPECT_EQ(g_gameTuneList.ids[0], 1);
    EXPECT_EQ(tune_quest, 2); // failed, its slot free
    EXPECT_EQ(g_tuneObjects[2].stream, nullptr);
    EXPECT_EQ(soundsLoadedCount.load(), 6);
    SFX_PlayTune(tune_quest); // an empty slot is ignored
    EXPECT_FALSE(SFX_TuneIsActive(tune_quest));
}

TEST_F(MusicTest, FullTableAndFullGameTuneList) {
    std::vector<std::string> many;
    for (int i = 0; i < 14; ++i)
        many.push_back("g" + std::to_string(i) + ".ogg");
    LoadMusic(many);
    EXPECT_EQ(g_gameTuneList.count, 14);
    EXPECT_EQ(tune_theme, -1);
    EXPECT_EQ(tune_quest, -1);
    EXPECT_EQ(SFX_LoadTune("music\\intro.ogg"), -1);
    // The pseudo id never names a real tune.
    EXPECT_EQ(TUNE_RANDOM_GAME, SOUND_TUNE_SLOTS);
    for (int i = 0; i < 5; ++i)
        SFX_AddGameTune(2);
    EXPECT_EQ(g_gameTuneList.count, 16);
    SFX_AddGameTune(-1);
    EXPECT_EQ(g_gameTuneList.count, 16);
    EXPECT_TRUE(SFX_FreeTune(15));
    EXPECT_FALSE(SFX_FreeTune(15));
    EXPECT_FALSE(SFX_FreeTune(16));
    EXPECT_EQ(SFX_LoadTune("music\\intro.ogg"), 15);
}

TEST_F(MusicTest, TunesLoopWithoutAGapAcrossTheWrap) {
    // Shorter and longer than the two-second ring, stereo and mono.
    struct Case {
        int frames, channels;
    } cases[] = {{13000, 2}, {115000, 1}};
    for (const Case& c : cases) {
        SFX_ResetState();
        CON_Reset(g_console);
        CON_RegisterGameCommands();
        const auto& file = TuneFile(c.frames, c.channels, 44100, 300.0);
        LoadMusic({}, &file);
        auto ref = DecodeAll(file);
        const size_t n = ref.size() / size_t(c.channels);
        ASSERT_EQ(n, size_t(c.frames));
        SFX_PlayTune(tune_intro);
        ASSERT_TRUE(SFX_TuneIsActive(tune_intro));
        const int total = 44100 * 6;
        auto out = Run(total);
        for (size_t i = 0; i < size_t(total); ++i) {
            ASSERT_EQ(out[2 * i], ref[(i % n) * size_t(c.channels)]) << "frame " << i << " of " << c.frames;
            ASSERT_EQ(out[2 * i + 1], ref[(i % n) * size_t(c.channels) + size_t(c.channels - 1)]);
        }
        EXPECT_EQ(g_tuneObjects[tune_intro].playedBytes,
                  uint32_t(total) * g_tuneObjects[tune_intro].format.blockAlign);
    }
}

TEST_F(MusicTest, RingHoldsWholeFramesAtEveryRate) {
    const auto& file = TuneFile(14000, 1, 11025, 300.0);
    LoadMusic({}, &file);
    const SoundObject& t = g_tuneObjects[tune_intro];
    EXPECT_EQ(t.pcmBytes % (4u * t.format.blockAlign), 0u);
    EXPECT_EQ(t.pcmBytes / 4 / t.format.blockAlign, 5513u);
    // What the mixer reads from the ring equals the tune itself, looped,
    // played through a plain buffer at the same rate.
    SFX_PlayTune(tune_intro);
    const int total = 44100 * 5;
    auto out = Run(total);
    SND_StopObject(&g_tuneObjects[tune_intro]);
    auto ref = DecodeAll(file);
    std::vector<int16_t> looped;
    while (looped.size() < size_t(total))
        looped.insert(looped.end(), ref.begin(), ref.end());
    plat::WaveFormat f = t.format;
    plat::AudioBufferDesc d;
    d.bytes = uint32_t(looped.size() * 2);
    d.format = &f;
    plat::AudioBuffer* b = nullptr;
    ASSERT_EQ(plat::AudioCreateBuffer(d, &b), plat::AUDIO_OK);
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_EQ(plat::AudioLock(b, 0, d.bytes, &p1, &n1, &p2, &n2), plat::AUDIO_OK);
    std::memcpy(p1, looped.data(), n1);
    plat::AudioUnlock(b, p1, n1, p2, 0);
    plat::AudioPlay(b, false);
    auto expect = Mix(total);
    plat::AudioReleaseBuffer(b);
    for (size_t i = 0; i < size_t(total); ++i)
        ASSERT_EQ(out[2 * i], expect[2 * i]) << "frame " << i;
}

TEST_F(MusicTest, TuneClaimingAnEndlessLengthStillStreams) {
    // The same tune with its end position forged far out: until its real end
    // it must sound exactly as the honest file does.
    const auto& honest = TuneFile(60000, 2, 32000, 300.0);
    const auto forged = WithLastGranule(honest, (int64_t(1) << 62) + 16);
    std::vector<int16_t> outputs[2];
    for (int i = 0; i < 2; ++i) {
        SFX_ResetState();
        CON_Reset(g_console);
        CON_RegisterGameCommands();
        LoadMusic({}, i ? &forged : &honest);
        SFX_PlayTune(tune_intro);
        outputs[i] = Run(44100 * 3 / 2); // the tune lasts 1.875 s
    }
    ASSERT_EQ(outputs[0].size(), outputs[1].size());
    for (size_t i = 0; i < outputs[0].size(); ++i)
        ASSERT_EQ(outputs[1][i], outputs[0][i]) << "sample " << i;
    int64_t energy = 0;
    for (int16_t v : outputs[0])
        energy += std::abs(v);
    EXPECT_GT(energy, int64_t(outputs[0].size()) * 1000);
}

TEST_F(MusicTest, StartingATuneMutesTheOtherWhichFadesOut) {
    LoadMusic();
    SFX_PlayTune(tune_theme);
    EXPECT_TRUE(SFX_TuneIsActive(tune_theme));
    EXPECT_EQ(tuneLevel[tune_theme], 1.0f);
    EXPECT_EQ(Volume(tune_theme), 0);
    Run(8820);
    uint32_t cursor = Cursor(tune_theme);
    EXPECT_GT(cursor, 0u);
    SFX_PlayTune(tune_theme); // already playing: not restarted
    EXPECT_EQ(Cursor(tune_theme), cursor);

    SFX_PlayTune(tune_varnok);
    EXPECT_FALSE(SFX_TuneIsActive(tune_theme));
    EXPECT_TRUE(SFX_TuneIsActive(tune_varnok));
    Run(882 * 50); // one second of frames of 0.02 s
    EXPECT_NEAR(tuneLevel[tune_theme], 0.5f, 1e-4f);
    EXPECT_EQ(Volume(tune_theme), MappedHundredths(tuneLevel[tune_theme]));
    EXPECT_TRUE(Playing(tune_theme));
    // Asking for the fading tune again leaves it fading.
    SFX_PlayTune(tune_theme);
    EXPECT_FALSE(SFX_TuneIsActive(tune_theme));
    Run(882 * 52);
    EXPECT_EQ(tuneLevel[tune_theme], 0.0f);
    EXPECT_FALSE(Playing(tune_theme));
    EXPECT_TRUE(Playing(tune_varnok));
    // Stopped at level 0, it starts again from the beginning.
    SFX_PlayTune(tune_theme);
    EXPECT_TRUE(SFX_TuneIsActive(tune_theme));
    EXPECT_EQ(Cursor(tune_theme), 0u);
    EXPECT_TRUE(Playing(tune_theme));
}

TEST_F(MusicTest, FadeInAndMusicVolumeChanges) {
    LoadMusic();
    SFX_PlayTune(tune_quest);
    tuneLevel[tune_quest] = 0.0f; // as the quest end does, to fade in
    Run(882 * 25);                // half a second
    EXPECT_NEAR(tuneLevel[tune_quest], 0.5f, 1e-4f);
    EXPECT_EQ(Volume(tune_quest), MappedHundredths(tuneLevel[tune_quest]));
    g_config.musicVolume = 0.3f; // lowering takes effect at once
    Run(882);
    EXPECT_EQ(tuneLevel[tune_quest], 0.3f);
    EXPECT_EQ(Volume(tune_quest), MappedHundredths(0.3f));

    g_config.musicVolume = 0.0f; // every tune stops and keeps its place
    Run(882);
    EXPECT_FALSE(Playing(tune_quest));
    EXPECT_EQ(tuneLevel[tune_quest], 0.0f);
    uint32_t cursor = Cursor(tune_quest);
    g_config.musicVolume = 1.0f;
    Mix(100);
    SFX_UpdateMusicFades();
    EXPECT_TRUE(Logged("SND: detected unsilenced hearable tune not playing -- starting up.."));
    EXPECT_TRUE(Playing(tune_quest));
    EXPECT_EQ(Cursor(tune_quest), cursor);
    EXPECT_NEAR(tuneLevel[tune_quest], 0.02f, 1e-6f);
}

TEST_F(MusicTest, FocusLossPausesAndNothingFadesWhileSuspended) {
    LoadMusic();
    SFX_PlayTune(tune_intro);
    SFX_PlayTune(tune_theme); // intro fades out
    Run(882 * 10);
    float introLevel = tuneLevel[tune_intro];
    SFX_PauseTunes();
    g_suspended = true;
    uint32_t cursor = Cursor(tune_theme);
    Run(882 * 20);
    EXPECT_FALSE(Playing(tune_theme));
    EXPECT_FALSE(Playing(tune_intro));
    EXPECT_EQ(tuneLevel[tune_intro], introLevel);
    EXPECT_EQ(Cursor(tune_theme), cursor);
    g_suspended = false;
    SFX_ResumeTunes();
    EXPECT_TRUE(Playing(tune_theme));
    EXPECT_FALSE(Playing(tune_intro)); // muted tunes stay stopped
    EXPECT_EQ(Cursor(tune_theme), cursor);
}

TEST_F(MusicTest, RandomGameTune) {
    LoadMusic({}); // no game tunes
    SFX_PlayTune(tune_theme);
    SFX_PlayTune(TUNE_RANDOM_GAME);
    EXPECT_TRUE(SFX_TuneIsActive(tune_theme)); // nothing was muted
    EXPECT_FALSE(gameTunePlaying);
    SFX_ResetState();
    CON_Reset(g_console);
    CON_RegisterGameCommands();

    LoadMusic({"g1.ogg", "g2.ogg", "g3.ogg"});
    auto activeGameTune = [] {
        int found = -1;
        for (int i = 2; i <= 4; ++i)
            if (SFX_TuneIsActive(i)) found = i;
        return found;
    };
    // Everything muted: one pick, and a second call keeps it.
    SFX_PlayTune(TUNE_RANDOM_GAME);
    int first = activeGameTune();
    ASSERT_GE(first, 2);
    EXPECT_TRUE(gameTunePlaying);
    SFX_PlayTune(TUNE_RANDOM_GAME);
    EXPECT_EQ(activeGameTune(), first);
    EXPECT_TRUE(gameTunePlaying);
    SFX_MuteTune(first);
    EXPECT_FALSE(gameTunePlaying);
    EXPECT_EQ(activeGameTune(), -1);
    Run(882 * 110); // faded out, so whichever is picked starts
    SFX_PlayTune(TUNE_RANDOM_GAME);
    EXPECT_GE(activeGameTune(), 2);
    EXPECT_TRUE(gameTunePlaying);
    // Picked while another tune was still unmuted: the flag is cleared, so
    // the next call picks again.
    SFX_PlayTune(tune_theme);
    SFX_PlayTune(TUNE_RANDOM_GAME);
    EXPECT_FALSE(gameTunePlaying);
    EXPECT_FALSE(SFX_TuneIsActive(tune_theme));
}

TEST_F(MusicTest, MusicSwitchedOffDoesNothing) {
    g_config.noMusic = 1;
    LoadMusic();
    EXPECT_FALSE(musicLoaded.load());
    EXPECT_EQ(g_tuneObjects[0].stream, nullptr);
    SFX_PlayTune(0);
    EXPECT_FALSE(SFX_TuneIsActive(0));
    SFX_Update();
    SFX_ShutdownAll();
    EXPECT_EQ(plat::AudioBufferCount(), 0);
}

} // namespace
