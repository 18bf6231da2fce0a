// Set-up for the player update, damage and drawing tests: a scripted engine
// answering input codes, keys, axes and the joystick hat and recording the
// quads drawn; the weapon and perk tables; one living player in a 1024 x 1024
// world, aiming straight up, with its shot tables empty.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "game/bonuses.h"
#include "game/creature.h"
#include "game/directors.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/perks.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/weapons.h"
#include "unit/core/console_fixture.h"
#include "unit/core/fake_engine.h"
#include "core/snd_sound.h"
#include "support/null_env.h"
#include "support/temp_files.h"

#include <cstdio>
#include <string>
#include <unistd.h>

constexpr float kPi = 3.14159265358979f;

// An engine fake that answers input from plain containers and records each drawn quad with the
// draw state latched at that moment.
struct PlayerFakeEngine : FakeEngine {
    // A snapshot of the bound texture, atlas frame, rotation, colour and blend modes at one
    // DrawQuad call.
    struct Quad {
        int texture;
        int frame;
        float x, y, w, h;
        float rotation;
        float rgba[4];
        int src, dest;
    };
    // Input codes reported as down; Hold and Release add and remove player bindings here.
    std::set<int> codesDown;
    // Axis values by code. An unlisted code reads 0.
    std::map<int, float> axes;
    // Returned as-is by GetJoystickPov. SetUp restores -1.
    int pov = -1;
    // Texture indices by name. An unlisted name answers -1.
    std::map<std::string, int> textures;
    // Draw state set by the binding, frame, rotation and blend calls, and copied into every quad.
    int bound = -1, frame = -1, src = 0, dest = 0;
    float rotation = 0;
    std::vector<Quad> quads;

    bool IsInputCodeDown(int code) override { return codesDown.count(code) > 0; }
    float GetInputAxis(int code) override {
        auto it = axes.find(code);
        return it == axes.end() ? 0.0f : it->second;
    }
    int GetJoystickPov(int) override { return pov; }
    int GetTextureIndex(const char* name) override {
        auto it = textures.find(name);
        return it == textures.end() ? -1 : it->second;
    }
    void BindTexture(int t, int) override { bound = t; }
    void SetAtlasFrame(int, int f) override { frame = f; }
    // Explicit UVs replace any atlas frame, so a quad drawn after this call records frame -1.
    void SetUV(float, float, float, float) override { frame = -1; }
    void SetRotation(float r) override { rotation = r; }
    // Latches only the two blend ids and passes every id on to the base class.
    void SetConfigVar(int id, ConfigValue v) override {
        if (id == ECFG_SRC_BLEND) src = v.x.i;
        if (id == ECFG_DEST_BLEND) dest = v.x.i;
        FakeEngine::SetConfigVar(id, v);
    }
    bool DrawQuad(float x, float y, float w, float h) override {
        quads.push_back(
            {bound, frame, x, y, w, h, rotation, {color[0], color[1], color[2], color[3]}, src, dest});
        return true;
    }
};

class PlayerFixture : public ::testing::Test {
  public: // the tables of cases script the engine through their own functions
    PlayerFakeEngine engine;
    // The engine that was installed before the first SetUp, restored by TearDown.
    EngineInterface* oldEngine = nullptr;

    void SetUp() override {
        // Table-driven tests call SetUp again while the fake is already installed. Without this
        // guard oldEngine would become the fake itself, and TearDown would leave it in place.
        if (g_engine != &engine) oldEngine = g_engine; // tables of cases run SetUp again
        g_engine = &engine;
        engine.codesDown.clear();
        engine.held.clear();
        engine.axes.clear();
        engine.pov = -1;
        engine.quads.clear();
        CON_Reset(g_console);
        CON_RegisterCoreVars();
        CFG_ResetState();
        // Sample ids are reset before the weapon table is rebuilt, since the table's rows read
        // them.
        SFX_ResetSampleIds();
        CREATURE_InitTables();
        PLAYER_InitArray();
        // Clearing before init means rows left over from an earlier case cannot survive.
        WEAPON_ClearTable();
        WEAPON_InitTable();
        g_worldWidth = g_worldHeight = 1024;
        g_config.playerCount = 1;
        g_config.moveMethod[0] = g_config.moveMethod[1] = MOVE_STATIC;
        g_config.aimMethod[0] = g_config.aimMethod[1] = AIM_MOUSE;
        PLAYER_ResetAll();
        // Bindings are read only after the config reset, so they come from the default settings.
        for (int i = 0; i < MAX_PLAYERS; ++i)
            CFG_GetPlayerBindings(i, g_players[i].bindings);
        for (Player& p : g_players) {
            p.moveTarget[0] = p.moveTarget[1] = -1;
            p.bleedTimer = 100;
            p.fireBulletsTimer = 0;
        }
        // Every expected value in these tests assumes a 20 ms frame.
        g_frameDt = 0.02f;
        g_frameMs = 20;
        g_cameraX = g_cameraY = 0;
        g_reflexBoostActive = false;
        g_reflexBoostTimer = 0;
        g_weaponPowerUpTimer = 0;
        g_timeScale = 1;
        // The Hot Tempered burst fires once its timer passes this interval.
        g_hotTemperedInterval = 1.4f;
        g_altWeaponSwapDelay = 0;
        g_playerClicked = false;
        g_playerHasBeenHurt = g_playerHasFired = 0;
        bonusShotsActive = 0;
        g_currentPlayer = 0;
        CON_SetOpen(g_console, false);
        ClearShots();
        // Aim at a point 200 px straight above the player.
        Player& p = g_players[0];
        g_cursorX = p.actor.pos[0];
        g_cursorY = p.actor.pos[1] - 200;
        // A fixed seed makes draws repeatable in tests that do not seed the generator themselves.
        CRT_Srand(4321);
    }
    void TearDown() override {
        // Config is reset and the earlier engine put back, so no test leaves its state for the
        // next one.
        CFG_ResetState();
        g_engine = oldEngine;
    }

  public:
    // Zeroing every entry clears each active flag, so Count and the table scans see only what the
    // next update spawns.
    static void ClearShots() {
        std::memset(g_projectiles, 0, sizeof g_projectiles);
        std::memset(g_rockets, 0, sizeof g_rockets);
        std::memset(g_particles, 0, sizeof g_particles);
        std::memset(g_spriteEffects, 0, sizeof g_spriteEffects);
    }
    // Sets the perk count for player 0 only.
    static void Own(int32_t perk, int32_t count = 1) { g_players[0].perkCounts[perk] = count; }
    static Player& P(int i = 0) { return g_players[i]; }
    // Holds control `c` (a binding index) of player `i`.
    void Hold(int c, int i = 0) { engine.codesDown.insert(g_players[i].bindings[c]); }
    void Release(int c, int i = 0) { engine.codesDown.erase(g_players[i].bindings[c]); }
    void Frames(int n) {
        for (int k = 0; k < n; ++k)
            PLAYER_Update();
    }
    // Counts the active entries among the first n of a table.
    static int Count(const Projectile* t, int n) {
        int c = 0;
        for (int i = 0; i < n; ++i)
            c += t[i].active;
        return c;
    }
};

// Sounds are followed through the sample cooldown each started voice sets:
// every sample id a test follows gets its own loaded sample.
class PlayerSoundFixture : public PlayerFixture {
  protected:
    // Path of the one WAV file every loaded sample is read from.
    std::string wav;

    void SetUp() override {
        PlayerFixture::SetUp();
        // Selects the null audio backend, so SFX_Init can succeed with no audio device.
        testsupport::SetHook("DRUSK_AUDIO", "null");
        SFX_ResetState();
        g_config.noSounds = 0;
        ASSERT_TRUE(SFX_Init());
        // The process id keeps the file name apart from other test processes running at the same
        // time.
        wav = testsupport::TempRoot() + "/torvash_player_sound_" + std::to_string(getpid()) + ".wav";
        WriteWav(wav);
    }
    void TearDown() override {
        SFX_ResetState();
        SFX_ResetSampleIds();
        std::remove(wav.c_str());
        PlayerFixture::TearDown();
    }
    // Loads one sample per id, in order (so listed neighbours get consecutive ids).
    void LoadSounds(std::initializer_list<int*> ids) {
        for (int* id : ids) {
            *id = SFX_LoadSample(wav.c_str());
            ASSERT_GE(*id, 0);
        }
    }
    // Writes a 16-bit mono PCM WAV at 22050 Hz with 400 samples, enough for SFX_LoadSample to
    // accept.
    static void WriteWav(const std::string& path) {
        const uint32_t samples = 400, rate = 22050;
        auto u32 = [](FILE* f, uint32_t v) { std::fwrite(&v, 4, 1, f); };
        auto u16 = [](FILE* f, uint16_t v) { std::fwrite(&v, 2, 1, f); };
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite("RIFF", 1, 4, f);
        // The RIFF size is 36 header bytes plus 800 data bytes, so 836.
        u32(f, 36 + samples * 2);
        std::fwrite("WAVEfmt ", 1, 8, f);
        // The fmt chunk: 16 bytes, format 1, one channel, the sample rate, a byte rate of rate ×
        // 2, block align 2 and 16 bits per sample.
        u32(f, 16), u16(f, 1), u16(f, 1), u32(f, rate), u32(f, rate * 2), u16(f, 2), u16(f, 16);
        std::fwrite("data", 1, 4, f);
        u32(f, samples * 2);
        for (uint32_t i = 0; i < samples; ++i)
            u16(f, static_cast<uint16_t>(i * 97));
        std::fclose(f);
    }
    // A sample counts as played when its id is valid and its cooldown is running.
    static bool Played(int id) { return id >= 0 && sampleCooldown[id] > 0; }
};
