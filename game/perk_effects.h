// Level-up choices and perk effects: the seven perks offered on the
// selection screen, the immediate effect of a picked perk, the per-frame
// effects of the perks that act over time, and the pick itself.
#pragma once
#include <cstdint>

constexpr int PERK_CHOICE_COUNT = 7;

extern int32_t perkChoices[PERK_CHOICE_COUNT];
// Set by the new-game reset and after every pick: the next request for the
// selection screen draws new choices first.
extern uint8_t g_perkChoicesStale;
extern float g_leanMeanExpTick; // counts down from 0.25
extern float g_jinxedTimer;     // seconds to Jinxed's next strike
extern int32_t g_doctorTarget;  // creature whose health the HUD shows; -1 none

// Fills the seven choices (Monster Vision first in "Hidden Evil"; fixed
// choices in the tutorial).
void PERK_GenerateChoices();
// One more of the perk and its immediate effect.
void PERK_ApplyPicked(int32_t id);
// Once per frame of play, before players and creatures are updated.
void PERK_UpdateTimedEffects();
// Takes choice `index` when the selection screen has settled and a pick is pending:
// applies it, uses up the pick, asks for the play state and marks the choices
// stale. False (nothing done) otherwise, so a late second click is ignored.
bool PERK_TakePick(int index);
// Choices stale, Jinxed timer and Doctor target back to a new game's values
// (the Lean Mean Exp Machine tick runs on across games).
void PERK_ResetEffects();
