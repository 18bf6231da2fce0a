// The named score list selector: picks the list in use, adds a list under a
// typed name and deletes the selected one. The lists live in the settings.
#include "core/globals.h"
#include "core/scores.h"
#include "core/settings.h"
#include "frontend/high_scores.h"
#include "frontend/widgets.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kAddItem[] = "<add new named list>";
constexpr int kMaxLists = CONFIG_LISTS - 1; // the default list and six named ones

struct NamedLists {
    UiDropDown dropDown;
    char typed[CONFIG_LIST_NAME];
    UiTextField field;
    UiButton add, remove;
    bool adding;
    int dropDownOpen;
    const char* items[CONFIG_LISTS + 1];
};
NamedLists s_lists;

void Reset() {
    s_lists = {};
    s_lists.dropDown.enabled = 1;
    s_lists.field = {s_lists.typed, 0, CONFIG_LIST_NAME, 96};
    s_lists.add = {"Add", 0, 0, 1, 0, 0, 1.0f, 0};
    s_lists.remove = {"Delete", 0, 0, 1, 0, 0, 1.0f, 0};
}

const bool kConstructed = (Reset(), true);

// The settings keep 1..7 lists and a selection among them, whatever the file held.
void ClampLists() {
    g_config.listCount = std::clamp(g_config.listCount, 1, kMaxLists);
    // Only the list being added is selected past the lists in use.
    g_config.selectedList =
        std::clamp(g_config.selectedList, 0, g_config.listCount - (s_lists.adding ? 0 : 1));
}

void StoreName(int slot, const char* text) {
    char* name = g_config.listNames[slot];
    std::memset(name, 0, CONFIG_LIST_NAME);
    std::memcpy(name, text, strnlen(text, CONFIG_LIST_NAME - 1));
    SCORE_CleanListName(name);
}

void AddTypedList() {
    int& count = g_config.listCount;
    s_lists.typed[std::clamp(s_lists.field.length, 0, CONFIG_LIST_NAME - 1)] = 0;
    if (count + 1 > kMaxLists) {
        // A seventh named list replaces the first one.
        StoreName(1, s_lists.typed);
        count = kMaxLists;
        g_config.selectedList = 1;
    } else {
        StoreName(count, s_lists.typed);
        g_config.selectedList = count;
        ++count;
    }
    std::memset(s_lists.typed, 0, sizeof(s_lists.typed));
    s_lists.field.length = 0;
    s_lists.adding = false;
    SCORE_Reload();
}

void DeleteSelectedList() {
    int& count = g_config.listCount;
    --count;
    // The last list moves into the gap; the deleted list's files stay on disk.
    if (g_config.selectedList != count)
        std::memcpy(g_config.listNames[g_config.selectedList], g_config.listNames[count], CONFIG_LIST_NAME);
    g_config.selectedList = 0;
    SCORE_Reload();
}

} // namespace

bool MENU_NamedListSelector(const float* pos, bool enabled) {
    (void)kConstructed;
    ClampLists();
    const int count = g_config.listCount;
    for (int i = 0; i < count; ++i) {
        g_config.listNames[i][CONFIG_LIST_NAME - 1] = 0;
        s_lists.items[i] = g_config.listNames[i];
    }
    s_lists.items[count] = kAddItem;

    const float x = pos[0], y = pos[1];
    if (s_lists.adding) {
        s_lists.field.width = 174;
        const float fieldPos[2] = {x, y + 29};
        const bool entered = UI_TextField(fieldPos, &s_lists.field);
        const float addPos[2] = {x + 180, y + 22};
        const bool added = UI_Button(addPos, &s_lists.add);
        if (entered || added) AddTypedList();
    } else if (s_lists.dropDownOpen == 0 && g_config.selectedList != 0 && g_config.selectedList < count) {
        const float deletePos[2] = {x, y + 22};
        if (UI_Button(deletePos, &s_lists.remove)) DeleteSelectedList();
    }

    UiDropDown& d = s_lists.dropDown;
    d.items = s_lists.items;
    d.count = count + 1;
    d.selected = g_config.selectedList;
    d.enabled = enabled ? 1 : 0;
    const int r = UI_DropDown(pos, &d);
    if ((r == -1 || r >= 0) && (UI_Clicked() || g_engine->IsKeyPressedRepeat(KEY_RETURN))) {
        d.open = !d.open;
        if (r >= 0 && r < d.count) {
            g_config.selectedList = r;
            s_lists.adding = r == count;
            // The slot of the list being added holds no old name meanwhile:
            // its view is that of the default list's files.
            if (s_lists.adding && r < CONFIG_LISTS) std::memset(g_config.listNames[r], 0, CONFIG_LIST_NAME);
            if (!s_lists.adding) SCORE_Reload();
        }
    }
    s_lists.dropDownOpen = d.open;
    return false;
}

void HS_ResetNamedLists() {
    Reset();
}
