// Stand-ins for program frames whose module is not built yet. Each goes away
// when its owner lands; what is still missing is this file.
#include "app/frame.h"

// The play frame: until the simulation runs, a game in progress shows the
// menus' frame so that its state changes still complete.
void GAME_PlayFrame() {
    GAME_DefaultStateFrame();
}
