// The graphics device: creation from the configuration, texture format,
// default render states, device test and reset, render-target backup and
// restore, and the direct operations Clear, SetRenderTarget, SaveScreenshot.
#pragma once
#include "../platform/plat_gfx.h"

namespace drusk {

enum DeviceTestResult { DEVICE_USABLE, DEVICE_LOST, DEVICE_RESETTABLE };

void ResetDeviceState();

bool CreateDevice();
void ReleaseDevice();
bool HasDevice();

bool IsDeviceReady();
void SetDeviceReady(bool ready);

DeviceTestResult TestDevice();
// Resets a resettable device; false when the user cancelled (ends Run).
bool ResetDevice();

bool BackupRenderTargets();
bool RestoreRenderTargets();
void ApplyDefaultRenderStates();

bool Present();

bool Clear(float r, float g, float b, float a);
bool SetRenderTarget(int textureIndex);
bool SaveScreenshot(const char* path);

int TextureFormat();
plat::GfxTexture* FontTexture();

// The 2D batch's buffers, made with the device and kept in engine memory:
// 256 vertices filled in place (lock them with plat::GfxLockVertices, draw
// them with plat::GfxDraw(PRIM_QUADLIST, ...)), and the quad index pattern
// (k, k+1, k+2, k+2, k+3, k) for k = 0, 4, ..., 252, which PRIM_QUADLIST
// follows.
enum { BATCH_VERTEX_CAPACITY = 256, BATCH_INDEX_COUNT = 384 };
ScreenVertex* BatchVertices();
const uint16_t* BatchIndices();

} // namespace drusk
