/*
 * Tests the weapons and perks database screens against the fake engine with no menu panels. It
 * checks row counts, where the details are placed, keyboard handling and the way back to the
 * extras screen. The fixture fills weapon and perk table entries by hand and clears both tables
 * before and after each test, so a test sees only the entries it adds. Frame puts the cursor over
 * a chosen list row before drawing one frame, and that row decides whose details are drawn.
 */
#include "frontend/databases.h"
#include "game/perks.h"
#include "game/weapons.h"
#include "unit/frontend/extras_fixture.h"

#include <cstdlib>
#include <cstring>

namespace {

// Without panels: list origin X0 = 202, Y0 = 50; details at Xs = 34, Ys = 50.
constexpr float X0 = 202, Y0 = 50, Xs = 34, Ys = 50;

class DatabasesTest : public ExtrasTest {
  protected:
    void SetUp() override {
        ExtrasTest::SetUp();
        // The database screens' own state is reset after the base set-up, and the tables are
        // emptied, so nothing from an earlier test is listed or selected.
        DB_ResetState();
        WEAPON_ClearTable();
        PERK_FreeTable();
    }
    void TearDown() override {
        // The tables are emptied again before the base teardown, so these hand-made entries do not
        // reach later tests.
        WEAPON_ClearTable();
        PERK_FreeTable();
        ExtrasTest::TearDown();
    }
    void Weapon(int id, const char* name, int ammoClass, float interval, float reload, int clip) {
        WeaponDef& w = g_weapons[id];
        // snprintf cuts an over-long name to the field's size and always leaves a terminator.
        std::snprintf(w.name, sizeof(w.name), "%s", name);
        w.available = 1;
        w.ammoClass = ammoClass;
        w.shotInterval = interval;
        w.reloadTime = reload;
        w.clipSize = clip;
    }
    void Perk(int id, const char* name, const char* description, int prerequisite = -1) {
        // Name and description are heap copies made by strdup. With the default prerequisite of
        // -1, no requirement line is drawn in the tests below.
        g_perks[id].name = strdup(name);
        g_perks[id].description = strdup(description);
        g_perks[id].available = 1;
        g_perks[id].prerequisite = prerequisite;
    }
    // A frame with the cursor over list row `row` (list top y, 16 px rows).
    void Frame(void (*screen)(), float listTop, int row) {
        NextFrame();
        // The cursor goes to the middle of the row, 8 px into its 16 px height and 60 px in from
        // X0. For example, row 1 with listTop = Y0 + 78 gives y = 50 + 78 + 16 + 8 = 152.
        CursorAt(X0 + 60, listTop + 16.0f * static_cast<float>(row) + 8);
        screen();
    }
};

TEST_F(DatabasesTest, OnlyThePistolGivesOneRowAndItsDetails) {
    Weapon(1, "Pistol", AMMO_BULLETS, 0.7f, 1.2f, 12);
    engine.textures["ui_wicons"] = 77;
    // The weapons list starts 78 px below Y0, and row 0 selects the only weapon.
    Frame(MENU_WeaponsDatabaseScreen, Y0 + 78, 0);
    const auto* count = Text("1 weapons in database");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->x, X0 + 8);
    EXPECT_EQ(count->y, Y0 + 30);
    ASSERT_NE(Text("Unlocked Weapons Database"), nullptr);
    const int titleW = engine.MeasureTextSmall("Unlocked Weapons Database");
    // The title is centred on X0 + 132 by subtracting half of its measured small-font width.
    EXPECT_EQ(Text("Unlocked Weapons Database")->x, X0 + 132 - titleW / 2);

    // A weapon's details start 16 px right of the details origin Xs.
    const float Xd = Xs + 16;
    const auto* number = Text("wepno #1");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->x, Xd + 190);
    EXPECT_EQ(number->y, Ys - 18);
    // 60 / 0.7 = 85.7: whole rounds per minute.
    const auto* rate = Text("Firerate:    85 rpm");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->x, Xd + 16);
    EXPECT_EQ(rate->y, Ys + 78);
    ASSERT_NE(Text("Reload time: 1.2 secs"), nullptr);
    EXPECT_EQ(Text("Clip size: 12")->y, Ys + 114);

    // Mapping the icon texture to id 77 lets the single icon quad be found by texture. It is 64 px
    // wide and sits 32 px into the details.
    auto icons = engine.QuadsOf(77);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].x, Xd + 32);
    EXPECT_EQ(icons[0].w, 64);
}

// The rows are rebuilt from the available flags on every frame. After weapon 1's flag is cleared,
// the count drops to 1 and row 0 becomes weapon 8, with no reset call in between.
TEST_F(DatabasesTest, RowsFollowTheAvailableFlagsEveryFrame) {
    Weapon(1, "Pistol", AMMO_BULLETS, 0.7f, 1.2f, 12);
    Weapon(8, "Flamer", AMMO_FIRE, 0.01f, 2, 30);
    Frame(MENU_WeaponsDatabaseScreen, Y0 + 78, 1);
    EXPECT_NE(Text("2 weapons in database"), nullptr);
    ASSERT_NE(Text("wepno #8"), nullptr) << "the second row is weapon 8";
    // For weapon 8, with fire ammo and a 0.01 s interval, the rate line reads n/a instead of a
    // figure.
    EXPECT_NE(Text("Firerate:    n/a"), nullptr);

    g_weapons[1].available = 0;
    Frame(MENU_WeaponsDatabaseScreen, Y0 + 78, 0);
    EXPECT_NE(Text("1 weapons in database"), nullptr);
    EXPECT_NE(Text("wepno #8"), nullptr);
}

TEST_F(DatabasesTest, DetailsHideOffTheListAndAfterUpOrDown) {
    Weapon(1, "Pistol", AMMO_BULLETS, 0.7f, 1.2f, 12);
    Frame(MENU_WeaponsDatabaseScreen, Y0 + 78, 0);
    EXPECT_NE(Text("wepno #1"), nullptr);
    Frame(MENU_WeaponsDatabaseScreen, Y0 + 78, 5); // an empty row
    // With the cursor on a row that holds no entry, no details are drawn.
    EXPECT_EQ(Text("wepno #1"), nullptr);

    // Up and Down each set the hover block and hide the details, even with the cursor on row 0.
    // The flag is cleared first so that each key is checked on its own.
    for (int key : {KEY_UP, KEY_DOWN}) {
        g_uiMouseHoverBlocked = false;
        engine.pressed.insert(key);
        Frame(MENU_WeaponsDatabaseScreen, Y0 + 78, 0);
        EXPECT_TRUE(g_uiMouseHoverBlocked);
        EXPECT_EQ(Text("wepno #1"), nullptr) << key;
    }
}

TEST_F(DatabasesTest, PerkDescriptionSitsUnderTheNameOrUnderItsRequirement) {
    Perk(3, "Sharpshooter", "Aim better.");
    Perk(9, "Fastshot", "Shoot faster.", 3);
    // The perks list starts 76 px below Y0, two pixels higher than the weapons list.
    Frame(MENU_PerksDatabaseScreen, Y0 + 76, 0);
    EXPECT_NE(Text("2 perks in database"), nullptr);
    EXPECT_NE(Text("perkno #3"), nullptr);
    const int nameW = engine.MeasureTextSmall("Sharpshooter");
    int names = 0; // one in the list, one centred in the details
    // Only the details copy of the name is drawn at y == Ys, so exactly one match is expected,
    // centred on Xs + 128.
    for (const auto& t : engine.texts)
        if (t.text == "Sharpshooter" && t.y == Ys) {
            EXPECT_EQ(t.x, Xs + 128 - nameW / 2);
            ++names;
        }
    EXPECT_EQ(names, 1);
    ASSERT_NE(Text("Aim better."), nullptr);
    EXPECT_EQ(Text("Aim better.")->y, Ys + 22);

    // Perk 9 requires perk 3. Its requirement line takes the Ys + 22 slot in red 1, green 0.8, and
    // pushes the description 18 px down to Ys + 40.
    Frame(MENU_PerksDatabaseScreen, Y0 + 76, 1);
    const auto* requirement = Text("Requires: Sharpshooter");
    ASSERT_NE(requirement, nullptr);
    EXPECT_EQ(requirement->y, Ys + 22);
    EXPECT_FLOAT_EQ(requirement->rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(requirement->rgba[1], 0.8f);
    EXPECT_EQ(Text("Shoot faster.")->y, Ys + 40);
}

TEST_F(DatabasesTest, NarrowScreensShiftTheDetails) {
    Weapon(1, "Pistol", AMMO_BULLETS, 0.7f, 1.2f, 12);
    Perk(3, "Sharpshooter", "Aim better.");
    // The base fixture uses width 800. At 640 the weapon details move 20 px right, while the perk
    // details move 10 px left.
    g_config.screenWidth = 640;
    Frame(MENU_WeaponsDatabaseScreen, Y0 + 78, 0);
    EXPECT_EQ(Text("wepno #1")->x, Xs + 20 + 16 + 190);
    Frame(MENU_PerksDatabaseScreen, Y0 + 76, 0);
    EXPECT_EQ(Text("perkno #3")->x, Xs - 10 + 190);
}

// Row 7 is empty, so hovering selects nothing and only the keyboard index matters. With one perk,
// Down moves the index to 1 and stays there, and Up returns it to 0. Enter requests the extras
// state only at index 0.
TEST_F(DatabasesTest, PerksEnterLeavesOnlyWhileTheKeyboardIndexIsZero) {
    Perk(3, "Sharpshooter", "Aim better.");
    struct Step {
        int key;
        int index;
        bool leavesOnEnter;
    } steps[] = {
        {0, 0, true}, {KEY_DOWN, 1, false}, {KEY_DOWN, 1, false}, {KEY_UP, 0, true}, {KEY_UP, 0, true},
    };
    for (const Step& s : steps) {
        if (s.key) {
            engine.pressed.insert(s.key);
            Frame(MENU_PerksDatabaseScreen, Y0 + 76, 7);
        }
        EXPECT_EQ(g_perksDbKeyIndex, s.index);
        // The request is cleared before each Enter, so a request left from an earlier step is not
        // counted.
        g_requestedState = -1;
        engine.pressed.insert(KEY_RETURN);
        Frame(MENU_PerksDatabaseScreen, Y0 + 76, 7);
        EXPECT_EQ(g_requestedState, s.leavesOnEnter ? STATE_EXTRAS : -1) << "index " << s.index;
        // Clearing the pressed keys keeps the arrow and Enter from acting again in the next step's
        // frames.
        engine.pressed.clear();
    }
}

TEST_F(DatabasesTest, BackAndEscapeReturnToTheExtras) {
    struct Case {
        void (*screen)();
        float x, y;
    } cases[] = {{MENU_WeaponsDatabaseScreen, X0 + 166, Y0 + 263},
                 {MENU_PerksDatabaseScreen, X0 + 154, Y0 + 265}};
    for (const Case& c : cases) {
        g_requestedState = -1;
        ClickAt(c.x + 40, c.y + 16, c.screen);
        EXPECT_EQ(g_requestedState, STATE_EXTRAS);
        g_requestedState = -1;
        engine.pressed.insert(KEY_ESCAPE);
        // Escape works on its own, with the cursor at 0, 0 away from any button.
        Frame(c.screen, 0, 0);
        EXPECT_EQ(g_requestedState, STATE_EXTRAS);
    }
}

} // namespace
