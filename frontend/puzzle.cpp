/*
 * Runs a match-three puzzle on shared globals that hold the board, the selected cell, the score,
 * the time left and an animation clock. PUZZLE_Deal fills the board and starts the clock.
 * PUZZLE_GameScreen, called once per frame, counts the clock down by the frame time, draws the
 * board, score and time bar, and passes each click on a cell to ClickCell. ClickCell swaps two
 * clicked cells and uses PUZZLE_FindMatch to clear one line of three, which adds to both score and
 * time.
 */
#include "frontend/puzzle.h"

#include "core/globals.h"
#include "core/rand.h"
#include "core/snd_samples.h"
#include "frontend/extras_screen.h"
#include "frontend/panels.h"
#include "frontend/states.h"
#include "frontend/widgets.h"
#include "game/creature.h"

#include <algorithm>
#include <cmath>
#include <iterator>

int32_t g_puzzleBoard[PUZZLE_CELLS] = {};
int g_puzzleSelected = -1;
int g_puzzleScore = 0;
int g_puzzleTimeLeftMs = 0;
int g_puzzleAnimMs = 0;

namespace {

// Cells are 32 px, so the board is 6 x 32 = 192 px on a side; a match adds 2 s and a deal starts
// with 9.6 s.
constexpr int CELL = 32;
constexpr int BOARD_PX = PUZZLE_SIZE * CELL;
constexpr int MATCH_BONUS_MS = 2000;
constexpr int GAME_MS = 9600;
constexpr int ALIEN_TYPE = 2;

const float kTints[5][4] = {
    {1, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 1, 1}, {1, 0.5f, 1, 1}, {0.5f, 1, 1, 1}, {1, 1, 0.5f, 1},
};

UiButton s_reset{"Reset", 0, 0, 1, 0, 0, 1.0f, 0};
UiButton s_back{"Back", 0, 0, 1, 0, 0, 1.0f, 0};

void FillAndOutline(float x, float y, float w, float h, float r, float g, float b, float a) {
    const float at[2] = {x, y};
    const float rgba[4] = {r, g, b, a};
    g_engine->FillRect(at, w, h, rgba);
    g_engine->SetColor(1, 1, 1, 1);
    g_engine->DrawRectOutline(at, w, h);
}

// The first click only selects a cell. The second click swaps the two cells, even when it is the
// same cell, and always clears the selection.
void ClickCell(int cell) {
    SFX_PlaySample(sfx_ui_clink_01, 1.0f);
    if (g_puzzleSelected < 0) {
        g_puzzleSelected = cell;
        return;
    }
    std::swap(g_puzzleBoard[g_puzzleSelected], g_puzzleBoard[cell]);
    g_puzzleSelected = -1;
    int index;
    bool horizontal;
    // Only the first line found is cleared. For a run of four at columns 0..3 the search reports
    // column 0, so columns 0..2 become empty and column 3 keeps its symbol. Nothing refills
    // cleared cells.
    if (!PUZZLE_FindMatch(g_puzzleBoard, &index, &horizontal)) return;
    const int step = horizontal ? 1 : PUZZLE_SIZE;
    for (int k = 0; k < 3; ++k)
        g_puzzleBoard[index + k * step] = PUZZLE_EMPTY;
    ++g_puzzleScore;
    SFX_PlaySample(sfx_ui_bonus, 1.0f);
    g_puzzleTimeLeftMs += MATCH_BONUS_MS;
}

} // namespace

// Every row is searched before any column, so a horizontal line anywhere wins over a vertical one.
// The index is the line's leftmost or topmost cell, e.g. row 2, columns 3..5 give 2 * 6 + 3 = 15.
// The outputs are written only when a line is found.
bool PUZZLE_FindMatch(const int32_t board[PUZZLE_CELLS], int* index, bool* horizontal) {
    auto same3 = [&](int i, int step) {
        // Empty cells are negative, so three empty cells in a line never count as a match.
        return board[i] >= 0 && board[i + step] == board[i] && board[i + 2 * step] == board[i];
    };
    for (int r = 0; r < PUZZLE_SIZE; ++r)
        for (int c = 0; c + 2 < PUZZLE_SIZE; ++c)
            if (same3(r * PUZZLE_SIZE + c, 1)) {
                *index = r * PUZZLE_SIZE + c;
                *horizontal = true;
                return true;
            }
    for (int c = 0; c < PUZZLE_SIZE; ++c)
        for (int r = 0; r + 2 < PUZZLE_SIZE; ++r)
            if (same3(r * PUZZLE_SIZE + c, PUZZLE_SIZE)) {
                *index = r * PUZZLE_SIZE + c;
                *horizontal = false;
                return true;
            }
    return false;
}

void PUZZLE_Deal() {
    int index;
    bool horizontal;
    // The whole board is rolled again, each cell 0..4, until it holds no line of three, so a deal
    // never starts with a free match.
    do {
        for (int32_t& v : g_puzzleBoard)
            v = CRT_Rand() % 5;
    } while (PUZZLE_FindMatch(g_puzzleBoard, &index, &horizontal));
    g_puzzleSelected = -1;
    g_puzzleScore = 0;
    g_puzzleTimeLeftMs = GAME_MS;
}

void PUZZLE_GameScreen() {
    float X0, Y0;
    EXTRAS_PanelOrigin(PANEL_SCREEN, &X0, &Y0);
    X0 += 220;
    Y0 += 50;
    const float Bx = X0 + 22, By = Y0 + 40;
    auto scale = [](float s) { g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(s)); };

    g_engine->SetColor(1, 1, 1, 1);
    scale(0.8f);
    g_engine->DrawTextSmallF(X0, Y0 - 14, "Pelgrath");
    scale(0.45f);
    g_engine->DrawTextSmallF(X0 + 12, Y0 + 10, "a puzzle game unfinished");
    g_engine->DrawTextSmallF(X0 + 18, Y0 + 23, "..or something more?");
    g_engine->SetColor(1, 1, 1, 0.8f);
    scale(0.42f);

    g_puzzleAnimMs += g_frameMs;
    // The game clock stops at exactly 0 and plays one sound; the click test and the Game Over text
    // both check for that value.
    if (g_puzzleTimeLeftMs > 0) {
        g_puzzleTimeLeftMs -= g_frameMs;
        if (g_puzzleTimeLeftMs <= 0) {
            g_puzzleTimeLeftMs = 0;
            SFX_PlaySample(sfx_trooper_die_01, 1.0f);
        }
    }

    g_engine->SetColor(1, 1, 1, 0.7f);
    g_engine->DrawTextSmallF(Bx + 124, By - 16, "score: %d", g_puzzleScore);

    FillAndOutline(Bx, By, BOARD_PX, BOARD_PX, 0, 0, 0, 0.6f);
    // One pixel per 100 ms, capped at the 192 px board: 9600 ms fills 96 px, and 19200 ms or more
    // fills the whole bar.
    const float bar = static_cast<float>(std::min(g_puzzleTimeLeftMs / 100, BOARD_PX));
    const float barAt[2] = {Bx, By + 200};
    const float barRgba[4] = {0.2f, 0.6f, 1, 0.6f};
    g_engine->FillRect(barAt, bar, 6, barRgba);
    g_engine->SetColor(1, 1, 1, 1);
    g_engine->DrawRectOutline(barAt, BOARD_PX, 6);

    if (g_puzzleSelected >= 0) {
        const int r = g_puzzleSelected / PUZZLE_SIZE, c = g_puzzleSelected % PUZZLE_SIZE;
        FillAndOutline(Bx + static_cast<float>(CELL * c + 4), By + static_cast<float>(CELL * r + 4), 24, 24,
                       0.2f, 0.4f, 0.7f, 0.4f);
    }

    g_engine->BeginBatch();
    g_engine->BindTexture(g_creatureTypes[ALIEN_TYPE].texture, 0);
    g_engine->SetRotation(0);
    for (int r = 0; r < PUZZLE_SIZE; ++r)
        for (int c = 0; c < PUZZLE_SIZE; ++c) {
            const int cell = r * PUZZLE_SIZE + c;
            const int v = g_puzzleBoard[cell];
            if (v < 0 || v > 4) continue;
            const float x = Bx + static_cast<float>(CELL * c), y = By + static_cast<float>(CELL * r);
            // The frame moves on every 50 ms and wraps after 32. Each symbol value is offset by
            // two frames, so equal symbols animate in step.
            g_engine->SetAtlasFrame(8, (g_puzzleAnimMs / 50 + 2 * v) % 32);
            g_engine->SetColorV(kTints[v]);
            g_engine->DrawQuad(x, y, CELL, CELL);
            const float at[2] = {x, y};
            // Clicks count only while time remains, so once the clock hits 0 the board stays
            // locked until Reset deals again.
            if (g_puzzleTimeLeftMs > 0 && UI_IsCursorInRect(at, CELL, CELL) && UI_Clicked()) ClickCell(cell);
        }
    g_engine->EndBatch();

    if (g_puzzleTimeLeftMs == 0) {
        g_engine->SetColor(1, 1, 1, 1);
        scale(1.0f);
        // The cosine changes sign about every 628 ms, which blinks the text.
        if (std::cos(static_cast<float>(g_puzzleAnimMs) * 0.005f) > 0)
            g_engine->DrawTextSmallF(Bx + 38, By + 74, "Game Over");
    }

    const float resetPos[2] = {X0 + 38, Y0 + 256};
    if (UI_Button(resetPos, &s_reset)) PUZZLE_Deal();
    const float backPos[2] = {X0 + 138, Y0 + 256};
    if (UI_Button(backPos, &s_back)) MENU_RequestState(STATE_EXTRAS);
}

// The clock is left at 0, so the board ignores clicks and Game Over shows until the next deal.
void PUZZLE_ResetState() {
    std::fill(std::begin(g_puzzleBoard), std::end(g_puzzleBoard), 0);
    g_puzzleSelected = -1;
    g_puzzleScore = 0;
    g_puzzleTimeLeftMs = 0;
    g_puzzleAnimMs = 0;
}
