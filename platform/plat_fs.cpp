/*
 * Maps program paths to host paths and opens, reads and writes files through them. NativePath
 * turns backslashes into slashes. When the exact path is missing, it rebuilds the path one
 * component at a time from case-insensitive folder matches, and each public function sends its
 * path through it. ReadWholeFile builds on OpenRegularFile, and WriteFileAtomic writes a fresh
 * temporary file that it renames over the target.
 */
#include "plat_fs.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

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
    // Runs once past the last slash, so the final component is matched too; "data\\Maps\\x.bin" is
    // handled as "data", "Maps", "x.bin".
    while (pos <= s.size()) {
        size_t next = s.find('/', pos);
        if (next == std::string::npos) next = s.size();
        std::string comp = s.substr(pos, next - pos);
        if (!comp.empty()) {
            std::string candidate = out + comp;
            // Dot components are kept as written. A component with no match, or one in a folder
            // that cannot be opened, is kept unchanged, so the result may still not exist.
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

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    FILE* f = OpenRegularFile(path);
    if (!f) return false;
    bool ok = true;
    uint8_t buf[65536];
    for (;;) {
        size_t n = fread(buf, 1, sizeof(buf), f);
        // The file may grow while it is read: the limit holds for what is read.
        if (n > maxBytes - out.size()) {
            ok = false;
            break;
        }
        try {
            out.insert(out.end(), buf, buf + n);
        } catch (const std::bad_alloc&) {
            ok = false;
            break;
        }
        if (n < sizeof(buf)) {
            ok = !ferror(f);
            break;
        }
    }
    fclose(f);
    if (!ok) out.clear();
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

FILE* OpenRegularFile(const char* path) {
    if (!path) {
        errno = ENOENT;
        return nullptr;
    }
    // Non-blocking, so that opening a pipe does not wait for a writer.
    int fd = open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    // Open failures leave errno as open set it, so ENOENT or ENOTDIR reach the caller only when
    // nothing is there.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL; // there, but no regular file
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    // Blocking mode is restored once the file is known to be regular, so later reads wait as
    // usual. If fcntl fails, the descriptor stays non-blocking.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

bool FileExists(const char* path) {
    return path && Exists(NativePath(path));
}

bool WriteFileAtomic(const char* path, const void* data, size_t size) {
    if (!path) return false;
    std::string target = NativePath(path);
    std::string tmp = target + ".tmp";
    // A file or link left at the temporary name is removed, never written
    // through: the temporary must be new.
    if (unlink(tmp.c_str()) != 0 && errno != ENOENT) return false;
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(tmp.c_str());
        return false;
    }
    // Each later step runs even after an earlier failure, so fclose always releases the stream. An
    // empty write needs no data pointer.
    bool ok = size == 0 || (data && fwrite(data, 1, size, f) == size);
    ok = (fflush(f) == 0) && ok;
    ok = (fclose(f) == 0) && ok;
    // On any failure the temporary is removed and the target keeps its old contents.
    if (!ok || rename(tmp.c_str(), target.c_str()) != 0) {
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace plat
