// Drawing tests: a fresh engine on a null device that is ready to draw, and
// a record of every primitive the drawing code hands to the device.
#pragma once
#include <gtest/gtest.h>

#include "engine/drusk.h"
#include "engine/eng_config.h"
#include "engine/eng_device.h"
#include "engine/eng_draw.h"
#include "engine/eng_loop.h"
#include "platform/plat_gfx.h"
#include "support/null_env.h"

#include <vector>

namespace drawtest {

struct DrawRecord {
    plat::GfxPrimitive prim;
    std::vector<ScreenVertex> vertices;
    plat::GfxTexture* texture; // stage 0 at the time of the draw
    uint32_t minFilter;
};

class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends(16, Faults());
        engine = DRUSK__GetInterface();
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(drusk::CreateDevice());
        ASSERT_TRUE(drusk::IsDeviceReady());
        plat::GfxResetStats();
        drusk::SetDrawObserver(&Record, this);
    }
    void TearDown() override {
        drusk::SetDrawObserver(nullptr, nullptr);
        drusk::ReleaseDevice();
        drusk::DestroyMainWindow();
        if (engine) engine->Release();
        testsupport::SetHook("DRUSK_DEVICE_FAULTS", "");
    }
    virtual const char* Faults() { return ""; }

    static void Record(plat::GfxPrimitive prim, const ScreenVertex* v, int count, void* user) {
        static_cast<DrawTest*>(user)->draws.push_back({prim, std::vector<ScreenVertex>(v, v + count),
                                                       plat::GfxGetTexture(0),
                                                       plat::GfxGetStageState(0, plat::TSS_MINFILTER)});
    }

    // Every quad-list vertex drawn so far, in order.
    std::vector<ScreenVertex> QuadVertices() const {
        std::vector<ScreenVertex> all;
        for (const auto& d : draws)
            if (d.prim == plat::PRIM_QUADLIST) all.insert(all.end(), d.vertices.begin(), d.vertices.end());
        return all;
    }

    EngineInterface* engine = nullptr;
    std::vector<DrawRecord> draws;
};

inline ScreenVertex Vtx(float x, float y, uint32_t colour = 0xFFFFFFFFu, float u = 0.0f, float v = 0.0f) {
    return ScreenVertex{x, y, 0.5f, 1.0f, colour, u, v};
}

} // namespace drawtest
