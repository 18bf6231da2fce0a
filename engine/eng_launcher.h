// The launcher and settings dialogs.
#pragma once

namespace drusk {

void ResetLauncherState();
bool RunLauncher();

} // namespace drusk
