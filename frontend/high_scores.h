// The high-score screen, the score card it shares with the end screens, and
// the named score list selector.
#pragma once
#include <cstdint>

#include "formats/score_record.h"

// What the end screens leave for the high-score screen's Back: the finished
// game's mode, quest and Hardcore switch.
struct HighScoreReturn {
    int32_t gameMode;
    int32_t questTier;
    int32_t questNumber;
    uint8_t hardcore;
};
extern HighScoreReturn g_highScoreReturn;

// Content of the screen panel in the high-scores state; also draws the side
// panel's filters or the card of the row under the mouse.
void MENU_HighScoresScreen();
// One record's card at pen (x, y); place is the shown place.
void MENU_ScoreCard(float* pen, const ScoreRecord* record, float alpha, int place);
// "%d. %s %d" with the month's short name ("???" outside 1..12); one static buffer.
const char* MENU_DateText(int day, int month, int year);
// Card rules: a 192 x 1 line (pen y moves down 4) and a 1 x 48 line.
void MENU_CardRuleH(float* pen);
void MENU_CardRuleV(float* pen);
// The named-list drop-down with Add and Delete at pos; always false.
bool MENU_NamedListSelector(const float* pos, bool enabled);

// Widgets, arrows, chain and fades back to program start (tests).
void HS_ResetState();
void HS_ResetNamedLists();
