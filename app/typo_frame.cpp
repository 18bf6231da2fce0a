// The typing mode's frame: its simulation, then what is drawn over the
// world (level-up sign, heads-up display, typing box) and the transition.
#include "app/typo_frame.h"

#include "app/frame.h"

#include "frontend/hud.h"
#include "frontend/perk_screen.h"
#include "frontend/states.h"
#include "game/typo.h"

void TYPO_Frame() {
    TYPO_FrameSimulation();
    PERK_DrawLevelUpPrompt();
    HUD_Draw();
    TYPO_DrawTypingBox();
    TYPO_StoreCounters();
    MENU_UpdateStateTransition();
    GAME_WriteDigestFrame();
}
