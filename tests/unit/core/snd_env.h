// A fresh sound system for each test: the null audio device, a new console
// with the game's commands, default settings, and a temporary working folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/console.h"
#include "app/game_commands.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_paq.h"
#include "core/snd_sound.h"
#include "formats/paq.h"
#include "platform/plat_audio.h"
#include "snd_fixtures.h"
#include "support/null_env.h"
#include "support/temp_files.h"

namespace sndtest {

// The sink appends under this lock and Debug reads under it, so text printed from another thread
// is not read half written.
inline std::mutex g_debugLock;
inline std::string g_debugText;

class SoundEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        // The null audio device is chosen before any sound code runs, and injected audio faults
        // from earlier tests are cleared.
        testsupport::SetHook("DRUSK_AUDIO", "null");
        plat::AudioSetFaults(0);
        dir_ = testsupport::MakeFreshFolder("snd_test_");
        ASSERT_FALSE(dir_.empty());
        old_ = std::filesystem::current_path();
        // The fresh folder becomes the working directory so relative sound paths resolve inside
        // it; old_ is restored in TearDown before the folder is removed.
        std::filesystem::current_path(dir_);
        std::snprintf(g_basePath, sizeof g_basePath, "%s", dir_.c_str());
        CON_Reset(g_console);
        CON_SetDebugSink([](const char* text) {
            std::lock_guard<std::mutex> lock(g_debugLock);
            g_debugText += text;
        });
        g_debugText.clear();
        // Core variables and game commands are registered on the reset console.
        CON_RegisterCoreVars();
        CON_RegisterGameCommands();
        SFX_ResetState();
        ConfigBlock_SetDefaults(g_config);
        g_suspended = false;
        g_frameDt = 0.02f;
        g_unpausedDt = 0.02f;
        // A fixed seed gives the same random sequence in every run.
        CRT_Srand(1);
    }
    void TearDown() override {
        SFX_ResetState();
        plat::AudioSetFaults(0);
        // Every audio buffer must be gone once SFX_ResetState has run.
        EXPECT_EQ(plat::AudioBufferCount(), 0);
        CON_SetDebugSink(nullptr);
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        g_basePath[0] = 0;
    }

    // True when some console line contains text.
    static bool Logged(const std::string& text) {
        std::lock_guard<std::recursive_mutex> lock(g_console->lock);
        // Reads until CON_GetLogEntry returns null, under the console's own lock.
        for (int i = 0; const char* line = CON_GetLogEntry(g_console, i); ++i)
            if (std::string(line).find(text) != std::string::npos) return true;
        return false;
    }
    static std::string Debug() {
        std::lock_guard<std::mutex> lock(g_debugLock);
        return g_debugText;
    }
    static void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::path p(path);
        // Parent folders are created first, so nested paths such as those inside a package folder
        // can be written.
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(WriteFile(path, bytes)) << path;
    }
    static void Put(const std::string& path, const std::string& text) {
        Put(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    static std::vector<int16_t> Mix(int frames) {
        // Two samples per frame; the cast to size_t comes before the multiply so the size is not
        // computed in int.
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        EXPECT_TRUE(plat::AudioMixFrames(out.data(), frames));
        return out;
    }
    static bool InitDevice() { return SFX_Init(); }

    std::string dir_;
    std::filesystem::path old_;
};

} // namespace sndtest
