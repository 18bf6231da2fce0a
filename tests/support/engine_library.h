// Test helper: reaches the engine only as the program does, through the
// library file and its one export.
#pragma once
#include <dlfcn.h>

#include <cstdlib>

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

// Opens the game folder's engine for a windowed device of the given size
// (real video, no injected faults or trace, message boxes answered "ok");
// Init is left to the caller.
inline EngineInterface* OpenWindowedEngine(int width, int height, std::string* error,
                                           void** handle = nullptr) {
    unsetenv("DRUSK_VIDEO");
    unsetenv("DRUSK_DEVICE_FAULTS");
    unsetenv("DRUSK_TRACE");
    setenv("DRUSK_MSGBOX", "ok", 1);
    EngineInterface* e = OpenEngineLibrary(GameEngineLibrary(), error, handle);
    if (!e) return nullptr;
    e->SetConfigVar(ECFG_WINDOWED, CV_Bool(true));
    e->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(width));
    e->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(height));
    e->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(32));
    return e;
}

// The same, started; null with `error` set when the start fails.
inline EngineInterface* StartWindowedEngine(int width, int height, std::string* error, void** handle = nullptr) {
    EngineInterface* e = OpenWindowedEngine(width, height, error, handle);
    if (!e) return nullptr;
    if (!e->Init()) {
        if (error) *error = e->GetLastErrorMessage();
        e->Release();
        return nullptr;
    }
    return e;
}

} // namespace testsupport
