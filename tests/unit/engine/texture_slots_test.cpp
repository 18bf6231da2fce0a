/*
 * Tests the engine's texture slot table: loading images into the first free slot under
 * case-sensitive unique names, destroying and reusing slots, the highest-used bound, binding,
 * saving, normal maps and render textures. Each test runs in its own temporary working directory
 * with null backends and a created device, and SetUp writes red.tga, a 4x2 solid red image, which
 * most tests load. A load looks in the loaded archive first by its exact backslash path and then
 * on the disk. Failures are checked through GetLastErrorMessage, and GfxGetStats().texturesLive
 * shows that failed or released textures leave nothing alive. Tests that need other device faults
 * call TearDown and then Start to rebuild everything.
 */
#include <gtest/gtest.h>

#include "engine/eng_archive.h"
#include "engine/eng_config.h"
#include "engine/eng_texture.h"
#include "formats/jaz_encode.h"
#include "formats/paq.h"
#include "platform/plat_fs.h"
#include "platform/plat_gfx.h"
#include "platform/plat_image.h"
#include "support/null_env.h"
#include "support/temp_files.h"

#include <climits>
#include <memory>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every pixel gets the same ARGB value; w * h is computed in size_t, so the product is not limited
// to int.
plat::Image SolidImage(int w, int h, uint32_t argb) {
    plat::Image img;
    img.width = w;
    img.height = h;
    img.argb.assign(static_cast<size_t>(w) * h, argb);
    return img;
}

// Encodes an image as a TGA file image in memory (via a temporary file).
std::vector<uint8_t> TgaBytes(const plat::Image& img) {
    // The temporary name is relative, so inside TextureSlotTest it lands in the test's own
    // directory. EXPECT is used rather than ASSERT because gtest's ASSERT macros can only return
    // from void functions.
    EXPECT_TRUE(plat::ImageWriteTga("tga_bytes.tmp", img));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::ReadWholeFile("tga_bytes.tmp", bytes));
    unlink("tga_bytes.tmp");
    return bytes;
}

// Gives an empty vector for an empty or missing slot, so a comparison with expected pixels fails
// instead of dereferencing null.
std::vector<uint32_t> TexturePixels(int index) {
    std::vector<uint32_t> px;
    const drusk::TextureSlot* slot = drusk::GetTextureSlot(index);
    if (slot && slot->texture) plat::GfxReadTexture(slot->texture, px, nullptr, nullptr);
    return px;
}

// Runs each test in a fresh working directory with a null device.
class TextureSlotTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(""); }
    // The fault string goes to the null backends, so a test can restart with a device that behaves
    // differently. The old working directory is saved so that TearDown can return to it, and the
    // chdir makes every relative path in the tests resolve inside the fresh temporary directory.
    // Engine state is reset before the device is created.
    void Start(const char* faults) {
        testsupport::UseNullBackends(16, faults);
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        oldCwd = cwd;
        dir = std::make_unique<testsupport::TempDir>("texslot");
        ASSERT_TRUE(dir->ok());
        ASSERT_EQ(chdir(dir->path().c_str()), 0);
        drusk::ResetConfig();
        drusk::ResetArchiveState();
        drusk::ResetTextureState();
        ASSERT_TRUE(plat::GfxCreateDevice(plat::GfxPresentParams()));
        ASSERT_TRUE(plat::ImageWriteTga("red.tga", SolidImage(4, 2, 0xFFFF0000u)));
    }
    // Textures and the archive are released before the device. The test leaves the temporary
    // directory before dir.reset() deletes it. Tests that restart call this themselves, and gtest
    // calls it again after the rebuilt environment.
    void TearDown() override {
        drusk::ResetTextureState();
        drusk::ResetArchiveState();
        plat::GfxReleaseDevice();
        if (!oldCwd.empty()) {
            EXPECT_EQ(chdir(oldCwd.c_str()), 0);
        }
        dir.reset();
    }
    std::string oldCwd;
    std::unique_ptr<testsupport::TempDir> dir;
};

TEST_F(TextureSlotTest, LoadsIntoFirstFreeSlotAndFindsByExactName) {
    ASSERT_TRUE(drusk::LoadTexture("red", "red.tga"));
    // The two names differ only in case and still take separate slots, 0 and 1.
    ASSERT_TRUE(drusk::LoadTexture("Red", "red.tga")); // names are case-sensitive
    EXPECT_EQ(drusk::GetTextureIndex("red"), 0);
    EXPECT_EQ(drusk::GetTextureIndex("Red"), 1);
    EXPECT_EQ(drusk::GetTextureIndex("RED"), -1);
    // The bound is the index of the highest occupied slot, so two loads give 1.
    EXPECT_EQ(drusk::HighestUsedTextureSlot(), 1);
    const drusk::TextureSlot* slot = drusk::GetTextureSlot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->width, 4);
    EXPECT_EQ(slot->height, 2);
    EXPECT_FALSE(slot->renderTarget);
    // A 4x2 image gives 8 pixels, all the red that was written.
    EXPECT_EQ(TexturePixels(0), std::vector<uint32_t>(8, 0xFFFF0000u));

    // The same name again fails even from another path, and changes nothing.
    ASSERT_TRUE(plat::ImageWriteTga("blue.tga", SolidImage(1, 1, 0xFF0000FFu)));
    // The name is checked against the table, and the load is refused although blue.tga is a valid
    // image.
    EXPECT_FALSE(drusk::LoadTexture("red", "blue.tga"));
    EXPECT_STREQ(drusk::GetLastErrorMessage(), "D3D: Texture slot not free.");
    // No third slot was filled and the bound did not move.
    EXPECT_EQ(drusk::GetTextureSlot(2), nullptr);
    EXPECT_EQ(drusk::HighestUsedTextureSlot(), 1);
}

TEST_F(TextureSlotTest, LoadFailuresLeaveTheTableAsItWas) {
    ASSERT_TRUE(plat::WriteFileAtomic("junk.png", "not an image", 12));
    ASSERT_TRUE(plat::ImageWriteTga("image.JAZ", SolidImage(2, 2, 0xFF00FF00u)));
    struct Case {
        const char* path;
        bool loads;
    } cases[] = {
        {"missing.tga", false}, {"junk.png", false},
        {nullptr, false},       {"image.JAZ", true}, // capital JAZ is not the .jaz decoder's: a plain image
        {"red.tga", true},
    };
    // The next name is built from loaded, so after a failure the same name "t<loaded>" is tried
    // again by the next case, and it must still be free.
    int loaded = 0;
    for (const auto& c : cases) {
        std::string name = std::string("t") + std::to_string(loaded);
        // Clearing the message first makes sure the error checked below comes from this call.
        drusk::SetLastMessage("");
        EXPECT_EQ(drusk::LoadTexture(name.c_str(), c.path), c.loads) << (c.path ? c.path : "(null)");
        if (c.loads) {
            EXPECT_EQ(drusk::GetTextureIndex(name.c_str()), loaded);
            ++loaded;
        } else {
            EXPECT_STREQ(drusk::GetLastErrorMessage(), "D3D: Could not load a texture.");
            EXPECT_EQ(drusk::GetTextureIndex(name.c_str()), -1);
            // Failures never raise the bound. Before any success it stays at -1.
            EXPECT_EQ(drusk::HighestUsedTextureSlot(), loaded - 1);
        }
    }
    // One live texture per successful load: the failed cases made none, or released what they
    // made.
    EXPECT_EQ(plat::GfxGetStats().texturesLive, loaded);
}

TEST_F(TextureSlotTest, DestroyFreesTheSlotForReuse) {
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(drusk::LoadTexture(("t" + std::to_string(i)).c_str(), "red.tga"));
    drusk::DestroyTexture(5);
    EXPECT_EQ(drusk::GetTextureIndex("t5"), -1);
    // The freed slot 5 is the lowest free one, so the new load goes there and not to slot 10.
    ASSERT_TRUE(drusk::LoadTexture("again", "red.tga"));
    EXPECT_EQ(drusk::GetTextureIndex("again"), 5);

    // Destroying the highest lowers the bound by one step; lower names are
    // still found.
    drusk::DestroyTexture(9);
    drusk::DestroyTexture(8);
    // Destroying 9 and then 8 lowers the bound by one each time: 9, then 8, then 7.
    EXPECT_EQ(drusk::HighestUsedTextureSlot(), 7);
    drusk::DestroyTexture(6); // not the highest: bound stays
    EXPECT_EQ(drusk::HighestUsedTextureSlot(), 7);
    drusk::DestroyTexture(7);
    // Slot 6 is already empty, yet the bound only drops from 7 to 6, not to 5, the highest
    // occupied slot.
    EXPECT_EQ(drusk::HighestUsedTextureSlot(), 6);
    EXPECT_EQ(drusk::GetTextureIndex("t4"), 4);

    // Indices outside 0..255, and slot 6, which is already empty, are ignored without touching
    // other slots.
    for (int bad : {-1, 256, 6, 1000})
        drusk::DestroyTexture(bad);
    EXPECT_EQ(drusk::GetTextureIndex("t0"), 0);
    // Ten loads plus the reload of slot 5 gives 10 live. Destroying 9, 8, 6 and 7 leaves 6.
    EXPECT_EQ(plat::GfxGetStats().texturesLive, 6);
}

TEST_F(TextureSlotTest, TheTwoHundredFiftySeventhLoadFails) {
    // TEXTURE_SLOT_COUNT loads fill every slot, and the bound reaches 255.
    for (int i = 0; i < drusk::TEXTURE_SLOT_COUNT; ++i)
        ASSERT_TRUE(drusk::LoadTexture(("t" + std::to_string(i)).c_str(), "red.tga")) << i;
    EXPECT_EQ(drusk::HighestUsedTextureSlot(), 255);
    // The full check comes before the name check.
    EXPECT_FALSE(drusk::LoadTexture("t0", "red.tga"));
    EXPECT_STREQ(drusk::GetLastErrorMessage(), "All texture slots are used.");
    EXPECT_FALSE(drusk::LoadTexture("one more", "red.tga"));
    EXPECT_STREQ(drusk::GetLastErrorMessage(), "All texture slots are used.");

    // On a full table CreateRenderTexture fails without writing a message, so the marker set here
    // must survive.
    drusk::SetLastMessage("before");
    EXPECT_FALSE(drusk::CreateRenderTexture("target", 8, 8));
    EXPECT_STREQ(drusk::GetLastErrorMessage(), "before");
    // The refused calls created nothing: the count stays at the 256 loaded textures.
    EXPECT_EQ(plat::GfxGetStats().texturesLive, 256);
}

TEST_F(TextureSlotTest, ArchiveEntryWinsAndLooseFilesFillIn) {
    ASSERT_EQ(mkdir("gfx", 0755), 0);
    ASSERT_EQ(mkdir("gfx/Menu", 0755), 0);
    ASSERT_TRUE(plat::ImageWriteTga("gfx/shared.tga", SolidImage(1, 1, 0xFF111111u)));
    ASSERT_TRUE(plat::ImageWriteTga("gfx/Menu/loose.TGA", SolidImage(2, 1, 0xFF222222u)));
    formats::PaqWriter paq;
    // The archive copy is 3x3 with a different colour from the 1x1 disk file of the same path, so
    // the pixels show which source was read.
    auto packed = TgaBytes(SolidImage(3, 3, 0x80333333u));
    ASSERT_TRUE(paq.Add("gfx\\shared.tga", packed.data(), packed.size()));
    ASSERT_TRUE(plat::WriteFileAtomic("test.paq", paq.Bytes().data(), paq.Bytes().size()));
    ASSERT_TRUE(drusk::ArchiveLoad("test.paq"));

    // The backslash path matches the archive entry, so the 9 archive pixels are read and not the
    // disk file.
    ASSERT_TRUE(drusk::LoadTexture("shared", "gfx\\shared.tga"));
    EXPECT_EQ(TexturePixels(0), std::vector<uint32_t>(9, 0x80333333u));
    // Not in the archive: read from the disk, letter case of the folders aside.
    ASSERT_TRUE(drusk::LoadTexture("loose", "gfx\\menu\\loose.tga"));
    EXPECT_EQ(TexturePixels(1), std::vector<uint32_t>(2, 0xFF222222u));
    // The archive look-up is exact: a forward-slash path goes to the disk.
    ASSERT_TRUE(drusk::LoadTexture("disk", "gfx/shared.tga"));
    EXPECT_EQ(TexturePixels(2), std::vector<uint32_t>(1, 0xFF111111u));

    // With the archive gone, the same backslash path resolves on the disk and yields the 1x1 file.
    drusk::ArchiveUnload();
    ASSERT_TRUE(drusk::LoadTexture("after unload", "gfx\\shared.tga"));
    EXPECT_EQ(TexturePixels(3), std::vector<uint32_t>(1, 0xFF111111u));
}

TEST_F(TextureSlotTest, RenderTexturesKeepTheirSizeAndMayShareAName) {
    ASSERT_TRUE(drusk::LoadTexture("red", "red.tga"));
    // Render textures keep their exact size (300x200 is not rounded) and may reuse a name.
    ASSERT_TRUE(drusk::CreateRenderTexture("ground", 300, 200));
    ASSERT_TRUE(drusk::CreateRenderTexture("ground", 16, 16));
    // With two slots named "ground", the index lookup returns the lower one, slot 1.
    EXPECT_EQ(drusk::GetTextureIndex("ground"), 1);
    const drusk::TextureSlot* slot = drusk::GetTextureSlot(2);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->renderTarget);
    EXPECT_EQ(slot->width, 16);
    EXPECT_EQ(drusk::GetTextureSlot(1)->width, 300);
    EXPECT_EQ(drusk::GetTextureSlot(1)->height, 200);
    // A name held by a render texture blocks a load of the same name.
    EXPECT_FALSE(drusk::LoadTexture("ground", "red.tga"));

    // A zero width is refused with the create message, and the bound stays at 2.
    EXPECT_FALSE(drusk::CreateRenderTexture("bad", 0, 16));
    EXPECT_STREQ(drusk::GetLastErrorMessage(), "D3D: Could not create a texture.");
    EXPECT_EQ(drusk::HighestUsedTextureSlot(), 2);
}

TEST_F(TextureSlotTest, DeviceRefusingTexturesFailsBothPaths) {
    // The environment is rebuilt with the "notex" fault string. The checks below show that every
    // texture creation then fails.
    TearDown();
    Start("notex");
    EXPECT_FALSE(drusk::CreateRenderTexture("ground", 64, 64));
    EXPECT_STREQ(drusk::GetLastErrorMessage(), "D3D: Could not create a texture.");
    EXPECT_FALSE(drusk::LoadTexture("red", "red.tga"));
    EXPECT_STREQ(drusk::GetLastErrorMessage(), "D3D: Could not load a texture.");
    // Neither failure left an entry, so the table is still empty.
    EXPECT_EQ(drusk::HighestUsedTextureSlot(), -1);
}

TEST_F(TextureSlotTest, ImagesLargerThanTheDeviceMakesAreRefusedFromTheirHeader) {
    // 763 bytes whose header claims 16384 x 16384: refused before any pixels
    // are allocated, from the disk and from the archive.
    std::vector<uint8_t> forged;
    // The fixture's size is checked so the test notices if the file changes.
    ASSERT_TRUE(plat::ReadWholeFile(TORVASH_SOURCE_DIR "/tests/fixtures/forged_16384.jpg", forged));
    ASSERT_EQ(forged.size(), 763u);
    // 65 pixels is one more than the 64 set by maxtex=64, so this JAZ image is refused once
    // decoded.
    plat::Image wideJaz = SolidImage(65, 1, 0xFF00FF00u);
    std::vector<uint8_t> jaz;
    ASSERT_TRUE(formats::JazEncode(wideJaz.argb.data(), 65, 1, 90, jaz));

    struct Case {
        const char* faults; // the device's own limit, else 16384 capped to 4096
        const char* path;
        bool loads;
    } cases[] = {
        {"", "forged.jpg", false},        {"", "gfx\\forged.jpg", false},   {"", "wide.tga", false},
        {"", "edge.tga", true},           {"maxtex=64", "tall.tga", false}, {"maxtex=64", "fits.tga", true},
        {"maxtex=64", "wide.jaz", false},
    };
    // Each case gets a fresh device with its own fault string and a fresh directory, so every file
    // and the archive are written again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.faults) + " " + c.path);
        TearDown();
        Start(c.faults);
        ASSERT_TRUE(testsupport::WriteBytes("forged.jpg", forged));
        ASSERT_TRUE(testsupport::WriteBytes("wide.jaz", jaz));
        // 4097 and 4096 wide test the 4096 cap from both sides. tall.tga (65 high) and fits.tga
        // (64x64) do the same for the maxtex=64 limit.
        ASSERT_TRUE(plat::ImageWriteTga("wide.tga", SolidImage(4097, 1, 0xFF0000FFu)));
        ASSERT_TRUE(plat::ImageWriteTga("edge.tga", SolidImage(4096, 1, 0xFF0000FFu)));
        ASSERT_TRUE(plat::ImageWriteTga("tall.tga", SolidImage(1, 65, 0xFF0000FFu)));
        ASSERT_TRUE(plat::ImageWriteTga("fits.tga", SolidImage(64, 64, 0xFF0000FFu)));
        formats::PaqWriter paq;
        ASSERT_TRUE(paq.Add("gfx\\forged.jpg", forged.data(), forged.size()));
        ASSERT_TRUE(plat::WriteFileAtomic("test.paq", paq.Bytes().data(), paq.Bytes().size()));
        ASSERT_TRUE(drusk::ArchiveLoad("test.paq"));

        drusk::SetLastMessage("");
        EXPECT_EQ(drusk::LoadTexture("t", c.path), c.loads);
        // The message was cleared before the call, so a successful load leaves it empty.
        EXPECT_STREQ(drusk::GetLastErrorMessage(), c.loads ? "" : "D3D: Could not load a texture.");
        EXPECT_EQ(plat::GfxGetStats().texturesLive, c.loads ? 1 : 0);
    }
    // Nothing larger is ever made, render targets included.
    EXPECT_EQ(plat::GfxMaxTextureSize(), 64);
    EXPECT_FALSE(drusk::CreateRenderTexture("ground", 128, 128));
}

TEST_F(TextureSlotTest, OnlyRegularFilesAreReadAsTexturesOrArchives) {
    // Named pipes with no writer would block a plain open-and-read. Both loaders must refuse them.
    ASSERT_EQ(mkfifo("pipe.tga", 0644), 0);
    ASSERT_EQ(mkfifo("pipe.paq", 0644), 0);
    // A device that never ends, a pipe nobody writes to: refused at once.
    for (const char* path : {"/dev/zero", "pipe.tga"}) {
        EXPECT_FALSE(drusk::LoadTexture("t", path)) << path;
        EXPECT_STREQ(drusk::GetLastErrorMessage(), "D3D: Could not load a texture.");
    }
    for (const char* path : {"/dev/zero", "pipe.paq"}) {
        EXPECT_FALSE(drusk::ArchiveLoad(path)) << path;
        // A failed archive load leaves no archive loaded.
        EXPECT_FALSE(drusk::ArchiveLoaded());
    }
    ASSERT_EQ(symlink("red.tga", "link.tga"), 0);
    // A symlink to a regular file still loads.
    EXPECT_TRUE(drusk::LoadTexture("t", "link.tga")) << "a link to a regular file is one";
}

TEST_F(TextureSlotTest, BindTextureIgnoresBadSlots) {
    ASSERT_TRUE(drusk::LoadTexture("red", "red.tga"));
    // After this call, GfxGetTexture(1) returns the texture of slot 0.
    drusk::BindTexture(0, 1);
    plat::GfxTexture* tex = drusk::GetTextureSlot(0)->texture;
    EXPECT_EQ(plat::GfxGetTexture(1), tex);
    // Negative, empty (slot 1) and out-of-range (256) slots leave the earlier binding in place.
    for (int bad : {-1, 1, 256}) {
        drusk::BindTexture(bad, 1);
        EXPECT_EQ(plat::GfxGetTexture(1), tex) << bad;
    }
    drusk::DestroyTexture(0);
    // Destroying the slot also clears the binding at 1.
    EXPECT_EQ(plat::GfxGetTexture(1), nullptr); // a released texture is unbound
}

TEST_F(TextureSlotTest, PackedTextureSavesBackWithTheSamePixels) {
    plat::Image img = SolidImage(3, 2, 0);
    for (size_t i = 0; i < img.argb.size(); ++i)
        img.argb[i] = 0x10000000u * (i + 1) + 0x00123456u * i;
    auto packed = TgaBytes(img);
    formats::PaqWriter paq;
    ASSERT_TRUE(paq.Add("load\\pic.tga", packed.data(), packed.size()));
    ASSERT_TRUE(plat::WriteFileAtomic("res.paq", paq.Bytes().data(), paq.Bytes().size()));
    ASSERT_TRUE(drusk::ArchiveLoad("res.paq"));
    ASSERT_TRUE(drusk::LoadTexture("pic", "load\\pic.tga"));

    // Slot 1 is empty, so there is nothing to save.
    EXPECT_FALSE(drusk::SaveTexture(1, "out.tga"));
    ASSERT_TRUE(drusk::SaveTexture(0, "out.tga"));
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plat::ReadWholeFile("out.tga", saved));
    ASSERT_GE(saved.size(), 18u);
    // In the TGA header, byte 2 is the image type (2 is uncompressed true-colour) and byte 16 is
    // the bits per pixel, so the texture is saved with its alpha channel.
    EXPECT_EQ(saved[2], 2);
    EXPECT_EQ(saved[16], 32);
    plat::Image back;
    ASSERT_TRUE(plat::ImageDecode(saved.data(), saved.size(), back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.argb, img.argb);
}

TEST_F(TextureSlotTest, NormalMapReplacesTheTexture) {
    // Slot 0 is still empty here, so the call fails.
    EXPECT_FALSE(drusk::MakeNormalMap(0));
    ASSERT_TRUE(drusk::LoadTexture("flat", "red.tga"));
    plat::GfxTexture* before = drusk::GetTextureSlot(0)->texture;
    ASSERT_TRUE(drusk::MakeNormalMap(0));
    EXPECT_NE(drusk::GetTextureSlot(0)->texture, before);
    // The old texture was released when the new one replaced it, so only one is alive.
    EXPECT_EQ(plat::GfxGetStats().texturesLive, 1);
    // A flat height field points straight out of the surface.
    EXPECT_EQ(TexturePixels(0), std::vector<uint32_t>(8, 0xFF8080FFu));
}

TEST_F(TextureSlotTest, JazImagesGoThroughTheirDecoder) {
    // Alpha runs survive exactly; the colour within JPEG tolerance.
    plat::Image img = SolidImage(8, 8, 0xFF20C040u);
    // The first 8 pixels of the 8x8 image form the top row.
    for (int i = 0; i < 8; ++i)
        img.argb[i] = 0x0020C040u; // transparent top row
    std::vector<uint8_t> jaz;
    ASSERT_TRUE(formats::JazEncode(img.argb.data(), 8, 8, 95, jaz));
    formats::PaqWriter paq;
    ASSERT_TRUE(paq.Add("ui\\icon.jaz", jaz.data(), jaz.size()));
    // Dropping the last 4 bytes makes an entry that the JAZ decoder must reject.
    std::vector<uint8_t> broken(jaz.begin(), jaz.end() - 4);
    ASSERT_TRUE(paq.Add("ui\\broken.jaz", broken.data(), broken.size()));
    ASSERT_TRUE(plat::WriteFileAtomic("ui.paq", paq.Bytes().data(), paq.Bytes().size()));
    ASSERT_TRUE(plat::WriteFileAtomic("loose.jaz", jaz.data(), jaz.size()));
    ASSERT_TRUE(drusk::ArchiveLoad("ui.paq"));

    for (const char* path : {"ui\\icon.jaz", "loose.jaz"}) {
        // The path doubles as the texture name, so the archive copy and the loose file each get
        // their own slot.
        ASSERT_TRUE(drusk::LoadTexture(path, path)) << path;
        int index = drusk::GetTextureIndex(path);
        EXPECT_EQ(drusk::GetTextureSlot(index)->width, 8);
        EXPECT_EQ(drusk::GetTextureSlot(index)->height, 8);
        std::vector<uint32_t> px = TexturePixels(index);
        ASSERT_EQ(px.size(), 64u);
        for (int i = 0; i < 64; ++i) {
            // Alpha must come back exactly, 0 for the top row and 255 elsewhere. Green (0xC0) may
            // drift by up to 4 from lossy coding.
            EXPECT_EQ(px[i] >> 24, i < 8 ? 0u : 255u) << i;
            EXPECT_NEAR(int((px[i] >> 8) & 0xFF), 0xC0, 4) << i;
        }
    }
    // A .jaz that fails to decode is a failed load, not a texture.
    EXPECT_FALSE(drusk::LoadTexture("broken", "ui\\broken.jaz"));
    EXPECT_STREQ(drusk::GetLastErrorMessage(), "D3D: Could not load a texture.");
    // Only the two good loads hold slots, so the bound is 1.
    EXPECT_EQ(drusk::HighestUsedTextureSlot(), 1);
}

} // namespace
