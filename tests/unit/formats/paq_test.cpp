/*
 * Tests the PAQ archive helpers. PaqWriter builds a 4-byte header followed by entries of a
 * NUL-terminated name, a 32-bit little-endian size and the data. PaqFind and PaqNextEntry walk
 * those entries. A lookup matches names byte for byte and the first duplicate wins. An entry that
 * runs past the buffer ends the walk without being returned.
 */
#include <gtest/gtest.h>

#include "formats/paq.h"

#include <string>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

struct Found {
    bool found = false;
    std::string data;
    size_t offset = 0; // of the data in the buffer
};

// Copies the found data and records where it starts, so tests can inspect the bytes that follow
// it.
Found Find(const std::vector<uint8_t>& paq, const char* name) {
    Found f;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    f.found = formats::PaqFind(paq.data(), paq.size(), name, &data, &size);
    if (f.found) {
        f.data.assign(reinterpret_cast<const char*>(data), size);
        f.offset = data - paq.data();
    }
    return f;
}

TEST(Paq, WriterLayoutIsByteExact) {
    formats::PaqWriter w;
    ASSERT_TRUE(w.Add("load\\a.dat", "xyz", 3));
    ASSERT_TRUE(w.Add("", nullptr, 0));
    // For an empty name with no data, the entry is a lone NUL plus a zero size: five zero bytes.
    const std::string expect = std::string("paq\0", 4) + std::string("load\\a.dat\0", 11) +
                               std::string("\3\0\0\0xyz", 7) + std::string("\0\0\0\0\0", 5);
    EXPECT_EQ(w.Bytes(), Bytes(expect));
    // Names containing a NUL are refused, since the stored name ends at its first NUL. The archive
    // is left unchanged.
    EXPECT_FALSE(w.Add(std::string_view("a\0b", 3), "x", 1));
    EXPECT_EQ(w.Bytes().size(), expect.size());
}

TEST(Paq, LookupIsExactAndFirstMatchWins) {
    formats::PaqWriter w;
    ASSERT_TRUE(w.Add("gfx\\Ground.jaz", "first", 5));
    ASSERT_TRUE(w.Add("empty", nullptr, 0));
    ASSERT_TRUE(w.Add("gfx\\Ground.jaz", "second", 6));
    ASSERT_TRUE(w.Add("last", "L", 1));
    const auto& paq = w.Bytes();

    EXPECT_EQ(Find(paq, "gfx\\Ground.jaz").data, "first");
    // Case, slash direction and prefix all matter: only the exact stored name matches.
    EXPECT_FALSE(Find(paq, "gfx\\ground.jaz").found);
    EXPECT_FALSE(Find(paq, "gfx/Ground.jaz").found);
    EXPECT_FALSE(Find(paq, "gfx\\Ground").found);
    EXPECT_FALSE(Find(paq, "").found);
    EXPECT_EQ(Find(paq, "last").data, "L");
    // A zero-size entry is found; its data pointer is the next entry's start.
    Found empty = Find(paq, "empty");
    ASSERT_TRUE(empty.found);
    EXPECT_EQ(empty.data, "");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&paq[empty.offset])), "gfx\\Ground.jaz");

    // The header is not checked; a header-only archive finds nothing.
    auto other = paq;
    other[0] = 'X';
    EXPECT_EQ(Find(other, "last").data, "L");
    EXPECT_FALSE(Find(Bytes(std::string("paq\0", 4)), "last").found);
    EXPECT_FALSE(Find({}, "last").found);
    // A null buffer is refused even with a nonzero size, and the null output pointers are never
    // written.
    EXPECT_FALSE(formats::PaqFind(nullptr, 100, "last", nullptr, nullptr));
}

TEST(Paq, EntriesThatRunPastTheEndEndTheSearch) {
    const std::string head("paq\0", 4);
    // A well-formed entry "a" holding one byte, "A", which every case must still find.
    const std::string ok = std::string("a\0", 2) + std::string("\1\0\0\0A", 5);
    struct Case {
        const char* what;
        std::string tail;
    } cases[] = {
        {"name without its NUL", "b"},
        {"size field cut short", std::string("b\0\1\0", 4)},
        {"data longer than the file", std::string("b\0\5\0\0\0BB", 8)},
        {"size near 4 GiB", std::string("b\0\xff\xff\xff\xff", 6)},
    };
    for (const auto& c : cases) {
        // The last entry claims more bytes than the file holds.
        auto paq = Bytes(head + ok + c.tail);
        EXPECT_EQ(Find(paq, "a").data, "A") << c.what;
        EXPECT_FALSE(Find(paq, "b").found) << c.what;
        size_t offset = 0;
        formats::PaqEntryView e;
        int entries = 0;
        // PaqNextEntry advances offset past each entry. Only the intact first entry may be
        // counted.
        while (formats::PaqNextEntry(paq.data(), paq.size(), &offset, &e))
            ++entries;
        EXPECT_EQ(entries, 1) << c.what;
    }
}

} // namespace
