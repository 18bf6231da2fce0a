// Test helpers: temporary folders under $TMPDIR (or /tmp) that a passing test
// removes and a failing one keeps, and whole-file reads and writes of bytes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/plat_fs.h"

namespace testsupport {

// Where temporary files go: $TMPDIR when set, otherwise /tmp.
inline std::string TempRoot() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? std::string(dir) : std::string("/tmp");
}

// A new folder TempRoot()/<prefix>XXXXXX; empty when it cannot be made.
inline std::string MakeFreshFolder(const std::string& prefix) {
    std::string tmpl = TempRoot() + "/" + prefix + "XXXXXX";
    return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// Removes `path` and everything in it; files of other owners go too when the
// test runs as root.
inline void RemoveTree(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec) std::fprintf(stderr, "could not remove %s: %s\n", path.c_str(), ec.message().c_str());
}

// In the test programs (test_folders.cpp) this says whether the running test
// has failed; its folders are then kept and their paths printed. Left empty
// where no test framework runs (the fuzz targets).
inline bool (*g_keepFolderOfFailedTest)(const std::string& path) = nullptr;

// Folders a test made without an owner that removes them (MakeTempDir):
// removed when the test passes, kept and printed when it fails. Those made
// outside a test go when the program ends.
inline std::vector<std::string>& FoldersToRemove() {
    static std::vector<std::string> folders;
    return folders;
}

class TempDir {
  public:
    explicit TempDir(const char* prefix = "torvash") : path_(MakeFreshFolder(prefix)) {}
    ~TempDir() {
        if (path_.empty()) return;
        if (g_keepFolderOfFailedTest && g_keepFolderOfFailedTest(path_)) return;
        RemoveTree(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    static const uint8_t none = 0;
    return plat::WriteFileAtomic(path.c_str(), bytes.empty() ? &none : bytes.data(), bytes.size());
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> out;
    plat::ReadWholeFile(path.c_str(), out);
    return out;
}

} // namespace testsupport
