// Test helpers: a temporary folder removed with its contents, and whole-file
// reads and writes of bytes.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/plat_fs.h"

namespace testsupport {

class TempDir {
  public:
    explicit TempDir(const char* prefix = "torvash") {
        std::string tmpl = std::string("/tmp/") + prefix + "XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~TempDir() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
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
