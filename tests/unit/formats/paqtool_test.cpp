/*
 * Runs the built paqtool binary through a shell and checks pack, list and extract end to end in a
 * temporary directory. Packing must give exactly the PAQ format's bytes, with subdirectories
 * joined by backslashes. Listing prints size and name per entry, and extract looks names up
 * exactly. Exit status 1 reports a damaged archive and 2 a missing argument.
 */
#include <gtest/gtest.h>

#include "formats/paq.h"
#include "platform/plat_fs.h"
#include "support/temp_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// The arguments go to the shell as they are, so callers single-quote the paths. stderr is merged
// into the captured text. The result is the exit status, or −1 if popen failed or the process did
// not exit normally.
int RunTool(const std::string& args, std::string* out = nullptr) {
    std::string cmd = std::string("'") + TORVASH_BIN_DIR + "/paqtool' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[256];
    std::string text;
    while (fgets(buf, sizeof(buf), p))
        text += buf;
    int rc = pclose(p);
    if (out) *out = text;
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string Slurp(const std::string& path) {
    std::vector<uint8_t> b = testsupport::ReadBytes(path);
    return std::string(b.begin(), b.end());
}

TEST(PaqTool, PacksListsAndExtracts) {
    testsupport::TempDir tmp("paqtool");
    ASSERT_TRUE(tmp.ok());
    std::string dir = tmp.path(), src = tmp / "data";
    ASSERT_EQ(mkdir(src.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((src + "/load").c_str(), 0755), 0);
    ASSERT_TRUE(plat::WriteFileAtomic((src + "/load/smallFnt.dat").c_str(), "abc", 3));
    ASSERT_TRUE(plat::WriteFileAtomic((src + "/top.txt").c_str(), "", 0));
    std::string paq = dir + "/out.paq";

    ASSERT_EQ(RunTool("pack '" + src + "' '" + paq + "'"), 0);
    std::string bytes = Slurp(paq);
    const std::string expect = std::string("paq\0", 4) + std::string("load\\smallFnt.dat\0\3\0\0\0abc", 25) +
                               std::string("top.txt\0\0\0\0\0", 12);
    EXPECT_EQ(bytes, expect);

    std::string listing;
    ASSERT_EQ(RunTool("list '" + paq + "'", &listing), 0);
    // Each line is the size right-aligned in 10 columns, two spaces, then the stored name.
    EXPECT_EQ(listing, "         3  load\\smallFnt.dat\n         0  top.txt\n");

    ASSERT_EQ(RunTool("extract '" + paq + "' 'load\\smallFnt.dat' '" + dir + "/font.dat'"), 0);
    EXPECT_EQ(Slurp(dir + "/font.dat"), "abc");
    // Stored names use backslashes, so a forward-slash name is not found.
    EXPECT_NE(RunTool("extract '" + paq + "' 'load/smallFnt.dat' '" + dir + "/x'"), 0);

    // A damaged archive lists what it can and says so.
    ASSERT_TRUE(plat::WriteFileAtomic(paq.c_str(), bytes.data(), bytes.size() - 1));
    ASSERT_EQ(RunTool("list '" + paq + "'", &listing), 1);
    EXPECT_NE(listing.find("load\\smallFnt.dat"), std::string::npos);
    EXPECT_NE(listing.find("damaged"), std::string::npos);
    // pack with no paths ends with status 2.
    EXPECT_EQ(RunTool("pack"), 2);
}

} // namespace
