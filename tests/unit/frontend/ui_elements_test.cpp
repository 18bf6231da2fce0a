/*
 * Checks the shared UI drawing helpers against the scripted engine: the quad vertex rule for
 * textured elements, loading the menu element textures with console logging, the ordinal and
 * minutes:seconds formatters, and the HUD clock, aim cursor and menu cursor draws. SetUp resets
 * the console and registers its core variables before building the panel records and element
 * arrays, so cv_silentloads and cv_aimEnhancementFade exist for the tests to set. Results come
 * from what the fake recorded (loads, textures, quads, rotations) and from the console log.
 */
#include "core/core_vars.h"
#include "frontend/ui_elements.h"
#include "unit/frontend/ui_fake.h"

#include <cmath>
#include <string>

namespace {

class UiElementsTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        CON_Reset(g_console);
        CON_RegisterCoreVars();
        g_config.screenWidth = 800;
        MENU_InitPanelRecords();
        UI_InitElementArrays();
    }
    // Scans every log slot for an exact match, trailing newline included; null entries are
    // skipped.
    bool Logged(const std::string& line) {
        for (int i = 0; i < CON_LOG_MAX; ++i) {
            const char* e = CON_GetLogEntry(g_console, i);
            if (e && line == e) return true;
        }
        return false;
    }
};

TEST_F(UiElementsTest, QuadRuleInsetsCornersAndTexels) {
    UiElement e{};
    e.vertexCount = 4;
    e.texture = 9;
    const float off[2] = {10, 20};
    // A 64x32 quad at offset (10, 20) is inset one pixel on each side: x runs 11 to 73 (10 + 64 -
    // 1), y 21 to 51, u 1/64 to 63/64 and v 1/32 to 31/32.
    UI_InitElementQuad(&e, 64, 32, off);
    const float xy[4][2] = {{11, 21}, {73, 21}, {73, 51}, {11, 51}};
    const float uv[4][2] = {
        {1 / 64.f, 1 / 32.f}, {63 / 64.f, 1 / 32.f}, {63 / 64.f, 31 / 32.f}, {1 / 64.f, 31 / 32.f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(e.vertices[i].x, xy[i][0]);
        EXPECT_FLOAT_EQ(e.vertices[i].y, xy[i][1]);
        EXPECT_FLOAT_EQ(e.vertices[i].u, uv[i][0]);
        EXPECT_FLOAT_EQ(e.vertices[i].v, uv[i][1]);
        EXPECT_EQ(e.vertices[i].diffuse, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(e.vertices[i].z, 0.5f);
        EXPECT_FLOAT_EQ(e.vertices[i].rhw, 1.0f);
    }
    EXPECT_EQ(e.texture, 9);
}

TEST_F(UiElementsTest, MenuTemplatesLoadByStemAndBuildTheTallPanels) {
    // With cv_silentloads at 0, successful loads are logged too.
    CON_SetVar(g_console, "cv_silentloads", "0");
    UI_LoadMenuElements();
    // The second load is the menu item, named by its stem and read from the stem plus .jaz.
    EXPECT_EQ(engine.loads[1], "ui\\ui_menuItem <- ui\\ui_menuItem.jaz");
    EXPECT_EQ(g_uiItem.texture, engine.textures["ui\\ui_menuItem"]);
    EXPECT_TRUE(Logged("Loading uiElement ui\\ui_menuItem\n"));
    EXPECT_FLOAT_EQ(g_uiItem.vertices[0].x, -71);
    EXPECT_FLOAT_EQ(g_uiSign.vertices[2].x, 573.44f - 1 - 577.44f);

    // Rows are x, y and v of the tall panel's eight vertices; u alternates between 1/512 and
    // 511/512, the same one-texel inset as the quad rule.
    const float tall[8][3] = {{-63, -81, 1 / 256.f},   {447, -81, 1 / 256.f},   {447, 57, 130 / 256.f},
                              {-63, 57, 130 / 256.f},  {-63, 181, 150 / 256.f}, {447, 181, 150 / 256.f},
                              {447, 297, 255 / 256.f}, {-63, 297, 255 / 256.f}};
    EXPECT_EQ(g_uiTallPanel.vertexCount, 8);
    EXPECT_EQ(g_uiTallPanel.texture, g_uiPanel.texture);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(g_uiTallPanel.vertices[i].x, tall[i][0]) << i;
        EXPECT_FLOAT_EQ(g_uiTallPanel.vertices[i].y, tall[i][1]) << i;
        EXPECT_FLOAT_EQ(g_uiTallPanel.vertices[i].v, tall[i][2]) << i;
        EXPECT_FLOAT_EQ(g_uiTallPanel.vertices[i].u,
                        i == 0 || i == 3 || i == 4 || i == 7 ? 1 / 512.f : 511 / 512.f);
        // The short tall panel shares the top four vertices and lies 100 px higher in its lower
        // four.
        EXPECT_FLOAT_EQ(g_uiShortTallPanel.vertices[i].y, i < 4 ? tall[i][1] : tall[i][1] - 100) << i;
    }
}

TEST_F(UiElementsTest, AFailedElementLoadIsLoggedEvenWhenSilent) {
    // Silent loads: the failed load still logs its ! FAILED line, the successful one logs nothing,
    // and the title sign panel's body keeps texture -1.
    CON_SetVar(g_console, "cv_silentloads", "1");
    engine.missing.insert("ui\\ui_signVelkar.jaz");
    UI_LoadMenuElements();
    EXPECT_EQ(g_uiSign.texture, -1);
    EXPECT_TRUE(Logged("! FAILED Loading uiElement ui\\ui_signVelkar\n"));
    EXPECT_FALSE(Logged("Loading uiElement ui\\ui_menuItem\n"));
    EXPECT_EQ(g_menuPanels[PANEL_TITLE_SIGN]->body.texture, -1) << "not drawn";
}

TEST_F(UiElementsTest, Formatters) {
    // The th of 11 and 13 does not carry to 111 and 112, which take the suffix of their last
    // digit.
    const std::pair<int, const char*> ordinals[] = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},   {13, "13th"},
        {20, "20th"}, {21, "21st"}, {22, "22nd"}, {111, "111st"}, {112, "112nd"}, {0, "0th"}};
    for (const auto& [n, text] : ordinals)
        EXPECT_STREQ(UI_FormatOrdinal(n), text) << n;
    const std::pair<int, const char*> times[] = {
        {0, "0:00"}, {65, "1:05"}, {600, "10:00"}, {59, "0:59"}, {70, "1:10"}};
    for (const auto& [s, text] : times)
        EXPECT_STREQ(UI_FormatMinSec(s), text) << s;
}

TEST_F(UiElementsTest, ClockHandTicksOncePerWholeSecond) {
    // Draws the clock alone and returns the frame's last rotation, read as the hand angle.
    auto handAngle = [&](int ms) {
        engine.ClearFrame();
        HUD_DrawClock(0, 0, ms, 1);
        return engine.rotations.back();
    };
    EXPECT_FLOAT_EQ(handAngle(59000), handAngle(59999));
    // The hand steps 0.10472 rad per whole second, so 15 s gives 15 steps, 999 ms gives 0, and
    // 59000-59999 ms share one angle.
    EXPECT_NEAR(handAngle(15000), 15 * 0.10472f, 1e-5);
    EXPECT_FLOAT_EQ(handAngle(999), 0);
}

TEST_F(UiElementsTest, AimFadeIsClampedAndStoredBack) {
    // A fade of 3 is drawn as 1 and written back to the variable as 1; -2 is written back as 0.
    CON_SetVar(g_console, "cv_aimEnhancementFade", "3");
    const float p[2] = {100, 100};
    HUD_DrawAimCursor(p);
    EXPECT_FLOAT_EQ(cv_aimEnhancementFade->number, 1.0f);
    ASSERT_EQ(engine.quads.size(), 2u);
    // The first quad starts at x 68, 32 px left of the point at 100.
    EXPECT_FLOAT_EQ(engine.quads[0].x, 68);
    EXPECT_FLOAT_EQ(engine.quads[1].rgba[3], 1.0f);
    CON_SetVar(g_console, "cv_aimEnhancementFade", "-2");
    HUD_DrawAimCursor(p);
    EXPECT_FLOAT_EQ(cv_aimEnhancementFade->number, 0.0f);
}

TEST_F(UiElementsTest, MenuCursorGlowPulsesBetweenItsBounds) {
    // Half a second per frame over 20 frames covers many steps of the pulse; the first quad's
    // alpha must stay in 0.64-0.96 while the fifth stays 32 wide and opaque.
    g_frameDt = 0.5f;
    for (int i = 0; i < 20; ++i) {
        engine.ClearFrame();
        UI_DrawMenuCursor();
        ASSERT_EQ(engine.quads.size(), 5u);
        EXPECT_GE(engine.quads[0].rgba[3], 0.64f - 1e-6f);
        EXPECT_LE(engine.quads[0].rgba[3], 0.96f + 1e-6f);
        EXPECT_FLOAT_EQ(engine.quads[4].w, 32);
        EXPECT_FLOAT_EQ(engine.quads[4].rgba[3], 1);
    }
}

} // namespace
