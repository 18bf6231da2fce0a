// The dialog is not built yet: the launcher answers through DRUSK_LAUNCHER,
// and otherwise as Play on the dialog's initial selection, which the stored
// display settings choose.
#include "eng_launcher.h"

#include "drusk.h"
#include "eng_config.h"

#include "../platform/plat_env.h"
#include "../platform/plat_gfx.h"
#include "../platform/plat_msgbox.h"

namespace drusk {

namespace {
const char kNoDirectX[] = "D3D: Could not init DirectX 8.1, (re)install it.";

// The screen-mode list: entries 0-2 windowed, 3-5 at 16 bits, 6-8 at 32
// bits, each at 640 x 480, 800 x 600 and 1024 x 768. The graphics layer
// always renders in a window and in 32 bits, so every entry is offered.
int InitialModeEntry() {
    int width = g_config[ECFG_SCREEN_WIDTH].x.i;
    int entry = width == 640 ? 0 : width == 1024 ? 2 : 1;
    if (!g_config[ECFG_WINDOWED].x.b) entry += g_config[ECFG_SCREEN_BPP].x.i == 32 ? 6 : 3;
    return entry;
}

void Play(int entry) {
    static const int kSizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    bool windowed = entry < 3;
    bool bits16 = entry >= 3 && entry <= 5;
    bool noTerrain = g_config[ECFG_SAFE_MODE].x.b;
    SetConfigVar(ECFG_SCREEN_BPP, CV_Int(bits16 ? 16 : 32));
    SetConfigVar(ECFG_SAFE_MODE, CV_Bool(noTerrain));
    SetConfigVar(ECFG_WINDOWED, CV_Bool(windowed));
    SetConfigVar(ECFG_REFERENCE_DEVICE, CV_Bool(false));
    SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(kSizes[entry % 3][0]));
    SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(kSizes[entry % 3][1]));
}
} // namespace

bool ProbeGraphics() {
    if (plat::GfxProbe()) return true;
    SetLastMessage(kNoDirectX);
    plat::MessageBox("Drusk", kNoDirectX, plat::MSGBOX_OK);
    return false;
}

void ResetLauncherState() {}

bool RunLauncher() {
    if (!ProbeGraphics()) return false;
    if (plat::GetHooks().launcher == "quit") return false;
    Play(InitialModeEntry());
    return true;
}

} // namespace drusk
