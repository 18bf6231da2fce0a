// The heads-up display.
#pragma once

// The heads-up display of the frame.
void HUD_Draw();
