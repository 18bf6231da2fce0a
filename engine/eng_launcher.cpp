// The dialog is not built yet: the launcher answers through DRUSK_LAUNCHER,
// and otherwise as Play with the stored settings.
#include "eng_launcher.h"

#include "../platform/plat_env.h"

namespace drusk {
void ResetLauncherState() {}
bool RunLauncher() { return plat::GetHooks().launcher != "quit"; }
} // namespace drusk
