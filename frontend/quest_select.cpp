/*
 * Draws the quest selection panel every frame: four stage tabs, ten quest rows for the chosen
 * stage, a Hardcore switch once 40 quests are done, and completion counts while F1 is held.
 * s_select keeps the stage, the last hovered row and the Enter guard across frames.
 * MENU_QuestSelectEnter has to run when the screen opens so that an Enter still held cannot start
 * a quest. A row chosen by its digit key, a click or Enter starts the quest only when it is open.
 */
#include "frontend/quest_select.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "core/snd_sound.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "frontend/panels.h"
#include "frontend/states.h"
#include "frontend/widgets.h"
#include "game/quests.h"

namespace {

// stage is the chosen tab, 1..4. lastHoveredRow keeps the row the cursor was last over, even after
// the cursor leaves the rows.
struct QuestSelectState {
    int stage = 1;
    int lastHoveredRow = 0;
    // Enter chooses a row only after it has been up on this screen, so the
    // press that opened the screen cannot start a quest.
    bool enterArmed = false;
    UiCheckBox hardcore{0, 0, 0, "Hardcore"};
    UiButton back{"Back", 0, 0, 1, 0, 0, 1.0f, 0};
};
QuestSelectState s_select;

const char* const kTabTextures[4] = {"ui\\ui_num1.jaz", "ui\\ui_num2.jaz", "ui\\ui_num3.jaz",
                                     "ui\\ui_num4.jaz"};

// Each quad gets its own batch.
void Quad(int texture, float x, float y, float w, float h) {
    g_engine->BindTexture(texture, 0);
    g_engine->BeginBatch();
    g_engine->DrawQuad(x, y, w, h);
    g_engine->EndBatch();
}

bool CursorIn(float x, float y, int height, int width) {
    const float pos[2] = {x, y};
    return UI_IsCursorInRect(pos, height, width);
}

int Progress() {
    return g_config.hardcore ? g_hardcoreCompleted : g_questsCompleted;
}

// The open count includes the row itself, so quest 2.4 (stage 2, row 3) needs 13 completions and
// quest 1.1 is always open. Hardcore completions count while hardcore is on.
bool IsOpen(int stage, int row) {
    return Progress() >= (stage - 1) * 10 + row;
}

// The row chosen this frame by a digit key; -1 for none. The last digit in
// the order 1 .. 9, 0 wins.
int DigitRow() {
    int row = -1;
    // Key codes 2..11 map to rows 0..9.
    for (int key = 2; key <= 11; ++key)
        if (g_engine->IsKeyPressedRepeat(key)) row = key - 2;
    return row;
}

void StartQuest(int stage, int row) {
    if (g_menuPanels[PANEL_TITLE_SIGN]) g_menuPanels[PANEL_TITLE_SIGN]->frozen = 0;
    g_config.gameMode = GAME_MODE_QUESTS;
    g_questTier = stage;
    // row is zero-based, while the quest number is one-based.
    g_questNumber = row + 1;
    g_fadeToBlack = true;
    SFX_MuteGameTunes();
    SFX_PlaySample(sfx_ui_buttonClick, 1.0f);
    MENU_RequestState(STATE_PLAYING);
}

} // namespace

void MENU_QuestSelectEnter() {
    s_select.enterArmed = false;
}

void MENU_QuestSelectReset() {
    s_select = QuestSelectState();
}

int MENU_QuestSelectStage() {
    return s_select.stage;
}

void MENU_QuestSelectScreen() {
    QuestSelectState& st = s_select;
    const MenuPanel* panel = g_menuPanels[PANEL_QUEST_SELECT];
    // Without the panel or the engine, nothing is drawn.
    if (!panel || !g_engine) return;
    const float px = panel->x + panel->body.vertices[0].x;
    const float py = panel->y + panel->body.vertices[0].y;
    const float X = px + panel->swingOffsetX + 219;
    const float Y = py + 44;

    // The "Quest" label.
    g_engine->SetColor(0.7f, 0.7f, 0.7f, 0.7f);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetRotation(0);
    Quad(g_engine->GetTextureIndex("ui\\ui_textQuest.jaz"), X, Y, 64, 32);

    // The stage tabs: the chosen one full size, a hovered one brighter.
    int hoveredTab = 0;
    for (int t = 1; t <= 4; ++t) {
        const float tx = X + 80 + 36.0f * static_cast<float>(t - 1), ty = Y + 3;
        const bool hovered = CursorIn(tx, Y, 32, 32);
        if (hovered) hoveredTab = t;
        if (t == st.stage)
            g_engine->SetColor(1, 1, 1, 1);
        else if (hovered)
            g_engine->SetColor(1, 1, 1, 0.8f);
        else
            g_engine->SetColor(0.7f, 0.7f, 0.7f, 0.7f);
        const float size = t == st.stage ? 32.0f : 25.6f;
        Quad(g_engine->GetTextureIndex(kTabTextures[t - 1]), tx, ty, size, size);
    }

    // The Hardcore switch once every quest is done.
    const float Xr = X + 32;
    float Yr = Y + 50;
    // The checkbox is loaded from the config before it is drawn and written back after, so the
    // config holds the value. The rows then move 10 px down.
    if (g_questsCompleted >= 40) {
        st.hardcore.ticked = g_config.hardcore;
        const float pos[2] = {Xr + 132, Yr - 12};
        UI_CheckBox(pos, &st.hardcore);
        g_config.hardcore = st.hardcore.ticked;
        Yr += 10;
    }

    // The ten rows of the stage; F1 adds each quest's completions and starts.
    const bool counts = g_engine->IsKeyDown(KEY_F1);
    const bool red = g_config.hardcore != 0;
    bool rowHovered = false;
    for (int row = 0; row < 10; ++row) {
        const float y = Yr + 20.0f * static_cast<float>(row);
        const bool hovered = CursorIn(Xr - 10, y - 2, 20, 220);
        if (hovered) {
            st.lastHoveredRow = row;
            rowHovered = true;
        }
        const float a = hovered ? 1.0f : 0.6f;
        if (red)
            g_engine->SetColor(250.0f / 255.0f, 70.0f / 255.0f, 60.0f / 255.0f, a);
        else
            g_engine->SetColor(70.0f / 255.0f, 180.0f / 255.0f, 240.0f / 255.0f, a);
        g_engine->DrawTextSmallF(Xr, y, "%d.%d", st.stage, row + 1);
        // The index runs 0..39 across all stages, into both the quest table and the status counts.
        const int index = (st.stage - 1) * 10 + row;
        const char* name = g_questTable[index].name;
        if (!IsOpen(st.stage, row) || !name) {
            g_engine->DrawTextSmall(Xr + 32, y, "???");
            continue;
        }
        g_engine->DrawTextSmallF(Xr + 32, y, "%s", name);
        const int width = g_engine->MeasureTextSmall(name);
        const float line[2] = {Xr, y + 13};
        g_engine->DrawRectOutline(line, static_cast<float>(width + 32), 1);
        if (counts)
            g_engine->DrawTextSmallF(Xr + static_cast<float>(width) + 44, y, "(%d/%d)",
                                     g_status.questCompletions[index], g_status.questStarts[index]);
    }
    if (counts) g_engine->DrawTextSmall(Xr + 96, Yr + 200 - 2, "(completed/games)");

    // Stages by the arrow keys.
    if (g_engine->IsKeyPressedRepeat(KEY_LEFT) && st.stage > 1) --st.stage;
    if (g_engine->IsKeyPressedRepeat(KEY_RIGHT) && st.stage < 4) ++st.stage;

    // Back to the play-game menu.
    g_engine->SetColor(1, 1, 1, 1);
    const float backPos[2] = {Xr + 138, Yr + 212};
    if (UI_Button(backPos, &st.back)) {
        MENU_RequestState(STATE_PLAY_MENU);
        SFX_PlaySample(sfx_ui_buttonClick, 1.0f);
    }

    // A click on a tab.
    if (hoveredTab && UI_Clicked()) st.stage = hoveredTab;

    // A row chosen by its digit, a click or Enter starts that quest when it is open.
    const bool enterDown = g_engine->IsKeyDown(KEY_RETURN);
    // Enter arms after one frame without it, so an Enter held over from the previous screen does
    // nothing until it is released and pressed again.
    const bool enter = enterDown && st.enterArmed;
    if (!enterDown) st.enterArmed = true;
    int chosen = DigitRow();
    // A digit wins over a click or Enter. Enter uses the last hovered row even when the cursor is
    // off the rows, while a click needs a row hovered this frame. Closed rows are ignored.
    if (chosen < 0 && ((rowHovered && UI_Clicked()) || enter)) chosen = st.lastHoveredRow;
    if (chosen >= 0 && IsOpen(st.stage, chosen)) StartQuest(st.stage, chosen);
}
