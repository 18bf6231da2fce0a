// The launcher and settings dialogs.
#pragma once

namespace drusk {

void ResetLauncherState();
bool RunLauncher();

// Is there a usable graphics system? When there is none the last message and
// a box captioned "Drusk" say so.
bool ProbeGraphics();

} // namespace drusk
