// drusk.h - the one header the program and mods include from the engine library.
//
// The engine is reached through a single EngineInterface object obtained from
// DRUSK__GetInterface(). The order of its virtual operations is a binary
// interface shared with mods: never reorder, insert or remove a slot.
#ifndef DRUSK_H
#define DRUSK_H

#include <cstddef>
#include <cstdint>

// A configuration value: x (int, float or bool in its low byte), y, z and a
// pointer to a string or a function. Passed by value.
union ConfigX {
    int32_t i;
    float f;
    bool b;
};

struct ConfigValue {
    ConfigX x;
    float y;
    float z;
    void* ptr;
};

static_assert(offsetof(ConfigValue, x) == 0, "ConfigValue.x");
static_assert(offsetof(ConfigValue, y) == 4, "ConfigValue.y");
static_assert(offsetof(ConfigValue, z) == 8, "ConfigValue.z");
static_assert(offsetof(ConfigValue, ptr) == 16, "ConfigValue.ptr");
static_assert(sizeof(ConfigValue) == 24, "ConfigValue size");

inline ConfigValue CV_Int(int v) {
    ConfigValue c{};
    c.x.i = v;
    return c;
}
inline ConfigValue CV_Float(float v) {
    ConfigValue c{};
    c.x.f = v;
    return c;
}
inline ConfigValue CV_Bool(bool v) {
    ConfigValue c{};
    c.x.b = v;
    return c;
}
inline ConfigValue CV_Ptr(const void* p) {
    ConfigValue c{};
    c.ptr = const_cast<void*>(p);
    return c;
}

// Pre-transformed screen-space vertex: position with reciprocal w, ARGB
// diffuse colour, one texture-coordinate pair.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28, "ScreenVertex size");
static_assert(offsetof(ScreenVertex, diffuse) == 16, "ScreenVertex.diffuse");
static_assert(offsetof(ScreenVertex, u) == 20, "ScreenVertex.u");

// Engine callbacks, handed over in ConfigValue::ptr.
typedef bool (*DruskFrameCallback)(void);
typedef bool (*DruskFocusCallback)(void);

// Configuration ids.
enum {
    ECFG_FOCUS_LOST_CALLBACK = 5,   // ptr: DruskFocusCallback run when the window loses the focus
    ECFG_FOCUS_GAINED_CALLBACK = 6, // ptr: DruskFocusCallback run when it gains it back
    ECFG_WINDOW_TITLE = 7,          // ptr: window title, copied; takes effect at Init
    ECFG_WINDOWED = 8,              // x.b: a window rather than the full screen
    ECFG_USE_KEYBOARD = 11,         // x.b: Init opens the keyboard
    ECFG_USE_MOUSE = 12,            // x.b: Init opens the mouse (relative motion)
    ECFG_WINDOW_MOUSE = 13,         // x.b: the mouse from window messages instead; sets 12 too
    ECFG_USE_JOYSTICK = 14,         // x.b: Init opens a joystick (cleared when none opens)
    ECFG_RESOURCE_ARCHIVE = 16,     // ptr: archive path, loaded at once ("" unloads); x.b: loaded
    ECFG_ALPHA_BLEND = 18,          // x.b: alpha blending (default on)
    ECFG_SRC_BLEND = 19,            // x.i: source blend factor BLEND_* (default BLEND_SRCALPHA)
    ECFG_DEST_BLEND = 20,           // x.i: destination blend factor (default BLEND_INVSRCALPHA)
    ECFG_TEXTURE_FILTER = 21,       // x.i: 1 point, 2 linear (Init sets it), 3 anisotropic
    ECFG_TEXT_KEEP_TEXTURE = 23,    // x.b: DrawText draws with the bound texture, not its font
    ECFG_TEXT_SCALE = 24,           // x.f: DrawText size factor (default 1)
    ECFG_COMBINE_PRESET = 26,       // x.i: texture-stage combine preset 0..6, applied at once
    ECFG_TEXTURE_FACTOR_DIR = 27,   // x.f, y, z: a -1..1 direction, made the texture factor colour
    ECFG_GAMMA = 28,                // x.f: gamma ramp factor, applied at once (1 = identity)
    ECFG_SCREEN_WIDTH = 41,         // x.i: window and back buffer width, pixels; reads 16 until set, while
                                    // the window is made 640 wide
    ECFG_SCREEN_HEIGHT = 42,        // x.i: their height, pixels (default 480)
    ECFG_SCREEN_BPP = 43,           // x.i: 32 for 32-bit colour, any other value 16-bit
    ECFG_FRAME_CALLBACK = 45,       // ptr: DruskFrameCallback, once a frame in Run; false ends Run
    ECFG_BACK_BUFFER_COUNT = 51,    // x.i: back buffers (default 1)
    ECFG_REFERENCE_DEVICE = 52,     // x.b: the software reference renderer
    ECFG_DEPTH_BUFFER = 53,         // x.b: a 16-bit depth buffer
    ECFG_PRESENT_NOW = 54,          // setting it presents the back buffer at once; not stored
    ECFG_JOYSTICK_STATE = 56,       // ptr, out: the engine's joystick state, renewed every poll
    ECFG_ABSOLUTE_POINTER = 57,     // x.b, out: the mouse is a pointer that reports positions;
                                    // GetMouseX/Y then read its place (each poll; writes ignored)
    ECFG_D3D_OBJECT = 80,           // ptr, out: an opaque graphics handle, set at device creation
    ECFG_D3D_DEVICE = 81,           // ptr, out: an opaque device handle, set at device creation
    ECFG_DEVICE_WINDOW = 82,        // ptr: points at a window handle; after Init at the main window's
    ECFG_NO_SOUNDS = 83,            // x.b: sound off (a settings-dialog choice the program reads)
    ECFG_SAFE_MODE = 84,            // x.b: safe mode (a launcher choice the program reads)
    ECFG_SUPPRESS_DRAWING = 85,     // x.b: drawing draws nothing and succeeds; no present
    ECFG_RENDER_TARGETS_LOST = 87,  // x.b: set by the engine when render textures lost contents
    ECFG_DITHER = 88,               // x.b: dithering (default on)
    ECFG_TERRAIN_SCALE = 89,        // x.f: terrain texture scale (a dialog choice the program reads)
    ECFG_JOY_DEAD_ZONE = 91,        // x.f: joystick direction dead zone, -1000..1000 scale (100)
    ECFG_JOY_CENTER_X = 92,         // x.f: joystick x centre for the direction codes (0)
    ECFG_JOY_CENTER_Y = 93,         // x.f: joystick y centre for the direction codes (0)
    ECFG_COUNT = 128                // ids are 0..ECFG_COUNT - 1
};

// Blend factors (the device's numbering).
enum {
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10,
    BLEND_SRCALPHASAT = 11
};

// Input codes: 1..255 keyboard scan codes, then mouse, joystick and axes.
enum {
    INPUT_CODE_MOUSE_BUTTON0 = 256, // ..260
    INPUT_CODE_MOUSE_WHEEL_UP = 265,
    INPUT_CODE_MOUSE_WHEEL_DOWN = 266,
    INPUT_CODE_JOY_BUTTON0 = 287, // ..298
    INPUT_CODE_JOY_UP = 305,
    INPUT_CODE_JOY_DOWN = 306,
    INPUT_CODE_JOY_LEFT = 307,
    INPUT_CODE_JOY_RIGHT = 308,
    INPUT_CODE_JOY_X = 319,
    INPUT_CODE_JOY_Y = 320,
    INPUT_CODE_JOY_Z = 321,
    INPUT_CODE_JOY_RX = 339,
    INPUT_CODE_JOY_RY = 340,
    INPUT_CODE_JOY_RZ = 341,
    INPUT_CODE_MOUSE_X = 351,
    INPUT_CODE_MOUSE_Y = 352,
    INPUT_CODE_CURSOR_X = 355,
    INPUT_CODE_CURSOR_Y = 356,
    INPUT_CODE_UNBOUND = 382
};

// Keyboard scan codes used by the program (the classic PC set numbers).
enum {
    KEY_ESCAPE = 0x01,
    KEY_1 = 0x02,
    KEY_2 = 0x03,
    KEY_3 = 0x04,
    KEY_4 = 0x05,
    KEY_5 = 0x06,
    KEY_6 = 0x07,
    KEY_7 = 0x08,
    KEY_8 = 0x09,
    KEY_9 = 0x0A,
    KEY_0 = 0x0B,
    KEY_MINUS = 0x0C,
    KEY_EQUALS = 0x0D,
    KEY_BACK = 0x0E,
    KEY_TAB = 0x0F,
    KEY_Q = 0x10,
    KEY_W = 0x11,
    KEY_E = 0x12,
    KEY_R = 0x13,
    KEY_T = 0x14,
    KEY_Y = 0x15,
    KEY_U = 0x16,
    KEY_I = 0x17,
    KEY_O = 0x18,
    KEY_P = 0x19,
    KEY_LBRACKET = 0x1A,
    KEY_RBRACKET = 0x1B,
    KEY_RETURN = 0x1C,
    KEY_LCONTROL = 0x1D,
    KEY_A = 0x1E,
    KEY_S = 0x1F,
    KEY_D = 0x20,
    KEY_F = 0x21,
    KEY_G = 0x22,
    KEY_H = 0x23,
    KEY_J = 0x24,
    KEY_K = 0x25,
    KEY_L = 0x26,
    KEY_SEMICOLON = 0x27,
    KEY_APOSTROPHE = 0x28,
    KEY_GRAVE = 0x29,
    KEY_LSHIFT = 0x2A,
    KEY_BACKSLASH = 0x2B,
    KEY_Z = 0x2C,
    KEY_X = 0x2D,
    KEY_C = 0x2E,
    KEY_V = 0x2F,
    KEY_B = 0x30,
    KEY_N = 0x31,
    KEY_M = 0x32,
    KEY_COMMA = 0x33,
    KEY_PERIOD = 0x34,
    KEY_SLASH = 0x35,
    KEY_RSHIFT = 0x36,
    KEY_MULTIPLY = 0x37,
    KEY_LMENU = 0x38,
    KEY_SPACE = 0x39,
    KEY_CAPITAL = 0x3A,
    KEY_F1 = 0x3B,
    KEY_F2 = 0x3C,
    KEY_F3 = 0x3D,
    KEY_F4 = 0x3E,
    KEY_F5 = 0x3F,
    KEY_F6 = 0x40,
    KEY_F7 = 0x41,
    KEY_F8 = 0x42,
    KEY_F9 = 0x43,
    KEY_F10 = 0x44,
    KEY_NUMLOCK = 0x45,
    KEY_SCROLL = 0x46,
    KEY_NUMPAD7 = 0x47,
    KEY_NUMPAD8 = 0x48,
    KEY_NUMPAD9 = 0x49,
    KEY_SUBTRACT = 0x4A,
    KEY_NUMPAD4 = 0x4B,
    KEY_NUMPAD5 = 0x4C,
    KEY_NUMPAD6 = 0x4D,
    KEY_ADD = 0x4E,
    KEY_NUMPAD1 = 0x4F,
    KEY_NUMPAD2 = 0x50,
    KEY_NUMPAD3 = 0x51,
    KEY_NUMPAD0 = 0x52,
    KEY_DECIMAL = 0x53,
    KEY_F11 = 0x57,
    KEY_F12 = 0x58,
    KEY_NUMPADENTER = 0x9C,
    KEY_RCONTROL = 0x9D,
    KEY_DIVIDE = 0xB5,
    KEY_SYSRQ = 0xB7,
    KEY_RMENU = 0xB8,
    KEY_PAUSE = 0xC5,
    KEY_HOME = 0xC7,
    KEY_UP = 0xC8,
    KEY_PRIOR = 0xC9,
    KEY_LEFT = 0xCB,
    KEY_RIGHT = 0xCD,
    KEY_END = 0xCF,
    KEY_DOWN = 0xD0,
    KEY_NEXT = 0xD1,
    KEY_INSERT = 0xD2,
    KEY_DELETE = 0xD3,
    KEY_LWIN = 0xDB,
    KEY_RWIN = 0xDC,
    KEY_APPS = 0xDD
};

// The engine interface: 78 virtual operations in a fixed order. No virtual
// destructor on purpose: it would take two slots and shift every later one.
// Positions and sizes are screen pixels, colour components 0..1. Strings
// passed in are only read during the call unless a comment says otherwise.
// While ECFG_SUPPRESS_DRAWING is on, drawing draws nothing and reports success.
class EngineInterface {
  public:
    // Deletes this object only; engine state stays (Shutdown first).
    virtual void Release() = 0;                                         // 0
    // Does nothing; keeps every later slot in its place.
    virtual void Reserved1() = 0;                                       // 1
    // Does nothing; keeps every later slot in its place.
    virtual void Reserved2() = 0;                                       // 2
    // While paused, Run reads no keyboard, mouse or joystick; their last states stay.
    virtual void SetInputPollingPaused(bool paused) = 0;                // 3
    // The engine version, 1.21.
    virtual float GetVersion() = 0;                                     // 4
    // Saves the front buffer to path as an opaque BMP; false without a device or path, or when writing fails.
    virtual bool SaveScreenshot(const char* path) = 0;                  // 5
    // Runs the launcher; its choices become config values (screen, windowed, safe mode). False: quit
    // chosen, or no graphics.
    virtual bool RunLauncher() = 0;                                     // 6
    // Opens the window, device and input devices and loads velkar.paq; false with the reason in
    // GetLastErrorMessage (a joystick that does not open only clears ECFG_USE_JOYSTICK).
    virtual bool Init() = 0;                                            // 7
    // Unloads the archive and releases the input devices, the device and the window.
    virtual void Shutdown() = 0;                                        // 8
    // Calls the frame callback once a frame and presents, until it returns false or the window
    // closes; then destroys the window. Returns true.
    virtual bool Run() = 0;                                             // 9
    // Sets config id 0..127 (ECFG_*, some act at once); other ids are ignored.
    virtual void SetConfigVar(int id, ConfigValue value) = 0;           // 10
    // A copy of the entry; all zero outside 0..127. Ids 5, 6, 45 and 85 keep reading their defaults.
    virtual ConfigValue GetConfigVar(int id) = 0;                       // 11
    // Why the last failing operation failed, "" until one fails; never null, engine-owned, never freed.
    virtual const char* GetLastErrorMessage() = 0;                      // 12
    // Clears the render target to the colour (0..1 each); false when the device is not ready.
    virtual bool Clear(float r, float g, float b, float a) = 0;         // 13
    // Draws into that slot's render texture from now on, or into the back buffer for a negative index;
    // false for a slot without a texture or when the device refuses.
    virtual bool SetRenderTarget(int textureIndex) = 0;                 // 14
    // Milliseconds the engine clock has run; it stands still while the window is inactive.
    virtual int GetTimeMs() = 0;                                        // 15
    // Sets the engine clock to ms milliseconds.
    virtual void SetTimeMs(int ms) = 0;                                 // 16
    // Seconds the last frame took, at most 0.1; 0 while the window is inactive.
    virtual float GetFrameTime() = 0;                                   // 17
    // Frames per second, measured over about half a second.
    virtual float GetFps() = 0;                                         // 18
    // Whether the key (scan code KEY_*) is down; a tap between polls reads down for one poll. False past 255.
    virtual bool IsKeyDown(int key) = 0;                                // 19
    // True when the key goes down, then after 0.5 s and every 0.1 s while it is held; false otherwise.
    virtual bool IsKeyPressedRepeat(int key) = 0;                       // 20
    // Forgets the keys held, the pending key events and the queued typed characters.
    virtual void FlushKeyboard() = 0;                                   // 21
    // The oldest typed character (a byte code, Enter 13, Backspace 8), 0 when none; the queue holds 7.
    virtual int GetChar() = 0;                                          // 22
    // Typed characters edit buffer in place from now on (Backspace deletes, Enter changes nothing), keeping
    // *length and the terminator within capacity bytes. The caller owns both and keeps them alive while
    // set; a null or empty target gives typing back to the engine's internal buffer.
    virtual void SetTextInputBuffer(char* buffer, int* length, int capacity) = 0; // 23
    // Whether mouse button 0..7 is down (0 left, 1 right, 2 middle; only 0..2 with ECFG_WINDOW_MOUSE).
    virtual bool IsMouseButtonDown(int button) = 0;                     // 24
    // True once per press: down now, and seen up by this operation's previous call for that button.
    virtual bool IsMouseButtonPressed(int button) = 0;                  // 25
    // Wheel motion of the last poll; with ECFG_WINDOW_MOUSE, the last wheel message's value.
    virtual float GetMouseWheel() = 0;                                  // 26
    // Moves the reported cursor position to (x, y) pixels.
    virtual void SetMousePosition(float x, float y) = 0;                // 27
    // The cursor x in pixels, never clamped. A mouse: the place last given to SetMousePosition (0 at start)
    // plus the relative motion of every poll but the last. With ECFG_ABSOLUTE_POINTER: the pointer's place
    // in the picture at the last poll. With ECFG_WINDOW_MOUSE: the last mouse message's window position.
    virtual float GetMouseX() = 0;                                      // 28
    // The cursor y in pixels, like GetMouseX.
    virtual float GetMouseY() = 0;                                      // 29
    // Relative x motion of the last poll; 0 with ECFG_WINDOW_MOUSE.
    virtual float GetMouseDeltaX() = 0;                                 // 30
    // Relative y motion of the last poll; 0 with ECFG_WINDOW_MOUSE.
    virtual float GetMouseDeltaY() = 0;                                 // 31
    // Whether the input code (key, mouse button, joystick button or direction past the dead zone) is down;
    // false for the wheel and any other code.
    virtual bool IsInputCodeDown(int code) = 0;                         // 32
    // A joystick axis (INPUT_CODE_JOY_*) as -1..1, or the mouse motion (INPUT_CODE_MOUSE_X/Y); else 0.
    virtual float GetInputAxis(int code) = 0;                           // 33
    // Joystick x axis, -1000..1000 (0 without a joystick).
    virtual int GetJoystickX() = 0;                                     // 34
    // Joystick y axis, -1000..1000 (0 without a joystick).
    virtual int GetJoystickY() = 0;                                     // 35
    // Joystick z axis, -1000..1000 (0 without a joystick).
    virtual int GetJoystickZ() = 0;                                     // 36
    // Hat 0..3: hundredths of a degree clockwise from north, or -1 when centred or the hat does not exist.
    virtual int GetJoystickPov(int index) = 0;                          // 37
    // Whether joystick button 0..127 is down; false for other numbers.
    virtual bool IsJoystickButtonDown(int button) = 0;                  // 38
    // A width x height pixel render texture in the first free slot, under a copy of name; false when
    // no slot is free or it cannot be made.
    virtual bool CreateRenderTexture(const char* name, int width, int height) = 0; // 39
    // Replaces the slot's texture with a normal map of it; false (texture kept) when that fails.
    virtual bool MakeNormalMap(int textureIndex) = 0;                   // 40
    // Loads the image at path (from the archive when it holds that path, else from disk) into the first
    // free slot, under a copy of name; false with the reason in GetLastErrorMessage (no free slot, name
    // taken, image not loaded).
    virtual bool LoadTexture(const char* name, const char* path) = 0;   // 41
    // Writes the slot's texture to path as TGA; false for an empty slot or when writing fails.
    virtual bool SaveTexture(int textureIndex, const char* path) = 0;   // 42
    // Frees the slot and its texture; an empty slot or an index out of range does nothing.
    virtual void DestroyTexture(int textureIndex) = 0;                  // 43
    // The slot holding name, -1 when none does.
    virtual int GetTextureIndex(const char* name) = 0;                  // 44
    // Binds the slot's texture to the texture stage; an empty slot changes nothing.
    virtual void BindTexture(int textureIndex, int stage) = 0;          // 45
    // Fills the screen with the colour; nothing when a <= 0. Leaves that quad colour, rotation 0, no texture.
    virtual void FillScreen(float r, float g, float b, float a) = 0;    // 46
    // Fills w x h pixels at xy with rgba; nothing when alpha <= 0. Leaves that quad colour, rotation 0 and
    // no texture bound.
    virtual void FillRect(const float* xy, float w, float h, const float* rgba) = 0; // 47
    // A one-pixel outline of w x h at xy in the quad colour; leaves rotation 0 and no texture bound.
    virtual void DrawRectOutline(const float* xy, float w, float h) = 0; // 48
    // A filled circle in corner 0's colour, untextured; outside a batch only (inside, nothing and true);
    // false when the device is not ready.
    virtual bool DrawCircleFilled(float x, float y, float radius) = 0;  // 49
    // A two-pixel ring just outside radius, the texture's v running 0 inside to 1 outside; otherwise
    // as DrawCircleFilled.
    virtual bool DrawCircleOutline(float x, float y, float radius) = 0; // 50
    // A band from p0 to p1 reaching width pixels to each side; nothing when p0 and p1 coincide.
    virtual void DrawLine(const float* p0, const float* p1, float width) = 0; // 51
    // The quad p0 - offset, p0 + offset, p1 + offset, p1 - offset.
    virtual void DrawQuadAlong(const float* p0, const float* p1, const float* offset) = 0; // 52
    // Opens the batch that quads and vertices queue into (true when already open); false when the device
    // is not ready.
    virtual bool BeginBatch() = 0;                                      // 53
    // Draws what is queued and keeps the batch open; false outside a batch or when the device went away.
    virtual bool FlushBatch() = 0;                                      // 54
    // Draws what is queued and closes the batch; false outside a batch.
    virtual bool EndBatch() = 0;                                        // 55
    // Queues one vertex, opening a batch when needed (four make a quad); false for null or no device.
    virtual bool SubmitVertex(const ScreenVertex* v) = 0;               // 56
    // Queues four vertices as given; only inside an open batch, else nothing.
    virtual void SubmitQuadVertices(const ScreenVertex* v) = 0;         // 57
    // Turns later DrawQuad quads by radians about their centres.
    virtual void SetRotation(float radians) = 0;                        // 58
    // Texture coordinates of later quads: (u0, v0) top-left to (u1, v1) bottom-right.
    virtual void SetUV(float u0, float v0, float u1, float v1) = 0;     // 59
    // Later quads show cell frame of a gridSize x gridSize atlas (2, 4, 8 or 16), counted row by row;
    // other sizes or cells change nothing.
    virtual void SetAtlasFrame(int gridSize, int frame) = 0;            // 60
    // Later quads show cellsWide x cellsHigh cells of such an atlas from cell firstCell on.
    virtual void SetAtlasSubRect(int gridSize, int cellsWide, int cellsHigh, int firstCell) = 0; // 61
    // Texture coordinate of one quad corner (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left).
    virtual void SetUVPoint(int corner, float u, float v) = 0;          // 62
    // Colour of all four corners of later quads from rgba; null changes nothing.
    virtual void SetColorV(const float* rgba) = 0;                      // 63
    // Colour of all four corners of later quads (0..1 each, alpha clamped).
    virtual void SetColor(float r, float g, float b, float a) = 0;      // 64
    // Colour of one corner (0..3, as SetUVPoint) of later quads.
    virtual void SetColorPoint(int corner, float r, float g, float b, float a) = 0; // 65
    // Queues a w x h pixel quad at (x, y) with the current coordinates, colours and rotation, opening a
    // batch when needed; false when nothing could be queued (device not ready).
    virtual bool DrawQuad(float x, float y, float w, float h) = 0;      // 66
    // DrawQuad at xy.
    virtual void DrawQuadV(const float* xy, float w, float h) = 0;      // 67
    // Queues count (1..256) vertices turned by the row-major 2 x 2 matrix and moved by offset; only
    // inside an open batch, else (or for bad arguments) false.
    virtual bool SubmitVerticesTransformed(const ScreenVertex* v, int count, const float* offset,
                                           float* matrix) = 0; // 68
    // Queues count (1..256) vertices moved by offset; only inside an open batch, else false.
    virtual bool SubmitVerticesOffset(const ScreenVertex* v, int count, const float* offset) = 0; // 69
    // As SubmitVerticesOffset with every vertex colour replaced by *colour (ARGB).
    virtual bool SubmitVerticesOffsetColor(const ScreenVertex* v, int count, const float* offset,
                                           const uint32_t* colour) = 0; // 70
    // As SubmitVerticesTransformed, with every vertex colour replaced by *colour (ARGB); no result.
    virtual void SubmitVerticesTransformedColor(const ScreenVertex* v, int count, const float* offset,
                                                float* matrix, const uint32_t* colour) = 0; // 71
    // Queues a quad with these corners (in corner order 0..3), opening a batch when needed; false when
    // the device is not ready.
    virtual bool DrawQuadPoints(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                                float y3) = 0;                          // 72
    // Text in the built-in font and the quad colour: 16 pixels a character, 28 a line, times
    // ECFG_TEXT_SCALE; the first character one step right of x. 0xA7 prints the next over the last.
    virtual void DrawText(float x, float y, const char* text) = 0;      // 73
    // DrawText of the formatted text, cut at 511 characters.
    virtual void DrawTextF(float x, float y, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;                      // 74
    // Text in the small font (texture "DRUSK_Font2", loaded by the program) at whole pixels, 16-pixel lines;
    // false for null text or when that texture is not loaded.
    virtual bool DrawTextSmall(float x, float y, const char* text) = 0; // 75
    // DrawTextSmall of the formatted text, cut at 511 characters.
    virtual void DrawTextSmallF(float x, float y, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;                      // 76
    // Width in pixels of the widest line of text in the small font; 0 for null.
    virtual int MeasureTextSmall(const char* text) = 0;                 // 77
};

extern "C" {
typedef EngineInterface* (*DRUSK_GetInterfaceFn)(void);
// Puts the whole engine back into its initial state and returns a new
// interface object (Release frees it); null without graphics or memory.
EngineInterface* DRUSK__GetInterface(void);
}

#endif
