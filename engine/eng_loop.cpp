// Not built yet: start-up fails cleanly.
#include "eng_loop.h"

namespace drusk {
void ResetLoopState() {}
bool Init() { return false; }
bool Run() { return true; }
void Shutdown() {}
int GetTimeMs() { return 0; }
void SetTimeMs(int) {}
float GetFrameTime() { return 0.0f; }
float GetFps() { return 0.0f; }
int GetChar() { return 0; }
void SetTextInputBuffer(char*, int*, int) {}
bool CreateMainWindow() { return false; }
void DestroyMainWindow() {}
bool HasMainWindow() { return false; }
void HandleWindowMessage(const plat::WinMsg&) {}
void ClearCharQueue() {}
bool IsInactive() { return false; }
} // namespace drusk
