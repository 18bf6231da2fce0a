// Dynamic libraries, always opened by explicit path. A ".dll" name maps to ".so".
#pragma once
#include <string>

namespace plat {

std::string MapLibraryName(const char* name);
void* LoadLibrary(const char* path);
void* GetProcAddress(void* lib, const char* symbol);
void FreeLibrary(void* lib);
// Folder of the running executable, with a trailing '/'.
std::string ExecutableDir();

} // namespace plat
