/*
 * Lists the unlocked weapons and perks on the screen panel and describes the hovered entry on the
 * side panel. Each frame DrawDatabase rebuilds a list from the global weapon or perk table, draws
 * the shared title, count, list box and Back button, and returns the id of the hovered row. The
 * state's screen function then draws that entry's details. The two lists keep their scroll and
 * selection in separate static records, reset at static initialisation and by DB_ResetState.
 */
#include "frontend/databases.h"

#include "core/globals.h"
#include "core/settings.h"
#include "frontend/extras_screen.h"
#include "frontend/panels.h"
#include "frontend/states.h"
#include "frontend/widgets.h"
#include "game/perks.h"
#include "game/weapons.h"

#include <cmath>

int g_perksDbKeyIndex = 0;

namespace {

constexpr int WEAPON_DB_LAST_ID = 63;
constexpr int PERK_DB_LAST_ID = 127;
constexpr int VISIBLE_ROWS = 10;

// rows and ids run in parallel: row r shows rows[r] and stands for table id ids[r]. The row texts
// point into the weapon and perk tables and are not owned here.
struct Database {
    UiListBox list;
    UiButton back;
    char* rows[PERK_TABLE_SIZE];
    int ids[PERK_TABLE_SIZE];
};

Database s_weaponsDb, s_perksDb;

void ResetDatabase(Database& db) {
    db = {};
    db.list.visibleRows = VISIBLE_ROWS;
    db.list.selectedRow = -1;
    db.list.hoveredRow = -1;
    db.back = {"Back", 0, 0, 1, 0, 0, 1.0f, 0};
}

// Runs both resets during static initialisation, before any frame can draw a list.
const bool kConstructed = (ResetDatabase(s_weaponsDb), ResetDatabase(s_perksDb), true);

// The scale stays in effect for all text drawn after the call.
void TextScale(float scale) {
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(scale));
}

// Small-font text centred on cx with a 1 px underline 13 px below it.
void CentredUnderlined(float cx, float y, const char* text) {
    const int w = g_engine->MeasureTextSmall(text);
    // The half width is an integer, so a width of 25 starts the text at cx - 12.
    const float left = cx - static_cast<float>(w / 2);
    g_engine->DrawTextSmall(left, y, text);
    g_engine->SetColor(1, 1, 1, 0.5f);
    const float at[2] = {left, y + 13};
    g_engine->DrawRectOutline(at, static_cast<float>(w), 1);
}

// Title, count line, column header, list and Back: the part both share.
// Returns the id under the cursor, or -1.
int DrawDatabase(Database& db, bool weapons, float X0, float Y0) {
    g_engine->SetColor(1, 1, 1, 1);
    CentredUnderlined(X0 + 132, Y0, weapons ? "Unlocked Weapons Database" : "Unlocked Perks Database");

    // Rebuilt every frame so that an unlock shows at once.
    db.list.rowCount = 0;
    if (weapons) {
        // Id 0 is never listed, so every listed id is positive.
        for (int id = 1; id <= WEAPON_DB_LAST_ID; ++id)
            if (g_weapons[id].available) {
                db.ids[db.list.rowCount] = id;
                db.rows[db.list.rowCount++] = g_weapons[id].name;
            }
    } else {
        for (int id = 1; id <= PERK_DB_LAST_ID; ++id)
            if (g_perks[id].available) {
                db.ids[db.list.rowCount] = id;
                db.rows[db.list.rowCount++] = g_perks[id].name;
            }
    }
    db.list.rows = db.rows;

    g_engine->SetColor(1, 1, 1, 0.7f);
    TextScale(0.5f);
    if (weapons)
        g_engine->DrawTextSmallF(X0 + 8, Y0 + 30, "%d weapons in database", db.list.rowCount);
    else
        g_engine->DrawTextSmallF(X0 + 8, Y0 + 28, "%d perks in database", db.list.rowCount);

    const bool up = g_engine->IsKeyPressedRepeat(KEY_UP);
    const bool down = g_engine->IsKeyPressedRepeat(KEY_DOWN);
    // In the perks list the arrow keys also step g_perksDbKeyIndex, clamped to 0..1.
    if (up || down) g_uiMouseHoverBlocked = true;
    if (!weapons) {
        if (up && g_perksDbKeyIndex > 0) --g_perksDbKeyIndex;
        if (down && g_perksDbKeyIndex < 1) ++g_perksDbKeyIndex;
    }

    g_engine->SetColor(1, 1, 1, 1);
    TextScale(0.5f);
    if (weapons)
        g_engine->DrawTextSmall(X0 + 8, Y0 + 58, "Weapon");
    else
        g_engine->DrawTextSmall(X0 + 8, Y0 + 56, "Perks");

    float listPos[2] = {X0 + 10, Y0 + (weapons ? 78.0f : 76.0f)};
    UI_ListBox(listPos, &db.list);
    const int row = db.list.hoveredRow;

    const float backPos[2] = {X0 + (weapons ? 166.0f : 154.0f), Y0 + (weapons ? 263.0f : 265.0f)};
    if (UI_Button(backPos, &db.back)) MENU_RequestState(STATE_EXTRAS);
    // hoveredRow is checked against this frame's count because the list may have shrunk since it
    // was set.
    return row >= 0 && row < db.list.rowCount ? db.ids[row] : -1;
}

// Left edge and top of the details on the side panel.
void DetailsOrigin(float narrowShift, float* Xs, float* Ys) {
    EXTRAS_PanelOrigin(PANEL_SIDE, Xs, Ys);
    *Xs += 34;
    // Screens 640 wide or narrower shift the details: weapons 20 px right, perks 10 px left.
    if (g_config.screenWidth <= 640) *Xs += narrowShift;
    *Ys += 50;
}

void DrawWeaponDetails(int n) {
    float Xs, Ys;
    DetailsOrigin(20, &Xs, &Ys);
    const float Xd = Xs + 16;
    const WeaponDef& w = g_weapons[n];

    TextScale(0.43f);
    g_engine->SetColor(1, 1, 1, 0.4f);
    g_engine->DrawTextSmallF(Xd + 190, Ys - 18, "wepno #%d", n);
    TextScale(0.5f);
    g_engine->SetColor(1, 1, 1, 1);
    g_engine->DrawTextSmallF(Xd, Ys, "%s", w.name);

    g_engine->BindTexture(g_engine->GetTextureIndex("ui_wicons"), 0);
    g_engine->BeginBatch();
    // The last argument is 2n - 2, so weapon 3 gives 4.
    g_engine->SetAtlasSubRect(8, 2, 1, 2 * n - 2);
    g_engine->DrawQuad(Xd + 32, Ys + 32, 64, 32);
    g_engine->EndBatch();

    const float x = Xd + 16;
    // Fire-ammo weapons show no rate. Others convert seconds per shot to rounds per minute,
    // truncated: 0.1 s gives 600 rpm.
    if (w.ammoClass == AMMO_FIRE)
        g_engine->DrawTextSmallF(x, Ys + 78, "Firerate:    n/a");
    else
        g_engine->DrawTextSmallF(x, Ys + 78, "Firerate:    %d rpm", static_cast<int>(60.0f / w.shotInterval));
    g_engine->DrawTextSmallF(x, Ys + 96, "Reload time: %.1f secs", static_cast<double>(w.reloadTime));
    g_engine->DrawTextSmallF(x, Ys + 114, "Clip size: %d", w.clipSize);
}

void DrawPerkDetails(int n) {
    float Xs, Ys;
    DetailsOrigin(-10, &Xs, &Ys);
    const PerkRecord& p = g_perks[n];

    TextScale(0.43f);
    g_engine->SetColor(1, 1, 1, 0.4f);
    g_engine->DrawTextSmallF(Xs + 190, Ys - 18, "perkno #%d", n);
    TextScale(0.5f);
    g_engine->SetColor(1, 1, 1, 1);
    CentredUnderlined(Xs + 128, Ys, p.name ? p.name : "");

    float y = Ys + 22;
    // A prerequisite outside the table, such as a negative one, draws no line. When the line is
    // drawn, the description moves down 18 px.
    if (p.prerequisite >= 0 && p.prerequisite < PERK_TABLE_SIZE) {
        const char* required = g_perks[p.prerequisite].name;
        g_engine->SetColor(1, 0.8f, 0.8f, 0.8f);
        g_engine->DrawTextSmallF(Xs + 16, y, "Requires: %s", required ? required : "");
        y += 18;
    }
    g_engine->SetColor(1, 1, 1, 0.7f);
    if (p.description) g_engine->DrawTextSmall(Xs + 16, y, p.description);
}

void DatabaseOrigin(float* X0, float* Y0) {
    EXTRAS_PanelOrigin(PANEL_SCREEN, X0, Y0);
    *X0 += 202;
    *Y0 += 50;
}

} // namespace

void MENU_WeaponsDatabaseScreen() {
    float X0, Y0;
    DatabaseOrigin(&X0, &Y0);
    const int id = DrawDatabase(s_weaponsDb, true, X0, Y0);
    if (id > 0) DrawWeaponDetails(id);
    g_engine->SetColor(1, 1, 1, 1);
    if (g_engine->IsKeyPressedRepeat(KEY_ESCAPE)) MENU_RequestState(STATE_EXTRAS);
}

void MENU_PerksDatabaseScreen() {
    float X0, Y0;
    DatabaseOrigin(&X0, &Y0);
    const int id = DrawDatabase(s_perksDb, false, X0, Y0);
    // Skips the -1 that means no row is hovered.
    if (id > 0) DrawPerkDetails(id);
    g_engine->SetColor(1, 1, 1, 1);
    if (g_engine->IsKeyPressedRepeat(KEY_ESCAPE)) MENU_RequestState(STATE_EXTRAS);
    // A Down press moves the index to 1 and turns Enter off until Up brings the index back to 0.
    if (g_perksDbKeyIndex == 0 && g_engine->IsKeyPressedRepeat(KEY_RETURN)) MENU_RequestState(STATE_EXTRAS);
}

// Clears both lists' rows, scroll and selection, and the key index.
void DB_ResetState() {
    ResetDatabase(s_weaponsDb);
    ResetDatabase(s_perksDb);
    g_perksDbKeyIndex = 0;
}
