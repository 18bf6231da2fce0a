// The mod host: the host object's operations and the life of a launched mod.
#include "core/mods.h"

#include "core/console.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/input_names.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "core/snd_sound.h"
#include "core/textures.h"
#include "platform/plat_dynlib.h"
#include "platform/plat_fs.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Size of the two formatting buffers below; vsnprintf cuts longer text to kTextMax - 1 characters
// plus the terminator.
constexpr int kTextMax = 512;
// The input code that IsInputDown always reports as up to a mod, whatever the engine says.
constexpr int kEscapeCode = 1;
// The Player bindings that the host's controls are taken from, in control order.
constexpr int kControlBinding[VMOD_CONTROL_COUNT] = {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12};

// Set only by VMOD_LaunchMod and cleared when the mod's Frame returns false or on reset;
// VMOD_RunFrame drives whatever this points to.
VMOD_Mod* s_mod = nullptr;   // launched
void* s_modLib = nullptr;    // its library
// A library moves from here to s_modLib at launch; loading again first frees whatever is still
// held here.
void* s_loadedLib = nullptr; // loaded by VMOD_LoadMod, not yet launched
// While true, the next VMOD_RunFrame in the mod state calls Init instead of Frame; it is set again
// after a shutdown so the next launch starts with Init too.
bool s_initPending = true;
// Set by BeginBatch and cleared by EndBatch; while false each draw call ends its own batch so it
// is drawn at once.
bool s_inBatch = false;
// VMOD_QueryInfo fills in the defaults only while this is false, so they are written on the first
// query after start or reset and not again.
bool s_infoSet = false;
// The one record that every VMOD_QueryInfo returns; each successful query overwrites it, and when
// a mod's VMOD_GetInfo returns null it keeps what the last query left.
VMOD_Info s_info;
// Separate from the draw buffer so console text and drawn text are formatted into different
// storage.
char s_printBuffer[kTextMax];
char s_drawBuffer[kTextMax];

// Case-insensitive for ASCII letters, e.g. "Foo.SO" gives ".SO" and then ".so" and is accepted; a
// name of three characters or fewer, ".so" itself included, is refused.
bool EndsWithSo(const std::string& name) {
    if (name.size() <= 3) return false;
    std::string ext = name.substr(name.size() - 3);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == ".so";
}

// A library is only ever opened from the mods folder: a name that would leave
// it is refused.
bool IsPlainFileName(const char* file) {
    // Refuses null, empty, any name holding '/' or '\\', and "." or "..", so "../x.so" and
    // "sub\\x.so" never reach the loader.
    return file && *file && !strchr(file, '/') && !strchr(file, '\\') && strcmp(file, ".") != 0 &&
           strcmp(file, "..") != 0;
}

// "mods\<file>", logged; null library when the name is refused or fails to load.
void* OpenModLibrary(const char* file) {
    // The path is built and logged even for a refused name, so the log shows what was asked for.
    std::string path = std::string("mods\\") + (file ? file : "");
    CON_Printf(g_console, "VMOD: '%s'\n", path.c_str());
    void* lib = IsPlainFileName(file) ? plat::LoadLibrary(path.c_str()) : nullptr;
    if (!lib) CON_Printf(g_console, "VMOD: Load library failed.\n");
    return lib;
}

// The table a mod calls back through: each method passes its work to the console, the engine
// object, the texture loader or the sound code, and a null string is handled before it gets there.
class ModHost final : public VMOD_HostApi {
  public:
    void ConsolePrintf(const char* format, ...) override {
        va_list ap;
        va_start(ap, format);
        // A null format prints as empty text.
        vsnprintf(s_printBuffer, sizeof(s_printBuffer), format ? format : "", ap);
        va_end(ap);
        CON_DebugPrintf("%s", s_printBuffer);
        CON_AppendLogLine(g_console, s_printBuffer);
    }
    // An unknown name creates the variable with the text "1"; the view is refreshed under the
    // console lock and points at the variable's own name, text and number rather than at copies.
    VMOD_VarView* GetVar(const char* name) override {
        if (!name) return nullptr;
        ConsoleVar* v = CON_FindVar(g_console, name);
        if (!v) v = CON_SetVar(g_console, name, "1");
        if (!v) return nullptr;
        std::lock_guard<std::recursive_mutex> g(g_console->lock);
        v->view.name = v->name;
        v->view.text = v->text;
        v->view.value = &v->number;
        return &v->view;
    }
    bool DeleteVar(const char* name) override { return CON_DeleteVar(g_console, name); }
    void Execute(const char* line) override {
        if (line) CON_ExecuteLine(g_console, line);
    }
    void* AddCommand(const char* name, VMOD_CommandHandler handler) override {
        return name ? CON_AddCommand(g_console, name, handler) : nullptr;
    }
    bool DeleteCommand(const char* name) override { return CON_DeleteCommand(g_console, name); }
    // Only the one name compared here yields the engine object; any other name gives null.
    void* GetInterface(const char* name) override {
        return name && strcmp(name, "DruskGFX") == 0 ? g_engine : nullptr;
    }
    void Clear(float r, float g, float b, float a) override { g_engine->Clear(r, g, b, a); }
    int MeasureText(const char* text) override { return g_engine->MeasureTextSmall(text ? text : ""); }
    void DrawTextF(float x, float y, const char* format, ...) override {
        va_list ap;
        va_start(ap, format);
        vsnprintf(s_drawBuffer, sizeof(s_drawBuffer), format ? format : "", ap);
        va_end(ap);
        g_engine->DrawTextSmall(x, y, s_drawBuffer);
    }
    // The file is read from the mods folder and registered under its name with the "TVM_" prefix;
    // a null name gives -1 without loading.
    int LoadTexture(const char* file) override {
        if (!file) return -1;
        std::string path = std::string("mods\\") + file;
        std::string name = std::string("TVM_") + file;
        return GFX_LoadTextureAs(name.c_str(), path.c_str());
    }
    // Reports true for any index.
    bool FreeTexture(int index) override {
        g_engine->DestroyTexture(index);
        return true;
    }
    void BindTexture(int index) override { g_engine->BindTexture(index, 0); }
    void SetTextureFilter(int mode) override { g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(mode)); }
    void SetBlendFunc(int src, int dst) override {
        g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(dst));
        g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(src));
    }
    void SetColor(float r, float g, float b, float a) override { g_engine->SetColor(r, g, b, a); }
    void SetUV(float u0, float v0, float u1, float v1) override { g_engine->SetUV(u0, v0, u1, v1); }
    void BeginBatch() override {
        g_engine->BeginBatch();
        s_inBatch = true;
    }
    void EndBatch() override {
        g_engine->EndBatch();
        s_inBatch = false;
    }
    // Outside a batch the quad is followed by EndBatch, so it is drawn at once.
    void DrawQuad(float x, float y, float w, float h) override {
        g_engine->DrawQuad(x, y, w, h);
        if (!s_inBatch) g_engine->EndBatch();
    }
    void DrawQuadRotated(float x, float y, float w, float h, float radians) override {
        g_engine->SetRotation(radians);
        g_engine->DrawQuad(x, y, w, h);
        if (!s_inBatch) g_engine->EndBatch();
    }
    // Null vertices or a count of zero or less draw nothing; outside a batch the call opens and
    // closes its own.
    void DrawVertices(const ScreenVertex* v, int count) override {
        if (!v || count <= 0) return;
        static const float kNoOffset[2] = {0.0f, 0.0f};
        if (!s_inBatch) g_engine->BeginBatch();
        g_engine->SubmitVerticesOffset(v, count, kNoOffset);
        if (!s_inBatch) g_engine->EndBatch();
    }
    int LoadSample(const char* file) override {
        if (!file) return -1;
        return SFX_LoadSample((std::string("mods\\") + file).c_str());
    }
    bool FreeSample(int id) override { return SFX_FreeSample(id); }
    // x is scaled by 512 into the sound's horizontal position, e.g. x = 0.5 plays at 256.
    int PlaySample(int id, float x, float volume) override {
        const float at[2] = {512.0f * x, 0.0f};
        return SFX_PlaySampleAt(id, at, volume);
    }
    int LoadTune(const char* file) override {
        if (!file) return -1;
        return SFX_LoadTune((std::string("mods\\") + file).c_str());
    }
    bool FreeTune(int id) override { return SFX_FreeTune(id); }
    void PlayTune(int id) override { SFX_PlayTune(id); }
    void StopTune(int id) override { SFX_MuteTune(id); }
    // Escape belongs to the program.
    bool IsInputDown(int code) override { return code != kEscapeCode && g_engine->IsInputCodeDown(code); }
    // The two cursor axes come from the program's own cursor globals, and every other axis comes
    // from the engine.
    float GetInputAxis(int code) override {
        if (code == VMOD_AXIS_CURSOR_X) return g_cursorX;
        if (code == VMOD_AXIS_CURSOR_Y) return g_cursorY;
        return g_engine->GetInputAxis(code);
    }
    int GetChar() override { return g_engine->GetChar(); }
    const char* GetKeyName(int code) override { return INPUT_GetKeyName(code); }
    // Only "options" has an effect; any other name is ignored.
    void OpenScreen(const char* name) override {
        if (name && strcmp(name, "options") == 0) MENU_RequestState(STATE_OPTIONS);
    }
};

// The single host object: VMOD_GetHost returns it and VMOD_LoadMod hands it to each loaded mod.
ModHost s_host;

// The host reaches a mod's object only through the table its first word
// points to, which is all a mod written in C has: no C++ type information
// for the sanitizer's object-type check to find, so that check is off here.
#define VMOD_CALL __attribute__((no_sanitize("vptr")))

// These wrappers are the only places the host calls into a mod object or reads its fields.
VMOD_CALL void ModInit(VMOD_Mod* mod) {
    mod->Init();
}
VMOD_CALL void ModShutdown(VMOD_Mod* mod) {
    mod->Shutdown();
}
VMOD_CALL bool ModFrame(VMOD_Mod* mod, int dtMs) {
    return mod->Frame(dtMs);
}
VMOD_CALL bool ModShowsCursor(VMOD_Mod* mod) {
    // Any non-zero value counts as wanting the cursor.
    return mod->showGameCursor != 0;
}
VMOD_CALL void ModSetHost(VMOD_Mod* mod, VMOD_HostApi* host) {
    mod->host = host;
}

// For each of the two players, control k takes binding kControlBinding[k], e.g. control 5 takes
// binding 7, so bindings 5 and 6 never reach a mod; it runs at launch, so later rebinding is not
// seen.
void CopyBindings() {
    for (int p = 0; p < 2; ++p) {
        // Zeroed, so any entry the config call leaves unwritten reads as 0.
        int32_t b[PLAYER_BINDINGS] = {};
        CFG_GetPlayerBindings(p, b);
        for (int k = 0; k < VMOD_CONTROL_COUNT; ++k)
            s_host.controls[k][p] = b[kControlBinding[k]];
    }
    s_host.levelUpKey = g_config.levelUpKey;
    s_host.reloadKey = g_config.reloadKey;
}

} // namespace

void VMOD_InitHost() {
    s_host.started = 1;
}

VMOD_HostApi* VMOD_GetHost() {
    return &s_host;
}

// An error opening or walking the folder ends the walk quietly and keeps the names found so far; a
// failed regular-file check counts as not a file.
std::vector<std::string> VMOD_ListLibraries() {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(plat::NativePath("mods"), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (EndsWithSo(name) && it->is_regular_file(ec)) names.push_back(name);
    }
    // Sorted so the order does not depend on the folder's listing order.
    std::sort(names.begin(), names.end());
    return names;
}

bool VMOD_AnyModsPresent() {
    return !VMOD_ListLibraries().empty();
}

// The library is opened, its description copied into s_info and the library freed before
// returning; null when it fails to load or lacks VMOD_GetInfo.
VMOD_Info* VMOD_QueryInfo(const char* file) {
    void* lib = OpenModLibrary(file);
    if (!lib) return nullptr;
    auto getInfo = reinterpret_cast<VMOD_GetInfoFn>(plat::GetProcAddress(lib, "VMOD_GetInfo"));
    if (!getInfo) {
        CON_Printf(g_console, "VMOD_GetInfo failed.\n");
        plat::FreeLibrary(lib);
        return nullptr;
    }
    if (!s_infoSet) {
        s_info = VMOD_Info{};
        s_info.version = 1.0f;
        s_info.apiVersion = VMOD_API_VERSION;
        s_infoSet = true;
    }
    const VMOD_Info* info = getInfo();
    // The whole record is copied, so the mod's record must be at least sizeof(VMOD_Info) bytes.
    if (info)
        memcpy(&s_info, info, sizeof(s_info));
    else
        CON_Printf(g_console, "VMOD: bad VMOD_GetInfo function\n");
    plat::FreeLibrary(lib);
    // The name field need not end inside the record.
    CON_Printf(g_console, "VMOD: mod enum '%.*s'\n",
               static_cast<int>(strnlen(s_info.name, sizeof(s_info.name))), s_info.name);
    return &s_info;
}

// The library stays open in s_loadedLib until launch or the next load; a failed load frees only
// its own library and leaves one loaded earlier in place.
VMOD_Mod* VMOD_LoadMod(const char* file) {
    void* lib = OpenModLibrary(file);
    if (!lib) return nullptr;
    auto getMod = reinterpret_cast<VMOD_GetModFn>(plat::GetProcAddress(lib, "VMOD_GetMod"));
    if (!getMod) {
        CON_Printf(g_console, "VMOD: VMOD_GetMod failed.\n");
        plat::FreeLibrary(lib);
        return nullptr;
    }
    VMOD_Mod* mod = getMod();
    if (!mod) {
        CON_Printf(g_console, "VMOD: bad VMOD_GetMod function\n");
        plat::FreeLibrary(lib);
        return nullptr;
    }
    ModSetHost(mod, &s_host);
    // A library loaded earlier but never launched is not kept twice.
    if (s_loadedLib) plat::FreeLibrary(s_loadedLib);
    s_loadedLib = lib;
    CON_Printf(g_console, "VMOD_GetMod ok\n");
    return mod;
}

void VMOD_LaunchMod(VMOD_Mod* mod) {
    // Does nothing unless a library is waiting from VMOD_LoadMod; Init is not called here but left
    // to the next VMOD_RunFrame.
    if (!mod || !s_loadedLib) return;
    s_mod = mod;
    s_modLib = s_loadedLib;
    s_loadedLib = nullptr;
    MENU_RequestState(STATE_MOD_RUNNING);
    CopyBindings();
}

VMOD_Mod* VMOD_LaunchedMod() {
    return s_mod;
}

bool VMOD_RunFrame() {
    if (!s_mod) {
        MENU_RequestState(STATE_MODS_MENU);
        return false;
    }
    // Init takes a frame of its own: the call that runs Init does not run Frame.
    if (g_gameState == STATE_MOD_RUNNING && s_initPending) {
        s_initPending = false;
        // Kept false through the Init frame, so the cursor check below stays false until Frame has
        // returned true once.
        g_modRunning = false;
        ModInit(s_mod);
    } else if (ModFrame(s_mod, g_frameMs)) {
        g_modRunning = true;
    } else {
        g_modRunning = false;
        // Shutdown runs before the library is freed, because the mod's code lives in that library.
        ModShutdown(s_mod);
        s_mod = nullptr;
        plat::FreeLibrary(s_modLib);
        s_modLib = nullptr;
        s_initPending = true;
        MENU_RequestState(STATE_MODS_MENU);
    }
    return true;
}

bool VMOD_ShowsGameCursor() {
    // True only after the mod's latest Frame returned true and while it sets showGameCursor.
    return s_mod && g_modRunning && ModShowsCursor(s_mod);
}

// Shutdown is not called on a launched mod; both libraries are freed and every field is put back
// as at program start.
void VMOD_ResetHost() {
    if (s_mod) s_mod = nullptr;
    plat::FreeLibrary(s_modLib);
    plat::FreeLibrary(s_loadedLib);
    s_modLib = s_loadedLib = nullptr;
    s_initPending = true;
    s_inBatch = false;
    s_infoSet = false;
    s_info = VMOD_Info{};
    g_modRunning = false;
    s_host.levelUpKey = s_host.reloadKey = 0;
    for (auto& c : s_host.controls)
        c[0] = c[1] = 0;
}
