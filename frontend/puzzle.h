// The hidden puzzle game behind the credits: swap two cells of a 6 x 6 board
// to line up three equal symbols before the clock runs out.
#pragma once
#include <cstdint>

constexpr int PUZZLE_SIZE = 6;
constexpr int PUZZLE_CELLS = PUZZLE_SIZE * PUZZLE_SIZE;
constexpr int32_t PUZZLE_EMPTY = -3;

extern int32_t g_puzzleBoard[PUZZLE_CELLS]; // row-major; 0..4 symbols, -3 empty
extern int g_puzzleSelected;                // -1: none
extern int g_puzzleScore;
extern int g_puzzleTimeLeftMs;
extern int g_puzzleAnimMs;

// The first line of three equal symbols, rows before columns; false for none.
bool PUZZLE_FindMatch(const int32_t board[PUZZLE_CELLS], int* index, bool* horizontal);
// A fresh board with no line of three, a cleared selection and score, 9.6 s.
void PUZZLE_Deal();
// Content of the screen panel in the puzzle state.
void PUZZLE_GameScreen();

// Back to program start (tests).
void PUZZLE_ResetState();
