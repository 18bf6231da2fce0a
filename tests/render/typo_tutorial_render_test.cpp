// The typing mode's words and typing box, and the tutorial's text boxes with
// their buttons, drawn by the program's own code on the real OpenGL device
// with the game folder's data set. Each picture is checked where the layout
// puts something and where it leaves the background bare; set
// TORVASH_KEEP_SHOTS=DIR to keep the pictures for a look.
#include <gtest/gtest.h>

#include "support/bmp_read.h"
#include "support/screen_shot.h"
#include "support/game_window_test.h"

#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/textures.h"
#include "frontend/tutorial_screen.h"
#include "frontend/widgets.h"
#include "game/creature.h"
#include "game/tutorial_stages.h"
#include "game/typo.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class TypoTutorialRenderTest : public testsupport::GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        GFX_LoadTextureAs("DRUSK_Font2", "load\\smallWhite.tga");
        GFX_LoadTexture("ui\\ui_indPanel.jaz");
        GFX_LoadTextureAs("ui_buttonSm", "ui\\ui_button_82x32.jaz");
        GFX_LoadTextureAs("ui_buttonMd", "ui\\ui_button_145x32.jaz");
        UI_ResetWidgets();
        CREATURE_InitTables();
        TYPO_ResetState();
        TUT_ResetState();
        TUT_ResetButtons();
        g_cameraX = g_cameraY = 0;
        g_frameMs = 16;
        g_timeSeconds = 1.0f;
        g_cursorX = g_cursorY = -1000;
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        CREATURE_InitTables();
    }

    // True when the rectangle holds a pixel other than the background.
    static bool Drawn(const testsupport::BmpPixels& p, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (At(p, x, y) != kBackground) return true;
        return false;
    }
    // Pixels brighter than the background in the rectangle (text and outlines).
    static int Bright(const testsupport::BmpPixels& p, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                uint32_t c = At(p, x, y);
                if (((c >> 16) & 0xFF) > 0x90 && ((c >> 8) & 0xFF) > 0x90 && (c & 0xFF) > 0x90) ++n;
            }
        return n;
    }
};

void DrawTypingFrame() {
    const char* words[] = {"lamb", "thequickfox", "Dr.Who"};
    const float xs[] = {150, 400, 650};
    for (int i = 0; i < 3; ++i) {
        Actor& a = g_creatures[i];
        a.active = 1;
        a.lifePhase = i == 2 ? -5.0f : 16.0f; // the last one a fading corpse
        a.pos[0] = xs[i];
        a.pos[1] = 250;
        std::strcpy(g_typoWords[i], words[i]);
    }
    std::strcpy(g_typoLine, "thequ");
    g_typoLineLength = 5;
    g_engine->BeginBatch();
    TYPO_DrawWords();
    g_engine->EndBatch();
    TYPO_DrawTypingBox();
}

TEST_F(TypoTutorialRenderTest, TypingModeWordsAndTypingBox) {
    testsupport::BmpPixels p = Shot("typo_frame", &DrawTypingFrame);
    // Words on dark plates 50 px above each creature.
    EXPECT_GT(Bright(p, 130, 200, 170, 215), 10);
    EXPECT_GT(Bright(p, 360, 200, 440, 215), 20);
    // The corpse's word is half faded: drawn, but with no full-white pixel.
    EXPECT_TRUE(Drawn(p, 630, 200, 670, 215));
    EXPECT_LT(Bright(p, 630, 200, 670, 215), Bright(p, 130, 200, 170, 215));
    // Nothing around the creatures themselves (the world is not drawn here).
    EXPECT_FALSE(Drawn(p, 100, 260, 700, 400));
    // The panel at the bottom left with ">thequ" and the cursor on it.
    EXPECT_TRUE(Drawn(p, 2, kHeight - 140, 170, kHeight - 100));
    EXPECT_GT(Bright(p, 6, kHeight - 127, 60, kHeight - 115), 10);
    EXPECT_FALSE(Drawn(p, 200, kHeight - 140, 790, kHeight - 80));
}

void DrawLastStage() {
    g_tutorialStage = 8;
    g_tutorialTransitionMs = -1;
    g_tutorialClockMs = 40000;
    TUT_DrawMessage(g_tutorialStageTexts[8], 1.0f, true);
}

TEST_F(TypoTutorialRenderTest, TutorialLastStageWithButtons) {
    testsupport::BmpPixels p = Shot("tutorial_last_stage", &DrawLastStage);
    const int tw = g_engine->MeasureTextSmall(g_tutorialStageTexts[8]);
    const int x0 = kWidth / 2 - tw / 2 - 20;
    // The box: dark fill with a light outline, the text inside, two buttons below it.
    EXPECT_GT(Bright(p, x0, 64, x0 + tw + 40, 65), tw / 2) << "top edge of the outline";
    EXPECT_GT(Bright(p, x0 + 20, 68, x0 + 20 + tw, 82), 30) << "the text";
    EXPECT_TRUE(Drawn(p, x0 + 40, 95, x0 + 160, 115)) << "Play a game";
    EXPECT_TRUE(Drawn(p, x0 + 200, 95, x0 + 320, 115)) << "Repeat tutorial";
    EXPECT_FALSE(Drawn(p, 0, 0, kWidth - 1, 60));
    EXPECT_FALSE(Drawn(p, 0, 140, kWidth - 1, kHeight - 1));
}

void DrawHintStage() {
    g_tutorialClockMs = 3000;
    TUT_DrawMessage(g_tutorialStageTexts[3], 1.0f, false);
}

TEST_F(TypoTutorialRenderTest, TutorialStageTextWithSkipButton) {
    testsupport::BmpPixels p = Shot("tutorial_stage3", &DrawHintStage);
    // Two lines of text in a box 38 px high, and Skip at the bottom left.
    EXPECT_GT(Bright(p, 100, 84, 700, 98), 30) << "the second line";
    EXPECT_TRUE(Drawn(p, 20, kHeight - 45, 80, kHeight - 25)) << "Skip tutorial";
    EXPECT_FALSE(Drawn(p, 0, 110, kWidth - 1, kHeight - 60));
}

} // namespace
