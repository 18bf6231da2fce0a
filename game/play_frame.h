// The play frame, world drawing and the new-game reset.
#pragma once

// World opacity during menu transitions, computed by the world drawing.
extern float g_worldAlpha;

void GAME_DrawWorld();
