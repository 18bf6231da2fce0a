// Engine start-up, main window, window procedure, run loop, clock and the
// typed-character queue.
#pragma once
#include "../platform/plat_window.h"

namespace drusk {

void ResetLoopState();

bool Init();
bool Run();
void Shutdown();

int GetTimeMs();
void SetTimeMs(int ms);
float GetFrameTime();
float GetFps();
int GetChar();
void SetTextInputBuffer(char* buffer, int* length, int capacity);

// Called by device creation: registers and creates the main window.
bool CreateMainWindow();
void DestroyMainWindow();
bool HasMainWindow();

// The window procedure: handles one message.
void HandleWindowMessage(const plat::WinMsg& msg);

// Empties the typed-character queue (FlushKeyboard).
void ClearCharQueue();

bool IsInactive();

// The engine clock: reset (also requests 1 ms timer resolution) and one tick.
void ResetClock();
void TickClock();

} // namespace drusk
