// The built-in sample set and the playing rules.
#include "snd_env.h"

#include "core/snd_samples.h"
#include "formats/asset_names.h"

namespace {

using namespace sndtest;

// Each test starts from reset sample ids, no reflex boost, the camera at 0 and an 800 px wide
// screen, so the pitch and pan cases below have fixed expected numbers; SFX_Init must succeed
// before any load.
class SamplesTest : public SoundEnv {
  protected:
    void SetUp() override {
        SoundEnv::SetUp();
        // Ids go back to their unloaded state before and after each test, so a test that loads
        // nothing sees -1 rather than slots left by an earlier test.
        SFX_ResetSampleIds();
        g_reflexBoostTimer = 0.0f;
        g_cameraX = 0.0f;
        g_config.screenWidth = 800;
        ASSERT_TRUE(SFX_Init());
    }
    void TearDown() override {
        SFX_ResetSampleIds();
        SoundEnv::TearDown();
    }
    // sfx.paq holding every built-in sample, each a short tone.
    void PutArchive() {
        // One encoded tone is added under every built-in name, so all 72 loads find a valid entry
        // and differ only in name.
        formats::PaqWriter w;
        auto ogg = EncodeOgg(Tone(800, 1, 44100), 1, 44100);
        ASSERT_FALSE(ogg.empty());
        for (const char* name : formats::kBuiltinSamples)
            w.Add(name, ogg.data(), ogg.size());
        Put("sfx.paq", w.Bytes());
    }
    // The voice of the sample that is playing (one at a time here).
    static plat::AudioBuffer* Playing(int id) {
        // Returns the first of the sample's voices whose status has the playing bit, or null if
        // none does, so the helpers below only make sense right after the sample was started.
        for (plat::AudioBuffer* v : g_sampleObjects[id].voices) {
            uint32_t status = 0;
            if (v && plat::AudioGetStatus(v, &status) == plat::AUDIO_OK && (status & plat::ASTATUS_PLAYING))
                return v;
        }
        return nullptr;
    }
    static uint32_t Frequency(int id) {
        uint32_t hz = 0;
        plat::AudioGetFrequency(Playing(id), &hz);
        return hz;
    }
    static int32_t Pan(int id) {
        // 12345 matches no expected pan, so a query that does not write it makes the check fail
        // instead of passing by chance.
        int32_t pan = 12345;
        plat::AudioGetPan(Playing(id), &pan);
        return pan;
    }
};

TEST_F(SamplesTest, TheSetLoadsInOrderSoVariantsAreConsecutive) {
    PutArchive();
    SFX_LoadSamples();
    EXPECT_TRUE(Logged("...set sound resource paq 'sfx.paq'"));
    EXPECT_TRUE(Logged("72 samples loaded to sound library in "));
    // A reference to the global id, so each case reads the value SFX_LoadSamples left there; the
    // ids follow positions in kBuiltinSamples, e.g. zombie_die_01 to _04 at 6 to 9 and
    // ui_buttonClick at 63.
    struct Case {
        const int& id;
        int expected;
    } cases[] = {{sfx_trooper_inPain_01, 0},   {sfx_zombie_die_01, 6},
                 {sfx_zombie_die_04, 9},       {sfx_shock_fire, 38},
                 {sfx_flamer_fire_02, 43},     {sfx_shock_fire_2, 45},
                 {sfx_autorifle_reload_2, 49}, {sfx_ui_buttonClick, 63},
                 {sfx_bloodSpill_02, 71},      {sfx_perkHit, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.id, c.expected);
}

TEST_F(SamplesTest, MissingArchiveReadsTheSfxFolderAndFailedLoadsStayMinusOne) {
    // No sfx.paq was put, so the load logs the failure and loads nothing, every id stays -1, and
    // playing id -1 is refused.
    SFX_LoadSamples();
    EXPECT_TRUE(Logged("...failed to set sound resource paq 'sfx.paq'"));
    EXPECT_TRUE(Logged("0 samples loaded to sound library in "));
    EXPECT_EQ(sfx_ui_buttonClick, -1);
    EXPECT_EQ(SFX_PlaySample(sfx_ui_buttonClick, 1.0f), -1);
}

TEST_F(SamplesTest, CooldownDropsRepeatsButNotOtherSamples) {
    PutArchive();
    SFX_LoadSamples();
    EXPECT_EQ(SFX_PlaySample(sfx_pistol_fire, 1.0f), sfx_pistol_fire);
    // A second play of the same id before its cooldown has run out returns -1, while a different
    // id still plays.
    EXPECT_EQ(SFX_PlaySample(sfx_pistol_fire, 1.0f), -1);
    EXPECT_EQ(SFX_PlaySample(sfx_shotgun_fire, 1.0f), sfx_shotgun_fire);
    // Cooldowns count down by g_unpausedDt on each SFX_Update: the pistol is still refused after
    // 0.03 s and plays after 0.06 s, so its cooldown lies between the two; the play that succeeds
    // starts it again.
    g_unpausedDt = 0.03f;
    SFX_Update();
    EXPECT_EQ(SFX_PlaySample(sfx_pistol_fire, 1.0f), -1);
    SFX_Update();
    EXPECT_EQ(SFX_PlaySample(sfx_pistol_fire, 1.0f), sfx_pistol_fire);

    EXPECT_EQ(SFX_PlaySample(sfx_flamer_fire_01, 1.0f), sfx_flamer_fire_01);
    // Flamer fire is still refused after 0.4 s and plays after 0.45 s, a much longer cooldown than
    // the pistol's.
    g_unpausedDt = 0.4f;
    SFX_Update();
    EXPECT_EQ(SFX_PlaySample(sfx_flamer_fire_01, 1.0f), -1);
    g_unpausedDt = 0.05f;
    SFX_Update();
    EXPECT_EQ(SFX_PlaySample(sfx_flamer_fire_01, 1.0f), sfx_flamer_fire_01);
}

TEST_F(SamplesTest, RefusalsPlayNothing) {
    PutArchive();
    SFX_LoadSamples();
    // -1 is below range, 100 is past the 72 loaded slots and 128 is further out; each returns -1.
    for (int id : {-1, 128, 100})
        EXPECT_EQ(SFX_PlaySample(id, 1.0f), -1) << id;
    // With noSounds set, even a loaded sample is refused.
    g_config.noSounds = 1;
    EXPECT_EQ(SFX_PlaySample(sfx_ui_bonus, 1.0f), -1);
}

TEST_F(SamplesTest, ReflexBoostLowersThePitch) {
    PutArchive();
    SFX_LoadSamples();
    struct Case {
        float timeLeft;
        uint32_t hz;
    } cases[] = {{0.0f, 44100}, {0.5f, 33075}, {1.0f, 22050}, {3.0f, 22050}};
    // Each case plays a different sample, since replaying one id within its cooldown would return
    // -1.
    int ids[] = {sfx_bullet_hit_01, sfx_bullet_hit_02, sfx_bullet_hit_03, sfx_bullet_hit_04};
    for (int i = 0; i < 4; ++i) {
        g_reflexBoostTimer = cases[i].timeLeft;
        ASSERT_EQ(SFX_PlaySample(ids[i], 1.0f), ids[i]);
        EXPECT_EQ(sampleFrequency, int(cases[i].hz)) << cases[i].timeLeft;
        EXPECT_EQ(Frequency(ids[i]), cases[i].hz) << cases[i].timeLeft;
    }
}

TEST_F(SamplesTest, WorldSoundsPanByTheirScreenX) {
    PutArchive();
    SFX_LoadSamples();
    g_cameraX = -200.0f;
    struct Case {
        float worldX;
        int32_t pan;
    } cases[] = {{200.0f, -850}, {600.0f, 0}, {1000.0f, 850}, {1400.0f, 1700}, {1e9f, 10000}};
    int ids[] = {sfx_bullet_hit_01, sfx_bullet_hit_02, sfx_bullet_hit_03, sfx_bullet_hit_04,
                 sfx_bullet_hit_05};
    for (int i = 0; i < 5; ++i) {
        float pos[2] = {cases[i].worldX, 0.0f};
        ASSERT_EQ(SFX_PlaySampleAt(ids[i], pos, 1.0f), ids[i]);
        EXPECT_EQ(Pan(ids[i]), cases[i].pan) << cases[i].worldX;
    }
    // A sample played without a position is centred.
    ASSERT_EQ(SFX_PlaySample(sfx_bullet_hit_06, 1.0f), sfx_bullet_hit_06);
    EXPECT_EQ(Pan(sfx_bullet_hit_06), 0);
}

// The samples decode on several threads, but every load lands as one thread
// would place it: each slot holds its own sample, a broken entry fails in
// its turn and its slot goes to the next sample, and the log keeps the order.
TEST_F(SamplesTest, ThreadedDecodingKeepsSlotsCountAndLogOrder) {
    formats::PaqWriter w;
    // Entry 5 becomes 40 bytes of 'x', which the decoder rejects; later samples move down one
    // slot, so zombie_die_01 takes slot 5 and the broken entry's id, sfx_trooper_die_03, stays -1.
    const size_t broken = 5;
    for (size_t i = 0; i < formats::kBuiltinSampleCount; ++i) {
        // A length of its own, so each slot shows which sample it holds.
        auto ogg = EncodeOgg(Tone(500 + int(i) * 10, 1, 22050), 1, 22050);
        ASSERT_FALSE(ogg.empty());
        if (i == broken) ogg.assign(40, 'x');
        w.Add(formats::kBuiltinSamples[i], ogg.data(), ogg.size());
    }
    Put("sfx.paq", w.Bytes());
    // With silent loads off, every sample writes its own success or failure line to the log.
    CON_SetVar(g_console, "cv_silentloads", "0");
    // The decoder prints to stdout; exactly one message shows that only the broken entry failed.
    testing::internal::CaptureStdout();
    SFX_LoadSamples();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Input does not appear to be an Ogg bitstream.\n");
    EXPECT_TRUE(Logged("71 samples loaded to sound library in "));
    EXPECT_EQ(soundsLoadedCount.load(), 71);
    std::vector<std::string> expected;
    for (size_t i = 0; i < formats::kBuiltinSampleCount; ++i) {
        std::string name = formats::kBuiltinSamples[i];
        if (i == broken) {
            expected.push_back("...loading ogg sample '" + name + "' failed");
            continue;
        }
        // Slots after the broken entry shift down by one: entry 6 lands in slot 5.
        int slot = int(i < broken ? i : i - 1);
        expected.push_back("SFX Sample " + std::to_string(slot) + " <- '" + name + "' ok");
        ASSERT_TRUE(SFX_SampleIsLoaded(slot)) << name;
        // A name listed twice reads the archive's first entry of that name.
        size_t first = 0;
        while (name != formats::kBuiltinSamples[first])
            ++first;
        // Tone i has 500 + 10 * i mono frames of 2 bytes each, so entry 7 should hold 570 * 2 =
        // 1140 bytes.
        EXPECT_EQ(g_sampleObjects[slot].pcmBytes, uint32_t(500 + first * 10) * 2) << name;
        for (plat::AudioBuffer* v : g_sampleObjects[slot].voices)
            EXPECT_NE(v, nullptr) << name;
    }
    // Only 71 slots fill, so slot 71 stays empty.
    EXPECT_FALSE(SFX_SampleIsLoaded(71));
    EXPECT_EQ(sfx_trooper_die_03, -1);
    EXPECT_EQ(sfx_zombie_die_01, 5); // the slot of the broken one
    std::vector<std::string> got;    // the log gives the newest line first
    // Entry 0 is the newest, so inserting at the front rebuilds oldest-first order; only sample
    // lines are kept, with trailing newlines stripped to match the expected strings.
    for (int i = 0; const char* line = CON_GetLogEntry(g_console, i); ++i) {
        std::string l = line;
        if (l.rfind("SFX Sample ", 0) == 0 || l.rfind("...loading ogg sample", 0) == 0) {
            while (!l.empty() && l.back() == '\n')
                l.pop_back();
            got.insert(got.begin(), l);
        }
    }
    EXPECT_EQ(got, expected);
}

} // namespace
