// Program start-up and shut-down, the engine loader, the registry helpers
// and the two focus callbacks.
#include "app/startup.h"

#include "app/game_commands.h"
#include "app/intro.h"
#include "core/console.h"
#include "core/globals.h"
#include "core/mods.h"
#include "core/online.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_sound.h"
#include "core/status.h"
#include "frontend/controls_screen.h"
#include "frontend/panels.h"
#include "game/creature.h"
#include "game/particles.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/quests.h"
#include "platform/plat_dynlib.h"
#include "platform/plat_gfx.h"
#include "platform/plat_msgbox.h"
#include "platform/plat_registry.h"
#include "platform/plat_window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#ifndef TORVASH_DEV_ENGINE_PATH
// A development build of the engine, relative to the program's folder.
#define TORVASH_DEV_ENGINE_PATH "../engine/drusk.dll"
#endif

namespace {
const char kRegistryKey[] = "Software\\Ostrel entertainment\\Torvash";
const char* const g_devEnginePath = TORVASH_DEV_ENGINE_PATH;

void Flush() {
    CON_WriteLogFile(g_console, "console.log");
}

bool VerboseOn() {
    return cv_verbose && cv_verbose->number != 0.0f;
}
} // namespace

EngineInterface* ENGINE_LoadLibrary(const char* path) {
    void* lib = plat::LoadLibrary(path);
    if (!lib) return nullptr;
    auto get = reinterpret_cast<DRUSK_GetInterfaceFn>(plat::GetProcAddress(lib, "DRUSK__GetInterface"));
    if (!get) return nullptr;
    return get();
}

int REG_ReadDword(const char* key, const char* name, uint32_t* result, uint32_t defaultValue) {
    uint32_t v = 0;
    if (!key || !plat::RegReadDword(key, name, &v)) v = defaultValue;
    if (result) *result = v;
    return 0;
}

int REG_WriteDword(const char* key, const char* name, uint32_t value) {
    return key && plat::RegWriteDword(key, name, value) ? 0 : static_cast<int>(0x80004005u);
}

bool GAME_ReadPlayTime() {
    std::string key;
    if (!plat::RegCreateKey(kRegistryKey, &key)) return false;
    REG_ReadDword(key.c_str(), "timePlayed", &g_totalPlayMs, 0);
    g_totalPlayMsLoaded = true;
    return true;
}

bool GAME_OnSuspend() {
    SFX_PauseTunes();
    if (VerboseOn()) CON_Printf(g_console, "<-- Suspended\n");
    g_suspended = true;
    return true;
}

bool GAME_OnRestore() {
    SFX_ResumeTunes();
    if (VerboseOn()) CON_Printf(g_console, "<-- Restored\n");
    g_suspended = false;
    return true;
}

void GAME_InitSoundAndGround() {
    CON_Printf(g_console, "Init Drusk successful.\n");
    CON_Printf(g_console, "\n");
    CON_Printf(g_console, "----------------------\n");
    CON_Printf(g_console, "- Sound init ---------\n");
    CON_Printf(g_console, "----------------------\n");
    if (g_noSounds) {
        CON_Printf(g_console, "...no sounds selected\n");
    } else if (!SFX_Init()) {
        g_noSounds = true;
    }
    CON_Printf(g_console, "\n");
    g_worldWidth = g_worldHeight = 1024;

    float s = g_config.terrainScale;
    if (s < 0.5f) s = 0.5f;
    if (s > 4.0f) s = 4.0f;
    g_config.terrainScale = s;
    if (g_safeMode) {
        CON_Printf(g_console, "Running in safemode, using static terrain textures.\n");
    } else if (!g_engine->CreateRenderTexture("ground", static_cast<int>(1024.0f / s),
                                              static_cast<int>(1024.0f / s))) {
        float remembered = s;
        s *= 2.0f;
        g_config.terrainScale = s;
        if (g_engine->CreateRenderTexture("ground", static_cast<int>(g_worldWidth / s),
                                          static_cast<int>(g_worldHeight / s))) {
            CON_Printf(g_console, "Created terrain texture.\n");
        } else {
            g_config.terrainScale = remembered;
            g_safeMode = true;
            CON_Printf(g_console, "Failed to create terrain texture.\n");
            CON_Printf(g_console, "--> entering safemode.\n");
        }
        if (g_safeMode) CON_Printf(g_console, "Running in safemode, using static terrain textures.\n");
    }
    // The engine keeps the scale start-up settled on, so the settings save
    // that ends start-up stores the scale the ground texture really has.
    g_engine->SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(g_config.terrainScale));
    Flush();
}

int GAME_Main() {
    MENU_InitPanelRecords();
    GAME_InitStatusRecord();
    CREATURE_InitTables();
    PLAYER_InitArray();
    PROJECTILE_InitTables();
    PARTICLE_InitTables();
    QUEST_BuildTable();
    SCORE_Init();
    MENU_InitControlsScreen();
    VMOD_InitHost();
    // Is there a graphics device at all, before anything else is loaded.
    bool haveGraphics = plat::GfxProbe();
    CON_Printf(g_console, "Torvash\n");
    CON_Printf(g_console, "-----------\n");
    CON_Printf(g_console, "\n");
    Flush();
    if (!haveGraphics && plat::NoDisplay()) {
        // Nobody could see a box, nor answer it: say so and fail.
        std::fprintf(stderr, "%s\n", plat::kNoDisplayMessage);
        return 1;
    }
    if (!haveGraphics) {
        plat::MessageBox(
            "Torvash",
            "DirectX8.1 not detected.\n\nTorvash needs Microsoft DirectX 8.1 installed\non the system."
            "\n\nInstall OpenGL 3.3 drivers for your graphics card.",
            plat::MSGBOX_OK);
        return 0;
    }

    // Data files are found from the folder the game was started in.
    if (!getcwd(g_basePath, sizeof(g_basePath))) g_basePath[0] = 0;
    CON_Printf(g_console, "Game base path: '%s'\n", g_basePath);
    Flush();

    // A settings file exists from here on; the game's commands are known.
    CFG_EnsureFile();
    CON_RegisterGameCommands();

    // The engine library: the development build first, then the release one.
    // Code is loaded only from beside the program, never from a folder that
    // depends on where the program was started.
    std::string dev = g_devEnginePath[0] == '/' ? g_devEnginePath : plat::ExecutableDir() + g_devEnginePath;
    g_engine = ENGINE_LoadLibrary(dev.c_str());
    CON_Printf(g_console, "----------------------\n");
    CON_Printf(g_console, "----- Drusk2D API -----\n");
    CON_Printf(g_console, "----------------------\n");
    CON_Printf(g_console, "Initiating Drusk\n");
    Flush();
    if (!g_engine) {
        CON_Printf(g_console, "...DEV dll not found, trying to find REL dll\n");
        std::string rel = plat::ExecutableDir() + "drusk.dll";
        g_engine = ENGINE_LoadLibrary(rel.c_str());
    }
    Flush();
    if (!g_engine) {
        plat::MessageBox(
            "Drusk",
            "Drusk.dll is corrupted or missing.\n\n(You also might have too old\nDirectX version "
            "installed. Try\n(re)installing DX8.1 or above)",
            plat::MSGBOX_OK);
        return 0;
    }

    // Core variables, then the stored settings and progress on top of them.
    CON_Printf(g_console, "...interface created\n");
    CON_Printf(g_console, "...registering core variables\n");
    CON_RegisterCoreVars();
    ONLINE_RegisterVars();
    Flush();
    CON_Printf(g_console, "...loading config pre-sets\n");
    CFG_Load(false);
    GAME_LoadStatus();
    Flush();
    CON_Printf(g_console, "...invoking drusk config\n");
    Flush();

    // The launcher dialog; Quit there ends the program.
    bool play = g_engine->RunLauncher();
    CFG_Save(true);
    if (!play) {
        g_engine->Release();
        g_engine = nullptr;
        return 0;
    }
    CFG_Load(true);
    CON_Printf(g_console, "...setting system states\n");
    Flush();

    // The launcher's choices, with a ground scale it does not offer put back to 1.
    g_safeMode = g_engine->GetConfigVar(ECFG_SAFE_MODE).x.b;
    g_noSounds = g_engine->GetConfigVar(ECFG_NO_SOUNDS).x.b;
    g_config.noSounds = g_noSounds ? 1 : 0;
    float scale = g_engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f;
    if (scale != 0.5f && scale != 1.0f && scale != 2.0f && scale != 4.0f) scale = 1.0f;
    g_config.terrainScale = scale;
    g_config.windowed = g_engine->GetConfigVar(ECFG_WINDOWED).x.b ? 1 : 0;
    CON_Printf(g_console, g_safeMode ? "...using SAFEMODE fallback backend\n" : "...using PRIMARY backend\n");
    Flush();

    // The engine calls the intro first; focus changes suspend and restore.
    g_engine->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&GAME_IntroFrame)));
    g_engine->SetConfigVar(ECFG_FOCUS_LOST_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&GAME_OnSuspend)));
    g_engine->SetConfigVar(ECFG_FOCUS_GAINED_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&GAME_OnRestore)));
    CON_Printf(g_console, "...setting system states\n");
    g_engine->SetConfigVar(ECFG_WINDOW_TITLE, CV_Ptr("Torvash"));

    // The display mode the launcher chose.
    g_config.screenWidth = g_engine->GetConfigVar(ECFG_SCREEN_WIDTH).x.i;
    g_config.screenHeight = g_engine->GetConfigVar(ECFG_SCREEN_HEIGHT).x.i;
    if (g_config.windowed)
        CON_Printf(g_console, "...selected windowed mode, window size %dx%d", g_config.screenWidth,
                   g_config.screenHeight);
    else
        CON_Printf(g_console, "...selected fullscreen mode %dx%dx%d", g_config.screenWidth,
                   g_config.screenHeight, g_config.screenBpp);

    // Every input device.
    g_engine->SetConfigVar(ECFG_USE_KEYBOARD, CV_Bool(true));
    CON_Printf(g_console, "...using keyboard\n");
    g_engine->SetConfigVar(ECFG_USE_MOUSE, CV_Bool(true));
    CON_Printf(g_console, "...using mouse\n");
    g_engine->SetConfigVar(ECFG_USE_JOYSTICK, CV_Bool(true));
    CON_Printf(g_console, "...using joystick\n");
    CON_Printf(g_console, "...initiating Drusk system\n");

    // The engine comes up: window, device and input.
    if (!g_engine->Init()) {
        CON_Printf(g_console, "Critical failure.\n");
        Flush();
        plat::MessageBox("Torvash:", g_engine->GetLastErrorMessage(), plat::MSGBOX_OK);
        g_engine->Release();
        g_engine = nullptr;
        return 0;
    }

    // The player's autoexec, the blend every screen draws with, and the
    // screen size the console variables report.
    CON_ExecuteLine(g_console, "exec autoexec.txt");
    g_engine->SetConfigVar(ECFG_ALPHA_BLEND, CV_Bool(true));
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_SRCALPHA));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(BLEND_INVSRCALPHA));
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(1.0f));
    g_screenWidth = static_cast<float>(g_config.screenWidth);
    g_screenHeight = static_cast<float>(g_config.screenHeight);
    CON_SetVar(g_console, "v_width", "800")->number = g_screenWidth;
    CON_SetVar(g_console, "v_height", "600")->number = g_screenHeight;

    // Sounds and ground, then the textures the loading screen shows.
    GAME_InitSoundAndGround();
    g_engine->SetConfigVar(ECFG_RESOURCE_ARCHIVE, CV_Ptr("velkar.paq"));
    CON_Printf(g_console, "Set resource paq to 'velkar.paq'\n");
    GFX_LoadTextureAs("backplasma", "load\\backplasma.jpg");
    GFX_LoadTextureAs("mockup", "load\\mockup.jaz");
    GFX_LoadTextureAs("logo_esrb", "load\\esrb_mature.jpg");
    GFX_LoadTextureAs("loading", "load\\loading.jpg");
    GFX_LoadTextureAs("tv_logo", "load\\logo_torvash.tga");

    // A black screen at once: three clears, the first two presented.
    g_engine->Clear(0, 0, 0, 1);
    g_engine->SetConfigVar(ECFG_PRESENT_NOW, CV_Bool(true));
    g_engine->Clear(0, 0, 0, 1);
    g_engine->SetConfigVar(ECFG_PRESENT_NOW, CV_Bool(true));
    g_engine->Clear(0, 0, 0, 1);

    // The engine's text buffer, the settings saved, and the run loop.
    std::memset(g_textInput, 0, sizeof(g_textInput));
    g_textInputLength = 0;
    g_engine->SetTextInputBuffer(g_textInput, &g_textInputLength, static_cast<int>(sizeof(g_textInput)));
    CFG_Save(false);
    g_engine->Run();

    // Shut-down.
    GAME_WaitForWorkers();
    ONLINE_WaitForWorker();
    std::string key;
    if (plat::RegCreateKey(kRegistryKey, &key)) {
        // A run that never read the stored total must not overwrite it.
        if (g_totalPlayMsLoaded) REG_WriteDword(key.c_str(), "timePlayed", g_totalPlayMs);
    } else {
        CON_Printf(g_console, "Could not open the registry key; play time not saved.\n");
    }
    GAME_SaveStatus();
    CON_Printf(g_console, "Leaving Torvash..\n");
    Flush();
    SFX_ShutdownAll();
    CON_Printf(g_console, "Shutdown Drusk..\n");
    g_engine->Shutdown();
    Flush();
    g_engine->Release();
    g_engine = nullptr;
    CON_Printf(g_console, "Waving the Drusk Reaper goodbye..\n");
    Flush();
    return 0;
}
