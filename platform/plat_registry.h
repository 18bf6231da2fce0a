// A small per-user value store standing in for the system registry: one
// folder per key under the user's configuration folder
// ($XDG_CONFIG_HOME/torvash/registry, else ~/.config/torvash/registry),
// one 4-byte little-endian file per DWORD value.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// Opens or creates a key such as "Software\\Maker\\Product"; false when the
// folder cannot be made. The key is the folder path.
bool RegCreateKey(const char* keyPath, std::string* key);
bool RegReadDword(const std::string& key, const char* name, uint32_t* value);
bool RegWriteDword(const std::string& key, const char* name, uint32_t value);

} // namespace plat
