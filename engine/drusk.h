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
    ECFG_FOCUS_LOST_CALLBACK = 5,
    ECFG_FOCUS_GAINED_CALLBACK = 6,
    ECFG_WINDOW_TITLE = 7,
    ECFG_WINDOWED = 8,
    ECFG_USE_KEYBOARD = 11,
    ECFG_USE_MOUSE = 12,
    ECFG_WINDOW_MOUSE = 13,
    ECFG_USE_JOYSTICK = 14,
    ECFG_RESOURCE_ARCHIVE = 16,
    ECFG_ALPHA_BLEND = 18,
    ECFG_SRC_BLEND = 19,
    ECFG_DEST_BLEND = 20,
    ECFG_TEXTURE_FILTER = 21,
    ECFG_TEXT_KEEP_TEXTURE = 23,
    ECFG_TEXT_SCALE = 24,
    ECFG_COMBINE_PRESET = 26,
    ECFG_TEXTURE_FACTOR_DIR = 27,
    ECFG_GAMMA = 28,
    ECFG_SCREEN_WIDTH = 41,
    ECFG_SCREEN_HEIGHT = 42,
    ECFG_SCREEN_BPP = 43,
    ECFG_FRAME_CALLBACK = 45,
    ECFG_BACK_BUFFER_COUNT = 51,
    ECFG_REFERENCE_DEVICE = 52,
    ECFG_DEPTH_BUFFER = 53,
    ECFG_PRESENT_NOW = 54,
    ECFG_JOYSTICK_STATE = 56,
    // x: bool, written by each mouse poll (writes are ignored): the mouse is a
    // pointer that reports positions, and GetMouseX/Y read its place in the picture.
    ECFG_ABSOLUTE_POINTER = 57,
    ECFG_D3D_OBJECT = 80,
    ECFG_D3D_DEVICE = 81,
    ECFG_DEVICE_WINDOW = 82,
    ECFG_NO_SOUNDS = 83,
    ECFG_SAFE_MODE = 84,
    ECFG_SUPPRESS_DRAWING = 85,
    ECFG_RENDER_TARGETS_LOST = 87,
    ECFG_DITHER = 88,
    ECFG_TERRAIN_SCALE = 89,
    ECFG_JOY_DEAD_ZONE = 91,
    ECFG_JOY_CENTER_X = 92,
    ECFG_JOY_CENTER_Y = 93,
    ECFG_COUNT = 128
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
class EngineInterface {
  public:
    virtual void Release() = 0;                                         // 0
    virtual void Reserved1() = 0;                                       // 1
    virtual void Reserved2() = 0;                                       // 2
    virtual void SetInputPollingPaused(bool paused) = 0;                // 3
    virtual float GetVersion() = 0;                                     // 4
    virtual bool SaveScreenshot(const char* path) = 0;                  // 5
    virtual bool RunLauncher() = 0;                                     // 6
    virtual bool Init() = 0;                                            // 7
    virtual void Shutdown() = 0;                                        // 8
    virtual bool Run() = 0;                                             // 9
    virtual void SetConfigVar(int id, ConfigValue value) = 0;           // 10
    virtual ConfigValue GetConfigVar(int id) = 0;                       // 11
    virtual const char* GetLastErrorMessage() = 0;                      // 12
    virtual bool Clear(float r, float g, float b, float a) = 0;         // 13
    virtual bool SetRenderTarget(int textureIndex) = 0;                 // 14
    virtual int GetTimeMs() = 0;                                        // 15
    virtual void SetTimeMs(int ms) = 0;                                 // 16
    virtual float GetFrameTime() = 0;                                   // 17
    virtual float GetFps() = 0;                                         // 18
    virtual bool IsKeyDown(int key) = 0;                                // 19
    virtual bool IsKeyPressedRepeat(int key) = 0;                       // 20
    virtual void FlushKeyboard() = 0;                                   // 21
    virtual int GetChar() = 0;                                          // 22
    virtual void SetTextInputBuffer(char* buffer, int* length, int capacity) = 0; // 23
    virtual bool IsMouseButtonDown(int button) = 0;                     // 24
    virtual bool IsMouseButtonPressed(int button) = 0;                  // 25
    virtual float GetMouseWheel() = 0;                                  // 26
    virtual void SetMousePosition(float x, float y) = 0;                // 27
    virtual float GetMouseX() = 0;                                      // 28
    virtual float GetMouseY() = 0;                                      // 29
    virtual float GetMouseDeltaX() = 0;                                 // 30
    virtual float GetMouseDeltaY() = 0;                                 // 31
    virtual bool IsInputCodeDown(int code) = 0;                         // 32
    virtual float GetInputAxis(int code) = 0;                           // 33
    virtual int GetJoystickX() = 0;                                     // 34
    virtual int GetJoystickY() = 0;                                     // 35
    virtual int GetJoystickZ() = 0;                                     // 36
    virtual int GetJoystickPov(int index) = 0;                          // 37
    virtual bool IsJoystickButtonDown(int button) = 0;                  // 38
    virtual bool CreateRenderTexture(const char* name, int width, int height) = 0; // 39
    virtual bool MakeNormalMap(int textureIndex) = 0;                   // 40
    virtual bool LoadTexture(const char* name, const char* path) = 0;   // 41
    virtual bool SaveTexture(int textureIndex, const char* path) = 0;   // 42
    virtual void DestroyTexture(int textureIndex) = 0;                  // 43
    virtual int GetTextureIndex(const char* name) = 0;                  // 44
    virtual void BindTexture(int textureIndex, int stage) = 0;          // 45
    virtual void FillScreen(float r, float g, float b, float a) = 0;    // 46
    virtual void FillRect(const float* xy, float w, float h, const float* rgba) = 0; // 47
    virtual void DrawRectOutline(const float* xy, float w, float h) = 0; // 48
    virtual bool DrawCircleFilled(float x, float y, float radius) = 0;  // 49
    virtual bool DrawCircleOutline(float x, float y, float radius) = 0; // 50
    virtual void DrawLine(const float* p0, const float* p1, float width) = 0; // 51
    virtual void DrawQuadAlong(const float* p0, const float* p1, const float* offset) = 0; // 52
    virtual bool BeginBatch() = 0;                                      // 53
    virtual bool FlushBatch() = 0;                                      // 54
    virtual bool EndBatch() = 0;                                        // 55
    virtual bool SubmitVertex(const ScreenVertex* v) = 0;               // 56
    virtual void SubmitQuadVertices(const ScreenVertex* v) = 0;         // 57
    virtual void SetRotation(float radians) = 0;                        // 58
    virtual void SetUV(float u0, float v0, float u1, float v1) = 0;     // 59
    virtual void SetAtlasFrame(int gridSize, int frame) = 0;            // 60
    virtual void SetAtlasSubRect(int gridSize, int cellsWide, int cellsHigh, int firstCell) = 0; // 61
    virtual void SetUVPoint(int corner, float u, float v) = 0;          // 62
    virtual void SetColorV(const float* rgba) = 0;                      // 63
    virtual void SetColor(float r, float g, float b, float a) = 0;      // 64
    virtual void SetColorPoint(int corner, float r, float g, float b, float a) = 0; // 65
    virtual bool DrawQuad(float x, float y, float w, float h) = 0;      // 66
    virtual void DrawQuadV(const float* xy, float w, float h) = 0;      // 67
    virtual bool SubmitVerticesTransformed(const ScreenVertex* v, int count, const float* offset,
                                           float* matrix) = 0; // 68
    virtual bool SubmitVerticesOffset(const ScreenVertex* v, int count, const float* offset) = 0; // 69
    virtual bool SubmitVerticesOffsetColor(const ScreenVertex* v, int count, const float* offset,
                                           const uint32_t* colour) = 0; // 70
    virtual void SubmitVerticesTransformedColor(const ScreenVertex* v, int count, const float* offset,
                                                float* matrix, const uint32_t* colour) = 0; // 71
    virtual bool DrawQuadPoints(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                                float y3) = 0;                          // 72
    virtual void DrawText(float x, float y, const char* text) = 0;      // 73
    virtual void DrawTextF(float x, float y, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;                      // 74
    virtual bool DrawTextSmall(float x, float y, const char* text) = 0; // 75
    virtual void DrawTextSmallF(float x, float y, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;                      // 76
    virtual int MeasureTextSmall(const char* text) = 0;                 // 77
};

extern "C" {
typedef EngineInterface* (*DRUSK_GetInterfaceFn)(void);
EngineInterface* DRUSK__GetInterface(void);
}

#endif
