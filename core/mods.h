// The mod host: lists, describes, loads and drives mods from the folder
// "mods" under the working directory.
#pragma once
#include <string>
#include <vector>

#include "core/modapi.h"

// Program start: the host object's table, the state frame and the hooks the
// menus ask about.
void VMOD_InitHost();
VMOD_HostApi* VMOD_GetHost();
// True when the folder holds at least one mod library.
bool VMOD_AnyModsPresent();
// The mod libraries' file names, sorted.
std::vector<std::string> VMOD_ListLibraries();
// Loads the library only to copy its description; null when that fails.
VMOD_Info* VMOD_QueryInfo(const char* file);
// Loads the library and returns its mod, host set; null when that fails.
VMOD_Mod* VMOD_LoadMod(const char* file);
// Makes the mod just loaded the running one and switches to its state.
void VMOD_LaunchMod(VMOD_Mod* mod);
// The frame of the mod state (and of any state while a mod runs).
void VMOD_RunFrame();
// The launched mod, or null.
VMOD_Mod* VMOD_LaunchedMod();

// Tests: frees any loaded library and makes the host as at program start.
void VMOD_ResetHost();
