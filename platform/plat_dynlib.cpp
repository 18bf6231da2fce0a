/*
 * Loads shared libraries by explicit path and finds the running program's folder. LoadLibrary
 * passes the name through MapLibraryName, which converts it with NativePath and swaps a .dll
 * ending for .so. GetProcAddress and FreeLibrary take the handle it returns and accept null.
 */
#include "plat_dynlib.h"
#include "plat_fs.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace plat {

std::string MapLibraryName(const char* name) {
    std::string s = NativePath(name ? name : "");
    if (s.size() >= 4) {
        std::string ext = s.substr(s.size() - 4);
        // Only the last four characters are lowered for the test, so "Game.DLL" becomes "Game.so"
        // and the stem keeps its case.
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext == ".dll") s = s.substr(0, s.size() - 4) + ".so";
    }
    return s;
}

void* LoadLibrary(const char* path) {
    std::string p = MapLibraryName(path);
    if (p.empty()) return nullptr;
    // Never a bare name: that would search the system's library path.
    if (p.find('/') == std::string::npos) p = "./" + p;
    return dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(void* lib, const char* symbol) { return lib ? dlsym(lib, symbol) : nullptr; }

void FreeLibrary(void* lib) {
    if (lib) dlclose(lib);
}

std::string ExecutableDir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return "./";
    buf[n] = 0;
    std::string s(buf);
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string("./") : s.substr(0, slash + 1);
}

} // namespace plat
