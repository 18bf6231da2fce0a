/*
 * Tests the Extras tile-matching puzzle through its public functions and the globals it shares:
 * the board, the selected cell, the score, the time left and the animation clock. The fixture
 * resets puzzle state before and after each test. Tests either write boards straight into
 * g_puzzleBoard or deal them from a seeded generator. They then drive PUZZLE_GameScreen with
 * clicks at cell centres, or with frames that park the cursor off screen. Each frame those clicks
 * and frames run takes 16 ms off the clock, which the expected times below count.
 */
#include "core/rand.h"
#include "frontend/puzzle.h"
#include "unit/frontend/extras_fixture.h"

#include <array>

namespace {

// Without panels: X0 = 220, Y0 = 50, board at Bx = 242, By = 90.
constexpr float X0 = 220, Y0 = 50, Bx = 242, By = 90;

using Board = std::array<int32_t, PUZZLE_CELLS>;

// A board with no line of three: symbols cycle along rows and columns.
Board Checkered() {
    // Each value is (column + 2 * row) % 5, so neighbours in a row differ by 1 and in a column by
    // 2, mod 5; e.g. row 0 reads 0 1 2 3 4 0 and row 1 reads 2 3 4 0 1 2.
    Board b;
    for (int i = 0; i < PUZZLE_CELLS; ++i)
        b[i] = (i % 6 + 2 * (i / 6)) % 5;
    return b;
}

class PuzzleTest : public ExtrasTest {
  protected:
    void SetUp() override {
        ExtrasTest::SetUp();
        PUZZLE_ResetState();
    }
    void TearDown() override {
        PUZZLE_ResetState();
        ExtrasTest::TearDown();
    }
    // Writes the layout straight into the shared board, so a test controls every cell without
    // going through PUZZLE_Deal.
    void Load(const Board& b) {
        for (int i = 0; i < PUZZLE_CELLS; ++i)
            g_puzzleBoard[i] = b[i];
    }
    // Cells are 32 px squares, six to a row, and +16 aims at the centre; e.g. cell 8 (row 1,
    // column 2) is clicked at (322, 138).
    void ClickCell(int cell) {
        ClickAt(Bx + 32.0f * static_cast<float>(cell % 6) + 16,
                By + 32.0f * static_cast<float>(cell / 6) + 16, PUZZLE_GameScreen);
    }
    // Parking the cursor far off screen means the frame sees no hover or click on any cell or
    // button.
    void Frame() {
        NextFrame();
        CursorAt(-1000, -1000);
        PUZZLE_GameScreen();
    }
};

// The third case puts a column at cell 0 before a row at cell 30, and still expects the row: all
// rows are searched before any column.
TEST_F(PuzzleTest, FindMatchScansRowsBeforeColumns) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> cells; // (cell, value) over the checkered board
        bool found;
        int index;
        bool horizontal;
    } cases[] = {
        {"none", {}, false, 0, false},
        {"row at the right edge", {{33, 4}, {34, 4}, {35, 4}}, true, 33, true},
        {"column at the bottom", {{20, 0}, {26, 0}, {32, 0}}, true, 20, false},
        {"row found before an earlier column",
         {{0, 3}, {6, 3}, {12, 3}, {30, 0}, {31, 0}, {32, 0}},
         true,
         30,
         true},
        {"empty cells never match",
         {{0, PUZZLE_EMPTY}, {1, PUZZLE_EMPTY}, {2, PUZZLE_EMPTY}},
         false,
         0,
         false},
    };
    for (const Case& c : cases) {
        Board b = Checkered();
        for (auto [cell, v] : c.cells)
            b[cell] = v;
        // Seeding the outputs with values the case does not expect makes a call that leaves them
        // untouched fail.
        int index = -7;
        bool horizontal = !c.horizontal;
        EXPECT_EQ(PUZZLE_FindMatch(b.data(), &index, &horizontal), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(index, c.index) << c.what;
            EXPECT_EQ(horizontal, c.horizontal) << c.what;
        }
    }
}

// Each seed must deal only values 0 to 4, with no ready-made line, and must restart the clock at
// 9600 ms.
TEST_F(PuzzleTest, DealtBoardsNeverHoldALine) {
    for (uint32_t seed : {1u, 2u, 77u, 12345u}) {
        CRT_Srand(seed);
        PUZZLE_Deal();
        int index;
        bool horizontal;
        EXPECT_FALSE(PUZZLE_FindMatch(g_puzzleBoard, &index, &horizontal)) << seed;
        for (int32_t v : g_puzzleBoard)
            EXPECT_TRUE(v >= 0 && v < 5);
        EXPECT_EQ(g_puzzleTimeLeftMs, 9600);
    }
}

// After the fixture reset, the first frame leaves the clock at 0, and the board then ignores
// clicks until a button restarts it.
TEST_F(PuzzleTest, FirstVisitIsFrozenUntilReset) {
    Frame();
    EXPECT_EQ(g_puzzleTimeLeftMs, 0);
    ClickCell(0);
    EXPECT_EQ(g_puzzleSelected, -1) << "a frozen board takes no clicks";
    g_puzzleAnimMs = 0; // cos(0) > 0: the blink is on
    Frame();
    EXPECT_NE(Text("Game Over"), nullptr);

    g_puzzleScore = 3;
    // The left button restarts the clock at 9600 and zeroes the score; the button 100 px to its
    // right requests the Extras screen.
    ClickAt(X0 + 38 + 40, Y0 + 256 + 16, PUZZLE_GameScreen);
    EXPECT_EQ(g_puzzleTimeLeftMs, 9600);
    EXPECT_EQ(g_puzzleScore, 0);
    ClickAt(X0 + 138 + 40, Y0 + 256 + 16, PUZZLE_GameScreen);
    EXPECT_EQ(g_requestedState, STATE_EXTRAS);
}

TEST_F(PuzzleTest, MatchingSwapClearsScoresAndAddsTwoSeconds) {
    // Starting from the checkered row 0 1 2 3 4 0, the four writes below give 0 0 1 0 4 0.
    Board b = Checkered();
    // Row 0 reads 0 0 1 0 4 0: swapping cells 2 and 3 lines up 0 0 0.
    b[1] = 0;
    b[2] = 1;
    b[3] = 0;
    b[4] = 4;
    Load(b);
    int index;
    bool horizontal;
    // Asserted first, so the cleared cells can only come from the swap.
    ASSERT_FALSE(PUZZLE_FindMatch(g_puzzleBoard, &index, &horizontal));
    g_puzzleTimeLeftMs = 5000;
    ClickCell(2);
    EXPECT_EQ(g_puzzleSelected, 2);
    ClickCell(3);
    EXPECT_EQ(g_puzzleSelected, -1);
    for (int cell : {0, 1, 2})
        EXPECT_EQ(g_puzzleBoard[cell], PUZZLE_EMPTY) << cell;
    EXPECT_EQ(g_puzzleBoard[3], 1);
    EXPECT_EQ(g_puzzleScore, 1);
    // Two clicks cost 16 ms each and the match adds 2000: 5000 - 32 + 2000 = 6968.
    EXPECT_EQ(g_puzzleTimeLeftMs, 5000 - 2 * 16 + 2000);

    ClickCell(0); // an empty cell cannot be selected
    EXPECT_EQ(g_puzzleSelected, -1);
}

// Cells 0 and 35 are far apart, yet they still swap. No line forms, so the score stays 0 and the
// clock only loses its two frames.
TEST_F(PuzzleTest, SwapWithoutMatchStaysAndAnyTwoCellsSwap) {
    Board b = Checkered();
    Load(b);
    g_puzzleTimeLeftMs = 5000;
    ClickCell(0);
    ClickCell(35);
    EXPECT_EQ(g_puzzleBoard[0], b[35]);
    EXPECT_EQ(g_puzzleBoard[35], b[0]);
    EXPECT_EQ(g_puzzleScore, 0);
    EXPECT_EQ(g_puzzleTimeLeftMs, 5000 - 2 * 16);
}

TEST_F(PuzzleTest, ClockRunsDownToZeroAndTheBarStopsAt192) {
    g_puzzleTimeLeftMs = 30000;
    Frame();
    bool capped = false;
    // The bar is found by its y; the last rect drawn at that height decides.
    for (const auto& r : engine.rects)
        if (r.y == By + 200) capped = r.w == 192;
    EXPECT_TRUE(capped) << "bar width";
    EXPECT_EQ(g_puzzleTimeLeftMs, 30000 - 16) << "the clock itself is not capped";

    // With 10 ms left, a 16 ms frame clamps the clock at 0 rather than going negative, while the
    // animation clock still advances by the full frame.
    g_puzzleTimeLeftMs = 10;
    const int anim = g_puzzleAnimMs;
    Frame();
    EXPECT_EQ(g_puzzleTimeLeftMs, 0);
    EXPECT_EQ(g_puzzleAnimMs, anim + 16);
}

} // namespace
