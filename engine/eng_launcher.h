// The launcher and settings dialogs: the screen mode, the advanced settings,
// the parental lock, the web site and the manual.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "../formats/config_block.h"
#include "../platform/plat_dialog.h"

namespace drusk {

// Dialog resources.
enum {
    DLG_LAUNCHER = 116,
    DLG_PARENTAL_LOCK = 137,
    DLG_ADVANCED = 138,
    DLG_LOCK_DISABLE = 139,
    DLG_LOCK_ENABLE = 140
};

// Control ids.
enum {
    IDC_CANCEL = 2,
    IDC_PLAY = 1000,
    IDC_QUIT = 1001,
    IDC_PURE_SOFTWARE = 1005,
    IDC_SAFE_MODE = 1007,
    IDC_ADAPTER = 1009,
    IDC_WEB_SITE = 1010,
    IDC_MANUAL = 1013,
    IDC_MODE = 1017,
    IDC_PARENTAL_LOCK = 1019,
    IDC_MORE_SETTINGS = 1020,
    IDC_LOCK_BOX = 1024,
    IDC_TEXTURE = 1026,
    IDC_OK = 1027, // "OK" of the advanced settings, "Done" of the lock dialog
    IDC_DITHER = 1028,
    IDC_NO_SOUNDS = 1029,
    IDC_RESET = 1030,
    IDC_PASSWORD = 1031,
    IDC_TERRAIN = 1032,
    IDC_DISABLE_OK = 1032,
    IDC_ENABLE_OK = 1033,
    IDC_LOCK_STATE = 1034,
    IDC_RETYPE = 1035,
    IDC_WEB_BITMAP = 1035, // over the web-site button, hidden
};

struct LauncherState {
    bool cancel = false;
    int adapter = 0;                 // adapter list position (-1: none)
    std::vector<int> adapterNumbers; // adapter number of each list position
    bool windowedSupport = false;
    bool bits32Support = false;
    int resolution = 1; // 0: 640 x 480, 1: 800 x 600, 2: 1024 x 768
    bool bits16 = false;
    bool windowed = false;
    bool noTerrain = false;
    std::vector<int> textureFormats;   // of the advanced dialog's list; 0 = automatic
    ConfigBlock record;                // the engine's copy of velkar.cfg
    std::vector<plat::Dialog> dialogs; // open dialogs, top last
    std::string webAddress;            // opened by "Web site"
    std::string configPath;            // velkar.cfg in the current directory
};

void ResetLauncherState();
LauncherState& Launcher();

bool RunLauncher();

// Is there a usable graphics system? When there is none the last message and
// a box captioned "Drusk" say so.
bool ProbeGraphics();

// The dialog model, as the window and tests drive it. Events go to the top
// dialog; a hidden or disabled control takes none.
void LauncherOpen();
plat::Dialog* LauncherTop();
void LauncherEvent(const plat::DlgEvent& ev);
void LauncherPress(int id);                  // button or check box
void LauncherSelect(int id, int entry);      // drop-down list
void LauncherType(int id, const char* text); // edit box
void LauncherClose();                        // the top dialog's close box

// Tests: RunLauncher runs `script` on the open dialogs in place of the window
// (or of the at-once answer); dialogs it leaves open are closed as by Quit.
void SetLauncherScript(std::function<void()> script);

} // namespace drusk
