// The program's console: log, variables, commands and scripts. All
// operations lock the console, so the worker threads may print and run lines.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "core/modapi.h" // VMOD_VarView: filled when a mod first asks for a variable

struct ConsoleLine {
    char* text;
    ConsoleLine* next;
};

struct ConsoleVar {
    char* name;
    ConsoleVar* next;
    float number; // atof(text), kept in step with the text
    char* text;
    int32_t flags; // 1 on the built-in "version"
    VMOD_VarView view;
};

typedef void (*ConsoleHandler)(void);

struct ConsoleCommand {
    char* name;
    ConsoleCommand* next;
    ConsoleHandler handler;
};

enum {
    CON_LOG_MAX = 4096,             // log entries kept, newest first
    CON_PRINT_MAX = 512,            // one CON_Printf call, terminator included
    CON_DEBUG_MAX = 4092,           // one CON_DebugPrintf call, terminator included
    CON_LINE_MAX = 1024,            // tokenised line and input line, terminator included
    CON_ARGS_MAX = 16,              // tokens kept per line
    CON_SCRIPT_LINE = 512,          // script line buffer
    CON_EXEC_DEPTH = 8,             // scripts running inside one another on one thread
    CON_SCRIPT_MAX_BYTES = 1 << 20, // larger files are not run as scripts
    CON_OPEN_HEIGHT = 300           // default open height in pixels
};

struct Console {
    Console();
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    ConsoleVar* vars = nullptr;         // creation order
    ConsoleCommand* commands = nullptr; // creation order
    // The log is a ring of CON_LOG_MAX entries: walkable newest first for
    // drawing and oldest first for console.log.
    char* log[CON_LOG_MAX] = {};
    int32_t logNewest = CON_LOG_MAX - 1; // ring index of the newest entry
    bool printing = true;
    ConsoleLine* history = nullptr; // newest first, ends with an empty line
    int32_t historyIndex = 0;
    int32_t height = CON_OPEN_HEIGHT;
    float slide = -CON_OPEN_HEIGHT;
    int32_t logCount = 0;
    int32_t scroll = 0;
    bool open = false;

    // Guards everything above. Recursive: a handler may print while the
    // console is walking its lists, and the sink may be called under it.
    std::recursive_mutex lock;
    // Every variable and command node ever made. Unlinked nodes stay here, so
    // pointers held elsewhere stay valid until the console is destroyed.
    std::vector<ConsoleVar*> allVars;
    std::vector<ConsoleCommand*> allCommands;
    // Nodes left unlinked by the last reset; a variable or command made again
    // under the same name takes its old node.
    std::vector<ConsoleVar*> spareVars;
    std::vector<ConsoleCommand*> spareCommands;
};

// The one console of the program, constructed before main runs.
extern Console* g_console;

// Where debugger output goes (standard error by default). Tests capture it.
typedef void (*ConsoleDebugSink)(const char* text);
void CON_SetDebugSink(ConsoleDebugSink sink);

void CON_Printf(Console* con, const char* format, ...) __attribute__((format(printf, 2, 3)));
int CON_AppendLogLine(Console* con, const char* text);
void CON_DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
ConsoleVar* CON_SetVar(Console* con, const char* name, const char* value);
ConsoleVar* CON_FindVar(Console* con, const char* name);
bool CON_DeleteVar(Console* con, const char* name);
ConsoleCommand* CON_AddCommand(Console* con, const char* name, ConsoleHandler handler);
ConsoleCommand* CON_FindCommand(Console* con, const char* name);
bool CON_DeleteCommand(Console* con, const char* name);
// Tokeniser state is per thread; handlers read the line their thread runs.
void CON_Tokenize(const char* line);
const char* CON_GetArg(int i);
int CON_GetArgCount();
void CON_ExecuteLine(Console* con, const char* line);
bool CON_WriteLogFile(Console* con, const char* fileName);
void CON_FreeLineList(ConsoleLine* node);
// A malloc'd copy; running out of memory ends the program.
char* CON_StrDup(const char* s);

// The i-th newest log entry (0 = newest), or null. Hold con->lock.
const char* CON_GetLogEntry(const Console* con, int i);

// Only the main thread may call the engine. A handler that does calls this
// first: on another thread it queues the handler with the current arguments
// for the main thread and returns true, and the handler returns at once.
bool CON_DeferToMainThread(ConsoleHandler handler);
// Runs the queued handlers; the frame callback calls it once per frame.
void CON_RunMainThreadQueue();
bool CON_IsMainThread();

// Tests: frees the log, history and lists and makes the console as new
// (built-ins, "version", "con_monoFont", closed, an empty input line), the
// calling thread becoming the main thread. Variable and command nodes stay
// allocated; one made again under the same name reuses its node, so repeated
// resets do not grow the console.
void CON_Reset(Console* con);

// ---- Input and drawing ----

// The control codes that typed characters carry for these two keys.
enum {
    CH_BACKSPACE = 8,
    CH_ENTER = 13,
};

void CON_SetOpen(Console* con, bool open);
int CON_PollTypedChar();
// Flushes the engine's keyboard and drops one typed character, so that a key
// meant for the last screen reaches neither the next screen nor its fields.
void CON_DropKeyboardInput();
void CON_ClearInputLine();
char* CON_GetInputLine();
int CON_GetInputCaret();
bool CON_IsInputSubmitted();
void CON_RecallHistory(Console* con);
const char* CON_CompleteVarName(Console* con, const char* prefix);
const char* CON_CompleteCommandName(Console* con, const char* prefix);
void CON_Update(Console* con);
void CON_Draw(Console* con);
// The open flag as the typed-character reader sees it.
bool CON_IsOpen();
// Tests: empty input line, closed mirror.
void CON_ResetInput();
