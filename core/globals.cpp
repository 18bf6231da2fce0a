#include "core/globals.h"

EngineInterface* g_engine = nullptr;
