/*
 * Finds the pointer's window and screen positions, asking X11 directly when SDL runs on it, and
 * otherwise deriving them from SDL's global pointer position and the window's origin.
 */
#include "plat_pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace plat {

bool QueryPointer(void* sdlWindow, int* wx, int* wy, int* rx, int* ry) {
    SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL's own global position is refreshed only by raw motion, which such
    // pointers may not send.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // On any other subsystem the SDL path below answers.
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &winX,
                           &winY, &mask))
            return false;
        *wx = winX;
        *wy = winY;
        *rx = rootX;
        *ry = rootY;
        return true;
    }
#endif
    // Window position is global minus window origin: a pointer at 500, 300 with the window at 100,
    // 50 gives 400, 250.
    int gx = 0, gy = 0, x = 0, y = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &x, &y);
    *wx = gx - x;
    *wy = gy - y;
    *rx = gx;
    *ry = gy;
    return true;
}

} // namespace plat
