// Console core: log, printing, variables, commands, the tokeniser, line
// execution, the built-in commands and scripts.
#include "core/console.h"

#include "core/globals.h"
#include "core/settings.h"
#include "platform/plat_fs.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

} // namespace

char* CON_StrDup(const char* s) {
    if (!s) s = "";
    size_t n = strlen(s) + 1;
    char* p = static_cast<char*>(malloc(n));
    if (!p) {
        // Running out of memory for a console string leaves nothing sensible to do.
        fputs("Out of memory in the console.\n", stderr);
        abort();
    }
    memcpy(p, s, n);
    return p;
}

namespace {

// One tokenised line. argv points into work.
struct TokenState {
    char work[CON_LINE_MAX];
    char* argv[CON_ARGS_MAX];
    int argc = 0;
};

// Each thread tokenises into its own state; CON_ExecuteLine runs a line on a
// state of its own and puts the caller's back afterwards, so a handler that
// executes lines (exec) still reads its own arguments.
thread_local TokenState t_baseTokens;
thread_local TokenState* t_tokens = nullptr;
thread_local int t_execDepth = 0;

TokenState& CurrentTokens() {
    return t_tokens ? *t_tokens : t_baseTokens;
}

class TokenScope {
  public:
    TokenScope() : prev_(t_tokens) { t_tokens = &state_; }
    ~TokenScope() { t_tokens = prev_; }

  private:
    TokenState state_;
    TokenState* prev_;
};

void DebugToStderr(const char* text) {
    fputs(text, stderr);
}

std::atomic<ConsoleDebugSink> s_debugSink{DebugToStderr};

std::thread::id s_mainThread;

struct Deferred {
    ConsoleHandler handler;
    std::string line;
};
std::mutex s_queueLock;
std::deque<Deferred> s_mainQueue;

void SetVarText(ConsoleVar* v, const char* value) {
    char* old = v->text;
    v->text = CON_StrDup(value);
    v->number = static_cast<float>(atof(v->text));
    if (v->view.name) v->view.text = v->text;
    free(old);
}

// Exact, case-sensitive; the first match in list order.
template <typename Node> Node* FindNode(Node* head, const char* name) {
    if (!name) return nullptr;
    for (Node* n = head; n; n = n->next)
        if (strcmp(n->name, name) == 0) return n;
    return nullptr;
}

// Takes the first node of that name out of the list; the node itself is kept.
template <typename Node> bool UnlinkNode(Node** head, const char* name) {
    if (!name) return false;
    for (Node** p = head; *p; p = &(*p)->next) {
        if (strcmp((*p)->name, name) == 0) {
            Node* n = *p;
            *p = n->next;
            n->next = nullptr;
            return true;
        }
    }
    return false;
}

void ClearLog(Console* con) {
    for (char*& e : con->log) {
        free(e);
        e = nullptr;
    }
    con->logNewest = CON_LOG_MAX - 1;
    con->logCount = 0;
    con->scroll = 0;
}

void FreeLists(Console* con) {
    ClearLog(con);
    CON_FreeLineList(con->history);
    con->history = nullptr;
    con->vars = nullptr;
    con->commands = nullptr;
}

// A node made before the last reset, unlinked, of that name; it is taken out
// of the spares. Reusing them keeps a console that is reset over and over
// from growing, and a pointer kept from before names the same thing again.
template <typename Node> Node* TakeSpare(std::vector<Node*>& spares, const char* name) {
    for (size_t i = 0; i < spares.size(); i++) {
        if (strcmp(spares[i]->name, name) == 0) {
            Node* n = spares[i];
            spares[i] = spares.back();
            spares.pop_back();
            n->next = nullptr;
            return n;
        }
    }
    return nullptr;
}

void Cmd_cmdlist();
void Cmd_vars();
void Cmd_echo();
void Cmd_set();
void Cmd_quit();
void Cmd_clear();
void Cmd_extendconsole();
void Cmd_minimizeconsole();
void Cmd_exec();

void InitConsole(Console* con) {
    con->printing = true;
    con->historyIndex = 0;
    con->height = CON_OPEN_HEIGHT;
    con->slide = -CON_OPEN_HEIGHT;
    con->scroll = 0;
    con->open = false;
    ConsoleVar* version = CON_SetVar(con, "version", "0.7");
    version->number = 1.0f;
    version->flags = 1;
    CON_SetVar(con, "con_monoFont", "1");
    CON_AddCommand(con, "cmdlist", Cmd_cmdlist);
    CON_AddCommand(con, "vars", Cmd_vars);
    CON_AddCommand(con, "echo", Cmd_echo);
    CON_AddCommand(con, "set", Cmd_set);
    CON_AddCommand(con, "quit", Cmd_quit);
    CON_AddCommand(con, "clear", Cmd_clear);
    CON_AddCommand(con, "extendconsole", Cmd_extendconsole);
    CON_AddCommand(con, "minimizeconsole", Cmd_minimizeconsole);
    CON_AddCommand(con, "exec", Cmd_exec);
    con->history = new ConsoleLine{CON_StrDup(""), nullptr};
    s_mainThread = std::this_thread::get_id();
}

// The console exists before main runs, so start-up can print at once.
Console s_console;

// ---- Built-in commands. They act on the program's console. ----

void Cmd_cmdlist() {
    Console* con = g_console;
    Guard g(con->lock);
    int n = 0;
    for (ConsoleCommand* c = con->commands; c; c = c->next, n++)
        CON_Printf(con, "%s\n", c->name);
    CON_Printf(con, "%i commands\n", n);
}

void Cmd_vars() {
    Console* con = g_console;
    Guard g(con->lock);
    int n = 0;
    for (ConsoleVar* v = con->vars; v; v = v->next, n++)
        CON_Printf(con, "%s\n", v->name);
    CON_Printf(con, "%i variables\n", n);
}

void Cmd_echo() {
    Console* con = g_console;
    int argc = CON_GetArgCount();
    if (argc == 2 && strcmp(CON_GetArg(1), "off") == 0) {
        Guard g(con->lock);
        con->printing = false;
        return;
    }
    if (argc == 2 && strcmp(CON_GetArg(1), "on") == 0) {
        Guard g(con->lock);
        con->printing = true;
        return;
    }
    for (int i = 1; i < argc; i++)
        CON_Printf(con, "%s ", CON_GetArg(i));
    CON_Printf(con, "\n");
}

void Cmd_set() {
    Console* con = g_console;
    if (CON_GetArgCount() != 3) {
        CON_Printf(con, "set <var> <value>\n");
        return;
    }
    Guard g(con->lock);
    ConsoleVar* v = CON_SetVar(con, CON_GetArg(1), CON_GetArg(2));
    CON_Printf(con, "'%s' set to '%s'\n", v->name, v->text);
}

void Cmd_quit() {
    // The frame callback reads the flag on the main thread.
    if (CON_DeferToMainThread(Cmd_quit)) return;
    g_quitRequested = true;
}

void Cmd_clear() {
    Console* con = g_console;
    Guard g(con->lock);
    ClearLog(con);
}

void Cmd_extendconsole() {
    Guard g(g_console->lock);
    g_console->height = static_cast<int32_t>(g_screenHeight);
}

void Cmd_minimizeconsole() {
    Guard g(g_console->lock);
    g_console->height = CON_OPEN_HEIGHT;
}

void Cmd_exec() {
    Console* con = g_console;
    if (CON_GetArgCount() != 2) {
        CON_Printf(con, "exec <script>\n");
        return;
    }
    std::string path = CON_GetArg(1);
    if (t_execDepth >= CON_EXEC_DEPTH) {
        CON_Printf(con, "Scripts nested too deeply, '%s' not executed\n", path.c_str());
        return;
    }
    // Only a regular file of a sane size is a script: a device or pipe named
    // here would never end.
    FILE* f = plat::OpenRegularFile(path.c_str());
    struct stat st;
    if (f && (fstat(fileno(f), &st) != 0 || st.st_size > CON_SCRIPT_MAX_BYTES)) {
        fclose(f);
        f = nullptr;
    }
    if (!f) {
        CON_Printf(con, "Cannot open file '%s'\n", path.c_str());
        return;
    }
    CON_Printf(con, "Executing '%s'\n", path.c_str());
    t_execDepth++;
    char line[CON_SCRIPT_LINE];
    // At most CON_SCRIPT_LINE - 2 characters per read; a longer line goes on
    // as the next read. A file that grows while it runs stops at the limit.
    while (ftell(f) < CON_SCRIPT_MAX_BYTES && fgets(line, CON_SCRIPT_LINE - 1, f)) {
        char* nl = strchr(line, '\n');
        if (nl) *nl = '\0';
        size_t len = strlen(line);
        if (len > 0 && line[len - 1] == '\r') line[len - 1] = '\0';
        if (line[0] == '\0' || line[0] == '#' || line[0] == '/' || line[1] == '/') continue;
        CON_ExecuteLine(con, line);
    }
    t_execDepth--;
    fclose(f);
}

} // namespace

Console* g_console = &s_console;

Console::Console() {
    InitConsole(this);
}

Console::~Console() {
    FreeLists(this);
    for (ConsoleVar* v : allVars) {
        free(v->name);
        free(v->text);
        delete v;
    }
    for (ConsoleCommand* c : allCommands) {
        free(c->name);
        delete c;
    }
    allVars.clear();
    allCommands.clear();
}

void CON_Reset(Console* con) {
    {
        Guard g(con->lock);
        FreeLists(con);
        // Every node is unlinked now and may be taken again by name.
        con->spareVars = con->allVars;
        con->spareCommands = con->allCommands;
        InitConsole(con);
    }
    // The typed-character reader's view of the open flag follows it closed.
    CON_ResetInput();
    std::lock_guard<std::mutex> q(s_queueLock);
    s_mainQueue.clear();
}

void CON_SetDebugSink(ConsoleDebugSink sink) {
    s_debugSink = sink ? sink : DebugToStderr;
}

void CON_Printf(Console* con, const char* format, ...) {
    char buf[CON_PRINT_MAX];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    Guard g(con->lock);
    if (!con->printing) return;
    s_debugSink.load()(buf);
    CON_AppendLogLine(con, buf);
}

int CON_AppendLogLine(Console* con, const char* text) {
    Guard g(con->lock);
    if (!con->printing) return con->logCount;
    con->logNewest = (con->logNewest + 1) % CON_LOG_MAX;
    char*& slot = con->log[con->logNewest];
    // A full ring: the slot after the newest holds the oldest entry.
    free(slot);
    slot = CON_StrDup(text);
    if (con->logCount < CON_LOG_MAX) con->logCount++;
    return con->logCount;
}

const char* CON_GetLogEntry(const Console* con, int i) {
    if (i < 0 || i >= con->logCount) return nullptr;
    return con->log[(con->logNewest - i + CON_LOG_MAX) % CON_LOG_MAX];
}

void CON_DebugPrintf(const char* format, ...) {
    char buf[CON_DEBUG_MAX];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    s_debugSink.load()(buf);
}

ConsoleVar* CON_SetVar(Console* con, const char* name, const char* value) {
    Guard g(con->lock);
    ConsoleVar* tail = nullptr;
    for (ConsoleVar* v = con->vars; v; v = v->next) {
        if (strcmp(v->name, name) == 0) {
            SetVarText(v, value);
            return v;
        }
        tail = v;
    }
    ConsoleVar* v = TakeSpare(con->spareVars, name);
    if (v) {
        v->flags = 0;
        v->view = VMOD_VarView{};
        SetVarText(v, value);
    } else {
        v = new ConsoleVar{};
        v->name = CON_StrDup(name);
        v->text = CON_StrDup(value);
        v->number = static_cast<float>(atof(v->text));
        con->allVars.push_back(v);
    }
    (tail ? tail->next : con->vars) = v;
    return v;
}

ConsoleVar* CON_FindVar(Console* con, const char* name) {
    Guard g(con->lock);
    return FindNode(con->vars, name);
}

bool CON_DeleteVar(Console* con, const char* name) {
    Guard g(con->lock);
    return UnlinkNode(&con->vars, name);
}

ConsoleCommand* CON_AddCommand(Console* con, const char* name, ConsoleHandler handler) {
    Guard g(con->lock);
    ConsoleCommand* c = TakeSpare(con->spareCommands, name);
    if (c) {
        c->handler = handler;
    } else {
        c = new ConsoleCommand{CON_StrDup(name), nullptr, handler};
        con->allCommands.push_back(c);
    }
    ConsoleCommand** p = &con->commands;
    while (*p)
        p = &(*p)->next;
    *p = c;
    return c;
}

ConsoleCommand* CON_FindCommand(Console* con, const char* name) {
    Guard g(con->lock);
    return FindNode(con->commands, name);
}

bool CON_DeleteCommand(Console* con, const char* name) {
    Guard g(con->lock);
    return UnlinkNode(&con->commands, name);
}

void CON_Tokenize(const char* line) {
    TokenState& t = CurrentTokens();
    t.argc = 0;
    if (!line) return;
    if (line[0] == '/' && line[1] == '/') return;
    strncpy(t.work, line, CON_LINE_MAX - 1);
    t.work[CON_LINE_MAX - 1] = '\0';
    char* p = t.work;
    while (*p && t.argc < CON_ARGS_MAX) {
        while (*p == ' ' || *p == '\n')
            p++;
        if (!*p) break;
        t.argv[t.argc++] = p;
        while (*p && *p != ' ' && *p != '\n')
            p++;
        if (*p) *p++ = '\0';
    }
}

const char* CON_GetArg(int i) {
    TokenState& t = CurrentTokens();
    return (i > 0 && i < t.argc) ? t.argv[i] : "";
}

int CON_GetArgCount() {
    return CurrentTokens().argc;
}

void CON_ExecuteLine(Console* con, const char* line) {
    TokenScope scope;
    CON_Tokenize(line);
    TokenState& t = CurrentTokens();
    if (t.argc == 0) return;
    ConsoleHandler handler = nullptr;
    {
        Guard g(con->lock);
        if (ConsoleVar* v = CON_FindVar(con, t.argv[0])) {
            if (t.argc == 2) {
                SetVarText(v, t.argv[1]);
                CON_Printf(con, "\"%s\" set to \"%s\" (%ff)\n", v->name, v->text, v->number);
            } else {
                CON_Printf(con, "\"%s\" is \"%s\" (%ff)\n", v->name, v->text, v->number);
            }
            return;
        }
        if (ConsoleCommand* c = CON_FindCommand(con, t.argv[0])) handler = c->handler;
    }
    // Handlers run without the lock so they may call into other subsystems.
    if (handler)
        handler();
    else
        CON_Printf(con, "Unknown command \"%s\"\n", t.argv[0]);
}

bool CON_WriteLogFile(Console* con, const char* fileName) {
    std::string text;
    {
        Guard g(con->lock);
        for (int i = con->logCount - 1; i >= 0; i--)
            text += CON_GetLogEntry(con, i);
    }
    // Through a fresh temporary renamed into place: a link planted at the
    // log's name is replaced, never written through.
    return plat::WriteFileAtomic(GAME_MakePath(fileName).c_str(), text.data(), text.size());
}

void CON_FreeLineList(ConsoleLine* node) {
    while (node) {
        ConsoleLine* next = node->next;
        free(node->text);
        delete node;
        node = next;
    }
}

bool CON_IsMainThread() {
    return std::this_thread::get_id() == s_mainThread;
}

bool CON_DeferToMainThread(ConsoleHandler handler) {
    if (CON_IsMainThread()) return false;
    TokenState& t = CurrentTokens();
    std::string line;
    for (int i = 0; i < t.argc; i++) {
        if (i) line += ' ';
        line += t.argv[i];
    }
    std::lock_guard<std::mutex> q(s_queueLock);
    s_mainQueue.push_back({handler, std::move(line)});
    return true;
}

void CON_RunMainThreadQueue() {
    if (!CON_IsMainThread()) return;
    std::deque<Deferred> work;
    {
        std::lock_guard<std::mutex> q(s_queueLock);
        work.swap(s_mainQueue);
    }
    for (const Deferred& d : work) {
        TokenScope scope;
        CON_Tokenize(d.line.c_str());
        d.handler();
    }
}
