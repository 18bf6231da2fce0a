// Console lines from outside (typed, scripts, mods): each input is split into
// lines and executed with the built-in commands. No engine is loaded, so
// nothing reaches a window or a browser.
#include "core/console.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
void Quiet(const char*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        CON_SetDebugSink(Quiet);
        return true;
    }();
    (void)once;
    CON_Reset(g_console);
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\r', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Scripts would read whatever file a line names; keep to the lines.
        if (line.find("exec") == std::string::npos) CON_ExecuteLine(g_console, line.c_str());
        start = end + 1;
    }
    return 0;
}
