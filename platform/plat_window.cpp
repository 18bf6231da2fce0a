#include "plat_window.h"
#include "plat_env.h"
#include "plat_input.h"

#include <SDL.h>
#include <cmath>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace plat {

namespace {
std::deque<WinMsg> g_queue;
bool g_hasWindow = false;
SDL_Window* g_window = nullptr;
bool g_sdlVideo = false;
bool g_noDisplay = false;
int g_pictureW = 0, g_pictureH = 0;
double g_motionCarryX = 0, g_motionCarryY = 0;
SdlEventHook g_eventHook = nullptr;

bool EnsureSdlVideo() {
    if (g_sdlVideo) return true;
    if (!InitSdlVideo()) return false;
    g_sdlVideo = true;
    return true;
}

bool g_minimised = false;

// Mouse motion is reported once with the latest position, as a window system
// that synthesises its move message would: a burst of motion events must not
// hold off the frames behind it.
void QueueMouseMove(int wx, int wy) {
    int x = 0, y = 0;
    WindowToPicture(wx, wy, &x, &y);
    WinMsg m;
    m.type = WMSG_MOUSEMOVE;
    m.a = static_cast<int16_t>(x);
    m.b = static_cast<int16_t>(y);
    if (!g_queue.empty() && g_queue.back().type == WMSG_MOUSEMOVE)
        g_queue.back() = m;
    else
        g_queue.push_back(m);
}

// Keys with Alt held, and F10, are the system keys: the window procedure
// swallows them. Alt+F4 closes the window.
void QueueSystemKey(const SDL_KeyboardEvent& key, bool* closeQueued) {
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    bool f10 = key.keysym.scancode == SDL_SCANCODE_F10;
    bool altKey = key.keysym.scancode == SDL_SCANCODE_LALT || key.keysym.scancode == SDL_SCANCODE_RALT;
    if (!alt && !f10 && !altKey) return;
    WinMsg m;
    m.type = key.type == SDL_KEYDOWN ? WMSG_SYSKEYDOWN : WMSG_SYSKEYUP;
    m.a = static_cast<int>(key.keysym.scancode);
    g_queue.push_back(m);
    if (alt && key.type == SDL_KEYDOWN && key.keysym.scancode == SDL_SCANCODE_F4 && !*closeQueued) {
        WinMsg c;
        c.type = WMSG_CLOSE;
        g_queue.push_back(c);
        *closeQueued = true;
    }
}

// SDL events become window messages. Keyboard and mouse devices read SDL
// state on their own (through the event hook); here only what the window
// procedure handles.
void PumpSdl() {
    if (!g_window) return;
    bool closeQueued = false; // a window close also arrives as SDL_QUIT
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (g_eventHook) g_eventHook(&e);
        WinMsg m;
        switch (e.type) {
        case SDL_QUIT:
            if (!closeQueued) m.type = WMSG_CLOSE;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                if (!closeQueued) m.type = WMSG_CLOSE;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m.type = WMSG_ACTIVATE;
                m.a = 1;
                m.b = g_minimised ? 1 : 0;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                m.type = WMSG_ACTIVATE;
                m.a = 0;
                m.b = g_minimised ? 1 : 0;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                g_minimised = true;
                m.type = WMSG_SIZE;
                m.a = SIZE_MINIMIZED;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                g_minimised = false;
                m.type = WMSG_SIZE;
                m.a = SIZE_RESTORED;
                break;
            case SDL_WINDOWEVENT_MAXIMIZED:
                g_minimised = false;
                m.type = WMSG_SIZE;
                m.a = SIZE_MAXIMIZED;
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                m.type = WMSG_SIZE;
                m.a = SIZE_HIDDEN;
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            QueueSystemKey(e.key, &closeQueued);
            break;
        case SDL_MOUSEMOTION:
            QueueMouseMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            m.type = WMSG_MOUSEBUTTON;
            m.a = e.button.button == SDL_BUTTON_LEFT     ? 0
                  : e.button.button == SDL_BUTTON_RIGHT  ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                         : 3;
            m.b = e.type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
            break;
        case SDL_MOUSEWHEEL:
            m.type = WMSG_MOUSEWHEEL;
            m.a = SdlWheelDelta(&e);
            break;
        default:
            break;
        }
        if (m.type == WMSG_CLOSE) closeQueued = true;
        if (m.type != WMSG_NONE) g_queue.push_back(m);
    }
}
} // namespace

ViewRect LetterboxRect(int areaW, int areaH, int pictureW, int pictureH) {
    ViewRect r{0, 0, areaW, areaH};
    if (areaW <= 0 || areaH <= 0 || pictureW <= 0 || pictureH <= 0) return r;
    // Width-bound when the area is relatively wider than the picture.
    if (static_cast<long long>(areaW) * pictureH > static_cast<long long>(areaH) * pictureW) {
        r.w = static_cast<int>(static_cast<long long>(areaH) * pictureW / pictureH);
        r.x = (areaW - r.w) / 2;
    } else {
        r.h = static_cast<int>(static_cast<long long>(areaW) * pictureH / pictureW);
        r.y = (areaH - r.h) / 2;
    }
    return r;
}

void SetPictureSize(int w, int h) {
    g_pictureW = w;
    g_pictureH = h;
    g_motionCarryX = g_motionCarryY = 0;
}

namespace {
// The picture's rectangle in the window; false when nothing maps (no real
// window or no picture), and positions then pass unchanged.
bool PictureRect(ViewRect* r) {
    if (!g_window || g_pictureW <= 0 || g_pictureH <= 0) return false;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g_window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return false;
    *r = LetterboxRect(ww, wh, g_pictureW, g_pictureH);
    return r->w > 0 && r->h > 0;
}
} // namespace

void WindowToPicture(int x, int y, int* px, int* py) {
    ViewRect r;
    if (!PictureRect(&r)) {
        *px = x;
        *py = y;
        return;
    }
    *px = static_cast<int>(std::floor(static_cast<double>(x - r.x) * g_pictureW / r.w));
    *py = static_cast<int>(std::floor(static_cast<double>(y - r.y) * g_pictureH / r.h));
}

void WindowMotionToPicture(int dx, int dy, int* pdx, int* pdy) {
    ViewRect r;
    if (!PictureRect(&r)) {
        *pdx = dx;
        *pdy = dy;
        return;
    }
    double mx = static_cast<double>(dx) * g_pictureW / r.w + g_motionCarryX;
    double my = static_cast<double>(dy) * g_pictureH / r.h + g_motionCarryY;
    *pdx = static_cast<int>(std::trunc(mx));
    *pdy = static_cast<int>(std::trunc(my));
    g_motionCarryX = mx - *pdx;
    g_motionCarryY = my - *pdy;
}

namespace {
bool EnvSet(const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
}

// Whether SDL could find a display by itself: an X server, a Wayland
// socket, or a kernel graphics device. With none of them SDL's start-up
// fails anyway, after its drivers printed their own complaints (Wayland's
// about XDG_RUNTIME_DIR in a chroot, under su or in a service).
bool DisplayToTry() {
    if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_SOCKET")) return true;
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (wayland && wayland[0] == '/') return true;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        struct stat st;
        std::string socket = std::string(runtime) + "/" + (wayland && *wayland ? wayland : "wayland-0");
        if (stat(socket.c_str(), &st) == 0) return true;
    }
    bool card = false;
    if (DIR* dri = opendir("/dev/dri")) {
        while (dirent* e = readdir(dri))
            if (std::strncmp(e->d_name, "card", 4) == 0) card = true;
        closedir(dri);
    }
    return card;
}
} // namespace

bool InitSdlVideo() {
    g_noDisplay = false;
    if (!DisplayToTry()) {
        g_noDisplay = true;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        g_noDisplay = true;
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a
    // program on one would wait for a person who cannot see it. They serve
    // only when named in SDL_VIDEODRIVER.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (invisible && !(asked && std::strstr(asked, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_noDisplay = true;
        return false;
    }
    return true;
}

bool NoDisplay() {
    return g_noDisplay;
}

bool VideoIsNull() {
    return GetHooks().videoNull;
}

bool CreateMainWindow(const WindowDesc& desc) {
    if (g_hasWindow) DestroyMainWindow();
    if (!VideoIsNull()) {
        if (!EnsureSdlVideo()) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
        int left = 0, top = 0, width = desc.width, height = desc.height;
        if (desc.windowed) {
            // Client area centred on the desktop.
            int dw = 0, dh = 0;
            DesktopSize(&dw, &dh);
            left = dw / 2 - desc.width / 2;
            top = dh / 2 - desc.height / 2;
        } else {
            // Made at the desktop's size, so the window covers the screen
            // even where no window manager enlarges it.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            DesktopSize(&width, &height);
        }
        g_window = SDL_CreateWindow(desc.title ? desc.title : "", left, top, width, height, flags);
        if (!g_window) return false;
        // A fullscreen game keeps the screen saver off; a window leaves it to the system.
        if (desc.windowed)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
        g_minimised = false;
        SDL_ShowWindow(g_window);
        SDL_RaiseWindow(g_window);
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

bool HasMainWindow() {
    return g_hasWindow;
}
void* NativeWindowHandle() {
    return g_window;
}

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

void PostMessage(const WinMsg& msg) {
    g_queue.push_back(msg);
}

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

void ClearMessages() {
    g_queue.clear();
}

void SetSdlEventHook(SdlEventHook hook) {
    g_eventHook = hook;
}

} // namespace plat
