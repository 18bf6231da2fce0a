// The high-score screen: the loaded score view as a list with its filters,
// the card of the row under the mouse, and the online exchange of the view.
#include "frontend/high_scores.h"

#include "core/globals.h"
#include "core/online.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_sound.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "frontend/extras_screen.h"
#include "frontend/panels.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "frontend/widgets.h"
#include "game/bonus_types.h"
#include "game/bonuses.h"
#include "game/creature.h"
#include "game/particles.h"
#include "game/game_reset.h"
#include "game/projectiles.h"
#include "game/quests.h"
#include "game/weapons.h"
#include "platform/plat_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Holds the mode, quest and hardcore flag that GoBack restores when the scores were opened from an
// end screen. It starts at survival, quest 1.1, not hardcore.
HighScoreReturn g_highScoreReturn = {GAME_MODE_SURVIVAL, 1, 1, 0};

namespace {

constexpr int kRows = SCORE_TABLE_SIZE;
constexpr int kRowText = 164;
constexpr int kQuestsPerStage = 10;
constexpr int kStages = 4;
constexpr int kAllQuests = 40;
// These are the values held in arrowAction. StepQuest ignores every other value, including the
// initial 0, so Enter does nothing until an arrow has been hovered.
constexpr int kArrowBack = -3;
constexpr int kArrowForward = -2;
// Names are cut to one less than the record field, so the copy always has room for its terminator.
constexpr int kShownName = SCORE_NAME_SIZE - 1;

// The order of kModes matches kModeOfItem and ModeItem, so an item index converts both ways.
const char* const kPeriods[] = {"Best of all time", "Best of month", "Best of week", "Best of day"};
const char* const kPlayers[] = {"1 player", "2 players"};
const char* const kModes[] = {"Quests", "Rush", "Survival", "Raz'u'Deduzez"};
// Mode drop-down item -> GameMode.
const int kModeOfItem[] = {GAME_MODE_QUESTS, GAME_MODE_RUSH, GAME_MODE_SURVIVAL, GAME_MODE_TYPO};

// These index s_hs.enabled. SEL_LISTS is the named list selector, not one of the three drop-downs.
enum Selector { SEL_PERIOD, SEL_PLAYERS, SEL_MODE, SEL_LISTS, SEL_COUNT };
enum Fade { FADE_WEAPON, FADE_TIME, FADE_HIT, FADE_COUNT };

// All widget state for the screen, kept across frames. rows[i] points into rowText[i] for the list
// box. arrowAction keeps the last hovered arrow even after the cursor leaves it. chainStep is the
// position in the Update all chain. fades are the tip opacities.
struct HighScores {
    UiListBox list;
    char rowText[kRows][kRowText];
    char* rows[kRows];
    UiButton update, play, back;
    UiCheckBox hardcore, showOnline;
    UiDropDown period, players, mode;
    int arrowAction;
    int chainStep;
    float fades[FADE_COUNT];
    bool enabled[SEL_COUNT];
};
HighScores s_hs;

UiButton NewButton(const char* label) {
    return UiButton{label, 0, 0, 1, 0, 0, 1.0f, 0};
}

void Reset() {
    // Everything is zeroed first. mode.count stays 0 here because RightPanel sets it every frame
    // from quest progress.
    s_hs = {};
    s_hs.list.visibleRows = 10;
    s_hs.list.columnStep[0] = 10;
    s_hs.list.columnStep[1] = 30;
    s_hs.list.columnStep[2] = 44;
    s_hs.list.hoveredRow = -1;
    s_hs.list.selectedRow = -1;
    for (int i = 0; i < kRows; ++i)
        s_hs.rows[i] = s_hs.rowText[i];
    s_hs.update = NewButton("Update scores");
    s_hs.play = NewButton("Play a game");
    s_hs.back = NewButton("Back");
    s_hs.hardcore.label = "Hardcore";
    s_hs.showOnline.label = "Show internet scores";
    for (UiDropDown* d : {&s_hs.period, &s_hs.players, &s_hs.mode})
        d->enabled = 1;
    s_hs.period.items = kPeriods;
    s_hs.period.count = 4;
    s_hs.players.items = kPlayers;
    s_hs.players.count = 2;
    s_hs.mode.items = kModes;
    for (bool& e : s_hs.enabled)
        e = true;
}

// Runs Reset during static initialisation, so the widgets are ready before the first frame.
// MENU_HighScoresScreen refers to it.
const bool kConstructed = (Reset(), true);

// The alpha entry is rewritten by every score card from its fade factor a.
float g_cardLine[4] = {149 / 255.0f, 175 / 255.0f, 198 / 255.0f, 0.7f};

void TextScale(float scale) {
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(scale));
}

// On these states the score card drops its name, source and date header and can show the hover
// tips.
bool EndScreenState() {
    return g_gameState == STATE_GAME_OVER || g_gameState == STATE_QUEST_COMPLETE ||
           g_gameState == STATE_QUEST_FAILED;
}

bool ShiftHeld() {
    return g_engine->IsKeyDown(KEY_LSHIFT) || g_engine->IsKeyDown(KEY_RSHIFT);
}

// The exchange is not running: the filters and the buttons that leave work.
bool Idle(int status) {
    return status == ONLINE_IDLE || status == ONLINE_FAILED;
}

// A name from a file or the service, ended within the record and shown bounded.
void BoundedName(const ScoreRecord& r, char out[SCORE_NAME_SIZE]) {
    // strnlen caps the read at kShownName, so a record name without a terminator is still copied
    // with a bound, and out is always ended.
    const size_t n = strnlen(r.name, kShownName);
    std::memcpy(out, r.name, n);
    out[n] = 0;
}

const char* WeaponName(int id) {
    // Id 0 and ids at or past the table size both show Unknown.
    if (id < 1 || id >= WEAPON_TABLE_SIZE) return "Unknown";
    return WEAPON_GetName(id);
}

// The comparisons are strict, so a cursor exactly on an edge does not count.
bool CursorStrictlyIn(float x0, float x1, float y0, float y1) {
    return g_cursorX > x0 && g_cursorX < x1 && g_cursorY > y0 && g_cursorY < y1;
}

void Follow(Fade fade, bool over) {
    // Fades move 2 per second toward shown or hidden. Hovering for 0.25 s from 0 reaches 0.5,
    // where the tips begin to appear. MENU_ScoreCard clamps the values to 0..1.
    s_hs.fades[fade] += (over ? 2.0f : -2.0f) * g_frameDt;
}

void TextCentred(float cx, float y, const char* text) {
    const int w = g_engine->MeasureTextSmall(text);
    // Halving with integer division centres to the pixel: a width of 51 shifts the text 25 to the
    // left.
    g_engine->DrawTextSmall(cx - static_cast<float>(w / 2), y, text);
}

// ---- The view's quest ----

int QuestIndex() {
    // Zero-based position over all 40 quests: tier 2 quest 3 gives 10*1 + 3 - 1 = 12.
    return kQuestsPerStage * (g_questTier - 1) + g_questNumber - 1;
}

int Reach() {
    return g_config.hardcore ? g_hardcoreCompleted : g_questsCompleted;
}

void ClampQuest() {
    // Reach is capped to the last quest. When the view is past it, the view moves to the furthest
    // reached quest: a reach of 13 gives tier 2 quest 4. The table is reloaded only when the view
    // moved.
    const int reach = std::clamp(Reach(), 0, kAllQuests - 1);
    if (QuestIndex() > reach) {
        g_questTier = reach / kQuestsPerStage + 1;
        g_questNumber = reach % kQuestsPerStage + 1;
        SCORE_Reload();
    }
}

// Back steps from x.1 to the previous tier's quest 10 and stops at 1.1. Forward steps from x.10 to
// the next tier's quest 1 and stops at 4.10. ClampQuest then pulls the view back within reach.
void StepQuest(int action) {
    if (action == kArrowBack) {
        if (--g_questNumber < 1) {
            if (g_questTier > 1) {
                --g_questTier;
                g_questNumber = kQuestsPerStage;
            } else {
                g_questNumber = 1;
            }
        }
    } else if (action == kArrowForward) {
        // Forward is refused once the index reaches the normal completed count. In hardcore the
        // ClampQuest that follows lowers it to the hardcore reach.
        if (QuestIndex() >= g_questsCompleted) return;
        if (++g_questNumber > kQuestsPerStage) {
            if (g_questTier < kStages) {
                ++g_questTier;
                g_questNumber = 1;
            } else {
                g_questNumber = kQuestsPerStage;
            }
        }
    } else {
        return;
    }
    ClampQuest();
    SCORE_Reload();
}

// The quest line with its arrows; true when an arrow is under the cursor.
bool QuestLine(float C, float E) {
    const float Cq = C - 8;
    g_engine->SetColor(1, 1, 1, 0.8f);
    TextScale(0.5f);
    // Clamping first keeps the index used for the quest name within the reached quests.
    ClampQuest();
    if (g_config.hardcore)
        g_engine->SetColor(250 / 255.0f, 70 / 255.0f, 60 / 255.0f, 0.7f);
    else
        g_engine->SetColor(70 / 255.0f, 180 / 255.0f, 240 / 255.0f, 0.7f);
    const int index = QuestIndex();
    // An index outside the quest table prints an empty name.
    const char* name = index >= 0 && index < QUEST_COUNT ? g_questTable[index].name : nullptr;
    g_engine->DrawTextSmallF(Cq + 42, E + 1, "%d.%d: %s", g_questTier, g_questNumber, name ? name : "");

    bool hovering = false;
    g_engine->BindTexture(g_engine->GetTextureIndex("ui\\ui_arrow.jaz"), 0);
    g_engine->BeginBatch();
    auto arrow = [&](float x, bool left) {
        // While g_uiMouseHoverBlocked is set, the arrows neither light up nor record an action.
        const bool over = !g_uiMouseHoverBlocked && CursorStrictlyIn(x, x + 32, E - 2, E + 18);
        if (over) {
            s_hs.arrowAction = left ? kArrowBack : kArrowForward;
            hovering = true;
        }
        g_engine->SetColor(1, 1, 1, over ? 1.0f : (left ? 0.56f : 0.51f));
        // The right arrow uses the same texture as the left one, mirrored by swapping the U
        // coordinates.
        if (left)
            g_engine->SetUV(0, 0, 1, 1);
        else
            g_engine->SetUV(1, 0, 0, 1);
        g_engine->DrawQuad(x, E, 32, 16);
    };
    // The back arrow is hidden at 1.1 and the forward arrow at 4.10. A forward arrow beyond reach
    // stays visible, but StepQuest refuses the step.
    if (!(g_questTier == 1 && g_questNumber == 1)) arrow(Cq, true);
    if (!(g_questTier == kStages && g_questNumber == kQuestsPerStage)) arrow(Cq + 255, false);
    g_engine->EndBatch();
    // UV is reset because the arrow lambda leaves either the normal or the mirrored mapping in
    // place.
    g_engine->SetUV(0, 0, 1, 1);
    return hovering;
}

void FillRows() {
    // Rush and quest rows list whole seconds, and other modes list the score.
    const bool timed = g_config.gameMode == GAME_MODE_RUSH || g_config.gameMode == GAME_MODE_QUESTS;
    int n = 0;
    // Filling stops at the table count, clamped to 0..kRows, or at the first record whose time is
    // 0, which marks an empty slot.
    for (; n < kRows && n < std::clamp(g_scoreTable.count, 0, kRows); ++n) {
        const ScoreRecord& r = g_scoreTable.entries[n];
        if (r.timeMs == 0) break;
        const bool received = r.flags & SCORE_FLAG_RECEIVED, best = r.flags & SCORE_FLAG_BEST_ONLINE;
        // A row is green when it was received or is best online, and it is also not confirmed
        // unless it is best online. Green rows get the \g prefix.
        const bool green = (received || best) && (!(r.flags & SCORE_FLAG_CONFIRMED) || best);
        char name[SCORE_NAME_SIZE];
        BoundedName(r, name);
        // Tabs separate rank, value and name, which the list box places by columnStep.
        std::snprintf(s_hs.rowText[n], kRowText, "%s%d\t%d\t%s", green ? "\\g" : "", n + 1,
                      timed ? r.timeMs / 1000 : r.score, name);
    }
    s_hs.list.rowCount = n;
    s_hs.list.rows = s_hs.rows;
}

// The worker publishes status 1 as it is started; none starts while one runs.
void StartExchange() {
    ONLINE_StartWorker();
}

void PlayGame() {
    // A quest beyond the player's reach cannot be started. The typo mode has a playing state of
    // its own.
    if (g_config.gameMode == GAME_MODE_QUESTS && QuestIndex() > Reach()) return;
    MENU_RequestState(g_config.gameMode == GAME_MODE_TYPO ? STATE_TYPO_PLAYING : STATE_PLAYING);
    g_gameRunning = false;
    // Clearing landed on the title sign lets it swing in again later.
    if (g_menuPanels[PANEL_TITLE_SIGN]) g_menuPanels[PANEL_TITLE_SIGN]->landed = 0;
    SFX_MuteGameTunes();
    g_fadeToBlack = true;
}

void GoBack() {
    // Opened from the extras menu, Back simply returns there.
    if (!g_scoresFromEndScreen) {
        MENU_RequestState(STATE_EXTRAS);
        return;
    }
    // The end screen shows the finished game again, emptied of what still moved.
    for (Bonus& b : g_bonuses)
        b.type = BT_NONE;
    PROJECTILE_ClearAll();
    SPRITE_ClearAll();
    ROCKET_ClearAll();
    CREATURE_ClearAll();
    // The filters may have changed mode, quest and hardcore here, so the values of the finished
    // game are restored.
    g_config.gameMode = g_highScoreReturn.gameMode;
    g_questTier = g_highScoreReturn.questTier;
    g_questNumber = g_highScoreReturn.questNumber;
    g_config.hardcore = g_highScoreReturn.hardcore;
    g_hidePlayers = true;
    // A quest game returns to the quest-complete screen and any other mode to game over.
    MENU_RequestState(g_config.gameMode == GAME_MODE_QUESTS ? STATE_QUEST_COMPLETE : STATE_GAME_OVER);
}

// Left panel; returns the status line's position and whether an arrow is hovered.
void LeftPanel(int status, float statusPos[2], bool* arrowHovered) {
    float X0, Y0;
    EXTRAS_PanelOrigin(PANEL_SCREEN, &X0, &Y0);
    const float C = X0 + 202;
    float E = Y0 + 41;

    g_engine->SetColor(1, 1, 1, 1);
    char title[128];
    std::snprintf(title, sizeof(title), "High scores - %s", GAME_GetModeName());
    const int w = g_engine->MeasureTextSmall(title);
    // The title is centred on C + 128, and the underline below it has the same width.
    const float tx = C + 128 - static_cast<float>(w / 2);
    g_engine->DrawTextSmall(tx, E, title);
    g_engine->SetColor(1, 1, 1, 0.7f);
    const float underline[2] = {tx, E + 14};
    g_engine->DrawRectOutline(underline, static_cast<float>(w), 1);
    E += 15;

    const bool quests = g_config.gameMode == GAME_MODE_QUESTS;
    *arrowHovered = false;
    // Both branches move E down by 20, so the list sits at the same height with or without the
    // quest line.
    if (quests) {
        E += 6;
        *arrowHovered = QuestLine(C, E);
        E += 14;
    } else {
        E += 20;
    }
    E += 8;

    g_engine->SetColor(1, 1, 1, 1);
    TextScale(0.5f);
    g_engine->DrawTextSmall(C + 9, E, "Rank");
    g_engine->DrawTextSmall(C + 44, E, "Score");
    g_engine->DrawTextSmall(C + 100, E, "Player");

    if (quests) {
        // The hardcore box appears only once all 40 quests are completed. Before that, hardcore is
        // forced off so only normal lists are shown.
        if (g_questsCompleted >= kAllQuests) {
            s_hs.hardcore.ticked = g_config.hardcore ? 1 : 0;
            const float pos[2] = {C + 162, E - 2};
            if (UI_CheckBox(pos, &s_hs.hardcore)) {
                g_config.hardcore = s_hs.hardcore.ticked;
                SCORE_Reload();
            }
        } else {
            g_config.hardcore = 0;
        }
    }

    E += 17;
    // Rows are rebuilt every frame after any reload triggered above, so the list shows the current
    // table.
    FillRows();
    float listPos[2] = {C + 8, E};
    UI_ListBox(listPos, &s_hs.list);

    TextScale(0.5f);
    const float bx = C + 32, by = E + 167;
    s_hs.update.label = ShiftHeld() ? "Update all" : "Update scores";
    // While an exchange runs, Play and Back are disabled.
    s_hs.play.enabled = s_hs.back.enabled = Idle(status) ? 1 : 0;
    const float updatePos[2] = {bx, by};
    // The update button itself stays enabled, so the idle check is repeated here.
    if (UI_Button(updatePos, &s_hs.update) && Idle(status)) {
        if (ShiftHeld()) {
            // With Shift held this starts the Update all chain. Setting -4 makes the first
            // ChainStep land on -3, which is survival. ONLINE_FAST keeps the chain going in
            // StatusAndKeys.
            s_hs.chainStep = -4;
            ONLINE_FAST.store(true, std::memory_order_release);
        } else {
            ONLINE_FAST.store(false, std::memory_order_release);
        }
        StartExchange();
    }
    const float playPos[2] = {bx, by + 33};
    if (UI_Button(playPos, &s_hs.play)) PlayGame();
    const float backPos[2] = {C + 198, by + 33};
    if (UI_Button(backPos, &s_hs.back)) GoBack();
    statusPos[0] = C;
    // The status line and the Shift hints are drawn just below the bottom buttons.
    statusPos[1] = by + 65;
}

// This is the inverse of kModeOfItem, so the drop-down shows the current mode.
int ModeItem(int mode) {
    switch (mode) {
    case GAME_MODE_QUESTS:
        return 0;
    case GAME_MODE_RUSH:
        return 1;
    case GAME_MODE_TYPO:
        return 3;
    default:
        return 2; // Survival, and the tutorial, which has no row of its own
    }
}

// A drop-down of the filters: toggles on a click or Enter; an item chosen
// is handed back, else -1.
int FilterDropDown(float x, float y, UiDropDown* d, Selector which, int status) {
    // s_hs.enabled comes from the previous frame, when an open drop-down disabled the other
    // selectors.
    d->enabled = s_hs.enabled[which] ? 1 : 0;
    const float pos[2] = {x, y};
    const int r = UI_DropDown(pos, d);
    // Only -1 or a valid index counts, and only while idle. Other negative results are ignored.
    if (!Idle(status) || !(r == -1 || r >= 0)) return -1;
    if (!(UI_Clicked() || g_engine->IsKeyPressedRepeat(KEY_RETURN))) return -1;
    // Each click or Enter toggles the list open or shut. A choice is reported only when the result
    // is a real item.
    d->open = !d->open;
    return r >= 0 && r < d->count ? r : -1;
}

void RightPanel(int status, int row) {
    float X1, Y1;
    EXTRAS_PanelOrigin(PANEL_SIDE, &X1, &Y1);
    const bool narrow = g_config.screenWidth <= 640;
    // Hovering a list row replaces the filters with that row's card, ranked row + 1.
    if (row >= 0) {
        TextScale(0.43f);
        float pen[2] = {X1 + (narrow ? 86.0f : 74.0f), Y1 + 44};
        MENU_ScoreCard(pen, &g_scoreTable.entries[row], 1.0f, row + 1);
        return;
    }
    // The filters are hidden while an exchange runs, so the view cannot change mid-transfer.
    if (!Idle(status)) return;
    const float L = X1 + (narrow ? 54.0f : 44.0f), M = Y1 + 42;
    // The checkbox is synced from the config every frame, because the config can change elsewhere.
    s_hs.showOnline.ticked = g_config.showOnlineScores ? 1 : 0;
    const float onlinePos[2] = {L, M + 2};
    if (UI_CheckBox(onlinePos, &s_hs.showOnline)) {
        g_config.showOnlineScores = s_hs.showOnline.ticked;
        SCORE_Reload();
    }
    const float Mp = M + 8;
    g_engine->SetColor(1, 1, 1, 0.8f);
    g_engine->DrawTextSmall(L, Mp + 100, "Selected score list:");
    const float listPos[2] = {L, Mp + 114};
    MENU_NamedListSelector(listPos, s_hs.enabled[SEL_LISTS]);
    g_engine->SetColor(1, 1, 1, 0.8f);
    g_engine->DrawTextSmall(L + 2, Mp + 14, "Number of players");
    g_engine->DrawTextSmall(L + 130, Mp + 14, "Game mode");
    g_engine->DrawTextSmall(L, Mp + 56, "Show scores:");

    // Values outside 0..3 show as the nearest period.
    s_hs.period.selected = std::clamp<int>(g_config.scorePeriod, 0, 3);
    int chosen = FilterDropDown(L, Mp + 70, &s_hs.period, SEL_PERIOD, status);
    if (chosen >= 0) {
        g_config.scorePeriod = static_cast<uint8_t>(chosen);
        SCORE_Reload();
    }
    g_engine->SetColor(1, 1, 1, 0.81f);
    // A player count of 1 or 2 maps to item 0 or 1.
    s_hs.players.selected = std::clamp(g_config.playerCount - 1, 0, 1);
    chosen = FilterDropDown(L + 2, Mp + 28, &s_hs.players, SEL_PLAYERS, status);
    if (chosen >= 0) {
        g_config.playerCount = chosen + 1;
        SCORE_Reload();
    }
    g_engine->SetColor(1, 1, 1, 0.81f);
    // The fourth mode can be chosen only after all 40 quests are completed.
    s_hs.mode.count = g_questsCompleted >= kAllQuests ? 4 : 3;
    s_hs.mode.selected = ModeItem(g_config.gameMode);
    chosen = FilterDropDown(L + 130, Mp + 28, &s_hs.mode, SEL_MODE, status);
    if (chosen >= 0) {
        g_config.gameMode = kModeOfItem[chosen];
        SCORE_Reload();
    }
}

// One step of "Update all": the next mode or quest, or the end of the chain.
void ChainStep() {
    // One step of the chain. From -4 the steps go -3 survival, -2 rush, -1 typo, then 0 onward as
    // quest indices: n = 13 selects quest 2.4. The chain ends by clearing ONLINE_FAST once n
    // passes the reach or the fourth tier.
    const bool questMode = g_config.gameMode == GAME_MODE_QUESTS;
    const bool hc = questMode && g_config.hardcore;
    if (!questMode) g_config.hardcore = 0;
    int n = ++s_hs.chainStep;
    // Hardcore quests skip the other modes and start at quest index 0.
    if (hc && n < 0) n = s_hs.chainStep = 0;
    if (n == -3) {
        g_config.gameMode = GAME_MODE_SURVIVAL;
    } else if (n == -2) {
        g_config.gameMode = GAME_MODE_RUSH;
    } else if (n == -1) {
        if (g_config.playerCount == 2)
            n = s_hs.chainStep = 0;
        else
            g_config.gameMode = GAME_MODE_TYPO;
    }
    if (n >= 0) {
        const int reach = hc ? g_hardcoreCompleted : g_questsCompleted;
        if (n > reach || n / kQuestsPerStage + 1 > kStages) {
            ONLINE_FAST.store(false, std::memory_order_release);
            return;
        }
        g_config.gameMode = GAME_MODE_QUESTS;
        g_questTier = n / kQuestsPerStage + 1;
        g_questNumber = n % kQuestsPerStage + 1;
    }
    // Each step waits 50 ms, then starts the next exchange.
    plat::SleepMs(50);
    StartExchange();
}

void StatusAndKeys(int status, const float statusPos[2], int row, bool arrowHovered) {
    // While the exchange is not idle, the status text is shown and each frame sleeps 10 ms. A
    // failure stops the chain.
    if (status != ONLINE_IDLE) {
        TextScale(0.5f);
        g_engine->SetColor(0.5f, 1, 0.6f, 1);
        if (status == ONLINE_RUNNING) {
            g_engine->DrawTextSmall(statusPos[0], statusPos[1], "Connecting...");
        } else if (status == ONLINE_DONE) {
            g_engine->DrawTextSmall(statusPos[0], statusPos[1], "Done...");
        } else if (status == ONLINE_FAILED) {
            g_engine->SetColor(1, 0.5f, 0.5f, 1);
            g_engine->DrawTextSmall(statusPos[0], statusPos[1], "Failed to update scores. Try again later.");
            ONLINE_FAST.store(false, std::memory_order_release);
        }
        plat::SleepMs(10);
    } else if (g_engine->IsKeyDown(KEY_ESCAPE)) {
        ONLINE_FAST.store(false, std::memory_order_release);
    } else if (ONLINE_FAST.load(std::memory_order_acquire)) {
        // The chain advances only when the status is exactly idle.
        ChainStep();
    }

    if (row < 0 && status == ONLINE_IDLE && ShiftHeld()) {
        if (s_hs.update.glow > 0) {
            // Hints fade with the button glow: a glow of 1000 gives alpha 0.9.
            g_engine->SetColor(1, 1, 1, static_cast<float>(s_hs.update.glow) * 0.0009f);
            g_engine->DrawTextSmall(statusPos[0], statusPos[1], "Update scores from the Internet");
        }
        if (s_hs.play.glow > 0) {
            g_engine->SetColor(1, 1, 1, static_cast<float>(s_hs.play.glow) * 0.0009f);
            g_engine->DrawTextSmall(statusPos[0], statusPos[1], "Play a game of selected game mode");
        }
    }

    if (!Idle(status)) return;
    if (g_engine->IsKeyPressedRepeat(KEY_LEFT)) StepQuest(kArrowBack);
    if (g_engine->IsKeyPressedRepeat(KEY_RIGHT)) StepQuest(kArrowForward);
    const bool arrowClicked = arrowHovered && UI_Clicked();
    // Enter repeats the last hovered arrow's action even without hovering.
    if (arrowClicked || g_engine->IsKeyPressedRepeat(KEY_RETURN)) StepQuest(s_hs.arrowAction);
    // Esc is Back: opened from an end screen it returns there.
    if (g_engine->IsKeyPressedRepeat(KEY_ESCAPE)) GoBack();
}

} // namespace

void MENU_HighScoresScreen() {
    (void)kConstructed;
    // The status is polled again for StatusAndKeys, so an exchange started by the left panel this
    // frame is already seen.
    const int status = ONLINE_PollStatus();
    float statusPos[2];
    bool arrowHovered = false;
    LeftPanel(status, statusPos, &arrowHovered);
    // Any hovered index outside the filled rows counts as no row, so RightPanel never reads past
    // the list.
    const int row =
        s_hs.list.hoveredRow >= 0 && s_hs.list.hoveredRow < s_hs.list.rowCount ? s_hs.list.hoveredRow : -1;
    RightPanel(status, row);
    StatusAndKeys(ONLINE_PollStatus(), statusPos, row, arrowHovered);

    // An open drop-down keeps the other selectors shut for the next frame.
    for (bool& e : s_hs.enabled)
        e = true;
    const UiDropDown* open[] = {&s_hs.period, &s_hs.players, &s_hs.mode};
    // The open drop-down keeps its own selector enabled.
    for (int i = 0; i < 3; ++i)
        if (open[i]->open)
            for (int j = 0; j < SEL_COUNT; ++j)
                if (j != i) s_hs.enabled[j] = false;
    TextScale(0.5f);
    g_engine->SetColor(1, 1, 1, 1);
}

// ---- The score card ----

const char* MENU_DateText(int day, int month, int year) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static char text[64];
    const char* name = month >= 1 && month <= 12 ? kMonths[month - 1] : "???";
    std::snprintf(text, sizeof(text), "%d. %s %d", day, name, year);
    return text;
}

void MENU_CardRuleH(float* pen) {
    g_engine->SetColor(g_cardLine[0], g_cardLine[1], g_cardLine[2], g_cardLine[3]);
    // The rule starts 16 left of the pen and is 192 wide. The pen then moves down 4.
    const float at[2] = {pen[0] - 16, pen[1]};
    g_engine->DrawRectOutline(at, 192, 1);
    pen[1] += 4;
}

void MENU_CardRuleV(float* pen) {
    g_engine->SetColor(g_cardLine[0], g_cardLine[1], g_cardLine[2], g_cardLine[3]);
    const float at[2] = {pen[0] - 16, pen[1]};
    // Vertical rules are 48 tall and leave the pen where it is.
    g_engine->DrawRectOutline(at, 1, 48);
}

void MENU_ScoreCard(float* pen, const ScoreRecord* record, float a, int place) {
    if (!record) return;
    const ScoreRecord& r = *record;
    float X = pen[0] + 4, Y = pen[1];
    // The alpha a dims the whole card, including its rules.
    g_cardLine[3] = 0.7f * a;
    const bool endScreen = EndScreenState();
    char text[96];

    if (!endScreen) {
        char name[SCORE_NAME_SIZE];
        BoundedName(r, name);
        g_engine->SetColor(1, 1, 1, a);
        g_engine->DrawTextSmall(X, Y, name);
        g_engine->SetColor(g_cardLine[0], g_cardLine[1], g_cardLine[2], g_cardLine[3]);
        const float underline[2] = {X, Y + 13};
        g_engine->DrawRectOutline(underline, static_cast<float>(g_engine->MeasureTextSmall(name)), 1);
        // Confirmed is checked first, so a confirmed record shows as local origin even if it was
        // also received.
        if (r.flags & SCORE_FLAG_CONFIRMED) {
            g_engine->SetColor(0.8f, 0.8f, 0.8f, 0.8f * a);
            g_engine->DrawTextSmall(X, Y + 14, "Internet score of local origin");
            g_engine->SetColor(0.5f, 0.5f, 0.5f, 0.5f * a);
            std::snprintf(text, sizeof(text), "uni#%d", r.randomId);
            g_engine->DrawTextSmall(X + 94, Y - 12, text);
        } else if (r.flags & SCORE_FLAG_RECEIVED) {
            g_engine->SetColor(0.7f, 1, 0.7f, 0.8f * a);
            g_engine->DrawTextSmall(X, Y + 14, "Score from the Internet");
        } else {
            g_engine->SetColor(0.8f, 0.8f, 0.8f, 0.8f * a);
            g_engine->DrawTextSmall(X, Y + 14, "Local score");
        }
        Y += 15;
        g_engine->SetColor(0.9f, 0.9f, 0.9f, 0.8f * a);
        // Records keep the year counted from 2000.
        TextCentred(X + 152, Y + 13, MENU_DateText(r.day, r.month, r.year + 2000));
        Y += 13;
        X = pen[0] + 16;
        float p[2] = {X, Y};
        MENU_CardRuleH(p);
        Y = p[1] + 14;
    }

    // Score column.
    g_engine->SetColor(0.9f, 0.9f, 0.9f, 0.8f * a);
    TextCentred(X + 32, Y, "Score");
    g_engine->SetColor(0.9f, 0.9f, 1, a);
    const bool timed = r.gameMode == GAME_MODE_RUSH || r.gameMode == GAME_MODE_QUESTS;
    if (timed)
        std::snprintf(text, sizeof(text), "%.2f secs", static_cast<double>(r.timeMs) * 0.001);
    else
        std::snprintf(text, sizeof(text), "%d", r.score);
    TextCentred(X + 32, Y + 15, text);
    // A failed quest's card shows no rank.
    if (g_gameState != STATE_QUEST_FAILED) {
        std::snprintf(text, sizeof(text), "Rank: %s", UI_FormatOrdinal(place));
        TextCentred(X + 32, Y + 30, text);
    }

    X += 96;
    float p[2] = {X, Y};
    MENU_CardRuleV(p);
    g_engine->SetColor(0.9f, 0.9f, 0.9f, 0.8f * a);
    if (r.gameMode == GAME_MODE_QUESTS) {
        g_engine->DrawTextSmall(X, Y, "Experience");
        g_engine->SetColor(0.9f, 0.9f, 1, a);
        std::snprintf(text, sizeof(text), "%d", r.score);
        TextCentred(X + 32, Y + 15, text);
        // Quest cards have no clock, so the time tip fades out.
        Follow(FADE_TIME, false);
    } else {
        g_engine->DrawTextSmall(X + 6, Y, "Game time");
        HUD_DrawClock(static_cast<int>(X + 8), static_cast<int>(Y + 13), r.timeMs, a);
        // A negative time counts as 0. 125000 ms gives 125 s, printed as 2:05 because seconds
        // below 10 get a zero.
        const int seconds = std::max(r.timeMs, 0) / 1000;
        g_engine->SetColor(0.9f, 0.9f, 1, a);
        std::snprintf(text, sizeof(text), seconds % 60 < 10 ? "%d:0%d" : "%d:%d", seconds / 60, seconds % 60);
        g_engine->DrawTextSmall(X + 40, Y + 19, text);
        Follow(FADE_TIME, CursorStrictlyIn(X + 8, X + 72, Y + 16, Y + 45));
    }
    Y += 52;
    X -= 96;

    const bool skipWeapon =
        (g_gameState == STATE_QUEST_COMPLETE && g_screenPhase == 2) || (endScreen && g_screenPhase == 0);
    if (skipWeapon) {
        s_hs.fades[FADE_HIT] = 0;
    } else {
        p[0] = X;
        p[1] = Y;
        MENU_CardRuleH(p);
        Y = p[1];
        if (r.weaponId >= 1 && r.weaponId < WEAPON_TABLE_SIZE) {
            g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));
            g_engine->BindTexture(g_engine->GetTextureIndex("ui_wicons"), 0);
            g_engine->SetColor(1, 1, 1, a);
            g_engine->BeginBatch();
            // The atlas cell index is 2*id - 2, so weapon 1 starts at 0 and each weapon moves two
            // cells on.
            g_engine->SetAtlasSubRect(8, 2, 1, 2 * r.weaponId - 2);
            g_engine->DrawQuad(std::round(X), std::round(Y), 64, 32);
            g_engine->EndBatch();
            g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2));
        }
        Follow(FADE_WEAPON, CursorStrictlyIn(X, X + 64, Y, Y + 32));
        const char* weapon = WeaponName(r.weaponId);
        const int w = g_engine->MeasureTextSmall(weapon);
        g_engine->SetColor(0.9f, 0.9f, 0.9f, 0.7f * a);
        // The name is centred under the 64-wide icon but never starts left of it.
        g_engine->DrawTextSmall(std::max(X, X + 32 - static_cast<float>(w / 2)), Y + 32, weapon);
        std::snprintf(text, sizeof(text), "Frags: %d", r.frags);
        g_engine->DrawTextSmall(X + 110, Y + 1, text);
        // The product is computed in long long so hits * 100 cannot overflow. 45 hits of 60 shots
        // give 75. No shots give 0.
        const long long hitPercent = r.shots > 0 ? static_cast<long long>(r.hits) * 100 / r.shots : 0;
        std::snprintf(text, sizeof(text), "Hit %%: %lld%%", hitPercent);
        g_engine->DrawTextSmall(X + 110, Y + 15, text);
        Follow(FADE_HIT, CursorStrictlyIn(X + 110, X + 174, Y + 15, Y + 32));
        Y += 48;
    }

    g_engine->SetColor(1, 1, 1, a);
    p[0] = X;
    p[1] = Y;
    MENU_CardRuleH(p);
    Y = p[1];
    // Fades are clamped once per card, after every Follow call has moved them.
    for (float& f : s_hs.fades)
        f = std::clamp(f, 0.0f, 1.0f);

    if (endScreen) {
        struct Tip {
            Fade fade;
            float dx;
            const char* text;
        };
        const Tip tips[] = {{FADE_WEAPON, -20, "Most used weapon during the game"},
                            {FADE_TIME, 12, "The time the game lasted"},
                            {FADE_HIT, -22, "The % of shot bullets hit the target"}};
        for (const Tip& t : tips) {
            const float f = s_hs.fades[t.fade];
            // A tip appears only past half fade, and its alpha rises from 0 to a: a fade of 0.75
            // gives alpha a * 0.5.
            if (f <= 0.5f) continue;
            g_engine->SetColor(0.9f, 0.9f, 0.9f, a * (f - 0.5f) * 2);
            g_engine->DrawTextSmall(X + t.dx, Y, t.text);
        }
    }
}

void HS_ResetState() {
    // The named lists and the return target are reset as well, so a test starts from the
    // program-start state.
    Reset();
    HS_ResetNamedLists();
    g_highScoreReturn = {GAME_MODE_SURVIVAL, 1, 1, 0};
}
