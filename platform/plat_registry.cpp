/*
 * Keeps DWORD values as small files. A key is a folder under the user's configuration folder, made
 * with its parents by RegCreateKey, and each value is a 4-byte little-endian file inside it. The
 * read and write calls take the folder path RegCreateKey returned.
 */
#include "plat_registry.h"
#include "plat_fs.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace plat {

namespace {
std::string Root() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0]) return std::string(xdg) + "/torvash/registry";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.config/torvash/registry";
}

bool MakeDirs(const std::string& path) {
    // Makes each prefix ending at a slash, then the whole path, so "/a/b" makes "/a" then "/a/b".
    // Starting at 1 skips the empty prefix, and existing folders count as made.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// Key and value names come from the program only; still, keep them inside the store.
bool SafeName(const std::string& s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '/' || s[i] == '\0') return false;
        // Rejects a dot at the start or right after a backslash, so no key part begins with a dot.
        if (s[i] == '.' && (i == 0 || s[i - 1] == '\\')) return false;
    }
    return true;
}
} // namespace

bool RegCreateKey(const char* keyPath, std::string* key) {
    if (!keyPath || !SafeName(keyPath)) return false;
    std::string rel = keyPath;
    for (char& c : rel)
        if (c == '\\') c = '/';
    std::string dir = Root() + "/" + rel;
    if (!MakeDirs(dir)) return false;
    if (key) *key = dir;
    return true;
}

bool RegReadDword(const std::string& key, const char* name, uint32_t* value) {
    if (key.empty() || !name || !SafeName(name) || std::string(name).find('\\') != std::string::npos)
        return false;
    FILE* f = fopen((key + "/" + name).c_str(), "rb");
    if (!f) return false;
    unsigned char b[4];
    bool ok = fread(b, 1, 4, f) == 4;
    fclose(f);
    if (!ok) return false;
    // The top byte is widened before shifting so the result stays unsigned, and bytes 01 02 00 00
    // read as 513. A short file returns false with *value untouched.
    if (value) *value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool RegWriteDword(const std::string& key, const char* name, uint32_t value) {
    if (key.empty() || !name || !SafeName(name) || std::string(name).find('\\') != std::string::npos)
        return false;
    unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                          static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return WriteFileAtomic((key + "/" + name).c_str(), b, 4);
}

} // namespace plat
