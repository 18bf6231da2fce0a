// Console input and drawing: the line editor, history, completion, scrolling,
// the slide and the console band.
#include "unit/core/console_fixture.h"

#include <cmath>

using contest::ConsoleTest;
using contest::Log;
using Lines = std::vector<std::string>;

namespace {

// Opens the console in every test and sets the unpaused frame time to 0, so the slide does not
// move unless a test sets a time.
class ConsoleInputTest : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        CON_SetOpen(g_console, true);
        g_unpausedDt = 0.0f;
    }
    // One console frame with these keys pressed.
    void Frame(std::initializer_list<int> keys = {}) { Frame(std::vector<int>(keys)); }
    // Adds the keys to the fake engine's pressed set and runs one console update. Per the TypeLine
    // comment, an update takes one typed character.
    void Frame(const std::vector<int>& keys) {
        engine.pressed.insert(keys.begin(), keys.end());
        CON_Update(g_console);
    }
    // Types the text, one character per frame as the console takes them.
    void TypeLine(const std::string& s) {
        // Keeps running frames until the fake engine has no typed characters left.
        engine.Type(s);
        while (!engine.chars.empty())
            Frame();
    }
    std::string Line() const { return CON_GetInputLine(); }
};

} // namespace

// While the console is open a poll takes the character into the line and returns 0; once closed,
// the character goes back to the caller.
TEST_F(ConsoleInputTest, TypedCharactersGoToTheLineOnlyWhileOpen) {
    // SetUp's CON_SetOpen already counts as one flush.
    EXPECT_EQ(engine.flushes, 1); // opening flushes the toggling key
    engine.Type("ab");
    EXPECT_EQ(CON_PollTypedChar(), 0);
    EXPECT_EQ(Line(), "a");
    CON_SetOpen(g_console, false);
    EXPECT_EQ(engine.flushes, 2);
    // Closing flushes once more, yet 'b' is still waiting to be polled.
    EXPECT_EQ(CON_PollTypedChar(), 'b'); // closed: the caller gets it
    EXPECT_EQ(CON_PollTypedChar(), 0);
    EXPECT_EQ(Line(), "a");
}

// A test that leaves the console open with a line typed leaves nothing to
// the next: the reset closes it as the typed-character reader sees it too.
TEST_F(ConsoleInputTest, AResetConsoleIsClosedWithAnEmptyLine) {
    // The test expects a reset to close the console in both CON_IsOpen and g_console->open, and to
    // clear the line and the caret.
    TypeLine("ab");
    ASSERT_TRUE(CON_IsOpen());
    CON_Reset(g_console);
    EXPECT_FALSE(g_console->open);
    EXPECT_FALSE(CON_IsOpen());
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(CON_GetInputCaret(), 0);
    engine.Type("c");
    EXPECT_EQ(CON_PollTypedChar(), 'c'); // closed: the caller gets it
}

// Of 1100 characters typed, only 1023 reach the line, and the caret stops at 1023 too.
TEST_F(ConsoleInputTest, LineHoldsAtMost1023Characters) {
    engine.Type(std::string(1100, 'k'));
    for (int i = 0; i < 1100; i++)
        CON_PollTypedChar();
    EXPECT_EQ(Line(), std::string(1023, 'k'));
    EXPECT_EQ(CON_GetInputCaret(), 1023);
}

// Each case starts from a cleared line. Typed characters go in one per frame, then each key gets a
// frame of its own. "\b" is backspace.
TEST_F(ConsoleInputTest, EditorCases) {
    struct Step {
        const char* typed; // characters, one per frame
        std::vector<int> keys;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* line;
        int caret;
    };
    // Overwrite case: after "abcde" and two Lefts the caret is at 3, and typing X keeps "abc",
    // writes X and drops "de", leaving the caret at 4.
    const Case cases[] = {
        {"overwrite behind the caret cuts the rest",
         {{"abcde", {}}, {"", {KEY_LEFT}}, {"", {KEY_LEFT}}, {"X", {}}},
         "abcX",
         4},
        {"backspace stops at the start", {{"ab\b\b\b", {}}, {"c", {}}}, "c", 1},
        {"backspace after moving left", {{"abcd", {}}, {"", {KEY_LEFT}}, {"\b", {}}}, "ab", 2},
        {"right stops at the end of the text",
         {{"abc", {}}, {"", {KEY_LEFT}}, {"", {KEY_RIGHT}}, {"", {KEY_RIGHT}}},
         "abc",
         3},
        {"left stops at 0", {{"a", {}}, {"", {KEY_LEFT}}, {"", {KEY_LEFT}}}, "a", 0},
        {"right keeps text behind the caret reachable",
         {{"abcd", {}}, {"", {KEY_LEFT}}, {"", {KEY_LEFT}}, {"", {KEY_RIGHT}}},
         "abcd",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the line between cases keeps one case's text and caret out of the next.
        CON_ClearInputLine();
        for (const Step& s : c.steps) {
            TypeLine(s.typed);
            for (int k : s.keys)
                Frame({k});
        }
        EXPECT_EQ(Line(), c.line);
        EXPECT_EQ(CON_GetInputCaret(), c.caret);
    }
}

// After two Lefts the caret is at 3, so Enter runs "abc" and the trailing "de" is dropped.
TEST_F(ConsoleInputTest, EnterSubmitsTheTextBeforeTheCaret) {
    TypeLine("abcde");
    Frame({KEY_LEFT});
    Frame({KEY_LEFT});
    // The mark is taken after the Left frames, so only the output of the submission is compared.
    size_t mark = Log().size();
    TypeLine("\r");
    EXPECT_EQ(contest::LogSince(mark), (Lines{"> abc\n", "Unknown command \"abc\"\n"}));
    EXPECT_EQ(Line(), "");
    EXPECT_FALSE(CON_IsInputSubmitted());
    // Enter is taken from the key state every frame, whatever was typed.
    EXPECT_EQ(engine.pressQueries.back(), KEY_RETURN);
    // Pressing Return again with nothing typed should be used up by that one frame.
    engine.pressed.insert(KEY_RETURN);
    Frame();
    EXPECT_EQ(engine.pressed.count(KEY_RETURN), 0u);
}

// Empty history first: Up keeps the line empty. Repeated "b" is stored once, so the history holds
// b and a.
TEST_F(ConsoleInputTest, HistoryRecallsNewestFirstWithoutRepeats) {
    Frame({KEY_UP});
    EXPECT_EQ(Line(), ""); // only the empty line
    TypeLine("a\r");
    TypeLine("b\r");
    TypeLine("b\r"); // the same line twice is kept once
    Frame({KEY_UP});
    EXPECT_EQ(Line(), "b");
    EXPECT_EQ(CON_GetInputCaret(), 1);
    Frame({KEY_UP});
    EXPECT_EQ(Line(), "a");
    Frame({KEY_UP});
    EXPECT_EQ(Line(), "");
    Frame({KEY_UP}); // beyond the oldest: stays on the empty line
    EXPECT_EQ(Line(), "");
    // Index 2 is past the two stored lines, which is the empty line; Down steps back to the
    // newest, and more Downs stop at index 0.
    EXPECT_EQ(g_console->historyIndex, 2);
    Frame({KEY_DOWN});
    EXPECT_EQ(Line(), "b");
    Frame({KEY_DOWN});
    Frame({KEY_DOWN});
    EXPECT_EQ(g_console->historyIndex, 0);
    EXPECT_EQ(Line(), "b");
}

// cv_ab is made before cv_a, and execute is added after the built-in exec.
TEST_F(ConsoleInputTest, CompletionPrefersExactThenFirstInListOrder) {
    CON_SetVar(g_console, "cv_ab", "1");
    CON_SetVar(g_console, "cv_a", "1");
    CON_AddCommand(g_console, "cv_command", [] {});
    CON_AddCommand(g_console, "execute", [] {});
    struct Case {
        const char* prefix;
        const char* var;
        const char* command;
    };
    // An exact name wins ("cv_a", "exec"); otherwise the first match in list order wins ("cv_"
    // gives cv_ab, "exe" gives exec). Matching is case-sensitive, and an empty prefix matches
    // nothing.
    const Case cases[] = {
        {"", nullptr, nullptr},        {"cv_a", "cv_a", nullptr}, {"cv_", "cv_ab", "cv_command"},
        {"CV_", nullptr, nullptr},     {"exec", nullptr, "exec"}, {"exe", nullptr, "exec"},
        {"execu", nullptr, "execute"}, {"zz", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        const char* v = CON_CompleteVarName(g_console, c.prefix);
        const char* cmd = CON_CompleteCommandName(g_console, c.prefix);
        EXPECT_EQ(v ? std::string(v) : "(none)", c.var ? c.var : "(none)");
        EXPECT_EQ(cmd ? std::string(cmd) : "(none)", c.command ? c.command : "(none)");
    }
    // Tab: a variable first, else a command; the caret goes to the end.
    TypeLine("cv_");
    // A variable match is preferred, so "cv_" becomes cv_ab and not cv_command.
    Frame({KEY_TAB});
    EXPECT_EQ(Line(), "cv_ab");
    EXPECT_EQ(CON_GetInputCaret(), 5);
    CON_ClearInputLine();
    TypeLine("minim");
    Frame({KEY_TAB});
    EXPECT_EQ(Line(), "minimizeconsole");
    CON_ClearInputLine();
    TypeLine("nothing");
    Frame({KEY_TAB});
    EXPECT_EQ(Line(), "nothing");
}

// The cases run in order on one scroll value: Page Up takes 0 to 2, Home gives 22, Page Down 20,
// Ctrl+Up 21, End 0, then Ctrl+Down goes below zero and Page Down brings it back to 0.
TEST_F(ConsoleInputTest, ScrollKeys) {
    struct Case {
        std::vector<int> keys;
        bool ctrl;
        int scroll;
    };
    const Case cases[] = {
        {{KEY_PRIOR}, false, 2}, {{KEY_HOME}, false, 22}, {{KEY_NEXT}, false, 20}, {{KEY_UP}, true, 21},
        {{KEY_END}, false, 0},   {{KEY_DOWN}, true, -1},  {{KEY_DOWN}, true, -2},  {{KEY_NEXT}, false, 0},
    };
    for (const Case& c : cases) {
        // Ctrl is held only for that case's frame and then released.
        if (c.ctrl) engine.held.insert(KEY_RCONTROL);
        Frame(c.keys);
        engine.held.clear();
        EXPECT_EQ(g_console->scroll, c.scroll);
    }
    EXPECT_EQ(Line(), ""); // Ctrl+Up and Ctrl+Down leave the history alone
}

// A quarter second per frame moves the slide 125 units from -300.
TEST_F(ConsoleInputTest, SlidesOpenAndClosedWithUnpausedTime) {
    g_unpausedDt = 0.25f;
    // The third frame overshoots to 75, and the next frame lands on 0.
    const float open[] = {-175, -50, 75, 0};
    for (float want : open) {
        Frame();
        EXPECT_FLOAT_EQ(g_console->slide, want);
    }
    CON_SetOpen(g_console, false);
    engine.Type("z");
    // Closing likewise overshoots to -375 before settling at -300.
    const float closing[] = {-125, -250, -375, -300};
    for (float want : closing) {
        Frame();
        EXPECT_FLOAT_EQ(g_console->slide, want);
    }
    EXPECT_EQ(engine.chars.size(), 1u); // closed: no input handled
}

// The slide is set to -100 again after typing, because the frames may have moved it. Then 200 of
// the 300-unit band is on screen, so f = 200/300 is the alpha used below.
TEST_F(ConsoleInputTest, DrawsLogPromptAndCaret) {
    g_console->slide = -100.0f;
    g_timeSeconds = 0.0f; // sin(0) = 0: the caret at its floor
    CON_Printf(g_console, "one\n");
    CON_Printf(g_console, "two\n");
    CON_Printf(g_console, "three\n");
    TypeLine("ab");
    Frame({KEY_LEFT});
    g_console->slide = -100.0f;
    CON_Draw(g_console);

    const float f = 200.0f / 300.0f;
    ASSERT_EQ(engine.rects.size(), 2u);
    EXPECT_FLOAT_EQ(engine.rects[0].y, -100.0f);
    EXPECT_FLOAT_EQ(engine.rects[0].w, 800.0f);
    EXPECT_FLOAT_EQ(engine.rects[0].h, 300.0f);
    EXPECT_FLOAT_EQ(engine.rects[0].rgba[3], f);
    // The thin band starts at -100 + 300 - 4 = 196, at the bottom edge of the console.
    EXPECT_FLOAT_EQ(engine.rects[1].y, 196.0f);
    EXPECT_FLOAT_EQ(engine.rects[1].h, 4.0f);

    struct Want {
        const char* text;
        bool small;
        float x, y;
    };
    // Log lines go up from the prompt 16 units apart (-36, -52, -68, -84), newest nearest. The
    // caret is one 8-unit character past the text start at 26, because Left left it after "a".
    const Want wants[] = {
        {"torvash v.1.9.1", true, 590, 182}, {">", false, 10, -36},     {"ab", false, 26, -36},
        {"three\n", false, 10, -52},         {"two\n", false, 10, -68}, {"one\n", false, 10, -84},
        {"_", false, 8 * 1 + 26, -34},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.text);
        const FakeEngine::Text* t = engine.FindText(w.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->small, w.small);
        EXPECT_FLOAT_EQ(t->x, w.x);
        EXPECT_FLOAT_EQ(t->y, w.y);
    }
    // At time 0 the caret is at its lowest alpha, 0.2 times the band's alpha f.
    EXPECT_FLOAT_EQ(engine.FindText("_")->rgba[3], 0.2f * f); // never below 0.2 f
    EXPECT_FLOAT_EQ(engine.FindText("one\n")->rgba[3], f);
    EXPECT_FLOAT_EQ(engine.config[ECFG_TEXT_SCALE].x.f, 0.5f);
    EXPECT_EQ(engine.config[ECFG_TEXTURE_FILTER].x.i, 2);
}

// With the mono font off the text is small; 40 unterminated entries, e0 to e39, and a scroll of 5.
TEST_F(ConsoleInputTest, DrawsSmallFontScrolledAndNothingWhenClosed) {
    for (int i = 0; i < 40; i++)
        CON_Printf(g_console, "e%d", i);
    CON_SetVar(g_console, "con_monoFont", "0");
    g_console->slide = 0.0f;
    g_console->scroll = 5;
    TypeLine("xyz");
    CON_Draw(g_console);
    // n = 300 / 16 - 2 = 16 lines: 17 entries from the 6th newest up.
    EXPECT_EQ(engine.FindText("e34")->y, 16.0f * 16);
    EXPECT_EQ(engine.FindText("e18")->y, 0.0f);
    EXPECT_EQ(engine.FindText("e17"), nullptr);
    EXPECT_EQ(engine.FindText("e35"), nullptr);
    const FakeEngine::Text* prompt = engine.FindText(">xyz");
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->small);
    EXPECT_FLOAT_EQ(prompt->y, 17.0f * 16);
    // The small font is expected to be 6 units per character from x 16, so three characters put
    // the caret at 34.
    EXPECT_FLOAT_EQ(engine.FindText("_")->x, 6 * 3 + 16.0f); // after the whole line

    engine.texts.clear();
    // A negative scroll draws as if it were 0, so the newest entry, e39, shows.
    g_console->scroll = -3; // drawn as 0
    CON_Draw(g_console);
    EXPECT_NE(engine.FindText("e39"), nullptr);

    engine.texts.clear();
    engine.rects.clear();
    // At -300 the band is fully off screen, so no rectangle or text is drawn.
    g_console->slide = -300.0f;
    CON_Draw(g_console);
    EXPECT_TRUE(engine.texts.empty());
    EXPECT_TRUE(engine.rects.empty());
}

// The times include some away from 0, so the check covers more than the floor of the caret's
// pulse.
TEST_F(ConsoleInputTest, CaretAlphaStaysWithinTheFloorAndOne) {
    g_console->slide = 0.0f;
    for (float t : {0.0f, 0.3f, 0.5236f, 1.0f, 2.0f}) {
        engine.texts.clear();
        g_timeSeconds = t;
        CON_Draw(g_console);
        float a = engine.FindText("_")->rgba[3];
        EXPECT_GE(a, 0.2f);
        EXPECT_LE(a, 1.0f);
    }
}
