// The core console variables.
#pragma once
#include <cstdint>

#include "core/console.h"

// Core variables. Null until CON_RegisterCoreVars; the nodes are never freed,
// so the pointers stay valid for the whole run. A number other than 0 is on.
extern ConsoleVar* cv_silentloads;
extern ConsoleVar* cv_terrainFilter;
extern ConsoleVar* cv_bodiesFade;
extern ConsoleVar* cv_uiTransparency;
extern ConsoleVar* cv_uiPointFilterPanels;
extern ConsoleVar* cv_enableMousePointAndClickMovement;
extern ConsoleVar* cv_verbose;
extern ConsoleVar* cv_terrainBodiesTransparency;
extern ConsoleVar* cv_uiSmallIndicators;
extern ConsoleVar* cv_aimEnhancementFade;
extern ConsoleVar* cv_friendlyFire;
extern ConsoleVar* cv_showFPS;
extern ConsoleVar* cv_padAimDistMul;

// Creates the core variables with their defaults (overwriting values already
// set) and keeps their nodes.
void CON_RegisterCoreVars();
// Tests: after a console reset the nodes are no longer the console's but still
// hold the values set before it; this makes every pointer null again, so each
// variable reads as it does before registration.
void CON_ForgetCoreVars();
