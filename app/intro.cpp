// The loading screen, the staged texture loads, the one-time data set-up,
// the sound loader thread and the splash, up to the hand-over to GAME_Frame.
#include "app/intro.h"

#include "app/frame.h"
#include "app/startup.h"
#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "core/snd_sound.h"
#include "frontend/extras_screen.h"
#include "frontend/perk_screen.h"
#include "frontend/state_setup.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "frontend/widgets.h"
#include "game/bonus_types.h"
#include "game/effects.h"
#include "game/hud_data.h"
#include "game/perks.h"
#include "game/game_reset.h"
#include "game/terrain.h"
#include "game/weapons.h"
#include "platform/plat_audio.h"
#include "platform/plat_clock.h"
#include "platform/plat_env.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
// Progress of the intro, kept across calls of GAME_IntroFrame; GAME_ResetIntro puts it back to
// these defaults.
struct IntroState {
    // Number of GAME_LoadResourcesStep calls so far; it is also the stage the next call runs and
    // the "GFX" count on the loading screen.
    int loaderStage = 0;
    // Set by stage 9 and cleared by GAME_IntroFrame in the frame that starts the data set-up, so
    // that set-up runs once.
    bool loaderDone = false;
    // The intro clock in seconds: it rises while loading, falls back to 0 as the loading screen
    // fades out, then times the splash.
    float T = 0.0f;
    // True once GAME_InitData has run and the sound loader is started; from then on no more load
    // stages run.
    bool dataReady = false;
    bool loadingScreenDone = false;
    // Cleared frames shown between the loading screen and the splash; five are shown.
    int blackFrames = 0;
    // Set by a skip key or click; the splash then jumps ahead instead of playing through.
    bool skipRequested = false;
};
IntroState g_intro;
// Written by the loader thread with release order and read with acquire order, so once it reads
// true the music and samples that thread loaded are visible to the main thread.
std::atomic<bool> g_soundLoaderDone{false};
// Started once per intro by GAME_IntroFrame; it must be joined through GAME_WaitForWorkers before
// it is assigned again, since replacing a joinable std::thread ends the program.
std::thread g_soundLoader;

// HUD, cursor and quest-clock textures kept by index.
int g_keptTextures[32];
int g_keptCount = 0;

// Indices past the 32nd are dropped; one pass through the stages keeps 24.
void Keep(int index) {
    if (g_keptCount < 32) g_keptTextures[g_keptCount++] = index;
}

// True when the cvar does not exist or is non-zero, so only an existing cvar set to 0 shows the
// load counters.
bool SilentLoads() {
    return !cv_silentloads || cv_silentloads->number != 0.0f;
}

// Called after every load stage and during data set-up, so the log file on disk follows the
// start-up progress.
void Flush() {
    CON_WriteLogFile(g_console, "console.log");
}

// Runs off the main thread; the done flag is set only after both loads return, so it never reports
// the music loaded without the samples.
void SoundLoaderThread() {
    CON_Printf(g_console, "beginthread () - (Sound library)\n");
    SFX_LoadMusic();
    SFX_LoadSamples();
    g_soundLoaderDone.store(true, std::memory_order_release);
    CON_Printf(g_console, "endthread () - (Sound library)\n");
}

// Binds the named texture in slot 0, draws one quad and ends the batch after it.
void DrawQuadTex(const char* name, float x, float y, float w, float h) {
    g_engine->BindTexture(g_engine->GetTextureIndex(name), 0);
    g_engine->DrawQuad(x, y, w, h);
    g_engine->EndBatch();
}

bool AltQDown() {
    return g_engine->IsKeyDown(KEY_LMENU) && g_engine->IsKeyDown(KEY_Q);
}

// Redrawn on every intro frame until the splash; the 50 ms sleep at the end holds it to at most
// about 20 frames a second.
void LoadingScreen() {
    float w = g_screenWidth, h = g_screenHeight;
    g_engine->Clear(0, 0, 0, 1);
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));
    // Fade-in at twice the clock: T = 0.25 gives half alpha and T = 0.5 or more gives full, which
    // is why GAME_IntroFrame caps T at 0.5 when loading ends.
    float a = 2.0f * g_intro.T;
    a = a < 0 ? 0 : (a > 1 ? 1 : a);
    g_engine->SetColor(1, 1, 1, a);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->BeginBatch();
    g_engine->SetRotation(0);
    DrawQuadTex("logo_esrb", w - 257, h - 129, 256, 128);
    DrawQuadTex("loading", w / 2 + 128, h / 2 + 16, 128, 32);
    DrawQuadTex("tv_logo", w / 2 - 256, h / 2 - 32, 512, 64);
    g_engine->SetColor(1, 1, 1, a);
    if (!SilentLoads()) {
        g_engine->SetColor(1, 1, 1, 0.7f * a);
        // The totals 10 and 81 are fixed in the text; the first count is the stage reached so far,
        // the second the count kept by the sound loader.
        g_engine->DrawTextSmallF(w / 2 - 246, h / 2 + 32, "Drusk GFX %d/%d", g_intro.loaderStage, 10);
        g_engine->DrawTextSmallF(w / 2 - 246, h / 2 + 45, "Drusk SFX: %d/%d", soundsLoadedCount.load(), 81);
    }
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
    // The outline starts 4 px left of the screen and is 8 px wider than it, so its side edges fall
    // outside and only the top and bottom lines show, 128 px apart around the middle.
    float band[2] = {-4.0f, h / 2 - 68};
    g_engine->SetColor(149.0f / 255.0f, 175.0f / 255.0f, 198.0f / 255.0f, 0.7f * a);
    g_engine->DrawRectOutline(band, w + 8, 128);
    // The console is updated and drawn while loading, so it can be opened and read before the game
    // frame runs.
    CON_Update(g_console);
    CON_Draw(g_console);
    GAME_DrawFrameCounter();
    plat::SleepMs(50);
}
} // namespace

// The sound thread is joined first, so it cannot set its done flag after this clears it; texture
// indices go to -1 so nothing counts as loaded yet.
void GAME_ResetIntro() {
    GAME_WaitForWorkers();
    g_intro = IntroState();
    g_soundLoaderDone.store(false);
    g_keptCount = 0;
    g_texBonuses = g_texParticles = g_texBulletI = g_groundTexture = -1;
    for (int& t : g_terrainTextures)
        t = -1;
}

// Runs one stage per call, one call per intro frame, so the loading screen redraws between groups
// of loads. Stage 9 loads nothing; it moves the game to the main menu and sets loaderDone. The
// counter rises on every call, and the result is true only from the eleventh call on.
bool GAME_LoadResourcesStep() {
    switch (g_intro.loaderStage) {
    case 0:
        GFX_LoadTextureAs("DRUSK_Font2", "load\\smallWhite.tga");
        GFX_LoadTextureAs("trooper", "game\\trooper.jaz");
        GFX_LoadTextureAs("zombie", "game\\zombie.jaz");
        GFX_LoadTextureAs("spider_sp1", "game\\spider_sp1.jaz");
        GFX_LoadTextureAs("spider_sp2", "game\\spider_sp2.jaz");
        GFX_LoadTextureAs("alien", "game\\alien.jaz");
        GFX_LoadTextureAs("lizard", "game\\lizard.jaz");
        break;
    case 1:
        Keep(GFX_LoadTextureAs("arrow", "load\\arrow.tga"));
        GFX_LoadTextureAs("bullet_i", "load\\bullet16.tga");
        Keep(GFX_LoadTextureAs("bulletTrail", "load\\bulletTrail.tga"));
        GFX_LoadTextureAs("bodyset", "game\\bodyset.jaz");
        Keep(GFX_LoadTextureAs("projs", "game\\projs.jaz"));
        break;
    case 2:
        GFX_LoadTextureAs("ui_iconAim", "ui\\ui_iconAim.jaz");
        GFX_LoadTextureAs("ui_buttonSm", "ui\\ui_button_82x32.jaz");
        GFX_LoadTextureAs("ui_buttonMd", "ui\\ui_button_145x32.jaz");
        GFX_LoadTextureAs("ui_checkOn", "ui\\ui_checkOn.jaz");
        GFX_LoadTextureAs("ui_checkOff", "ui\\ui_checkOff.jaz");
        GFX_LoadTextureAs("ui_rectOff", "ui\\ui_rectOff.jaz");
        GFX_LoadTextureAs("ui_rectOn", "ui\\ui_rectOn.jaz");
        GFX_LoadTextureAs("bonuses", "game\\bonuses.jaz");
        break;
    case 3:
        Keep(GFX_LoadTexture("ui\\ui_indBullet.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_indRocket.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_indElectric.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_indFire.jaz"));
        // "bonuses" was loaded under that name in stage 2, so this lookup relies on stage 2 having
        // run first.
        g_texBonuses = g_engine->GetTextureIndex("bonuses");
        g_texParticles = GFX_LoadTexture("game\\particles.jaz");
        break;
    case 4:
        Keep(GFX_LoadTexture("ui\\ui_indLife.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_indPanel.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_arrow.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_cursor.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_aim.jaz"));
        break;
    case 5:
        // With g_safeMode set, four jpg layers load instead of eight, so terrain slots 4 to 7 keep
        // the -1 that GAME_ResetIntro put there.
        if (!g_safeMode) {
            const char* layers[8] = {"ter\\ter_q1_base.jaz", "ter\\ter_q1_tex1.jaz", "ter\\ter_q2_base.jaz",
                                     "ter\\ter_q2_tex1.jaz", "ter\\ter_q3_base.jaz", "ter\\ter_q3_tex1.jaz",
                                     "ter\\ter_q4_base.jaz", "ter\\ter_q4_tex1.jaz"};
            for (int i = 0; i < 8; ++i)
                g_terrainTextures[i] = GFX_LoadTexture(layers[i]);
        } else {
            const char* fallback[4] = {"ter\\fb_q1.jpg", "ter\\fb_q2.jpg", "ter\\fb_q3.jpg",
                                       "ter\\fb_q4.jpg"};
            for (int i = 0; i < 4; ++i)
                g_terrainTextures[i] = GFX_LoadTexture(fallback[i]);
            // With g_safeMode set the ground is the first fallback layer, looked up by its path;
            // otherwise stage 8 looks up the texture called "ground".
            g_groundTexture = g_engine->GetTextureIndex("ter\\fb_q1.jpg");
        }
        break;
    case 6:
        Keep(GFX_LoadTexture("ui\\ui_textLevComp.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_textQuest.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_num1.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_num2.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_num3.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_num4.jaz"));
        break;
    case 7:
        Keep(GFX_LoadTextureAs("ui_wicons", "ui\\ui_wicons.jaz"));
        Keep(GFX_LoadTextureAs("iGameUI", "ui\\ui_gameTop.jaz"));
        Keep(GFX_LoadTextureAs("iHeart", "ui\\ui_lifeHeart.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_clockTable.jaz"));
        Keep(GFX_LoadTexture("ui\\ui_clockPointer.jaz"));
        break;
    case 8:
        Keep(GFX_LoadTexture("game\\muzzleFlash.jpg"));
        GFX_LoadTextureAs("ui_dropOn", "ui\\ui_dropDownOn.jaz");
        GFX_LoadTextureAs("ui_dropOff", "ui\\ui_dropDownOff.jaz");
        if (!g_safeMode) g_groundTexture = g_engine->GetTextureIndex("ground");
        break;
    case 9:
        // Looked up only now, after stage 1 loaded "bullet_i" under that name.
        g_texBulletI = g_engine->GetTextureIndex("bullet_i");
        g_gameState = STATE_MAIN_MENU;
        g_intro.loaderDone = true;
        break;
    default:
        break;
    }
    ++g_intro.loaderStage;
    Flush();
    return g_intro.loaderStage >= 11;
}

// Always returns true. The game is marked as not running before the main menu state is entered.
bool GAME_InitCore() {
    CON_Printf(g_console, "GDI initializing UI elements.\n");
    EXTRAS_RegisterScreens();
    FX_InitPool();
    UI_LoadMenuElements();
    BONUS_InitTable();
    HUD_InitBonusPanels();
    g_gameRunning = false;
    MENU_EnterState(STATE_MAIN_MENU);
    CON_Printf(g_console, "Core Init done.\n");
    return true;
}

void GAME_InitData() {
    // Standard alpha blending: each pixel is the source times its alpha plus the destination times
    // one minus that alpha.
    g_engine->SetConfigVar(ECFG_ALPHA_BLEND, CV_Bool(true));
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_SRCALPHA));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(BLEND_INVSRCALPHA));
    ATLAS_InitUvTables();
    Flush();
    CON_Printf(g_console, "Entering Torvash..\n");
    PERK_InitTable();
    WEAPON_InitTable();
    GAME_InitCore();
    CON_Printf(g_console, "Unloaded resource paq\n");
    g_engine->SetConfigVar(ECFG_RESOURCE_ARCHIVE, CV_Ptr(""));
    g_localTime = GAME_GetLocalTime();
    const plat::Hooks& hooks = plat::GetHooks();
    // A seed from the platform hooks makes the random sequence the same on every run; without one,
    // the steady clock's tick count, truncated to 32 bits, seeds it.
    if (hooks.haveSeed) {
        CRT_Srand(hooks.seed);
    } else {
        auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        CRT_Srand(static_cast<uint32_t>(ticks));
    }
    // A first world and ground for the menus, drawn from the fresh seed.
    GAME_Reset();
    GAME_ReadPlayTime();
}

// Does nothing when no thread was started or it was already joined, so it can be called any number
// of times.
void GAME_WaitForWorkers() {
    if (g_soundLoader.joinable()) g_soundLoader.join();
}

// Drives start-up one frame at a time until GAME_Frame takes over: load stages behind the
// fading-in loading screen, data set-up and the sound thread, the loading screen until the sound
// is done, its fade-out, five black frames, then the splash. Returning false ends the program.
bool GAME_IntroFrame() {
    plat::AudioNullPass(g_engine->GetFrameTime());
    CON_RunMainThreadQueue();
    g_frameDt = g_engine->GetFrameTime();
    // The step is capped at 0.1 s, so one slow load stage moves the fades on by at most a tenth of
    // a second.
    if (g_frameDt > 0.1f) g_frameDt = 0.1f;
    if (!g_intro.dataReady) GAME_LoadResourcesStep();
    if (g_intro.loaderDone) {
        GFX_LoadTextureAs("splashOstrel", "load\\splashostrel.jpg");
        GAME_InitData();
        g_soundLoader = std::thread(SoundLoaderThread);
        // On the fixed step the frames must not depend on how fast the
        // machine loads: the loading screen waits for the sound.
        if (plat::GetHooks().fixedStepMs > 0) GAME_WaitForWorkers();
        // With alpha at twice T, the cap means the fade-out starts no higher than full and lasts
        // at most 0.5 s; a lower T, say 0.3, is kept and goes on rising while the sound loads.
        if (g_intro.T > 0.5f) g_intro.T = 0.5f;
        // Cleared so this block runs in one frame only.
        g_intro.loaderDone = false;
        g_intro.dataReady = true;
    }

    // On the fixed clock the loading screen waits for the sound loader by
    // frames: the frame the data is ready waits for the loader to finish, so
    // the screen ends on the same frame in every run.
    if (g_intro.dataReady && plat::GetHooks().fixedStepMs > 0) GAME_WaitForWorkers();
    bool threadDone = g_soundLoaderDone.load(std::memory_order_acquire);
    if (!g_intro.dataReady || !threadDone) {
        g_intro.T += g_frameDt;
        LoadingScreen();
        return true;
    }
    if (!g_intro.loadingScreenDone) {
        // T falls by the frame time, so from 0.5 the fade-out lasts half a second; the two
        // textures only the loading screen uses are destroyed once it reaches 0.
        g_intro.T -= g_frameDt;
        if (g_intro.T < 0) {
            g_intro.T = 0;
            g_intro.loadingScreenDone = true;
            g_engine->DestroyTexture(g_engine->GetTextureIndex("loading"));
            g_engine->DestroyTexture(g_engine->GetTextureIndex("logo_esrb"));
        }
        LoadingScreen();
        return true;
    }

    // Five cleared frames, each with a 5 ms sleep; only these frames and the splash check for
    // Alt+Q or a quit request.
    if (g_intro.blackFrames < 5) {
        ++g_intro.blackFrames;
        plat::SleepMs(5);
        g_engine->Clear(0, 0, 0, 1);
        SFX_Update();
        CON_Update(g_console);
        CON_Draw(g_console);
        GAME_DrawFrameCounter();
        return !(AltQDown() || g_quitRequested);
    }

    // The splash.
    float w = g_screenWidth, h = g_screenHeight;
    // T starts the splash at 0 and grows by 1.1 per second, so without a skip the hand-over comes
    // after about 12.7 s; the callback switch makes GAME_Frame run from the next frame on.
    if (g_intro.T > 14.0f) {
        g_engine->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&GAME_Frame)));
        g_engine->DestroyTexture(g_engine->GetTextureIndex("splashOstrel"));
        SFX_MuteTune(tune_intro);
        SFX_PlayTune(tune_theme);
        g_engine->Clear(0, 0, 0, 1);
        return true;
    }
    // A held skip key returns here on every frame without moving T, so the splash waits until it
    // is released and then jumps ahead.
    if (g_engine->IsKeyDown(KEY_ESCAPE) || g_engine->IsKeyDown(KEY_SPACE) ||
        g_engine->IsKeyDown(KEY_RETURN) || UI_Clicked() || g_engine->IsMouseButtonPressed(1)) {
        g_intro.skipRequested = true;
        GAME_DrawFrameCounter();
        return true;
    }
    if (g_engine->IsKeyPressedRepeat(KEY_GRAVE)) CON_SetOpen(g_console, !CON_IsOpen());
    g_timeSeconds += g_frameDt;
    g_unpausedDt = g_frameDt;
    g_engine->Clear(0, 0, 0, 1);
    if (!SFX_TuneIsActive(tune_intro)) SFX_PlayTune(tune_intro);
    g_intro.T += 1.1f * g_frameDt;
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));

    // The splash runs on s = T - 2. After a skip, a value outside the spans 1 to 5 and 7 to 11
    // jumps to 16, so the next frame hands over; inside one it advances 4 units a second faster.
    // Skipped at s = 3 with 16 ms frames, s gains about 0.08 a frame, reaches 5 in about 25
    // frames, then jumps to 16.
    float s = g_intro.T - 2.0f;
    if (g_intro.skipRequested) {
        if (s < 1)
            s = 16;
        else if (s < 5)
            s += 4 * g_frameDt;
        else if (s < 7)
            s = 16;
        else if (s < 11)
            s += 4 * g_frameDt;
        else
            s = 16;
    }
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetRotation(0);
    if (s > 1 && s < 5) {
        // Fades in over s from 1 to 2, holds full to 4 and fades out by 5: s = 4.25 gives alpha
        // 0.75.
        float alpha = s < 2 ? s - 1 : (s < 4 ? 1.0f : 1.0f - (s - 4));
        alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
        g_engine->BeginBatch();
        g_engine->BindTexture(g_engine->GetTextureIndex("splashOstrel"), 0);
        g_engine->SetColor(1, 1, 1, alpha);
        g_engine->DrawQuad(w / 2 - 256, h / 2 - 64, 512, 128);
    }
    // Written back so the skip's jumps and speed-up carry over to the next frame.
    g_intro.T = s + 2.0f;
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
    g_engine->EndBatch();
    SFX_Update();
    CON_Update(g_console);
    CON_Draw(g_console);
    if (AltQDown() || g_quitRequested) return false;
    GAME_DrawFrameCounter();
    return true;
}
