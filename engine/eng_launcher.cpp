// The launcher runs before the game window opens. Its dialogs are a plain
// model (platform/plat_dialog.h) changed only by the handlers here; the real
// video backend shows them in a window of their own, while DRUSK_LAUNCHER and
// the null backend answer at once, as Play on the initial selection or Quit.
#include "eng_launcher.h"

#include "drusk.h"
#include "eng_config.h"

#include "../platform/plat_env.h"
#include "../platform/plat_gfx.h"
#include "../platform/plat_msgbox.h"
#include "../platform/plat_open.h"

#include <cstdio>

namespace drusk {

namespace {

// ProbeGraphics uses this text twice: once as the last message and once as the body of its message
// box.
const char kNoDirectX[] = "D3D: Could not init DirectX 8.1, (re)install it.";
const char kCaption[] = "Torvash";
// OpenLauncher asks this as a Yes/No/Cancel question when no adapter is listed. Any answer but Yes
// quits the launcher.
const char kNoAdapters[] =
    "No supported display adapters were found on your system.\nYou might not have Direct3D "
    "8.1 compatible display adapter installed.\n\nWould you still like to try and run Torvash?";
// ShowLockState picks this text or kLockOff for the lock dialog's label, based on the stored lock
// flag.
const char kLockOn[] = "Parental lock is now enabled. No blood is shown and bodies fade away.";
const char kLockOff[] = "Parental lock is now disabled. Full gore is shown.";
// ResetLauncherState copies this into webAddress, which the Web site button opens.
const char kDefaultWebAddress[] = "https://torvash.example.org/";
const char kBannerFile[] = "launcher_banner.tga";

// The rows are indexed by LauncherState::resolution (0, 1 or 2) and hold width, then height. Both
// Play and Finish read them.
const int kSizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};

// All launcher state lives here, and every handler below reads and writes it. ResetLauncherState
// replaces it as a whole.
LauncherState g_launcher;
// When this is set, RunLauncher calls it instead of showing a window or answering Play.
std::function<void()> g_script;

using plat::Dialog;
using plat::DlgControl;

// Builds one control from its placement. Fields not set here keep their defaults, so buttons come
// out visible and enabled unless changed later.
DlgControl Control(int id, plat::DlgKind kind, const char* text, int x, int y, int w = 0, int h = 0) {
    DlgControl c;
    c.id = id;
    c.kind = kind;
    c.text = text;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    return c;
}

Dialog MakeLauncherDialog() {
    using namespace plat;
    // The stack of controls must keep the banner bitmap first, because the line after the list
    // sets its image through controls[0].
    Dialog d{DLG_LAUNCHER, "Torvash launcher", 265, 185, {}};
    d.controls = {
        Control(DLG_NO_ID, DLG_BITMAP, "", 3, 3, 259, 42),
        Control(IDC_PURE_SOFTWARE, DLG_CHECKBOX, "Pure software", 5, 50),
        Control(IDC_SAFE_MODE, DLG_CHECKBOX, "(Safe mode)", 75, 50),
        Control(IDC_MANUAL, DLG_BUTTON, "Manual", 22, 60, 69, 17),
        Control(IDC_WEB_SITE, DLG_BUTTON, "Web site", 97, 60, 69, 17),
        Control(IDC_WEB_BITMAP, DLG_BITMAP, "", 97, 60, 69, 17),
        Control(IDC_PLAY, DLG_DEFBUTTON, "Play", 172, 60, 69, 17),
        Control(IDC_MORE_SETTINGS, DLG_BUTTON, "More settings...", 22, 80, 69, 17),
        Control(IDC_PARENTAL_LOCK, DLG_BUTTON, "Parental lock...", 97, 80, 69, 17),
        Control(IDC_QUIT, DLG_BUTTON, "Quit", 172, 80, 69, 17),
        Control(DLG_NO_ID, DLG_GROUP, "Graphics settings", 8, 119, 250, 60),
        Control(DLG_NO_ID, DLG_LABEL, "Display adapter", 20, 138),
        Control(IDC_ADAPTER, DLG_COMBO, "", 77, 133, 174, 65),
        Control(DLG_NO_ID, DLG_LABEL, "Screen mode", 26, 160),
        Control(IDC_MODE, DLG_COMBO, "", 77, 156, 174, 85),
    };
    // The banner: a file of the data set beside the program.
    d.controls[0].image = kBannerFile;
    // These boxes are hidden and disabled, so LauncherEvent drops every event for them. Their
    // checked state changes only in code, for example in FillModes, and Play still reads the
    // safe-mode box.
    for (int id : {IDC_PURE_SOFTWARE, IDC_SAFE_MODE}) {
        d.Find(id)->visible = false;
        d.Find(id)->enabled = false;
    }
    // The web bitmap covers the same rectangle as the Web site button. Keeping it hidden leaves
    // the button reachable.
    d.Find(IDC_WEB_BITMAP)->visible = false;
    return d;
}

Dialog MakeAdvancedDialog() {
    using namespace plat;
    Dialog d{DLG_ADVANCED, "Advanced settings", 280, 110, {}};
    d.controls = {
        Control(IDC_NO_SOUNDS, DLG_CHECKBOX, "No sounds", 16, 14),
        Control(IDC_DITHER, DLG_CHECKBOX, "Dithering", 16, 27),
        Control(DLG_NO_ID, DLG_LABEL, "Texture detail:", 14, 46),
        Control(IDC_TEXTURE, DLG_COMBO, "", 14, 56, 140, 65),
        Control(DLG_NO_ID, DLG_LABEL, "Terrain texture resolution:", 14, 77),
        Control(IDC_TERRAIN, DLG_COMBO, "", 14, 87, 140, 65),
        Control(IDC_OK, DLG_DEFBUTTON, "OK", 223, 7, 50, 14),
        Control(IDC_RESET, DLG_BUTTON, "Reset", 223, 24, 50, 14),
    };
    return d;
}

Dialog MakeLockDialog() {
    using namespace plat;
    Dialog d{DLG_PARENTAL_LOCK, "Parental lock", 197, 81, {}};
    d.controls = {
        Control(IDC_LOCK_BOX, DLG_CHECKBOX, "Parental lock", 25, 19),
        Control(IDC_LOCK_STATE, DLG_LABEL, "", 17, 47, 160, 22),
        Control(IDC_OK, DLG_DEFBUTTON, "Done", 140, 15, 50, 14),
    };
    return d;
}

// The enable dialog has a retype box and its own OK id, while the disable dialog has one box. Both
// use IDC_CANCEL, which EnableCommand and DisableCommand each handle.
Dialog MakePasswordDialog(bool enable) {
    using namespace plat;
    Dialog d;
    if (enable) {
        d = {DLG_LOCK_ENABLE, "Enable parental lock", 147, 98, {}};
        d.controls = {
            Control(DLG_NO_ID, DLG_LABEL, "Enter password:", 7, 7),
            Control(IDC_PASSWORD, DLG_PASSWORD, "", 7, 17, 133, 12),
            Control(DLG_NO_ID, DLG_LABEL, "Retype password:", 7, 35),
            Control(IDC_RETYPE, DLG_PASSWORD, "", 7, 45, 133, 12),
            Control(IDC_ENABLE_OK, DLG_DEFBUTTON, "OK", 22, 77, 50, 14),
            Control(IDC_CANCEL, DLG_BUTTON, "Cancel", 76, 77, 50, 14),
        };
    } else {
        d = {DLG_LOCK_DISABLE, "Disable parental lock", 147, 74, {}};
        d.controls = {
            Control(DLG_NO_ID, DLG_LABEL, "Enter password:", 7, 7),
            Control(IDC_PASSWORD, DLG_PASSWORD, "", 7, 17, 133, 12),
            Control(IDC_DISABLE_OK, DLG_DEFBUTTON, "OK", 22, 53, 50, 14),
            Control(IDC_CANCEL, DLG_BUTTON, "Cancel", 76, 53, 50, 14),
        };
    }
    return d;
}

// An edit box's text as the handlers read it: at most 255 characters.
std::string EditText(const Dialog& d, int id) {
    // A missing control reads as an empty string, and text is cut at DLG_EDIT_MAX. A long typed
    // password and its cut copy therefore compare equal.
    const DlgControl* c = d.Find(id);
    return c ? c->text.substr(0, plat::DLG_EDIT_MAX) : std::string();
}

void Warn(const char* caption, const std::string& text) {
    plat::MessageBox(caption, text.c_str(), plat::MSGBOX_OK | plat::MSGBOX_ICONWARNING);
}

// The check box and label follow the stored flag; any nonzero value counts as on. The box does not
// follow the user's click.
void ShowLockState(Dialog& d) {
    bool on = g_launcher.record.parentalLock != 0;
    d.Find(IDC_LOCK_BOX)->checked = on;
    d.Find(IDC_LOCK_STATE)->text = on ? kLockOn : kLockOff;
}

// Pops the top dialog and does nothing on an empty stack. When the lock dialog becomes top again,
// as after a password dialog's OK or Cancel, its box and label are refreshed from the record.
void CloseTop() {
    if (g_launcher.dialogs.empty()) return;
    g_launcher.dialogs.pop_back();
    // The password dialogs return to the lock dialog, which shows what resulted.
    if (!g_launcher.dialogs.empty() && g_launcher.dialogs.back().resource == DLG_PARENTAL_LOCK)
        ShowLockState(g_launcher.dialogs.back());
}

void SaveRecord() {
    // Writes the whole in-memory record to configPath right away. Lock changes are therefore kept
    // even if the launcher is then quit.
    ConfigBlock_SaveForLock(g_launcher.configPath.c_str(), g_launcher.record);
}

// ---- Launcher dialog ---------------------------------------------------

void FillModes(Dialog& d) {
    LauncherState& s = g_launcher;
    // The hidden Pure software box mirrors the reference-device setting. Finish later forces that
    // setting off regardless.
    d.Find(IDC_PURE_SOFTWARE)->checked = g_config[ECFG_REFERENCE_DEVICE].x.b;
    s.noTerrain = g_config[ECFG_SAFE_MODE].x.b;
    plat::GfxAdapterInfo info;
    // Capabilities are read from adapter 0, whichever adapter is selected in the list.
    bool known = plat::GfxGetAdapterInfo(0, &info);
    s.windowedSupport = known && info.windowed;
    s.bits32Support = known && info.fullscreen32;

    // The mode list is up to three groups of three, in this order: windowed (only if supported),
    // 16-bit, then 32-bit (only if supported). Play relies on this layout.
    DlgControl& list = *d.Find(IDC_MODE);
    list.items.clear();
    if (s.windowedSupport)
        for (const char* t : {"640x480 (windowed)", "800x600 (windowed)", "1024x768 (windowed)"})
            list.items.push_back(t);
    for (const char* t : {"640x480x16", "800x600x16", "1024x768x16"})
        list.items.push_back(t);
    if (s.bits32Support)
        for (const char* t : {"640x480x32", "800x600x32", "1024x768x32"})
            list.items.push_back(t);

    int width = g_config[ECFG_SCREEN_WIDTH].x.i;
    // Any stored width other than 640 or 1024 maps to the 800 x 600 position.
    int r = width == 640 ? 0 : width == 1024 ? 2 : 1;
    // This turns the stored mode into a list position. For example, with windowed unsupported,
    // 32-bit supported and a stored 1024 x 32: r = 2 + 6 - 3 = 5, which is "1024x768x32" in a
    // six-entry list.
    if (!(g_config[ECFG_WINDOWED].x.b && s.windowedSupport)) {
        r += g_config[ECFG_SCREEN_BPP].x.i == 32 ? 6 : 3;
        if (!s.windowedSupport) r -= 3;
    }
    // An entry the list does not hold (32 bits stored, none offered) leaves
    // nothing selected, as a list does.
    list.selection = r < static_cast<int>(list.items.size()) ? r : -1;
}

void OpenLauncher() {
    LauncherState& s = g_launcher;
    s.dialogs.push_back(MakeLauncherDialog());
    Dialog& d = s.dialogs.back();
    d.Find(IDC_WEB_SITE)->visible = true;
    d.Find(IDC_WEB_BITMAP)->visible = false;

    // Adapters offering neither 16- nor 32-bit full screen are skipped, so list positions can
    // differ from adapter numbers. With adapter 1 skipped among 0, 1 and 2, adapterNumbers is {0,
    // 2}.
    DlgControl& adapters = *d.Find(IDC_ADAPTER);
    s.adapterNumbers.clear();
    int count = plat::GfxAdapterCount();
    for (int i = 0; i < count; ++i) {
        plat::GfxAdapterInfo info;
        if (!plat::GfxGetAdapterInfo(i, &info)) continue;
        if (!info.fullscreen16 && !info.fullscreen32) continue;
        adapters.items.push_back(i == 0 ? info.description + " (default)" : info.description);
        s.adapterNumbers.push_back(i);
    }
    // The selection stays -1 when the engine's adapter is not listed.
    adapters.selection = -1;
    for (size_t pos = 0; pos < s.adapterNumbers.size(); ++pos)
        if (s.adapterNumbers[pos] == g_eng.adapter) adapters.selection = static_cast<int>(pos);
    s.adapter = adapters.selection;
    FillModes(d);

    // The placeholder is added after adapterNumbers is built, so it maps to no adapter, and Finish
    // falls back to adapter 0. Any answer but Yes empties the stack, and RunLauncher then shows
    // nothing.
    if (adapters.items.empty()) {
        adapters.items.push_back("No supported display adapters detected");
        int answer =
            plat::MessageBox(kCaption, kNoAdapters, plat::MSGBOX_YESNOCANCEL | plat::MSGBOX_ICONWARNING);
        if (answer != plat::ANSWER_YES) {
            s.cancel = true;
            CloseTop();
        }
    }
}

// LauncherCommand opens these two dialogs but appears before their definitions.
void OpenAdvanced();
void OpenLock();

// Settles the mode from the list position. Width, height and depth are written here, and Finish
// writes them again together with windowed.
void Play(Dialog& d) {
    LauncherState& s = g_launcher;
    SetConfigVar(ECFG_SAFE_MODE, CV_Bool(d.Find(IDC_SAFE_MODE)->checked));
    int sel = d.Find(IDC_MODE)->selection;
    if (sel < 0) {
        // No entry selected: 800 x 600 in the list's first group.
        sel = 1;
    }
    // Adding 3 when the windowed group is missing maps the position onto the full nine-entry
    // layout. For example, sel 4 without windowed gives b = 7: not windowed, resolution 1, 32
    // bits, which is 800 x 600 x 32.
    int b = sel + (s.windowedSupport ? 0 : 3);
    s.windowed = b < 3;
    s.resolution = b % 3;
    s.bits16 = b >= 3 && b <= 5;
    SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(kSizes[s.resolution][0]));
    SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(kSizes[s.resolution][1]));
    SetConfigVar(ECFG_SCREEN_BPP, CV_Int(s.bits16 ? 16 : 32));
    s.cancel = false;
    s.adapter = d.Find(IDC_ADAPTER)->selection;
    CloseTop();
}

void LauncherCommand(Dialog& d, int id) {
    LauncherState& s = g_launcher;
    switch (id) {
    case IDC_PLAY:
        Play(d);
        break;
    case IDC_QUIT:
        s.cancel = true;
        CloseTop();
        break;
    case IDC_WEB_SITE:
        // A failed open warns and names the address that was tried.
        if (!plat::OpenUrl(s.webAddress.c_str())) Warn(kCaption, "Failed to open browser at " + s.webAddress);
        break;
    case IDC_MANUAL:
        if (!plat::OpenUrl("manual.html")) Warn(kCaption, "Failed to open the Torvash Manual html file.");
        break;
    case IDC_PARENTAL_LOCK:
        // The record is reloaded from disk each time, and the lock dialog opens only if loading
        // succeeds.
        if (ConfigBlock_LoadForLock(s.configPath.c_str(), s.record))
            OpenLock();
        else
            plat::MessageBox("Parental lock problem",
                             "Unable to load configuration file.\nYou can't set parental lock.",
                             plat::MSGBOX_OK | plat::MSGBOX_ICONINFORMATION);
        break;
    case IDC_MORE_SETTINGS:
        s.adapter = d.Find(IDC_ADAPTER)->selection;
        OpenAdvanced();
        break;
    default:
        break;
    }
}

// ---- Advanced settings -------------------------------------------------

const struct {
    // Each entry pairs a texture format with its list text. OpenAdvanced offers only those the
    // display format accepts, in this order.
    int format;
    const char* text;
} kOfferedFormats[] = {
    {plat::FMT_A8R8G8B8, "32-bit A8R8G8B8 (highest detail)"},
    {plat::FMT_A8R3G3B2, "16-bit A8R3G3B2"},
    {plat::FMT_A4R4G4B4, "16-bit A4R4G4B4"},
    {plat::FMT_DXT3, "DXT3 compressed"},
    {plat::FMT_DXT5, "DXT5 compressed"},
};

// The values follow the order of the terrain list. On OK they map to scales 0.5, 1, 2 and none;
// None sets noTerrain and leaves the scale alone.
enum { TERRAIN_DOUBLE = 0, TERRAIN_FULL, TERRAIN_HALF, TERRAIN_NONE };

void OpenAdvanced() {
    LauncherState& s = g_launcher;
    s.dialogs.push_back(MakeAdvancedDialog());
    Dialog& d = s.dialogs.back();

    DlgControl& textures = *d.Find(IDC_TEXTURE);
    // Entry 0 is the automatic choice, and its list item is added at the same position, so a list
    // position indexes textureFormats directly.
    s.textureFormats = {0};
    textures.items = {"Autodetect (select the best available)"};
    int display = 0;
    // Without the display format no format can be tested: automatic only.
    if (plat::GfxDesktopFormat(&display)) {
        for (const auto& f : kOfferedFormats) {
            if (!plat::GfxCheckTextureFormat(f.format, display)) continue;
            s.textureFormats.push_back(f.format);
            textures.items.push_back(f.text);
        }
    }
    textures.selection = 0;

    DlgControl& terrain = *d.Find(IDC_TERRAIN);
    terrain.items = {"Double (slowest, 4x more mem used)", "Full (default)",
                     "Half (faster, 4x less memory used)", "None (static texture, no decals stored)"};
    // The scale is compared exactly. Any value other than the four listed is reset to 1.0 and
    // written back.
    float scale = g_config[ECFG_TERRAIN_SCALE].x.f;
    if (scale == 0.5f)
        terrain.selection = TERRAIN_DOUBLE;
    else if (scale == 1.0f)
        terrain.selection = TERRAIN_FULL;
    else if (scale == 2.0f)
        terrain.selection = TERRAIN_HALF;
    else if (scale == 4.0f)
        terrain.selection = TERRAIN_NONE;
    else {
        SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(1.0f));
        terrain.selection = TERRAIN_FULL;
    }
    s.noTerrain = g_config[ECFG_SAFE_MODE].x.b;
    // Safe mode overrides the stored scale and shows None.
    if (s.noTerrain) terrain.selection = TERRAIN_NONE;
    d.Find(IDC_NO_SOUNDS)->checked = g_config[ECFG_NO_SOUNDS].x.b;
    d.Find(IDC_DITHER)->checked = g_config[ECFG_DITHER].x.b;
}

void AdvancedCommand(Dialog& d, int id) {
    LauncherState& s = g_launcher;
    // Reset writes its defaults to the configuration at once, including dithering on. The texture
    // choice is reset only in the list, and the engine's choice changes only on OK.
    if (id == IDC_RESET) {
        SetConfigVar(ECFG_NO_SOUNDS, CV_Bool(false));
        d.Find(IDC_NO_SOUNDS)->checked = false;
        SetConfigVar(ECFG_DITHER, CV_Bool(true));
        d.Find(IDC_DITHER)->checked = true;
        SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(1.0f));
        d.Find(IDC_TERRAIN)->selection = TERRAIN_FULL;
        d.Find(IDC_TEXTURE)->selection = 0;
    } else if (id == IDC_OK) {
        SetConfigVar(ECFG_DITHER, CV_Bool(d.Find(IDC_DITHER)->checked));
        int t = d.Find(IDC_TEXTURE)->selection;
        // A selection outside textureFormats falls back to 0, the automatic choice.
        g_eng.textureFormatChoice =
            t >= 0 && t < static_cast<int>(s.textureFormats.size()) ? s.textureFormats[t] : 0;
        SetConfigVar(ECFG_NO_SOUNDS, CV_Bool(d.Find(IDC_NO_SOUNDS)->checked));
        // Cleared first so that only the None entry sets it again.
        s.noTerrain = false;
        switch (d.Find(IDC_TERRAIN)->selection) {
        case TERRAIN_DOUBLE:
            SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(0.5f));
            break;
        case TERRAIN_HALF:
            SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(2.0f));
            break;
        case TERRAIN_NONE:
            s.noTerrain = true;
            break;
        default:
            SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(1.0f));
            break;
        }
        CloseTop();
    }
}

// ---- Parental lock -----------------------------------------------------

void OpenLock() {
    g_launcher.dialogs.push_back(MakeLockDialog());
    ShowLockState(g_launcher.dialogs.back());
}

// By the time this runs, LauncherEvent has already toggled the box. The next lines put it back to
// the stored state, so the box changes only once a password dialog is confirmed. A lock that is on
// without a password is switched off directly.
void LockCommand(Dialog& d, int id) {
    LauncherState& s = g_launcher;
    if (id == IDC_OK) {
        CloseTop();
        return;
    }
    if (id != IDC_LOCK_BOX) return;
    bool on = s.record.parentalLock != 0;
    d.Find(IDC_LOCK_BOX)->checked = on;
    if (on && !ConfigBlock_HasPassword(s.record)) {
        s.record.parentalLock = 0;
        SaveRecord();
        ShowLockState(d);
        return;
    }
    // Opens the enable dialog when the lock is off and the disable dialog when it is on.
    s.dialogs.push_back(MakePasswordDialog(!on));
}

void DisableCommand(Dialog& d, int id) {
    LauncherState& s = g_launcher;
    if (id == IDC_CANCEL) {
        CloseTop();
    } else if (id == IDC_DISABLE_OK) {
        std::string typed = EditText(d, IDC_PASSWORD);
        // A record without a password accepts any text. A wrong password warns and keeps the
        // dialog open for another try.
        if (ConfigBlock_HasPassword(s.record) && !ConfigBlock_CheckPassword(s.record, typed.c_str())) {
            Warn("About password", "Password is incorrect.\n");
            return;
        }
        s.record.parentalLock = 0;
        ConfigBlock_ClearPassword(s.record);
        SaveRecord();
        CloseTop();
    }
}

void EnableCommand(Dialog& d, int id) {
    LauncherState& s = g_launcher;
    if (id == IDC_CANCEL) {
        CloseTop();
    } else if (id == IDC_ENABLE_OK) {
        std::string first = EditText(d, IDC_PASSWORD);
        std::string second = EditText(d, IDC_RETYPE);
        // The match is checked before emptiness, so two empty boxes get the empty-password
        // warning, not the mismatch one.
        if (first != second) {
            Warn("About passwords", "Given passwords don't match.\n");
            return;
        }
        if (first.empty()) {
            Warn("About password", "Please give an unempty password.\n");
            return;
        }
        ConfigBlock_SetPassword(s.record, first.c_str());
        s.record.parentalLock = 1;
        SaveRecord();
        CloseTop();
    }
}

// The handler is chosen by the top dialog's resource before the id is looked at. Equal ids, such
// as IDC_TERRAIN and IDC_DISABLE_OK, therefore reach different handlers.
void Command(int id) {
    Dialog& d = g_launcher.dialogs.back();
    switch (d.resource) {
    case DLG_LAUNCHER:
        LauncherCommand(d, id);
        break;
    case DLG_ADVANCED:
        AdvancedCommand(d, id);
        break;
    case DLG_PARENTAL_LOCK:
        LockCommand(d, id);
        break;
    case DLG_LOCK_DISABLE:
        DisableCommand(d, id);
        break;
    case DLG_LOCK_ENABLE:
        EnableCommand(d, id);
        break;
    default:
        break;
    }
}

// The launcher's close box counts as Quit, and a password dialog's close box counts as its Cancel.
void CloseBox() {
    Dialog& d = g_launcher.dialogs.back();
    switch (d.resource) {
    case DLG_LAUNCHER:
        g_launcher.cancel = true;
        CloseTop();
        break;
    case DLG_LOCK_DISABLE:
    case DLG_LOCK_ENABLE:
        Command(IDC_CANCEL);
        break;
    default:
        // The advanced settings take nothing over; the lock's changes are
        // already written.
        CloseTop();
        break;
    }
}

// The choices become configuration variables, in this order.
bool Finish() {
    LauncherState& s = g_launcher;
    if (s.cancel) return false;
    SetConfigVar(ECFG_SCREEN_BPP, CV_Int(s.bits16 ? 16 : 32));
    SetConfigVar(ECFG_SAFE_MODE, CV_Bool(s.noTerrain));
    SetConfigVar(ECFG_WINDOWED, CV_Bool(s.windowed));
    SetConfigVar(ECFG_REFERENCE_DEVICE, CV_Bool(false));
    SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(kSizes[s.resolution][0]));
    SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(kSizes[s.resolution][1]));
    int pos = s.adapter;
    // A list position of -1 or one past adapterNumbers selects adapter 0.
    g_eng.adapter = pos >= 0 && pos < static_cast<int>(s.adapterNumbers.size()) ? s.adapterNumbers[pos] : 0;
    return true;
}

} // namespace

LauncherState& Launcher() {
    return g_launcher;
}

// Record defaults are set here, and the parental-lock button later replaces them from disk.
void ResetLauncherState() {
    g_launcher = LauncherState();
    ConfigBlock_SetDefaults(g_launcher.record);
    g_launcher.webAddress = kDefaultWebAddress;
    g_launcher.configPath = "velkar.cfg";
    g_script = nullptr;
}

void SetLauncherScript(std::function<void()> script) {
    g_script = std::move(script);
}

bool ProbeGraphics() {
    if (plat::GfxProbe()) return true;
    SetLastMessage(kNoDirectX);
    plat::MessageBox("Drusk", kNoDirectX, plat::MSGBOX_OK);
    return false;
}

// Starts from an empty stack with cancel cleared. OpenLauncher may close its own dialog again when
// no adapter qualifies.
void LauncherOpen() {
    g_launcher.cancel = false;
    g_launcher.dialogs.clear();
    OpenLauncher();
}

plat::Dialog* LauncherTop() {
    return g_launcher.dialogs.empty() ? nullptr : &g_launcher.dialogs.back();
}

void LauncherEvent(const plat::DlgEvent& ev) {
    Dialog* d = LauncherTop();
    if (!d) return;
    // A quit empties the whole stack in one step, so no handler runs for the dialogs below the top
    // one.
    if (ev.kind == plat::DLG_EV_QUIT) {
        // Closing the window is Quit, whichever dialog is on top.
        g_launcher.cancel = true;
        g_launcher.dialogs.clear();
        return;
    }
    if (ev.kind == plat::DLG_EV_CLOSE) {
        CloseBox();
        return;
    }
    DlgControl* c = d->Find(ev.id);
    if (!c || !c->visible || !c->enabled) return;
    // Only drop-down lists take a selection, and the entry must be in range. Changing the adapter
    // rebuilds the mode list from the stored configuration, which resets the selected mode.
    if (ev.kind == plat::DLG_EV_SELECT) {
        if (c->kind != plat::DLG_COMBO || ev.entry < 0 || ev.entry >= static_cast<int>(c->items.size()))
            return;
        c->selection = ev.entry;
        if (d->resource == DLG_LAUNCHER && ev.id == IDC_ADAPTER) {
            g_launcher.adapter = c->selection;
            FillModes(*d);
        }
        return;
    }
    // Check boxes toggle before the handler runs, so handlers see the new state. LockCommand is
    // the exception and restores the stored state itself.
    if (c->kind == plat::DLG_CHECKBOX) c->checked = !c->checked;
    Command(ev.id);
}

void LauncherPress(int id) {
    LauncherEvent({plat::DLG_EV_COMMAND, id, -1});
}
void LauncherSelect(int id, int entry) {
    LauncherEvent({plat::DLG_EV_SELECT, id, entry});
}
void LauncherClose() {
    LauncherEvent({plat::DLG_EV_CLOSE, plat::DLG_NO_ID, -1});
}

void LauncherType(int id, const char* text) {
    Dialog* d = LauncherTop();
    DlgControl* c = d ? d->Find(id) : nullptr;
    // Only password boxes accept typed text. A null text becomes empty, and text is cut at
    // DLG_EDIT_MAX.
    if (c && c->kind == plat::DLG_PASSWORD)
        c->text = std::string(text ? text : "").substr(0, plat::DLG_EDIT_MAX);
}

bool RunLauncher() {
    if (!ProbeGraphics()) return false;
    const plat::Hooks& hooks = plat::GetHooks();
    // The "quit" hook returns before any dialog opens, so Finish is not reached and nothing is
    // written.
    if (hooks.launcher == "quit") return false;
    LauncherOpen();
    if (g_script) {
        g_script();
        // Dialogs the script leaves open are closed as by Quit, so Finish returns false.
        if (!g_launcher.dialogs.empty()) LauncherEvent({plat::DLG_EV_QUIT, plat::DLG_NO_ID, -1});
    } else if (!g_launcher.dialogs.empty()) {
        bool shown = false;
        // A window is tried only with no launcher hook and a real video backend. Any other hook
        // value, or a failed window, falls through to Play.
        if (hooks.launcher.empty() && !hooks.videoNull) {
            shown = plat::DialogRunWindow(g_launcher.dialogs, LauncherEvent);
            if (!shown) std::fprintf(stderr, "launcher: no dialog window; playing the stored mode\n");
        }
        // Without a window to show: Play on the initial selection.
        if (!shown) LauncherPress(IDC_PLAY);
    }
    // Clears whatever is left, for example after the window returns, before the choices are
    // applied.
    g_launcher.dialogs.clear();
    return Finish();
}

} // namespace drusk
