// The sound archive reader and the loose-file rules.
#include "snd_env.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

using sndtest::SoundEnv;

std::vector<uint8_t> Text(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::string ReadAll(const char* name) {
    unsigned char* data = nullptr;
    int size = -1;
    if (!PAQ_ReadEntry(name, &data, &size)) return "<none>";
    std::string s(reinterpret_cast<char*>(data), size_t(size));
    std::free(data);
    return s;
}

class PaqTest : public SoundEnv {};

TEST_F(PaqTest, ArchiveLookupIgnoresCaseAndTakesTheFirstMatch) {
    formats::PaqWriter w;
    w.Add("ZOMBIE_DIE_01.OGG", "first", 5);
    w.Add("zombie_die_01.ogg", "second", 6);
    w.Add("music\\intro.ogg", "intro", 5);
    Put("sfx.paq", w.Bytes());
    ASSERT_TRUE(PAQ_SetArchive("sfx.paq"));
    EXPECT_TRUE(soundArchiveSet);
    EXPECT_STREQ(soundArchivePath, "sfx.paq");
    EXPECT_EQ(ReadAll("zombie_die_01.ogg"), "first");
    EXPECT_EQ(ReadAll("MUSIC\\Intro.ogg"), "intro");
    int size = 0;
    ASSERT_TRUE(PAQ_OpenEntry("music\\intro.ogg", &size));
    EXPECT_EQ(size, 5);
    char buf[16] = {};
    EXPECT_EQ(PAQ_ReadOpenEntry(buf, 16), 5); // reads stop at the entry's end
    PAQ_CloseEntry();
    // Room in front of the entry's bytes, for the memory file's header words.
    unsigned char* data = nullptr;
    size = 0;
    ASSERT_TRUE(PAQ_ReadEntryWithRoom("Music\\INTRO.ogg", 8, &data, &size));
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data) + 8, 5), "intro");
    std::free(data);
    EXPECT_FALSE(PAQ_ReadEntryWithRoom("nowhere.ogg", 8, &data, &size));
}

// Lookups after the first use what one walk found; an archive written again
// in place is walked again, so its new entries are found and its old gone.
TEST_F(PaqTest, AnArchiveRewrittenInPlaceIsReadAgain) {
    formats::PaqWriter w;
    w.Add("a.ogg", "one", 3);
    w.Add("b.ogg", "two", 3);
    Put("sfx.paq", w.Bytes());
    ASSERT_TRUE(PAQ_SetArchive("sfx.paq"));
    EXPECT_EQ(ReadAll("b.ogg"), "two");
    EXPECT_EQ(ReadAll("a.ogg"), "one");
    formats::PaqWriter again;
    again.Add("c.ogg", "three", 5);
    again.Add("a.ogg", "changed", 7);
    Put("sfx.paq", again.Bytes());
    EXPECT_EQ(ReadAll("a.ogg"), "changed");
    EXPECT_EQ(ReadAll("c.ogg"), "three");
    EXPECT_EQ(ReadAll("b.ogg"), "<none>");
}

TEST_F(PaqTest, MissingEntriesFallBackToLooseFilesUnderTheExactName) {
    formats::PaqWriter w;
    w.Add("in_archive.ogg", "paq", 3);
    Put("sfx.paq", w.Bytes());
    Put("loose.ogg", Text("bare"));
    Put("sfx/loose.ogg", Text("folder"));
    Put("music/tune.ogg", Text("tune"));
    ASSERT_TRUE(PAQ_SetArchive("sfx.paq"));
    EXPECT_EQ(ReadAll("loose.ogg"), "bare"); // the working folder, not sfx\ .
    EXPECT_EQ(ReadAll("music\\tune.ogg"), "tune");
    EXPECT_EQ(ReadAll("nowhere.ogg"), "<none>");
    // Without an archive the caller's path is opened as it stands.
    EXPECT_FALSE(PAQ_SetArchive("missing.paq"));
    EXPECT_FALSE(soundArchiveSet);
    EXPECT_STREQ(soundArchivePath, "");
    EXPECT_EQ(ReadAll("in_archive.ogg"), "<none>");
    EXPECT_EQ(ReadAll("sfx\\loose.ogg"), "folder");
}

TEST_F(PaqTest, DevicesAndPipesAreNeitherArchivesNorLooseFiles) {
    ASSERT_EQ(mkfifo("pipe.paq", 0644), 0);
    ASSERT_EQ(mkfifo("pipe.ogg", 0644), 0);
    // Refused at once: a pipe nobody writes to would block, a device never end.
    for (const char* path : {"/dev/zero", "pipe.paq"}) {
        EXPECT_FALSE(PAQ_SetArchive(path)) << path;
        EXPECT_FALSE(soundArchiveSet);
    }
    for (const char* name : {"/dev/zero", "pipe.ogg"})
        EXPECT_EQ(ReadAll(name), "<none>") << name;
}

TEST_F(PaqTest, BrokenEntriesEndTheWalk) {
    // An entry claiming more data than the file holds, then a name too long
    // for the name buffer: both end the walk and the loose file is read.
    // name "x.ogg", size 1000000 (0x000F4240), four bytes of data
    std::string raw("paq\0x.ogg\0\x40\x42\x0F\0data", 18);
    std::vector<uint8_t> a(raw.begin(), raw.end());
    Put("big.paq", a);
    Put("x.ogg", Text("loose"));
    ASSERT_TRUE(PAQ_SetArchive("big.paq"));
    EXPECT_EQ(ReadAll("x.ogg"), "loose");

    // A name of 511 characters still fits; a longer one ends the walk.
    for (auto [length, expected] : {std::pair{600, "loose"}, std::pair{511, "paq"}}) {
        formats::PaqWriter w;
        w.Add(std::string(size_t(length), 'n'), "long", 4);
        w.Add("x.ogg", "paq", 3);
        Put("long.paq", w.Bytes());
        ASSERT_TRUE(PAQ_SetArchive("long.paq"));
        EXPECT_EQ(ReadAll("x.ogg"), expected) << length;
    }
}

} // namespace
