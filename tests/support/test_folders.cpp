// Linked into every test program: the temporary folders a test made go when
// it passes; a failing test keeps them and says where they are.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_files.h"

namespace {

bool KeepIfFailed(const std::string& path) {
    if (!testing::Test::HasFailure()) return false;
    std::fprintf(stderr, "Kept the failed test's folder %s\n", path.c_str());
    return true;
}

class FolderCleaner : public testing::EmptyTestEventListener {
    std::vector<std::string> outsideTests_; // made in a suite's set-up or before any test

    void OnTestStart(const testing::TestInfo&) override { TakeOutsideFolders(); }
    // Runs after the fixture's TearDown and destructor.
    void OnTestEnd(const testing::TestInfo& info) override {
        std::vector<std::string>& folders = testsupport::FoldersToRemove();
        for (const std::string& path : folders) {
            if (info.result()->Failed())
                std::fprintf(stderr, "Kept the failed test's folder %s\n", path.c_str());
            else
                testsupport::RemoveTree(path);
        }
        folders.clear();
    }
    void OnTestProgramEnd(const testing::UnitTest& unit) override {
        TakeOutsideFolders();
        for (const std::string& path : outsideTests_) {
            if (unit.Failed())
                std::fprintf(stderr, "Kept the failed run's folder %s\n", path.c_str());
            else
                testsupport::RemoveTree(path);
        }
    }
    void TakeOutsideFolders() {
        std::vector<std::string>& folders = testsupport::FoldersToRemove();
        outsideTests_.insert(outsideTests_.end(), folders.begin(), folders.end());
        folders.clear();
    }
};

[[maybe_unused]] const bool kRegistered = [] {
    testsupport::g_keepFolderOfFailedTest = KeepIfFailed;
    testing::UnitTest::GetInstance()->listeners().Append(new FolderCleaner);
    return true;
}();

} // namespace
