// The game's console commands.
#include "app/game_commands.h"

#include "core/textures.h"
#include "core/globals.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_sound.h"
#include "game/terrain.h"
#include "platform/plat_fs.h"
#include "platform/plat_open.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Longest address handed to the browser.
constexpr size_t kMaxUrl = 259;

// The commands that take one argument: true when the line has exactly one,
// otherwise prints the usage line.
bool OneArgument(const char* usage) {
    // The count includes the command name, so 2 means exactly one argument; "loadtexture a b"
    // counts 3 and gets the usage line instead.
    if (CON_GetArgCount() == 2) return true;
    CON_Printf(g_console, "%s", usage);
    return false;
}

void Cmd_setGammaRamp() {
    if (CON_GetArgCount() != 2) {
        CON_Printf(g_console, "setGammaRamp <scalar > 0>\n");
        CON_Printf(g_console, "Command adjusts gamma ramp linearly by multiplying with given scalar\n");
        return;
    }
    // A true result from CON_DeferToMainThread ends this call; the command passes itself so it can
    // be run again from the top. The engine is only needed from here, after the argument check.
    if (CON_DeferToMainThread(Cmd_setGammaRamp) || !g_engine) return;
    // atof reads the leading number, so "1.5x" gives 1.5, and that value goes to the engine as
    // read.
    float scale = static_cast<float>(atof(CON_GetArg(1)));
    g_engine->SetConfigVar(ECFG_GAMMA, CV_Float(scale));
    CON_Printf(g_console, "Gamma ramp regenerated and multiplied with %f\n", scale);
}

void Cmd_snd_addGameTune() {
    if (!OneArgument("snd_addGameTune <tuneName.ogg>\n")) return;
    char path[CON_LINE_MAX];
    // The name is put under the music folder: "a.ogg" becomes "music\a.ogg", cut to CON_LINE_MAX -
    // 1 characters if longer.
    snprintf(path, sizeof path, "music\\%s", CON_GetArg(1));
    int id = SFX_LoadTune(path);
    // A negative id means the tune did not load, and then nothing is added to the game tunes.
    if (id >= 0) SFX_AddGameTune(id);
}

void Cmd_generateterrain() {
    if (CON_DeferToMainThread(Cmd_generateterrain)) return;
    TERRAIN_Generate();
}

void Cmd_telltimesurvived() {
    int32_t ms = g_currentScore.timeMs;
    // The milliseconds are scaled as a double and truncated, so 12999 ms prints 12 seconds.
    CON_Printf(g_console, "Survived: %i seconds.\n", static_cast<int>(ms * 0.001));
}

void Cmd_setresourcepaq() {
    if (!OneArgument("setresourcepaq <resourcepaq>\n")) return;
    if (CON_DeferToMainThread(Cmd_setresourcepaq) || !g_engine) return;
    const char* file = CON_GetArg(1);
    FILE* f = plat::OpenRegularFile(file); // a pipe or device is no archive
    // The file is opened only to show it is there and is closed again at once; the engine is
    // handed the name as typed.
    if (!f) {
        CON_Printf(g_console, "File '%s' not found.\n", file);
        return;
    }
    fclose(f);
    g_engine->SetConfigVar(ECFG_RESOURCE_ARCHIVE, CV_Ptr(file));
    CON_Printf(g_console, "Set resource paq to '%s'\n", file);
}

void Cmd_loadtexture() {
    if (!OneArgument("loadtexture <texturefileid>\n")) return;
    if (CON_DeferToMainThread(Cmd_loadtexture)) return;
    // The one argument serves as both the texture's name and the file it is loaded from.
    GFX_LoadTextureAs(CON_GetArg(1), CON_GetArg(1));
}

void Cmd_openurl() {
    if (!OneArgument("openurl <url>\n")) return;
    if (CON_DeferToMainThread(Cmd_openurl)) return;
    const char* url = CON_GetArg(1);
    // Addresses longer than kMaxUrl, 259 characters, never reach the browser, and they get the
    // same failure line as a launch that fails.
    if (strlen(url) > kMaxUrl || !plat::OpenUrl(url)) {
        CON_Printf(g_console, "Failed to launch web browser.\n");
        return;
    }
    CON_Printf(g_console, "Launching web browser..\n");
}

void Cmd_sndfreqadjustment() {
    uint8_t& flag = g_config.soundFreqAdjust;
    // Any non-zero value becomes 0 and 0 becomes 1, so after this the flag is only ever 0 or 1.
    flag = flag ? 0 : 1;
    CON_Printf(g_console, flag ? "Sound frequency adjustment is now enabled.\n"
                               : "Sound frequency adjustment is now disabled.\n");
}

} // namespace

// Each command is registered in g_console under the text typed to run it.
void CON_RegisterGameCommands() {
    Console* con = g_console;
    CON_AddCommand(con, "setGammaRamp", Cmd_setGammaRamp);
    CON_AddCommand(con, "snd_addGameTune", Cmd_snd_addGameTune);
    CON_AddCommand(con, "generateterrain", Cmd_generateterrain);
    CON_AddCommand(con, "telltimesurvived", Cmd_telltimesurvived);
    CON_AddCommand(con, "setresourcepaq", Cmd_setresourcepaq);
    CON_AddCommand(con, "loadtexture", Cmd_loadtexture);
    CON_AddCommand(con, "openurl", Cmd_openurl);
    CON_AddCommand(con, "sndfreqadjustment", Cmd_sndfreqadjustment);
}
