// Not built yet.
#include "eng_device.h"

namespace drusk {
void ResetDeviceState() {}
bool CreateDevice() { return false; }
void ReleaseDevice() {}
bool HasDevice() { return false; }
bool IsDeviceReady() { return false; }
void SetDeviceReady(bool) {}
DeviceTestResult TestDevice() { return DEVICE_LOST; }
bool ResetDevice() { return false; }
bool BackupRenderTargets() { return false; }
bool RestoreRenderTargets() { return false; }
void ApplyDefaultRenderStates() {}
void DiscardRenderTargetBackups() {}
bool Present() { return false; }
bool Clear(float, float, float, float) { return false; }
bool SetRenderTarget(int) { return false; }
bool SaveScreenshot(const char*) { return false; }
int TextureFormat() { return 0; }
plat::GfxTexture* FontTexture() { return nullptr; }
} // namespace drusk
