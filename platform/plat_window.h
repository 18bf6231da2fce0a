// The main window and its message queue. The real backend turns SDL events
// into these messages; the null backend has no window and gets its messages
// only from the input script. The engine's window procedure handles them.
#pragma once
#include <cstdint>

namespace plat {

enum WinMsgType {
    WMSG_NONE = 0,
    WMSG_CREATE,
    WMSG_SIZE,          // a: SIZE_RESTORED / SIZE_MINIMIZED / SIZE_MAXIMIZED / SIZE_HIDDEN
    WMSG_ACTIVATE,      // a: 1 active, 0 inactive; b: 1 when minimised
    WMSG_ACTIVATEAPP,   // a: 1 activating, 0 deactivating
    WMSG_CLOSE,
    WMSG_CANCELMODE,
    WMSG_CHAR,          // a: character code (8-bit)
    WMSG_SYSKEYDOWN,    // a: key scan code
    WMSG_SYSKEYUP,
    WMSG_SYSCOMMAND,    // a: SYSCMD_*
    WMSG_MOUSEMOVE,     // a: x, b: y (client pixels)
    WMSG_MOUSEBUTTON,   // a: button 0 left, 1 right, 2 middle; b: 1 down, 0 up
    WMSG_MOUSEWHEEL,    // a: signed delta, 120 a notch
    WMSG_ENTERSIZEMOVE,
    WMSG_EXITSIZEMOVE,
    WMSG_QUIT
};

enum { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2, SIZE_HIDDEN = 3 };
enum { SYSCMD_SIZE = 1, SYSCMD_MOVE, SYSCMD_MAXIMIZE, SYSCMD_SCREENSAVE, SYSCMD_MONITORPOWER, SYSCMD_CLOSE, SYSCMD_OTHER };

struct WinMsg {
    int type = WMSG_NONE;
    int a = 0;
    int b = 0;
};

struct WindowDesc {
    const char* title = "";
    int width = 640;
    int height = 480;
    bool windowed = true;
};

// Selects the backend from DRUSK_VIDEO (null or real); called by window creation.
bool VideoIsNull();

// A rectangle in window pixels, from the top-left corner.
struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};
// The largest rectangle of the picture's shape inside an area, centred; the
// rest of the area shows black bars. An empty picture or area fills the area.
ViewRect LetterboxRect(int areaW, int areaH, int pictureW, int pictureH);
// The size of the game's picture (the back buffer), 0 when none is shown.
// Positions and motion in the window map through the rectangle the picture
// takes there, so the game sees its own resolution whatever the window's.
void SetPictureSize(int w, int h);
void WindowToPicture(int x, int y, int* px, int* py);
// Motion: fractions of a picture pixel are carried to the next motion.
void WindowMotionToPicture(int dx, int dy, int* pdx, int* pdy);

// SDL's video subsystem on a real display (one more reference, as
// SDL_InitSubSystem). SDL's offscreen and dummy drivers count only when
// SDL_VIDEODRIVER names them; otherwise there is no display and this fails.
bool InitSdlVideo();
// The last InitSdlVideo found no display to show anything on.
bool NoDisplay();
constexpr char kNoDisplayMessage[] =
    "no display: set DISPLAY or WAYLAND_DISPLAY, or DRUSK_VIDEO=null for headless runs";

bool CreateMainWindow(const WindowDesc& desc);
void DestroyMainWindow();
bool HasMainWindow();
// The SDL window of the real backend (null otherwise).
void* NativeWindowHandle();
void ShowSystemCursor(bool show);
void FocusMainWindow();
void DesktopSize(int* w, int* h);

// Message queue: posting, and peeking with or without removal. Peeking first
// gathers what the backend has (SDL events) into the queue.
void PostMessage(const WinMsg& msg);
void PostQuitMessage();
bool PeekMessage(WinMsg* out, bool remove);
void ClearMessages();

// Other services (input) see every SDL event the window pump reads, first.
typedef void (*SdlEventHook)(const void* sdlEvent);
void SetSdlEventHook(SdlEventHook hook);

} // namespace plat
