/*
 * Builds the credits as a table of heap-copied lines, scrolls them upward one line per second on
 * the screen panel, and runs a click puzzle over them. The first frame of the state writes the
 * table. Later frames advance g_creditsTime, work out which sixteen entries are in view and draw
 * them with faded edges. Clicking an entry with a lowercase o marks it, and clicking any other
 * entry takes back the nearest mark above it. Once every such entry is marked, ten decoded lines
 * are written over part of the scroll and a Secret button leads to the puzzle state.
 */
#include "frontend/credits.h"

#include "core/globals.h"
#include "core/snd_samples.h"
#include "frontend/extras_screen.h"
#include "frontend/panels.h"
#include "frontend/states.h"
#include "frontend/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Each slot owns its text: every replacement frees the old string first, so a slot never holds
// more than one allocation.
CreditsLine g_creditsLines[CREDITS_LINE_COUNT];
// Index most recently passed to CRED_SetLine. After CRED_BuildText it is 125, the last entry
// written, and the view is capped at it.
int g_creditsLastLine = 0;
// First entry the decoded message replaces. CRED_BuildText sets it to 84, so the message takes
// entries 84 to 93.
int g_creditsMessageStart = 0;
// Set when the message is written, so it is decoded and copied only on the first solved frame,
// even if a mark is taken back later.
bool g_creditsMessageShown = false;
float g_creditsTime = 0;
int g_creditsFirstLine = 0;
int g_creditsEndLine = 0;

namespace {

constexpr int MESSAGE_LINES = 10;
constexpr int VISIBLE_LINES = 16;
constexpr float LINE_HEIGHT = 16;

UiButton s_back{"Back", 0, 0, 1, 0, 0, 1.0f, 0};
UiButton s_secret{"Secret", 0, 0, 1, 0, 0, 1.0f, 0};

// The message revealed by solving the puzzle, kept unreadable in the binary:
// byte j of a line is xor-ed with 0x5a + 7j. An encoded byte may be 0, so a
// line is decoded by its length, never up to the first 0.
const unsigned char kMessage[MESSAGE_LINES][40] = {
    {0x0d, 0x04, 0x04, 0x03, 0x56, 0x0e, 0xf4, 0xe4, 0xe6, 0xed, 0xc5, 0xc3, 0x82, 0x95,
     0xcc, 0xa2, 0xbe, 0xb8, 0xbd, 0xb1, 0x92, 0xcd, 0x9b, 0x95, 0x67, 0x27, 0x00},
    {0x14, 0x0e, 0x1c, 0x4f, 0x13, 0x0b, 0xe1, 0xf9, 0xeb, 0xb9, 0xd2,
     0xc8, 0xdb, 0xdb, 0xd8, 0xe3, 0xbe, 0xb9, 0xb1, 0xb1, 0x81, 0x00},
    {0x35, 0x0f, 0x48, 0x1b, 0x1e, 0x14, 0xf7, 0xab, 0xfe, 0xf0, 0xd3, 0xd3, 0x8e,
     0xc2, 0xdd, 0xb0, 0xea, 0xb0, 0xf8, 0xb1, 0x87, 0x80, 0x91, 0xc0, 0x00},
    {0x29, 0x0e, 0x05, 0x0a, 0x56, 0x12, 0xe2, 0xab, 0xe6, 0xf1, 0xc5, 0xca, 0x8e,
     0xc2, 0xd9, 0xb1, 0xaf, 0xf1, 0xbc, 0xb0, 0x89, 0x9f, 0x87, 0xd5, 0x00},
    {0x18, 0x04, 0x00, 0x06, 0x18, 0x19, 0xa4, 0xff, 0xfa, 0xf0, 0xd3, 0x87, 0xc1, 0xdb, 0xd9,
     0xe3, 0xbd, 0xb0, 0xb1, 0xab, 0x95, 0xcd, 0x95, 0xdb, 0x65, 0x68, 0x7d, 0x72, 0x00},
    {0x34, 0x0e, 0x0a, 0x00, 0x12, 0x04, 0xa4, 0xec, 0xfd, 0xed, 0x80, 0xd5, 0xc1, 0xc0, 0xd2, 0xa7,
     0xea, 0xa5, 0xb7, 0xff, 0x80, 0x84, 0x9a, 0x92, 0x71, 0x61, 0x79, 0x79, 0x79, 0x0b, 0x00},
    {0x16, 0x08, 0x06, 0x0a, 0x56, 0x09, 0xec, 0xee, 0xb2, 0xfa, 0xd2, 0xc2, 0xcf, 0xc1, 0xc9, 0xb1,
     0xaf, 0xa2, 0xf8, 0xaa, 0x96, 0xcd, 0x9d, 0x95, 0x22, 0x7d, 0x78, 0x65, 0x7b, 0x40, 0x5f, 0x00},
    {0x38, 0x04, 0x0e, 0x00, 0x04, 0x18, 0xa4, 0xff, 0xfa, 0xfc, 0x80, 0xc4, 0xc2, 0xda,
     0xdf, 0xa8, 0xea, 0xa3, 0xad, 0xb1, 0x95, 0xcd, 0x90, 0x94, 0x75, 0x67, 0x3e, 0x00},
    {0x0e, 0x09, 0x0d, 0x4f, 0x14, 0x08, 0xf0, 0xff, 0xfd, 0xf7, 0x80, 0xc5, 0xcb, 0xd9, 0xd3,
     0xb4, 0xea, 0xb6, 0xb7, 0xba, 0x95, 0xcd, 0x80, 0x93, 0x67, 0x7b, 0x75, 0x39, 0x00},
    {0x1d, 0x0e, 0x07, 0x0b, 0x56, 0x11, 0xf1, 0xe8, 0xf9, 0xb5, 0x80, 0xc6,
     0xc0, 0xd1, 0x9c, 0xb7, 0xa2, 0xb0, 0xb6, 0xb4, 0x95, 0xcd, 0x92, 0x94,
     0x70, 0x29, 0x67, 0x76, 0x6a, 0x46, 0x44, 0x5a, 0x54, 0x26, 0x66, 0x00},
};

const unsigned char kMessageLength[MESSAGE_LINES] = {26, 21, 24, 24, 28, 30, 31, 27, 28, 35};

// Writes at most size - 1 bytes and always terminates. With the 40-byte buffer used here, every
// line (at most 35 long) fits whole.
void DecodeMessageLine(int n, char* out, size_t size) {
    size_t j = 0;
    for (; j + 1 < size && j < kMessageLength[n]; ++j)
        out[j] = static_cast<char>(kMessage[n][j] ^ ((0x5a + 7 * j) & 0xff));
    out[j] = '\0';
}

// Null and blank entries never count, so they never have to be marked.
bool Countable(const CreditsLine& line) {
    return line.text && std::strchr(line.text, 'o');
}

// Writes consecutive lines from `next`.
struct Writer {
    int next = 0;
    void Line(const char* text, int flags = 0) { CRED_SetLine(next++, text, flags); }
    void Heading(const char* text) { Line(text, CREDITS_HEADING); }
    void Blank(int count = 1) {
        for (int i = 0; i < count; ++i)
            Line("");
    }
};

} // namespace

// Freeing a null text does nothing, so this works on the zero-filled table at program start as
// well as on one left by a previous run.
void CRED_InitLines() {
    for (CreditsLine& line : g_creditsLines) {
        std::free(line.text);
        line = {nullptr, 0};
    }
}

// Out-of-range indices are dropped silently. The text is copied, so the caller keeps its own
// string. The flags are replaced rather than merged, so any mark on the slot is lost.
void CRED_SetLine(int index, const char* text, int flags) {
    if (index < 0 || index >= CREDITS_LINE_COUNT) return;
    CreditsLine& line = g_creditsLines[index];
    line.flags = flags;
    std::free(line.text);
    line.text = text ? strdup(text) : nullptr;
    g_creditsLastLine = index;
}

// Entries are written in order from 0, one per call, so the blank runs fix where each entry falls
// in the scroll; counted out, the last is 125. The message start must stay below
// g_creditsLastLine, or the view, which is capped there, never reaches the message.
void CRED_BuildText() {
    Writer w;
    w.Blank();
    w.Heading("Torvash");
    w.Blank(2);
    w.Heading("Game Design:");
    w.Line("Arvo Lindqvist");
    w.Blank();
    w.Heading("Programming:");
    w.Line("Mikel Tarrant");
    w.Blank();
    w.Heading("Producer:");
    w.Line("Sanna Ruuth");
    w.Blank();
    w.Heading("2D Art:");
    w.Line("Jalo Hennig");
    w.Blank();
    w.Heading("3D Modelling:");
    w.Line("Ilkka Brandt");
    w.Line("Teuvo Sandell");
    w.Blank();
    w.Heading("Music:");
    w.Line("Veli Ostberg");
    w.Line("Kaisu Marden");
    w.Blank();
    w.Heading("Sound Effects:");
    w.Line("Pauli Renvall");
    w.Line("Aune Kestila");
    w.Line("Hemmo Dahlqvist");
    w.Line("Reija Tallo");
    w.Blank();
    w.Heading("Manual:");
    w.Line("Sanna Ruuth");
    w.Line("Olli Varpe");
    w.Blank();
    w.Heading("Special thanks to:");
    w.Line("Eero Holm / Brightmoor Works");
    w.Line("Linnea Saari / Kettle Signal");
    w.Blank();
    w.Heading("Play testers:");
    static const char* const kTesters[26] = {
        "Aarni Vesa",   "Bertta Kylmala", "Cai Ruotsi",  "Dagny Paasi",  "Edvin Laakso", "Fanni Orrela",
        "Gustav Hiltu", "Hilja Nurmo",    "Ilmari Sepp", "Jutta Kallas", "Kauko Vanne",  "Lempi Aarto",
        "Matti Rosk",   "Nelli Huovi",    "Onni Tapper", "Pirkko Lunde", "Quentin Arle", "Riikka Sorvo",
        "Sulo Eskel",   "Tyyne Marva",    "Urho Kilpa",  "Vilja Hanno",  "Wilhelm Rask", "Xenia Puro",
        "Yrjo Tammik",  "Zacharias Ilve",
    };
    for (const char* name : kTesters)
        w.Line(name);
    w.Blank(3);
    w.Line("(c) 2026 Ostrel");
    w.Line("Ostrel logo by");
    w.Line("Jalo Hennig");
    w.Blank(3);
    w.Line("Uses Vorbis Audio Decompression");
    w.Line("(c) 2002 Xiph.Org Foundation");
    w.Line("(see vorbis.txt)");
    w.Blank(10);
    w.Line("You can stop watching now.");
    w.Blank(31);
    w.Line("Click the ones with the round ones!");
    w.Line("(and be patient!)");
    w.Blank(5);
    g_creditsMessageStart = 84;
}

// Scans downward from index, capped at the last slot, and clears only the first mark it finds,
// playing a pain sound. If no mark lies at or above index, nothing happens and no sound plays.
void CRED_UnmarkPrevious(int index) {
    for (int i = std::min(index, CREDITS_LINE_COUNT - 1); i >= 0; --i) {
        if (g_creditsLines[i].flags & CREDITS_MARKED) {
            g_creditsLines[i].flags &= ~CREDITS_MARKED;
            SFX_PlaySample(sfx_trooper_inPain_01, 1.0f);
            return;
        }
    }
}

// Checks all 256 slots, not only the written ones.
bool CRED_IsSolved() {
    for (const CreditsLine& line : g_creditsLines)
        if (Countable(line) && !(line.flags & CREDITS_MARKED)) return false;
    return true;
}

void CRED_CreditsScreen() {
    float X, Y;
    EXTRAS_PanelOrigin(PANEL_SCREEN, &X, &Y);
    X += 198;
    Y += 50;
    bool back = false, secret = false;

    // Phase 0 only builds the table and restarts the clock; nothing is drawn until the next frame.
    if (g_screenPhase == 0) {
        g_screenPhase = 1;
        CRED_BuildText();
        g_creditsTime = 0;
        g_creditsFirstLine = 0;
    } else if (g_screenPhase == 1) {
        g_engine->SetColor(1, 1, 1, 1);
        // Restarts once the view has passed the end. With the last entry at 125 this happens when
        // the first entry exceeds 127, about 143 seconds in.
        if (g_creditsFirstLine > g_creditsLastLine + 2) {
            g_creditsTime = 0;
            g_creditsFirstLine = 0;
        }
        g_engine->DrawTextSmall(X + 4, Y - 4, "credits");
        const float Yl = Y + 10;

        g_creditsTime += g_frameDt;
        // Starting 15 entries before entry 0 makes the text enter at the bottom. At 20.5 s the
        // first entry is 5 and the view ends at 21.
        g_creditsFirstLine = static_cast<int>(std::trunc(g_creditsTime)) - 15;
        g_creditsEndLine = std::min(g_creditsFirstLine + VISIBLE_LINES, g_creditsLastLine);
        // Sub-line offset, 16 px per second wrapped to one line height: at 20.5 s, 328 px reduces
        // to 8.
        float o = LINE_HEIGHT * g_creditsTime;
        while (o > LINE_HEIGHT)
            o -= LINE_HEIGHT;

        // rows stays 16 until the end is reached, then shrinks. Once it is 0 or below the loop
        // draws nothing.
        const int rows = g_creditsEndLine - g_creditsFirstLine;
        const float bottom = Yl + LINE_HEIGHT * static_cast<float>(rows - 1) - 24;
        for (int j = 0; j < rows; ++j) {
            // Rows above entry 0 all draw entry 0, which CRED_BuildText leaves blank.
            const int i = std::max(g_creditsFirstLine + j, 0);
            CreditsLine& line = g_creditsLines[i];
            const char* text = line.text ? line.text : "";
            const int w = g_engine->MeasureTextSmall(text);
            const float y = Yl + LINE_HEIGHT * static_cast<float>(j) - o;
            const float x = X + 140 - static_cast<float>(w / 2);

            // Rows fade over 24 px at each edge. A row at Yl gets 1 - 8/24, about 0.67; the clamp
            // keeps rows further out from going negative.
            float alpha = 1;
            if (y < Yl + 8)
                alpha = 1 - (Yl + 8 - y) / 24;
            else if (y > bottom)
                alpha = 1 - (y - bottom) / 24;
            alpha = std::clamp(alpha, 0.0f, 1.0f);

            const float at[2] = {x, y};
            // Clicking a blank row also takes back a mark, since blanks are not countable.
            if (UI_IsCursorInRect(at, 16, w) && UI_Clicked()) {
                if (Countable(line)) {
                    if (!(line.flags & CREDITS_MARKED)) SFX_PlaySample(sfx_ui_bonus, 1.0f);
                    line.flags |= CREDITS_MARKED;
                } else {
                    CRED_UnmarkPrevious(i);
                }
            }

            const bool marked = line.flags & CREDITS_MARKED;
            if (line.flags & CREDITS_HEADING)
                g_engine->SetColor(marked ? 0.9f : 1.0f, 1, marked ? 0.9f : 1.0f, alpha);
            else
                g_engine->SetColor(0.4f, marked ? 0.7f : 0.5f, 0.7f, alpha);
            g_engine->DrawTextSmall(x, y, text);
        }

        const float backPos[2] = {X + 100, Yl + 250};
        back = UI_Button(backPos, &s_back);

        // Checked every frame, so the Secret button hides again if a click takes back a mark,
        // while the message stays.
        if (CRED_IsSolved()) {
            if (!g_creditsMessageShown) {
                g_creditsMessageShown = true;
                for (int n = 0; n < MESSAGE_LINES; ++n) {
                    char text[40];
                    DecodeMessageLine(n, text, sizeof(text));
                    // In place: the scroll keeps its length.
                    CreditsLine& line = g_creditsLines[g_creditsMessageStart + n];
                    line.flags |= CREDITS_MARKED;
                    std::free(line.text);
                    line.text = strdup(text);
                }
            }
            const float secretPos[2] = {X + 194, Yl + 250};
            secret = UI_Button(secretPos, &s_secret);
        }
    }

    if (back) MENU_RequestState(STATE_EXTRAS);
    if (secret) MENU_RequestState(STATE_PUZZLE);
    if (g_engine->IsKeyPressedRepeat(KEY_ESCAPE)) MENU_RequestState(STATE_EXTRAS);
}

// Frees every entry and zeroes the scroll and message state, so the message has to be earned
// again.
void CRED_ResetState() {
    CRED_InitLines();
    g_creditsLastLine = 0;
    g_creditsMessageStart = 0;
    g_creditsMessageShown = false;
    g_creditsTime = 0;
    g_creditsFirstLine = 0;
    g_creditsEndLine = 0;
}
