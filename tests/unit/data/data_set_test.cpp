// The placeholder data set: every texture, sample and tune the program loads
// is there, in the format and layout its loaders and drawing code expect,
// and the builder never replaces files it did not make.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/snd_ogg.h"
#include "core/snd_paq.h"
#include "engine/eng_jaz.h"
#include "formats/asset_names.h"
#include "formats/paq.h"
#include "platform/plat_image.h"
#include "support/temp_files.h"
#include "tools/datagen/dataset.h"

namespace {

namespace fs = std::filesystem;
using datagen::Bytes;

const char kFontDir[] = "/usr/share/fonts/truetype/dejavu";

class DataSetTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir("torvash_data");
        set_ = new datagen::DataSet;
        built_ = datagen::BuildDataSet(*set_, kFontDir) &&
                 datagen::WriteDataSet(*set_, dir_->path(), "test", nullptr);
        if (built_) velkar_ = testsupport::ReadBytes(*dir_ / "velkar.paq");
    }
    static void TearDownTestSuite() {
        PAQ_Reset();
        delete set_;
        delete dir_;
    }
    void SetUp() override { ASSERT_TRUE(built_) << "the data set could not be built"; }

    // A texture entry of velkar.paq, found the way the engine finds it.
    static bool Texture(const char* path, plat::Image& img) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        if (!formats::PaqFind(velkar_.data(), velkar_.size(), path, &data, &size)) return false;
        const size_t n = std::strlen(path);
        if (n > 4 && std::strcmp(path + n - 3, "jaz") == 0) {
            std::vector<uint8_t> tga;
            int w = 0, h = 0;
            if (!drusk::JAZ_Decode(data, size, tga, &w, &h)) return false;
            return plat::ImageDecode(tga.data(), tga.size(), img) && img.width == w && img.height == h;
        }
        return plat::ImageDecode(data, size, img);
    }

    static inline testsupport::TempDir* dir_ = nullptr;
    static inline datagen::DataSet* set_ = nullptr;
    static inline bool built_ = false;
    static inline std::vector<uint8_t> velkar_;
};

// Pixels with some alpha in a rectangle of an image.
int Ink(const plat::Image& img, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += (img.argb[size_t(y) * img.width + x] >> 24) > 8;
    return n;
}

// Mean difference of two equal rectangles of an image.
double CellDifference(const plat::Image& img, int cellA, int cellB, int grid) {
    const int cw = img.width / grid, ch = img.height / grid;
    double total = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const uint32_t a =
                img.argb[size_t((cellA / grid) * ch + y) * img.width + (cellA % grid) * cw + x];
            const uint32_t b =
                img.argb[size_t((cellB / grid) * ch + y) * img.width + (cellB % grid) * cw + x];
            for (int s = 0; s < 32; s += 8)
                total += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
        }
    return total / (cw * ch * 4);
}

TEST_F(DataSetTest, EveryTextureIsInTheArchiveAndDecodes) {
    for (size_t i = 0; i < formats::kTextureAssetCount; ++i) {
        const char* path = formats::kTextureAssets[i].path;
        plat::Image img;
        EXPECT_TRUE(Texture(path, img)) << path;
        EXPECT_GT(Ink(img, 0, 0, img.width, img.height), 0) << path << " is empty";
    }
    const uint8_t* widths = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(formats::PaqFind(velkar_.data(), velkar_.size(), formats::kSmallFontWidths, &widths, &size));
    EXPECT_EQ(size, 256u);
}

TEST_F(DataSetTest, TexturesHaveTheSizesTheDrawingCodeAssumes) {
    // Sizes follow the grids and pixel rectangles the drawing code reads.
    const struct {
        const char* path;
        int w, h;
    } sizes[] = {
        {"load\\smallWhite.tga", 256, 256},    {"game\\trooper.jaz", 512, 512},
        {"game\\zombie.jaz", 512, 512},        {"game\\lizard.jaz", 512, 512},
        {"game\\alien.jaz", 512, 512},         {"game\\spider_sp1.jaz", 512, 512},
        {"game\\spider_sp2.jaz", 512, 512},    {"game\\bodyset.jaz", 256, 256},
        {"game\\particles.jaz", 256, 256},     {"game\\bonuses.jaz", 128, 128},
        {"ui\\ui_wicons.jaz", 256, 256},       {"ui\\ui_button_82x32.jaz", 82, 32},
        {"ui\\ui_button_145x32.jaz", 145, 32}, {"ui\\ui_itemTexts.jaz", 128, 256},
        {"ui\\ui_signVelkar.jaz", 512, 128},   {"ui\\ui_menuItem.jaz", 512, 64},
        {"ui\\ui_menuPanel.jaz", 512, 256},    {"ui\\ui_gameTop.jaz", 512, 64},
        {"ter\\fb_q1.jpg", 256, 256},          {"ter\\ter_q1_base.jaz", 128, 128},
    };
    for (const auto& s : sizes) {
        plat::Image img;
        ASSERT_TRUE(Texture(s.path, img)) << s.path;
        EXPECT_EQ(img.width, s.w) << s.path;
        EXPECT_EQ(img.height, s.h) << s.path;
    }
}

TEST_F(DataSetTest, SpritesThatOverlapOtherArtAreCutOutWithAlpha) {
    // Sprites drawn over the world need clear backgrounds; images drawn
    // additively (the muzzle flash) or as whole screens do not.
    for (const char* path :
         {"load\\arrow.tga", "load\\bullet16.tga", "game\\zombie.jaz", "game\\bonuses.jaz",
          "ui\\ui_cursor.jaz", "ui\\ui_aim.jaz", "ter\\ter_q2_base.jaz", "load\\smallWhite.tga"}) {
        plat::Image img;
        ASSERT_TRUE(Texture(path, img)) << path;
        EXPECT_EQ(img.argb[0] >> 24, 0u) << path << ": corner not clear";
    }
    // Terrain tiles fade towards their rims and are solid in the middle.
    plat::Image tile;
    ASSERT_TRUE(Texture("ter\\ter_q1_base.jaz", tile));
    EXPECT_GT(tile.argb[64 * 128 + 64] >> 24, 200u);
}

TEST_F(DataSetTest, SmallFontWidthsAreTheGlyphsTrueWidths) {
    plat::Image img;
    ASSERT_TRUE(Texture("load\\smallWhite.tga", img));
    const uint8_t* widths = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(formats::PaqFind(velkar_.data(), velkar_.size(), formats::kSmallFontWidths, &widths, &size));
    for (int c = 0; c < 256; ++c) {
        const int cx = (c % 16) * 16, cy = (c / 16) * 16, w = widths[c];
        EXPECT_LE(w, 16) << c;
        // The engine draws w pixels from the cell's left edge: no ink past them.
        EXPECT_EQ(Ink(img, cx + w, cy, 16 - w, 16), 0) << "glyph " << c << " is wider than " << w;
        if (c < 32 || c == 127) {
            EXPECT_EQ(w, 0) << c;
        }
        if (c > 32 && c < 127) {
            EXPECT_GT(Ink(img, cx, cy, w, 16), 0) << "glyph " << c << " has no ink";
            EXPECT_GE(w, 2) << c;
        }
    }
    EXPECT_GT(widths[' '], 0);
    EXPECT_GT(widths['W'], widths['i']); // proportional
}

// The screens put fixed labels at fixed distances before a value, a link, a
// slider or the next column: in the small font each label must end a few
// pixels before that. Rooms are the distances the screens use.
TEST_F(DataSetTest, SmallFontFitsTheScreensFixedLabels) {
    const uint8_t* widths = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(formats::PaqFind(velkar_.data(), velkar_.size(), formats::kSmallFontWidths, &widths, &size));
    ASSERT_GE(size, 256u);
    const struct {
        int room;
        std::vector<const char*> labels;
    } screens[] = {
        // Quest results: the values at x + 132.
        {132, {"Base Time:", "Life Bonus:", "Unpicked Perk Bonus:", "Final Time:"}},
        // Controls: the links at x + 128; key info: the values at x + 128.
        {128,
         {"Torso left:", "Torso right:", "Aim Up/Down Axis:", "Aim Left/Right Axis:", "Fire:", "Move Up:",
          "Move Down:", "Move Left:", "Move Right:", "Forward:", "Backwards:", "Turn left:", "Turn right:",
          "Move to cursor:", "Up/Down Axis:", "Left/Right Axis:", "Level Up:", "Reload:"}},
        // Key info: each player's bindings at x + 64.
        {64, {"Up:", "Down:", "Left:", "Right:", "Fire:"}},
        // Options: the sliders 130 px after the labels.
        {130, {"Sound volume:", "Music volume:", "Graphics detail:", "Mouse sensitivity:"}},
        // High scores: the column heads and the filter captions.
        {35, {"Rank"}},
        {56, {"Score"}},
        {128, {"Number of players"}},
        // Quest selection: the quest's number before its name.
        {32, {"4.10", "1.10"}},
    };
    constexpr int kGap = 3;
    for (const auto& screen : screens)
        for (const char* label : screen.labels) {
            int w = 0;
            for (const char* p = label; *p; ++p)
                w += widths[static_cast<uint8_t>(*p)];
            EXPECT_LE(w + kGap, screen.room) << "\"" << label << "\" is " << w << " px wide";
        }
}

TEST_F(DataSetTest, AtlasCellsHoldArtWhereTheGameReadsThem) {
    const struct {
        const char* path;
        int grid;
        std::vector<int> cells;
    } atlases[] = {
        // Zombie and alien: walk 0..31, death 32..47, standing spawner 48..55.
        {"game\\zombie.jaz", 8, {0, 15, 31, 32, 47, 48, 55}},
        {"game\\alien.jaz", 8, {0, 15, 31, 32, 47, 48, 55}},
        // Forwards-and-back walkers: 16 cells each, a second set from 32.
        {"game\\lizard.jaz", 8, {0, 15, 16, 31, 32, 47, 48, 63}},
        {"game\\spider_sp1.jaz", 8, {0, 15, 16, 31, 32, 47, 48, 63}},
        {"game\\spider_sp2.jaz", 8, {0, 15, 16, 31, 32, 47, 48, 63}},
        // Trooper: legs 0..14, torso 16..30, death 32..52.
        {"game\\trooper.jaz", 8, {0, 14, 16, 30, 32, 52}},
        {"game\\bodyset.jaz", 4, {0, 1, 2, 3, 4, 6, 7}},
        {"game\\bonuses.jaz", 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        // Particle effect kinds: 2 x 2 cells 2, 3; 8 x 8 cells 0..5, 8..10;
        // 4 x 4 cells 3..7; 16 x 16 cell 38.
        {"game\\particles.jaz", 2, {2, 3}},
        {"game\\particles.jaz", 8, {0, 1, 2, 3, 4, 5, 8, 9, 10}},
        {"game\\particles.jaz", 4, {3, 4, 5, 6, 7}},
        {"game\\particles.jaz", 16, {38}},
        {"game\\projs.jaz", 2, {0}},
        {"game\\projs.jaz", 4, {2, 3, 6, 8}},
    };
    for (const auto& a : atlases) {
        plat::Image img;
        ASSERT_TRUE(Texture(a.path, img)) << a.path;
        const int cw = img.width / a.grid, ch = img.height / a.grid;
        for (int cell : a.cells)
            EXPECT_GT(Ink(img, (cell % a.grid) * cw, (cell / a.grid) * ch, cw, ch), 4)
                << a.path << " cell " << cell << " of " << a.grid;
    }
    // Weapon icons: weapon n fills cells 2n - 2 and 2n - 1 of the 8 x 8 grid.
    plat::Image icons;
    ASSERT_TRUE(Texture("ui\\ui_wicons.jaz", icons));
    for (int cell = 0; cell < 64; ++cell)
        EXPECT_GT(Ink(icons, (cell % 8) * 32, (cell / 8) * 32, 32, 32), 20) << "weapon icon cell " << cell;
    // The icons carry no lettering (the screens write the name beside them):
    // nothing below the gun, which ends 19 px down its row.
    for (int n = 0; n < 32; ++n)
        EXPECT_EQ(Ink(icons, (n % 4) * 64, (n / 4) * 32 + 21, 64, 11), 0) << "weapon icon " << n + 1;
    // The item-text atlas: eight rows, each with lettering.
    plat::Image items;
    ASSERT_TRUE(Texture("ui\\ui_itemTexts.jaz", items));
    for (int row = 0; row < 8; ++row)
        EXPECT_GT(Ink(items, 0, row * 32, 128, 32), 50) << "item text row " << row;
}

TEST_F(DataSetTest, AnimationFramesVisiblyMove) {
    const struct {
        const char* path;
        int a, b;
    } pairs[] = {
        {"game\\zombie.jaz", 0, 8},   {"game\\zombie.jaz", 32, 47},    {"game\\alien.jaz", 0, 8},
        {"game\\lizard.jaz", 0, 15},  {"game\\spider_sp1.jaz", 0, 15}, {"game\\spider_sp2.jaz", 16, 31},
        {"game\\trooper.jaz", 0, 4},  {"game\\trooper.jaz", 32, 52},   {"game\\spider_sp1.jaz", 0, 32},
        {"game\\zombie.jaz", 48, 52},
    };
    for (const auto& p : pairs) {
        plat::Image img;
        ASSERT_TRUE(Texture(p.path, img));
        EXPECT_GT(CellDifference(img, p.a, p.b, 8), 1.0) << p.path << " cells " << p.a << " and " << p.b;
    }
}

// Decodes an Ogg Vorbis file with the program's own decoder.
bool DecodeOgg(const unsigned char* data, int size, int* rate, double* seconds, double* rms) {
    auto* buf = static_cast<unsigned char*>(std::malloc(size_t(size) + 8));
    std::memcpy(buf + 8, data, size_t(size));
    OggMemStream s{};
    if (!OGG_OpenMemory(&s, buf, size)) {
        OGG_Close(&s);
        return false;
    }
    *rate = int(s.info.rate);
    *seconds = double(s.pcmTotal) / s.info.rate;
    std::vector<int16_t> pcm(size_t(s.pcmTotal) * s.info.channels);
    size_t got = 0;
    while (got < pcm.size()) {
        const int n = OGG_ReadPcm(&s, pcm.data() + got, int((pcm.size() - got) * 2));
        if (n <= 0) break;
        got += size_t(n) / 2;
    }
    double sum = 0;
    for (size_t i = 0; i < got; ++i)
        sum += double(pcm[i]) * pcm[i];
    *rms = got ? std::sqrt(sum / double(got)) : 0;
    OGG_Close(&s);
    return got == pcm.size();
}

// Reads an entry through the program's sound archive reader, after making
// sure the archive itself holds it (the reader would also take a loose file).
bool SoundEntry(const std::string& archive, const char* name, std::vector<uint8_t>& out) {
    const std::vector<uint8_t> paq = testsupport::ReadBytes(archive);
    bool listed = false;
    size_t off = formats::PAQ_HEADER_SIZE;
    formats::PaqEntryView e;
    while (formats::PaqNextEntry(paq.data(), paq.size(), &off, &e))
        listed |= strcasecmp(std::string(e.name).c_str(), name) == 0;
    if (!listed || !PAQ_SetArchive(archive.c_str())) return false;
    unsigned char* data = nullptr;
    int size = 0;
    if (!PAQ_ReadEntry(name, &data, &size)) return false;
    out.assign(data, data + size);
    std::free(data);
    return true;
}

TEST_F(DataSetTest, EverySampleIsAShortDistinctOggAt44100Hz) {
    std::set<std::vector<uint8_t>> distinct;
    std::set<std::string> files;
    for (const char* name : formats::kBuiltinSamples) {
        files.insert(name);
        std::vector<uint8_t> ogg;
        ASSERT_TRUE(SoundEntry(*dir_ / "sfx.paq", name, ogg)) << name;
        int rate = 0;
        double seconds = 0, rms = 0;
        ASSERT_TRUE(DecodeOgg(ogg.data(), int(ogg.size()), &rate, &seconds, &rms)) << name;
        EXPECT_EQ(rate, 44100) << name << ": samples play at 44100 Hz";
        EXPECT_GT(seconds, 0.02) << name;
        EXPECT_LT(seconds, 2.0) << name;
        EXPECT_GT(rms, 300.0) << name << " is silent";
        distinct.insert(ogg);
    }
    EXPECT_EQ(files.size(), 70u); // two of the 72 loads repeat a file
    EXPECT_EQ(distinct.size(), files.size()) << "every sample sounds different";
}

TEST_F(DataSetTest, TunesAndTheGameTuneScript) {
    std::vector<std::string> tunes(formats::kFixedTunes, formats::kFixedTunes + formats::kFixedTuneCount);
    // The shipped script adds the game tunes: "snd_addGameTune NAME" lines
    // whose names are looked up under "music\".
    std::ifstream script(*dir_ / "music/game_tunes.txt");
    std::string line;
    int added = 0;
    while (std::getline(script, line)) {
        std::istringstream words(line);
        std::string command, file, extra;
        ASSERT_TRUE(words >> command >> file) << line;
        EXPECT_EQ(command, "snd_addGameTune");
        EXPECT_FALSE(words >> extra) << "one argument: " << line;
        tunes.push_back("music\\" + file);
        ++added;
    }
    EXPECT_EQ(added, 5);
    for (const std::string& tune : tunes) {
        std::vector<uint8_t> ogg;
        ASSERT_TRUE(SoundEntry(*dir_ / "music.paq", tune.c_str(), ogg)) << tune;
        int rate = 0;
        double seconds = 0, rms = 0;
        ASSERT_TRUE(DecodeOgg(ogg.data(), int(ogg.size()), &rate, &seconds, &rms)) << tune;
        EXPECT_GT(seconds, 4.0) << tune;
        EXPECT_GT(rms, 300.0) << tune;
    }
}

// String literals in the program's sources that name data files.
std::set<std::string> NamesInSources() {
    const std::regex path(
        R"re("((?:load|game|ui|ter|music)\\\\[A-Za-z0-9_]+\.(?:jaz|tga|jpg|ogg|dat|txt))")re");
    const std::regex sample(R"re("([A-Za-z0-9_]+\.ogg)")re");
    std::set<std::string> names;
    for (const char* module : {"core", "game", "frontend", "engine"}) {
        const fs::path root = fs::path(TORVASH_SOURCE_DIR) / module;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream f(entry.path());
            const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            for (const std::regex* re : {&path, &sample})
                for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it) {
                    // The source spells one backslash as two.
                    names.insert(std::regex_replace((*it)[1].str(), std::regex(R"(\\\\)"), "\\"));
                }
        }
    }
    return names;
}

TEST(AssetNames, EveryFileNamedInTheProgramIsInTheLists) {
    std::set<std::string> listed = {formats::kSmallFontWidths, formats::kGameTuneScript};
    for (size_t i = 0; i < formats::kTextureAssetCount; ++i)
        listed.insert(formats::kTextureAssets[i].path);
    listed.insert(formats::kBuiltinSamples, formats::kBuiltinSamples + formats::kBuiltinSampleCount);
    listed.insert(formats::kFixedTunes, formats::kFixedTunes + formats::kFixedTuneCount);
    const std::set<std::string> named = NamesInSources();
    EXPECT_FALSE(named.empty());
    for (const std::string& n : named)
        EXPECT_TRUE(listed.count(n)) << n << " is loaded by the program but not in formats/asset_names";
}

TEST(AssetNames, TheListsAgreeWithEachOther) {
    std::set<std::string> paths, names;
    for (size_t i = 0; i < formats::kTextureAssetCount; ++i) {
        const formats::TextureAsset& t = formats::kTextureAssets[i];
        EXPECT_TRUE(paths.insert(t.path).second) << "twice: " << t.path;
        EXPECT_TRUE(names.insert(t.name).second) << "name twice: " << t.name;
        EXPECT_EQ(formats::FindTextureAsset(t.path), &t);
        EXPECT_GE(t.when, formats::ASSET_MENU);
        EXPECT_LE(t.when, 8);
    }
    EXPECT_EQ(formats::FindTextureAsset("ui\\nothing.jaz"), nullptr);
    EXPECT_STREQ(formats::kBuiltinSamples[63], "ui_buttonClick.ogg");
    EXPECT_STREQ(formats::kBuiltinSamples[6], "zombie_die_01.ogg");
    EXPECT_STREQ(formats::kBuiltinSamples[45], "shock_fire.ogg");
    EXPECT_STREQ(formats::kBuiltinSamples[49], "autorifle_reload.ogg");
}

TEST_F(DataSetTest, BuildingIsDeterministic) {
    datagen::DataSet again;
    ASSERT_TRUE(datagen::BuildDataSet(again, kFontDir));
    EXPECT_TRUE(again.Files() == set_->Files());
}

TEST(DataSetWrite, ReplacesOnlyWhatItWroteItself) {
    testsupport::TempDir dir("torvash_datawrite");
    datagen::DataSet set;
    set.AddTexture("load\\x.tga", Bytes{1, 2, 3});
    set.gameTuneScript = "snd_addGameTune a.ogg\n";
    // A user's original archive and a user's script are there first.
    const Bytes original = {'p', 'a', 'q', 0, 9, 9};
    ASSERT_TRUE(testsupport::WriteBytes(dir / "velkar.paq", original));
    EXPECT_FALSE(datagen::DataSetUpToDate(dir.path(), "gen1"));

    datagen::WriteReport first;
    ASSERT_TRUE(datagen::WriteDataSet(set, dir.path(), "gen1", &first));
    EXPECT_EQ(testsupport::ReadBytes(dir / "velkar.paq"), original);
    EXPECT_EQ(first.kept, std::vector<std::string>{"velkar.paq"});
    EXPECT_EQ(first.written.size(), 3u); // music.paq, music/game_tunes.txt, sfx.paq
    EXPECT_TRUE(datagen::DataSetUpToDate(dir.path(), "gen1"));
    EXPECT_FALSE(datagen::DataSetUpToDate(dir.path(), "gen2"));

    // A new builder replaces its own files, but not one the user has edited
    // since, nor the original.
    const std::string edited = "snd_addGameTune mine.ogg\n";
    ASSERT_TRUE(testsupport::WriteBytes(dir / "music/game_tunes.txt", Bytes(edited.begin(), edited.end())));
    set.tunes.emplace_back("music\\a.ogg", Bytes{4, 5});
    datagen::WriteReport second;
    ASSERT_TRUE(datagen::WriteDataSet(set, dir.path(), "gen2", &second));
    const Bytes script = testsupport::ReadBytes(dir / "music/game_tunes.txt");
    EXPECT_EQ(std::string(script.begin(), script.end()), edited);
    EXPECT_EQ(testsupport::ReadBytes(dir / "velkar.paq"), original);
    EXPECT_EQ(second.written, (std::vector<std::string>{"music.paq", "sfx.paq"}));
    const Bytes music = testsupport::ReadBytes(dir / "music.paq");
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(formats::PaqFind(music.data(), music.size(), "music\\a.ogg", &data, &size));

    // A file of the set that goes missing is made again.
    fs::remove(fs::path(dir.path()) / "sfx.paq");
    EXPECT_FALSE(datagen::DataSetUpToDate(dir.path(), "gen2"));
}

} // namespace
