// Internal: what a graphics backend provides. State bookkeeping (render and
// stage states, bound textures, counters, gamma) is shared in plat_gfx.cpp;
// a backend only does the work.
#pragma once
#include "plat_gfx.h"

namespace plat {

struct GfxTexture {
    int width = 0;  // allocated size
    int height = 0;
    int format = 0;
    bool renderTarget = false;
    std::vector<uint32_t> pixels; // null backend: the texels; GL backend: unused
    unsigned glTexture = 0;
    unsigned glFramebuffer = 0;
};

class GfxBackend {
  public:
    virtual ~GfxBackend() = default;
    virtual bool Probe() = 0;
    virtual bool DesktopFormat(int* format) = 0;
    virtual int AdapterCount() = 0;
    virtual bool AdapterInfo(int adapter, GfxAdapterInfo* info) = 0;
    virtual bool CheckTextureFormat(int textureFormat, int displayFormat) = 0;
    virtual bool CreateDevice(const GfxPresentParams& params) = 0;
    virtual void ReleaseDevice() = 0;
    virtual GfxDeviceState TestDevice() = 0;
    virtual bool ResetDevice(const GfxPresentParams& params) = 0;
    // Largest width or height of a texture the device makes (with a device).
    virtual int MaxTextureSize() = 0;
    virtual bool CreateTexture(GfxTexture* tex) = 0;
    virtual void ReleaseTexture(GfxTexture* tex) = 0;
    virtual bool WriteTexture(GfxTexture* tex, const uint32_t* argb) = 0;
    virtual bool ReadTexture(const GfxTexture* tex, std::vector<uint32_t>& argb) = 0;
    virtual bool SetRenderTarget(GfxTexture* target) = 0;
    virtual bool Clear(uint32_t argb) = 0;
    virtual bool Draw(GfxPrimitive prim, const ScreenVertex* v, int count) = 0;
    virtual bool LockVertices() = 0;
    virtual bool Present() = 0;
    virtual bool ReadFrontBuffer(std::vector<uint32_t>& argb, int* width, int* height) = 0;
};

GfxBackend* CreateNullGfxBackend();
GfxBackend* CreateGlGfxBackend();

// Shared state the backends read when drawing.
struct GfxSharedState {
    uint32_t renderStates[RS_COUNT] = {};
    uint32_t stageStates[2][TSS_COUNT] = {};
    GfxTexture* textures[2] = {nullptr, nullptr};
    GfxTexture* target = nullptr; // nullptr: back buffer
    GfxPresentParams params;
    uint16_t gamma[3][256] = {};
};
GfxSharedState& GfxShared();

} // namespace plat
