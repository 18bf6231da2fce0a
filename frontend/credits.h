// The credits: a scrolling table of lines with a click puzzle hidden in it.
#pragma once
#include <cstdint>

constexpr int CREDITS_LINE_COUNT = 256;

enum : int32_t {
    CREDITS_HEADING = 1,
    CREDITS_MARKED = 4,
};

struct CreditsLine {
    char* text; // owned; null for an unused line
    int32_t flags;
};

extern CreditsLine g_creditsLines[CREDITS_LINE_COUNT];
extern int g_creditsLastLine;
extern int g_creditsMessageStart;
extern bool g_creditsMessageShown;
extern float g_creditsTime;
extern int g_creditsFirstLine;
extern int g_creditsEndLine;

// Program start: every line empty (frees what a previous run left).
void CRED_InitLines();
// Replaces line `index` with a copy of text and the given flags.
void CRED_SetLine(int index, const char* text, int flags);
// Writes the credit lines 0..125, clearing every mark.
void CRED_BuildText();
// Takes back the nearest mark at or above `index`, if any.
void CRED_UnmarkPrevious(int index);
// Whether every line with a lowercase "o" is marked.
bool CRED_IsSolved();
// Content of the screen panel in the credits state.
void CRED_CreditsScreen();

// Back to program start, the shown message included (tests).
void CRED_ResetState();
