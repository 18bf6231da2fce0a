// The main frame callback and the per-state frames.
#pragma once

typedef void (*StateFrameFn)(void);

bool GAME_Frame();
void GAME_DrawFrameCounter();
// The frame of a state whose screen is drawn by the menu panels.
void GAME_DefaultStateFrame();
// The frame of a game in progress.
void GAME_PlayFrame();
// The world digest line of this frame of play; the typing mode's frames
// count with the others.
void GAME_WriteDigestFrame();
// Runs the frame of the current state, or the mod frame while a mod runs.
// True when that was the play frame.
bool GAME_DispatchStateFrame();
// Rebuilds the ground texture after the engine lost it.
void GAME_RebuildGround();
// Whether the "Reflex Boosted" perk is owned (slows the game down).
bool GAME_ReflexBoostedOwned();

void GAME_ResetFrame();
