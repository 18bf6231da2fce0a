// Keyboard, mouse and joystick, and the input-code layer.
#pragma once

namespace drusk {

void ResetInputState();

// Devices, called by Init, the run loop and Shutdown.
bool CreateMouse();
bool CreateKeyboard();
bool CreateJoystick();
void ReleaseInputDevices();
void UnacquireInputDevices();
// One run-loop pass: the scripted input (DRUSK_INPUT) gets its turn.
void InputFramePass();
void PollKeyboard(float frameTime); // also lowers the repeat timers
void PollJoystick();
void PollMouse(); // copies the accumulated position first
bool InputPollingPaused();

// Window-message mouse (ECFG_WINDOW_MOUSE).
void WindowMouseMove(float x, float y);
void WindowMouseButton(int button, bool down);
// Once per run-loop pass with the window-message mouse: a click that went
// down and up since the last pass reads down until the next one.
void PollWindowMouse();
void WindowMouseWheel(float value);

void SetInputPollingPaused(bool paused);
bool IsKeyDown(int key);
bool IsKeyPressedRepeat(int key);
void FlushKeyboard();
bool IsMouseButtonDown(int button);
bool IsMouseButtonPressed(int button);
float GetMouseWheel();
void SetMousePosition(float x, float y);
float GetMouseX();
float GetMouseY();
float GetMouseDeltaX();
float GetMouseDeltaY();
bool IsInputCodeDown(int code);
float GetInputAxis(int code);
int GetJoystickX();
int GetJoystickY();
int GetJoystickZ();
int GetJoystickPov(int index);
bool IsJoystickButtonDown(int button);
// The joystick state record ECFG_JOYSTICK_STATE points at.
void* JoystickStateRecord();

} // namespace drusk
