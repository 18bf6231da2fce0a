// The test programs' main. Each test's standard error (the program's own log,
// message boxes answered by the hooks) is held while it runs and shown only
// when the test fails, so a passing run prints test results alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/temp_files.h"

namespace {

class StderrHolder : public testing::EmptyTestEventListener {
    int saved_ = -1, held_ = -1;

    void OnTestStart(const testing::TestInfo&) override {
        std::fflush(stderr);
        held_ = open(testsupport::TempRoot().c_str(), O_TMPFILE | O_RDWR, 0600);
        if (held_ < 0) { // a file system without nameless files
            std::string name = testsupport::TempRoot() + "/torvash-stderr-XXXXXX";
            held_ = mkstemp(name.data());
            if (held_ >= 0) unlink(name.c_str());
        }
        if (held_ < 0) return; // not held: it goes out as it comes
        saved_ = dup(2);
        dup2(held_, 2);
    }
    // Runs before the result printer's line for the test.
    void OnTestEnd(const testing::TestInfo& info) override {
        if (held_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        if (info.result()->Failed()) {
            char buf[4096];
            lseek(held_, 0, SEEK_SET);
            for (ssize_t n; (n = read(held_, buf, sizeof buf)) > 0;)
                if (write(2, buf, size_t(n)) != n) break;
        }
        close(held_);
        held_ = saved_ = -1;
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new StderrHolder);
    return RUN_ALL_TESTS();
}
