/*
 * Drives the controls menu frame by frame through the fake UI engine and checks what it draws and
 * what it writes into g_config, g_players and g_controls. Rebinding runs over several frames. A
 * click on a row's link starts redefining. A frame with every input released arms it. The next
 * fresh input of the row's kind is stored and flushed. Escape, or a click on another link, cancels
 * instead.
 */
#include "core/core_vars.h"
#include "frontend/controls_screen.h"
#include "core/input_names.h"
#include "frontend/state_setup.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "unit/frontend/ui_fake.h"

#include <string>
#include <vector>

namespace {

// Left column origin (204, 40); bindings list from (444, 64).
class ControlsTest : public UiTest {
  protected:
    // Stands in for the point-and-click console var, so tests can set its number without touching
    // the real one.
    ConsoleVar pointAndClick{};
    ConsoleVar* savedPointAndClick = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        ConfigBlock_SetDefaults(g_config);
        MENU_InitPanelRecords();
        Place(PANEL_CONTROLS, 0, 0);
        Place(PANEL_CONTROLS_RIGHT, 400, 0);
        MENU_ResetControlsScreen();
        // Restored in TearDown, so later tests see the original pointer.
        savedPointAndClick = cv_enableMousePointAndClickMovement;
        cv_enableMousePointAndClickMovement = &pointAndClick;
    }
    void TearDown() override {
        cv_enableMousePointAndClickMovement = savedPointAndClick;
        ConfigBlock_SetDefaults(g_config);
        UiTest::TearDown();
    }
    // Besides x and y, clears the first body vertex and the swing offset, so the coordinates used
    // by the tests stay fixed.
    static void Place(int slot, float x, float y) {
        MenuPanel* p = g_menuPanels[slot];
        p->x = x;
        p->y = y;
        p->body.vertices[0].x = p->body.vertices[0].y = 0;
        p->swingOffsetX = 0;
    }
    // NextFrame comes before drawing, so each call is one full frame of input followed by drawing.
    void Frame() {
        NextFrame();
        MENU_ControlsScreen();
    }
    // The mouse's left button, seen both as a button and as input code 256.
    void Mouse(bool down) {
        if (down) {
            engine.mouseDown.insert(0);
            engine.codesDown.insert(INPUT_CODE_MOUSE_BUTTON0);
        } else {
            engine.mouseDown.erase(0);
            engine.codesDown.erase(INPUT_CODE_MOUSE_BUTTON0);
        }
    }
    // Headings and row labels of the bindings list, in drawing order.
    std::vector<std::string> ListLabels() const {
        std::vector<std::string> out;
        for (const auto& t : engine.texts)
            if (t.x >= 440 && t.x < 560 && t.y >= 60) out.push_back(t.text);
        return out;
    }
    const FakeEngine::Text* Label(const std::string& label) const { return engine.FindText(label); }
    // The link drawn beside a row label.
    std::string LinkOf(const std::string& label) const {
        const FakeEngine::Text* l = Label(label);
        if (!l) return "<no row>";
        for (const auto& t : engine.texts)
            if (t.x == l->x + 128 && t.y == l->y) return t.text;
        return "<no link>";
    }
    // Moves onto the link of a row drawn in the last frame (a frame without a
    // press, which ends the last click), then clicks and releases it.
    void ClickRow(const std::string& label) {
        const FakeEngine::Text* l = Label(label);
        ASSERT_NE(l, nullptr) << label;
        // Aims 2 px into the link horizontally and 5 px down. The cursor is parked far away
        // afterwards, so later frames hover nothing.
        const float x = l->x + 128 + 2, y = l->y + 5;
        CursorAt(x, y);
        Frame();
        CursorAt(x, y);
        Mouse(true);
        Frame();
        Mouse(false);
        CursorAt(-1000, -1000);
    }
    static std::string Name(int code) { return INPUT_GetKeyName(code); }
};

TEST_F(ControlsTest, RegisteredBeforeThePanelsAreBuilt) {
    MENU_InitControlsScreen();
    UI_InitElementArrays();
    UI_LoadMenuElements();
    EXPECT_EQ(g_menuPanels[PANEL_CONTROLS]->content, &MENU_ControlsScreen);
    EXPECT_EQ(g_menuPanels[PANEL_CONTROLS_RIGHT]->content, nullptr);
}

TEST_F(ControlsTest, RowsFollowTheMethodsAndThePlayer) {
    struct Case {
        int player, aim, move;
        std::vector<std::string> texts; // headings and labels, links left out
    } cases[] = {
        {0,
         0,
         2,
         {"Aiming", "Fire:", "Moving", "Move Up:", "Move Down:", "Move Left:", "Move Right:", "Misc",
          "Level Up:", "Reload:"}},
        {0,
         1,
         1,
         {"Aiming", "Torso left:", "Torso right:", "Fire:", "Moving",
          "Forward:", "Backwards:", "Turn left:", "Turn right:", "Misc", "Level Up:", "Reload:"}},
        {0,
         4,
         3,
         {"Aiming", "Aim Up/Down Axis:", "Aim Left/Right Axis:", "Fire:", "Moving",
          "Up/Down Axis:", "Left/Right Axis:", "Misc", "Level Up:", "Reload:"}},
        {0, 2, 4, {"Aiming", "Fire:", "Moving", "Move to cursor:", "Misc", "Level Up:"}},
        {1, 0, 2, {"Aiming", "Fire:", "Moving", "Move Up:", "Move Down:", "Move Left:", "Move Right:"}},
        {1, 3, 4, {"Aiming", "Fire:", "Moving", "Move to cursor:"}},
    };
    // Only the first player's list ends with Misc. With move method 4 the Reload row is also left
    // out.
    for (const Case& c : cases) {
        g_controls.configuredPlayer = c.player;
        g_config.aimMethod[c.player] = c.aim;
        g_config.moveMethod[c.player] = c.move;
        Frame();
        EXPECT_EQ(ListLabels(), c.texts) << c.player << " " << c.aim << " " << c.move;
    }
    // Point&click: the shared reload key is the move-to-cursor key.
    g_config.reloadKey = INPUT_CODE_JOY_BUTTON0 + 3;
    Frame();
    EXPECT_EQ(LinkOf("Move to cursor:"), "Joys4");
}

TEST_F(ControlsTest, ListLayoutAndLinkTexts) {
    g_config.aimMethod[0] = 1;
    // With aim method 1, binding slots 7 and 8 are the torso rows and slot 4 is Fire.
    g_config.bindings[0][7] = INPUT_CODE_JOY_LEFT;
    g_config.bindings[0][8] = INPUT_CODE_JOY_RIGHT;
    g_config.bindings[0][4] = INPUT_CODE_MOUSE_BUTTON0 + 2;
    Frame();
    const auto* aiming = Label("Aiming");
    ASSERT_NE(aiming, nullptr);
    EXPECT_EQ(aiming->x, 444);
    EXPECT_EQ(aiming->y, 64);
    const auto* torso = Label("Torso left:");
    EXPECT_EQ(torso->x, 452);
    EXPECT_EQ(torso->y, 82);
    // Row labels are drawn at 0.7 alpha.
    EXPECT_FLOAT_EQ(torso->rgba[3], 0.7f);
    // Rows are 16 px apart: Torso left at 82, Torso right at 98, Fire at 114. The next heading
    // therefore lands at 114 + 16 + 8 = 138.
    EXPECT_EQ(Label("Fire:")->y, 114);
    EXPECT_EQ(Label("Moving")->x, 444);
    EXPECT_EQ(Label("Moving")->y, 138) << "8 px after the last row";
    EXPECT_EQ(LinkOf("Torso left:"), "JoysLeft");
    EXPECT_EQ(LinkOf("Torso right:"), "JoysRight");
    EXPECT_EQ(LinkOf("Fire:"), "Mouse3");
    EXPECT_EQ(LinkOf("Level Up:"), "Mouse2");
    EXPECT_EQ(LinkOf("Reload:"), "Mouse3");
    const auto* heading = Label("Configured controls");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->x, 520);
    EXPECT_EQ(heading->y, 38);
    ASSERT_NE(Label("Configure for:"), nullptr);
    EXPECT_EQ(Label("Configure for:")->x, 339);
    EXPECT_EQ(Label("Moving method:")->y, 128);
}

TEST_F(ControlsTest, ClickedButtonIsNotCapturedAndTheLowerOfTwoCodesWins) {
    Frame();
    const FakeEngine::Text* row = Label("Move Left:");
    ASSERT_NE(row, nullptr);
    CursorAt(row->x + 130, row->y + 5);
    Mouse(true);
    Frame();
    // Slot 2 is Move Left; the press that clicked the link starts the redefinition.
    EXPECT_EQ(g_controls.redefining, 2);
    Frame();
    EXPECT_EQ(LinkOf("Move Left:"), "???");
    EXPECT_NE(engine.FindText("Assign control (eg. press a key)."), nullptr);
    EXPECT_EQ(g_config.bindings[0][2], KEY_A) << "the clicking button is not taken";

    Mouse(false);
    // Inputs held while not yet armed are not taken.
    engine.codesDown = {INPUT_CODE_JOY_BUTTON0 + 1, INPUT_CODE_MOUSE_BUTTON0 + 1};
    Frame();
    EXPECT_FALSE(g_controls.armed) << "arms only once everything is released";
    EXPECT_EQ(g_config.bindings[0][2], KEY_A);

    engine.codesDown.clear();
    Frame();
    EXPECT_TRUE(g_controls.armed);
    int flushes = engine.flushes;
    ConfigBlock before = g_config;
    // Both codes arrive in the same armed frame and the mouse button's lower code wins.
    engine.codesDown = {INPUT_CODE_JOY_BUTTON0 + 1, INPUT_CODE_MOUSE_BUTTON0 + 1};
    Frame();
    EXPECT_EQ(g_config.bindings[0][2], INPUT_CODE_MOUSE_BUTTON0 + 1);
    EXPECT_EQ(engine.flushes, flushes + 1);
    EXPECT_EQ(g_controls.redefining, -1);
    // Copies the new binding into the snapshot, so the memcmp confirms that no other byte of the
    // config changed.
    before.bindings[0][2] = g_config.bindings[0][2];
    EXPECT_EQ(std::memcmp(&before, &g_config, sizeof(before)), 0) << "nothing else changes";

    engine.codesDown.clear();
    Frame();
    // The new binding reaches the player on the following frame.
    EXPECT_EQ(g_players[0].bindings[2], INPUT_CODE_MOUSE_BUTTON0 + 1) << "copied into the player";
    EXPECT_EQ(LinkOf("Move Left:"), "Mouse2");
    EXPECT_EQ(engine.FindText("Assign control (eg. press a key)."), nullptr);
}

TEST_F(ControlsTest, KeyRowsTakeKeysButtonsAndDirections) {
    // Each code goes to a row of its own kind; the shared keys are not per player.
    struct Case {
        int player;
        const char* row;
        int code;
        int32_t* target;
    } cases[] = {
        {0, "Fire:", KEY_SPACE, &g_config.bindings[0][4]},
        {1, "Move Up:", INPUT_CODE_JOY_DOWN, &g_config.bindings[1][0]},
        {1, "Fire:", INPUT_CODE_JOY_BUTTON0 + 5, &g_config.bindings[1][4]},
        {0, "Level Up:", INPUT_CODE_MOUSE_BUTTON0 + 4, &g_config.levelUpKey},
        {0, "Reload:", KEY_R, &g_config.reloadKey},
    };
    for (const Case& c : cases) {
        g_controls.configuredPlayer = c.player;
        Frame();
        ClickRow(c.row);
        ASSERT_GE(g_controls.redefining, 0) << c.row;
        Frame(); // arms
        // Player 2's Move Up takes a joystick direction: key rows also accept directions and
        // buttons.
        engine.codesDown = {c.code};
        Frame();
        engine.codesDown.clear();
        EXPECT_EQ(*c.target, c.code) << c.row;
        EXPECT_EQ(g_controls.redefining, -1) << c.row;
    }
    EXPECT_EQ(g_config.bindings[0][0], KEY_W) << "player 1's rows are untouched by player 2's";
}

TEST_F(ControlsTest, EscapeCancelsAndIsNeverBound) {
    Frame();
    ClickRow("Fire:");
    Frame();
    ASSERT_TRUE(g_controls.armed);
    // Escape is held, down and freshly pressed, so the press cancels.
    engine.held.insert(KEY_ESCAPE);
    engine.codesDown = {KEY_ESCAPE};
    engine.pressed.insert(KEY_ESCAPE);
    Frame();
    EXPECT_EQ(g_controls.redefining, -1);
    EXPECT_FALSE(g_controls.armed);
    // Fire keeps its default, the first mouse button.
    EXPECT_EQ(g_config.bindings[0][4], INPUT_CODE_MOUSE_BUTTON0);

    // Held Escape without a fresh press is not an input to take either.
    engine.codesDown.clear();
    Frame();
    ClickRow("Fire:");
    engine.codesDown = {KEY_ESCAPE};
    // Escape is only down, with no press event, so it neither cancels nor gets bound, and the
    // redefinition of slot 4 keeps waiting.
    Frame();
    Frame();
    EXPECT_EQ(g_controls.redefining, 4);
    EXPECT_EQ(g_config.bindings[0][4], INPUT_CODE_MOUSE_BUTTON0);
}

TEST_F(ControlsTest, ClickOnAnotherBindingCancelsInsteadOfSwitching) {
    Frame();
    ClickRow("Move Up:");
    ASSERT_EQ(g_controls.redefining, 0);
    ClickRow("Move Down:");
    EXPECT_EQ(g_controls.redefining, -1);
    Frame();
    EXPECT_EQ(LinkOf("Move Up:"), Name(KEY_W));
    EXPECT_EQ(LinkOf("Move Down:"), Name(KEY_S));
    ClickRow("Move Down:");
    EXPECT_EQ(g_controls.redefining, 1) << "a click with nothing running starts one";
}

TEST_F(ControlsTest, AxisRowsIgnoreKeysAndSmallMovements) {
    g_config.aimMethod[0] = 4;
    // The target slot starts unbound, so any stored axis shows up.
    g_config.bindings[0][10] = INPUT_CODE_UNBOUND;
    Frame();
    ClickRow("Aim Left/Right Axis:");
    ASSERT_EQ(g_controls.redefining, 10);

    // Moved while a key is still held: not armed, so not taken.
    engine.axes[INPUT_CODE_JOY_RY] = 0.9f;
    engine.codesDown = {KEY_SPACE};
    Frame();
    EXPECT_FALSE(g_controls.armed);
    // An axis row shows the axis prompt instead of the key prompt.
    EXPECT_NE(engine.FindText(" Move joystick/pad analog controller"), nullptr);
    EXPECT_NE(engine.FindText("axis you want to assign the control to"), nullptr);
    EXPECT_EQ(engine.FindText("Assign control (eg. press a key)."), nullptr);
    engine.codesDown.clear();
    engine.axes.clear();
    Frame();
    ASSERT_TRUE(g_controls.armed);

    // Keys, a button, a direction and axis values of 0.5 and −0.4 all arrive together; none of
    // them may be taken.
    engine.codesDown = {KEY_SPACE, INPUT_CODE_JOY_BUTTON0, INPUT_CODE_JOY_UP};
    engine.axes[INPUT_CODE_JOY_X] = 0.5f;
    engine.axes[INPUT_CODE_JOY_Y] = -0.4f;
    Frame();
    Frame();
    EXPECT_EQ(g_controls.redefining, 10) << "keys, buttons and wobbles are ignored";
    EXPECT_EQ(g_config.bindings[0][10], INPUT_CODE_UNBOUND);

    engine.axes[INPUT_CODE_JOY_RY] = 0.6f;
    engine.axes[INPUT_CODE_JOY_Z] = -0.7f;
    int flushes = engine.flushes;
    Frame();
    EXPECT_EQ(g_config.bindings[0][10], INPUT_CODE_JOY_Z) << "the first axis in test order";
    EXPECT_EQ(g_controls.redefining, -1);
    EXPECT_EQ(engine.flushes, flushes + 1);
    // The other aim axis row keeps its binding.
    EXPECT_EQ(g_config.bindings[0][9], INPUT_CODE_JOY_X);
}

TEST_F(ControlsTest, AxisRedefinitionCancelsWithEscape) {
    g_config.moveMethod[1] = 3;
    g_controls.configuredPlayer = 1;
    Frame();
    ClickRow("Left/Right Axis:");
    ASSERT_EQ(g_controls.redefining, 12);
    // Escape and a full axis movement in the same frame: cancelling wins, and slot 12 keeps its
    // default JOY_RX.
    engine.pressed.insert(KEY_ESCAPE);
    engine.axes[INPUT_CODE_JOY_X] = 1.0f;
    Frame();
    EXPECT_EQ(g_controls.redefining, -1);
    EXPECT_EQ(g_config.bindings[1][12], INPUT_CODE_JOY_RX);
}

TEST_F(ControlsTest, DropDownItems) {
    Frame();
    ASSERT_EQ(g_controls.aimDrop.count, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_STRNE(g_controls.aimItems[i], "Computer");
    EXPECT_STREQ(g_controls.aimItems[4], "Dual Action Pad");
    ASSERT_EQ(g_controls.moveDrop.count, 3);
    EXPECT_STREQ(g_controls.moveItems[0], "Relative");
    EXPECT_STREQ(g_controls.moveItems[2], "Dual Action Pad");
    // Setting the console var adds point-and-click as a fourth movement item.
    pointAndClick.number = 1;
    Frame();
    ASSERT_EQ(g_controls.moveDrop.count, 4);
    EXPECT_STREQ(g_controls.moveItems[3], "Mouse point&click");
    EXPECT_STREQ(g_controls.playerDrop.items[1], "Player 2");
}

TEST_F(ControlsTest, ChoosingMethodsAndPlayers) {
    g_config.aimMethod[0] = 3;
    g_config.moveMethod[0] = 1;
    g_config.aimMethod[1] = 2;
    g_config.moveMethod[1] = 3;
    Frame();
    EXPECT_EQ(g_controls.aimDrop.selected, 3) << "first use takes player 1's methods";
    EXPECT_EQ(g_controls.moveDrop.selected, 0);

    // Open a drop-down on its header, then click item i.
    auto choose = [&](float x, float y, int i) {
        CursorAt(x + 5, y + 5);
        Frame();
        Mouse(true);
        Frame();
        Mouse(false);
        Frame();
        CursorAt(x + 5, y + 16 + 16.0f * static_cast<float>(i) + 5);
        Mouse(true);
        Frame();
        Mouse(false);
        CursorAt(-1000, -1000);
        Frame();
    };
    choose(214, 144, 1); // moving: item 1 is method 2
    EXPECT_EQ(g_config.moveMethod[0], 2);
    EXPECT_EQ(g_controls.moveDrop.selected, 1);
    EXPECT_EQ(g_controls.moveDrop.open, 0);
    choose(214, 102, 4);
    EXPECT_EQ(g_config.aimMethod[0], 4);

    // The player drop-down at (340, 56); item 1 is Player 2.
    choose(340, 56, 1);
    EXPECT_EQ(g_controls.configuredPlayer, 1);
    EXPECT_EQ(g_controls.aimDrop.selected, 2) << "selections from player 2's methods";
    EXPECT_EQ(g_controls.moveDrop.selected, 2);
    // Player 2 has no Misc rows, and with move method 3 its Up/Down Axis shows the default
    // JoyAxisZ.
    EXPECT_EQ(Label("Misc"), nullptr);
    EXPECT_EQ(LinkOf("Up/Down Axis:"), "JoyAxisZ");
    choose(214, 102, 1);
    EXPECT_EQ(g_config.aimMethod[1], 1);
    // Changing player 2's aim leaves player 1's alone.
    EXPECT_EQ(g_config.aimMethod[0], 4);
}

TEST_F(ControlsTest, OpenListDisablesTheWidgetsItCovers) {
    Frame();
    // 5 px inside the drop-down header at (214, 144).
    CursorAt(219, 149); // the moving drop-down's header
    Mouse(true);
    Frame();
    Mouse(false);
    ASSERT_EQ(g_controls.moveDrop.open, 1);
    Frame();
    EXPECT_EQ(g_controls.aimDrop.enabled, 0);
    EXPECT_EQ(g_controls.playerDrop.enabled, 0);
    EXPECT_EQ(g_controls.moveDrop.enabled, 1);
    EXPECT_EQ(g_controls.arrowBox.disabled, 1);
}

TEST_F(ControlsTest, CheckBoxMirrorsTheConfiguredPlayersArrow) {
    g_config.showArrow[0] = 1;
    g_config.showArrow[1] = 0;
    Frame();
    EXPECT_EQ(g_controls.arrowBox.ticked, 1);
    // A click toggles only the configured player's arrow setting.
    CursorAt(216, 179); // the box at (213, 174)
    Mouse(true);
    Frame();
    Mouse(false);
    EXPECT_EQ(g_config.showArrow[0], 0);
    EXPECT_EQ(g_config.showArrow[1], 0);
    g_controls.configuredPlayer = 1;
    g_config.showArrow[1] = 1;
    CursorAt(-1000, -1000);
    // After switching players, the box shows player 2's value on the next frame.
    Frame();
    EXPECT_EQ(g_controls.arrowBox.ticked, 1);
    EXPECT_EQ(g_config.showArrow[0], 0);
}

} // namespace
