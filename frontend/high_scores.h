// The high-score screen.
#pragma once
#include <cstdint>

#include "formats/score_record.h"

// Content of the screen panel in the high-scores state.
void MENU_HighScoresScreen();
// One record's score card at pen (x, y), with its shown place.
void MENU_ScoreCard(float* pen, const ScoreRecord* record, float alpha, int place);

// What an end screen's "High scores" leaves for the way back.
extern int32_t g_scoresReturnMode;
extern int32_t g_scoresReturnTier;
extern int32_t g_scoresReturnNumber;
extern uint8_t g_scoresReturnHardcore;
