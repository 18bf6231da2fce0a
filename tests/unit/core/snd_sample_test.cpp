// Device set-up, sample loading (Ogg and WAV), voices and volume.
#include "snd_env.h"

#include "platform/plat_fs.h"

#include <atomic>
#include <thread>

namespace {

using namespace sndtest;

// Helpers over SoundEnv that put WAV files on disk and read back a voice's volume and play cursor.
class SampleTest : public SoundEnv {
  protected:
    // A mono 16-bit WAV of a constant value, in the working folder.
    void PutConstWav(const std::string& name, int16_t value, int frames, int rate = 44100) {
        // Mono, 16-bit, format tag 1, with the samples stored in host byte order by Bytes.
        Put(name, MakeWav(Bytes(std::vector<int16_t>(size_t(frames), value)), 1, rate, 16));
    }
    // Starts at 1, a value none of the volumes checked here (0 down to −10000) ever takes, so a
    // query that wrote nothing shows up.
    static int32_t Volume(plat::AudioBuffer* b) {
        int32_t v = 1;
        EXPECT_EQ(plat::AudioGetVolume(b, &v), plat::AUDIO_OK);
        return v;
    }
    static uint32_t PlayCursor(plat::AudioBuffer* b) {
        uint32_t p = 0;
        EXPECT_EQ(plat::AudioGetPosition(b, &p, nullptr), plat::AUDIO_OK);
        return p;
    }
};

TEST_F(SampleTest, InitLogsAndAFailedDeviceTurnsSoundOff) {
    ASSERT_TRUE(SFX_Init());
    for (const char* line :
         {"Initializing Drusk SFX sound system", "...init 44100 Hz 16 bit ok", "...using DirectSound output",
          "...saying hello to the Ogg!", "Init Drusk SFX done"})
        EXPECT_TRUE(Logged(line)) << line;
    EXPECT_TRUE(plat::AudioHasDevice());
    SFX_ShutdownAll();
    EXPECT_FALSE(plat::AudioHasDevice());
    EXPECT_TRUE(Logged("SFX Released."));

    CON_Reset(g_console);
    // A device fault makes SFX_Init fail, and it switches both sounds and music off in g_config.
    plat::AudioSetFaults(plat::AFAULT_DEVICE);
    EXPECT_FALSE(SFX_Init());
    EXPECT_TRUE(Logged("...FAILED: unable to init Drusk SFX. No sounds used."));
    EXPECT_FALSE(Logged("Init Drusk SFX done"));
    EXPECT_EQ(g_config.noSounds, 1);
    EXPECT_EQ(g_config.noMusic, 1);

    // With sound off nothing is opened, and loads report 1 without loading.
    CON_Reset(g_console);
    // noSounds is still 1 from the failed init. Init then succeeds silently, and a load returns 1
    // while slots 0 and 1 both stay empty.
    EXPECT_TRUE(SFX_Init());
    EXPECT_FALSE(Logged("Initializing"));
    PutConstWav("a.wav", 1, 10);
    EXPECT_EQ(SFX_LoadSample("a.wav"), 1);
    EXPECT_EQ(g_sampleObjects[0].pcm, nullptr);
    EXPECT_EQ(g_sampleObjects[1].pcm, nullptr);
}

TEST_F(SampleTest, OggSampleDecodesFromArchiveOrSfxFolder) {
    ASSERT_TRUE(SFX_Init());
    auto tone = Tone(3000, 1, 22050);
    auto ogg = EncodeOgg(tone, 1, 22050);
    // No archive: "sfx\" + name.
    Put("sfx/beep.ogg", ogg);
    CON_SetVar(g_console, "cv_silentloads", "0");
    // Slot 0 is taken because the table is empty. Its format shows 22050 × 2 bytes = 44100 bytes
    // per second.
    ASSERT_EQ(SFX_LoadSample("beep.ogg"), 0);
    EXPECT_TRUE(Logged("SFX Sample 0 <- 'beep.ogg' ok"));
    const SoundObject& s = g_sampleObjects[0];
    EXPECT_EQ(s.format.channels, 1);
    EXPECT_EQ(s.format.samplesPerSec, 22050u);
    EXPECT_EQ(s.format.bitsPerSample, 16);
    EXPECT_EQ(s.format.blockAlign, 2);
    EXPECT_EQ(s.format.avgBytesPerSec, 44100u);
    ASSERT_EQ(s.pcmBytes, 3000u * 2);
    double err = 0;
    const auto* pcm = reinterpret_cast<const int16_t*>(s.pcm);
    for (int i = 0; i < 3000; ++i)
        err += std::pow(pcm[i] - tone[size_t(i)], 2.0);
    EXPECT_LT(std::sqrt(err / 3000), 300.0);
    for (auto* v : s.voices)
        EXPECT_NE(v, nullptr);
    EXPECT_EQ(soundsLoadedCount.load(), 1);

    // With an archive set the bare name is looked up in it.
    formats::PaqWriter w;
    w.Add("BEEP2.OGG", ogg.data(), ogg.size());
    Put("sfx.paq", w.Bytes());
    ASSERT_TRUE(PAQ_SetArchive("sfx.paq"));
    EXPECT_EQ(SFX_LoadSample("beep2.ogg"), 1);
    EXPECT_EQ(g_sampleObjects[1].pcmBytes, 6000u);
    EXPECT_EQ(SFX_LoadSample("beep.ogg"), -1); // not in the archive nor in the working folder
    EXPECT_TRUE(Logged("...loading ogg sample 'beep.ogg' failed"));
}

TEST_F(SampleTest, NamesDecideTheDecoder) {
    ASSERT_TRUE(SFX_Init());
    auto ogg = EncodeOgg(Tone(2000, 1, 44100), 1, 44100);
    Put("sfx/trooper_inPain_01.ogg", ogg);
    Put("sfx/a.ogg.wav", ogg); // contains ".ogg": read as Ogg, under sfx\ .
    // A bare ".ogg" logs a refusal yet still fills slot 0. The 4000 bytes it holds are 2000 mono
    // 16-bit frames, the length of both files under sfx\.
    EXPECT_EQ(SFX_LoadSample(".ogg"), 0);
    EXPECT_TRUE(Logged("Warning: sample '.ogg' not accepted."));
    EXPECT_EQ(g_sampleObjects[0].pcmBytes, 4000u);
    EXPECT_EQ(SFX_LoadSample("a.ogg.wav"), 1);
    EXPECT_EQ(g_sampleObjects[1].pcmBytes, 4000u);
}

TEST_F(SampleTest, WavSamplesKeepTheirBytesAndFormat) {
    ASSERT_TRUE(SFX_Init());
    std::vector<uint8_t> pcm = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Put("st.wav", MakeWav(pcm, 2, 11025, 16));
    // The loader rewrites format tag 3 to 1, as checked below. blockAlign 4 is 2 channels × 16/8,
    // and 11025 × 4 = 44100 bytes per second.
    Put("float.wav", MakeWav(pcm, 1, 8000, 8, 3)); // format tag 3: still played as PCM
    ASSERT_EQ(SFX_LoadSample("st.wav"), 0);
    const SoundObject& a = g_sampleObjects[0];
    EXPECT_EQ(a.pcmBytes, 12u);
    EXPECT_EQ(std::vector<uint8_t>(a.pcm, a.pcm + 12), pcm);
    EXPECT_EQ(a.format.formatTag, 1);
    EXPECT_EQ(a.format.channels, 2);
    EXPECT_EQ(a.format.samplesPerSec, 11025u);
    EXPECT_EQ(a.format.blockAlign, 4);
    EXPECT_EQ(a.format.avgBytesPerSec, 44100u);
    ASSERT_EQ(SFX_LoadSample("float.wav"), 1);
    EXPECT_EQ(g_sampleObjects[1].format.formatTag, 1);
    EXPECT_EQ(g_sampleObjects[1].format.bitsPerSample, 8);
    EXPECT_EQ(g_sampleObjects[1].format.samplesPerSec, 8000u);
}

TEST_F(SampleTest, MalformedFilesAreRefusedAndLeaveTheSlotFree) {
    ASSERT_TRUE(SFX_Init());
    std::vector<uint8_t> pcm(64, 7);
    auto good = MakeWav(pcm, 1, 22050, 16);
    auto noFmt = good;
    // Offset 12 is the 'f' of "fmt ", after "RIFF", the length and "WAVE". Offset 36 is the 'd' of
    // "data", after the 16-byte fmt body. The 28-byte cut stops inside the fmt fields, and the
    // 42-byte cut stops inside the data length that runs from 40 to 43.
    noFmt[12] = 'X';
    auto noData = good;
    noData[36] = 'X';
    auto longData = MakeWav(pcm, 1, 22050, 16, 1, 65);            // one byte more than the file holds
    std::vector<uint8_t> cutFmt(good.begin(), good.begin() + 28); // "fmt " fields run past the end
    auto cutLength = std::vector<uint8_t>(good.begin(), good.begin() + 42); // "data" without its length
    auto bits24 = MakeWav(pcm, 1, 22050, 24);
    auto ogg = EncodeOgg(Tone(20000, 2, 44100), 2, 44100);
    std::vector<uint8_t> cutOgg(ogg.begin(), ogg.begin() + 200); // headers cut short
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"nofmt.wav", noFmt, "...loading wav sample 'nofmt.wav' failed"},
        {"nodata.wav", noData, "...loading wav sample 'nodata.wav' failed"},
        {"long.wav", longData, "...loading wav sample 'long.wav' failed"},
        {"cutfmt.wav", cutFmt, "...loading wav sample 'cutfmt.wav' failed"},
        {"cutlen.wav", cutLength, "...loading wav sample 'cutlen.wav' failed"},
        {"bits24.wav", bits24, "...loading wav sample 'bits24.wav' failed"},
        {"junk.ogg", std::vector<uint8_t>(3000, 0x33), "...loading ogg sample 'junk.ogg' failed"},
        {"cut.ogg", cutOgg, "...loading ogg sample 'cut.ogg' failed"},
    };
    for (const Case& c : cases) {
        // Ogg files are placed under sfx/, because with no archive the loader prefixes that. WAV
        // files stay in the working folder.
        const bool ogg = std::strstr(c.name, ".ogg") != nullptr;
        Put(std::string(ogg ? "sfx/" : "") + c.name, c.bytes);
        testing::internal::CaptureStdout();
        EXPECT_EQ(SFX_LoadSample(c.name), -1) << c.name;
        // The decoder's refusal goes to standard output, not the console.
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  ogg ? "Input does not appear to be an Ogg bitstream.\n" : "")
            << c.name;
        EXPECT_TRUE(Logged(c.message)) << c.name;
        // Every case fails, so slot 0 stays empty. That is why good.wav, loaded at the end, lands
        // in slot 0.
        EXPECT_EQ(g_sampleObjects[0].pcm, nullptr) << c.name;
        EXPECT_EQ(g_sampleObjects[0].voices[0], nullptr) << c.name;
    }
    // None of the failed loads leaves an audio buffer behind.
    EXPECT_EQ(plat::AudioBufferCount(), 0);
    EXPECT_EQ(SFX_LoadSample("missing.wav"), -1);
    Put("good.wav", good);
    EXPECT_EQ(SFX_LoadSample("good.wav"), 0);
    EXPECT_EQ(soundsLoadedCount.load(), 1);
}

TEST_F(SampleTest, OggSampleIsAsLongAsWhatDecodesUpToTheCap) {
    ASSERT_TRUE(SFX_Init());
    // 3000 mono frames whose last page claims 30 million (60 MB of PCM).
    std::vector<uint8_t> forged;
    ASSERT_TRUE(plat::ReadWholeFile(TORVASH_SOURCE_DIR "/tests/fixtures/forged_end.ogg", forged));
    // An end position far past what any buffer holds, chosen so that the
    // length in bytes wraps to a small number in 64 bits (the file needs more
    // than one audio page for the last one to set the length).
    auto wrapping = WithLastGranule(EncodeOgg(Tone(60000, 2, 32000), 2, 32000), (int64_t(1) << 62) + 16);
    // Silence that really decodes to more than 16 MB.
    auto tooLong = EncodeOgg(std::vector<int16_t>((SOUND_SAMPLE_PCM_MAX / 4 + 4096) * 2, 0), 2, 8000, 0.0f);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t frameBytes;
        uint32_t realFrames; // 0: refused
    } cases[] = {
        {"forged.ogg", forged, 2, 3000},
        {"wrapping.ogg", wrapping, 4, 60000},
        {"toolong.ogg", tooLong, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CON_Reset(g_console);
        Put(std::string("sfx/") + c.name, c.bytes);
        int id = SFX_LoadSample(c.name);
        if (!c.realFrames) {
            EXPECT_EQ(id, -1);
            EXPECT_TRUE(Logged(std::string("...loading ogg sample '") + c.name + "' failed"));
            continue;
        }
        ASSERT_GE(id, 0);
        // What decoded, not what the header claims, nor the stream decoded
        // over and over; at most the last block's padding more.
        const SoundObject& o = g_sampleObjects[id];
        // For wrapping.ogg the bounds are 60000 × 4 = 240000 ≤ pcmBytes < 62048 × 4 = 248192.
        EXPECT_GE(o.pcmBytes, c.realFrames * c.frameBytes);
        EXPECT_LT(o.pcmBytes, (c.realFrames + 2048) * c.frameBytes);
        EXPECT_EQ(o.pcmBytes % c.frameBytes, 0u);
        // The last voice exists, so every voice was made for the sample.
        EXPECT_NE(o.voices[SOUND_VOICES - 1], nullptr);
    }
}

TEST_F(SampleTest, TableHoldsOneHundredTwentyEightAndFreedSlotsAreReused) {
    ASSERT_TRUE(SFX_Init());
    PutConstWav("c.wav", 100, 4);
    for (int i = 0; i < SOUND_SAMPLE_SLOTS; ++i)
        ASSERT_EQ(SFX_LoadSample("c.wav"), i);
    // All SOUND_SAMPLE_SLOTS slots are full, so the load fails. Freeing works once per slot, and
    // ids out of range, 128 and −1, are refused.
    EXPECT_EQ(SFX_LoadSample("c.wav"), -1);
    EXPECT_TRUE(SFX_FreeSample(5));
    EXPECT_FALSE(SFX_FreeSample(5));
    EXPECT_FALSE(SFX_SampleIsLoaded(5));
    EXPECT_FALSE(SFX_FreeSample(128));
    EXPECT_FALSE(SFX_FreeSample(-1));
    // The freed slot 5 is the only free one, so the next load takes it.
    EXPECT_EQ(SFX_LoadSample("c.wav"), 5);
    EXPECT_TRUE(SFX_SampleIsLoaded(5));
    // Shutdown releases every buffer and the pcm of every slot.
    SFX_ShutdownAll();
    EXPECT_EQ(plat::AudioBufferCount(), 0);
    for (const SoundObject& o : g_sampleObjects)
        EXPECT_EQ(o.pcm, nullptr);
}

TEST_F(SampleTest, SixteenVoicesOverlapAndTheSeventeenthTakesOneOver) {
    ASSERT_TRUE(SFX_Init());
    PutConstWav("c.wav", 1000, 44100);
    ASSERT_EQ(SFX_LoadSample("c.wav"), 0);
    SoundObject* o = &g_sampleObjects[0];
    for (int i = 0; i < SOUND_VOICES; ++i) {
        // Each play takes the next idle voice in order. Mix(10) between plays lets each voice
        // start sounding.
        ASSERT_EQ(SND_PlayObject(o), i);
        Mix(10);
    }
    auto out = Mix(4);
    // All 16 voices hold the constant 1000, so the mixed sample sums to 16 × 1000.
    EXPECT_EQ(out[0], 16000);
    uint32_t before[SOUND_VOICES];
    for (int i = 0; i < SOUND_VOICES; ++i)
        before[i] = PlayCursor(o->voices[i]);
    // With all voices busy, the play still returns a voice index in range.
    int v = SND_PlayObject(o);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, SOUND_VOICES);
    // The voice taken over goes on from where it stood; all 16 still sound.
    EXPECT_EQ(PlayCursor(o->voices[v]), before[v]);
    out = Mix(4);
    EXPECT_EQ(out[0], 16000);
    // Stopping the object silences every voice, so the mix drops to 0.
    SND_StopObject(o);
    out = Mix(4);
    EXPECT_EQ(out[0], 0);
}

TEST_F(SampleTest, VoicesPlayAtTheSamplesOwnRate) {
    ASSERT_TRUE(SFX_Init());
    struct Case {
        int rate;
        int playFrequency;
        uint32_t framesAfter882; // source frames played after 882 output frames
    } cases[] = {{44100, 44100, 882}, {22050, 44100, 441}, {11025, 44100, 220},
                 {44100, 22050, 441}, {22050, 22050, 220}, {48000, 44100, 960}};
    for (const Case& c : cases) {
        // The state is reset and re-initialized for each case, so the sample lands in slot 0 and
        // its first voice is voice 0.
        SFX_ResetState();
        ASSERT_TRUE(SFX_Init());
        PutConstWav("r.wav", 500, 4000, c.rate);
        ASSERT_EQ(SFX_LoadSample("r.wav"), 0);
        sampleFrequency = c.playFrequency;
        int v = SND_PlayObject(&g_sampleObjects[0]);
        ASSERT_EQ(v, 0);
        Mix(882);
        // The cursor is in bytes, and mono 16-bit gives 2 per frame. Halving either the sample's
        // rate or sampleFrequency halves the 882: 22050 at 44100 gives 441, and both halved give
        // 220.5, which rounds to 220.
        EXPECT_NEAR(PlayCursor(g_sampleObjects[0].voices[0]) / 2, c.framesAfter882, 1)
            << c.rate << " at " << c.playFrequency;
    }
}

TEST_F(SampleTest, VolumeReachesEveryVoiceOfTheSample) {
    ASSERT_TRUE(SFX_Init());
    PutConstWav("c.wav", 10000, 4410);
    ASSERT_EQ(SFX_LoadSample("c.wav"), 0);
    SoundObject* o = &g_sampleObjects[0];
    // A level of −1 is set before any volume call.
    EXPECT_EQ(o->level, -1.0f);
    SND_PlayObject(o);
    SND_PlayObject(o);
    struct Case {
        float volume;
        int32_t hundredths;
    } cases[] = {{1.0f, 0}, {0.0f, -3333}, {0.5f, -1666}, {7.0f, 0}, {-5.0f, -10000}};
    for (const Case& c : cases) {
        SND_SetObjectVolume(o, c.volume);
        for (auto* b : o->voices)
            ASSERT_EQ(Volume(b), c.hundredths) << c.volume;
    }
    SND_SetObjectVolume(o, 0.0f);
    auto out = Mix(2);
    // Two voices at 10^(-3333/2000) of 10000 each.
    EXPECT_NEAR(out[0], 2 * 10000 * plat::AudioVolumeGain(-3333), 1.0);
}

TEST_F(SampleTest, LostVoicesAreRestoredAndRefilledBeforePlaying) {
    ASSERT_TRUE(SFX_Init());
    PutConstWav("c.wav", 1234, 100);
    ASSERT_EQ(SFX_LoadSample("c.wav"), 0);
    // Every buffer's contents are dropped. The play has to restore the voice and copy the sample's
    // pcm back in before starting it, or the mix would not read the constant 1234.
    plat::AudioLoseAllBuffers();
    ASSERT_EQ(SND_PlayObject(&g_sampleObjects[0]), 0);
    EXPECT_NE(Debug().find("--- SND_  Buffer restored."), std::string::npos);
    auto out = Mix(2);
    EXPECT_EQ(out[0], 1234);
}

TEST_F(SampleTest, DuplicateFailureFailsTheLoad) {
    ASSERT_TRUE(SFX_Init());
    PutConstWav("c.wav", 1, 10);
    // A failing duplicate fails the whole load and releases the buffers already made. A failing
    // create does the same, so once faults are cleared the load still finds slot 0 free.
    plat::AudioSetFaults(plat::AFAULT_DUPLICATE);
    EXPECT_EQ(SFX_LoadSample("c.wav"), -1);
    EXPECT_NE(Debug().find("--- SND_  Failed to duplicate the buffer."), std::string::npos);
    EXPECT_EQ(plat::AudioBufferCount(), 0);
    plat::AudioSetFaults(plat::AFAULT_CREATE_BUFFER);
    EXPECT_EQ(SFX_LoadSample("c.wav"), -1);
    plat::AudioSetFaults(0);
    EXPECT_EQ(SFX_LoadSample("c.wav"), 0);
}

TEST_F(SampleTest, LoaderThreadLoadsWhileTheMainThreadPlays) {
    ASSERT_TRUE(SFX_Init());
    PutConstWav("c.wav", 100, 2000);
    ASSERT_EQ(SFX_LoadSample("c.wav"), 0);
    std::atomic<bool> done{false};
    std::thread loader([&] {
        // The loader adds 60 loads to the one already in slot 0. The main loop meanwhile plays
        // only the slots that SFX_SampleIsLoaded reports.
        for (int i = 0; i < 60; ++i)
            SFX_LoadSample("c.wav");
        done.store(true, std::memory_order_release);
    });
    int plays = 0;
    do {
        for (int id = 0; id < SOUND_SAMPLE_SLOTS; ++id)
            if (SFX_SampleIsLoaded(id) && SND_PlayObject(&g_sampleObjects[id]) >= 0) ++plays;
        Mix(64);
        SFX_Update();
    } while (!done.load(std::memory_order_acquire));
    loader.join();
    EXPECT_GT(plays, 0);
    // Slots 0 to 60 are all filled, 61 loads in all, and none was lost while playing went on.
    for (int id = 0; id <= 60; ++id)
        EXPECT_TRUE(SFX_SampleIsLoaded(id)) << id;
    EXPECT_EQ(soundsLoadedCount.load(), 61);
}

} // namespace
