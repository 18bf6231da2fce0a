/*
 * Exercises the immediate-mode widgets through the fake engine: focus registration and Tab
 * cycling, the click latch, hit tests, and the button, check box, slider, list box, text field and
 * drop-down. Widgets are called once per frame after NextFrame, which steps g_uiClockMs and clears
 * the draw record. Focus works off the list built in the previous frame, so a widget registered in
 * one frame is focused or activated from the next. Keys come from engine.pressed and engine.held,
 * buttons from mouseDown and the cursor from CursorAt; results are read from return values, widget
 * fields and recorded draws.
 */
#include "unit/frontend/ui_fake.h"

#include "core/rand.h"
#include "core/snd_samples.h"
#include "core/snd_sound.h"
#include "support/null_env.h"
#include "support/temp_files.h"

#include <cstring>

namespace {

using WidgetsTest = UiTest;

TEST_F(WidgetsTest, TabWrapsAroundTheWidgetsOfTheLastFrame) {
    int a = 0, b = 0, c = 0;
    // One frame: press the key, set or clear Shift, register the three widgets in order and return
    // whichever reports focus.
    auto frame = [&](int key, bool shift) -> const void* {
        NextFrame();
        if (key) engine.pressed.insert(key);
        if (shift)
            engine.held.insert(KEY_LSHIFT);
        else
            engine.held.erase(KEY_LSHIFT);
        const void* focused = nullptr;
        for (int* w : {&a, &b, &c})
            if (UI_RegisterFocus(w)) focused = w;
        return focused;
    };
    // A Tab frame moves the index; the next plain frame shows where to.
    auto tab = [&](bool shift) {
        frame(KEY_TAB, shift);
        return frame(0, false);
    };
    // The first frame only builds the list; the second focuses its first entry.
    EXPECT_EQ(frame(0, false), nullptr) << "no list yet";
    EXPECT_EQ(frame(0, false), &a);
    EXPECT_EQ(tab(false), &b);
    // Tab restarts the pulse at 1000, and one 16 ms frame has passed by this check.
    EXPECT_EQ(g_focusPulse, 1000 - 16);
    EXPECT_EQ(tab(false), &c);
    EXPECT_EQ(tab(false), &a) << "Tab from the last wraps to the first";
    EXPECT_EQ(tab(true), &c) << "Shift+Tab from the first wraps to the last";
    EXPECT_EQ(tab(true), &b);
}

TEST_F(WidgetsTest, ARegistrationBeyondThirtyTwoOverwritesTheLastEntry) {
    // Forty registrations in one frame: the list keeps 32, and each one past the 32nd overwrites
    // slot 31, which ends with the last.
    int records[40];
    NextFrame();
    for (int& r : records)
        UI_RegisterFocus(&r);
    EXPECT_EQ(g_focusCount, 32);
    EXPECT_EQ(g_focusList[31], &records[39]);
    // A listed pointer returns its index and becomes current; an absent one returns the count.
    EXPECT_EQ(UI_SetFocus(&records[5], true), 5);
    EXPECT_EQ(g_focusIndex, 5);
    EXPECT_EQ(UI_SetFocus(&records[35], false), 32) << "absent: the count";
}

TEST_F(WidgetsTest, HoldingThePressReportsOneClickUntilEverythingIsReleased) {
    // Slot 4 is each player's fire key; either key or mouse button 0 counts as the press.
    g_players[0].bindings[4] = 300;
    g_players[1].bindings[4] = 301;
    engine.mouseDown.insert(0);
    // The first query of a press reports the click; later queries stay false while anything is
    // held, and the frame of release reports nothing.
    EXPECT_TRUE(UI_Clicked());
    EXPECT_FALSE(UI_Clicked());
    engine.mouseDown.clear();
    engine.codesDown.insert(301); // player 2's fire still held: no release yet
    EXPECT_FALSE(UI_Clicked());
    EXPECT_FALSE(UI_Clicked());
    engine.codesDown.clear();
    EXPECT_FALSE(UI_Clicked()) << "the release itself is no click";
    engine.codesDown.insert(300);
    EXPECT_TRUE(UI_Clicked()) << "player 1's fire clicks too";
    EXPECT_TRUE(UI_PressHeld());
}

TEST_F(WidgetsTest, HitTestsAreStrictAndBlockedByTheKeyboard) {
    // The box spans x 10-60 and y 20-30 (the call passes 10, then 50). In-rect excludes the edges;
    // over-item also takes (10, 21) and (1, 19), 9 px left of and 1 px above the box, but not (0,
    // 21) or (30, 18).
    const float p[2] = {10, 20};
    struct Case {
        float x, y;
        bool inRect, overItem;
    } cases[] = {
        {11, 21, true, true}, {10, 21, false, true},  {1, 19, false, true},   {0, 21, false, false},
        {59, 29, true, true}, {60, 25, false, false}, {30, 30, false, false}, {30, 18, false, false},
    };
    for (const Case& c : cases) {
        CursorAt(c.x, c.y);
        EXPECT_EQ(UI_IsCursorInRect(p, 10, 50), c.inRect) << c.x << "," << c.y;
        EXPECT_EQ(UI_IsCursorOverItem(p, 10, 50), c.overItem) << c.x << "," << c.y;
    }
    CursorAt(30, 25);
    // With hover blocked by the keyboard, both tests fail even inside the box.
    g_uiMouseHoverBlocked = true;
    EXPECT_FALSE(UI_IsCursorInRect(p, 10, 50));
    EXPECT_FALSE(UI_IsCursorOverItem(p, 10, 50));
}

TEST_F(WidgetsTest, ButtonWidthFollowsTheLabelAndAClickFlashes) {
    // The 40 px label gets the 145 px art and the 39 px label the 82 px art, so only wide hovers;
    // forced differs from wide only in its last field, 1, and does not hover.
    engine.widths["narrow"] = 39;
    engine.widths["wide"] = 40;
    const float p[2] = {100, 100};
    CursorAt(100 + 120, 115); // inside 145 px, outside 82 px
    UiButton narrow{"narrow", 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton wide{"wide", 0, 0, 1, 0, 0, 1.0f, 0};
    UiButton forced{"wide", 0, 0, 1, 0, 0, 1.0f, 1};
    NextFrame();
    UI_Button(p, &narrow);
    EXPECT_FALSE(narrow.hovered);
    UI_Button(p, &wide);
    EXPECT_TRUE(wide.hovered);
    UI_Button(p, &forced);
    EXPECT_FALSE(forced.hovered);
    // Label centred on the 145 px art.
    const FakeEngine::Text* t = engine.FindText("wide");
    ASSERT_NE(t, nullptr);
    // 72 is half of 145 rounded down and 20 half of the 40 px label, giving x 153.
    EXPECT_FLOAT_EQ(t->x, 100 + 72 - 20 + 1);

    engine.mouseDown.insert(0);
    NextFrame();
    // The press frame returns true and sets flash to 1000; on the held frame it returns false and
    // flash loses 6 * 16 = 96 in one 16 ms frame.
    EXPECT_TRUE(UI_Button(p, &wide));
    EXPECT_EQ(wide.flash, 1000);
    NextFrame();
    EXPECT_FALSE(UI_Button(p, &wide)) << "held: no second click";
    EXPECT_EQ(wide.flash, 1000 - 6 * 16);

    // Disabled after a frame with the mouse up, a new press gives no click.
    wide.enabled = 0;
    engine.mouseDown.clear();
    NextFrame();
    UI_Button(p, &wide);
    engine.mouseDown.insert(0);
    NextFrame();
    EXPECT_FALSE(UI_Button(p, &wide)) << "disabled";
}

TEST_F(WidgetsTest, ReturnActivatesTheFocusedButtonOnly) {
    UiButton a{"a", 0, 0, 1, 0, 0, 1.0f, 0}, b{"b", 0, 0, 1, 0, 0, 1.0f, 0};
    const float pa[2] = {0, 0}, pb[2] = {0, 50};
    NextFrame();
    UI_Button(pa, &a);
    UI_Button(pb, &b);
    // Tab in the second frame moves focus to b, read in the third; Return then activates only b,
    // with the cursor over neither.
    engine.pressed.insert(KEY_TAB);
    NextFrame();
    UI_Button(pa, &a); // the Tab moves the index to b
    UI_Button(pb, &b);
    engine.pressed.insert(KEY_RETURN);
    NextFrame();
    EXPECT_FALSE(UI_Button(pa, &a));
    EXPECT_TRUE(UI_Button(pb, &b));
}

TEST_F(WidgetsTest, DisabledCheckBoxIgnoresTheMouseButNotTheKeyboard) {
    // Indices 7 and 8 let QuadsOf tell the images apart; one quad with 8 shows the disabled box
    // drawn with ui_checkOff.
    engine.textures["ui_checkOn"] = 7;
    engine.textures["ui_checkOff"] = 8;
    UiCheckBox box{0, 1, 0, "Label"};
    const float p[2] = {50, 50};
    CursorAt(55, 55);
    engine.mouseDown.insert(0);
    NextFrame();
    EXPECT_FALSE(UI_CheckBox(p, &box));
    EXPECT_FALSE(box.hovered);
    EXPECT_EQ(engine.QuadsOf(8).size(), 1u);
    engine.pressed.insert(KEY_RETURN);
    NextFrame();
    EXPECT_TRUE(UI_CheckBox(p, &box)) << "focused by being the only widget";
    EXPECT_TRUE(box.ticked);

    box.disabled = 0;
    engine.mouseDown.clear();
    CursorAt(50 + 22 + 29, 55); // on the label (30 px)
    NextFrame();
    UI_CheckBox(p, &box);
    EXPECT_TRUE(box.hovered);
    // Enabled, a mouse press on the label toggles the box back off.
    engine.mouseDown.insert(0);
    NextFrame();
    EXPECT_TRUE(UI_CheckBox(p, &box));
    EXPECT_FALSE(box.ticked);
}

TEST_F(WidgetsTest, SliderKeysReachZeroButTheMouseStopsAtTheMinimum) {
    // Keys step by one and reach 0 below the mouse's minimum. The mouse clamps x 99 to 1 and maps
    // 39 px in to 4, at 8 px per cell.
    UiSlider s{2, 10, 1, 1};
    const float p[2] = {100, 100};
    NextFrame();
    UI_Slider(p, &s); // registers: focused from the next frame
    for (int i = 0; i < 3; ++i) {
        engine.pressed.insert(KEY_LEFT);
        NextFrame();
        UI_Slider(p, &s);
    }
    EXPECT_EQ(s.value, 0);
    for (int i = 0; i < 12; ++i) {
        engine.pressed.insert(KEY_RIGHT);
        NextFrame();
        UI_Slider(p, &s);
    }
    EXPECT_EQ(s.value, 10);

    engine.mouseDown.insert(0);
    CursorAt(99, 105); // inside the 3 px margin, left of the first cell
    NextFrame();
    UI_Slider(p, &s);
    EXPECT_EQ(s.value, 1);
    CursorAt(100 + 8 * 4 + 7, 105);
    NextFrame();
    UI_Slider(p, &s);
    EXPECT_EQ(s.value, 4);
    // At value 4 the frame draws 10 + 4 quads.
    EXPECT_EQ(engine.quads.size(), 10u + 4u);
}

// Owns writable copies of the row texts and the char* array UI_ListBox reads.
struct ListRows {
    std::vector<std::string> text;
    std::vector<std::vector<char>> storage;
    std::vector<char*> rows;
    explicit ListRows(int n) {
        for (int i = 0; i < n; ++i)
            text.push_back("row" + std::to_string(i));
    }
    // Callers fill the texts anew every frame: the split writes into them.
    char** Fill() {
        // Copies include the terminating zero. Pointers are taken only after storage is complete,
        // since a growing vector can move its elements.
        storage.clear();
        rows.clear();
        for (const std::string& t : text)
            storage.emplace_back(t.c_str(), t.c_str() + t.size() + 1);
        for (auto& s : storage)
            rows.push_back(s.data());
        return rows.data();
    }
};

// selectedRow -1 means no row chosen.
UiListBox MakeList(int visibleRows, int rowCount) {
    UiListBox list{};
    list.visibleRows = visibleRows;
    list.rowCount = rowCount;
    list.selectedRow = -1;
    return list;
}

TEST_F(WidgetsTest, ShortListDrawsItsRowsWithoutABarAndIgnoresTheWheel) {
    ListRows rows(3);
    UiListBox list = MakeList(5, 3);
    engine.wheel = -1;
    // The fractional position is cut to whole pixels in place.
    float p[2] = {10.7f, 20.2f};
    NextFrame();
    list.rows = rows.Fill();
    UI_ListBox(p, &list);
    EXPECT_FLOAT_EQ(p[0], 10);
    EXPECT_FLOAT_EQ(p[1], 20);
    EXPECT_EQ(list.scroll, 0);
    // Three rows in five visible slots: three texts and two frame rects, with the wheel ignored.
    EXPECT_EQ(engine.texts.size(), 3u);
    EXPECT_EQ(engine.rects.size(), 2u) << "frame only: no bar";
}

TEST_F(WidgetsTest, LongListScrollsByWheelPageAndDragWithinItsRows) {
    ListRows rows(20);
    UiListBox list = MakeList(5, 20);
    float p[2] = {10, 20};
    auto frame = [&]() {
        NextFrame();
        list.rows = rows.Fill();
        UI_ListBox(p, &list);
    };
    // A wheel of -3 scrolls one row per frame; page down (KEY_NEXT) moves by the 5 visible rows,
    // up to 20 - 5 = 15.
    engine.wheel = -3;
    frame();
    EXPECT_EQ(list.scroll, 1) << "one row per frame";
    engine.wheel = 0;
    engine.pressed.insert(KEY_NEXT);
    frame();
    EXPECT_EQ(list.scroll, 5);
    for (int i = 0; i < 5; ++i) {
        engine.pressed.insert(KEY_NEXT);
        frame();
    }
    EXPECT_EQ(list.scroll, 15) << "clamped to the last page";
    ASSERT_EQ(engine.texts.size(), 5u);
    EXPECT_EQ(engine.texts[0].text, "row15");
    EXPECT_EQ(engine.texts[4].text, "row19");

    // Hover and click a row.
    CursorAt(50, 20 + 16 * 2 + 5);
    engine.mouseDown.insert(0);
    frame();
    EXPECT_EQ(list.hoveredRow, 17);
    EXPECT_EQ(list.selectedRow, 17);
    engine.mouseDown.clear();
    frame();

    // Drag the bar from its top: the scroll follows the cursor.
    const float h = 5 * 16 + 4;
    CursorAt(10 + 245, 21);
    engine.mouseDown.insert(0);
    frame();
    EXPECT_TRUE(g_listDragActive);
    CursorAt(10 + 245, 20 + h / 2);
    frame();
    EXPECT_NEAR(list.scroll, 10 - g_listDragGrab / h * 20, 1e-3);
}

TEST_F(WidgetsTest, ListRowsSplitIntoColumnsAndMarkGreenRows) {
    // The leading \g tints the row green (0.7, 1.0) and is not drawn; the tab splits Name and
    // Score, the second column 100 px past the first's 6 px inset.
    std::vector<char> a(std::begin("\\gName\tScore"), std::end("\\gName\tScore"));
    char* rows[1] = {a.data()};
    UiListBox list = MakeList(2, 1);
    list.columnStep[1] = 100;
    list.rows = rows;
    float p[2] = {0, 0};
    NextFrame();
    UI_ListBox(p, &list);
    ASSERT_EQ(engine.texts.size(), 2u);
    EXPECT_EQ(engine.texts[0].text, "Name");
    EXPECT_FLOAT_EQ(engine.texts[0].rgba[0], 0.7f);
    EXPECT_FLOAT_EQ(engine.texts[0].rgba[1], 1.0f);
    EXPECT_EQ(engine.texts[1].text, "Score");
    EXPECT_FLOAT_EQ(engine.texts[1].x, 6 + 100);
}

TEST_F(WidgetsTest, TextFieldShowsTheEndOfALongTextAndReportsEnter) {
    char buffer[64];
    std::strcpy(buffer, "abcdefghijklmnopqrstuvwxyz");
    UiTextField field{buffer, 26, 64, 70}; // 60 px for the text: 10 characters
    const float p[2] = {0, 0};
    NextFrame();
    EXPECT_FALSE(UI_TextField(p, &field));
    // Drawing the field hands its buffer to the engine's text input.
    EXPECT_EQ(engine.inputBuffer, buffer);
    ASSERT_NE(engine.FindText("qrstuvwxyz"), nullptr);
    // Enter makes the next frame return true; the last two queried keys are KEY_RETURN, then
    // KEY_NUMPADENTER.
    engine.Type("\r");
    NextFrame();
    EXPECT_TRUE(UI_TextField(p, &field));
    ASSERT_GE(engine.pressQueries.size(), 2u);
    EXPECT_EQ(engine.pressQueries.back(), KEY_NUMPADENTER) << "both Enter keys consumed";
    EXPECT_EQ(engine.pressQueries[engine.pressQueries.size() - 2], KEY_RETURN);
    // A shorter length cuts the buffer there with a zero.
    field.length = 3;
    NextFrame();
    UI_TextField(p, &field);
    EXPECT_STREQ(buffer, "abc") << "the length ends the text";
}

TEST_F(WidgetsTest, ATypedCharacterClicksWithOneOfTheTwoNamedSamplesByOneDraw) {
    // Three samples on the null device; the clicks are the first and the
    // third, a pain cry between them, as when a sample before the second
    // click failed to load and the later ones moved up.
    struct SoundOn {
        SoundOn() {
            testsupport::SetHook("DRUSK_AUDIO", "null");
            CON_SetDebugSink([](const char*) {});
            SFX_ResetState();
            SFX_ResetSampleIds();
            g_config.noSounds = 0;
        }
        ~SoundOn() {
            SFX_ResetState();
            SFX_ResetSampleIds();
            CON_SetDebugSink(nullptr);
        }
    } sound;
    ASSERT_TRUE(SFX_Init());
    testsupport::TempDir tmp{"typeclick"};
    ASSERT_TRUE(tmp.ok());
    // A mono 16-bit RIFF WAV at 44100 Hz of four silent frames.
    std::vector<uint8_t> wav;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<uint8_t>(t[i]));
    };
    // 44 bytes in all: RIFF size 36 + 8, a 16-byte fmt chunk with byte rate 88200 = 44100 * 2,
    // then 8 data bytes of zeros.
    tag("RIFF");
    put(36 + 8, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    for (uint32_t field : {1u, 1u}) // PCM, one channel
        put(field, 2);
    put(44100, 4);
    put(88200, 4);
    for (uint32_t field : {2u, 16u}) // block, bits
        put(field, 2);
    tag("data");
    put(8, 4);
    put(0, 4);
    put(0, 4);
    int ids[3];
    // The same file written and loaded three times must give ids 0, 1 and 2 in order.
    for (int i = 0; i < 3; ++i) {
        const std::string path = tmp / ("s" + std::to_string(i) + ".wav");
        ASSERT_TRUE(testsupport::WriteBytes(path, wav));
        ids[i] = SFX_LoadSample(path.c_str());
        ASSERT_EQ(ids[i], i);
    }
    sfx_ui_typeClick_01 = ids[0];
    sfx_trooper_inPain_01 = ids[1];
    sfx_ui_typeClick_02 = ids[2];

    char buffer[32] = {};
    UiTextField field{buffer, 0, 32, 100};
    const float p[2] = {0, 0};
    int played[3] = {};
    // For each of 16 characters: clear cooldowns, predict the next draw from a copy of the random
    // state, type, check that the state moved by exactly that draw, and check that the predicted
    // click (even: first, odd: third) got a cooldown.
    for (int n = 0; n < 16; ++n) {
        for (float& c : sampleCooldown)
            c = 0.0f;
        RandState next = CRT_MainRandState();
        const int pick = RAND_Next(next) % 2;
        engine.Type("k");
        NextFrame();
        UI_TextField(p, &field);
        EXPECT_EQ(CRT_MainRandState().state, next.state) << "one draw for the character";
        // A positive cooldown marks a sample played this frame.
        for (int i = 0; i < 3; ++i)
            if (sampleCooldown[ids[i]] > 0.0f) ++played[i];
        EXPECT_GT(sampleCooldown[ids[pick == 0 ? 0 : 2]], 0.0f) << "draw " << n;
    }
    EXPECT_EQ(played[1], 0) << "the sample between the clicks never plays";
    EXPECT_GT(played[0], 0);
    EXPECT_GT(played[2], 0);
    // Exactly one click per typed character.
    EXPECT_EQ(played[0] + played[2], 16);
}

TEST_F(WidgetsTest, KeyboardOpenedDropDownClosesWithoutFocusOrMouse) {
    const char* items[3] = {"One", "Two", "Three"};
    // The button below at y 200 gives Tab somewhere to move focus.
    UiDropDown dd{1, 0, 0, items, 3, 0, 0};
    UiButton other{"x", 0, 0, 1, 0, 0, 1, 0};
    const float p[2] = {0, 0}, po[2] = {0, 200};
    auto frame = [&]() {
        NextFrame();
        int r = UI_DropDown(p, &dd);
        UI_Button(po, &other);
        return r;
    };
    frame();
    // Down on the focused, closed drop-down opens it; each further Down returns the next item's
    // index, 1, then 2.
    engine.pressed.insert(KEY_DOWN);
    frame();
    EXPECT_EQ(dd.open, 1);
    engine.pressed.insert(KEY_DOWN);
    EXPECT_EQ(frame(), 1);
    engine.pressed.insert(KEY_DOWN);
    engine.pressed.insert(KEY_TAB);
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(dd.open, 1);
    // Once Tab has moved focus to the button, the list closes without the mouse.
    frame(); // the focus is on the button now
    EXPECT_EQ(dd.open, 0);

    // Closed, the call returns -1 with the cursor over the header and -2 elsewhere.
    CursorAt(10, 5);
    EXPECT_EQ(frame(), -1) << "closed, over the header";
    CursorAt(10, 100);
    EXPECT_EQ(frame(), -2);
}

} // namespace
