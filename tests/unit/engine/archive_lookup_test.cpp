/*
 * Checks that setting the resource archive path config variable loads, replaces and unloads the
 * archive, and that PAQ_FindEntry and PAQ_GetEntrySize always answer from the current archive. The
 * helpers write real archive files into the test temp directory with PaqWriter. The fixture resets
 * config and archive state before and after each test, so an archive loaded in one test is gone in
 * the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "engine/drusk.h"
#include "engine/eng_archive.h"
#include "engine/eng_config.h"
#include "formats/paq.h"
#include "platform/plat_fs.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Stores each entry's text without its terminating zero. The file name is prefixed with the
// process id so concurrent runs write different files. The caller removes the returned path.
std::string WritePaq(const char* file, std::initializer_list<std::pair<const char*, const char*>> entries) {
    formats::PaqWriter w;
    for (auto& e : entries)
        EXPECT_TRUE(w.Add(e.first, e.second, std::strlen(e.second)));
    std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + file;
    EXPECT_TRUE(plat::WriteFileAtomic(path.c_str(), w.Bytes().data(), w.Bytes().size()));
    return path;
}

void SetArchive(const std::string& path) {
    ConfigValue v{};
    // The path goes in the value's ptr field and x is left zero. The const_cast only satisfies the
    // field's pointer type.
    v.ptr = const_cast<char*>(path.c_str());
    drusk::SetConfigVar(ECFG_RESOURCE_ARCHIVE, v);
}

std::string Entry(const char* name) {
    const uint8_t* data = drusk::PAQ_FindEntry(name);
    return data ? std::string(reinterpret_cast<const char*>(data), drusk::PAQ_GetEntrySize(name)) : "<none>";
}

class ArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        drusk::ResetConfig();
        drusk::ResetArchiveState();
    }
    void TearDown() override { drusk::ResetArchiveState(); }
};

TEST_F(ArchiveTest, LoadReplaceAndUnloadThroughTheConfigVariable) {
    std::string first = WritePaq("first.paq", {{"load\\smallFnt.dat", "widths"}, {"only\\first", "1"}});
    std::string second = WritePaq("second.paq", {{"load\\smallFnt.dat", "other"}});

    SetArchive(first);
    EXPECT_TRUE(drusk::GetConfigVar(ECFG_RESOURCE_ARCHIVE).x.b);
    EXPECT_TRUE(drusk::ArchiveLoaded());
    EXPECT_EQ(Entry("load\\smallFnt.dat"), "widths");
    // Lookups are case-sensitive, so the capitalised name misses.
    EXPECT_EQ(Entry("Load\\smallFnt.dat"), "<none>");
    EXPECT_EQ(drusk::PAQ_GetEntrySize("only\\first"), 1u);

    SetArchive(second); // replaces the first
    EXPECT_EQ(Entry("load\\smallFnt.dat"), "other");
    EXPECT_EQ(Entry("only\\first"), "<none>");
    // A name the current archive lacks reports size zero as well as no data.
    EXPECT_EQ(drusk::PAQ_GetEntrySize("only\\first"), 0u);

    SetArchive(""); // an empty path unloads
    EXPECT_FALSE(drusk::GetConfigVar(ECFG_RESOURCE_ARCHIVE).x.b);
    EXPECT_FALSE(drusk::ArchiveLoaded());
    EXPECT_EQ(Entry("load\\smallFnt.dat"), "<none>");

    SetArchive(first);
    // A failed load after a good one does not keep the old archive; nothing stays loaded.
    SetArchive(testing::TempDir() + std::to_string(getpid()) + "_" + "missing.paq"); // a missing file leaves nothing loaded
    EXPECT_FALSE(drusk::GetConfigVar(ECFG_RESOURCE_ARCHIVE).x.b);
    EXPECT_EQ(Entry("load\\smallFnt.dat"), "<none>");
    std::remove(first.c_str());
    std::remove(second.c_str());
}

TEST_F(ArchiveTest, EmptyAndHeaderOnlyFilesFindNothing) {
    for (const char* bytes : {"", "paq"}) {
        std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + "tiny.paq";
        // The "paq" case also writes its terminating zero, giving four bytes, while the empty case
        // writes none. Both files must load successfully yet contain no entries.
        ASSERT_TRUE(plat::WriteFileAtomic(path.c_str(), bytes, std::strlen(bytes) + (bytes[0] ? 1 : 0)));
        EXPECT_TRUE(drusk::ArchiveLoad(path.c_str()));
        EXPECT_EQ(Entry(""), "<none>");
        EXPECT_EQ(Entry("paq"), "<none>");
        std::remove(path.c_str());
    }
}

} // namespace
