/*
 * Shows the screens after a won quest, stepped each frame by g_screenPhase in
 * GAME_QuestResultsFrame. At -2 it computes the results and falls through to -1 in the same frame.
 * At -1 it animates the time count-up, at 0 it looks up the rank, at 1 it takes a name when the
 * rank is inside the top 100, and at 2 it shows the score card, unlocks and buttons. s_results
 * keeps the computed values, the shown counters and the widgets across frames. Returning from the
 * high-score table jumps to phase 2. GAME_AllQuestsDoneFrame draws the end note with buttons into
 * other modes.
 */
#include "frontend/quest_results.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "core/snd_sound.h"
#include "formats/game_mode.h"
#include "frontend/end_screens.h"
#include "frontend/high_scores.h"
#include "frontend/panels.h"
#include "frontend/perk_screen.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "frontend/widgets.h"
#include "game/perks.h"
#include "game/world_draw.h"
#include "game/player.h"
#include "game/quests.h"
#include "game/weapons.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kMenuText[3] = {0.584314f, 0.686275f, 0.776471f};
constexpr int KEY_CODE_SPACE = 57;

// lifeBonus, finalTime and the shown times are in milliseconds, and stage is the count-up row
// being counted. fade counts steps during the count-up but milliseconds in FadeIn.
struct ResultsState {
    int lifeBonus = 0;
    int finalTime = 0;
    int unlockWeapon = 0;
    int unlockPerk = 0;
    int stepTimer = 0;
    int stage = 0;
    int shownBase = 0;
    int shownLife = 0;
    int shownUnpicked = 0;
    int shownFinal = 0;
    int fade = 0;
    int place = 0;
    char name[36] = {};
    UiTextField field{nullptr, 0, 0, 166};
    UiButton ok{"Ok", 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton playNext{"Play Next", 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton playAgain{"Play Again", 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton highScores{"High scores", 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton mainMenu{"Main Menu", 0, 0, 1, 0, 0, 1.0f, 0};
};
ResultsState s_results;

struct EndNoteState {
    UiButton survival{"Survival", 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton rush{"  Rush  ", 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton typo{"Raz'u'Deduzez", 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton mainMenu{"Main Menu", 0, 0, 1, 0, 0, 1.0f, 0};
};
EndNoteState s_endNote;

// The pen origin of the results panel: body corner plus the swing.
void PanelOrigin(float* x, float* y) {
    const MenuPanel* p = g_menuPanels[PANEL_RESULTS];
    // With no results panel, both coordinates are 0.
    if (!p) {
        *x = *y = 0;
        return;
    }
    *x = p->x + p->body.vertices[0].x + p->swingOffsetX;
    *y = p->y + p->body.vertices[0].y;
}

bool Button(float x, float y, UiButton* b, float alpha) {
    const float pos[2] = {x, y};
    b->alpha = alpha;
    return UI_Button(pos, b);
}

void Flush() {
    g_engine->FlushKeyboard();
    g_engine->IsKeyPressedRepeat(KEY_RETURN);
}

// A final time of exactly 0 would read as "no time" in the score tables.
int32_t StoredTime(int finalTime) {
    return finalTime == 0 ? 1 : finalTime;
}

// Returns true for an all-space name. It checks at most length characters and stops at a
// terminating zero.
bool Blank(const char* s, int length) {
    for (int i = 0; i < length && s[i]; ++i)
        if (s[i] != ' ') return false;
    return true;
}

void MenuTextColour(float alpha) {
    g_engine->SetColor(kMenuText[0], kMenuText[1], kMenuText[2], alpha);
}

void ComputeResults() {
    ResultsState& r = s_results;
    const int index = QUEST_Index(g_questTier, g_questNumber);
    r.unlockWeapon = index >= 0 ? g_questTable[index].unlockWeapon : 0;
    r.unlockPerk = index >= 0 ? g_questTable[index].unlockPerk : 0;
    // Only health left counts; a player below zero adds nothing.
    float& h1 = g_players[0].actor.health;
    // Player one's health is truncated in place; every point is worth 50 ms. For example, 73.6
    // becomes 73 and gives 3650.
    h1 = std::trunc(h1);
    r.lifeBonus = 50 * static_cast<int>(std::max(h1, 0.0f));
    if (g_config.playerCount >= 2)
        r.lifeBonus += static_cast<int>(std::trunc(50.0f * std::max(g_players[1].actor.health, 0.0f)));
    // For example, 120000 ms of quest time, 2 unpicked perks and a 3650 bonus give 120000 - 2000 -
    // 3650 = 114350. Nothing keeps this value positive.
    r.finalTime = g_questTimeMs - 1000 * pendingPerkPicks - r.lifeBonus;
    g_currentScore.timeMs = StoredTime(r.finalTime);
    r.fade = 0;
    SCORE_FinalizeCurrent();
    r.stepTimer = 700;
    r.shownBase = r.shownLife = r.shownUnpicked = r.shownFinal = 0;
    r.stage = 0;
    // Setting -1 here lets the caller's next check run CountUp in this same frame.
    g_screenPhase = -1;
    // A press held through the win skips no count-up and clicks no button.
    UI_HoldPressFromPlay();
}

// Each call advances the current row. Stage 0 adds 2 s of base time every 40 ms. Stage 1 moves 1 s
// from final time to life bonus every 150 ms. Stage 2 adds one perk (1 s) every 300 ms. Stage 3
// waits 1 s and then raises fade every 50 ms.
void CountUpStep() {
    ResultsState& r = s_results;
    if (r.stage < 3) SFX_PlaySample(sfx_ui_clink_01, 1.0f);
    switch (r.stage) {
    case 0:
        r.shownBase += 2000;
        r.stepTimer = 40;
        if (r.shownBase >= g_questTimeMs) {
            r.shownBase = g_questTimeMs;
            r.stage = 1;
        }
        r.shownFinal = r.shownBase;
        break;
    case 1:
        r.shownLife += 1000;
        // The last life step can take off more than the real bonus. When stage 2 ends it sets
        // shownFinal to finalTime, so the final line always ends correct.
        r.shownFinal -= 1000;
        r.stepTimer = 150;
        if (r.shownLife >= r.lifeBonus) {
            r.shownLife = r.lifeBonus;
            r.stage = 2;
        }
        break;
    case 2:
        r.shownUnpicked += 1;
        r.shownFinal -= 1000;
        r.stepTimer = 300;
        // With no unpicked perks the first step already reaches the count and shows 0; a zero life
        // bonus ends stage 1 the same way.
        if (r.shownUnpicked >= pendingPerkPicks) {
            r.shownUnpicked = pendingPerkPicks;
            r.stage = 3;
            r.stepTimer = 1000;
            r.shownFinal = r.finalTime;
            g_currentScore.timeMs = StoredTime(r.finalTime);
        }
        break;
    default:
        r.fade += 1;
        r.stepTimer = 50;
        break;
    }
}

void CountUp(float X0, float Y0) {
    ResultsState& r = s_results;
    g_engine->SetColor(1, 1, 1, 1);
    r.stepTimer -= g_frameMs;
    if (r.stepTimer <= 0) CountUpStep();

    // Alpha falls 0.1 per fade step and reaches 0 at step 10. The phase ends when fade passes 10,
    // about 550 ms after the 1 s pause.
    const float a = std::clamp(1.0f - 0.1f * static_cast<float>(r.fade), 0.0f, 1.0f);
    const float X = X0 + 32, Y = Y0 + 60;
    const char* labels[3] = {"Base Time:", "Life Bonus:", "Unpicked Perk Bonus:"};
    // The perk count goes through the minutes:seconds format as seconds, matching the 1 s that
    // each perk takes off.
    const int values[3] = {r.shownBase / 1000, r.shownLife / 1000, r.shownUnpicked};
    for (int row = 0; row < 3; ++row) {
        if (row == r.stage)
            g_engine->SetColor(0.1f, 0.8f, 0.1f, a);
        else if (row > r.stage)
            g_engine->SetColor(1, 1, 1, 0.2f * a);
        else
            g_engine->SetColor(1, 1, 1, 0.4f * a);
        const float y = Y + 20.0f * static_cast<float>(row);
        g_engine->DrawTextSmallF(X, y, "%s", labels[row]);
        g_engine->DrawTextSmallF(X + 132, y, "%s", UI_FormatMinSec(values[row]));
    }
    g_engine->SetColor(1, 1, 1, a);
    const float rule[2] = {X - 4, Y + 61};
    g_engine->DrawRectOutline(rule, 168, 1);
    g_engine->DrawTextSmallF(X, Y + 68, "%s", "Final Time:");
    g_engine->DrawTextSmallF(X + 132, Y + 68, "%s", UI_FormatMinSec(r.shownFinal / 1000));

    // Space or a click jumps straight to the rank lookup and leaves the shown numbers as they are.
    // The keyboard is flushed every frame either way.
    const bool skip = g_engine->IsKeyPressedRepeat(KEY_CODE_SPACE) || UI_Clicked();
    Flush();
    if (skip) {
        g_screenPhase = 0;
    } else if (r.fade > 10) {
        r.fade = 0;
        g_screenPhase = 0;
    }
}

void Place() {
    ResultsState& r = s_results;
    SCORE_Reload();
    // place is zero-based, since the cards show place + 1. A value of 100 or more means outside
    // the top 100 and skips name entry.
    r.place = SCORE_RankOfCurrent();
    UI_HoldKeysFromPlay(); // before the flush, which reads every key up
    Flush();
    r.field.buffer = r.name;
    if (r.place >= 100) {
        r.field.length = r.field.capacity = 0;
        g_screenPhase = 2;
        return;
    }
    // A capacity of 20 leaves room for 19 characters. The current score's name is the default, and
    // zeroing the 36-byte buffer first keeps it terminated.
    r.field.capacity = 20;
    const size_t n = strnlen(g_currentScore.name, static_cast<size_t>(r.field.capacity - 1));
    std::memset(r.name, 0, sizeof(r.name));
    std::memcpy(r.name, g_currentScore.name, n);
    r.field.length = static_cast<int32_t>(n);
    g_screenPhase = 1;
}

float FadeIn() {
    ResultsState& r = s_results;
    // Alpha grows by 0.002 per ms and is full after 500 ms.
    r.fade = std::min(r.fade + g_frameMs, 500);
    return static_cast<float>(r.fade) * 0.002f;
}

void NameEntry(float X0, float Y0) {
    ResultsState& r = s_results;
    const float alpha = FadeIn();
    MenuTextColour(alpha);
    g_engine->DrawTextSmall(X0 + 42, Y0 + 22, "State your name trooper!");
    g_engine->SetColor(1, 1, 1, alpha);
    const bool ok = Button(X0 + 170, Y0 + 46, &r.ok, alpha);
    const float fieldPos[2] = {X0, Y0 + 54};
    const bool entered = UI_TextField(fieldPos, &r.field);
    if (entered || ok) {
        // An empty or all-space name only plays an error sound and clears the Ok button's clicked
        // flag; the phase stays at 1.
        if (r.field.length <= 0 || Blank(r.name, r.field.length)) {
            SFX_PlaySample(sfx_shock_hit_01, 1.0f);
            r.ok.clicked = 0;
        } else {
            g_screenPhase = 2;
            SFX_PlaySample(sfx_ui_typeEnter, 1.0f);
            g_playerNameLength = r.field.length;
            // The name is copied with a limit of one byte below the score's buffer size, so it
            // stays terminated. Zeroing the field's length and capacity ends the typing. The score
            // is then saved and the table reloaded.
            std::memset(g_currentScore.name, 0, sizeof(g_currentScore.name));
            std::memcpy(
                g_currentScore.name, r.name,
                std::min<size_t>(static_cast<size_t>(r.field.length), sizeof(g_currentScore.name) - 1));
            r.field.length = r.field.capacity = 0;
            SCORE_SaveCurrent();
            SCORE_Reload();
        }
    }
    MenuTextColour(alpha);
    float card[2] = {X0 + 26, Y0 + 100};
    MENU_ScoreCard(card, &g_currentScore, alpha, r.place + 1);
    MenuTextColour(0.7f);
}

void PlayNext() {
    // Tier 4, quest 10 or later leads to the end note instead of a next quest. The same test picks
    // the button's label in Buttons.
    if (g_questTier >= 4 && g_questNumber >= 10) {
        g_gameRunning = false;
        MENU_RequestState(STATE_ALL_QUESTS_DONE);
        return;
    }
    SFX_MuteGameTunes();
    ++g_questNumber;
    QUEST_Normalise(&g_questTier, &g_questNumber);
    g_gameRunning = false;
    MENU_RequestState(STATE_PLAYING);
}

// "Weapon unlocked:" or "Perk unlocked:" and the name under it.
void UnlockNote(float x, float* y, const char* label, const char* name) {
    g_engine->SetColor(1, 1, 1, 0.7f);
    g_engine->DrawTextSmall(x, *y + 1, label);
    *y += 14;
    g_engine->SetColor(1, 1, 1, 0.9f);
    g_engine->DrawTextSmallF(x, *y, "%s", name);
    *y += 16;
}

void Buttons(float X0, float Y0) {
    ResultsState& r = s_results;
    const float alpha = FadeIn();
    const float X = X0 + 30;
    float Y = Y0;
    g_engine->SetColor(1, 1, 1, alpha);
    // Layout: the low-score note takes 12 px, the card takes 84 px, each unlock note takes 30 px,
    // then the buttons follow 32 px apart.
    if (r.place >= 100) {
        g_engine->DrawTextSmallF(X + 8, Y + 6, "Score too low for top%d.", 100);
        Y += 12;
    }
    float card[2] = {X, Y + 16};
    MENU_ScoreCard(card, &g_currentScore, alpha, r.place + 1);
    Y += 84;
    if (r.unlockWeapon != 0) UnlockNote(X, &Y, "Weapon unlocked:", WEAPON_GetName(r.unlockWeapon));
    if (r.unlockPerk != 0) {
        // A perk number outside 1 .. PERK_TABLE_SIZE - 1 shows an empty name.
        const char* perk =
            r.unlockPerk > 0 && r.unlockPerk < PERK_TABLE_SIZE ? g_perks[r.unlockPerk].name : nullptr;
        UnlockNote(X, &Y, "Perk unlocked:", perk ? perk : "");
    }
    Y += 6;
    const float bx = X + 20;
    r.playNext.label = g_questTier >= 4 && g_questNumber >= 10 ? "Show End Note" : "Play Next";
    if (Button(bx, Y, &r.playNext, alpha)) PlayNext();
    if (Button(bx, Y + 32, &r.playAgain, alpha)) {
        MENU_RequestState(STATE_PLAYING);
        SFX_MuteGameTunes();
        g_gameRunning = false;
    }
    if (Button(bx, Y + 64, &r.highScores, alpha)) {
        // The mode, quest and hardcore flag are recorded for the high-score screen.
        // g_scoresFromEndScreen makes this screen return straight to phase 2.
        g_highScoreReturn.gameMode = g_config.gameMode;
        g_highScoreReturn.questTier = g_questTier;
        g_highScoreReturn.questNumber = g_questNumber;
        g_highScoreReturn.hardcore = g_config.hardcore;
        g_scoresFromEndScreen = true;
        MENU_RequestState(STATE_HIGH_SCORES);
    }
    if (Button(bx, Y + 96, &r.mainMenu, alpha)) END_ToMainMenu();
}

} // namespace

void GAME_QuestResultsFrame() {
    // Both values are cleared on every frame of this screen.
    g_reflexBoostTimer = 0.0f;
    g_questFailStreak = 0;
    // The quest tune is requested only after the state has settled, with no state change pending,
    // and while tune_varnok is not active. This is checked every frame.
    if (g_gameState == STATE_QUEST_COMPLETE && g_requestedState == STATE_NONE && g_stateSettled &&
        !SFX_TuneIsActive(tune_varnok))
        SFX_PlayTune(tune_quest);
    GAME_DrawWorld();
    MENU_UpdateStateTransition();

    float px, py;
    PanelOrigin(&px, &py);
    const float X0 = px + 220, Y0 = py + 96;
    g_engine->SetColor(1, 1, 1, 1);
    UI_DrawTexturedRect(static_cast<int>(X0 - 18), static_cast<int>(Y0 - 60), 256, 64, g_texWellDone);
    g_engine->SetColor(1, 1, 1, 1);

    // A return from the high scores opened here skips straight to the buttons, and the flag is
    // cleared so this happens only once.
    if (g_previousState == STATE_HIGH_SCORES && g_stateSettled && g_scoresFromEndScreen) {
        g_scoresFromEndScreen = false;
        g_screenPhase = 2;
    } else {
        if (g_screenPhase == -2) ComputeResults();
        if (g_screenPhase == -1) {
            CountUp(X0, Y0);
        } else if (g_screenPhase == 0) {
            Place();
        } else if (g_screenPhase == 1) {
            NameEntry(X0, Y0);
        }
    }
    if (g_screenPhase == 2) Buttons(X0, Y0);

    PERK_DrawLevelUpPrompt();
    UI_DrawMenuCursor();
}

void GAME_AllQuestsDoneFrame() {
    GAME_DrawWorld();
    MENU_UpdateStateTransition();
    g_engine->SetColor(1, 1, 1, 1);
    float px, py;
    PanelOrigin(&px, &py);
    float X = px + 214, Y = py + 46;
    // Phase -1 from the quest flow becomes 0 on the first frame.
    if (g_screenPhase == -1) g_screenPhase = 0;

    const bool hardcore = g_config.hardcore != 0;
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.8f));
    g_engine->DrawTextF(X, Y, "%s", hardcore ? "   Incredible!" : "Congratulations!");
    Y += 32;
    X -= 8;
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));
    static const char* const kNormal[] = {
        "You've completed all the levels but the battle",  "isn't over yet! With all of the unlocked perks",
        "and weapons your Survival is just a bit easier.", "You can also replay the quests in Hardcore.",
        "As an additional reward for your victorious",     "playing, a completely new and different game",
        "mode is unlocked for you: Raz'u'Deduzez.",
    };
    static const char* const kHardcore[] = {
        "You've done the thing we all thought was",
        "virtually impossible. To reward your",
        "efforts a new weapon has been unlocked ",
        "for you: Splitter Gun.",
        "",
        "",
    };
    const char* const* lines = hardcore ? kHardcore : kNormal;
    // The counts match the arrays, so the closing line sits at Y + 106 in normal mode and Y + 92
    // in hardcore.
    const int count = hardcore ? 6 : 7;
    for (int i = 0; i < count; ++i)
        g_engine->DrawTextSmall(X, Y + 14.0f * static_cast<float>(i), lines[i]);
    g_engine->DrawTextSmall(X, Y + 14.0f * static_cast<float>(count - 1) + 22,
                            "Good luck with your battles, trooper!");

    const float bx = px + 266, by = py + 210;
    EndNoteState& e = s_endNote;
    auto play = [](int mode) {
        g_config.gameMode = mode;
        MENU_RequestState(STATE_PLAYING);
        SFX_MuteGameTunes();
    };
    if (Button(bx, by, &e.survival, 1.0f)) play(GAME_MODE_SURVIVAL);
    if (Button(bx, by + 32, &e.rush, 1.0f)) play(GAME_MODE_RUSH);
    // Unlike the other two buttons, this one stops the running game, uses its own playing state
    // and fades to black.
    if (Button(bx, by + 64, &e.typo, 1.0f)) {
        g_gameRunning = false;
        g_config.gameMode = GAME_MODE_TYPO;
        MENU_RequestState(STATE_TYPO_PLAYING);
        SFX_MuteGameTunes();
        g_fadeToBlack = true;
    }
    if (Button(bx, by + 96, &e.mainMenu, 1.0f)) END_ToMainMenu();
    UI_DrawMenuCursor();
}

void QUEST_ResetResultsScreens() {
    s_results = ResultsState();
    s_endNote = EndNoteState();
}

// Both values come from the last ComputeResults and are 0 after QUEST_ResetResultsScreens.
int QUEST_ResultsLifeBonus() {
    return s_results.lifeBonus;
}

int QUEST_ResultsFinalTime() {
    return s_results.finalTime;
}
