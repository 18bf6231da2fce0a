// The main frame callback and the per-state frame table.
#pragma once

typedef void (*StateFrameFn)(void);

bool GAME_Frame();
void GAME_DrawFrameCounter();
void GAME_DefaultStateFrame();
// Runs the frame of the current state, or the mod frame while a mod runs.
// True when that was the play frame.
bool GAME_DispatchStateFrame();
// Modules register the frame of the states they own.
void GAME_SetStateFrame(int state, StateFrameFn fn);
// Rebuilds the ground texture after the engine lost it.
void GAME_RebuildGround();
void GAME_SetGroundRebuild(StateFrameFn fn);
// Whether the "Reflex Boosted" perk is owned (slows the game down).
bool GAME_ReflexBoostedOwned();
void GAME_SetReflexBoostedQuery(bool (*fn)(void));

void GAME_ResetFrame();
