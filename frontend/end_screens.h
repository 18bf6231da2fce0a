// The end-of-game screens: game over (name entry, saving, the way on) and
// quest failed (a message by the failure streak and a retry). Each is the
// whole frame of its state, over the frozen world.
#pragma once

// The frames of STATE_GAME_OVER and STATE_QUEST_FAILED.
void GAME_GameOverFrame();
void GAME_QuestFailedFrame();

// "Main menu" of an end screen: the game tunes stop, the theme plays and the
// title sign may swing again.
void END_ToMainMenu();

// Capacity of the name field: 19 typed characters and the NUL.
constexpr int END_NAME_CAPACITY = 20;

// Widgets, places and the name buffer back to program start (tests).
void END_ResetState();
