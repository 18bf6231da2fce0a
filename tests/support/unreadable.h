// A file that is there but cannot be read, in a folder this thread may write
// to. Root reads every file, so as root the thread takes an unprivileged
// file-system identity for the scope's life (setfsuid is per thread) and the
// folder is handed to that identity.
#pragma once
#include <string>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

class UnreadableScope {
  public:
    static constexpr uid_t kNobody = 65534;
    UnreadableScope(const std::string& folder, const std::string& file) {
        if (chmod(file.c_str(), 0) != 0) return;
        if (geteuid() == 0) {
            root_ = true;
            if (chown(folder.c_str(), kNobody, kNobody) != 0) return;
            oldFsuid_ = setfsuid(kNobody);
        }
        struct stat st;
        ok_ = stat(file.c_str(), &st) == 0;
        if (FILE* f = fopen(file.c_str(), "rb")) {
            fclose(f);
            ok_ = false; // still readable: the test cannot show anything here
        }
    }
    ~UnreadableScope() {
        if (root_) setfsuid(oldFsuid_);
    }
    UnreadableScope(const UnreadableScope&) = delete;
    UnreadableScope& operator=(const UnreadableScope&) = delete;
    bool ok() const { return ok_; }

  private:
    bool root_ = false;
    bool ok_ = false;
    int oldFsuid_ = 0;
};

} // namespace testsupport
