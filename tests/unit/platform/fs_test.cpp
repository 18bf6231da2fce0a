/*
 * Checks the platform file layer against a temporary folder that SetUp fills with Music/Intro.OGG
 * holding the four bytes tune. Lookups accept backslash separators and any letter case, but never
 * open a folder as a file. Atomic writes replace the target whole, leave nothing at its .tmp name,
 * remove rather than follow a link at either name, and fail when the folder is missing. Whole-file
 * reads take only regular files and refuse one larger than the given limit.
 */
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
        // The mixed-case stored names let the lookups below differ from them only in case and
        // separator.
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
    // A null buffer with zero length is accepted and leaves an empty file.
    EXPECT_TRUE(plat::WriteFileAtomic(path.c_str(), nullptr, 0));
    EXPECT_EQ(testsupport::FileSize(path), 0);
    EXPECT_FALSE(plat::WriteFileAtomic((dir + "/no/such/folder/x").c_str(), "x", 1));
}

TEST_F(FsTest, AtomicWriteNeverWritesThroughALinkAtTheTemporaryName) {
    // A link planted at the temporary name (velkar.cfg.tmp and the like)
    // pointing at another file: removed, never followed, the other file
    // unchanged; the same for a stale regular temporary.
    std::string victim = dir + "/victim";
    testsupport::WriteFileText(victim, "keep");
    std::string path = dir + "/velkar.cfg";
    ASSERT_EQ(symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), "new", 3));
    EXPECT_EQ(testsupport::ReadFileText(victim), "keep");
    EXPECT_EQ(testsupport::ReadFileText(path), "new");
    struct stat st;
    // lstat failing shows the link itself was removed, not merely left unfollowed.
    EXPECT_NE(lstat((path + ".tmp").c_str(), &st), 0);
    testsupport::WriteFileText(path + ".tmp", "stale and longer");
    // A stale temporary longer than the new data leaves no trailing bytes in the result.
    ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), "2", 1));
    EXPECT_EQ(testsupport::ReadFileText(path), "2");
    // A link at the file's own name is replaced by the file, not followed.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
    ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), "3", 1));
    EXPECT_EQ(testsupport::ReadFileText(victim), "keep");
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    // The link has been replaced by a regular file, so the write never reached the victim.
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(FsTest, WholeFileReadsTakeRegularFilesUpToTheirLimitOnly) {
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0644), 0);
    std::vector<uint8_t> data;
    // /dev/zero never ends and opening a FIFO for reading would wait for a writer; neither is a
    // regular file, so both calls refuse them.
    for (std::string path : {std::string("/dev/zero"), dir + "/pipe"}) {
        EXPECT_FALSE(plat::ReadWholeFile(path.c_str(), data)) << path;
        EXPECT_EQ(plat::OpenRegularFile(path.c_str()), nullptr) << path;
    }
    std::string file = dir + "/Music/Intro.OGG";
    // The file is 4 bytes: a limit of 4 is enough, while 3 is refused and leaves data empty.
    EXPECT_TRUE(plat::ReadWholeFile(file.c_str(), data, 4));
    EXPECT_FALSE(plat::ReadWholeFile(file.c_str(), data, 3));
    EXPECT_TRUE(data.empty());
}

} // namespace
