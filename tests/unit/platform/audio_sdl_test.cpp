// The SDL backend, on SDL's dummy output driver: the audio thread pulls the
// mix, so a playing buffer's cursor moves on by itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/plat_audio.h"
#include "support/null_env.h"

using namespace plat;

TEST(AudioSdl, CallbackAdvancesPlayingBuffers) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testsupport::SetHook("DRUSK_AUDIO", nullptr);
    ASSERT_FALSE(AudioIsNull());
    if (AudioCreateDevice() != AUDIO_OK) GTEST_SKIP() << "SDL has no dummy audio driver here";
    WaveFormat f;
    f.channels = 2;
    f.samplesPerSec = 44100;
    f.bitsPerSample = 16;
    f.blockAlign = 4;
    f.avgBytesPerSec = 176400;
    AudioBufferDesc d;
    d.flags = ABUF_CTRLVOLUME;
    d.bytes = 44100 * 4;
    d.format = &f;
    AudioBuffer* b = nullptr;
    ASSERT_EQ(AudioCreateBuffer(d, &b), AUDIO_OK);
    ASSERT_EQ(AudioPlay(b, true), AUDIO_OK);
    int16_t frame[2];
    EXPECT_FALSE(AudioMixFrames(frame, 1)); // only the null backend is pulled by hand
    uint32_t play = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (play == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(AudioGetPosition(b, &play, nullptr), AUDIO_OK);
    }
    EXPECT_GT(play, 0u);
    AudioReleaseBuffer(b);
    AudioReleaseDevice();
    EXPECT_FALSE(AudioHasDevice());
    unsetenv("SDL_AUDIODRIVER");
    testsupport::SetHook("DRUSK_AUDIO", "null");
}
