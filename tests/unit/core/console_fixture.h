// Shared set-up for the console tests: a fresh console, a fake engine and a
// captured debugger output.
#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/core_vars.h"
#include "app/game_commands.h"
#include "core/globals.h"
#include "unit/core/fake_engine.h"

namespace contest {

inline std::mutex g_debugLock;
inline std::vector<std::string> g_debugOut;

inline void CaptureDebug(const char* text) {
    std::lock_guard<std::mutex> g(g_debugLock);
    g_debugOut.push_back(text);
}

// The log, oldest entry first.
inline std::vector<std::string> Log() {
    std::lock_guard<std::recursive_mutex> g(g_console->lock);
    std::vector<std::string> out;
    for (int i = g_console->logCount - 1; i >= 0; i--)
        out.push_back(CON_GetLogEntry(g_console, i));
    return out;
}

// Log entries added since the mark.
inline std::vector<std::string> LogSince(size_t mark) {
    std::vector<std::string> all = Log();
    if (mark > all.size()) mark = 0; // the log was cleared meanwhile
    return std::vector<std::string>(all.begin() + static_cast<long>(mark), all.end());
}

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CON_Reset(g_console);
        CON_ForgetCoreVars();
        CON_SetDebugSink(CaptureDebug);
        g_debugOut.clear();
        savedEngine_ = g_engine;
        g_engine = &engine;
        g_screenWidth = 800;
        g_screenHeight = 600;
    }
    void TearDown() override {
        CON_RunMainThreadQueue();
        CON_SetDebugSink(nullptr);
        g_engine = savedEngine_;
    }
    // Runs lines and returns the log entries they added.
    std::vector<std::string> Run(std::initializer_list<const char*> lines) {
        size_t mark = Log().size();
        for (const char* l : lines)
            CON_ExecuteLine(g_console, l);
        return LogSince(mark);
    }

    FakeEngine engine;

  private:
    EngineInterface* savedEngine_ = nullptr;
};

} // namespace contest
