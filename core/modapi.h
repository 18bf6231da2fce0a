// modapi.h - the binary interface between the program and its mods.
//
// A mod is a shared library in the folder "mods" that exports two functions,
// VMOD_GetInfo and VMOD_GetMod (see VMOD_EXPORT below). The program hands the
// mod one host object; every operation of the host and of the mod is a
// virtual function whose slot order is fixed: never reorder, insert or remove
// a slot. Mods are built against this header and engine/drusk.h only.
#ifndef VMOD_MODAPI_H
#define VMOD_MODAPI_H

#include <cstddef>
#include <cstdint>

#include "engine/drusk.h"

// The only interface version the program runs.
#define VMOD_API_VERSION 2

// What a mod sees of a console variable. Lives in the console's variable
// record; `text` always points to the variable's current text.
struct VMOD_VarView {
    const char* name;
    const char* text;
    float* value;
};

// A mod's description, 72 bytes, copied whole by the program.
struct VMOD_Info {
    char name[32];   // NUL-terminated
    char author[32]; // NUL-terminated
    float version;
    int32_t apiVersion;
};
static_assert(sizeof(VMOD_Info) == 72, "VMOD_Info size");
static_assert(offsetof(VMOD_Info, name) == 0, "VMOD_Info.name");
static_assert(offsetof(VMOD_Info, author) == 32, "VMOD_Info.author");
static_assert(offsetof(VMOD_Info, version) == 64, "VMOD_Info.version");
static_assert(offsetof(VMOD_Info, apiVersion) == 68, "VMOD_Info.apiVersion");

typedef void (*VMOD_CommandHandler)(void);

enum {
    VMOD_CONTROL_COUNT = 11, // up, down, left, right, fire, aim left, aim right,
                             // aim axis x, aim axis y, move axis x, move axis y
    VMOD_AXIS_CURSOR_X = 355,
    VMOD_AXIS_CURSOR_Y = 356
};

// The host object handed to mods. No virtual destructor: it would take slots.
class VMOD_HostApi {
  public:
    virtual void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0; // 0
    virtual VMOD_VarView* GetVar(const char* name) = 0;                                            // 1
    virtual bool DeleteVar(const char* name) = 0;                                                  // 2
    virtual void Execute(const char* line) = 0;                                                    // 3
    virtual void* AddCommand(const char* name, VMOD_CommandHandler handler) = 0;                   // 4
    virtual bool DeleteCommand(const char* name) = 0;                                              // 5
    virtual void* GetInterface(const char* name) = 0;                                              // 6
    virtual void Clear(float r, float g, float b, float a) = 0;                                    // 7
    virtual int MeasureText(const char* text) = 0;                                                 // 8
    virtual void DrawTextF(float x, float y, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;                                       // 9
    virtual int LoadTexture(const char* file) = 0;                                       // 10
    virtual bool FreeTexture(int index) = 0;                                             // 11
    virtual void BindTexture(int index) = 0;                                             // 12
    virtual void SetTextureFilter(int mode) = 0;                                         // 13
    virtual void SetBlendFunc(int src, int dst) = 0;                                     // 14
    virtual void SetColor(float r, float g, float b, float a) = 0;                       // 15
    virtual void SetUV(float u0, float v0, float u1, float v1) = 0;                      // 16
    virtual void BeginBatch() = 0;                                                       // 17
    virtual void EndBatch() = 0;                                                         // 18
    virtual void DrawQuad(float x, float y, float w, float h) = 0;                       // 19
    virtual void DrawQuadRotated(float x, float y, float w, float h, float radians) = 0; // 20
    virtual void DrawVertices(const ScreenVertex* v, int count) = 0;                     // 21
    virtual int LoadSample(const char* file) = 0;                                        // 22
    virtual bool FreeSample(int id) = 0;                                                 // 23
    virtual int PlaySample(int id, float x, float volume) = 0;                           // 24
    virtual int LoadTune(const char* file) = 0;                                          // 25
    virtual bool FreeTune(int id) = 0;                                                   // 26
    virtual void PlayTune(int id) = 0;                                                   // 27
    virtual void StopTune(int id) = 0;                                                   // 28
    virtual bool IsInputDown(int code) = 0;                                              // 29
    virtual float GetInputAxis(int code) = 0;                                            // 30
    virtual int GetChar() = 0;                                                           // 31
    virtual const char* GetKeyName(int code) = 0;                                        // 32
    virtual void OpenScreen(const char* name) = 0;                                       // 33

    int32_t reserved = 0;
    // For each control, the input code of player 1 then of player 2.
    int32_t controls[VMOD_CONTROL_COUNT][2] = {};
    int32_t levelUpKey = 0;
    int32_t reloadKey = 0;
    int32_t started = 0; // 1 once the program has set the host up
};

// The mod's object. The host writes `host` before the first call and reads
// `showGameCursor` every frame.
class VMOD_Mod {
  public:
    virtual void Init() = 0;          // 0
    virtual void Shutdown() = 0;      // 1
    virtual bool Frame(int dtMs) = 0; // 2: false ends the mod
    VMOD_HostApi* host = nullptr;
    uint8_t showGameCursor = 0;
};

typedef const VMOD_Info* (*VMOD_GetInfoFn)(void);
typedef VMOD_Mod* (*VMOD_GetModFn)(void);

// How a mod declares its two exports.
#define VMOD_EXPORT extern "C" __attribute__((visibility("default")))

#endif
