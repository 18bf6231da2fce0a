// Console input and drawing: opening and closing, the line editor, history,
// name completion, scrolling and the console band. Main thread only.
#include "core/console.h"

#include "core/globals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Line being edited; it is kept NUL-terminated, and the caret never goes past CON_LINE_MAX - 1.
char s_line[CON_LINE_MAX];
int32_t s_caret = 0; // also where the next typed character goes
// Set when Enter is typed; while it is set, typed characters are dropped until CON_ClearInputLine
// clears it, normally via SubmitLine in CON_Update.
bool s_submitted = false;
// Copy of con->open taken without the lock; it is what CON_IsOpen and the typed-character reader
// consult.
bool s_openMirror = false;

// For example, a 300-pixel band takes 0.6 s to slide fully in or out.
constexpr float kSlideSpeed = 500.0f; // pixels per second
// Row height for log lines, the prompt and the caret; CON_Draw also uses it to decide how many log
// rows fit.
constexpr int kLineHeight = 16;

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// An exact match first, else the first name in list order that begins with
// the prefix.
template <typename Node> const char* CompleteName(const char* prefix, Node* head) {
    // A null or empty prefix completes to nothing.
    if (!prefix || !prefix[0]) return nullptr;
    for (Node* n = head; n; n = n->next)
        if (strcmp(n->name, prefix) == 0) return n->name;
    // Second pass: a prefix match; for example, "con" returns the first name in list order that
    // starts with "con".
    size_t len = strlen(prefix);
    for (Node* n = head; n; n = n->next)
        if (strncmp(n->name, prefix, len) == 0) return n->name;
    return nullptr;
}

// Copies at most CON_LINE_MAX - 1 characters and puts the caret at the end of the result.
void SetLine(const char* text) {
    strncpy(s_line, text, CON_LINE_MAX - 1);
    s_line[CON_LINE_MAX - 1] = '\0';
    s_caret = static_cast<int32_t>(strlen(s_line));
}

void SubmitLine(Console* con) {
    {
        Guard g(con->lock);
        // The line is pushed onto history unless it equals the newest entry, so a command repeated
        // several times is stored once.
        if (!con->history || strcmp(con->history->text, s_line) != 0) {
            auto* node = new ConsoleLine{CON_StrDup(s_line), con->history};
            con->history = node;
        }
        con->historyIndex = 0;
    }
    CON_Printf(con, "> %s\n", s_line);
    // Execute a copy: a handler may clear or refill the input line.
    char line[CON_LINE_MAX];
    memcpy(line, s_line, sizeof line);
    CON_ExecuteLine(con, line);
    // Clearing the line also clears s_submitted, which lets typing resume.
    CON_ClearInputLine();
}

} // namespace

void CON_SetOpen(Console* con, bool open) {
    {
        Guard g(con->lock);
        con->open = open;
    }
    s_openMirror = open;
    // Pending keyboard input is flushed on every change of the open state.
    if (g_engine) g_engine->FlushKeyboard();
}

void CON_DropKeyboardInput() {
    if (g_engine) g_engine->FlushKeyboard();
    // Also reads one typed character; when the console is closed, CON_PollTypedChar returns it and
    // it is dropped here.
    CON_PollTypedChar();
}

bool CON_IsOpen() {
    return s_openMirror;
}

// With the console closed, the character goes to the caller; with it open, the line editor takes
// it and the caller gets 0. Backspace moves the caret back one and cuts the line there.
int CON_PollTypedChar() {
    int ch = g_engine ? g_engine->GetChar() : 0;
    if (!s_openMirror) return ch;
    if (ch == 0 || s_submitted) return 0;
    if (ch == CH_ENTER) {
        s_line[s_caret] = '\0';
        s_submitted = true;
    } else if (ch == CH_BACKSPACE) {
        if (s_caret > 0) s_caret--;
        s_line[s_caret] = '\0';
    } else if (s_caret < CON_LINE_MAX - 1) {
        s_line[s_caret++] = static_cast<char>(ch);
        s_line[s_caret] = '\0';
    }
    return 0;
}

void CON_ClearInputLine() {
    s_line[0] = '\0';
    s_caret = 0;
    s_submitted = false;
}

char* CON_GetInputLine() {
    return s_line;
}
int CON_GetInputCaret() {
    return s_caret;
}
bool CON_IsInputSubmitted() {
    return s_submitted;
}

void CON_ResetInput() {
    CON_ClearInputLine();
    s_openMirror = false;
}

void CON_RecallHistory(Console* con) {
    Guard g(con->lock);
    int count = 0;
    for (ConsoleLine* l = con->history; l; l = l->next)
        count++;
    if (count == 0) return;
    int k = con->historyIndex;
    // historyIndex 0 and 1 both show the newest entry; k shows the k-th newest, so k = 3 gives the
    // third entry in the list.
    int index = k >= 1 ? k - 1 : 0;
    // Past the oldest entry, the oldest is shown.
    if (k > count) {
        index = count - 1;
        con->historyIndex = count - 1;
    }
    ConsoleLine* l = con->history;
    for (int i = 0; i < index; i++)
        l = l->next;
    SetLine(l->text);
}

const char* CON_CompleteVarName(Console* con, const char* prefix) {
    Guard g(con->lock);
    return CompleteName(prefix, con->vars);
}

const char* CON_CompleteCommandName(Console* con, const char* prefix) {
    Guard g(con->lock);
    return CompleteName(prefix, con->commands);
}

// While open, slide climbs toward 0; while closed, it falls toward -height, moving kSlideSpeed *
// g_unpausedDt per frame (about 8.3 px at 60 fps). A step that overshoots is clamped on the next
// frame.
void CON_Update(Console* con) {
    bool open;
    {
        Guard g(con->lock);
        open = con->open;
        float h = static_cast<float>(con->height);
        if (open) {
            if (con->slide < 0.0f)
                con->slide += kSlideSpeed * g_unpausedDt;
            else
                con->slide = 0.0f;
        } else {
            if (con->slide > -h)
                con->slide -= kSlideSpeed * g_unpausedDt;
            else
                con->slide = -h;
        }
    }
    if (!open || !g_engine) return;
    EngineInterface* e = g_engine;

    // Typed characters are read before the keys below, so an Enter typed this frame is submitted
    // by this same update.
    CON_PollTypedChar();
    bool ctrl = e->IsKeyDown(KEY_LCONTROL) || e->IsKeyDown(KEY_RCONTROL);
    // With Ctrl held, Up and Down scroll the log; without it, they step through history.
    if (e->IsKeyPressedRepeat(KEY_UP)) {
        if (ctrl) {
            Guard g(con->lock);
            con->scroll += 1;
        } else {
            {
                Guard g(con->lock);
                con->historyIndex += 1;
            }
            CON_RecallHistory(con);
        }
    }
    if (e->IsKeyPressedRepeat(KEY_DOWN)) {
        if (ctrl) {
            Guard g(con->lock);
            con->scroll -= 1;
        } else {
            {
                Guard g(con->lock);
                con->historyIndex = std::max(con->historyIndex - 1, 0);
            }
            CON_RecallHistory(con);
        }
    }
    if (e->IsKeyPressedRepeat(KEY_LEFT)) s_caret = std::max(s_caret - 1, 0);
    if (e->IsKeyPressedRepeat(KEY_RIGHT))
        s_caret = std::min(s_caret + 1, static_cast<int32_t>(strlen(s_line)));
    {
        bool pgUp = e->IsKeyPressedRepeat(KEY_PRIOR);
        bool pgDown = e->IsKeyPressedRepeat(KEY_NEXT);
        bool home = e->IsKeyPressedRepeat(KEY_HOME);
        bool end = e->IsKeyPressedRepeat(KEY_END);
        Guard g(con->lock);
        // Scrolling up has no upper bound here; CON_Draw stops at the first index with no log
        // entry.
        if (pgUp) con->scroll += 2;
        if (pgDown) con->scroll = std::max(con->scroll - 2, 0);
        if (home) con->scroll += 20;
        if (end) con->scroll = 0;
    }
    if (e->IsKeyPressedRepeat(KEY_TAB)) {
        CON_Tokenize(s_line);
        // Variable names are tried before command names; a match replaces the whole input line.
        const char* name = CON_CompleteVarName(con, s_line);
        if (!name) name = CON_CompleteCommandName(con, s_line);
        if (name) SetLine(name);
    }
    if (s_submitted) SubmitLine(con);
    // Takes this frame's Enter press, so screens asking later in the frame
    // do not see it while the console is open.
    e->IsKeyPressedRepeat(KEY_RETURN);
}

void CON_Draw(Console* con) {
    if (!g_engine) return;
    EngineInterface* e = g_engine;
    Guard g(con->lock);
    const float height = static_cast<float>(con->height);
    const float slide = con->slide;
    if (!(slide > -height)) return;
    // f is the visible fraction of the band and also serves as text alpha; for example, height 300
    // and slide -150 give 0.5.
    const float f = (height + slide) / height;
    // Rows are the log count capped at height / 16 - 2; for example, a 300-pixel band allows 18 -
    // 2 = 16.
    const int n = std::min(con->logCount, con->height / kLineHeight - 2);
    const float w = g_screenWidth;
    ConsoleVar* mono = CON_FindVar(con, "con_monoFont");
    const bool monoFont = mono && mono->number != 0.0f;

    e->SetRotation(0.0f);
    const float bandXY[2] = {0.0f, slide};
    const float bandRGBA[4] = {36 / 256.0f, 48 / 256.0f, 74 / 256.0f, Clamp01(f)};
    e->FillRect(bandXY, w, height, bandRGBA);
    const float edgeXY[2] = {0.0f, height + slide - 4.0f};
    const float edgeRGBA[4] = {56 / 256.0f, 68 / 256.0f, 94 / 256.0f, f};
    e->FillRect(edgeXY, w, 4.0f, edgeRGBA);
    // The rectangle batch is ended before texture filter and text scale are changed for the text
    // that follows.
    e->EndBatch();

    e->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
    e->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));

    e->SetColor(1.0f, 1.0f, 1.0f, 0.3f);
    e->DrawTextSmall(w - 210.0f, height + slide - 18.0f, "torvash v.1.9.1");

    // The prompt sits one row below the n log rows.
    const float promptY = static_cast<float>(kLineHeight * (n + 1)) + slide;
    e->SetColor(1.0f, 1.0f, 1.0f, f);
    if (monoFont) {
        e->DrawText(10.0f, promptY, ">");
        e->DrawText(26.0f, promptY, s_line);
    } else {
        e->DrawTextSmallF(10.0f, promptY, ">%s", s_line);
    }

    e->SetColor(0.6f, 0.6f, 0.7f, f);
    const int skip = std::max(con->scroll, 0);
    // Entry skip + 0, the newest visible one, goes on row n just above the prompt, with older
    // entries upward; scroll sets how many newest entries are skipped.
    for (int j = 0; j <= n; j++) {
        const char* entry = CON_GetLogEntry(con, skip + j);
        if (!entry) break;
        const float y = static_cast<float>(kLineHeight * (n - j)) + slide;
        if (monoFont)
            e->DrawText(10.0f, y, entry);
        else
            e->DrawTextSmall(10.0f, y, entry);
    }

    // sin^8 peaks at 1 and spends most of each cycle near 0; with the 0.2 floor, the caret blinks
    // between 0.2·f and f.
    const float pulse = std::pow(std::sin(3.0f * g_timeSeconds), 8.0f);
    const float alpha = Clamp01(f * std::max(pulse, 0.2f));
    e->SetColor(1.0f, 1.0f, 1.0f, alpha);
    const float caretY = static_cast<float>(kLineHeight * (n + 1)) + slide + 2.0f;
    // The mono font steps 8 pixels per character from x = 26; otherwise the caret goes after the
    // measured width of the line.
    if (monoFont)
        e->DrawText(8.0f * static_cast<float>(s_caret) + 26.0f, caretY, "_");
    else
        e->DrawTextSmall(static_cast<float>(e->MeasureTextSmall(s_line)) + 16.0f, caretY, "_");

    e->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
}
