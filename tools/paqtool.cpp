// paqtool: packs a folder into a .paq archive, lists one, or extracts an
// entry. Entry names are paths relative to the packed folder with
// backslashes as separators, stored in byte order so archives are
// reproducible.
//
//   paqtool pack FOLDER ARCHIVE
//   paqtool list ARCHIVE
//   paqtool extract ARCHIVE ENTRY OUTPUT
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "formats/paq.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: paqtool pack FOLDER ARCHIVE\n"
                         "       paqtool list ARCHIVE\n"
                         "       paqtool extract ARCHIVE ENTRY OUTPUT\n");
    return 2;
}

// Reads in 64 KiB chunks. Returns false if the file cannot be opened or a read error occurs.
bool ReadFile(const fs::path& path, std::vector<uint8_t>& out) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteFile(const char* path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path, "wb");
    // A short write or a failed close both count as failure, since close flushes buffered data
    // that may not reach the file.
    bool ok = f && std::fwrite(data, 1, size, f) == size;
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "paqtool: cannot write %s\n", path);
    return ok;
}

int Pack(const char* folder, const char* archive) {
    std::error_code ec;
    fs::path root(folder);
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "paqtool: %s is not a folder\n", folder);
        return 1;
    }
    std::vector<std::pair<std::string, fs::path>> files;
    // Walks the tree with an error code instead of exceptions; the loop stops at the first error,
    // which is reported below.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // Only entries that resolve to regular files are packed.
        if (!it->is_regular_file(ec)) continue;
        std::string name = fs::relative(it->path(), root, ec).generic_string();
        // Entry names use backslashes whatever the host separator, e.g. "sub/a.tga" becomes
        // "sub\a.tga".
        std::replace(name.begin(), name.end(), '/', '\\');
        files.emplace_back(name, it->path());
    }
    if (ec) {
        std::fprintf(stderr, "paqtool: cannot read %s: %s\n", folder, ec.message().c_str());
        return 1;
    }
    // Sorting the pairs orders them by name first, which fixes the entry order.
    std::sort(files.begin(), files.end());
    formats::PaqWriter paq;
    std::vector<uint8_t> data;
    for (const auto& [name, path] : files) {
        // The data buffer is reused for every file; ReadFile clears it first.
        if (!ReadFile(path, data) || !paq.Add(name, data.data(), data.size())) {
            std::fprintf(stderr, "paqtool: cannot add %s\n", path.c_str());
            return 1;
        }
    }
    if (!WriteFile(archive, paq.Bytes().data(), paq.Bytes().size())) return 1;
    std::printf("%zu entries, %zu bytes\n", files.size(), paq.Bytes().size());
    return 0;
}

bool LoadArchive(const char* archive, std::vector<uint8_t>& bytes) {
    if (ReadFile(archive, bytes)) return true;
    std::fprintf(stderr, "paqtool: cannot read %s\n", archive);
    return false;
}

int List(const char* archive) {
    std::vector<uint8_t> bytes;
    if (!LoadArchive(archive, bytes)) return 1;
    // Entries begin right after the fixed header, and PaqNextEntry advances offset until it
    // returns false.
    size_t offset = formats::PAQ_HEADER_SIZE;
    formats::PaqEntryView e;
    while (formats::PaqNextEntry(bytes.data(), bytes.size(), &offset, &e))
        std::printf("%10u  %.*s\n", e.size, static_cast<int>(e.name.size()), e.name.data());
    // Stopping before the end of the buffer means an entry could not be parsed.
    if (offset < bytes.size()) {
        std::fprintf(stderr, "paqtool: damaged entry at offset %zu\n", offset);
        return 1;
    }
    return 0;
}

int Extract(const char* archive, const char* entry, const char* output) {
    std::vector<uint8_t> bytes;
    if (!LoadArchive(archive, bytes)) return 1;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // An entry that cannot be found is an error and gives exit code 1.
    if (!formats::PaqFind(bytes.data(), bytes.size(), entry, &data, &size)) {
        std::fprintf(stderr, "paqtool: no entry %s\n", entry);
        return 1;
    }
    return WriteFile(output, data, size) ? 0 : 1;
}

} // namespace

// Exit codes are 0 on success, 1 when an operation fails, and 2 when the command or argument count
// matches no form.
int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "pack") == 0) return Pack(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0) return List(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "extract") == 0) return Extract(argv[2], argv[3], argv[4]);
    return Usage();
}
