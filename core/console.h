// The program's console: log, variables, commands and scripts. All
// operations lock the console, so the worker threads may print and run lines.
#pragma once
#include <cstdint>

struct VMOD_VarView {
    const char* name;
    const char* text;
    float* number;
};

struct ConsoleLine {
    char* text;
    ConsoleLine* next;
};

struct ConsoleVar {
    char* name;
    ConsoleVar* next;
    float number;
    char* text;
    int32_t flags;
    VMOD_VarView* view;
};

typedef void (*ConsoleHandler)(void);

struct ConsoleCommand {
    char* name;
    ConsoleCommand* next;
    ConsoleHandler handler;
};

struct Console;

// The one console of the program.
extern Console* g_console;

void CON_Printf(Console* con, const char* format, ...) __attribute__((format(printf, 2, 3)));
int CON_AppendLogLine(Console* con, const char* text);
void CON_DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
ConsoleVar* CON_SetVar(Console* con, const char* name, const char* value);
ConsoleVar* CON_FindVar(Console* con, const char* name);
bool CON_DeleteVar(Console* con, const char* name);
void CON_AddCommand(Console* con, const char* name, ConsoleHandler handler);
ConsoleCommand* CON_FindCommand(Console* con, const char* name);
bool CON_DeleteCommand(Console* con, const char* name);
void CON_Tokenize(const char* line);
const char* CON_GetArg(int i);
int CON_GetArgCount();
void CON_ExecuteLine(Console* con, const char* line);
bool CON_WriteLogFile(Console* con, const char* fileName);
