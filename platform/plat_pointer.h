// Where the system pointer is, asked of the window system directly: a
// pointer that reports absolute positions may send no motion SDL reports.
#pragma once

namespace plat {

// The pointer's position in the window (wx, wy) and on the screen (rx, ry);
// false without a window or when the window system does not answer.
bool QueryPointer(void* sdlWindow, int* wx, int* wy, int* rx, int* ry);

} // namespace plat
