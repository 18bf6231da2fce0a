#include "plat_window.h"
#include "plat_env.h"

#include <SDL.h>
#include <deque>

namespace plat {

namespace {
std::deque<WinMsg> g_queue;
bool g_hasWindow = false;
SDL_Window* g_window = nullptr;
bool g_sdlVideo = false;
SdlEventHook g_eventHook = nullptr;

bool EnsureSdlVideo() {
    if (g_sdlVideo) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    g_sdlVideo = true;
    return true;
}

// SDL events become window messages. Keyboard and mouse devices read SDL
// state on their own; here only what the window procedure handles.
void PumpSdl() {
    if (!g_window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (g_eventHook) g_eventHook(&e);
        WinMsg m;
        switch (e.type) {
        case SDL_QUIT:
            m.type = WMSG_CLOSE;
            g_queue.push_back(m);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: m.type = WMSG_CLOSE; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: m.type = WMSG_ACTIVATE; m.a = 1; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: m.type = WMSG_ACTIVATE; m.a = 0; break;
            case SDL_WINDOWEVENT_MINIMIZED: m.type = WMSG_SIZE; m.a = SIZE_MINIMIZED; break;
            case SDL_WINDOWEVENT_RESTORED: m.type = WMSG_SIZE; m.a = SIZE_RESTORED; break;
            case SDL_WINDOWEVENT_MAXIMIZED: m.type = WMSG_SIZE; m.a = SIZE_MAXIMIZED; break;
            case SDL_WINDOWEVENT_HIDDEN: m.type = WMSG_SIZE; m.a = SIZE_HIDDEN; break;
            default: break;
            }
            if (m.type != WMSG_NONE) g_queue.push_back(m);
            break;
        case SDL_MOUSEMOTION:
            m.type = WMSG_MOUSEMOVE;
            m.a = static_cast<int16_t>(e.motion.x);
            m.b = static_cast<int16_t>(e.motion.y);
            g_queue.push_back(m);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            m.type = WMSG_MOUSEBUTTON;
            m.a = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 3;
            m.b = e.type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
            g_queue.push_back(m);
            break;
        case SDL_MOUSEWHEEL:
            m.type = WMSG_MOUSEWHEEL;
            m.a = e.wheel.y * 120;
            g_queue.push_back(m);
            break;
        default:
            break;
        }
    }
}
} // namespace

bool VideoIsNull() { return GetHooks().videoNull; }

bool CreateMainWindow(const WindowDesc& desc) {
    if (g_hasWindow) DestroyMainWindow();
    if (!VideoIsNull()) {
        if (!EnsureSdlVideo()) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
        if (!desc.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        g_window = SDL_CreateWindow(desc.title ? desc.title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    desc.width, desc.height, flags);
        if (!g_window) return false;
    }
    g_hasWindow = true;
    WinMsg m;
    m.type = WMSG_CREATE;
    g_queue.push_back(m);
    return true;
}

void DestroyMainWindow() {
    if (g_window) {
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
    }
    g_hasWindow = false;
}

bool HasMainWindow() { return g_hasWindow; }
void* NativeWindowHandle() { return g_window; }

void ShowSystemCursor(bool show) {
    if (g_sdlVideo) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void FocusMainWindow() {
    if (g_window) SDL_RaiseWindow(g_window);
}

void DesktopSize(int* w, int* h) {
    int ww = 1024, hh = 768;
    SDL_DisplayMode mode;
    if (!VideoIsNull() && EnsureSdlVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        ww = mode.w;
        hh = mode.h;
    }
    if (w) *w = ww;
    if (h) *h = hh;
}

void PostMessage(const WinMsg& msg) { g_queue.push_back(msg); }

void PostQuitMessage() {
    WinMsg m;
    m.type = WMSG_QUIT;
    g_queue.push_back(m);
}

bool PeekMessage(WinMsg* out, bool remove) {
    if (g_queue.empty()) PumpSdl();
    if (g_queue.empty()) return false;
    if (out) *out = g_queue.front();
    if (remove) g_queue.pop_front();
    return true;
}

void ClearMessages() { g_queue.clear(); }

void SetSdlEventHook(SdlEventHook hook) { g_eventHook = hook; }

} // namespace plat
