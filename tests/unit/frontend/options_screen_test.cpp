/*
 * Drives the options screen one frame at a time through the fake UI engine and checks its layout,
 * its sliders, the info-texts check box and the states it requests. SetUp resets the panel
 * records, the state machine and the screen, then fixes the config so every slider starts from a
 * known value. Lit and unlit slider cells are told apart by the fake texture ids 1 (ui_rectOn) and
 * 2 (ui_rectOff), and the title by id 7. Frame advances the fake input before each
 * MENU_OptionsScreen call, so keys or buttons inserted between frames are seen in the next one.
 */
#include "unit/frontend/ui_fake.h"

#include "frontend/menu_actions.h"
#include "frontend/options_screen.h"
#include "frontend/states.h"
#include "game/perks.h"

#include <string>

namespace {

// The options panel at the origin: title at (212, 40), sliders from x 350.
class OptionsTest : public UiTest {
  protected:
    // Positions on the panel at the origin: the title's x and y, and the left edge of the slider
    // cells.
    static constexpr float kTx = 212, kTy = 40, kSliderX = 350;
    void SetUp() override {
        UiTest::SetUp();
        MENU_InitPanelRecords();
        MENU_ResetStateMachine();
        MENU_ResetOptionsScreen();
        g_modRunning = false;
        // CellsAt and the layout test count quads by these two ids, so any change here must be
        // matched there.
        engine.textures["ui_rectOn"] = 1;
        engine.textures["ui_rectOff"] = 2;
        g_texItemTexts = 7;
        ConfigBlock_SetDefaults(g_config);
        g_config.sfxVolume = 0.5f;
        g_config.musicVolume = 0.5f;
        g_config.detailLevel = 5;
        g_config.mouseSensitivity = 0.5f;
        g_config.infoTexts = 0;
    }
    void Frame() {
        NextFrame();
        MENU_OptionsScreen();
    }
    // Lit cells of the slider in the row at y.
    int CellsAt(float y) const {
        int n = 0;
        // The y values are compared exactly, so a row must be passed in exactly as Row computes
        // it.
        for (const auto& q : engine.QuadsOf(1))
            if (q.y == y) ++n;
        return n;
    }
    // Top of slider row i on the origin panel: 87 for sound, 107 for music, 127 for detail and 147
    // for sensitivity.
    static float Row(int i) { return kTy + 47 + 20.0f * static_cast<float>(i); }
};

TEST_F(OptionsTest, LayoutFollowsThePanelAndItsSwing) {
    MenuPanel* p = g_menuPanels[PANEL_OPTIONS];
    p->x = -45;
    p->y = 285;
    p->body.vertices[0].x = 10;
    p->body.vertices[0].y = -60;
    p->swingOffsetX = -120;
    Frame();
    // With these values the title lands at x -45 + 10 + 300 - 120 - 88 = 57 and y 285 - 60 + 40 =
    // 265. That is the panel position plus the body's first vertex plus the swing, plus fixed
    // offsets.
    const float tx = -45 + 10 + 300 - 120 - 88, ty = 285 - 60 + 40;
    auto title = engine.QuadsOf(7);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_FLOAT_EQ(title[0].x, tx);
    EXPECT_FLOAT_EQ(title[0].y, ty);
    EXPECT_FLOAT_EQ(title[0].w, 128);
    EXPECT_FLOAT_EQ(title[0].h, 32);
    struct {
        const char* text;
        float x, y;
    } texts[] = {{"Sound volume:", tx + 8, ty + 47},
                 {"Music volume:", tx + 8, ty + 67},
                 {"Graphics detail:", tx + 8, ty + 87},
                 {"Mouse sensitivity:", tx + 8, ty + 107},
                 {"UI Info texts", tx + 8 + 22, ty + 136}};
    for (const auto& t : texts) {
        const FakeEngine::Text* found = engine.FindText(t.text);
        ASSERT_NE(found, nullptr) << t.text;
        EXPECT_FLOAT_EQ(found->x, t.x) << t.text;
        EXPECT_FLOAT_EQ(found->y, t.y) << t.text;
    }
    EXPECT_FLOAT_EQ(engine.FindText("Sound volume:")->rgba[3], 0.8f);
    const FakeEngine::Text* controls = engine.FindText("Controls");
    ASSERT_NE(controls, nullptr);
    EXPECT_FLOAT_EQ(controls->y, ty + 155 + 10);
    // The detail slider has 5 cells, the others 10.
    int off[4] = {};
    // Unlit-texture quads are counted per slider row, right of tx + 138, where the sliders begin
    // (350 - 212 on the origin panel); the music row is not checked.
    for (const auto& q : engine.QuadsOf(2))
        for (int i = 0; i < 4; ++i)
            if (q.y == ty + 47 + 20.0f * static_cast<float>(i) && q.x >= tx + 138) ++off[i];
    EXPECT_EQ(off[0], 10);
    EXPECT_EQ(off[2], 5);
    EXPECT_EQ(off[3], 10);
}

// Volumes are truncated to whole tenths and sensitivity is rounded, so 0.55 gives 5 cells for
// sound but 6 for sensitivity, and 0.99 gives 9. The screen writes these tenths back into the
// config.
TEST_F(OptionsTest, VolumesTruncateAndSensitivityRounds) {
    g_config.sfxVolume = 0.55f;
    g_config.musicVolume = 0.99f;
    g_config.mouseSensitivity = 0.55f;
    Frame();
    EXPECT_EQ(CellsAt(Row(0)), 5);
    EXPECT_EQ(CellsAt(Row(1)), 9);
    EXPECT_EQ(CellsAt(Row(3)), 6);
    EXPECT_FLOAT_EQ(g_config.sfxVolume, 0.5f);
    EXPECT_FLOAT_EQ(g_config.musicVolume, 0.9f);
    EXPECT_FLOAT_EQ(g_config.mouseSensitivity, 0.6f);
}

TEST_F(OptionsTest, StoredValuesShowTheSameCellsFrameAfterFrame) {
    for (int cells = 0; cells <= 10; ++cells) {
        g_config.sfxVolume = static_cast<float>(cells) * 0.1f;
        // Sensitivity is held at 0.1 or more, the lowest value the next test shows it keeping.
        g_config.mouseSensitivity = static_cast<float>(cells < 1 ? 1 : cells) * 0.1f;
        // Three frames per value show that the cells do not drift once the value has been written
        // back.
        for (int frame = 0; frame < 3; ++frame)
            Frame();
        EXPECT_EQ(CellsAt(Row(0)), cells);
        EXPECT_EQ(CellsAt(Row(3)), cells < 1 ? 1 : cells);
    }
}

TEST_F(OptionsTest, LeftArrowBelowTheMinimumStoresTheLowestValues) {
    g_config.detailLevel = 1;
    g_config.detailFlagA = g_config.detailFlagB = g_config.detailFlagC = 1;
    g_config.mouseSensitivity = 0.1f;
    for (int row : {2, 3}) {
        CursorAt(kSliderX + 4, Row(row) + 8); // hovering gives the slider the focus
        Frame();
        // The key is inserted only after a hovering frame, so the slider already has focus when
        // the key is read.
        engine.pressed.insert(KEY_LEFT);
        Frame();
        // Below the minimum the slider shows no lit cells, yet the stored values stay at their
        // lowest: detail 1 with all flags cleared, and sensitivity 0.1.
        EXPECT_EQ(CellsAt(Row(row)), 0) << row;
        Frame();
    }
    EXPECT_EQ(g_config.detailLevel, 1);
    EXPECT_EQ(g_config.detailFlagA + g_config.detailFlagB + g_config.detailFlagC, 0);
    EXPECT_FLOAT_EQ(g_config.mouseSensitivity, 0.1f);
}

TEST_F(OptionsTest, DraggingSetsVolumeAndDetailWithItsFlags) {
    g_config.detailLevel = 1;
    g_config.detailFlagA = g_config.detailFlagB = g_config.detailFlagC = 0;
    engine.mouseDown.insert(0);
    // Cells are 8 wide from kSliderX, so x = 350 + 3 * 8 + 4 falls in cell index 3, which stores
    // 0.3; the +8 keeps y inside the row.
    CursorAt(kSliderX + 3 * 8 + 4, Row(0) + 8);
    Frame();
    EXPECT_FLOAT_EQ(g_config.sfxVolume, 0.3f);
    CursorAt(kSliderX + 4 * 8 + 4, Row(2) + 8);
    Frame();
    // Dragging detail to 4 also applies the flag rule, which sets all three flags from level 3 up.
    EXPECT_EQ(g_config.detailLevel, 4);
    EXPECT_EQ(g_config.detailFlagA, 1);
    EXPECT_EQ(g_config.detailFlagB, 1);
    EXPECT_EQ(g_config.detailFlagC, 1);
}

TEST_F(OptionsTest, DetailLevelSetsTheThreeFlags) {
    struct Case {
        int level;
        uint8_t before, a, b, c;
    } cases[] = {
        {1, 1, 0, 0, 0}, {2, 1, 0, 0, 1}, {2, 0, 0, 0, 0}, {3, 0, 1, 1, 1},
        {5, 0, 1, 1, 1}, {0, 1, 1, 1, 1}, {6, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        g_config.detailLevel = c.level;
        g_config.detailFlagA = g_config.detailFlagB = g_config.detailFlagC = c.before;
        MENU_ApplyDetailLevel();
        EXPECT_EQ(g_config.detailFlagA, c.a) << c.level << "/" << int(c.before);
        EXPECT_EQ(g_config.detailFlagB, c.b) << c.level << "/" << int(c.before);
        EXPECT_EQ(g_config.detailFlagC, c.c) << c.level << "/" << int(c.before);
    }
}

TEST_F(OptionsTest, CheckBoxShowsAndChangesTheInfoTextsSetting) {
    g_config.infoTexts = 1;
    Frame();
    // The box sits at (tx + 8, ty + 135), and the cursor aims 5 pixels into it.
    CursorAt(kTx + 8 + 5, kTy + 135 + 5);
    engine.mouseDown.insert(0);
    Frame();
    EXPECT_EQ(g_config.infoTexts, 0);
    Frame(); // still held: no second flip
    EXPECT_EQ(g_config.infoTexts, 0);
}

TEST_F(OptionsTest, ControlsButtonAndEscapeRequestTheirStates) {
    // The Controls button lies at ty + 155, with its caption drawn 10 lower.
    CursorAt(kTx + 20, kTy + 155 + 15);
    engine.mouseDown.insert(0);
    Frame();
    EXPECT_EQ(g_requestedState, STATE_CONTROLS);

    struct Case {
        bool mod, game;
        int want;
    } cases[] = {
        {true, true, STATE_MOD_RUNNING}, {false, true, STATE_PAUSE_MENU}, {false, false, STATE_MAIN_MENU}};
    for (const Case& c : cases) {
        g_modRunning = c.mod;
        g_gameRunning = c.game;
        g_requestedState = STATE_NONE;
        engine.pressed.insert(KEY_ESCAPE);
        Frame();
        EXPECT_EQ(g_requestedState, c.want) << c.mod << c.game;
    }
    g_modRunning = false;
}

// Each frame the screen names PERK_BLOODY_MESS from the parental lock; under the lock the name
// reads Quick Learner.
TEST_F(OptionsTest, PerkOneFollowsTheParentalLockEveryFrame) {
    PERK_InitTable();
    g_config.parentalLock = 1;
    Frame();
    const std::string locked = g_perks[PERK_BLOODY_MESS].name;
    g_config.parentalLock = 0;
    Frame();
    const std::string normal = g_perks[PERK_BLOODY_MESS].name;
    // The names were copied into strings before the table is freed, so the checks do not read
    // freed memory.
    PERK_FreeTable();
    EXPECT_EQ(locked, "Quick Learner");
    EXPECT_NE(normal, locked);
}

TEST_F(OptionsTest, ResumeGoesBackToTheModeInPlay) {
    // Mode 4 resumes the typo playing state and the other modes resume the normal one; in every
    // case the title sign is unfrozen.
    for (int mode : {4, 1, 3}) {
        g_config.gameMode = mode;
        g_menuPanels[PANEL_TITLE_SIGN]->frozen = 1;
        MENU_GoPlay();
        EXPECT_EQ(g_requestedState, mode == 4 ? STATE_TYPO_PLAYING : STATE_PLAYING) << mode;
        EXPECT_EQ(g_menuPanels[PANEL_TITLE_SIGN]->frozen, 0);
    }
}

} // namespace
