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
// Drops a stale backup without restoring it.
void DiscardRenderTargetBackups();

bool Present();

bool Clear(float r, float g, float b, float a);
bool SetRenderTarget(int textureIndex);
bool SaveScreenshot(const char* path);

int TextureFormat();
plat::GfxTexture* FontTexture();

} // namespace drusk
