/*
 * Puts argument checks, shared state and counters in front of the graphics backend. Backend()
 * makes the null or OpenGL backend on first use, and again after a hooks reload while no device
 * exists. Render and stage states, bound textures, the target, present parameters and the gamma
 * ramp live in g_shared, which the backend reads when drawing. g_stats counts calls for tests.
 * Textures need a device first, since the size limit is 0 without one.
 */
#include "plat_gfx.h"
#include "plat_env.h"
#include "plat_gfx_backend.h"
#include "plat_window.h"

#include <algorithm>
#include <memory>
#include <new>

namespace plat {

namespace {
std::unique_ptr<GfxBackend> g_backend;
int g_backendGeneration = -1;
GfxStats g_stats;
GfxSharedState g_shared;
// True only between a successful GfxCreateDevice and GfxReleaseDevice; it guards device calls and
// keeps the backend from being swapped while a device lives.
bool g_hasDevice = false;

GfxBackend& Backend() {
    // Rebuilt when the hooks were re-read (tests), but never under a live device.
    if (!g_backend || (g_backendGeneration != HooksGeneration() && !g_hasDevice)) {
        g_backend.reset(GetHooks().videoNull ? CreateNullGfxBackend() : CreateGlGfxBackend());
        g_backendGeneration = HooksGeneration();
    }
    return *g_backend;
}
} // namespace

GfxSharedState& GfxShared() {
    return g_shared;
}

bool GfxIsNull() {
    return GetHooks().videoNull;
}
bool GfxProbe() {
    return Backend().Probe();
}
bool GfxDesktopFormat(int* format) {
    return Backend().DesktopFormat(format);
}
int GfxAdapterCount() {
    return Backend().AdapterCount();
}
bool GfxGetAdapterInfo(int adapter, GfxAdapterInfo* info) {
    if (adapter < 0 || adapter >= GfxAdapterCount() || !info) return false;
    return Backend().AdapterInfo(adapter, info);
}
bool GfxCheckTextureFormat(int textureFormat, int displayFormat) {
    return Backend().CheckTextureFormat(textureFormat, displayFormat);
}

bool GfxCreateDevice(const GfxPresentParams& params) {
    // All shared state is reset, so states and bindings from an earlier device do not carry over.
    // The ramp starts as the identity, where i*257 maps 0 to 0 and 255 to 65535.
    g_shared = GfxSharedState();
    g_shared.params = params;
    for (int i = 0; i < 256; ++i)
        g_shared.gamma[0][i] = g_shared.gamma[1][i] = g_shared.gamma[2][i] = static_cast<uint16_t>(i * 257);
    g_hasDevice = Backend().CreateDevice(params);
    // A failed create leaves the picture size at 0 by 0.
    SetPictureSize(g_hasDevice ? params.width : 0, g_hasDevice ? params.height : 0);
    return g_hasDevice;
}

void GfxReleaseDevice() {
    // Only a device that exists is released in the backend, but the shared bindings are cleared in
    // every case; textures themselves are not freed here.
    if (g_backend && g_hasDevice) g_backend->ReleaseDevice();
    g_hasDevice = false;
    SetPictureSize(0, 0);
    g_shared.textures[0] = g_shared.textures[1] = nullptr;
    g_shared.target = nullptr;
}

bool GfxHasDevice() {
    return g_hasDevice;
}

GfxDeviceState GfxTestDevice() {
    return g_hasDevice ? Backend().TestDevice() : GFX_DEVICE_LOST;
}

bool GfxResetDevice(const GfxPresentParams& params) {
    if (!g_hasDevice) return false;
    bool ok = Backend().ResetDevice(params);
    if (ok) {
        SetPictureSize(params.width, params.height);
        g_shared.params = params;
        g_shared.target = nullptr;
        ++g_stats.resets;
    } else {
        ++g_stats.failedResets;
    }
    return ok;
}

int GfxMaxTextureSize() {
    if (!g_hasDevice) return 0;
    // The device's own limit is capped, so a device reporting 8192 gives 4096.
    return std::min<int>(Backend().MaxTextureSize(), GFX_TEXTURE_SIZE_CAP);
}

GfxTexture* GfxCreateTexture(int width, int height, int format, bool renderTarget) {
    int most = GfxMaxTextureSize();
    // With no device the limit is 0, so every size is refused here.
    if (width <= 0 || height <= 0 || width > most || height > most) return nullptr;
    GfxTexture* tex = new (std::nothrow) GfxTexture();
    if (!tex) return nullptr;
    tex->width = width;
    tex->height = height;
    tex->format = format;
    tex->renderTarget = renderTarget;
    bool made = false;
    // A backend that throws bad_alloc counts as a plain failure; the half-made texture is then
    // released through the backend before it is deleted.
    try {
        made = Backend().CreateTexture(tex);
    } catch (const std::bad_alloc&) {
        made = false;
    }
    if (!made) {
        Backend().ReleaseTexture(tex);
        delete tex;
        return nullptr;
    }
    ++g_stats.texturesCreated;
    ++g_stats.texturesLive;
    return tex;
}

void GfxReleaseTexture(GfxTexture* tex) {
    if (!tex) return;
    // Every reference in the shared state is dropped first, so no later draw or target-size query
    // reads a freed texture. Freeing the current target also switches the backend back to the back
    // buffer.
    for (auto& t : g_shared.textures)
        if (t == tex) t = nullptr;
    if (g_shared.target == tex) {
        g_shared.target = nullptr;
        if (g_backend) g_backend->SetRenderTarget(nullptr);
    }
    if (g_backend) g_backend->ReleaseTexture(tex);
    delete tex;
    --g_stats.texturesLive;
}

void GfxTextureSize(const GfxTexture* tex, int* width, int* height) {
    if (width) *width = tex ? tex->width : 0;
    if (height) *height = tex ? tex->height : 0;
}

bool GfxWriteTexture(GfxTexture* tex, const uint32_t* argb, int width, int height) {
    if (!tex || !argb || width != tex->width || height != tex->height) return false;
    return Backend().WriteTexture(tex, argb);
}

bool GfxReadTexture(const GfxTexture* tex, std::vector<uint32_t>& argb, int* width, int* height) {
    if (!tex) return false;
    if (width) *width = tex->width;
    if (height) *height = tex->height;
    return Backend().ReadTexture(tex, argb);
}

bool GfxSetRenderTarget(GfxTexture* target) {
    if (!g_hasDevice) return false;
    // Only textures made as render targets can be bound, and the shared target changes only after
    // the backend accepts it.
    if (target && !target->renderTarget) return false;
    if (!Backend().SetRenderTarget(target)) return false;
    g_shared.target = target;
    return true;
}

GfxTexture* GfxGetRenderTarget() {
    return g_shared.target;
}

// With no texture target, the size comes from the back buffer's present parameters.
void GfxRenderTargetSize(int* width, int* height) {
    if (g_shared.target) {
        GfxTextureSize(g_shared.target, width, height);
    } else {
        if (width) *width = g_shared.params.width;
        if (height) *height = g_shared.params.height;
    }
}

bool GfxClear(uint32_t argb) {
    if (!g_hasDevice) return false;
    ++g_stats.clears;
    return Backend().Clear(argb);
}

bool GfxBeginScene() {
    if (!g_hasDevice) return false;
    ++g_stats.scenesBegun;
    return true;
}

bool GfxEndScene() {
    if (!g_hasDevice) return false;
    ++g_stats.scenesEnded;
    return true;
}

bool GfxDraw(GfxPrimitive prim, const ScreenVertex* vertices, int count) {
    if (!g_hasDevice || !vertices || count <= 0) return false;
    ++g_stats.drawCalls;
    // Counting happens before the backend runs, so failed draws are counted too.
    g_stats.verticesDrawn += count;
    return Backend().Draw(prim, vertices, count);
}

bool GfxLockVertices() {
    return g_hasDevice && Backend().LockVertices();
}

void GfxSetTexture(int stage, GfxTexture* tex) {
    // Out-of-range stages are ignored. The binding is only recorded, and the backend reads it at
    // the next draw.
    if (stage >= 0 && stage < 2) g_shared.textures[stage] = tex;
}

GfxTexture* GfxGetTexture(int stage) {
    return stage >= 0 && stage < 2 ? g_shared.textures[stage] : nullptr;
}

void GfxSetRenderState(GfxRenderState state, uint32_t value) {
    if (state < 0 || state >= RS_COUNT) return;
    ++g_stats.renderStateCalls;
    g_shared.renderStates[state] = value;
}

uint32_t GfxGetRenderState(GfxRenderState state) {
    return state >= 0 && state < RS_COUNT ? g_shared.renderStates[state] : 0;
}

void GfxSetStageState(int stage, GfxStageState state, uint32_t value) {
    if (stage < 0 || stage >= 2 || state < 0 || state >= TSS_COUNT) return;
    ++g_stats.stageStateCalls;
    g_shared.stageStates[stage][state] = value;
}

uint32_t GfxGetStageState(int stage, GfxStageState state) {
    if (stage < 0 || stage >= 2 || state < 0 || state >= TSS_COUNT) return 0;
    return g_shared.stageStates[stage][state];
}

// The ramp is only stored in the shared state, where a backend reads it at present.
void GfxSetGammaRamp(const uint16_t red[256], const uint16_t green[256], const uint16_t blue[256]) {
    for (int i = 0; i < 256; ++i) {
        g_shared.gamma[0][i] = red[i];
        g_shared.gamma[1][i] = green[i];
        g_shared.gamma[2][i] = blue[i];
    }
}

void GfxGetGammaRamp(uint16_t red[256], uint16_t green[256], uint16_t blue[256]) {
    for (int i = 0; i < 256; ++i) {
        red[i] = g_shared.gamma[0][i];
        green[i] = g_shared.gamma[1][i];
        blue[i] = g_shared.gamma[2][i];
    }
}

bool GfxPresent() {
    if (!g_hasDevice) return false;
    ++g_stats.presents;
    return Backend().Present();
}

bool GfxReadFrontBuffer(std::vector<uint32_t>& argb, int* width, int* height) {
    if (!g_hasDevice) return false;
    return Backend().ReadFrontBuffer(argb, width, height);
}

GfxStats& GfxGetStats() {
    return g_stats;
}
void GfxResetStats() {
    // texturesLive survives the reset because live textures still exist and GfxReleaseTexture will
    // decrement it.
    int live = g_stats.texturesLive;
    g_stats = GfxStats();
    g_stats.texturesLive = live;
}

} // namespace plat
