// The tutorial: nine scripted stages in an ordinary game, each with a goal
// that opens the next, carrier creatures whose bonuses bring a hint, and the
// state the text boxes of the front end show.
#pragma once
#include <cstdint>

#include "game/creature.h"

constexpr int TUT_STAGE_COUNT = 9;
constexpr int TUT_HINT_COUNT = 7;

extern int32_t g_tutorialStage;        // 0..8; -1 before the first stage
extern int32_t g_tutorialTransitionMs; // -1000..-2 fading out, 0..1000 fading in, -1 standing
extern int32_t g_tutorialClockMs;      // time since the tutorial started
extern int32_t g_tutorialWave;         // waves released in stage 5
extern Actor* g_tutorialCarrier;       // the bonus carrier of the last carrier wave
extern uint8_t g_tutorialHintShown;
extern int32_t g_tutorialHintIndex; // -1 none
extern int32_t g_tutorialHintFadeMs;

extern const char* const g_tutorialStageTexts[TUT_STAGE_COUNT];
extern const char* const g_tutorialHintTexts[TUT_HINT_COUNT];

// Stage -1, clock 0, the text fading out: the values a new game starts with.
void TUT_ResetForNewGame();
// Everything back to program start (tests).
void TUT_ResetState();

// Clocks, the player's health and experience, and the transition timer.
// False while the console is open: then the tutorial does nothing at all.
bool TUT_AdvanceClocks();
// The stage text's opacity, 0..1.
float TUT_StageTextAlpha();
// The text of the stage box, or null when none is shown.
const char* TUT_StageText();
// The carrier was killed and its body is gone: the next hint, and a pair of
// creatures to try the bonus on.
void TUT_CheckHint();
// The hint box's fade.
void TUT_UpdateHintFade();
// The text of the hint box, or null when none is shown.
const char* TUT_HintText();
// The goal of the current stage; stage 5 releases its waves here.
void TUT_CheckGoal();
// "Repeat tutorial": level 1, no perks, the stages again from the start.
void TUT_Repeat();
