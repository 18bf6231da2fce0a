// The audio service on its null backend: frames are pulled by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/plat_audio.h"
#include "support/null_env.h"

using namespace plat;

namespace {

// Default flags for Make, so the volume, pan and frequency setters are accepted; a buffer made
// without ABUF_CTRLFREQUENCY refuses frequency changes, as the volume test shows.
constexpr uint32_t kAllControls = ABUF_CTRLFREQUENCY | ABUF_CTRLPAN | ABUF_CTRLVOLUME | ABUF_GLOBALFOCUS;

WaveFormat Pcm(int channels, int rate, int bits = 16) {
    WaveFormat f;
    f.channels = uint16_t(channels);
    f.samplesPerSec = uint32_t(rate);
    f.bitsPerSample = uint16_t(bits);
    // Bytes per frame: mono 16-bit gives 2 and stereo 16-bit gives 4, so avgBytesPerSec for stereo
    // at 44100 Hz is 176400.
    f.blockAlign = uint16_t(channels * bits / 8);
    f.avgBytesPerSec = f.blockAlign * f.samplesPerSec;
    return f;
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::SetHook("DRUSK_AUDIO", "null");
        // Clears any fault injection left by an earlier test before the device is created.
        AudioSetFaults(0);
        ASSERT_EQ(AudioCreateDevice(), AUDIO_OK);
    }
    void TearDown() override {
        // Every buffer made through Make or Duplicate is released before the device, and the final
        // count check fails any test that leaks one.
        for (AudioBuffer* b : made_)
            AudioReleaseBuffer(b);
        AudioReleaseDevice();
        AudioSetFaults(0);
        EXPECT_EQ(AudioBufferCount(), 0);
    }

    // A buffer holding the given 16-bit samples (interleaved when stereo).
    AudioBuffer* Make(const std::vector<int16_t>& samples, int channels = 1, int rate = 44100,
                      uint32_t flags = kAllControls) {
        WaveFormat f = Pcm(channels, rate);
        AudioBufferDesc d;
        d.flags = flags;
        // Two bytes per 16-bit sample; for stereo the vector already holds both channels, so this
        // count covers every frame.
        d.bytes = uint32_t(samples.size() * 2);
        d.format = &f;
        AudioBuffer* b = nullptr;
        EXPECT_EQ(AudioCreateBuffer(d, &b), AUDIO_OK);
        if (!b) return nullptr;
        made_.push_back(b);
        void *p1, *p2;
        uint32_t n1, n2;
        // Locking the whole buffer from offset 0 must give a single region as long as the buffer,
        // so the second region's length is passed back as 0 on unlock.
        EXPECT_EQ(AudioLock(b, 0, d.bytes, &p1, &n1, &p2, &n2), AUDIO_OK);
        EXPECT_EQ(n1, d.bytes);
        std::memcpy(p1, samples.data(), n1);
        EXPECT_EQ(AudioUnlock(b, p1, n1, p2, 0), AUDIO_OK);
        return b;
    }
    AudioBuffer* Duplicate(AudioBuffer* src) {
        AudioBuffer* b = nullptr;
        EXPECT_EQ(AudioDuplicateBuffer(src, &b), AUDIO_OK);
        if (b) made_.push_back(b);
        return b;
    }
    static std::vector<int16_t> Mix(int frames) {
        // The output is interleaved stereo, two samples per frame, whatever the source's channel
        // count; out[2*i] is frame i's left sample.
        std::vector<int16_t> out(size_t(frames) * 2);
        EXPECT_TRUE(AudioMixFrames(out.data(), frames));
        return out;
    }
    static std::vector<int16_t> Ramp(int n, int stepValue = 10) {
        // Sample i holds i * stepValue, so an output value tells which source position was read.
        std::vector<int16_t> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[size_t(i)] = int16_t(i * stepValue);
        return v;
    }
    std::vector<AudioBuffer*> made_;
};

TEST(AudioGain, VolumeAndPanFollowTheDecibelRule) {
    struct Case {
        int32_t v;
        float gain;
    } cases[] = {{0, 1.0f},         {-2000, 0.1f},       {-4000, 0.01f},
                 {-600, 0.501187f}, {-3333, 0.0215526f}, {-10000, 0.0f}};
    // Gain is 10^(v/2000): -2000 gives 0.1, -4000 gives 0.01 and -600 about 0.501, while -10000
    // gives silence.
    for (const Case& c : cases)
        EXPECT_NEAR(AudioVolumeGain(c.v), c.gain, 1e-5f) << c.v;
    float l, r;
    // A positive pan lowers the left side by the same rule and leaves the right at full; a
    // negative pan does the reverse, -10000 silencing the right.
    AudioPanGains(2000, &l, &r);
    EXPECT_NEAR(l, 0.1f, 1e-6f);
    EXPECT_EQ(r, 1.0f);
    AudioPanGains(-10000, &l, &r);
    EXPECT_EQ(l, 1.0f);
    EXPECT_EQ(r, 0.0f);
}

TEST_F(AudioTest, MixedOutputAppliesVolumeAndPan) {
    struct Case {
        int32_t volume, pan;
        int left, right;
    } cases[] = {
        {0, 0, 20000, 20000}, {-2000, 0, 2000, 2000}, {0, 2000, 2000, 20000},    {0, -2000, 20000, 2000},
        {0, 10000, 0, 20000}, {0, -10000, 20000, 0},  {-2000, -2000, 2000, 200}, {-10000, 0, 0, 0},
    };
    // A constant 20000 buffer, so each expected value is 20000 times the volume gain times that
    // side's pan gain: volume -2000 with pan -2000 gives 2000 left and 20000*0.1*0.1 = 200 right.
    AudioBuffer* b = Make(std::vector<int16_t>(64, 20000));
    for (const Case& c : cases) {
        ASSERT_EQ(AudioSetVolume(b, c.volume), AUDIO_OK);
        ASSERT_EQ(AudioSetPan(b, c.pan), AUDIO_OK);
        // Rewinding and replaying for each case starts every case from the same point; out[2] and
        // out[3] are the second output frame's left and right.
        ASSERT_EQ(AudioSetPosition(b, 0), AUDIO_OK);
        ASSERT_EQ(AudioPlay(b, true), AUDIO_OK);
        auto out = Mix(4);
        EXPECT_EQ(out[2], c.left) << c.volume << " " << c.pan;
        EXPECT_EQ(out[3], c.right) << c.volume << " " << c.pan;
    }
    // Out of range and uncontrolled settings are refused and change nothing.
    EXPECT_EQ(AudioSetVolume(b, 1), AUDIO_ERR_INVALID);
    EXPECT_EQ(AudioSetPan(b, 10001), AUDIO_ERR_INVALID);
    AudioBuffer* plain = Make(std::vector<int16_t>(8, 1), 1, 44100, ABUF_CTRLVOLUME | ABUF_CTRLPAN);
    EXPECT_EQ(AudioSetFrequency(plain, 22050), AUDIO_ERR_NOCONTROL);
}

TEST_F(AudioTest, StereoChannelsStayApartAndLoudSumsClip) {
    // Three interleaved stereo frames: left 1000 and right -3000 must come out on their own sides,
    // not mixed.
    AudioBuffer* st = Make({1000, -3000, 1000, -3000, 1000, -3000}, 2);
    AudioBuffer* loud = Make(std::vector<int16_t>(8, 30000));
    AudioBuffer* loud2 = Duplicate(loud);
    ASSERT_EQ(AudioPlay(st, true), AUDIO_OK);
    auto out = Mix(2);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], -3000);
    ASSERT_EQ(AudioStop(st), AUDIO_OK);
    ASSERT_EQ(AudioPlay(loud, true), AUDIO_OK);
    ASSERT_EQ(AudioPlay(loud2, true), AUDIO_OK);
    // Two voices of 30000 sum to 60000, which is clipped to the 16-bit maximum 32767 rather than
    // wrapping.
    out = Mix(2);
    EXPECT_EQ(out[0], 32767);
}

TEST_F(AudioTest, FrequencyResamplesTheSource) {
    // A ramp of 10 per frame read at half, normal and double speed.
    AudioBuffer* b = Make(Ramp(4000));
    struct Case {
        uint32_t hz;
        int perFrameTimes2; // output increase per frame, x2
        uint32_t framesAfter100;
    } cases[] = {{22050, 10, 50}, {44100, 20, 100}, {88200, 40, 200}, {33075, 15, 75}};
    for (const Case& c : cases) {
        ASSERT_EQ(AudioSetFrequency(b, c.hz), AUDIO_OK);
        ASSERT_EQ(AudioSetPosition(b, 0), AUDIO_OK);
        ASSERT_EQ(AudioPlay(b, false), AUDIO_OK);
        auto out = Mix(100);
        for (int i = 0; i < 100; ++i)
            ASSERT_NEAR(out[size_t(2 * i)], i * c.perFrameTimes2 / 2.0, 0.51) << c.hz;
        uint32_t play = 0;
        ASSERT_EQ(AudioGetPosition(b, &play, nullptr), AUDIO_OK);
        EXPECT_EQ(play, c.framesAfter100 * 2) << c.hz;
        AudioStop(b);
    }
    uint32_t hz = 0;
    ASSERT_EQ(AudioSetFrequency(b, 0), AUDIO_OK); // back to its own rate
    ASSERT_EQ(AudioGetFrequency(b, &hz), AUDIO_OK);
    EXPECT_EQ(hz, 44100u);
    EXPECT_EQ(AudioSetFrequency(b, 99), AUDIO_ERR_INVALID);

    // A 22050 Hz buffer at its own rate advances half a frame per output frame.
    AudioBuffer* slow = Make(Ramp(100), 1, 22050);
    ASSERT_EQ(AudioPlay(slow, false), AUDIO_OK);
    auto out = Mix(10);
    // Output frame 1 reads source frame 0.5, between 0 and 10, giving 5; frame 2 reads source
    // frame 1, giving 10.
    EXPECT_EQ(out[2], 5);
    EXPECT_EQ(out[4], 10);
}

TEST_F(AudioTest, SixteenVoicesShareOnePcmBlock) {
    AudioBuffer* first = Make(std::vector<int16_t>(100, 1000));
    std::vector<AudioBuffer*> voices{first};
    // Fifteen duplicates plus the original make sixteen voices of 1000, mixing to 16000 on both
    // channels; out[19] is frame 9's right sample.
    for (int i = 1; i < 16; ++i)
        voices.push_back(Duplicate(first));
    for (AudioBuffer* v : voices)
        ASSERT_EQ(AudioPlay(v, false), AUDIO_OK);
    auto out = Mix(10);
    EXPECT_EQ(out[0], 16000);
    EXPECT_EQ(out[19], 16000);
    // Writing through voice 0 changes what every duplicate plays.
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_EQ(AudioLock(first, 0, 200, &p1, &n1, &p2, &n2), AUDIO_OK);
    std::vector<int16_t> half(100, 500);
    // 200 bytes cover all 100 samples, so every voice now reads 500 and the mix becomes 16 * 500 =
    // 8000.
    std::memcpy(p1, half.data(), 200);
    ASSERT_EQ(AudioUnlock(first, p1, n1, p2, 0), AUDIO_OK);
    out = Mix(2);
    EXPECT_EQ(out[0], 8000);
    // Locking and writing the shared data stops none of the voices.
    for (AudioBuffer* v : voices) {
        uint32_t s = 0;
        ASSERT_EQ(AudioGetStatus(v, &s), AUDIO_OK);
        EXPECT_EQ(s, ASTATUS_PLAYING);
    }
}

TEST_F(AudioTest, StoppedVoiceResumesAndFinishedVoiceRewinds) {
    AudioBuffer* b = Make(Ramp(300, 1));
    ASSERT_EQ(AudioPlay(b, false), AUDIO_OK);
    // 100 mono frames of 2 bytes put the cursor at byte 200, which the stop keeps.
    Mix(100);
    ASSERT_EQ(AudioStop(b), AUDIO_OK);
    uint32_t play = 0, status = 0;
    ASSERT_EQ(AudioGetPosition(b, &play, nullptr), AUDIO_OK);
    EXPECT_EQ(play, 200u);
    auto silent = Mix(50);
    EXPECT_EQ(silent[0], 0);
    ASSERT_EQ(AudioPlay(b, false), AUDIO_OK);
    // Play resumes at frame 100, so 200 frames remain: output frame 199 is the last source sample
    // 299, and frame 200 is silent.
    auto out = Mix(250);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[2 * 199], 299);
    EXPECT_EQ(out[2 * 200], 0); // ended: nothing after the last frame
    ASSERT_EQ(AudioGetStatus(b, &status), AUDIO_OK);
    // Once a non-looping voice reaches its end, its status clears to 0 and its cursor returns to
    // byte 0.
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(AudioGetPosition(b, &play, nullptr), AUDIO_OK);
    EXPECT_EQ(play, 0u);
}

TEST_F(AudioTest, LoopingRingReportsItsPlayCursor) {
    std::vector<int16_t> ring(2000); // 1000 stereo frames
    // Both channels of frame i hold i, so the left output sample tells which ring frame was read.
    for (int i = 0; i < 1000; ++i)
        ring[size_t(2 * i)] = ring[size_t(2 * i + 1)] = int16_t(i);
    AudioBuffer* b = Make(ring, 2, 44100, ABUF_CTRLPAN | ABUF_CTRLVOLUME | ABUF_GETCURRENTPOSITION2);
    ASSERT_EQ(AudioPlay(b, true), AUDIO_OK);
    std::vector<int16_t> all;
    for (int chunk = 0; chunk < 10; ++chunk) {
        auto out = Mix(250);
        all.insert(all.end(), out.begin(), out.end());
        uint32_t play = 0;
        ASSERT_EQ(AudioGetPosition(b, &play, nullptr), AUDIO_OK);
        // The cursor counts bytes, 4 per stereo frame, and wraps at 1000 frames: after the fourth
        // chunk 1000 % 1000 gives 0.
        EXPECT_EQ(play, uint32_t((chunk + 1) * 250 % 1000) * 4);
    }
    // 2500 frames go round the ring two and a half times with no gap or repeat.
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(all[size_t(2 * i)], i % 1000) << i;
    uint32_t status = 0;
    ASSERT_EQ(AudioGetStatus(b, &status), AUDIO_OK);
    EXPECT_EQ(status, ASTATUS_PLAYING | ASTATUS_LOOPING);
}

TEST_F(AudioTest, LockWrapsIntoTwoRegionsAndLostMemoryIsRestoredZeroed) {
    AudioBuffer* b = Make(Ramp(100, 1));
    void *p1, *p2;
    uint32_t n1, n2;
    // The buffer is 200 bytes, so a 40-byte lock at 180 gives the last 20 bytes as the first
    // region and wraps to the first 20 bytes as the second.
    ASSERT_EQ(AudioLock(b, 180, 40, &p1, &n1, &p2, &n2), AUDIO_OK);
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(n2, 20u);
    ASSERT_NE(p2, nullptr);
    int16_t kept;
    std::memcpy(&kept, p1, 2);
    EXPECT_EQ(kept, 90); // a lock shows the current contents
    std::vector<int16_t> fill(20, 7);
    // Each 20-byte region is 10 samples of 7, covering samples 90 to 99 and 0 to 9.
    std::memcpy(p1, fill.data(), 20);
    std::memcpy(p2, fill.data(), 20);
    EXPECT_EQ(AudioLock(b, 0, 2, &p1, &n1, &p2, &n2), AUDIO_ERR_INVALID); // one lock at a time
    ASSERT_EQ(AudioUnlock(b, p1, n1, p2, n2), AUDIO_OK);
    ASSERT_EQ(AudioPlay(b, true), AUDIO_OK);
    auto out = Mix(100);
    // After unlock the mix sees the writes: frames 0 and 90 read 7, while frames 10 and 89 keep
    // the ramp.
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[2 * 10], 10);
    EXPECT_EQ(out[2 * 89], 89);
    EXPECT_EQ(out[2 * 90], 7);
    // An offset of 200, equal to the buffer size, is out of range.
    EXPECT_EQ(AudioLock(b, 200, 2, &p1, &n1, &p2, &n2), AUDIO_ERR_INVALID);

    // Once lost, the buffer reports ASTATUS_BUFFERLOST, and play and lock give AUDIO_ERR_LOST
    // until AudioRestore succeeds.
    AudioLoseAllBuffers();
    uint32_t status = 0;
    ASSERT_EQ(AudioGetStatus(b, &status), AUDIO_OK);
    EXPECT_EQ(status, ASTATUS_BUFFERLOST);
    EXPECT_EQ(AudioPlay(b, false), AUDIO_ERR_LOST);
    EXPECT_EQ(AudioLock(b, 0, 2, &p1, &n1, &p2, &n2), AUDIO_ERR_LOST);
    ASSERT_EQ(AudioRestore(b), AUDIO_OK);
    ASSERT_EQ(AudioPlay(b, true), AUDIO_OK);
    out = Mix(20);
    // Restored memory is zeroed: frame 10, which held 10, now mixes to 0.
    EXPECT_EQ(out[2 * 10], 0);
}

TEST_F(AudioTest, DeviceAndBufferFailures) {
    WaveFormat f24 = Pcm(2, 44100, 24);
    WaveFormat f6ch = Pcm(6, 44100);
    WaveFormat ok = Pcm(1, 22050);
    AudioBuffer* b = nullptr;
    AudioBufferDesc d;
    d.bytes = 600;
    d.format = &f24;
    // 24-bit samples and six channels are both refused as formats.
    EXPECT_EQ(AudioCreateBuffer(d, &b), AUDIO_ERR_BADFORMAT);
    d.format = &f6ch;
    EXPECT_EQ(AudioCreateBuffer(d, &b), AUDIO_ERR_BADFORMAT);
    d.format = &ok;
    d.bytes = 1;
    // A one-byte size is refused for a mono 16-bit format whose frame is two bytes.
    EXPECT_EQ(AudioCreateBuffer(d, &b), AUDIO_ERR_INVALID);
    d.bytes = 600;
    // AudioSetFaults makes the flagged operation fail with AUDIO_ERR_GENERIC; with only
    // AFAULT_DUPLICATE set, creation succeeds and duplication fails, leaving the output null.
    AudioSetFaults(AFAULT_CREATE_BUFFER);
    EXPECT_EQ(AudioCreateBuffer(d, &b), AUDIO_ERR_GENERIC);
    AudioSetFaults(AFAULT_DUPLICATE);
    ASSERT_EQ(AudioCreateBuffer(d, &b), AUDIO_OK);
    made_.push_back(b);
    AudioBuffer* dup = nullptr;
    EXPECT_EQ(AudioDuplicateBuffer(b, &dup), AUDIO_ERR_GENERIC);
    EXPECT_EQ(dup, nullptr);

    AudioSetFaults(AFAULT_DEVICE);
    // After the failed create there is no device at all, not even SetUp's: new buffers are
    // refused, and a buffer made earlier still exists but cannot play.
    EXPECT_EQ(AudioCreateDevice(), AUDIO_ERR_NODEVICE);
    EXPECT_FALSE(AudioHasDevice());
    EXPECT_EQ(AudioCreateBuffer(d, &b), AUDIO_ERR_NODEVICE);
    EXPECT_EQ(AudioPlay(made_.back(), false), AUDIO_ERR_NODEVICE); // a buffer outlives its device
    int16_t frame[2];
    EXPECT_FALSE(AudioMixFrames(frame, 1));
}

} // namespace

namespace {

// Reports only whether ASTATUS_PLAYING is set; a failing status read also counts as a test
// failure.
bool Playing(AudioBuffer* b) {
    uint32_t status = 0;
    EXPECT_EQ(AudioGetStatus(b, &status), AUDIO_OK);
    return status & ASTATUS_PLAYING;
}

} // namespace

// Each pass of the run loop plays its own time of sound, parts of an output
// frame carried to the next pass, so a voice ends on the pass the clock says.
TEST_F(AudioTest, NullPassesPlayVoicesOnByTheirTime) {
    // 441 frames at 44100 Hz last 10 ms; each 1 ms pass plays 44.1 frames, and the fractions
    // carried between passes make the tenth pass reach 441.
    AudioBuffer* b = Make(Ramp(441)); // 10 ms at the output rate
    ASSERT_EQ(AudioPlay(b, false), AUDIO_OK);
    for (int pass = 1; pass <= 9; ++pass) {
        AudioNullPass(0.001); // 44.1 frames
        EXPECT_TRUE(Playing(b)) << pass;
    }
    AudioNullPass(0.001);
    EXPECT_FALSE(Playing(b)) << "ten passes of 1 ms play 441 frames";

    AudioBuffer* loop = Make(Ramp(441));
    ASSERT_EQ(AudioPlay(loop, true), AUDIO_OK);
    // A half-second pass is 22050 frames, far past the 441-frame end; zero and negative durations
    // are also taken without ending the loop.
    AudioNullPass(0.5);
    AudioNullPass(0);
    AudioNullPass(-1);
    EXPECT_TRUE(Playing(loop)) << "a looping voice plays on";
}
