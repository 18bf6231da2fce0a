// Not built yet.
#include "eng_input.h"

namespace drusk {
void ResetInputState() {}
bool CreateMouse() { return true; }
bool CreateKeyboard() { return true; }
bool CreateJoystick() { return false; }
void ReleaseInputDevices() {}
void UnacquireInputDevices() {}
void InputFramePass() {}
void PollKeyboard(float) {}
void PollJoystick() {}
void PollMouse() {}
bool InputPollingPaused() { return false; }
void WindowMouseMove(float, float) {}
void WindowMouseButton(int, bool) {}
void WindowMouseWheel(float) {}
void SetInputPollingPaused(bool) {}
bool IsKeyDown(int) { return false; }
bool IsKeyPressedRepeat(int) { return false; }
void FlushKeyboard() {}
bool IsMouseButtonDown(int) { return false; }
bool IsMouseButtonPressed(int) { return false; }
float GetMouseWheel() { return 0.0f; }
void SetMousePosition(float, float) {}
float GetMouseX() { return 0.0f; }
float GetMouseY() { return 0.0f; }
float GetMouseDeltaX() { return 0.0f; }
float GetMouseDeltaY() { return 0.0f; }
bool IsInputCodeDown(int) { return false; }
float GetInputAxis(int) { return 0.0f; }
int GetJoystickX() { return 0; }
int GetJoystickY() { return 0; }
int GetJoystickZ() { return 0; }
int GetJoystickPov(int) { return -1; }
bool IsJoystickButtonDown(int) { return false; }
void* JoystickStateRecord() { return nullptr; }
} // namespace drusk
