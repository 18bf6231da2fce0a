#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/frame.h"
#include "core/console.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/scores.h"
#include "core/settings.h"
#include "engine/eng_input.h"
#include "engine/eng_loop.h"
#include "formats/game_mode.h"
#include "frontend/panels.h"
#include "frontend/widgets.h"
#include "game/creature.h"
#include "game/directors.h"
#include "game/game_reset.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/quests.h"
#include "platform/plat_input.h"
#include "platform/plat_window.h"
#include "unit/core/fake_engine.h"
#include "unit/game/world_fixture.h"

#include <string>

namespace {

class PlayFrameTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_config.playerCount = 1;
        g_config.gameMode = GAME_MODE_SURVIVAL;
        GAME_Reset();
        g_gameState = STATE_PLAYING;
        g_gameRunning = true;
        g_stateSettled = true;
        g_keyInfoShown = false;
        CON_SetOpen(g_console, false);
    }
    void TearDown() override {
        g_keyInfoShown = false;
        g_reflexBoostActive = false;
        g_reflexBoostTimer = 0.0f;
        WorldTest::TearDown();
    }
    // One play frame of dt seconds; the press is followed first, as the
    // frame callback's dispatch does.
    void Frame(float dt = 0.016f) {
        g_frameDt = dt;
        g_frameMs = static_cast<int32_t>(dt * 1000.0f);
        UI_FollowPress();
        GAME_PlayFrame();
    }
    // One typed character: `key` goes down with it when given, as the
    // keyboard sends both; the console takes the character when open.
    void Type(char ch, int key) {
        if (key) plat::InputKey(key, true);
        plat::WinMsg m;
        m.type = plat::WMSG_CHAR;
        m.a = static_cast<unsigned char>(ch);
        drusk::HandleWindowMessage(m);
        drusk::PollKeyboard(0.016f);
        CON_PollTypedChar();
        Frame();
        if (key) plat::InputKey(key, false);
        drusk::PollKeyboard(0.016f);
    }
};

TEST_F(PlayFrameTest, KeyInfoStandsTheWorldStillButTheDirectorRuns) {
    g_players[0].actor.pos[0] = 300.0f;
    g_keyInfoShown = true;
    g_players[0].actor.velocity[0] = 50.0f;
    const int32_t clock = g_questTimeMs, timeMs = g_currentScore.timeMs;
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FLOAT_EQ(g_players[0].actor.pos[0], 300.0f) << "players stand still";
    EXPECT_EQ(g_currentScore.timeMs, timeMs) << "the game clock stands still";
    EXPECT_EQ(g_questTimeMs, clock) << "the director saw a zero frame";
    EXPECT_GT(g_keyInfoFade, 0) << "the overlay fades in on the restored frame time";
    EXPECT_FLOAT_EQ(g_frameDt, 0.016f) << "the frame time is restored for what follows";
}

TEST_F(PlayFrameTest, SlowMotionScalesTheSimulationAndIsRestoredAfter) {
    const struct { float timer, scale; } cases[] = {{0.5f, 0.65f}, {2.0f, 0.3f}};
    for (const auto& c : cases) {
        g_reflexBoostActive = true;
        g_reflexBoostTimer = c.timer;
        const int32_t before = g_currentScore.timeMs;
        Frame(0.1f);
        EXPECT_FLOAT_EQ(g_timeScale, c.scale) << c.timer;
        EXPECT_EQ(g_currentScore.timeMs - before, static_cast<int32_t>(0.1f * c.scale * 1000.0f)) << c.timer;
        EXPECT_FLOAT_EQ(g_frameDt, 0.1f) << "the HUD sees the unscaled time";
    }
}

TEST_F(PlayFrameTest, LevelsAreGrantedOutsideRushOnePerFrame) {
    const struct {
        int mode;
        int32_t experience;
        int32_t level, picks;
    } cases[] = {
        {GAME_MODE_SURVIVAL, 2000, 1, 0}, // must exceed 2000 at level 1
        {GAME_MODE_SURVIVAL, 2001, 2, 1},
        {GAME_MODE_SURVIVAL, 100000, 2, 1}, // one level a frame
        {GAME_MODE_RUSH, 100000, 1, 0},
    };
    for (const auto& c : cases) {
        GAME_Reset();
        g_config.gameMode = c.mode;
        g_players[0].experience = c.experience;
        Frame();
        EXPECT_EQ(g_players[0].level, c.level) << c.mode << " " << c.experience;
        EXPECT_EQ(pendingPerkPicks, c.picks) << c.mode << " " << c.experience;
    }
}

TEST_F(PlayFrameTest, TheGameEndsWhenEveryPlayerIsDeadAndDone) {
    const struct {
        int players, mode;
        bool secondAlive;
        int requested;
    } cases[] = {
        {1, GAME_MODE_SURVIVAL, false, STATE_GAME_OVER},
        {1, GAME_MODE_QUESTS, false, STATE_QUEST_FAILED},
        {2, GAME_MODE_SURVIVAL, true, STATE_NONE},
        {2, GAME_MODE_SURVIVAL, false, STATE_GAME_OVER},
    };
    for (const auto& c : cases) {
        g_config.playerCount = c.players;
        g_config.gameMode = c.mode;
        GAME_Reset();
        g_gameRunning = true;
        g_requestedState = STATE_NONE;
        for (int i = 0; i < c.players; ++i) {
            const bool alive = i == 1 && c.secondAlive;
            g_players[i].actor.health = alive ? 50.0f : 0.0f;
            g_players[i].actor.lifePhase = alive ? 16.0f : -1.0f;
        }
        Frame();
        // The transition driver at the end of the frame may already have taken the request.
        const int asked = g_requestedState != STATE_NONE ? g_requestedState
                          : g_gameState != STATE_PLAYING ? g_gameState
                                                         : STATE_NONE;
        EXPECT_EQ(asked, c.requested) << c.players << " " << c.mode;
        EXPECT_EQ(g_gameRunning, c.requested == STATE_NONE) << c.players << " " << c.mode;
        g_gameState = STATE_PLAYING;
    }
}

TEST_F(PlayFrameTest, KeysTypedIntoTheOpenConsoleDoNotOpenThePerkSelection) {
    ASSERT_TRUE(drusk::CreateKeyboard());
    g_config.levelUpKey = KEY_E;
    const struct {
        int key;
        const char* line; // the key goes down with each of its characters
        char keyChar;
    } cases[] = {{KEY_SPACE, "say a b", ' '}, {KEY_ADD, "1+2", '+'}, {KEY_E, "help me", 'e'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        g_gameState = STATE_PLAYING;
        pendingPerkPicks = 1;
        CON_SetOpen(g_console, true);
        for (const char* ch = c.line; *ch; ++ch)
            Type(*ch, *ch == c.keyChar ? c.key : 0);
        EXPECT_EQ(g_gameState, STATE_PLAYING);
        EXPECT_STREQ(CON_GetInputLine(), c.line) << "the console took the line";

        // With the console closed the same key opens the selection.
        CON_SetOpen(g_console, false);
        plat::InputKey(c.key, true);
        drusk::PollKeyboard(0.016f);
        Frame();
        plat::InputKey(c.key, false);
        drusk::PollKeyboard(0.016f);
        EXPECT_EQ(g_gameState, STATE_PERK_SELECT);
        CON_ClearInputLine();
    }
}

// The play frame on an engine whose input codes the test holds down.
class PlayFrameInputTest : public PlayFrameTest {
  protected:
    struct InputEngine : FakeEngine {
        std::set<int> codesDown;
        bool IsInputCodeDown(int code) override { return codesDown.count(code) > 0; }
    };
    InputEngine input;
    EngineInterface* real = nullptr;

    void SetUp() override {
        PlayFrameTest::SetUp();
        for (int i = 0; i < MAX_PLAYERS; ++i)
            CFG_GetPlayerBindings(i, g_players[i].bindings);
        real = g_engine;
        g_engine = &input;
        input.codesDown.clear();
        Frame();      // the press is seen up once
        UI_Clicked(); // and so is the widgets' click latch
    }
    void TearDown() override {
        g_engine = real;
        PlayFrameTest::TearDown();
    }
    void Fire(bool down) {
        if (down)
            input.codesDown.insert(g_players[0].bindings[4]);
        else
            input.codesDown.erase(g_players[0].bindings[4]);
    }
    // The level-up sign under the cursor.
    static void SignUnderCursor() {
        MenuPanel& sign = g_levelUpSign;
        sign.x = g_cursorX;
        sign.y = g_cursorY;
        sign.body.vertices[1].x = sign.body.vertices[1].y = -20.0f;
        sign.body.vertices[3].x = sign.body.vertices[3].y = 20.0f;
    }
    static bool PerkScreenAsked() {
        return g_requestedState == STATE_PERK_SELECT || g_gameState == STATE_PERK_SELECT;
    }
};

TEST_F(PlayFrameInputTest, AnxiousLoaderTakesOnlyNewPressesAndTheSignKeepsTheOthers) {
    // Fire is held from before the clip runs dry; `press` releases it the
    // frame before reload frame `press` and presses it again on that frame.
    const struct {
        bool perk;
        int press; // -1: held throughout
    } cases[] = {{false, -1}, {true, -1}, {false, 10}, {true, 10}};
    const float dt = 0.016f;
    int heldFrames[2] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "perk " << c.perk << " press " << c.press);
        TearDown();
        SetUp();
        Player& p = g_players[0];
        p.perkCounts[PERK_ANXIOUS_LOADER] = c.perk ? 1 : 0;
        p.weapon.ammo = 1;
        p.weapon.shotCooldown = 0.0f;
        Fire(true);
        Frame(dt); // the last round leaves and the reload starts
        ASSERT_GT(p.weapon.reloadLeft, 0.0f);
        std::vector<float> left{p.weapon.reloadLeft};
        for (int f = 0; p.weapon.reloadLeft > 0.0f && f < 200; ++f) {
            Fire(f != c.press - 1);
            Frame(dt);
            left.push_back(p.weapon.reloadLeft);
        }
        ASSERT_EQ(left.back(), 0.0f) << "the reload ended";
        // Each frame takes dt off, and a new press with the perk 0.05 s more.
        for (size_t f = 0; f + 2 < left.size(); ++f) {
            const float cut = c.perk && static_cast<int>(f) == c.press ? 0.05f : 0.0f;
            EXPECT_NEAR(left[f] - left[f + 1], dt + cut, 1e-5f) << "reload frame " << f;
        }
        if (c.press < 0) heldFrames[c.perk] = static_cast<int>(left.size());
    }
    EXPECT_EQ(heldFrames[true], heldFrames[false]) << "a held press shortens no reload";

    // A press the perk has no use for stays for the level-up sign; one it
    // takes during a reload is gone for the sign.
    for (bool reloading : {false, true}) {
        SCOPED_TRACE(testing::Message() << "reloading " << reloading);
        TearDown();
        SetUp();
        g_players[0].perkCounts[PERK_ANXIOUS_LOADER] = 1;
        pendingPerkPicks = 1;
        g_requestedState = STATE_NONE;
        if (reloading) {
            g_currentPlayer = 0;
            PLAYER_StartReload();
        }
        const float before = g_players[0].weapon.reloadLeft;
        SignUnderCursor();
        Fire(true);
        Frame(dt);
        EXPECT_EQ(PerkScreenAsked(), !reloading);
        if (reloading) {
            EXPECT_NEAR(before - g_players[0].weapon.reloadLeft, dt + 0.05f, 1e-5f);
        }
    }
}

TEST_F(PlayFrameInputTest, APressAScreenTookIsNoNewPressWhenPlayResumes) {
    // Fire goes down on the pause menu or the perk selection, which takes it
    // as its click, and is still down when play resumes mid-reload.
    const float dt = 0.016f;
    for (int screen : {STATE_PAUSE_MENU, STATE_PERK_SELECT}) {
        SCOPED_TRACE(screen);
        TearDown();
        SetUp();
        Player& p = g_players[0];
        p.perkCounts[PERK_ANXIOUS_LOADER] = 1;
        g_currentPlayer = 0;
        PLAYER_StartReload();
        g_frameDt = dt;
        g_frameMs = static_cast<int32_t>(dt * 1000.0f);
        g_gameState = screen;
        Fire(true);
        GAME_DispatchStateFrame();
        UI_Clicked(); // as the screen's button takes it
        GAME_DispatchStateFrame();

        g_gameState = STATE_PLAYING;
        g_requestedState = STATE_NONE;
        float before = p.weapon.reloadLeft;
        ASSERT_TRUE(GAME_DispatchStateFrame()) << "the play frame ran";
        EXPECT_NEAR(before - p.weapon.reloadLeft, dt, 1e-5f) << "the held press took nothing off";

        // Let go and pressed again in play: a new press.
        Fire(false);
        GAME_DispatchStateFrame();
        Fire(true);
        before = p.weapon.reloadLeft;
        GAME_DispatchStateFrame();
        EXPECT_NEAR(before - p.weapon.reloadLeft, dt + 0.05f, 1e-5f) << "a new press takes 0.05 s";
    }
}

} // namespace
