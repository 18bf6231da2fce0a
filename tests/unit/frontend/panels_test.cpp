/*
 * Checks the menu panel records built by MENU_InitPanelRecords, UI_InitElementArrays and
 * UI_LoadMenuElements: hit rectangles, actions and timings, scaling by screen width, mirrored
 * texture coordinates, the swing driven by g_menuClock, input on panels, and the quads
 * MENU_DrawPanel submits. SetUp resets the console and registers the core vars, which the
 * point-filter test sets by name, then builds at width 800. Build can be called again to rebuild
 * every panel at another width. MENU_UpdatePanel poses one panel and handles its input for the
 * current clock. MENU_DrawPanel submits the panel and registers it, so it can take keyboard focus
 * from the next frame.
 */
#include "core/core_vars.h"
#include "frontend/menu_actions.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "unit/frontend/ui_fake.h"

#include <cmath>

namespace {

class PanelsTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        CON_Reset(g_console);
        CON_RegisterCoreVars();
        MENU_ResetStateMachine();
        Build(800);
    }
    // The width is set before the records are built, because the built sizes and positions depend
    // on it, as the width test shows.
    void Build(int width) {
        g_config.screenWidth = width;
        MENU_InitPanelRecords();
        UI_InitElementArrays();
        UI_LoadMenuElements();
    }
    MenuPanel* Slot(int slot) { return g_menuPanels[slot]; }
    // Width taken from the body's first two vertices along x.
    static float BodyWidth(const MenuPanel* p) { return p->body.vertices[1].x - p->body.vertices[0].x; }
};

TEST_F(PanelsTest, HitRectangleComesFromTheLandedBody) {
    const MenuPanel* p = Slot(PANEL_PLAY_ITEM);
    EXPECT_FLOAT_EQ(p->x, -80);
    EXPECT_FLOAT_EQ(p->y, 270 + 37.5f);
    // Body corners (-71, -59) and (439, 3): 510 x 62.
    EXPECT_FLOAT_EQ(p->hitLeft, -80 - 71 + 0.54f * 510);
    EXPECT_FLOAT_EQ(p->hitTop, 307.5f - 59 + 0.28f * 62);
    EXPECT_FLOAT_EQ(p->hitRight, -80 + 439 - 0.05f * 510);
    EXPECT_FLOAT_EQ(p->hitBottom, 307.5f + 3 - 0.10f * 62);
    EXPECT_EQ(p->action, &MENU_GoPlayGame);
    // The item swings between 300 ms and 600 ms on the menu clock.
    EXPECT_EQ(p->startMs, 300);
    EXPECT_EQ(p->landingMs, 600);
    // Caption row 1 of the item texts.
    EXPECT_EQ(p->overlay.texture, g_texItemTexts);
    // The overlay uses row 1 of the eight caption rows (v from 1/8 to 2/8) across the full u
    // range.
    EXPECT_FLOAT_EQ(p->overlay.vertices[0].v, 1 / 8.0f);
    EXPECT_FLOAT_EQ(p->overlay.vertices[2].v, 2 / 8.0f);
    EXPECT_FLOAT_EQ(p->overlay.vertices[2].u, 1);
}

TEST_F(PanelsTest, ResolutionRulesScaleAndPullTheMenusTogether) {
    const float itemWidth = BodyWidth(Slot(PANEL_PLAY_ITEM));
    const float signWidth = BodyWidth(Slot(PANEL_TITLE_SIGN));
    EXPECT_FLOAT_EQ(Slot(PANEL_TITLE_SIGN)->x, 804);
    EXPECT_FLOAT_EQ(Slot(PANEL_TITLE_SIGN)->y, 70) << "the sign is not shifted";

    // At 640 the five items from PANEL_MODS_ITEM are scaled by 0.9, and each next item's vertices
    // move up 11 more, while their y stays at 210 + 60 i. The sign is scaled by 0.8, 10 is added
    // to its left vertex, and its y drops from 70 to 60.
    Build(640);
    for (int i = 0; i < 5; ++i) {
        const MenuPanel* p = Slot(PANEL_MODS_ITEM + i);
        EXPECT_FLOAT_EQ(BodyWidth(p), itemWidth * 0.9f) << i;
        EXPECT_FLOAT_EQ(p->body.vertices[0].y, -59 * 0.9f - 11.0f * i) << i;
        EXPECT_FLOAT_EQ(p->overlay.vertices[0].y, -37 * 0.9f - 11.0f * i) << i;
        EXPECT_FLOAT_EQ(p->y, 210 + 60.0f * i) << "no shift at 640";
    }
    EXPECT_FLOAT_EQ(BodyWidth(Slot(PANEL_TITLE_SIGN)), signWidth * 0.8f);
    EXPECT_FLOAT_EQ(Slot(PANEL_TITLE_SIGN)->body.vertices[0].x, -576.44f * 0.8f + 10);
    EXPECT_FLOAT_EQ(Slot(PANEL_TITLE_SIGN)->y, 60);
    EXPECT_FLOAT_EQ(Slot(PANEL_SCREEN)->x, -85);
    EXPECT_FLOAT_EQ(Slot(PANEL_CONTROLS_RIGHT)->x, 370);
    EXPECT_FLOAT_EQ(Slot(PANEL_CONTROLS_RIGHT)->y, 186);
    EXPECT_FLOAT_EQ(g_levelUpSign.x, 690);
    EXPECT_FLOAT_EQ(BodyWidth(Slot(PANEL_PLAY_BACK)), itemWidth * 0.8f);

    // At 1024 the sign grows by 1.2, while the play item keeps its width but moves 90 down. The
    // side panel stays 350 + 65 from the right edge. The level-up sign sits 50 past the width, as
    // it did at 640.
    Build(1024);
    EXPECT_FLOAT_EQ(BodyWidth(Slot(PANEL_TITLE_SIGN)), signWidth * 1.2f);
    EXPECT_FLOAT_EQ(BodyWidth(Slot(PANEL_PLAY_ITEM)), itemWidth);
    EXPECT_FLOAT_EQ(Slot(PANEL_PLAY_ITEM)->y, 270 + 90);
    EXPECT_FLOAT_EQ(Slot(PANEL_CONTROLS_RIGHT)->y, 200) << "not shifted";
    EXPECT_FLOAT_EQ(Slot(PANEL_SIDE)->x, 1024 - 350 - 65);
    EXPECT_FLOAT_EQ(g_levelUpSign.x, 1074);
}

TEST_F(PanelsTest, MirroredPanelsSwapTheUOfEveryVertexPair) {
    const MenuPanel* right = Slot(PANEL_CONTROLS_RIGHT);
    ASSERT_EQ(right->body.vertexCount, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(right->body.vertices[i].u, g_uiTallPanel.vertices[i ^ 1].u) << i;
    EXPECT_FLOAT_EQ(Slot(PANEL_SCREEN)->body.vertices[0].u, g_uiTallPanel.vertices[0].u)
        << "the original stays";
    // The side panel is a mirrored g_uiPanel, so its first vertex takes the second vertex's u.
    EXPECT_FLOAT_EQ(Slot(PANEL_SIDE)->body.vertices[0].u, g_uiPanel.vertices[1].u);
}

TEST_F(PanelsTest, SwingFollowsTheMenuClockBothWays) {
    MenuPanel* item = Slot(PANEL_PLAY_ITEM); // 300 -> 600 ms
    MenuPanel* sign = Slot(PANEL_TITLE_SIGN);
    item->visible = sign->visible = 1;
    const float pi = 3.14159265f;
    struct Case {
        int clock;
        float itemAngle;
        bool landed;
    } cases[] = {
        {0, pi / 2, false}, {450, pi / 4, false}, {600, 0, true}, {700, 0, true}, {599, 0.0052f, false}};
    for (const Case& c : cases) {
        g_menuClock = c.clock;
        MENU_UpdatePanel(item);
        MENU_UpdatePanel(sign);
        EXPECT_NEAR(std::asin(item->rotation[2]), c.itemAngle, 1e-3) << c.clock;
        EXPECT_EQ(item->landed, c.landed) << c.clock;
        EXPECT_LE(sign->rotation[2], 0.0f) << "the sign turns the other way";
    }
    MenuPanel* slide = Slot(PANEL_OPTIONS); // mode 1, 0 -> 300 ms
    slide->visible = 1;
    g_menuClock = 150;
    MENU_UpdatePanel(slide);
    // Slide-mode panels move instead of turning: at 150 of 300 ms the options panel is offset left
    // by half its width.
    EXPECT_FLOAT_EQ(slide->swingOffsetX, -0.5f * BodyWidth(slide));
    MenuPanel* side = Slot(PANEL_SIDE);
    side->visible = 1;
    MENU_UpdatePanel(side);
    EXPECT_FLOAT_EQ(side->swingOffsetX, 0.5f * BodyWidth(side)) << "mirrored panels slide in from the right";

    g_menuClock = 600;
    MENU_UpdatePanel(item);
    // The item lands at 600 first; once it is frozen, rewinding the clock to 0 leaves it landed.
    item->frozen = 1;
    g_menuClock = 0;
    MENU_UpdatePanel(item);
    EXPECT_TRUE(item->landed) << "frozen: keeps its pose";
}

TEST_F(PanelsTest, ClickRunsTheActionWhileSwingingButEnterWaitsForTheLanding) {
    MenuPanel* item = Slot(PANEL_PLAY_ITEM);
    item->visible = 1;
    // The cursor aims at the centre of the hit rectangle, so the hover does not depend on its
    // edges.
    CursorAt((item->hitLeft + item->hitRight) / 2, (item->hitTop + item->hitBottom) / 2);
    g_menuClock = 400;
    engine.mouseDown.insert(0);
    NextFrame();
    MENU_UpdatePanel(item);
    EXPECT_EQ(g_requestedState, STATE_PLAY_MENU);
    EXPECT_TRUE(item->hovered);
    EXPECT_EQ(item->glow, 6 * 16);

    g_requestedState = STATE_NONE;
    engine.mouseDown.clear();
    // The cursor is moved off and the button released, so only the Return key can trigger the
    // action that follows.
    CursorAt(-1000, -1000);
    NextFrame();
    MENU_UpdatePanel(item);
    MENU_DrawPanel(item); // registers: focused from the next frame
    engine.pressed.insert(KEY_RETURN);
    NextFrame();
    MENU_UpdatePanel(item);
    MENU_DrawPanel(item);
    EXPECT_EQ(g_requestedState, STATE_NONE) << "still swinging";
    g_menuClock = 600;
    engine.pressed.insert(KEY_RETURN);
    NextFrame();
    MENU_UpdatePanel(item);
    MENU_DrawPanel(item);
    EXPECT_EQ(g_requestedState, STATE_PLAY_MENU);
}

TEST_F(PanelsTest, DrawingShadowsStripsAndTheLandedGlow) {
    MenuPanel* screen = Slot(PANEL_SCREEN); // tall, slide mode
    screen->visible = 1;
    g_menuClock = 300;
    MENU_UpdatePanel(screen);
    // detailFlagA enables the shadow: a grey, coloured, unrotated copy 7 pixels to the right,
    // submitted before the body.
    g_config.detailFlagA = 1;
    MENU_DrawPanel(screen);
    ASSERT_EQ(engine.submits.size(), 6u) << "shadow and body, three quads each";
    EXPECT_TRUE(engine.submits[0].coloured);
    EXPECT_EQ(engine.submits[0].colour, 0x44444444u);
    EXPECT_FLOAT_EQ(engine.submits[0].offset[0], screen->x + 7);
    EXPECT_FALSE(engine.submits[0].rotated);
    EXPECT_EQ(engine.submits[2].vertices[0].y, screen->body.vertices[4].y)
        << "the third quad starts at vertex 4";
    EXPECT_FALSE(engine.submits[3].coloured);
    EXPECT_FLOAT_EQ(engine.submits[3].offset[0], screen->x);

    g_config.detailFlagA = 0;
    MenuPanel* item = Slot(PANEL_QUIT_ITEM);
    item->visible = 1;
    // At 900 ms the quit item counts as landed, which the extra additive caption submit confirms.
    g_menuClock = 900;
    MENU_UpdatePanel(item);
    item->glow = 500;
    NextFrame();
    MENU_DrawPanel(item);
    // Body, caption, and the caption again additively once landed.
    ASSERT_EQ(engine.submits.size(), 3u);
    EXPECT_TRUE(engine.submits[0].rotated);
    EXPECT_EQ(engine.submits[1].texture, g_texItemTexts);
    // The caption alpha rises from 100 toward 255 with glow out of 1000: glow 500 gives 100 +
    // 77500 / 1000 = 177 in integer arithmetic.
    EXPECT_EQ(engine.submits[1].vertices[0].diffuse >> 24, 100u + 500 * 155 / 1000);
    EXPECT_EQ(engine.submits[2].texture, g_texItemTexts);
    // With the point-filter var unset the draw leaves the filter at 2; the next test gets 1 by
    // setting the var.
    EXPECT_EQ(engine.config[ECFG_TEXTURE_FILTER].x.i, 2);
}

TEST_F(PanelsTest, PointFilterSettingAppliesToPanelArt) {
    MenuPanel* item = Slot(PANEL_QUIT_ITEM);
    item->visible = 1;
    CON_SetVar(g_console, "cv_uiPointFilterPanels", "1");
    MENU_DrawPanel(item);
    ASSERT_FALSE(engine.configLog.empty());
    EXPECT_EQ(engine.configLog.front().first, ECFG_TEXTURE_FILTER);
    EXPECT_EQ(engine.configLog.front().second.x.i, 1);
    CON_SetVar(g_console, "cv_uiPointFilterPanels", "0");
    // The log is emptied so that only this draw's config changes are seen.
    engine.ClearFrame();
    MENU_DrawPanel(item);
    EXPECT_NE(engine.configLog.front().first, ECFG_TEXTURE_FILTER);
}

} // namespace
