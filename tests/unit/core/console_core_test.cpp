// Console core: tokeniser, execution, variables, the log, echo, the log file
// and scripts.
#include "unit/core/console_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using contest::ConsoleTest;
using contest::Log;
using Lines = std::vector<std::string>;

namespace {

// Tokenises the line, then copies argv[1] up to the last argument; argv[0] is left out because
// CON_GetArg(0) reads back as an empty string (see the end of the tokeniser test).
Lines Tokens(const char* line) {
    CON_Tokenize(line);
    Lines out;
    // argv[0] is read back through execution elsewhere; the arguments here.
    for (int i = 1; i < CON_GetArgCount(); i++)
        out.push_back(CON_GetArg(i));
    return out;
}

// Gives a test its own empty folder and makes it the process's current directory, so relative
// names such as "console.log" or "pipe.txt" land inside it. The folder name holds the process id
// and the test name, so runs and tests do not share one.
struct TempDir {
    fs::path path;
    fs::path old;
    TempDir() {
        path = fs::temp_directory_path() / ("con_test_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
        old = fs::current_path();
        fs::current_path(path);
    }
    // The old directory is restored before the folder is removed, so the process never stands in a
    // deleted directory.
    ~TempDir() {
        fs::current_path(old);
        fs::remove_all(path);
    }
    // Creates any parent folders first, so names such as "music/tunes.txt" can be written in one
    // call.
    void Write(const std::string& name, const std::string& body) {
        fs::create_directories((path / name).parent_path());
        // Binary mode writes "\r\n" and every other byte as given, which the script tests depend
        // on.
        std::ofstream(path / name, std::ios::binary) << body;
    }
};

// Reads the whole file in binary, so the log file can be compared byte for byte.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace

TEST_F(ConsoleTest, TokeniserSplitsAtBlanksAndNewlinesOnly) {
    struct Case {
        const char* line;
        int argc;
        Lines args; // argv[1..]
    };
    // Twenty tokens, more than the tokeniser keeps: the case below expects argc to stop at 16,
    // which is the name plus w1 to w15.
    std::string twenty;
    for (int i = 0; i < 20; i++)
        twenty += "w" + std::to_string(i) + " ";
    // "cmd " plus 1100 characters: only 1023 characters are kept, and 1023 - 4 = 1019 of them fall
    // in the argument.
    std::string longLine = "cmd " + std::string(1100, 'x');
    const Case cases[] = {
        {nullptr, 0, {}},
        {"", 0, {}},
        {"   \n  ", 0, {}},
        {"// set a b", 0, {}},
        {"//", 0, {}},
        {"/", 1, {}},
        {"/x y", 2, {"y"}},
        {"  set\n a   b \n", 3, {"a", "b"}},
        {"a\tb c", 2, {"c"}}, // a tab is part of a token
        {twenty.c_str(),
         16,
         {"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10", "w11", "w12", "w13", "w14", "w15"}},
        {longLine.c_str(), 2, {std::string(1019, 'x')}}, // 1023 characters of the line are kept
    };
    // Each case also checks argc, so a tokeniser that drops or adds an empty token fails even when
    // the listed arguments match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(null)");
        Lines args = Tokens(c.line);
        EXPECT_EQ(CON_GetArgCount(), c.argc);
        EXPECT_EQ(args, c.args);
    }
    // Out-of-range indexes, both too high and negative, read back as an empty string rather than
    // as null.
    CON_Tokenize("name one two");
    EXPECT_STREQ(CON_GetArg(0), ""); // the name is not an argument
    EXPECT_STREQ(CON_GetArg(3), "");
    EXPECT_STREQ(CON_GetArg(-1), "");
}

// Each line runs alone and is compared with exactly the log entries it added, so extra or missing
// output fails the case.
TEST_F(ConsoleTest, ExecutesVariablesCommandsAndUnknownNames) {
    // Puts cv_showFPS and version back, since the fixture's SetUp forgets the core variables.
    CON_RegisterCoreVars();
    struct Case {
        const char* line;
        Lines log;
    };
    const Case cases[] = {
        {"cv_showFPS 1", {"\"cv_showFPS\" set to \"1\" (1.000000f)\n"}},
        {"cv_showFPS 2 3", {"\"cv_showFPS\" is \"1\" (1.000000f)\n"}}, // two values: shown, not set
        {"cv_showFPS", {"\"cv_showFPS\" is \"1\" (1.000000f)\n"}},
        {"cv_showFPS 0.5", {"\"cv_showFPS\" set to \"0.5\" (0.500000f)\n"}},
        {"version", {"\"version\" is \"0.7\" (1.000000f)\n"}},
        {"set a b c", {"set <var> <value>\n"}},
        {"set a", {"set <var> <value>\n"}},
        {"set newVar 2.5", {"'newVar' set to '2.5'\n"}},
        {"newVar", {"\"newVar\" is \"2.5\" (2.500000f)\n"}},
        {"CV_SHOWFPS", {"Unknown command \"CV_SHOWFPS\"\n"}}, // names are case-sensitive
        {"// cv_showFPS 0", {}},
        {"echo hello  world", {"hello ", "world ", "\n"}},
        {"echo", {"\n"}},
        {"echo on off", {"on ", "off ", "\n"}},
        {"echo %s%n%s", {"%s%n%s ", "\n"}}, // typed text is never a format
        {"%s%n", {"Unknown command \"%s%n\"\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run({c.line}), c.log);
    }
    // The cases run in order, so the value left over is the last assignment, 0.5.
    EXPECT_FLOAT_EQ(cv_showFPS->number, 0.5f);
    EXPECT_NE(cv_showFPS->number, 0.0f); // any number other than 0 is on
    ConsoleVar* v = CON_FindVar(g_console, "newVar");
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->number, 2.5f);
    // A variable made by "set" gets no flags.
    EXPECT_EQ(v->flags, 0);
}

// The variable named "clear" is found before the command of that name, so running "clear" prints
// the value and the log is not emptied.
TEST_F(ConsoleTest, VariableShadowsCommandOfTheSameName) {
    CON_SetVar(g_console, "clear", "x");
    CON_Printf(g_console, "keep\n");
    // The text "x" is not a number, so the variable's number reads 0.
    EXPECT_EQ(Run({"clear"}), (Lines{"\"clear\" is \"x\" (0.000000f)\n"}));
    EXPECT_EQ(Log().front(), "keep\n");
}

TEST_F(ConsoleTest, EchoOffSilencesLogAndDebuggerOutput) {
    Run({"echo off"});
    size_t before = contest::g_debugOut.size();
    CON_Printf(g_console, "hidden\n");
    // A zero return means the line was not added while echo is off.
    EXPECT_EQ(CON_AppendLogLine(g_console, "also hidden"), 0);
    // The line "quiet 4" assigns through the variable's name, and no output goes to the log or the
    // debugger.
    Run({"set quiet 3", "quiet 4"}); // assignments still happen, silently
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(contest::g_debugOut.size(), before);
    EXPECT_FLOAT_EQ(CON_FindVar(g_console, "quiet")->number, 4.0f);

    Run({"echo on"});
    CON_Printf(g_console, "back %d\n", 1);
    EXPECT_EQ(Log(), (Lines{"back 1\n"}));
    EXPECT_EQ(contest::g_debugOut.back(), "back 1\n");
}

TEST_F(ConsoleTest, LogKeepsTheNewest4096Entries) {
    for (int i = 0; i < 4097; i++)
        CON_Printf(g_console, "line %d", i); // no newline: still one entry each
    Lines log = Log();
    // Index 0 of CON_GetLogEntry is the newest entry, and index 4096 is past the end and gives
    // null.
    ASSERT_EQ(log.size(), 4096u);
    EXPECT_EQ(log.front(), "line 1");
    EXPECT_EQ(log.back(), "line 4096");
    EXPECT_STREQ(CON_GetLogEntry(g_console, 0), "line 4096");
    EXPECT_EQ(CON_GetLogEntry(g_console, 4096), nullptr);

    // 600 characters printed in one call: the entry is expected to keep the first 511.
    CON_Printf(g_console, "%s", std::string(600, 'y').c_str());
    EXPECT_EQ(std::string(CON_GetLogEntry(g_console, 0)), std::string(511, 'y'));
    CON_Printf(g_console, "a\nb\n");
    EXPECT_STREQ(CON_GetLogEntry(g_console, 0), "a\nb\n"); // one call, one entry

    // Clearing is expected to reset both the entry count and the scroll.
    Run({"clear"});
    EXPECT_EQ(g_console->logCount, 0);
    EXPECT_EQ(g_console->scroll, 0);
}

// cmdlist lists the nine built-in commands in registration order. vars lists two because SetUp has
// forgotten the core variables, leaving version and con_monoFont.
TEST_F(ConsoleTest, ListsAndConsoleHeight) {
    EXPECT_EQ(Run({"cmdlist"}), (Lines{"cmdlist\n", "vars\n", "echo\n", "set\n", "quit\n", "clear\n",
                                       "extendconsole\n", "minimizeconsole\n", "exec\n", "9 commands\n"}));
    EXPECT_EQ(Run({"vars"}), (Lines{"version\n", "con_monoFont\n", "2 variables\n"}));
    Run({"extendconsole"});
    // The fixture sets the screen height to 600: extendconsole is expected to use all of it, and
    // minimizeconsole half of it.
    EXPECT_EQ(g_console->height, 600);
    Run({"minimizeconsole"});
    EXPECT_EQ(g_console->height, 300);
    // The flag is cleared before and after quit, so neither this test nor a later one sees it set
    // by another test.
    g_quitRequested = false;
    Run({"quit"});
    EXPECT_TRUE(g_quitRequested);
    g_quitRequested = false;
}

// Deleting "a" must leave "b" findable and must not free a's node, because callers may still hold
// pointers to it.
TEST_F(ConsoleTest, DeletedNodesStayValidAndFirstCommandWins) {
    ConsoleVar* v = CON_SetVar(g_console, "a", "1");
    CON_SetVar(g_console, "b", "2");
    EXPECT_TRUE(CON_DeleteVar(g_console, "a"));
    EXPECT_FALSE(CON_DeleteVar(g_console, "a"));
    EXPECT_EQ(CON_FindVar(g_console, "a"), nullptr);
    EXPECT_STREQ(v->text, "1"); // still readable through the kept pointer
    EXPECT_NE(CON_FindVar(g_console, "b"), nullptr);

    // Static so that captureless lambdas, which can be passed as plain function pointers, can
    // write to it.
    static int which = 0;
    CON_AddCommand(g_console, "dup", [] { which = 1; });
    CON_AddCommand(g_console, "dup", [] { which = 2; });
    Run({"dup"});
    EXPECT_EQ(which, 1);
    // Each delete removes the earliest remaining "dup", so the second handler runs next; a third
    // delete finds nothing and returns false.
    EXPECT_TRUE(CON_DeleteCommand(g_console, "dup"));
    Run({"dup"});
    EXPECT_EQ(which, 2);
    EXPECT_TRUE(CON_DeleteCommand(g_console, "dup"));
    EXPECT_FALSE(CON_DeleteCommand(g_console, "dup"));
    EXPECT_EQ(Run({"dup"}), (Lines{"Unknown command \"dup\"\n"}));
}

// The view holds pointers into the variable, so setting the variable, by name or by a command
// line, must write into the same text and number the view reads.
TEST_F(ConsoleTest, ModViewFollowsTheText) {
    ConsoleVar* v = CON_SetVar(g_console, "m", "1");
    v->view = {v->name, v->text, &v->number};
    CON_SetVar(g_console, "m", "two");
    EXPECT_STREQ(v->view.text, "two");
    Run({"m 7"});
    EXPECT_STREQ(v->view.text, "7");
    EXPECT_FLOAT_EQ(*v->view.value, 7.0f);
}

// Entries are joined with no separator, so "no newline" runs straight into "two".
TEST_F(ConsoleTest, WritesTheLogOldestFirstByteForByte) {
    TempDir dir;
    CON_Printf(g_console, "first\n");
    CON_Printf(g_console, "no newline");
    CON_Printf(g_console, "two\nlines\n");
    ASSERT_TRUE(CON_WriteLogFile(g_console, "console.log"));
    EXPECT_EQ(ReadFile(dir.path / "console.log"), "first\nno newlinetwo\nlines\n");
    // The whole file is rewritten each time.
    Run({"clear"});
    CON_Printf(g_console, "after\n");
    ASSERT_TRUE(CON_WriteLogFile(g_console, "console.log"));
    EXPECT_EQ(ReadFile(dir.path / "console.log"), "after\n");
    fs::create_directories(dir.path / "blocked");
    // The name is an existing directory, so the file cannot be written and the call is expected to
    // return false.
    EXPECT_FALSE(CON_WriteLogFile(g_console, "blocked"));
}

// The script mixes a CRLF line, comment and slash-led lines, blank lines, a 606-character line and
// a last line with no newline.
TEST_F(ConsoleTest, ScriptsSkipCommentsAndHandleLongAndCrLfLines) {
    TempDir dir;
    std::string longValue(600, 'v');
    dir.Write("music/tunes.txt", "set a 1\r\n"
                                 "# set b 1\n"
                                 "// set c 1\n"
                                 "x/ set d 1\n"
                                 "/ set e 1\n"
                                 "\n"
                                 "\r\n"
                                 "set f " +
                                     longValue +
                                     "\n"
                                     "set g 2"); // last line without a newline
    // The backslash in the exec argument is expected to reach the file written as music/tunes.txt.
    Lines log = Run({"exec music\\tunes.txt"});
    EXPECT_EQ(log.front(), "Executing 'music\\tunes.txt'\n");
    EXPECT_STREQ(CON_FindVar(g_console, "a")->text, "1"); // no '\r' in the value
    // None of the b to e lines may set its variable.
    for (const char* skipped : {"b", "c", "d", "e"})
        EXPECT_EQ(CON_FindVar(g_console, skipped), nullptr) << skipped;
    // The line is read 510 characters at a time; the rest runs as a line of its own.
    EXPECT_EQ(std::string(CON_FindVar(g_console, "f")->text), std::string(510 - 6, 'v'));
    // 600 - 504 = 96 'v' characters are left over and run as a line of their own, which logs an
    // unknown command.
    EXPECT_NE(std::find(log.begin(), log.end(), "Unknown command \"" + std::string(96, 'v') + "\"\n"),
              log.end());
    EXPECT_STREQ(CON_FindVar(g_console, "g")->text, "2");

    EXPECT_EQ(Run({"exec missing.txt"}), (Lines{"Cannot open file 'missing.txt'\n"}));
    EXPECT_EQ(Run({"exec"}), (Lines{"exec <script>\n"}));
    EXPECT_EQ(Run({"exec a b"}), (Lines{"exec <script>\n"}));
}

TEST_F(ConsoleTest, OnlyRegularFilesOfAtMostOneMegabyteRunAsScripts) {
    TempDir dir;
    // The pipe is created in the current directory, which TempDir has made the test's own folder.
    ASSERT_EQ(mkfifo("pipe.txt", 0644), 0);
    fs::create_directories(dir.path / "folder");
    std::string body = "set big 1\n";
    dir.Write("limit.txt", body + std::string(CON_SCRIPT_MAX_BYTES - body.size(), '#'));
    dir.Write("over.txt", body + std::string(CON_SCRIPT_MAX_BYTES - body.size() + 1, '#'));
    // Devices that never end, a pipe nobody writes to, a folder, a file past
    // the limit: each refused at once, nothing of it run.
    for (const char* path : {"/dev/zero", "/dev/urandom", "pipe.txt", "folder", "over.txt"}) {
        std::string line = std::string("exec ") + path;
        EXPECT_EQ(Run({line.c_str()}), (Lines{"Cannot open file '" + std::string(path) + "'\n"}));
    }
    EXPECT_EQ(CON_FindVar(g_console, "big"), nullptr);
    // big is set only by this run, so the earlier refusals ran none of over.txt's first line.
    Run({"exec limit.txt"});
    ASSERT_NE(CON_FindVar(g_console, "big"), nullptr);
}

// Both the log name and the ".tmp" name beside it are links to the same file beforehand.
TEST_F(ConsoleTest, LogFileReplacesALinkAtItsNameInsteadOfWritingThroughIt) {
    TempDir dir;
    dir.Write("victim", "keep me");
    fs::create_symlink(dir.path / "victim", dir.path / "console.log");
    fs::create_symlink(dir.path / "victim", dir.path / "console.log.tmp");
    CON_Printf(g_console, "line\n");
    // The write must leave the linked file as it was and leave a plain file holding the log at the
    // log's name.
    ASSERT_TRUE(CON_WriteLogFile(g_console, "console.log"));
    EXPECT_EQ(ReadFile(dir.path / "victim"), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir.path / "console.log"));
    EXPECT_EQ(ReadFile(dir.path / "console.log"), "line\n");
    // symlink_status looks at the link itself, so this checks that no dangling link or file is
    // left at the ".tmp" name either.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path / "console.log.tmp")));
}

// The first reset settles the node lists; after that, 100 rounds of reset and re-creation must not
// make them grow.
TEST_F(ConsoleTest, ResetsReuseTheNodesOfNamesMadeAgain) {
    ConsoleVar* kept = CON_SetVar(g_console, "cv_kept", "1");
    CON_AddCommand(g_console, "kept", [] {});
    CON_Reset(g_console);
    const size_t vars = g_console->allVars.size(), commands = g_console->allCommands.size();
    for (int i = 0; i < 100; i++) {
        CON_Reset(g_console);
        CON_SetVar(g_console, "cv_kept", "2");
        CON_AddCommand(g_console, "kept", [] {});
    }
    EXPECT_EQ(g_console->allVars.size(), vars);
    EXPECT_EQ(g_console->allCommands.size(), commands);
    // A pointer kept from before names the variable made again.
    EXPECT_EQ(CON_FindVar(g_console, "cv_kept"), kept);
    EXPECT_STREQ(kept->text, "2");
    // After a reset, version is expected to carry flag 1 again.
    EXPECT_EQ(CON_FindVar(g_console, "version")->flags, 1);
    // Ten commands: the nine built-ins plus "kept".
    EXPECT_EQ(Run({"cmdlist"}).back(), "10 commands\n");
}

// Every run of the script logs "in " and then execs itself, so the number of runs equals the depth
// limit, and the one exec beyond it is refused.
TEST_F(ConsoleTest, ScriptThatRunsItselfStopsAtTheNestingLimit) {
    TempDir dir;
    dir.Write("self.txt", "echo in\nexec self.txt\n");
    Lines log = Run({"exec self.txt"});
    EXPECT_EQ(std::count(log.begin(), log.end(), "Executing 'self.txt'\n"), CON_EXEC_DEPTH);
    EXPECT_EQ(std::count(log.begin(), log.end(), "in "), CON_EXEC_DEPTH);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Scripts nested too deeply, 'self.txt' not executed\n"), 1);
    // The limit is per run: a later exec works again.
    dir.Write("once.txt", "set once 1\n");
    // Once the outer exec has returned, the depth counts from zero again.
    Run({"exec once.txt"});
    EXPECT_NE(CON_FindVar(g_console, "once"), nullptr);
}

// The nested CON_ExecuteLine tokenises a line of its own, but the outer handler must still read
// "outer x y": argc 3, then x and y.
TEST_F(ConsoleTest, HandlerReadsItsOwnArgumentsAfterRunningLines) {
    static std::string seen;
    CON_AddCommand(g_console, "outer", [] {
        CON_ExecuteLine(g_console, "set inner value");
        seen = std::to_string(CON_GetArgCount()) + ":" + CON_GetArg(1) + "," + CON_GetArg(2);
    });
    Run({"outer x y"});
    EXPECT_EQ(seen, "3:x,y");
}
