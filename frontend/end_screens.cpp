/*
 * Runs the two end-of-run screens, game over and quest failed, each drawn over the world every
 * frame. Both begin with FrameStart and, on the entry frame (phase -1), rank the finished run
 * against the reloaded score table. Game over asks for a name when the run places in the top 100
 * (phase 0), saves it, and then shows its buttons (phase 1); a lower place goes straight to the
 * buttons. Quest failed shows a message chosen by the failure streak, plus three buttons. Reset
 * builds the static button and field records at static initialisation and again in END_ResetState.
 */
#include "frontend/end_screens.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "core/snd_sound.h"
#include "formats/game_mode.h"
#include "frontend/extras_screen.h"
#include "frontend/high_scores.h"
#include "frontend/panels.h"
#include "frontend/perk_screen.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "frontend/widgets.h"
#include "game/world_draw.h"

#include <algorithm>
#include <cstring>

namespace {

// Places are 0-based here, so a place below 100 is a top-100 entry, and the card shows place + 1.
constexpr int kTopPlaces = 100;
constexpr int kNameBuffer = 36;

struct GameOverScreen {
    UiButton ok, playAgain, highScores, mainMenu;
    char name[kNameBuffer];
    UiTextField field;
    int place;
};

struct QuestFailedScreen {
    UiButton playAgain, playAnother, mainMenu;
    int place;
};

GameOverScreen s_over;
QuestFailedScreen s_failed;

UiButton NewButton(const char* label) {
    return UiButton{label, 0, 0, 1, 0, 0, 1.0f, 0};
}

void Reset() {
    s_over = {};
    s_over.ok = NewButton("Ok");
    s_over.playAgain = NewButton("Play Again");
    s_over.highScores = NewButton("High scores");
    s_over.mainMenu = NewButton("Main Menu");
    s_over.field = {s_over.name, 0, END_NAME_CAPACITY, 166};
    s_failed = {};
    s_failed.playAgain = NewButton("Play Again");
    s_failed.playAnother = NewButton("Play Another");
    s_failed.mainMenu = NewButton("Main Menu");
}

// Runs Reset during static initialisation, before either screen draws.
const bool kConstructed = (Reset(), true);

void MenuTextColour(float alpha) {
    g_engine->SetColor(0.584314f, 0.686275f, 0.776471f, alpha);
}

bool Button(float x, float y, UiButton* button) {
    const float pos[2] = {x, y};
    return UI_Button(pos, button);
}

void Card(float x, float y, int place) {
    float pen[2] = {x, y};
    MENU_ScoreCard(pen, &g_currentScore, 1.0f, place + 1);
}

// What both screens do first: back from the high scores to the buttons, the
// Varnok tune, the world, the transition and the level-up sign under the
// reaper banner; gives the pen origin (X0, Y0).
void FrameStart(int state, int panel, float* X0, float* Y0) {
    g_reflexBoostTimer = 0.0f;
    if (state == STATE_GAME_OVER && g_stateSettled && g_scoresFromEndScreen) {
        // Back from the high scores: the buttons, not the name entry again.
        g_scoresFromEndScreen = false;
        g_screenPhase = 1;
    }
    // The tune starts only when the state is current, settled and has no pending change, and is
    // not restarted while it already plays.
    if (g_gameState == state && g_requestedState == STATE_NONE && g_stateSettled &&
        !SFX_TuneIsActive(tune_varnok))
        SFX_PlayTune(tune_varnok);
    GAME_DrawWorld();
    MENU_UpdateStateTransition();
    PERK_DrawLevelUpPrompt();
    float px, py;
    EXTRAS_PanelOrigin(panel, &px, &py);
    *X0 = px + 214;
    *Y0 = py + 40;
    g_engine->SetColor(1, 1, 1, 1);
    UI_DrawTexturedRect(static_cast<int>(*X0 - 2), static_cast<int>(*Y0), 256, 64, g_texReaper);
}

// The first frame: the place in the reloaded table, and no key or press held
// from play reaches the name field or the buttons.
int FirstFrame() {
    // The table is reloaded before ranking, so the place is taken against the scores as saved.
    SCORE_Reload();
    const int place = SCORE_RankOfCurrent();
    g_currentScore.gameMode = static_cast<uint8_t>(g_config.gameMode);
    UI_HoldPressFromPlay(); // before the flush, which reads a fire key up
    UI_HoldKeysFromPlay();  // before the flush, which reads every key up
    CON_DropKeyboardInput();
    g_engine->IsKeyPressedRepeat(KEY_RETURN);
    return place;
}

// Stops at length or at the first zero. An empty name counts as blank, so it is refused just like
// one made of spaces.
bool OnlyBlanks(const char* text, int length) {
    for (int i = 0; i < length && text[i]; ++i)
        if (text[i] != ' ') return false;
    return true;
}

void NameEntry(float X0, float Y0) {
    GameOverScreen& s = s_over;
    MenuTextColour(1.0f);
    g_engine->DrawTextSmallF(X0 + 50, Y0 + 84, "State your name, trooper!");
    MenuTextColour(0.7f);
    Button(X0 + 178, Y0 + 116, &s.ok);
    const float fieldPos[2] = {X0 + 8, Y0 + 124};
    s.field.width = 166;
    const bool entered = UI_TextField(fieldPos, &s.field);
    if (entered || s.ok.clicked) {
        // At most END_NAME_CAPACITY - 1 characters are kept, whatever length the field reports.
        const int length = std::clamp(s.field.length, 0, END_NAME_CAPACITY - 1);
        // A blank name plays the shock sound and clears the Ok click. The field keeps its text,
        // and the phase stays at name entry.
        if (OnlyBlanks(s.name, length)) {
            SFX_PlaySample(sfx_shock_hit_01, 1.0f);
            s.ok.clicked = 0;
        } else {
            g_screenPhase = 1;
            SFX_PlaySample(sfx_ui_typeEnter, 1.0f);
            // The zero fill means the saved name is terminated and carries nothing from the
            // previous name. The table is reloaded right after the save.
            std::memset(g_currentScore.name, 0, sizeof(g_currentScore.name));
            std::memcpy(g_currentScore.name, s.name, static_cast<size_t>(length));
            g_playerNameLength = length;
            SCORE_SaveCurrent();
            SCORE_Reload();
        }
    }
    MenuTextColour(0.7f);
    // Only top places get a card here; phase 0 is entered only for them anyway.
    if (s.place < kTopPlaces) Card(X0 + 24, Y0 + 200, s.place);
}

void GameOverButtons(float X0, float Y0) {
    GameOverScreen& s = s_over;
    // Places outside the top 100 get the too-low notice, with the card and buttons 4 px lower.
    const bool top = s.place < kTopPlaces;
    if (!top) {
        g_engine->SetColor(1, 1, 1, 0.7f);
        g_engine->DrawTextSmallF(X0 + 38, Y0 + 62, "Score too low for top%d.", kTopPlaces);
        Card(X0 + 30, Y0 + 84, s.place);
    } else {
        Card(X0 + 30, Y0 + 80, s.place);
    }
    const float x = X0 + 52, yb = Y0 + (top ? 210.0f : 214.0f);
    if (Button(x, yb, &s.playAgain)) {
        MENU_RequestState(g_config.gameMode == GAME_MODE_TYPO ? STATE_TYPO_PLAYING : STATE_PLAYING);
        SFX_MuteGameTunes();
    }
    if (Button(x, yb + 32, &s.highScores)) {
        // Records where the high-scores screen should open and flags the return, so that
        // FrameStart skips the name entry when the player comes back.
        g_highScoreReturn = {g_config.gameMode, g_questTier, g_questNumber, g_config.hardcore};
        g_scoresFromEndScreen = true;
        MENU_RequestState(STATE_HIGH_SCORES);
    }
    if (Button(x, yb + 64, &s.mainMenu)) END_ToMainMenu();
}

const char* FailureMessage(int streak) {
    static const char* const kMessages[] = {
        "Quest failed, try again.",     "You didn't make it, do try again.",
        "Third time no good.",          "No luck this time, have another go?",
        "Persistence will be rewared.", "Try one more time?",
    };
    // Out-of-range streaks fall back to the first message: six or more, or a negative value.
    if (streak < 0 || streak >= static_cast<int>(sizeof(kMessages) / sizeof(kMessages[0])))
        return kMessages[0];
    return kMessages[streak];
}

} // namespace

// The title sign is unfrozen only if that panel exists.
void END_ToMainMenu() {
    SFX_MuteGameTunes();
    SFX_PlayTune(tune_theme);
    MENU_RequestState(STATE_MAIN_MENU);
    if (g_menuPanels[PANEL_TITLE_SIGN]) g_menuPanels[PANEL_TITLE_SIGN]->frozen = 0;
}

void GAME_GameOverFrame() {
    (void)kConstructed;
    float X0, Y0;
    FrameStart(STATE_GAME_OVER, PANEL_GAME_OVER, &X0, &Y0);
    GameOverScreen& s = s_over;
    // Phase -1 marks the entry frame. Places from 100 on skip the name entry.
    if (g_screenPhase == -1) {
        s.place = FirstFrame();
        if (s.place >= kTopPlaces) {
            g_screenPhase = 1;
        } else {
            g_screenPhase = 0;
            s.field.capacity = END_NAME_CAPACITY;
            // The field holds at most its capacity, whatever the record's name.
            const size_t n = strnlen(g_currentScore.name, END_NAME_CAPACITY - 1);
            std::memset(s.name, 0, sizeof(s.name));
            std::memcpy(s.name, g_currentScore.name, n);
            s.field.length = static_cast<int32_t>(n);
        }
    }
    if (g_screenPhase == 0) {
        NameEntry(X0, Y0);
    } else if (g_screenPhase == 1) {
        GameOverButtons(X0, Y0);
    }
    UI_DrawMenuCursor();
}

void GAME_QuestFailedFrame() {
    (void)kConstructed;
    float X0, Y0;
    FrameStart(STATE_QUEST_FAILED, PANEL_RESULTS, &X0, &Y0);
    QuestFailedScreen& s = s_failed;
    if (g_screenPhase == -1) {
        s.place = FirstFrame();
        g_screenPhase = 0;
    }
    if (g_screenPhase == 0) {
        g_engine->SetColor(1, 1, 1, 0.7f);
        g_engine->DrawTextSmall(X0 + 30, Y0 + 86, FailureMessage(g_questFailStreak));
        Card(X0 + 40, Y0 + 112, s.place);
        const float x = X0 + 52;
        if (Button(x, Y0 + 200, &s.playAgain)) {
            // Play Again counts one more failure, which picks the next message; the other two
            // buttons reset the streak to 0.
            ++g_questFailStreak;
            MENU_RequestState(STATE_PLAYING);
            SFX_MuteGameTunes();
            g_gameRunning = false;
        }
        if (Button(x, Y0 + 232, &s.playAnother)) {
            g_questFailStreak = 0;
            MENU_RequestState(STATE_QUEST_SELECT);
            if (g_menuPanels[PANEL_TITLE_SIGN]) g_menuPanels[PANEL_TITLE_SIGN]->frozen = 0;
            SFX_MuteGameTunes();
            SFX_PlayTune(tune_theme);
        }
        if (Button(x, Y0 + 264, &s.mainMenu)) {
            g_questFailStreak = 0;
            END_ToMainMenu();
        }
    }
    UI_DrawMenuCursor();
}

// Restores the button labels and empties the name, the places and the field length.
void END_ResetState() {
    Reset();
}
