// The loading sequence and the intro on a scripted engine: staged texture
// loads, the one-time data set-up, the loading-screen fade, the black frames,
// the splash timeline with its skip rules, and the hand-over to GAME_Frame.
#include <gtest/gtest.h>

#include "core/console.h"
#include "app/frame.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "app/intro.h"
#include "core/settings.h"
#include "frontend/panels.h"
#include "frontend/state_setup.h"
#include "frontend/states.h"
#include "support/null_env.h"
#include "support/temp_files.h"
#include "unit/core/fake_engine.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Scripted engine that records each texture load as "name <- path", each name lookup, each
// destroyed index and each drawn quad with the alpha set at draw time. Paths put in `missing` fail
// to load. Tests read these records to check the intro's order of work.
struct IntroEngine : FakeEngine {
    std::map<std::string, int> textures;
    std::vector<std::string> loads;   // "name <- path"
    std::vector<std::string> lookups; // names asked for
    std::vector<int> destroyed;
    std::set<std::string> missing; // files that fail to load
    struct Quad {
        float x, y, w, h, alpha;
    };
    std::vector<Quad> quads;
    bool leftButton = false;
    // Only a clear in exactly these three colour components counts, and alpha is ignored. The
    // load-order test expects it to stay 0 through the first ten frames' starts and to read 1
    // after them.
    int groundRenders = 0; // clears in the ground's base colour: a terrain made

    bool Clear(float r, float g, float b, float) override {
        if (r == 63.0f / 255.0f && g == 56.0f / 255.0f && b == 25.0f / 255.0f) ++groundRenders;
        return true;
    }

    // Every intro frame advances by the same fixed time, so the splash and skip tests can expect
    // exact frame counts.
    float GetFrameTime() override { return 0.1f; }
    // Only button 0 reports as down, and only while a test sets `leftButton`.
    bool IsMouseButtonDown(int button) override { return button == 0 && leftButton; }
    bool LoadTexture(const char* name, const char* path) override {
        loads.push_back(std::string(name) + " <- " + path);
        if (missing.count(path)) return false;
        // The new index is the number of names held at that moment: the first load gets 0, the
        // second 1. A failed load is still recorded in `loads` but stores no name and returns
        // false.
        int index = static_cast<int>(textures.size());
        textures[name] = index;
        return true;
    }
    int GetTextureIndex(const char* name) override {
        lookups.push_back(name);
        auto it = textures.find(name);
        // -1 for any unknown name, which tests compare against to mean no texture.
        return it == textures.end() ? -1 : it->second;
    }
    void DestroyTexture(int index) override {
        destroyed.push_back(index);
        // The map is ordered by name, so if two names share an index, the first by name is erased
        // and the rest stay.
        for (auto it = textures.begin(); it != textures.end(); ++it)
            if (it->second == index) {
                textures.erase(it);
                break;
            }
    }
    bool DrawQuad(float x, float y, float w, float h) override {
        // Alpha is taken from the fake engine's current colour, so `Splash` can read the fade from
        // the last quad of a frame.
        quads.push_back({x, y, w, h, color[3]});
        return true;
    }
    bool FrameCallbackIsMain() {
        // This is the hand-over marker: the frame callback now points at GAME_Frame. Checking
        // `count` first keeps `operator[]` from inserting an empty entry.
        return config.count(ECFG_FRAME_CALLBACK) &&
               config[ECFG_FRAME_CALLBACK].ptr == reinterpret_cast<void*>(&GAME_Frame);
    }
};

class IntroTest : public ::testing::Test {
  protected:
    // Points the config home and base path into the temp folder, so the quit test can check the
    // saved config file there. Also swaps in the fake engine and resets the console, intro, menus
    // and config, with sounds off and an 800x600 screen.
    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        testsupport::UseNullBackends(); // no real sleeps on the loading screen
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        std::snprintf(g_basePath, sizeof(g_basePath), "%s", dir.path().c_str());
        saved = g_engine;
        g_engine = &engine;
        CON_Reset(g_console);
        CON_ForgetCoreVars();
        GAME_ResetIntro();
        MENU_InitPanelRecords();
        MENU_ResetStateMachine();
        g_config = ConfigBlock{};
        g_config.noSounds = 1;
        g_safeMode = false;
        g_quitRequested = false;
        g_screenWidth = 800;
        g_screenHeight = 600;
        g_gameState = STATE_NONE;
    }
    void TearDown() override {
        // Resets the intro again so a half-run intro does not carry into the next test. SkipRules
        // calls TearDown and SetUp itself for each case.
        GAME_ResetIntro();
        g_engine = saved;
        g_basePath[0] = '\0';
        g_safeMode = false;
        unsetenv("XDG_CONFIG_HOME");
    }
    // Loading frames until the loading screen is gone (its textures destroyed).
    void ThroughLoading() {
        // Capped at 200 frames, so an intro that never destroys its loading textures fails the
        // assertion below instead of hanging.
        for (int frame = 0; frame < 200 && !LoadingGone(); ++frame) {
            ASSERT_TRUE(GAME_IntroFrame());
            // The worker wait happens on the tenth frame only.
            if (frame == 9) GAME_WaitForWorkers(); // the sound loader has ended
        }
        ASSERT_TRUE(LoadingGone());
    }
    // Any two destroyed textures count as the loading screen gone.
    bool LoadingGone() { return engine.destroyed.size() >= 2; }
    // Black frames, then splash frames up to the hand-over; the alpha of the
    // splash quad on each splash frame (-1: not drawn).
    std::vector<float> Splash(int maxFrames = 300) {
        // Exactly five black frames with no quad must come before any splash frame.
        for (int i = 0; i < 5; ++i) {
            engine.quads.clear();
            EXPECT_TRUE(GAME_IntroFrame());
            EXPECT_TRUE(engine.quads.empty()) << "black frame " << i;
        }
        std::vector<float> alphas;
        // Stops at the hand-over or after maxFrames. The hand-over frame itself is the last one
        // pushed.
        for (int i = 0; i < maxFrames && !engine.FrameCallbackIsMain(); ++i) {
            engine.quads.clear();
            EXPECT_TRUE(GAME_IntroFrame());
            alphas.push_back(engine.quads.empty() ? -1.0f : engine.quads.back().alpha);
        }
        return alphas;
    }

    testsupport::TempDir dir{"torvash-intro"};
    IntroEngine engine;
    EngineInterface* saved = nullptr;
};

TEST_F(IntroTest, StagesLoadTheTexturesInOrderThenSetUpTheDataOnce) {
    // The cursor file fails to load; the expected list shows loading goes on past it, and the log
    // is checked for its failure line at the end.
    engine.missing.insert("ui\\ui_cursor.jaz");
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(engine.groundRenders, 0) << "before stage 9, frame " << frame;
        ASSERT_TRUE(GAME_IntroFrame());
    }
    const std::vector<std::string> expected = {
        "DRUSK_Font2 <- load\\smallWhite.tga", "trooper <- game\\trooper.jaz", "zombie <- game\\zombie.jaz",
        "spider_sp1 <- game\\spider_sp1.jaz", "spider_sp2 <- game\\spider_sp2.jaz",
        "alien <- game\\alien.jaz", "lizard <- game\\lizard.jaz",
        // 1
        "arrow <- load\\arrow.tga", "bullet_i <- load\\bullet16.tga", "bulletTrail <- load\\bulletTrail.tga",
        "bodyset <- game\\bodyset.jaz", "projs <- game\\projs.jaz",
        // 2
        "ui_iconAim <- ui\\ui_iconAim.jaz", "ui_buttonSm <- ui\\ui_button_82x32.jaz",
        "ui_buttonMd <- ui\\ui_button_145x32.jaz", "ui_checkOn <- ui\\ui_checkOn.jaz",
        "ui_checkOff <- ui\\ui_checkOff.jaz", "ui_rectOff <- ui\\ui_rectOff.jaz",
        "ui_rectOn <- ui\\ui_rectOn.jaz", "bonuses <- game\\bonuses.jaz",
        // 3
        "ui\\ui_indBullet.jaz <- ui\\ui_indBullet.jaz", "ui\\ui_indRocket.jaz <- ui\\ui_indRocket.jaz",
        "ui\\ui_indElectric.jaz <- ui\\ui_indElectric.jaz", "ui\\ui_indFire.jaz <- ui\\ui_indFire.jaz",
        "game\\particles.jaz <- game\\particles.jaz",
        // 4
        "ui\\ui_indLife.jaz <- ui\\ui_indLife.jaz", "ui\\ui_indPanel.jaz <- ui\\ui_indPanel.jaz",
        "ui\\ui_arrow.jaz <- ui\\ui_arrow.jaz", "ui\\ui_cursor.jaz <- ui\\ui_cursor.jaz",
        "ui\\ui_aim.jaz <- ui\\ui_aim.jaz",
        // 5
        "ter\\ter_q1_base.jaz <- ter\\ter_q1_base.jaz", "ter\\ter_q1_tex1.jaz <- ter\\ter_q1_tex1.jaz",
        "ter\\ter_q2_base.jaz <- ter\\ter_q2_base.jaz", "ter\\ter_q2_tex1.jaz <- ter\\ter_q2_tex1.jaz",
        "ter\\ter_q3_base.jaz <- ter\\ter_q3_base.jaz", "ter\\ter_q3_tex1.jaz <- ter\\ter_q3_tex1.jaz",
        "ter\\ter_q4_base.jaz <- ter\\ter_q4_base.jaz", "ter\\ter_q4_tex1.jaz <- ter\\ter_q4_tex1.jaz",
        // 6
        "ui\\ui_textLevComp.jaz <- ui\\ui_textLevComp.jaz", "ui\\ui_textQuest.jaz <- ui\\ui_textQuest.jaz",
        "ui\\ui_num1.jaz <- ui\\ui_num1.jaz", "ui\\ui_num2.jaz <- ui\\ui_num2.jaz",
        "ui\\ui_num3.jaz <- ui\\ui_num3.jaz", "ui\\ui_num4.jaz <- ui\\ui_num4.jaz",
        // 7
        "ui_wicons <- ui\\ui_wicons.jaz", "iGameUI <- ui\\ui_gameTop.jaz", "iHeart <- ui\\ui_lifeHeart.jaz",
        "ui\\ui_clockTable.jaz <- ui\\ui_clockTable.jaz",
        "ui\\ui_clockPointer.jaz <- ui\\ui_clockPointer.jaz",
        // 8
        "game\\muzzleFlash.jpg <- game\\muzzleFlash.jpg", "ui_dropOn <- ui\\ui_dropDownOn.jaz",
        "ui_dropOff <- ui\\ui_dropDownOff.jaz",
        // the splash, once stage 9 has run
        "splashOstrel <- load\\splashostrel.jpg",
        // the menu templates and title images, by the data set-up
        "ui\\ui_signVelkar <- ui\\ui_signVelkar.jaz", "ui\\ui_menuItem <- ui\\ui_menuItem.jaz",
        "ui\\ui_menuPanel <- ui\\ui_menuPanel.jaz", "ui\\ui_itemTexts.jaz <- ui\\ui_itemTexts.jaz",
        "ui\\ui_textReaper.jaz <- ui\\ui_textReaper.jaz",
        "ui\\ui_textControls.jaz <- ui\\ui_textControls.jaz",
        "ui\\ui_textPickAPerk.jaz <- ui\\ui_textPickAPerk.jaz",
        "ui\\ui_textWellDone.jaz <- ui\\ui_textWellDone.jaz", "ui\\ui_textLevelUp <- ui\\ui_textLevelUp.jaz"};
    // The whole sequence is compared in order. From stage 3 on, most textures are named by their
    // own path.
    EXPECT_EQ(engine.loads, expected);
    EXPECT_EQ(g_texBonuses, engine.textures["bonuses"]);
    EXPECT_EQ(g_texBulletI, engine.textures["bullet_i"]);
    EXPECT_EQ(g_texParticles, engine.textures["game\\particles.jaz"]);
    // The eight terrain loads fill the terrain slots in order, so slot 7 holds the last one.
    EXPECT_EQ(g_terrainTextures[7], engine.textures["ter\\ter_q4_tex1.jaz"]);
    EXPECT_EQ(g_gameState, STATE_MAIN_MENU);

    // The data set-up ran once, with the menu entered, the archive dropped and
    // a first world made.
    EXPECT_EQ(engine.groundRenders, 1);
    EXPECT_TRUE(g_stateSettled);
    EXPECT_STREQ(static_cast<const char*>(engine.config[ECFG_RESOURCE_ARCHIVE].ptr), "");
    // Twenty more frames must add no load and no second ground clear, which shows the set-up ran
    // once.
    size_t loads = engine.loads.size();
    for (int frame = 0; frame < 20; ++frame)
        GAME_IntroFrame();
    EXPECT_EQ(engine.groundRenders, 1);
    EXPECT_EQ(engine.loads.size(), loads);

    std::string log;
    // Joins every log entry, from the highest index down to 0, into one string to search.
    for (int i = g_console->logCount - 1; i >= 0; --i)
        log += CON_GetLogEntry(g_console, i);
    EXPECT_NE(log.find("...loading texture 'ui\\ui_cursor.jaz' failed\n"), std::string::npos);
    EXPECT_EQ(log.find("' ok\n"), std::string::npos) << "silent loads by default";
}

// GFX_LoadTextureAs returns the index of a name already held, even for another path, without
// loading. GFX_LoadTexture uses the path as the name. A failed load gives -1.
TEST_F(IntroTest, ExistingNameIsNotLoadedAgain) {
    engine.textures["trooper"] = 42;
    EXPECT_EQ(GFX_LoadTextureAs("trooper", "game\\other.jaz"), 42);
    EXPECT_TRUE(engine.loads.empty());
    int index = GFX_LoadTexture("x\\new.jaz");
    ASSERT_EQ(engine.loads.size(), 1u);
    EXPECT_EQ(engine.loads[0], "x\\new.jaz <- x\\new.jaz");
    EXPECT_EQ(index, engine.textures.at("x\\new.jaz"));
    engine.missing.insert("y.jaz");
    EXPECT_EQ(GFX_LoadTexture("y.jaz"), -1);
}

TEST_F(IntroTest, SafeModeUsesTheStaticGround) {
    g_safeMode = true;
    for (int frame = 0; frame < 10; ++frame)
        GAME_IntroFrame();
    // In safe mode the ground and terrain slots 0 to 3 come from static files, and slot 4 stays
    // -1. The generated "ground" texture is never looked up.
    EXPECT_EQ(g_groundTexture, engine.textures["ter\\fb_q1.jpg"]);
    EXPECT_EQ(g_terrainTextures[3], engine.textures["ter\\fb_q4.jpg"]);
    EXPECT_EQ(g_terrainTextures[4], -1);
    for (const std::string& name : engine.lookups)
        EXPECT_NE(name, "ground");
}

TEST_F(IntroTest, SplashTimelineThenHandOver) {
    ThroughLoading();
    std::vector<float> alphas = Splash();
    ASSERT_TRUE(engine.FrameCallbackIsMain());
    // T rises by 0.11 a frame; the splash shows while 3 < T < 7 and the
    // intro ends once T has passed 14.
    int first = -1, last = -1;
    float peak = 0;
    for (int i = 0; i < static_cast<int>(alphas.size()); ++i) {
        if (alphas[i] < 0) continue;
        if (first < 0) first = i;
        last = i;
        peak = std::max(peak, alphas[i]);
    }
    // Splash index i is the frame where T = 0.11·(i+1). At i = 27, T = 3.08, the first frame past
    // 3. At i = 62, T = 6.93, the last frame below 7. T passes 14 only at 128 frames (14.08), so
    // about 129 entries come back. Each check allows ±1.
    EXPECT_NEAR(first, 27, 1);
    EXPECT_NEAR(last, 62, 1);
    EXPECT_NEAR(static_cast<int>(alphas.size()), 129, 1);
    // Low alpha at both ends and a peak of exactly 1 show a fade in and a fade out.
    EXPECT_LT(alphas[first], 0.15f);
    EXPECT_FLOAT_EQ(peak, 1.0f);
    EXPECT_LT(alphas[last], 0.15f);
    // The hand-over frame draws nothing and releases the splash texture.
    EXPECT_EQ(engine.quads.size(), 0u);
    EXPECT_EQ(engine.textures.count("splashOstrel"), 0u) << "destroyed at the hand-over";
}

TEST_F(IntroTest, SkipRules) {
    struct Case {
        const char* what;
        int framesBefore; // splash frames before the skip frame
        int drawnAfter;   // splash quads drawn after the skip frame
        int framesToHand; // frames after the skip frame until the hand-over
        bool click;       // a left click instead of Space
    } cases[] = {
        {"s = 0.5: over at once", 23, 0, 2, false},
        {"s = 0.5, clicked: over at once", 23, 0, 2, true},
        // From s = 3 the splash runs 0.51 a frame until s passes 5.
        {"s = 3: sped up", 46, 3, 6, false},
        {"s = 6: over at once", 73, 0, 2, false},
    };
    for (const Case& c : cases) {
        // Each case rebuilds the fixture with a fresh engine, so records and intro state from the
        // last case do not leak.
        TearDown();
        engine = IntroEngine();
        SetUp();
        ThroughLoading();
        // Runs the five black frames plus the case's splash frames. The next frame then carries
        // Space or a click.
        for (int i = 0; i < 5 + c.framesBefore; ++i)
            GAME_IntroFrame();
        engine.quads.clear();
        engine.texts.clear();
        if (c.click)
            engine.leftButton = true;
        else
            engine.held = {KEY_SPACE};
        EXPECT_TRUE(GAME_IntroFrame());
        // Input is released right after the skip frame, so it counts as a single press.
        engine.held.clear();
        engine.leftButton = false;
        EXPECT_TRUE(engine.quads.empty()) << c.what << ": the skip frame draws nothing";
        int frames = 0, drawn = 0;
        // Frames are counted up to the hand-over, capped at 50 so a missed hand-over shows as a
        // count mismatch.
        while (!engine.FrameCallbackIsMain() && frames < 50) {
            engine.quads.clear();
            GAME_IntroFrame();
            ++frames;
            drawn += engine.quads.empty() ? 0 : 1;
        }
        EXPECT_EQ(frames, c.framesToHand) << c.what;
        EXPECT_EQ(drawn, c.drawnAfter) << c.what;
    }
}

TEST_F(IntroTest, QuitDuringBlackFramesEndsWithoutSaving) {
    ThroughLoading();
    // Quit is asked on the first frame after loading, which is a black frame. That frame returns
    // false, and the config file stays empty or unwritten.
    g_quitRequested = true;
    EXPECT_FALSE(GAME_IntroFrame());
    EXPECT_TRUE(testsupport::ReadBytes(dir / "velkar.cfg").empty());
}

} // namespace
