// The OpenGL 3.3 core backend through SDL2. Not built yet: it reports no
// graphics system, so the engine fails its start-up cleanly.
#include "plat_gfx_backend.h"

namespace plat {

namespace {
class GlGfx : public GfxBackend {
  public:
    bool Probe() override { return false; }
    bool DesktopFormat(int*) override { return false; }
    bool CheckTextureFormat(int, int) override { return false; }
    bool CreateDevice(const GfxPresentParams&) override { return false; }
    void ReleaseDevice() override {}
    GfxDeviceState TestDevice() override { return GFX_DEVICE_LOST; }
    bool ResetDevice(const GfxPresentParams&) override { return false; }
    bool CreateTexture(GfxTexture*) override { return false; }
    void ReleaseTexture(GfxTexture*) override {}
    bool WriteTexture(GfxTexture*, const uint32_t*) override { return false; }
    bool ReadTexture(const GfxTexture*, std::vector<uint32_t>&) override { return false; }
    bool SetRenderTarget(GfxTexture*) override { return false; }
    bool Clear(uint32_t) override { return false; }
    bool Draw(GfxPrimitive, const ScreenVertex*, int) override { return false; }
    bool LockVertices() override { return false; }
    bool Present() override { return false; }
    bool ReadFrontBuffer(std::vector<uint32_t>&, int*, int*) override { return false; }
};
} // namespace

GfxBackend* CreateGlGfxBackend() { return new GlGfx(); }

} // namespace plat
