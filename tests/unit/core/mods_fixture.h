// A working directory with a "mods" folder of links to the test mods, the
// scripted front-end engine, and the console log since the test began.
#pragma once
#include "core/console.h"
#include "core/core_vars.h"
#include "app/frame.h"
#include "core/mods.h"
#include "frontend/mods_menu.h"
#include "frontend/state_setup.h"
#include "frontend/states.h"
#include "support/temp_files.h"
#include "unit/frontend/ui_fake.h"

#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

// Adds an ordered trace of batch begins and ends, quads and vertex submits on top of UiFakeEngine,
// while still forwarding draws so the base records fill as usual.
struct ModsEngine : UiFakeEngine {
    int begins = 0, ends = 0;
    std::vector<std::string> events; // batch and draw calls in order
    bool BeginBatch() override {
        ++begins;
        events.push_back("begin");
        return true;
    }
    bool EndBatch() override {
        ++ends;
        events.push_back("end");
        return true;
    }
    bool DrawQuad(float x, float y, float w, float h) override {
        events.push_back("quad");
        return UiFakeEngine::DrawQuad(x, y, w, h);
    }
    bool SubmitVerticesOffset(const ScreenVertex* v, int n, const float* off) override {
        events.push_back("vertices");
        return UiFakeEngine::SubmitVerticesOffset(v, n, off);
    }
};

// Each test runs inside its own temporary directory holding an empty mods folder, with the
// console, mods menu, state machine and mod host reset.
class ModsTest : public UiTest {
  protected:
    ModsEngine engine;

    // The order matters: the engine is installed before anything can draw, the working directory
    // changes so relative "mods" paths land in the temporary folder, and logStart is read after
    // the console reset so Log holds only this test's entries. The host is reset first and
    // initialised last, after the menu and state machine.
    void SetUp() override {
        UiTest::SetUp();
        g_engine = &engine;
        ASSERT_TRUE(dir.ok());
        // The old directory is kept so TearDown can return to it before the temporary folder goes
        // away.
        ASSERT_NE(getcwd(savedCwd, sizeof(savedCwd)), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        ASSERT_EQ(mkdir("mods", 0755), 0);
        CON_Reset(g_console);
        CON_ForgetCoreVars();
        logStart = g_console->logCount;
        VMOD_ResetHost();
        VMOD_ResetModsMenu();
        MENU_InitPanelRecords();
        MENU_ResetStateMachine();
        VMOD_InitHost();
    }
    void TearDown() override {
        VMOD_ResetHost();
        // savedCwd stays empty when getcwd failed or SetUp stopped before it, and then no chdir is
        // tried.
        if (savedCwd[0]) {
            EXPECT_EQ(chdir(savedCwd), 0);
        }
        UiTest::TearDown();
    }
    // mods/<name> -> a built test mod.
    static void Link(const std::string& name, const char* mod) {
        std::string target = std::string(TORVASH_TEST_MODS_DIR) + "/" + mod + ".so";
        // A failing ASSERT in a void helper only returns from the helper; the calling test keeps
        // running. An existing link of the same name fails it.
        ASSERT_EQ(symlink(target.c_str(), ("mods/" + name).c_str()), 0) << name;
    }
    // Console log entries written since the test began, oldest first.
    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        // With logStart 3 and logCount 5 the loop visits i = 1 then 0, so index 0 is taken as the
        // newest entry and the result runs oldest first.
        for (int i = g_console->logCount - logStart - 1; i >= 0; --i)
            out.push_back(CON_GetLogEntry(g_console, i));
        return out;
    }
    // The lines the test mods wrote.
    std::vector<std::string> ModLog(const char* prefix = "fixture: ") const {
        std::vector<std::string> out;
        for (const std::string& s : Log())
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
    static bool Loaded(const std::string& name) {
        // RTLD_NOLOAD gives a handle only for a library already loaded and never loads one;
        // dlclose drops the extra reference this probe took.
        void* h = dlopen(("./mods/" + name).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h) dlclose(h);
        return h != nullptr;
    }

    testsupport::TempDir dir{"torvash-mods"};
    char savedCwd[4096] = {};
    int logStart = 0;
};
