// The quest selection screen.
#pragma once

// Content of the quest selection panel.
void MENU_QuestSelectScreen();
