// The mod host: lists, describes, loads and drives mods from the folder
// "mods" under the working directory.
#pragma once
#include <string>
#include <vector>

#include "core/modapi.h"

// Program start: the host object's table.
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
// The mod's part of the mod state's frame (which runs in any state while a
// mod runs): starts the launched mod, runs its frame or ends it. Without a
// launched mod it asks for the mods menu and returns false.
bool VMOD_RunFrame();
// Whether the running mod wants the menu cursor drawn over its frame.
bool VMOD_ShowsGameCursor();
// The launched mod, or null.
VMOD_Mod* VMOD_LaunchedMod();

// Tests: frees any loaded library and makes the host as at program start.
void VMOD_ResetHost();
