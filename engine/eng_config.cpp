/*
 * Keeps the engine's configuration table and the working copies the rest of the engine reads, and
 * applies settings that act on the device at once. ResetConfig must run first: it fills g_config
 * with defaults and rebuilds g_eng, freeing the strings it owned. SetConfigVar routes each id:
 * callbacks and drawing suppression live only in g_eng, so their g_config entries keep their
 * defaults; render settings go to the device when there is one and are stored either way; other
 * ids are stored as given. StoreConfigVar writes an entry with none of this handling.
 */
#include "eng_config.h"

#include "../platform/plat_gfx.h"

#include <cstdlib>
#include <cstring>

namespace drusk {

// One entry per config id, 0..ECFG_COUNT - 1; GetConfigVar hands out copies.
ConfigValue g_config[ECFG_COUNT];
// Working values read in place of g_config for the ids mirrored here; ResetConfig rebuilds it.
EngineWorking g_eng;

namespace {
const char kEmpty[] = "";
const char kDefaultTitle[] = "Drusk - No Title";
const char kDefaultTitleEntry[] = "Drusk";
const char kNoFrameFunction[] = "System: No Frame Function defined.";

// Points at static or caller-kept text; SetLastMessage stores the pointer, not a copy.
const char* g_lastMessage = kEmpty;
char* g_archivePath = nullptr; // the copy ECFG_RESOURCE_ARCHIVE's ptr points at
EngineInterface* g_self = nullptr;

// A malloc'd copy of s, to be released with std::free; null when allocation fails. s must not be
// null.
char* CopyText(const char* s) {
    size_t n = std::strlen(s);
    char* c = static_cast<char*>(std::malloc(n + 1));
    if (c) std::memcpy(c, s, n + 1);
    return c;
}

// Turns a function pointer into the void* that ConfigValue::ptr carries; the focus callbacks have
// the same signature.
void* FnPtr(DruskFrameCallback f) { return reinterpret_cast<void*>(f); }

bool HasDevice() { return plat::GfxHasDevice(); }

// Values outside 1..3 are ignored and not stored. Anisotropy goes up to 3 only when entering mode
// 3 and back to 1 only when leaving it, judged against the stored mode; without a device only the
// stored mode changes.
void ApplyTextureFilter(int v) {
    if (v < 1 || v > 3) return;
    int s = g_config[ECFG_TEXTURE_FILTER].x.i;
    if (HasDevice()) {
        if (v == 3 && s != 3) plat::GfxSetStageState(0, plat::TSS_MAXANISOTROPY, 3);
        if (v != 3 && s == 3) plat::GfxSetStageState(0, plat::TSS_MAXANISOTROPY, 1);
        plat::GfxSetStageState(0, plat::TSS_MINFILTER, static_cast<uint32_t>(v));
        plat::GfxSetStageState(0, plat::TSS_MAGFILTER, static_cast<uint32_t>(v));
    }
    g_config[ECFG_TEXTURE_FILTER].x.i = v;
}

// An argument of ~0u leaves that stage argument unchanged, and no arguments are set for a disabled
// operation.
void StageOps(int stage, uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2, uint32_t alphaOp,
              uint32_t alphaArg1, uint32_t alphaArg2) {
    using namespace plat;
    GfxSetStageState(stage, TSS_COLOROP, colorOp);
    if (colorOp != TOP_DISABLE) {
        if (colorArg1 != ~0u) GfxSetStageState(stage, TSS_COLORARG1, colorArg1);
        if (colorArg2 != ~0u) GfxSetStageState(stage, TSS_COLORARG2, colorArg2);
    }
    GfxSetStageState(stage, TSS_ALPHAOP, alphaOp);
    if (alphaOp != TOP_DISABLE) {
        if (alphaArg1 != ~0u) GfxSetStageState(stage, TSS_ALPHAARG1, alphaArg1);
        if (alphaArg2 != ~0u) GfxSetStageState(stage, TSS_ALPHAARG2, alphaArg2);
    }
}

// False for presets outside 0..6, so SetConfigVar does not store them; true without a device, so
// the preset is stored though no stage state changes.
bool ApplyCombinePreset(int preset) {
    using namespace plat;
    const uint32_t none = ~0u;
    if (preset < 0 || preset > 6) return false;
    if (!HasDevice()) return true;
    switch (preset) {
    case 0:
        StageOps(0, TOP_SELECTARG2, none, TA_DIFFUSE, TOP_SELECTARG2, none, TA_DIFFUSE);
        StageOps(1, TOP_DISABLE, none, none, TOP_DISABLE, none, none);
        break;
    case 1:
        StageOps(0, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
        StageOps(1, TOP_DISABLE, none, none, TOP_DISABLE, none, none);
        break;
    case 2:
        StageOps(0, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE);
        StageOps(1, TOP_MODULATE, TA_TEXTURE, TA_CURRENT, TOP_MODULATE, TA_TEXTURE, TA_CURRENT);
        break;
    case 3:
        StageOps(0, TOP_ADD, TA_TEXTURE, TA_DIFFUSE, TOP_ADD, TA_TEXTURE, TA_DIFFUSE);
        StageOps(1, TOP_MODULATE, TA_TEXTURE, TA_CURRENT, TOP_MODULATE, TA_TEXTURE, TA_CURRENT);
        break;
    case 4:
        StageOps(0, TOP_DOTPRODUCT3, TA_TEXTURE, TA_TFACTOR, TOP_SELECTARG1, TA_TEXTURE, none);
        StageOps(1, TOP_DISABLE, none, none, TOP_DISABLE, none, none);
        break;
    case 5:
        StageOps(0, TOP_DOTPRODUCT3, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, none, none);
        StageOps(1, TOP_DISABLE, none, none, TOP_DISABLE, none, none);
        break;
    case 6:
        StageOps(0, TOP_SELECTARG1, TA_TEXTURE, none, TOP_DISABLE, none, none);
        StageOps(1, TOP_DOTPRODUCT3, TA_TEXTURE, TA_CURRENT, TOP_DISABLE, none, none);
        break;
    }
    return true;
}

// Maps -1..1 onto a colour byte: -1 gives 1, 0 gives 128, 1 gives 255.
uint32_t FactorByte(float c) { return static_cast<uint32_t>(static_cast<int>(c * 127.0f + 128.0f)) & 0xFFu; }

// One ramp serves red, green and blue: entry i is i * f * 257, so f = 1 maps 255 to 65535; with f
// = 2, i = 128 gives 65792 and is clamped to 65535.
void ApplyGamma(float f) {
    uint16_t ramp[256];
    for (int i = 0; i < 256; ++i) {
        // Clamped before the conversion: a huge factor must not overflow the
        // int, and a factor typed as "nan" gives 0.
        double v = static_cast<double>(i) * static_cast<double>(f) * 257.0;
        ramp[i] = v >= 65535.0 ? 65535 : v > 0.0 ? static_cast<uint16_t>(static_cast<int>(v)) : 0;
    }
    if (HasDevice()) plat::GfxSetGammaRamp(ramp, ramp, ramp);
}
} // namespace

// The default frame callback: records why and returns false, so Run stops at its first frame.
bool ENG_NoFrameFunction() {
    SetLastMessage(kNoFrameFunction);
    return false;
}

// The default focus callback; it only reports success.
bool ENG_DefaultCallback() { return true; }

EngineInterface* Self() { return g_self; }
void SetSelf(EngineInterface* self) { g_self = self; }

// The title and archive-path copies are freed before g_eng is rebuilt, since the plain reset would
// drop those pointers. The width entry reads 16 while g_eng.screenWidth starts at 640.
void ResetConfig() {
    std::memset(g_config, 0, sizeof(g_config));
    g_config[ECFG_FOCUS_LOST_CALLBACK].ptr = FnPtr(&ENG_DefaultCallback);
    g_config[ECFG_FOCUS_GAINED_CALLBACK].ptr = FnPtr(&ENG_DefaultCallback);
    g_config[ECFG_WINDOW_TITLE].ptr = const_cast<char*>(kDefaultTitleEntry);
    g_config[ECFG_RESOURCE_ARCHIVE].ptr = const_cast<char*>(kEmpty);
    g_config[ECFG_ALPHA_BLEND].x.b = true;
    g_config[ECFG_SRC_BLEND].x.i = BLEND_SRCALPHA;
    g_config[ECFG_DEST_BLEND].x.i = BLEND_INVSRCALPHA;
    g_config[ECFG_TEXT_SCALE].x.f = 1.0f;
    g_config[ECFG_SCREEN_WIDTH].x.i = 16;
    g_config[ECFG_SCREEN_HEIGHT].x.i = 480;
    g_config[ECFG_FRAME_CALLBACK].ptr = FnPtr(&ENG_NoFrameFunction);
    g_config[ECFG_BACK_BUFFER_COUNT].x.i = 1;
    g_config[ECFG_DITHER].x.b = true;
    g_config[ECFG_TERRAIN_SCALE].x.f = 1.0f;
    g_config[ECFG_JOY_DEAD_ZONE].x.f = 100.0f;

    if (g_eng.title) std::free(g_eng.title);
    if (g_archivePath) {
        std::free(g_archivePath);
        g_archivePath = nullptr;
    }
    g_eng = EngineWorking{};
    g_eng.frameCallback = &ENG_NoFrameFunction;
    g_eng.focusLostCallback = &ENG_DefaultCallback;
    g_eng.focusGainedCallback = &ENG_DefaultCallback;
    g_eng.title = CopyText(kDefaultTitle);
    g_eng.screenWidth = 640;
    g_eng.screenHeight = 480;
    g_eng.displayFormat = plat::FMT_R5G6B5;
    g_eng.textureFormatChoice = 0;
    g_eng.adapter = 0;
    g_eng.suppressDrawing = false;
    g_eng.deviceWindow = nullptr;
    g_lastMessage = kEmpty;
}

// Defined by the archive module; declared here to keep the dependency one-way.
bool ArchiveLoad(const char* path);
void ArchiveUnload();

// Ids outside 0..ECFG_COUNT - 1 are ignored.
void SetConfigVar(int id, ConfigValue value) {
    if (id < 0 || id >= ECFG_COUNT) return;
    ConfigValue& e = g_config[id];
    switch (id) {
    case ECFG_FOCUS_LOST_CALLBACK:
        g_eng.focusLostCallback = reinterpret_cast<DruskFocusCallback>(value.ptr);
        if (!g_eng.focusLostCallback) g_eng.focusLostCallback = &ENG_DefaultCallback;
        return;
    case ECFG_FOCUS_GAINED_CALLBACK:
        g_eng.focusGainedCallback = reinterpret_cast<DruskFocusCallback>(value.ptr);
        if (!g_eng.focusGainedCallback) g_eng.focusGainedCallback = &ENG_DefaultCallback;
        return;
    // A null callback falls back to the default, so g_eng never holds a null callback.
    case ECFG_FRAME_CALLBACK:
        g_eng.frameCallback = reinterpret_cast<DruskFrameCallback>(value.ptr);
        if (!g_eng.frameCallback) g_eng.frameCallback = &ENG_NoFrameFunction;
        return;
    case ECFG_SUPPRESS_DRAWING:
        g_eng.suppressDrawing = value.x.b;
        return;
    case ECFG_WINDOW_TITLE: {
        // A null title keeps the old one rather than crashing.
        const char* text = value.ptr ? static_cast<const char*>(value.ptr) : nullptr;
        if (!text) return;
        // When copying fails, the old title stays in place.
        char* copy = CopyText(text);
        if (!copy) return;
        if (g_eng.title) std::free(g_eng.title);
        g_eng.title = copy;
        e.ptr = copy;
        return;
    }
    case ECFG_USE_KEYBOARD:
    case ECFG_USE_MOUSE:
    case ECFG_USE_JOYSTICK:
    case ECFG_REFERENCE_DEVICE:
        e.x.b = value.x.b;
        return;
    case ECFG_WINDOW_MOUSE:
        e.x.b = value.x.b;
        // Turning it off leaves ECFG_USE_MOUSE as it was.
        if (value.x.b) g_config[ECFG_USE_MOUSE].x.b = true;
        return;
    case ECFG_RESOURCE_ARCHIVE: {
        // The path is copied before loading; a null or empty path unloads, and ArchiveLoad drops
        // any earlier archive itself.
        const char* path = value.ptr ? static_cast<const char*>(value.ptr) : "";
        char* copy = CopyText(path);
        bool loaded = false;
        if (path[0] == 0) {
            ArchiveUnload();
        } else {
            loaded = ArchiveLoad(path);
        }
        // If copying failed, ptr keeps naming the previous path.
        if (copy) {
            if (g_archivePath) std::free(g_archivePath);
            g_archivePath = copy;
            e.ptr = copy;
        }
        // Zeroing the int first leaves the whole x word 0 or 1, not only its low byte.
        e.x.i = 0;
        e.x.b = loaded;
        return;
    }
    case ECFG_ALPHA_BLEND:
        // Sent to the device only on a change; without a device only the stored value changes. The
        // two blend factors below follow the same rule.
        if (value.x.b != e.x.b) {
            if (HasDevice()) plat::GfxSetRenderState(plat::RS_ALPHABLEND, value.x.b ? 1u : 0u);
            e.x.b = value.x.b;
        }
        return;
    case ECFG_SRC_BLEND:
        if (value.x.i != e.x.i) {
            if (HasDevice()) plat::GfxSetRenderState(plat::RS_SRCBLEND, static_cast<uint32_t>(value.x.i));
            e.x.i = value.x.i;
        }
        return;
    case ECFG_DEST_BLEND:
        if (value.x.i != e.x.i) {
            if (HasDevice()) plat::GfxSetRenderState(plat::RS_DESTBLEND, static_cast<uint32_t>(value.x.i));
            e.x.i = value.x.i;
        }
        return;
    case ECFG_TEXTURE_FILTER:
        ApplyTextureFilter(value.x.i);
        return;
    case ECFG_COMBINE_PRESET:
        if (ApplyCombinePreset(value.x.i)) e = value;
        return;
    case ECFG_TEXTURE_FACTOR_DIR: {
        e = value;
        // Example: (1, 0, -1) gives 0x00FF8001, red FF, green 80, blue 01 and alpha 0.
        uint32_t colour = (FactorByte(value.x.f) << 16) | (FactorByte(value.y) << 8) | FactorByte(value.z);
        if (HasDevice()) plat::GfxSetRenderState(plat::RS_TEXTUREFACTOR, colour);
        return;
    }
    case ECFG_GAMMA:
        // Stored even when there is no device to take the ramp.
        ApplyGamma(value.x.f);
        e = value;
        return;
    case ECFG_SCREEN_WIDTH:
        e = value;
        // Kept in both places; g_eng holds the working value.
        g_eng.screenWidth = value.x.i;
        return;
    case ECFG_SCREEN_HEIGHT:
        e = value;
        g_eng.screenHeight = value.x.i;
        return;
    case ECFG_SCREEN_BPP:
        e = value;
        // Only 32 picks 32-bit colour; 24, 0 or any other value gives 16-bit.
        g_eng.displayFormat = value.x.i == 32 ? plat::FMT_X8R8G8B8 : plat::FMT_R5G6B5;
        return;
    case ECFG_PRESENT_NOW:
        // Not stored, so reading it back gives 0 from the reset unless StoreConfigVar wrote it.
        if (HasDevice()) plat::GfxPresent();
        return;
    case ECFG_ABSOLUTE_POINTER:
        return; // the mouse poll's output
    case ECFG_DEVICE_WINDOW:
        e = value;
        // A null pointer names no window; keep the main window.
        g_eng.deviceWindow = value.ptr ? *static_cast<void**>(value.ptr) : nullptr;
        return;
    default:
        // Any other id, including ones without a named constant, is stored unchanged.
        e = value;
        return;
    }
}

ConfigValue GetConfigVar(int id) {
    // All zero outside the table.
    if (id < 0 || id >= ECFG_COUNT) return ConfigValue{};
    return g_config[id];
}

// Writes the raw entry with none of SetConfigVar's side effects, so ids it refuses to store, such
// as ECFG_ABSOLUTE_POINTER, can still be filled in.
void StoreConfigVar(int id, ConfigValue value) {
    if (id >= 0 && id < ECFG_COUNT) g_config[id] = value;
}

const char* GetLastErrorMessage() { return g_lastMessage ? g_lastMessage : kEmpty; }

// Only the pointer is kept, so the text must stay alive until the next message; null becomes the
// empty string.
void SetLastMessage(const char* text) { g_lastMessage = text ? text : kEmpty; }

} // namespace drusk
