// Test helper: reaches the engine only as the program does, through the
// library file and its one export.
#pragma once
#include <dlfcn.h>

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

} // namespace testsupport
