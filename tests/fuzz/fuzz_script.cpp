// Console scripts from outside: the input is a script file run with exec.
// Its lines may exec other files, the script itself included (bounded by the
// nesting limit), or devices and folders (refused). No engine is loaded.
#include "core/console.h"
#include "platform/plat_fs.h"
#include "tests/support/temp_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void Quiet(const char*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testsupport::TempDir dir{"fuzzscript"};
    static bool once = [] {
        CON_SetDebugSink(Quiet);
        // Scripts name files relative to the working folder: a fresh one,
        // with a folder and a pipe for the lines to try.
        if (chdir(dir.path().c_str()) != 0) std::abort();
        mkdir("folder", 0755);
        mkfifo("pipe", 0644);
        return true;
    }();
    (void)once;
    if (size > (1 << 16)) return 0;
    CON_Reset(g_console);
    plat::WriteFileAtomic("s.txt", data, size);
    CON_ExecuteLine(g_console, "exec s.txt");
    return 0;
}
