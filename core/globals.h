// Program-wide values that several modules read.
#pragma once
#include "engine/drusk.h"

// The engine object for the whole run.
extern EngineInterface* g_engine;
