/*
 * Draws the play-game panel's content: one button per game mode, a players drop-down and a hover
 * hint for each mode, then starts the chosen mode. A Column places the buttons, advancing a fixed
 * step per row. Each Row records whether its button was drawn and clicked, so the mode actions run
 * only after all drawing is done. Which rows appear depends on saved play counts, completed quests
 * and the player count in the settings. The widget records persist at file scope, and
 * MENU_ResetPlayMenu restores their defaults.
 */
#include "frontend/play_menu.h"

#include "core/globals.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_sound.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "formats/status_block.h"
#include "frontend/menu_actions.h"
#include "frontend/panels.h"
#include "frontend/states.h"
#include "frontend/widgets.h"

namespace {
const char* const kPlayerItems[2] = {"1 player", "2 players"};

struct PlayMenuWidgets {
    UiButton quests{nullptr, 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton rush{nullptr, 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton survival{nullptr, 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton typo{nullptr, 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton tutorial{nullptr, 0, 0, 1, 0, 0, 1.0f, 0};
    UiDropDown players{1, 0, 0, kPlayerItems, 2, 0, 0};
};

PlayMenuWidgets g_widgets;

PlayMenuWidgets& Widgets() {
    return g_widgets;
}

// What one mode button did this frame.
struct Row {
    UiButton* button;
    bool shown = false;
    bool clicked = false;
};

// Lays the buttons out top to bottom, each taking one step whether shown or not.
struct Column {
    float x, y, step;
    bool showCounts;

    void Take(Row& row, bool show, bool hasCount, int count) {
        if (show) {
            const float pos[2] = {x, y};
            row.shown = true;
            row.clicked = UI_Button(pos, row.button);
            if (showCounts && hasCount) g_engine->DrawTextSmallF(x + 158, y + 8, "%d", count);
        }
        // The step is taken even for a hidden row, so a two-player game leaves a gap where a
        // one-player button would be.
        y += step;
    }
};

void HoverText(const Row& row, float x, float y, const char* text) {
    // A button left out this frame keeps its old glow; its text stays hidden.
    if (!row.shown || row.button->glow <= 0) return;
    // Hint alpha scales with the button's glow; a glow of 500 gives 0.45.
    g_engine->SetColor(1, 1, 1, static_cast<float>(row.button->glow) * 0.0009f);
    g_engine->DrawTextSmall(x, y, text);
}

// Leaving the menu for play: the title sign swings off, the screen fades and
// the menu music stops.
void LeaveForPlay() {
    if (g_menuPanels[PANEL_TITLE_SIGN]) g_menuPanels[PANEL_TITLE_SIGN]->frozen = 0;
    g_fadeToBlack = true;
    SFX_MuteGameTunes();
}

// The mode is stored before the state change is requested.
void StartMode(int gameMode, int state) {
    g_config.gameMode = gameMode;
    MENU_RequestState(state);
    LeaveForPlay();
}
} // namespace

void MENU_PlayGameScreen() {
    MenuPanel* panel = g_menuPanels[PANEL_PLAY_GAME];
    if (!panel) return;
    PlayMenuWidgets& w = Widgets();
    w.quests.label = " Quests ";
    w.rush.label = "  Rush  ";
    w.survival.label = "Survival";
    w.typo.label = "Raz'u'Deduzez";
    w.tutorial.label = "Tutorial";

    const float x = panel->x + panel->body.vertices[0].x + panel->swingOffsetX + 266;
    const float y0 = panel->y + panel->body.vertices[0].y + 50;

    g_engine->SetColor(1, 1, 1, 1);
    g_engine->BindTexture(g_texItemTexts, 0);
    g_engine->SetUV(0, 0.125f, 1, 0.25f);
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));
    g_engine->DrawQuad(x - 64, y0 - 8, 128, 32);
    g_engine->EndBatch();
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));

    const bool showCounts = g_engine->IsKeyDown(KEY_F1);
    if (showCounts) g_engine->DrawTextSmall(x + 132, y0 + 16, "times played:");

    const int players = g_config.playerCount;
    // True only when the first quest, survival and rush all have no starts. It moves the tutorial
    // to the top of the column.
    const bool nothingPlayed = g_status.questStarts[0] + g_status.survivalStarts + g_status.rushStarts <= 0;
    // Forty completed quests in a one-player game add the typing-mode row and tighten the step
    // from 32 to 28.
    const bool wide = g_questsCompleted >= 40 && players <= 1;
    int questPlays = 0;
    for (int i = 0; i < STATUS_QUESTS; ++i)
        questPlays += g_status.questStarts[i];

    // The open player list covers the main modes, so they stay still meanwhile.
    const uint8_t mainEnabled = w.players.open ? 0 : 1;
    w.quests.enabled = w.rush.enabled = w.survival.enabled = mainEnabled;
    w.typo.enabled = w.tutorial.enabled = 1;

    Row quests{&w.quests}, rush{&w.rush}, survival{&w.survival}, typo{&w.typo}, tutorial{&w.tutorial};
    Column column{x, wide ? y0 + 26 : y0 + 32, wide ? 28.0f : 32.0f, showCounts};
    if (nothingPlayed) column.Take(tutorial, players == 1, false, 0);
    column.Take(quests, true, true, questPlays);
    column.Take(rush, true, true, g_status.rushStarts);
    column.Take(survival, true, true, g_status.survivalStarts);
    if (wide) column.Take(typo, players == 1, true, g_status.typoStarts);
    if (!nothingPlayed) column.Take(tutorial, players == 1, false, 0);

    g_engine->SetColor(1, 1, 1, 0.81f);
    // The list selection is reloaded from the settings every frame; two players select entry 1.
    w.players.selected = players - 1;
    const float listPos[2] = {x + 80, y0 + 1};
    const int chosen = UI_DropDown(listPos, &w.players);
    // A click or Return toggles the list. When an entry n is chosen, it also sets n + 1 players
    // and reloads the scores for that count.
    if (chosen > -2 && (UI_Clicked() || g_engine->IsKeyPressedRepeat(KEY_RETURN))) {
        w.players.open = !w.players.open;
        if (chosen >= 0) {
            w.players.selected = chosen;
            g_config.playerCount = chosen + 1;
            SCORE_Reload();
        }
    }

    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));
    const float xh = x - 55;
    // Hints sit below the column, at y0 + 176, or y0 + 182 in the wide layout.
    const float yh = (wide ? y0 + 166 : y0 + 160) + 16;
    HoverText(quests, xh - 8, yh, "Unlock new weapons and perks in Quest mode.");
    HoverText(rush, xh + 32, yh, "Face a rush of aliens in Rush mode.");
    HoverText(survival, xh + 20, yh, "Gain perks and weapons and fight back.");
    HoverText(typo, xh, yh - 12, "Use your typing skills as the weapon to lay\nthem down.");
    HoverText(tutorial, xh + 38, yh, "Learn how to play Torvash.");

    if (typo.clicked) {
        // Typing mode clears g_gameRunning before starting; the other modes do not.
        g_gameRunning = false;
        StartMode(GAME_MODE_TYPO, STATE_TYPO_PLAYING);
    }
    // Quests only opens quest selection, without the fade or the music stop.
    if (quests.clicked) MENU_RequestState(STATE_QUEST_SELECT);
    if (rush.clicked) StartMode(GAME_MODE_RUSH, STATE_PLAYING);
    if (survival.clicked) StartMode(GAME_MODE_SURVIVAL, STATE_PLAYING);
    if (tutorial.clicked) StartMode(GAME_MODE_TUTORIAL, STATE_PLAYING);

    if (g_engine->IsKeyPressedRepeat(KEY_ESCAPE)) MENU_GoBack();
}

void MENU_ResetPlayMenu() {
    g_widgets = PlayMenuWidgets{};
}
