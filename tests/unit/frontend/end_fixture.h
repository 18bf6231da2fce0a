// Shared set-up of the end-screen and high-score screen tests: no menu
// panels (every origin is 0, 0), a temporary base folder that is also the
// working directory, fresh score, screen and state values.
#pragma once
#include "core/core_vars.h"
#include "core/online.h"
#include "core/scores.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "frontend/end_screens.h"
#include "frontend/high_scores.h"
#include "game/game_reset.h"
#include "support/temp_files.h"
#include "unit/core/scores_fixture.h"
#include "unit/frontend/extras_fixture.h"

#include <unistd.h>

class EndScreenTest : public ExtrasTest {
  protected:
    void SetUp() override {
        ExtrasTest::SetUp();
        ASSERT_TRUE(tmp.ok());
        ASSERT_NE(getcwd(oldCwd, sizeof(oldCwd)), nullptr);
        ASSERT_EQ(chdir(tmp.path().c_str()), 0);
        CFG_ResetState();
        g_config.screenWidth = 800;
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", tmp.path().c_str());
        CON_Reset(g_console);
        CON_ForgetCoreVars();
        CON_SetDebugSink([](const char*) {});
        g_questTier = g_questNumber = 1;
        g_questsCompleted = g_hardcoreCompleted = 0;
        g_questFailStreak = 0;
        g_localTime = {2026, 12, 1, 14, 12, 0, 0, 0};
        SCORE_ResetState();
        ONLINE_ResetState();
        END_ResetState();
        HS_ResetState();
        g_frameDt = 0.016f;
    }
    void TearDown() override {
        ONLINE_ResetState();
        if (chdir(oldCwd) != 0) std::perror("chdir");
        CON_SetDebugSink(nullptr);
        CFG_ResetState();
        SCORE_ResetState();
        g_basePath[0] = 0;
        g_questFailStreak = 0;
        g_questsCompleted = g_hardcoreCompleted = 0;
        ExtrasTest::TearDown();
    }
    // Enters `state` as the transition driver does.
    void Enter(int state) {
        MENU_EnterState(state);
        g_requestedState = STATE_NONE;
    }
    // Runs frames of the current state's frame until the state changes (at most n).
    void RunUntilStateChanges(void (*frame)(), int n = 5) {
        const int from = g_gameState;
        for (int i = 0; i < n && g_gameState == from; ++i) {
            NextFrame();
            frame();
        }
    }
    std::string ScoreFile(const char* name) { return tmp / (std::string("scores4/") + name); }
    std::vector<ScoreRecord> Stored(const char* name) {
        return scoretest::Decode(testsupport::ReadBytes(ScoreFile(name)));
    }
    void Store(const char* name, const std::vector<ScoreRecord>& records) {
        ::mkdir((tmp / "scores4").c_str(), 0755);
        ASSERT_TRUE(testsupport::WriteBytes(ScoreFile(name), scoretest::Entries(records)));
    }
    bool Drawn(const std::string& text) const { return engine.FindText(text) != nullptr; }

    testsupport::TempDir tmp{"endscreens"};
    char oldCwd[4096] = {};
};
