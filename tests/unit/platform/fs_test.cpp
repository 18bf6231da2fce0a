#include <gtest/gtest.h>

#include "platform/plat_fs.h"
#include "support/run_program.h"

#include <sys/stat.h>

namespace {

class FsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("torvash-fs");
        ASSERT_FALSE(dir.empty());
        ASSERT_EQ(mkdir((dir + "/Music").c_str(), 0755), 0);
        testsupport::WriteFileText(dir + "/Music/Intro.OGG", "tune");
    }
    std::string dir;
};

TEST_F(FsTest, BackslashPathsFindFilesWhateverTheirCase) {
    struct Case {
        std::string path;
        bool found;
    } cases[] = {
        {dir + "\\Music\\Intro.OGG", true},
        {dir + "\\music\\intro.ogg", true},
        {dir + "/MUSIC/intro.ogg", true},
        {dir + "\\music\\outro.ogg", false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data;
        EXPECT_EQ(plat::ReadWholeFile(c.path.c_str(), data), c.found) << c.path;
        if (c.found) {
            EXPECT_EQ(std::string(data.begin(), data.end()), "tune");
        }
    }
}

TEST_F(FsTest, AFolderIsNotAFile) {
    EXPECT_EQ(plat::OpenFile((dir + "/Music").c_str(), "rb"), nullptr);
    std::vector<uint8_t> data;
    EXPECT_FALSE(plat::ReadWholeFile((dir + "\\music").c_str(), data));
}

TEST_F(FsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    std::string path = dir + "/out.bin";
    testsupport::WriteFileText(path, "old contents");
    ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), "new", 3));
    EXPECT_EQ(testsupport::ReadFileText(path), "new");
    EXPECT_FALSE(testsupport::FileExists(path + ".tmp"));
    EXPECT_TRUE(plat::WriteFileAtomic(path.c_str(), nullptr, 0));
    EXPECT_EQ(testsupport::FileSize(path), 0);
    EXPECT_FALSE(plat::WriteFileAtomic((dir + "/no/such/folder/x").c_str(), "x", 1));
}

} // namespace
