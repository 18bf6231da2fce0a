// The settings file velkar.cfg: the in-memory record, the path join used for
// the program's files, and the load and save that move settings between the
// record, the engine and the players' bindings.
#pragma once
#include "formats/config_block.h"

#include <cstdint>
#include <string>

constexpr int PLAYER_BINDINGS = 13; // bindings held by each Player record

// The settings record; starts with the defaults.
extern ConfigBlock g_config;

// Storage of other modules that the settings fill and read: each player's
// bindings, the name of the current score record and the length counter of
// the name-entry field. Their owners point them here; null targets are skipped.
struct ConfigLinks {
    int32_t* playerBindings[2]; // PLAYER_BINDINGS each
    char* playerName;           // CONFIG_PLAYER_NAME bytes
    int32_t* playerNameLength;
};
extern ConfigLinks g_configLinks;

// "%s\%s" of the base path and the name; the caller's own copy.
std::string GAME_MakePath(const char* fileName);

// Creates velkar.cfg from the record (lock flag cleared) when it cannot be opened.
void CFG_EnsureFile();
// Reads velkar.cfg into the record and pushes its settings into the engine
// and the players. False when the file is missing or of the wrong size.
bool CFG_Load(bool keepDisplay);
// Pulls the engine's display settings and writes the record. Right after the
// launcher it keeps the lock flag and password found in the file. Always true.
bool CFG_Save(bool afterLauncher);

// The player bindings of one player (0 or 1) in Player order, taken from the
// record's slot of that player.
void CFG_GetPlayerBindings(int player, int32_t bindings[PLAYER_BINDINGS]);

// Back to program start: defaults, empty base path, no links.
void CFG_ResetState();
