// Engine configuration table, working copies and the last message.
#pragma once
#include "drusk.h"

namespace drusk {

// Working copies that the operations use directly.
struct EngineWorking {
    DruskFrameCallback frameCallback;
    DruskFocusCallback focusLostCallback;
    DruskFocusCallback focusGainedCallback;
    char* title;          // engine's own copy
    int screenWidth;      // width and height in use
    int screenHeight;
    int displayFormat;    // back-buffer format (plat::GfxFormat)
    int textureFormatChoice; // from the advanced settings; 0 = automatic
    int adapter;
    bool suppressDrawing;
    void* deviceWindow;   // window named by ECFG_DEVICE_WINDOW, or null
};

extern ConfigValue g_config[ECFG_COUNT];
extern EngineWorking g_eng;

// Puts the table and the working copies into their initial form.
void ResetConfig();
// Puts every engine module into its initial state (DRUSK__GetInterface).
void ResetEngineState();

void SetConfigVar(int id, ConfigValue value);
ConfigValue GetConfigVar(int id);
// Sets an entry without any of the per-id actions (the engine's own outputs).
void StoreConfigVar(int id, ConfigValue value);

const char* GetLastErrorMessage();
// Points the last message at a constant text (never freed).
void SetLastMessage(const char* text);

bool ENG_NoFrameFunction();
bool ENG_DefaultCallback();

// The engine's own interface object (Init sets variables through it).
EngineInterface* Self();
void SetSelf(EngineInterface* self);

} // namespace drusk
