// Stand-ins for screens whose module is not built yet. Each goes away when
// its owner lands; what is still missing is this file.
#include "frontend/quest_select.h"

// Quest selection.
void MENU_QuestSelectScreen() {}
