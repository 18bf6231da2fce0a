// The tutorial's frame: its stage and hint boxes between the steps of the
// script, and the buttons that leave or repeat it.
#include "frontend/tutorial_screen.h"

#include "core/console.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/settings.h"
#include "frontend/panels.h"
#include "game/tutorial_stages.h"

#include <cstring>

UiButton g_tutorialPlayButton;
UiButton g_tutorialRepeatButton;

namespace {
// False until the first message is drawn. The buttons' fields are set once then, and
// TUT_ResetButtons clears this flag so they are set again.
bool s_buttonsReady = false;

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

void SetUpButton(UiButton& b) {
    b.enabled = 1;
    b.forceSmall = 0;
    b.alpha = 1;
    b.glow = 0;
    b.flash = 0;
    b.hovered = 0;
    b.clicked = 0;
}

// "Play a game" or "Skip tutorial": the game ends and the play-game menu comes.
void Leave() {
    if (g_menuPanels[PANEL_TITLE_SIGN]) g_menuPanels[PANEL_TITLE_SIGN]->frozen = 0;
    MENU_RequestState(STATE_PLAY_MENU);
    // Clearing g_gameRunning makes the next entry into play start a new game instead of resuming
    // the tutorial.
    g_gameRunning = false;
    CON_DropKeyboardInput();
    g_tutorialTransitionMs = -1000;
}
} // namespace

void TUT_ResetButtons() {
    g_tutorialPlayButton = UiButton{};
    g_tutorialRepeatButton = UiButton{};
    s_buttonsReady = false;
}

void TUT_DrawMessage(const char* text, float a, bool withButtons) {
    const float tw = static_cast<float>(g_engine->MeasureTextSmall(text));
    // Height is in rows of 16 pixels: 4 with buttons, 2 when the text has a newline, else 1. A
    // one-line box is 16 + 6 = 22 pixels high.
    const int lines = withButtons ? 4 : (std::strchr(text, '\n') ? 2 : 1);
    // The box is centred, with 20 pixels of margin on each side, truncated to a whole pixel. A
    // screen 800 wide and text 200 wide give x0 = 400 - 100 - 20 = 280 and a box 240 wide.
    const float x0 =
        static_cast<float>(static_cast<int>(static_cast<float>(g_config.screenWidth / 2) - 0.5f * tw - 20));
    const float pos[2] = {x0, 64};
    const float w = tw + 40, h = static_cast<float>(16 * lines + 6);
    const float fill[4] = {0, 0, 0, 0.8f * a};
    g_engine->FillRect(pos, w, h, fill);
    g_engine->SetColor(1, 1, 1, a);
    g_engine->DrawRectOutline(pos, w, h);
    g_engine->DrawTextSmallF(x0 + 20, 68, "%s", text);

    if (!s_buttonsReady) {
        SetUpButton(g_tutorialPlayButton);
        SetUpButton(g_tutorialRepeatButton);
        s_buttonsReady = true;
    }
    // Labels are set on every call because the play button's label changes between the stage box
    // and the hint box.
    g_tutorialRepeatButton.label = "Repeat tutorial";
    g_tutorialPlayButton.label = "Play a game";
    bool repeat = false;
    bool play;
    if (withButtons) {
        g_tutorialPlayButton.alpha = a;
        g_tutorialRepeatButton.alpha = a;
        const float playPos[2] = {x0 + 32, 90};
        const float repeatPos[2] = {x0 + 192, 90};
        play = UI_Button(playPos, &g_tutorialPlayButton);
        repeat = UI_Button(repeatPos, &g_tutorialRepeatButton);
    } else {
        g_tutorialPlayButton.label = "Skip tutorial";
        // The Skip button fades in during the tutorial clock's second second: 1000 ms gives alpha
        // 0, 1500 ms gives 0.5, and 2000 ms or more gives 1.
        g_tutorialPlayButton.alpha = Clamp01(static_cast<float>(g_tutorialClockMs - 1000) * 0.001f);
        const float skipPos[2] = {10, static_cast<float>(g_config.screenHeight - 50)};
        play = UI_Button(skipPos, &g_tutorialPlayButton);
    }
    // Both buttons are drawn before either acts, so a click on one is handled in the same call.
    if (play) Leave();
    if (repeat) TUT_Repeat();
}

void TUT_Update() {
    // When TUT_AdvanceClocks returns false, nothing is drawn or checked this frame.
    if (!TUT_AdvanceClocks()) return;
    g_engine->SetColor(1, 1, 1, 1);
    const float a = TUT_StageTextAlpha();
    // Only at stage 8 does the stage box carry the Play and Repeat buttons; every other stage
    // shows the Skip button instead.
    if (const char* text = TUT_StageText()) TUT_DrawMessage(text, a, g_tutorialStage == 8);
    TUT_CheckHint();
    TUT_UpdateHintFade();
    if (const char* hint = TUT_HintText())
        TUT_DrawMessage(hint, static_cast<float>(g_tutorialHintFadeMs) * 0.001f, false);
    TUT_CheckGoal();
}
