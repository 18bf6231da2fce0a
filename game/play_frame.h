// Values of the play frame and the world drawing.
#pragma once

extern float g_timeScale;  // Reflex Boost slow-motion factor, 0.3..1.0
extern float g_worldAlpha; // world opacity while menus move
extern bool g_hidePlayers; // players are not drawn (back from the high-score screen)
