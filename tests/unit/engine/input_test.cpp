/*
 * Tests the engine's input layer on null backends. plat::Input* calls feed events into simulated
 * devices, drusk::Poll* copies them into the engine's state, and the engine's queries read that
 * state, so device input shows only after a poll. Each test gets the engine interface with no
 * input script. A joystick needs a script file named through the DRUSK_INPUT hook before
 * CreateJoystick, and ScriptWithController writes one. TearDown releases the devices before the
 * engine and deletes the script if one was written.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "engine/drusk.h"
#include "engine/eng_config.h"
#include "engine/eng_input.h"
#include "platform/plat_input.h"
#include "support/null_env.h"

#include <cstdio>
#include <vector>

namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends();
        // Clears any script left by an earlier test, so no controller is found unless this test
        // writes one.
        testsupport::SetHook("DRUSK_INPUT", nullptr);
        engine = DRUSK__GetInterface();
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override {
        drusk::ReleaseInputDevices();
        if (engine) engine->Release();
        // path is set only by ScriptWithController, so only tests that made a controller delete a
        // file.
        if (!path.empty()) std::remove(path.c_str());
    }
    // A device mouse (window-message mouse off) and a keyboard.
    void CreateKeyboardAndMouse() {
        ASSERT_TRUE(drusk::CreateKeyboard());
        ASSERT_TRUE(drusk::CreateMouse());
    }
    // A scripted controller, created the way Init creates one.
    void CreateScriptedJoystick() {
        ASSERT_TRUE(ScriptWithController());
        ASSERT_TRUE(drusk::CreateJoystick());
    }
    // Writes a one-line script to a temp file named by process id and points DRUSK_INPUT at it. It
    // returns false if the file can't be created, which makes the ASSERT in CreateScriptedJoystick
    // fail.
    bool ScriptWithController() {
        path = ::testing::TempDir() + std::to_string(getpid()) + "_" + "input_joy.txt";
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f) return false;
        std::fputs("0 joyaxis x 0\n", f);
        std::fclose(f);
        testsupport::SetHook("DRUSK_INPUT", path.c_str());
        return true;
    }
    // Sets a float config variable such as the dead zone or centre.
    void SetJoyConfig(int id, float v) { engine->SetConfigVar(id, CV_Float(v)); }
    EngineInterface* engine = nullptr;
    std::string path;
};

// A held key fires on its first frame, after 0.5 s, then every 0.1 s.
TEST_F(InputTest, HeldKeyRepeatsAfterHalfASecondThenEveryTenth) {
    // dt is how far each poll advances time. fires lists the times, counted from the press, at
    // which IsKeyPressedRepeat should be true.
    struct Case {
        float dt;
        std::vector<float> fires; // seconds since the press
    } cases[] = {
        {0.05f, {0.0f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f}},
        // 0.5 less five float steps of 0.1 leaves a trace above 0: one frame more.
        {0.1f, {0.0f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f}},
        // 0.1 s is not a whole number of 1/64 s frames: each repeat waits 7.
        {1.0f / 64, {0.0f, 0.5f, 0.609375f, 0.71875f, 0.828125f, 0.9375f, 1.046875f, 1.15625f}},
    };
    for (const Case& c : cases) {
        // Each case after the first gets a fresh fixture, so key state and repeat timing from the
        // previous case don't carry over.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        CreateKeyboardAndMouse();
        drusk::PollKeyboard(c.dt);
        EXPECT_FALSE(engine->IsKeyPressedRepeat(KEY_SPACE)); // seen up once
        plat::InputKey(KEY_SPACE, true);
        std::vector<float> fires;
        // Poll i lands i*dt after the press, so the press itself fires at i = 0. With dt 0.05 the
        // first repeat comes at i = 10 (0.5 s), then every second poll. With 1/64 s, 0.5 s is
        // exactly 32 polls, and 7 polls last 0.109375 s, giving 0.609375, then 0.71875 and so on.
        for (int i = 0; static_cast<float>(i) * c.dt <= 1.25f; ++i) { // held for 1.25 s
            drusk::PollKeyboard(c.dt);
            if (engine->IsKeyPressedRepeat(KEY_SPACE)) fires.push_back(static_cast<float>(i) * c.dt);
        }
        // Sizes are asserted first because the loop below indexes both vectors.
        ASSERT_EQ(fires.size(), c.fires.size()) << "dt " << c.dt;
        for (size_t i = 0; i < fires.size(); ++i)
            EXPECT_NEAR(fires[i], c.fires[i], 1e-4) << "dt " << c.dt;

        // Released and pressed again: the half-second delay comes back.
        plat::InputKey(KEY_SPACE, false);
        // This poll sees the key up, which restarts its repeat timing.
        drusk::PollKeyboard(c.dt);
        EXPECT_FALSE(engine->IsKeyPressedRepeat(KEY_SPACE));
        plat::InputKey(KEY_SPACE, true);
        drusk::PollKeyboard(c.dt);
        EXPECT_TRUE(engine->IsKeyPressedRepeat(KEY_SPACE));
        // 0.45 s after the new press is still short of half a second, so no repeat fires yet.
        drusk::PollKeyboard(0.45f);
        EXPECT_FALSE(engine->IsKeyPressedRepeat(KEY_SPACE));
    }
}

TEST_F(InputTest, KeyTappedBetweenPollsReadsDownOnceAndBufferKeepsOrder) {
    CreateKeyboardAndMouse();
    plat::InputKey(KEY_A, true);
    plat::InputKey(KEY_A, false);
    plat::InputKey(KEY_W, true);
    // A's press and release both arrive before this poll, while W stays held.
    drusk::PollKeyboard(0.016f);
    // The tap is seen on this poll and released on the next.
    EXPECT_TRUE(engine->IsKeyDown(KEY_A));
    EXPECT_TRUE(engine->IsKeyPressedRepeat(KEY_A));
    EXPECT_TRUE(engine->IsKeyDown(KEY_W));
    // IsInputCodeDown answers key codes the same way IsKeyDown does.
    EXPECT_TRUE(engine->IsInputCodeDown(KEY_W));
    drusk::PollKeyboard(0.016f);
    // The release that ended the tap takes effect on this poll.
    EXPECT_FALSE(engine->IsKeyDown(KEY_A));
    EXPECT_FALSE(engine->IsKeyPressedRepeat(KEY_A));
    // A second quick tap is a second press.
    plat::InputKey(KEY_A, true);
    plat::InputKey(KEY_A, false);
    drusk::PollKeyboard(0.016f);
    EXPECT_TRUE(engine->IsKeyPressedRepeat(KEY_A));
    drusk::PollKeyboard(0.016f);
    EXPECT_FALSE(engine->IsKeyDown(KEY_A));

    // Keys arrive and leave with the poll, not before it.
    plat::InputKey(KEY_W, false);
    // The release is not seen until the next poll.
    EXPECT_TRUE(engine->IsKeyDown(KEY_W));
    drusk::PollKeyboard(0.016f);
    EXPECT_FALSE(engine->IsKeyDown(KEY_W));

    // More events than the buffer holds: the immediate state still decides.
    for (int i = 0; i < 12; ++i)
        plat::InputKey(KEY_D, i % 2 == 0);
    // The last of the twelve D events, i = 11, is a release, and the S press follows all of them.
    plat::InputKey(KEY_S, true);
    drusk::PollKeyboard(0.016f);
    EXPECT_TRUE(engine->IsKeyDown(KEY_S));
}

TEST_F(InputTest, OutOfRangeKeyCodesReadUp) {
    // Every code from 1 to 255 is held.
    CreateKeyboardAndMouse();
    for (int k = 1; k < 256; ++k)
        plat::InputKey(k, true);
    drusk::PollKeyboard(0.016f);
    EXPECT_TRUE(engine->IsKeyDown(255));
    // 256 + KEY_A checks that a large code does not wrap onto KEY_A. All of these read up even
    // with every valid key held.
    for (int k : {-1, 256, 256 + KEY_A, 100000, -100000}) {
        EXPECT_FALSE(engine->IsKeyDown(k)) << k;
        EXPECT_FALSE(engine->IsKeyPressedRepeat(k)) << k;
    }
}

TEST_F(InputTest, FlushKeyboardClearsStateAndDrainsBuffer) {
    CreateKeyboardAndMouse();
    plat::InputKey(KEY_RETURN, true);
    drusk::PollKeyboard(0.016f);
    ASSERT_TRUE(engine->IsKeyDown(KEY_RETURN));
    plat::InputKey(KEY_RETURN, false);
    plat::InputKey(KEY_ESCAPE, true);
    plat::InputKey(KEY_ESCAPE, false);
    // FlushKeyboard clears the key state at once, without waiting for a poll, and also empties the
    // pending events.
    engine->FlushKeyboard();
    EXPECT_FALSE(engine->IsKeyDown(KEY_RETURN));
    // The drained press of Escape is not replayed by the next poll.
    plat::KeyEvent ev[plat::KEY_EVENT_BUFFER];
    // count starts at -1, so the check fails if KeyboardGetEvents leaves it unset.
    int count = -1;
    EXPECT_EQ(plat::KeyboardGetEvents(ev, plat::KEY_EVENT_BUFFER, &count), plat::INPUT_OK);
    EXPECT_EQ(count, 0);
}

// Focus held by another window: polls give up after a few attempts, keep
// the last states and recover once the focus is back.
TEST_F(InputTest, LostDevicesKeepStateAndRecoverWithFocus) {
    CreateKeyboardAndMouse();
    CreateScriptedJoystick();
    plat::InputKey(KEY_UP, true);
    plat::InputMouseButton(0, true);
    plat::InputJoyButton(3, true);
    // One poll of each device records all three presses.
    drusk::PollKeyboard(0.016f);
    drusk::PollMouse();
    drusk::PollJoystick();
    ASSERT_TRUE(engine->IsKeyDown(KEY_UP));
    ASSERT_TRUE(engine->IsMouseButtonDown(0));
    ASSERT_TRUE(engine->IsJoystickButtonDown(3));

    // Focus moves away and the devices are released, so the releases sent below can't be read.
    plat::InputSetFocus(false);
    drusk::UnacquireInputDevices();
    plat::InputKey(KEY_UP, false);
    plat::InputMouseButton(0, false);
    plat::InputJoyButton(3, false);
    drusk::PollKeyboard(0.016f);
    drusk::PollMouse();
    drusk::PollJoystick();
    // The last states read before the focus was lost still stand.
    EXPECT_TRUE(engine->IsKeyDown(KEY_UP));
    EXPECT_TRUE(engine->IsMouseButtonDown(0));
    EXPECT_TRUE(engine->IsJoystickButtonDown(3));

    plat::InputSetFocus(true);
    // After focus returns, the keyboard reads the release on its first poll.
    drusk::PollKeyboard(0.016f);
    drusk::PollMouse(); // re-acquires
    drusk::PollMouse();
    drusk::PollJoystick();
    drusk::PollJoystick();
    EXPECT_FALSE(engine->IsKeyDown(KEY_UP));
    EXPECT_FALSE(engine->IsMouseButtonDown(0));
    EXPECT_FALSE(engine->IsJoystickButtonDown(3));
}

TEST_F(InputTest, DeviceMouseTrailsOnePassAndFollowsSetPosition) {
    CreateKeyboardAndMouse();
    plat::InputMouseMotion(10, -4);
    plat::InputMouseWheel(-240);
    // Deltas, both mouse axis codes and the wheel come from this poll at once. The wheel reads
    // -240, yet the wheel-down input code stays up.
    drusk::PollMouse();
    EXPECT_FLOAT_EQ(engine->GetMouseDeltaX(), 10.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseDeltaY(), -4.0f);
    EXPECT_FLOAT_EQ(engine->GetInputAxis(INPUT_CODE_MOUSE_X), 10.0f);
    EXPECT_FLOAT_EQ(engine->GetInputAxis(INPUT_CODE_MOUSE_Y), -4.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseWheel(), -240.0f);
    EXPECT_FALSE(engine->IsInputCodeDown(INPUT_CODE_MOUSE_WHEEL_DOWN));
    EXPECT_FLOAT_EQ(engine->GetMouseX(), 0.0f); // one pass behind
    // Now the position includes the motion from the earlier poll. Delta and wheel drop back to 0
    // because nothing new arrived.
    drusk::PollMouse();
    EXPECT_FLOAT_EQ(engine->GetMouseX(), 10.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseY(), -4.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseDeltaX(), 0.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseWheel(), 0.0f);

    // SetMousePosition moves the reported position at once, with no poll.
    engine->SetMousePosition(400.0f, 300.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseX(), 400.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseY(), 300.0f);
    plat::InputMouseMotion(5, 5);
    // Two polls again before the position includes the motion: 400 + 5 and 300 + 5.
    drusk::PollMouse();
    drusk::PollMouse();
    EXPECT_FLOAT_EQ(engine->GetMouseX(), 405.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseY(), 305.0f);
}

TEST_F(InputTest, MouseButtonPressedOncePerPress) {
    CreateKeyboardAndMouse();
    // Held since start: not a press until seen up once.
    plat::InputMouseButton(1, true);
    drusk::PollMouse();
    EXPECT_TRUE(engine->IsMouseButtonDown(1));
    EXPECT_TRUE(engine->IsInputCodeDown(INPUT_CODE_MOUSE_BUTTON0 + 1));
    // The button reads down but not pressed, because it has not yet been seen up.
    EXPECT_FALSE(engine->IsMouseButtonPressed(1));
    plat::InputMouseButton(1, false);
    drusk::PollMouse();
    EXPECT_FALSE(engine->IsMouseButtonPressed(1));
    plat::InputMouseButton(1, true);
    drusk::PollMouse();
    // A press is reported only by the first IsMouseButtonPressed call. A second call in the same
    // poll reads false, and so does the next poll while the button stays held.
    EXPECT_TRUE(engine->IsMouseButtonPressed(1));
    EXPECT_FALSE(engine->IsMouseButtonPressed(1));
    drusk::PollMouse();
    EXPECT_FALSE(engine->IsMouseButtonPressed(1));

    // Button 7 reads down. -1, 8 and 1000 read neither down nor pressed.
    plat::InputMouseButton(7, true);
    drusk::PollMouse();
    EXPECT_TRUE(engine->IsMouseButtonDown(7));
    for (int b : {-1, 8, 1000}) {
        EXPECT_FALSE(engine->IsMouseButtonDown(b)) << b;
        EXPECT_FALSE(engine->IsMouseButtonPressed(b)) << b;
    }
}

// A click made and let go between two polls: down on the next poll, up on
// the one after, whichever mouse the engine reads.
TEST_F(InputTest, MouseClickBetweenPollsIsSeenOnce) {
    CreateKeyboardAndMouse();
    drusk::PollMouse();
    EXPECT_FALSE(engine->IsMouseButtonPressed(0)); // seen up: armed
    plat::InputMouseButton(0, true);
    plat::InputMouseMotion(5, 0); // motion makes the poll read more than once
    plat::InputMouseButton(0, false);
    // Press and release both happened before this poll, yet the poll reports the button both down
    // and pressed.
    drusk::PollMouse();
    EXPECT_TRUE(engine->IsMouseButtonDown(0));
    EXPECT_TRUE(engine->IsMouseButtonPressed(0));
    drusk::PollMouse();
    EXPECT_FALSE(engine->IsMouseButtonDown(0));
    EXPECT_FALSE(engine->IsMouseButtonPressed(0));

    // After the switch to the window-message mouse, a tap sent through WindowMouseButton also
    // reads down for one PollWindowMouse and up after the next.
    engine->SetConfigVar(ECFG_WINDOW_MOUSE, CV_Bool(true));
    // Right after the switch no press is reported.
    EXPECT_FALSE(engine->IsMouseButtonPressed(0));
    drusk::WindowMouseButton(0, true);
    drusk::WindowMouseButton(0, false);
    drusk::PollWindowMouse();
    EXPECT_TRUE(engine->IsMouseButtonDown(0));
    EXPECT_TRUE(engine->IsMouseButtonPressed(0));
    drusk::PollWindowMouse();
    EXPECT_FALSE(engine->IsMouseButtonDown(0));
}

TEST_F(InputTest, WindowMessageMouse) {
    // In this mode, moves and buttons take effect when each Window* call is made, with no poll
    // between.
    engine->SetConfigVar(ECFG_WINDOW_MOUSE, CV_Bool(true));
    drusk::WindowMouseMove(120.0f, -8.0f);
    drusk::WindowMouseButton(2, true);
    drusk::WindowMouseButton(3, true); // no such flag
    drusk::WindowMouseWheel(120.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseX(), 120.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseY(), -8.0f);
    EXPECT_TRUE(engine->IsMouseButtonDown(2));
    EXPECT_TRUE(engine->IsInputCodeDown(INPUT_CODE_MOUSE_BUTTON0 + 2));
    EXPECT_FALSE(engine->IsMouseButtonDown(3));
    EXPECT_FALSE(engine->IsMouseButtonPressed(2)); // not yet seen up
    drusk::WindowMouseButton(2, false);
    // The release arms the button but is not itself a press. The next press is.
    EXPECT_FALSE(engine->IsMouseButtonPressed(2));
    drusk::WindowMouseButton(2, true);
    EXPECT_TRUE(engine->IsMouseButtonPressed(2));
    // The wheel keeps its last value until the next wheel message.
    EXPECT_FLOAT_EQ(engine->GetMouseWheel(), 120.0f);
    EXPECT_FLOAT_EQ(engine->GetMouseWheel(), 120.0f);
    EXPECT_FALSE(engine->IsInputCodeDown(INPUT_CODE_MOUSE_WHEEL_UP));
    // Window messages give no relative motion, so delta X and the Y axis code stay 0.
    EXPECT_FLOAT_EQ(engine->GetMouseDeltaX(), 0.0f);
    EXPECT_FLOAT_EQ(engine->GetInputAxis(INPUT_CODE_MOUSE_Y), 0.0f);
}

TEST_F(InputTest, JoystickDirectionsUseDeadZoneAndCentre) {
    CreateScriptedJoystick();
    // A direction reads down only when the axis is more than the dead zone past the centre, and
    // negative y is up. With zone 100, -150 is up, exactly -100 is not, and 101 is down. With the
    // centre at (50, -200), x 151 is 101 right of centre and y -301 is 101 above it.
    struct Case {
        float deadZone, cx, cy;
        int x, y;
        bool up, down, left, right;
    } cases[] = {
        {100, 0, 0, 0, -150, true, false, false, false},
        {100, 0, 0, 0, -100, false, false, false, false},
        {100, 0, 0, 0, 101, false, true, false, false},
        {100, 0, 0, -101, 0, false, false, true, false},
        {100, 0, 0, 100, 0, false, false, false, false},
        {100, 0, 0, 1000, 1000, false, true, false, true},
        {0, 0, 0, 1, -1, true, false, false, true},
        {100, 50, -200, 151, -150, false, false, false, true}, // y is 50 below centre
        {100, 50, -200, 0, -301, true, false, false, false},
    };
    for (const Case& c : cases) {
        // Each case sets its own zone and centre, so nothing carries over from the previous case.
        SetJoyConfig(ECFG_JOY_DEAD_ZONE, c.deadZone);
        SetJoyConfig(ECFG_JOY_CENTER_X, c.cx);
        SetJoyConfig(ECFG_JOY_CENTER_Y, c.cy);
        plat::InputJoyAxis(0, c.x);
        plat::InputJoyAxis(1, c.y);
        drusk::PollJoystick();
        // SCOPED_TRACE labels any failing check below with the case's values.
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " y " << c.y << " dz " << c.deadZone);
        EXPECT_EQ(engine->IsInputCodeDown(INPUT_CODE_JOY_UP), c.up);
        EXPECT_EQ(engine->IsInputCodeDown(INPUT_CODE_JOY_DOWN), c.down);
        EXPECT_EQ(engine->IsInputCodeDown(INPUT_CODE_JOY_LEFT), c.left);
        EXPECT_EQ(engine->IsInputCodeDown(INPUT_CODE_JOY_RIGHT), c.right);
    }
}

// Every boundary of every input-code range, with all devices fully on.
TEST_F(InputTest, InputCodeRangeBoundaries) {
    CreateKeyboardAndMouse();
    CreateScriptedJoystick();
    // Every key, all eight mouse buttons, all 128 joystick buttons and eight joystick axes are set
    // before one poll of each device.
    for (int k = 1; k < 256; ++k)
        plat::InputKey(k, true);
    for (int b = 0; b < 8; ++b)
        plat::InputMouseButton(b, true);
    for (int b = 0; b < 128; ++b)
        plat::InputJoyButton(b, true);
    const int axes[8] = {250, 1000, -500, 100, -1000, 700, 300, 300};
    for (int a = 0; a < 8; ++a)
        plat::InputJoyAxis(a, axes[a]);
    plat::InputMouseMotion(-7, 9);
    plat::InputMouseWheel(120);
    drusk::PollKeyboard(0.016f);
    drusk::PollMouse();
    drusk::PollJoystick();
    ASSERT_TRUE(engine->IsJoystickButtonDown(127));
    ASSERT_TRUE(engine->IsMouseButtonDown(7));

    // Each case gives whether a code reads down and what GetInputAxis returns. Joystick axes come
    // out divided by 1000, so 250 reads 0.25 and -500 reads -0.5, while the mouse axis codes give
    // the raw motion -7 and 9. Codes such as -1, 0 and 100000 read up with axis 0.
    struct Case {
        int code;
        bool down;
        float axis;
    } cases[] = {
        {-1, false, 0},  {0, false, 0},   {1, true, 0},        {255, true, 0},      {256, true, 0},
        {260, true, 0},  {261, false, 0}, {264, false, 0},     {265, false, 0},     {266, false, 0},
        {267, false, 0}, {286, false, 0}, {287, true, 0},      {298, true, 0},      {299, false, 0},
        {304, false, 0}, {305, false, 0}, {306, true, 0},      {307, false, 0},     {308, true, 0},
        {309, false, 0}, {318, false, 0}, {319, false, 0.25f}, {320, false, 1.0f},  {321, false, -0.5f},
        {322, false, 0}, {338, false, 0}, {339, false, 0.1f},  {340, false, -1.0f}, {341, false, 0.7f},
        {342, false, 0}, {350, false, 0}, {351, false, -7.0f}, {352, false, 9.0f},  {353, false, 0},
        {355, false, 0}, {356, false, 0}, {382, false, 0},     {383, false, 0},     {100000, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine->IsInputCodeDown(c.code), c.down) << "code " << c.code;
        EXPECT_FLOAT_EQ(engine->GetInputAxis(c.code), c.axis) << "code " << c.code;
    }
    // The GetJoystick* accessors return the raw axis values, unscaled.
    EXPECT_EQ(engine->GetJoystickX(), 250);
    EXPECT_EQ(engine->GetJoystickY(), 1000);
    EXPECT_EQ(engine->GetJoystickZ(), -500);
}

TEST_F(InputTest, JoystickAbsentOrUnpluggedReadsCentredAndReleased) {
    // No controller: the record is still there, centred.
    EXPECT_FALSE(drusk::CreateJoystick());
    EXPECT_NE(drusk::JoystickStateRecord(), nullptr);
    drusk::PollJoystick();
    EXPECT_EQ(engine->GetJoystickX(), 0);
    EXPECT_EQ(engine->GetJoystickPov(0), -1);
    EXPECT_FALSE(engine->IsJoystickButtonDown(0));

    CreateScriptedJoystick();
    plat::InputJoyAxis(1, -1000);
    // The hat value passes through unchanged, and y at -1000 turns on the up direction.
    plat::InputJoyPov(0, 27000);
    plat::InputJoyButton(0, true);
    drusk::PollJoystick();
    EXPECT_EQ(engine->GetJoystickPov(0), 27000);
    EXPECT_TRUE(engine->IsInputCodeDown(INPUT_CODE_JOY_UP));
    EXPECT_TRUE(engine->IsInputCodeDown(INPUT_CODE_JOY_BUTTON0));
    // The record holds the raw axis and hat values.
    const auto* rec = static_cast<const plat::JoyState*>(drusk::JoystickStateRecord());
    EXPECT_EQ(rec->y, -1000);
    EXPECT_EQ(rec->pov[0], 27000u);

    for (int hat : {-1, 4, 1000})
        EXPECT_EQ(engine->GetJoystickPov(hat), -1) << hat;
    // Like hats -1, 4 and 1000 above, buttons -1, 128 and 1000 lie outside the range and read up.
    for (int b : {-1, 128, 1000})
        EXPECT_FALSE(engine->IsJoystickButtonDown(b)) << b;

    // A button pressed and let go between two polls reads down once.
    plat::InputJoyButton(0, false);
    // Button 0 is released first, so only the tap below is checked.
    drusk::PollJoystick();
    plat::InputJoyButton(3, true);
    plat::InputJoyButton(3, false);
    drusk::PollJoystick();
    EXPECT_TRUE(engine->IsJoystickButtonDown(3));
    EXPECT_TRUE(engine->IsInputCodeDown(INPUT_CODE_JOY_BUTTON0 + 3));
    drusk::PollJoystick();
    EXPECT_FALSE(engine->IsJoystickButtonDown(3));

    // Unplugging the controller centres its axes and hat and releases its buttons on the next
    // poll.
    plat::InputJoyAttach(false);
    drusk::PollJoystick();
    EXPECT_EQ(engine->GetJoystickY(), 0);
    EXPECT_EQ(engine->GetJoystickPov(0), -1);
    EXPECT_FALSE(engine->IsInputCodeDown(INPUT_CODE_JOY_UP));
    EXPECT_FALSE(engine->IsInputCodeDown(INPUT_CODE_JOY_BUTTON0));
}

} // namespace
