#include "plat_fs.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {
bool Exists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}
} // namespace

std::string NativePath(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    if (s.empty() || Exists(s)) return s;
    // Walk the components, matching each one case-insensitively.
    std::string out;
    size_t pos = 0;
    if (s[0] == '/') {
        out = "/";
        pos = 1;
    }
    while (pos <= s.size()) {
        size_t next = s.find('/', pos);
        if (next == std::string::npos) next = s.size();
        std::string comp = s.substr(pos, next - pos);
        if (!comp.empty()) {
            std::string candidate = out + comp;
            if (!Exists(candidate) && comp != "." && comp != "..") {
                DIR* d = opendir(out.empty() ? "." : out.c_str());
                if (d) {
                    while (dirent* e = readdir(d)) {
                        if (strcasecmp(e->d_name, comp.c_str()) == 0) {
                            candidate = out + e->d_name;
                            break;
                        }
                    }
                    closedir(d);
                }
            }
            out = candidate;
        }
        if (next < s.size()) out += '/';
        pos = next + 1;
    }
    return out;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    FILE* f = OpenFile(path, "rb");
    if (!f) return false;
    bool ok = true;
    uint8_t buf[65536];
    for (;;) {
        size_t n = fread(buf, 1, sizeof(buf), f);
        out.insert(out.end(), buf, buf + n);
        if (n < sizeof(buf)) {
            ok = !ferror(f);
            break;
        }
    }
    fclose(f);
    return ok;
}

FILE* OpenFile(const char* path, const char* mode) {
    if (!path) return nullptr;
    FILE* f = fopen(NativePath(path).c_str(), mode);
    // A folder opens for reading here; it is no file.
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        fclose(f);
        return nullptr;
    }
    return f;
}

bool FileExists(const char* path) {
    return path && Exists(NativePath(path));
}

bool WriteFileAtomic(const char* path, const void* data, size_t size) {
    if (!path) return false;
    std::string target = NativePath(path);
    std::string tmp = target + ".tmp";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || (data && fwrite(data, 1, size, f) == size);
    ok = (fflush(f) == 0) && ok;
    ok = (fclose(f) == 0) && ok;
    if (!ok || rename(tmp.c_str(), target.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace plat
