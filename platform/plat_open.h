// Opening a web address or file with the desktop's handler.
#pragma once

namespace plat {

// Hands the address to xdg-open as one argument (no shell). Refuses an empty
// address and one that starts with '-', which the opener would read as an
// option. True when the opener was started.
bool OpenUrl(const char* url);

} // namespace plat
