// The screens after a won quest: the results with the time count-up, name
// entry and the next quest; the end note after the last quest.
#pragma once

// The whole frame of the quest-complete state.
void GAME_QuestResultsFrame();
// The whole frame of the all-quests-completed state.
void GAME_AllQuestsDoneFrame();
// Widgets and results back to program start (tests).
void QUEST_ResetResultsScreens();
// Results of the last completed quest, computed on the screen's first frame.
int QUEST_ResultsLifeBonus();
int QUEST_ResultsFinalTime();
