// The graphics device: a small fixed-function 2D device with textures,
// render targets, a few render and texture-stage states, pre-transformed
// vertices and device loss. Two backends: OpenGL 3.3 core through SDL2, and a
// null one that keeps everything in memory, draws no pixels (but clears and
// copies do work on its in-memory images), and can be told to fail through
// DRUSK_DEVICE_FAULTS.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "../engine/drusk.h"

namespace plat {

// Pixel formats (numbers as the settings and dialogs store them).
enum GfxFormat : int {
    FMT_UNKNOWN = 0,
    FMT_R8G8B8 = 20,
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_R5G6B5 = 23,
    FMT_X1R5G5B5 = 24,
    FMT_A1R5G5B5 = 25,
    FMT_A4R4G4B4 = 26,
    FMT_A8R3G3B2 = 29,
    FMT_DXT3 = 0x33545844, // 'DXT3'
    FMT_DXT5 = 0x35545844  // 'DXT5'
};

struct GfxPresentParams {
    int width = 640;
    int height = 480;
    int format = FMT_R5G6B5;
    int backBufferCount = 1;
    bool windowed = true;
    bool depthBuffer = false;
    bool reference = false;
};

enum GfxDeviceState { GFX_DEVICE_OK = 0, GFX_DEVICE_LOST, GFX_DEVICE_RESETTABLE };

// Render states.
enum GfxRenderState {
    RS_LIGHTING = 0,
    RS_SPECULAR,
    RS_ZENABLE,
    RS_ZWRITE,
    RS_FOG,
    RS_COLORVERTEX,
    RS_CULL,       // 1 none
    RS_SHADE,      // 2 Gouraud
    RS_DITHER,
    RS_ALPHATEST,
    RS_ALPHAFUNC,  // 7 greater-or-equal
    RS_ALPHAREF,
    RS_ALPHABLEND,
    RS_SRCBLEND,   // BLEND_* of drusk.h
    RS_DESTBLEND,
    RS_TEXTUREFACTOR, // ARGB
    RS_WRAP0,
    RS_WRAP1,
    RS_WRAP2,
    RS_WRAP3,
    RS_COUNT
};

// Texture-stage states (filters belong to the stage, as samplers).
enum GfxStageState {
    TSS_COLOROP = 0,
    TSS_COLORARG1,
    TSS_COLORARG2,
    TSS_ALPHAOP,
    TSS_ALPHAARG1,
    TSS_ALPHAARG2,
    TSS_MINFILTER,
    TSS_MAGFILTER,
    TSS_MIPFILTER,
    TSS_MAXANISOTROPY,
    TSS_TEXCOORDINDEX,
    TSS_COUNT
};

// Stage operations and arguments.
enum {
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_SELECTARG2 = 3,
    TOP_MODULATE = 4,
    TOP_ADD = 7,
    TOP_DOTPRODUCT3 = 24
};
enum { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2, TA_TFACTOR = 3 };
enum { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2, TEXF_ANISOTROPIC = 3 };
enum { CMP_GREATEREQUAL = 7 };
enum { CULL_NONE = 1 };
enum { SHADE_GOURAUD = 2 };

enum GfxPrimitive { PRIM_QUADLIST = 0, PRIM_TRIANGLEFAN, PRIM_TRIANGLESTRIP };

struct GfxTexture;

// Counters that tests read; reset by GfxResetStats.
struct GfxStats {
    int drawCalls = 0;
    int verticesDrawn = 0;
    int renderStateCalls = 0;
    int stageStateCalls = 0;
    int clears = 0;
    int presents = 0;
    int resets = 0;
    int failedResets = 0;
    int scenesBegun = 0;
    int scenesEnded = 0;
    int texturesCreated = 0;
    int texturesLive = 0;
};

// Selects the backend: null when DRUSK_VIDEO=null.
bool GfxIsNull();

// Is there a usable graphics system at all (a failure here is the engine's
// "missing Direct3D" path)?
bool GfxProbe();
// The desktop's current format; false when it cannot be read.
bool GfxDesktopFormat(int* format);
// The display adapters and what their hardware device can do.
struct GfxAdapterInfo {
    std::string description;
    bool windowed = false;     // renders in a window
    bool fullscreen16 = false; // fullscreen with an R5G6B5 display and back buffer
    bool fullscreen32 = false; // fullscreen in X8R8G8B8
};
int GfxAdapterCount();
bool GfxGetAdapterInfo(int adapter, GfxAdapterInfo* info);
// Does the device accept this texture format for the display format?
bool GfxCheckTextureFormat(int textureFormat, int displayFormat);

bool GfxCreateDevice(const GfxPresentParams& params);
void GfxReleaseDevice();
bool GfxHasDevice();
GfxDeviceState GfxTestDevice();
bool GfxResetDevice(const GfxPresentParams& params);

// Textures hold 32-bit ARGB texels, rows top first. Render targets have no
// alpha channel (alpha reads 1).
// Largest width or height of a texture: what the device reports, at most
// GFX_TEXTURE_SIZE_CAP; 0 without a device.
enum { GFX_TEXTURE_SIZE_CAP = 4096 };
int GfxMaxTextureSize();
// Null when the size is out of range or the texture cannot be had (memory
// included).
GfxTexture* GfxCreateTexture(int width, int height, int format, bool renderTarget);
void GfxReleaseTexture(GfxTexture* tex);
void GfxTextureSize(const GfxTexture* tex, int* width, int* height);
bool GfxWriteTexture(GfxTexture* tex, const uint32_t* argb, int width, int height);
bool GfxReadTexture(const GfxTexture* tex, std::vector<uint32_t>& argb, int* width, int* height);

// nullptr selects the back buffer.
bool GfxSetRenderTarget(GfxTexture* target);
GfxTexture* GfxGetRenderTarget();
void GfxRenderTargetSize(int* width, int* height);

bool GfxClear(uint32_t argb);
bool GfxBeginScene();
bool GfxEndScene();
// Vertices are drawn with the state current at the call.
// PRIM_QUADLIST: count/4 quads, each (k, k+1, k+2, k+2, k+3, k).
bool GfxDraw(GfxPrimitive prim, const ScreenVertex* vertices, int count);
// The batch vertex buffer's lock; fails only when a fault asks it to.
bool GfxLockVertices();

void GfxSetTexture(int stage, GfxTexture* tex);
GfxTexture* GfxGetTexture(int stage);
void GfxSetRenderState(GfxRenderState state, uint32_t value);
uint32_t GfxGetRenderState(GfxRenderState state);
void GfxSetStageState(int stage, GfxStageState state, uint32_t value);
uint32_t GfxGetStageState(int stage, GfxStageState state);
void GfxSetGammaRamp(const uint16_t red[256], const uint16_t green[256], const uint16_t blue[256]);
void GfxGetGammaRamp(uint16_t red[256], uint16_t green[256], uint16_t blue[256]);

bool GfxPresent();
// The last presented frame, before gamma, rows top first.
bool GfxReadFrontBuffer(std::vector<uint32_t>& argb, int* width, int* height);

GfxStats& GfxGetStats();
void GfxResetStats();

} // namespace plat
