// The quest selection screen: four stages of ten quests, the Hardcore switch
// once all are done, and the start of the chosen quest.
#pragma once

// Content of the quest selection panel.
void MENU_QuestSelectScreen();
// Entering the screen: an Enter still held counts only once it is released.
void MENU_QuestSelectEnter();
// Selected stage, last hovered row and widgets back to program start (tests).
void MENU_QuestSelectReset();
// The selected stage, 1..4.
int MENU_QuestSelectStage();
