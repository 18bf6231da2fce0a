// Values of the play frame and the world drawing.
#pragma once

// Opacity of the world for the current state and fade (0..1); nothing of the
// world is drawn while it is 0 or less.
extern float g_worldAlpha;
