// The core console variables.
#include "core/core_vars.h"

#include "core/globals.h"

#include <initializer_list>

// Each pointer is null until CON_RegisterCoreVars stores in it the node that CON_SetVar returns.
ConsoleVar* cv_silentloads;
ConsoleVar* cv_terrainFilter;
ConsoleVar* cv_bodiesFade;
ConsoleVar* cv_uiTransparency;
ConsoleVar* cv_uiPointFilterPanels;
ConsoleVar* cv_enableMousePointAndClickMovement;
ConsoleVar* cv_verbose;
ConsoleVar* cv_terrainBodiesTransparency;
ConsoleVar* cv_uiSmallIndicators;
ConsoleVar* cv_aimEnhancementFade;
ConsoleVar* cv_friendlyFire;
ConsoleVar* cv_showFPS;
ConsoleVar* cv_padAimDistMul;

// Needs g_console constructed. Each CON_SetVar call either makes the variable or overwrites its
// text, so a value set earlier is put back to the default here. The number follows the text, e.g.
// "0.7" gives 0.7 and "96" gives 96.
void CON_RegisterCoreVars() {
    Console* con = g_console;
    cv_silentloads = CON_SetVar(con, "cv_silentloads", "1");
    cv_terrainFilter = CON_SetVar(con, "cv_terrainFilter", "1");
    cv_bodiesFade = CON_SetVar(con, "cv_bodiesFade", "1");
    cv_uiTransparency = CON_SetVar(con, "cv_uiTransparency", "1");
    cv_uiPointFilterPanels = CON_SetVar(con, "cv_uiPointFilterPanels", "0");
    cv_enableMousePointAndClickMovement = CON_SetVar(con, "cv_enableMousePointAndClickMovement", "0");
    cv_verbose = CON_SetVar(con, "cv_verbose", "0");
    cv_terrainBodiesTransparency = CON_SetVar(con, "cv_terrainBodiesTransparency", "0");
    cv_uiSmallIndicators = CON_SetVar(con, "cv_uiSmallIndicators", "0");
    cv_aimEnhancementFade = CON_SetVar(con, "cv_aimEnhancementFade", "0.7");
    cv_friendlyFire = CON_SetVar(con, "cv_friendlyFire", "0");
    cv_showFPS = CON_SetVar(con, "cv_showFPS", "0");
    cv_padAimDistMul = CON_SetVar(con, "cv_padAimDistMul", "96");
}

// Writes null through the address of each global and leaves the variable nodes and the console as
// they are, so every pointer is null again as it was before registration.
void CON_ForgetCoreVars() {
    for (ConsoleVar** v :
         {&cv_silentloads, &cv_terrainFilter, &cv_bodiesFade, &cv_uiTransparency, &cv_uiPointFilterPanels,
          &cv_enableMousePointAndClickMovement, &cv_verbose, &cv_terrainBodiesTransparency,
          &cv_uiSmallIndicators, &cv_aimEnhancementFade, &cv_friendlyFire, &cv_showFPS, &cv_padAimDistMul})
        *v = nullptr;
}
