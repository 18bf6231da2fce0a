// The graphics device: creation from the configuration table, the texture
// format every loaded texture uses, the fixed render states, device test and
// reset, system-memory copies of render targets across focus loss and resets,
// and the direct operations Clear, SetRenderTarget, SaveScreenshot.
#include "eng_device.h"

#include "eng_config.h"
#include "eng_draw.h"
#include "eng_loop.h"
#include "eng_text.h"
#include "eng_texture.h"

#include "../platform/plat_clock.h"
#include "../platform/plat_image.h"
#include "../platform/plat_msgbox.h"

#include <cstring>

namespace drusk {

namespace {

// Message texts are constants, so SetLastMessage can point at them and nothing ever frees them.
// kCaption is the title of every message box shown here.
const char kCaption[] = "Drusk";
const char kNoDirectX[] = "D3D: Could not init DirectX 8.1, (re)install it.";
const char kNoDisplayMode[] = "D3D: Error getting adapter display mode.";
const char kNoScreenMode[] = "D3D: Could not set the requested screenmode.";
const char kNoTextureFormat[] = "D3D: Could not find any compatible texture formats.";
const char kNoFontTexture[] = "D3D: Unable to load default font texture.";
const char kBackupCopy[] = "D3D: Unable to backup texture. (CopyRects)";
const char kRestoreCopy[] = "D3D: Unable to restore texture. (CopyRects)";
const char kNoRestore[] = "D3D: Unable to restore device.";
const char kNoRecreate[] = "D3D: Unable to recreate a texture.";

// Tried in this order when the advanced settings chose no usable format.
const int kTextureFormats[] = {plat::FMT_A8R8G8B8, plat::FMT_DXT3,     plat::FMT_A4R4G4B4, plat::FMT_A1R5G5B5,
                               plat::FMT_R8G8B8,   plat::FMT_X8R8G8B8, plat::FMT_R5G6B5};

// What ECFG_D3D_OBJECT and ECFG_D3D_DEVICE point at: opaque handles that
// stay valid for the life of the library.
struct DeviceHandle {
    // Only the addresses of the two instances below reach the client, through CV_Ptr. kind gives
    // them distinct values: 1 for the object handle and 2 for the device handle.
    int kind;
};
DeviceHandle g_objectHandle{1};
DeviceHandle g_deviceHandle{2};

// The single device record. created means the platform device exists. ready additionally allows
// drawing, and is false during creation and after a failed vertex lock. ResetDeviceState puts the
// record back into its initial form.
struct DeviceState {
    bool created;
    bool ready;
    bool referenceDevice;
    // Kept after creation so that ResetDevice resets with exactly the parameters the device was
    // made with.
    plat::GfxPresentParams params;
    int textureFormat;
    plat::GfxTexture* font;
    bool backBufferSaved;            // a texture is the render target
    plat::GfxTexture* currentTarget; // that texture
    // True between a successful BackupRenderTargets and the next RestoreRenderTargets. While it is
    // set, another backup call does nothing.
    bool backedUp;
    // Counts consecutive failed resets. After the fourth failure, every further failure asks the
    // user.
    int resetFailures;
    ScreenVertex vertices[BATCH_VERTEX_CAPACITY];
    uint16_t indices[BATCH_INDEX_COUNT];
};

DeviceState g_dev;

// Writes six indices per quad: 256 / 4 = 64 quads, and 64 × 6 = 384 = BATCH_INDEX_COUNT. For k = 4
// the indices are 4,5,6,6,7,4. The last quad, k = 252, reaches index 255, which fits in uint16_t.
void BuildIndexPattern() {
    int n = 0;
    for (int k = 0; k < BATCH_VERTEX_CAPACITY; k += 4) {
        const int quad[6] = {k, k + 1, k + 2, k + 2, k + 3, k};
        for (int i : quad)
            g_dev.indices[n++] = static_cast<uint16_t>(i);
    }
}

// A textureFormatChoice of 0 means automatic and skips straight to the list. A chosen format is
// only used if the platform accepts it with the display format. Otherwise the first accepted entry
// of kTextureFormats wins. If none is accepted, the format is left at 0 and the function returns
// false.
bool ChooseTextureFormat() {
    int display = g_eng.displayFormat;
    int chosen = g_eng.textureFormatChoice;
    if (chosen != 0 && plat::GfxCheckTextureFormat(chosen, display)) {
        g_dev.textureFormat = chosen;
        return true;
    }
    for (int f : kTextureFormats) {
        if (plat::GfxCheckTextureFormat(f, display)) {
            g_dev.textureFormat = f;
            return true;
        }
    }
    g_dev.textureFormat = 0;
    return false;
}

// The image must be non-empty and hold at least width × height pixels before any texture is made.
// If the write fails, the new texture is released so no texture is left allocated. On success
// g_dev.font owns it until ReleaseDevice.
bool LoadFontTexture() {
    plat::Image img;
    if (!BuiltinFontImage(img) || img.width <= 0 || img.height <= 0 ||
        img.argb.size() < static_cast<size_t>(img.width) * img.height)
        return false;
    plat::GfxTexture* tex = plat::GfxCreateTexture(img.width, img.height, g_dev.textureFormat, false);
    if (!tex) return false;
    if (!plat::GfxWriteTexture(tex, img.argb.data(), img.width, img.height)) {
        plat::GfxReleaseTexture(tex);
        return false;
    }
    g_dev.font = tex;
    return true;
}

// Everything device creation made, in reverse, and the window.
void FailCreation() {
    // Releases the font, the texture slots and the device before the window goes.
    ReleaseDevice();
    DestroyMainWindow();
}

// Only forgets the engine's bookkeeping, so the back buffer counts as the target again; no
// platform call is made.
void ForgetTargets() {
    g_dev.currentTarget = nullptr;
    g_dev.backBufferSaved = false;
}

// StoreConfigVar sets the flag without any per-id action. Nothing in this file clears it.
void MarkTargetsLost() {
    ConfigValue v{};
    v.x.i = 1;
    StoreConfigVar(ECFG_RENDER_TARGETS_LOST, v);
}

// shrink_to_fit gives the backup's memory back instead of just emptying it.
void DropBackup(TextureSlot* slot) {
    slot->backup.clear();
    slot->backup.shrink_to_fit();
    slot->hasBackup = false;
}

} // namespace

// A live device is released first, so resetting never leaves a device behind. The index pattern is
// rebuilt because it is fixed data.
void ResetDeviceState() {
    if (g_dev.created) ReleaseDevice();
    g_dev.created = false;
    g_dev.ready = false;
    g_dev.referenceDevice = false;
    g_dev.params = plat::GfxPresentParams();
    g_dev.textureFormat = 0;
    g_dev.font = nullptr;
    ForgetTargets();
    g_dev.backedUp = false;
    g_dev.resetFailures = 0;
    std::memset(g_dev.vertices, 0, sizeof(g_dev.vertices));
    BuildIndexPattern();
}

// The steps run in order: probe, desktop format, window, device, batch buffers, empty slots,
// texture format, render states, font, and only then publishing the handles and setting ready.
// Failures before the device exists only destroy the window. Later failures go through
// FailCreation.
bool CreateDevice() {
    g_dev.ready = false;
    // ready stays false for the whole creation, so drawing calls refuse until the final step.
    g_dev.referenceDevice = g_config[ECFG_REFERENCE_DEVICE].x.b;

    if (!plat::GfxProbe()) {
        SetLastMessage(kNoDirectX);
        return false;
    }
    int desktopFormat = 0;
    if (!plat::GfxDesktopFormat(&desktopFormat)) {
        SetLastMessage(kNoDisplayMode);
        return false;
    }
    if (!CreateMainWindow()) return false;

    plat::GfxPresentParams p;
    p.backBufferCount = g_config[ECFG_BACK_BUFFER_COUNT].x.i;
    p.windowed = g_config[ECFG_WINDOWED].x.b;
    // Windowed mode uses the desktop's format; full screen keeps displayFormat as configured.
    // ChooseTextureFormat later tests against this value.
    if (p.windowed) g_eng.displayFormat = desktopFormat;
    p.width = g_eng.screenWidth;
    p.height = g_eng.screenHeight;
    p.format = g_eng.displayFormat;
    p.depthBuffer = g_config[ECFG_DEPTH_BUFFER].x.b;
    p.reference = g_dev.referenceDevice;
    g_dev.params = p;

    if (!plat::GfxCreateDevice(p)) {
        SetLastMessage(kNoScreenMode);
        // This is the only creation failure that also shows a message box.
        plat::MessageBox(kCaption, kNoScreenMode, plat::MSGBOX_OK);
        DestroyMainWindow();
        return false;
    }
    g_dev.created = true;

    // The batch buffers are engine memory: clear the vertices, the index
    // pattern is fixed.
    std::memset(g_dev.vertices, 0, sizeof(g_dev.vertices));
    BuildIndexPattern();

    // Texture slots start empty for each new device.
    EmptyAllTextureSlots();

    if (!ChooseTextureFormat()) {
        SetLastMessage(kNoTextureFormat);
        FailCreation();
        return false;
    }

    ApplyDefaultRenderStates();

    if (!LoadFontTexture()) {
        SetLastMessage(kNoFontTexture);
        FailCreation();
        return false;
    }

    ForgetTargets();
    g_dev.backedUp = false;
    g_dev.resetFailures = 0;
    // The handles become visible only after every step has succeeded.
    StoreConfigVar(ECFG_D3D_OBJECT, CV_Ptr(&g_objectHandle));
    StoreConfigVar(ECFG_D3D_DEVICE, CV_Ptr(&g_deviceHandle));
    g_dev.ready = true;
    return true;
}

// The font is released before the slots and the device. The slots are only released if a device
// was created. GfxReleaseDevice is called in every case.
void ReleaseDevice() {
    ForgetTargets();
    if (g_dev.font) {
        plat::GfxReleaseTexture(g_dev.font);
        g_dev.font = nullptr;
    }
    if (g_dev.created) ReleaseAllTextureSlots();
    plat::GfxReleaseDevice();
    g_dev.created = false;
    g_dev.ready = false;
    g_dev.backedUp = false;
}

bool HasDevice() {
    return g_dev.created;
}

bool IsDeviceReady() {
    return g_dev.created && g_dev.ready;
}
void SetDeviceReady(bool ready) {
    g_dev.ready = ready;
}

// With no device created the result is DEVICE_LOST, never resettable.
DeviceTestResult TestDevice() {
    if (!g_dev.created) return DEVICE_LOST;
    switch (plat::GfxTestDevice()) {
    case plat::GFX_DEVICE_OK:
        return DEVICE_USABLE;
    case plat::GFX_DEVICE_RESETTABLE:
        return DEVICE_RESETTABLE;
    default:
        return DEVICE_LOST;
    }
}

// Render-target textures are released before the reset, while their backups stay in the slots.
// Each failed reset sleeps 500 ms. Failures 1–3 retry silently. From the fourth failure onward,
// each failure asks the user; Cancel returns false.
bool ResetDevice() {
    if (!g_dev.created) return false;

    // Render-target textures do not survive a reset; their backups do.
    ForgetTargets();
    int highest = HighestUsedTextureSlot();
    for (int i = 0; i <= highest; ++i) {
        TextureSlot* s = GetTextureSlot(i);
        if (s && s->renderTarget && s->texture) {
            plat::GfxReleaseTexture(s->texture);
            s->texture = nullptr;
        }
    }

    while (!plat::GfxResetDevice(g_dev.params)) {
        ++g_dev.resetFailures;
        plat::SleepMs(500);
        if (g_dev.resetFailures > 3) {
            SetLastMessage(kNoRestore);
            if (plat::MessageBox(kCaption, kNoRestore, plat::MSGBOX_RETRYCANCEL) != plat::ANSWER_RETRY)
                return false;
            // Choosing Retry gives up the backed-up contents: every render-target slot loses its
            // backup and texture, and the lost flag is raised if any such slot exists.
            bool anyTarget = false;
            highest = HighestUsedTextureSlot();
            for (int i = 0; i <= highest; ++i) {
                TextureSlot* s = GetTextureSlot(i);
                if (!s || !s->renderTarget) continue;
                anyTarget = true;
                DropBackup(s);
                if (s->texture) {
                    plat::GfxReleaseTexture(s->texture);
                    s->texture = nullptr;
                }
            }
            if (anyTarget) MarkTargetsLost();
        }
    }

    // The engine's fixed states are applied again on the reset device.
    ApplyDefaultRenderStates();

    highest = HighestUsedTextureSlot();
    for (int i = 0; i <= highest; ++i) {
        TextureSlot* s = GetTextureSlot(i);
        if (!s || !s->renderTarget) continue;
        // Render targets are recreated in the display format, not in TextureFormat(), with the
        // render-target flag set.
        s->texture = plat::GfxCreateTexture(s->width, s->height, g_eng.displayFormat, true);
        if (!s->texture) {
            SetLastMessage(kNoRecreate);
            // Its contents are gone: the client must know to rebuild them.
            MarkTargetsLost();
            plat::SleepMs(200);
        } else if (!s->hasBackup) {
            // Recreated empty, with nothing to restore it from.
            MarkTargetsLost();
        }
    }

    // This fills the recreated textures from their backups. It returns false when no backup was
    // taken, and that result is ignored here.
    RestoreRenderTargets();
    // The counter is cleared, so the next reset again gets three silent retries.
    g_dev.resetFailures = 0;
    return true;
}

// Each render-target texture with a texture is read into its slot's backup, which must hold
// exactly w × h pixels. The first failure drops that slot's backup, raises the lost flag and
// returns false with backedUp still false; slots read earlier keep their backups. With no slots in
// use, the call just records that a backup exists.
bool BackupRenderTargets() {
    if (g_dev.backedUp) return true;
    int highest = HighestUsedTextureSlot();
    if (highest < 0) {
        g_dev.backedUp = true;
        return true;
    }
    for (int i = 0; i <= highest; ++i) {
        TextureSlot* s = GetTextureSlot(i);
        if (!s || !s->renderTarget || !s->texture) continue;
        int w = 0, h = 0;
        if (!plat::GfxReadTexture(s->texture, s->backup, &w, &h) ||
            s->backup.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
            DropBackup(s);
            SetLastMessage(kBackupCopy);
            MarkTargetsLost();
            return false;
        }
        s->hasBackup = true;
    }
    g_dev.backedUp = true;
    return true;
}

// Requires a prior backup. Each backup is written back only if its size matches the texture. The
// backup is freed whether or not the write succeeded. The first mismatch or failed write raises
// the lost flag and clears backedUp.
bool RestoreRenderTargets() {
    if (!g_dev.backedUp) return false;
    int highest = HighestUsedTextureSlot();
    if (highest < 0) {
        g_dev.backedUp = false;
        return true;
    }
    for (int i = 0; i <= highest; ++i) {
        TextureSlot* s = GetTextureSlot(i);
        if (!s || !s->renderTarget || !s->hasBackup) continue;
        int w = 0, h = 0;
        plat::GfxTextureSize(s->texture, &w, &h);
        bool ok = s->texture && s->backup.size() == static_cast<size_t>(w) * static_cast<size_t>(h) &&
                  plat::GfxWriteTexture(s->texture, s->backup.data(), w, h);
        DropBackup(s);
        if (!ok) {
            MarkTargetsLost();
            g_dev.backedUp = false;
            SetLastMessage(kRestoreCopy);
            return false;
        }
    }
    g_dev.backedUp = false;
    return true;
}

// Does nothing without a device. Depth, lighting, fog and culling are off, and texture filtering
// is linear.
void ApplyDefaultRenderStates() {
    using namespace plat;
    if (!GfxHasDevice()) return;
    GfxSetRenderState(RS_LIGHTING, 0);
    GfxSetRenderState(RS_SPECULAR, 0);
    GfxSetRenderState(RS_ZENABLE, 0);
    GfxSetRenderState(RS_ZWRITE, 0);
    GfxSetRenderState(RS_FOG, 0);
    GfxSetRenderState(RS_COLORVERTEX, 0);
    GfxSetRenderState(RS_CULL, CULL_NONE);
    GfxSetRenderState(RS_SHADE, SHADE_GOURAUD);
    GfxSetRenderState(RS_DITHER, g_config[ECFG_DITHER].x.b ? 1u : 0u);
    // With the reference value 4 and GREATEREQUAL, only pixels whose alpha is 4 or more are
    // written.
    GfxSetRenderState(RS_ALPHATEST, 1);
    GfxSetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    GfxSetRenderState(RS_ALPHAREF, 4);

    GfxSetStageState(0, TSS_MINFILTER, TEXF_LINEAR);
    GfxSetStageState(0, TSS_MAGFILTER, TEXF_LINEAR);
    GfxSetStageState(0, TSS_MIPFILTER, TEXF_NONE);
    // Stage 0 multiplies texture by vertex colour for both colour and alpha. Stage 1 is disabled,
    // so only one texture stage takes part.
    GfxSetStageState(0, TSS_COLOROP, TOP_MODULATE);
    GfxSetStageState(0, TSS_COLORARG1, TA_TEXTURE);
    GfxSetStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    GfxSetStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    GfxSetStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    GfxSetStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    GfxSetStageState(1, TSS_COLOROP, TOP_DISABLE);
    GfxSetStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    GfxSetStageState(0, TSS_TEXCOORDINDEX, 0);
    GfxSetStageState(1, TSS_TEXCOORDINDEX, 0);

    GfxSetRenderState(RS_WRAP0, 0);
    GfxSetRenderState(RS_WRAP1, 0);
    GfxSetRenderState(RS_WRAP2, 0);
    GfxSetRenderState(RS_WRAP3, 0);

    // Blend enable and blend factors come from the configuration; the factors are passed through
    // as raw ints.
    GfxSetRenderState(RS_ALPHABLEND, g_config[ECFG_ALPHA_BLEND].x.b ? 1u : 0u);
    GfxSetRenderState(RS_SRCBLEND, static_cast<uint32_t>(g_config[ECFG_SRC_BLEND].x.i));
    GfxSetRenderState(RS_DESTBLEND, static_cast<uint32_t>(g_config[ECFG_DEST_BLEND].x.i));
}

// While drawing is suppressed, Present reports success without presenting anything.
bool Present() {
    if (g_eng.suppressDrawing) return true;
    if (!g_dev.created) return false;
    return plat::GfxPresent();
}

bool Clear(float r, float g, float b, float a) {
    if (g_eng.suppressDrawing) return true;
    if (!IsDeviceReady()) return false;
    return plat::GfxClear(ColorArgb(r, g, b, a));
}

// A negative index returns to the back buffer, and only calls the platform if a texture is the
// current target. backBufferSaved is set before the slot is checked, so a later negative index
// asks the platform to switch back even after a failed selection.
bool SetRenderTarget(int textureIndex) {
    if (g_eng.suppressDrawing) return true;
    if (textureIndex < 0) {
        if (!g_dev.backBufferSaved) return true;
        g_dev.currentTarget = nullptr;
        if (!plat::GfxSetRenderTarget(nullptr)) return false;
        g_dev.backBufferSaved = false;
        return true;
    }
    g_dev.currentTarget = nullptr;
    g_dev.backBufferSaved = true;
    // Indices above 255 are never looked up.
    TextureSlot* s = textureIndex <= 255 ? GetTextureSlot(textureIndex) : nullptr;
    if (!s || !s->texture) return false;
    if (!plat::GfxSetRenderTarget(s->texture)) return false;
    g_dev.currentTarget = s->texture;
    return true;
}

// Reads the front buffer and checks it holds exactly width × height pixels before writing a BMP.
// This needs a created device, not a ready one.
bool SaveScreenshot(const char* path) {
    if (!path || !g_dev.created) return false;
    plat::Image img;
    if (!plat::GfxReadFrontBuffer(img.argb, &img.width, &img.height)) return false;
    if (img.width <= 0 || img.height <= 0 || img.argb.size() != static_cast<size_t>(img.width) * img.height)
        return false;
    // The display formats have no alpha: the saved surface reads opaque.
    for (auto& px : img.argb)
        px |= 0xFF000000u;
    return plat::ImageWriteBmp(path, img);
}

// Returns 0 until ChooseTextureFormat succeeds.
int TextureFormat() {
    return g_dev.textureFormat;
}
plat::GfxTexture* FontTexture() {
    return g_dev.font;
}

// g_dev is static, so this address never changes; eng_draw keeps the pointer in g_batch from
// static initialisation onward.
ScreenVertex* BatchVertices() {
    return g_dev.vertices;
}
const uint16_t* BatchIndices() {
    return g_dev.indices;
}

} // namespace drusk
