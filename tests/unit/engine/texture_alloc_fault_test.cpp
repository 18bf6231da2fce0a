// Allocation failures inside the texture operations: each one fails the call,
// leaves the slot as it was and releases what the call had made; nothing is
// thrown to the caller. The test program's operator new fails on request.
#include <gtest/gtest.h>

#include "engine/eng_config.h"
#include "engine/eng_texture.h"
#include "platform/plat_gfx.h"
#include "platform/plat_image.h"
#include "support/null_env.h"
#include "support/temp_files.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Allocations left before the one that fails; -1 when no fault is armed.
std::atomic<long> g_allocsBeforeFault{-1};
std::atomic<bool> g_faultFired{false};

void* Allocate(std::size_t size) {
    long left = g_allocsBeforeFault.load();
    if (left == 0) {
        g_allocsBeforeFault = -1;
        g_faultFired = true;
        throw std::bad_alloc();
    }
    if (left > 0) g_allocsBeforeFault = left - 1;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

std::vector<uint32_t> SlotPixels(int index) {
    std::vector<uint32_t> px;
    const drusk::TextureSlot* slot = drusk::GetTextureSlot(index);
    if (slot && slot->texture) plat::GfxReadTexture(slot->texture, px, nullptr, nullptr);
    return px;
}

class TextureAllocFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends();
        ASSERT_TRUE(dir.ok());
        drusk::ResetConfig();
        drusk::ResetTextureState();
        ASSERT_TRUE(plat::GfxCreateDevice(plat::GfxPresentParams()));
        // A ramp, so that the normal map differs from the picture.
        plat::Image img;
        img.width = 8;
        img.height = 4;
        for (int i = 0; i < 32; ++i)
            img.argb.push_back(0xFF000000u | static_cast<uint32_t>(i * 8) * 0x010101u);
        ASSERT_TRUE(plat::ImageWriteTga((dir / "ramp.tga").c_str(), img));
        ASSERT_TRUE(drusk::LoadTexture("ramp", (dir / "ramp.tga").c_str()));
    }
    void TearDown() override {
        g_allocsBeforeFault = -1;
        drusk::ResetTextureState();
        plat::GfxReleaseDevice();
    }
    // Calls op with the n-th allocation (from 0) failing. Returns whether the
    // fault fired; *result gets op's result, *threw whether it threw.
    template <typename Op> static bool WithFault(long n, Op op, bool* result, bool* threw) {
        *threw = false;
        g_faultFired = false;
        g_allocsBeforeFault = n;
        try {
            *result = op();
        } catch (...) {
            *threw = true;
        }
        g_allocsBeforeFault = -1;
        return g_faultFired;
    }
    testsupport::TempDir dir{"texfault"};
};

TEST_F(TextureAllocFaultTest, NormalMapFailsCleanlyAtEveryAllocation) {
    const plat::GfxTexture* before = drusk::GetTextureSlot(0)->texture;
    const std::vector<uint32_t> pixels = SlotPixels(0);
    const int live = plat::GfxGetStats().texturesLive;
    long faults = 0;
    for (long n = 0;; ++n) {
        bool result = false, threw = false;
        if (!WithFault(
                n, [] { return drusk::MakeNormalMap(0); }, &result, &threw)) {
            // Past the last allocation: the call succeeds as it would anyway.
            EXPECT_FALSE(threw);
            EXPECT_TRUE(result);
            EXPECT_NE(drusk::GetTextureSlot(0)->texture, before);
            break;
        }
        ++faults;
        SCOPED_TRACE("allocation " + std::to_string(n));
        ASSERT_FALSE(threw);
        EXPECT_FALSE(result);
        EXPECT_EQ(drusk::GetTextureSlot(0)->texture, before);
        EXPECT_EQ(plat::GfxGetStats().texturesLive, live);
        EXPECT_EQ(SlotPixels(0), pixels);
    }
    EXPECT_GE(faults, 3); // the picture read, the normals, the new texture
    EXPECT_EQ(plat::GfxGetStats().texturesLive, live);
}

TEST_F(TextureAllocFaultTest, SaveFailsCleanlyAtEveryAllocation) {
    const std::string out = dir / "out.tga";
    long faults = 0;
    for (long n = 0;; ++n) {
        bool result = false, threw = false;
        if (!WithFault(
                n, [&] { return drusk::SaveTexture(0, out.c_str()); }, &result, &threw)) {
            EXPECT_FALSE(threw);
            EXPECT_TRUE(result);
            break;
        }
        ++faults;
        SCOPED_TRACE("allocation " + std::to_string(n));
        ASSERT_FALSE(threw);
        EXPECT_FALSE(result);
    }
    EXPECT_GE(faults, 1);
    plat::Image back;
    std::vector<uint8_t> bytes = testsupport::ReadBytes(out);
    ASSERT_TRUE(plat::ImageDecode(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.argb, SlotPixels(0));
}

} // namespace
