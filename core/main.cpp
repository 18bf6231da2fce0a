// The program: loads the engine library beside it and drives it.
#include "engine/drusk.h"
#include "platform/plat_dynlib.h"
#include "platform/plat_msgbox.h"

#include <string>

int main() {
    std::string path = plat::ExecutableDir() + "drusk.so";
    void* lib = plat::LoadLibrary(path.c_str());
    auto get = lib ? reinterpret_cast<DRUSK_GetInterfaceFn>(plat::GetProcAddress(lib, "DRUSK__GetInterface")) : nullptr;
    EngineInterface* engine = get ? get() : nullptr;
    if (!engine) {
        plat::MessageBox("Drusk", "Could not load the engine library.", plat::MSGBOX_OK);
        return 0;
    }
    engine->Release();
    return 0;
}
