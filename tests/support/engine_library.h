// Test helper: reaches the engine only as the program does, through the
// library file and its one export.
#pragma once
#include <dlfcn.h>
#include <stdlib.h>

#include <string>

#include "engine/drusk.h"

namespace testsupport {

// The game folder's engine library.
inline std::string GameEngineLibrary() {
    return std::string(TORVASH_GAME_DIR) + "/drusk.so";
}

// Opens the library at `path` (kept loaded, as the program keeps it) and
// creates the interface object; null with `error` set when either fails.
inline EngineInterface* OpenEngineLibrary(const std::string& path, std::string* error,
                                          void** handle = nullptr) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) *handle = library;
    if (!library) {
        if (error) *error = dlerror();
        return nullptr;
    }
    auto get = reinterpret_cast<DRUSK_GetInterfaceFn>(dlsym(library, "DRUSK__GetInterface"));
    if (!get) {
        if (error) *error = "no DRUSK__GetInterface";
        return nullptr;
    }
    EngineInterface* engine = get();
    if (!engine && error) *error = "DRUSK__GetInterface gave no object";
    return engine;
}

// The game folder's engine on the real display in a window of w x h pixels,
// message boxes answered at once, not yet initialised; null with `error` set
// when the library cannot be opened.
inline EngineInterface* OpenWindowedEngine(int w, int h, std::string* error, void** handle) {
    unsetenv("DRUSK_VIDEO");
    unsetenv("DRUSK_DEVICE_FAULTS");
    unsetenv("DRUSK_TRACE");
    setenv("DRUSK_MSGBOX", "ok", 1);
    EngineInterface* e = OpenEngineLibrary(GameEngineLibrary(), error, handle);
    if (!e) return nullptr;
    e->SetConfigVar(ECFG_WINDOWED, CV_Bool(true));
    e->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(w));
    e->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(h));
    e->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(32));
    return e;
}

} // namespace testsupport
