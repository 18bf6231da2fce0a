/*
 * Exercises the input platform's scripted and SDL-driven paths. ParseInputScript turns text lines
 * of frame, verb and arguments into events sorted by frame and reports bad lines, while
 * FormatScriptEvent writes an event back as such a line. With the DRUSK_INPUT hook naming a script
 * file, each InputScriptFramePass plays that pass's events into the keyboard, mouse and joystick
 * state or into the window message queue; with DRUSK_INPUT_RECORD set, the same passes write what
 * happened as a script. The fixture resets the platform and the message queue around each test,
 * and OpenDevices creates and acquires the keyboard and mouse that the state reads use.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "platform/plat_input.h"
#include "platform/plat_window.h"
#include "support/null_env.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

namespace {

// PeekMessage with true removes each message it returns, so this drains the queue in arrival
// order.
std::vector<plat::WinMsg> TakeMessages() {
    std::vector<plat::WinMsg> out;
    plat::WinMsg m;
    while (plat::PeekMessage(&m, true))
        out.push_back(m);
    return out;
}

// Drains every queued message but keeps only the character codes.
std::vector<int> TakeChars() {
    std::vector<int> chars;
    for (const plat::WinMsg& m : TakeMessages())
        if (m.type == plat::WMSG_CHAR) chars.push_back(m.a);
    return chars;
}

class InputPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends();
        // With the hook cleared no script plays until UseScript sets one, and the reset clears
        // state left by an earlier test.
        testsupport::SetHook("DRUSK_INPUT", nullptr);
        plat::ResetInputPlatform();
        plat::ClearMessages();
    }
    void TearDown() override {
        plat::ResetInputPlatform();
        plat::ClearMessages();
        testsupport::SetHook("DRUSK_INPUT", nullptr);
        if (!path.empty()) std::remove(path.c_str());
    }
    void UseScript(const std::string& text) {
        // The process id in the name keeps concurrent test runs from sharing a script file;
        // calling UseScript again rewrites the same file.
        path = ::testing::TempDir() + std::to_string(getpid()) + "_" + "input_script.txt";
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        testsupport::SetHook("DRUSK_INPUT", path.c_str());
    }
    void OpenDevices() {
        ASSERT_TRUE(plat::KeyboardCreate());
        ASSERT_EQ(plat::KeyboardAcquire(), plat::INPUT_OK);
        ASSERT_TRUE(plat::MouseCreate());
        ASSERT_EQ(plat::MouseAcquire(), plat::INPUT_OK);
    }
    std::string path;
    bool KeyDown(int key) {
        uint8_t keys[256] = {};
        plat::KeyboardGetState(keys);
        // Bit 0x80 of a key's byte marks it as held.
        return keys[key] & 0x80;
    }
};

TEST_F(InputPlatformTest, ParsesEveryEvent) {
    std::vector<std::string> errors;
    // Covers comments, blank lines, CRLF endings, leading spaces and a hex key: 0x1e parses as 30
    // and slider1 as axis 7, and text drops only the one space after its verb, so it keeps " two
    // words ".
    auto events = plat::ParseInputScript("# a comment\r\n"
                                         "\n"
                                         "  5 keydown 0x1e\r\n"
                                         "5 keyup 30\n"
                                         "6 mouse 320 -240\n"
                                         "6 mouserel -3 4\n"
                                         "7 buttondown 2\n"
                                         "7 buttonup 7\n"
                                         "8 wheel -120\n"
                                         "9 joyaxis slider1 -1000\n"
                                         "9 joypov 3 -1\n"
                                         "9 joypov 0 27000\n"
                                         "9 joydown 127\n"
                                         "9 joyup 0\n"
                                         "9 joyunplug\n"
                                         "10 text  two  words \n"
                                         "10 char 8\n"
                                         "11 focuslost\n"
                                         "11 focusgained\n"
                                         "12 close\n",
                                         &errors);
    EXPECT_TRUE(errors.empty()) << errors[0];
    struct Want {
        int frame, verb, a, b;
        const char* text;
    } want[] = {
        {5, plat::SV_KEYDOWN, 30, 0, ""},     {5, plat::SV_KEYUP, 30, 0, ""},
        {6, plat::SV_MOUSE, 320, -240, ""},   {6, plat::SV_MOUSEREL, -3, 4, ""},
        {7, plat::SV_BUTTONDOWN, 2, 0, ""},   {7, plat::SV_BUTTONUP, 7, 0, ""},
        {8, plat::SV_WHEEL, -120, 0, ""},     {9, plat::SV_JOYAXIS, 7, -1000, ""},
        {9, plat::SV_JOYPOV, 3, -1, ""},      {9, plat::SV_JOYPOV, 0, 27000, ""},
        {9, plat::SV_JOYDOWN, 127, 0, ""},    {9, plat::SV_JOYUP, 0, 0, ""},
        {9, plat::SV_JOYUNPLUG, 0, 0, ""},    {10, plat::SV_TEXT, 0, 0, " two  words "},
        {10, plat::SV_CHAR, 8, 0, ""},        {11, plat::SV_FOCUSLOST, 0, 0, ""},
        {11, plat::SV_FOCUSGAINED, 0, 0, ""}, {12, plat::SV_CLOSE, 0, 0, ""},
    };
    ASSERT_EQ(events.size(), sizeof(want) / sizeof(want[0]));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].frame, want[i].frame);
        EXPECT_EQ(events[i].verb, want[i].verb);
        EXPECT_EQ(events[i].a, want[i].a);
        EXPECT_EQ(events[i].b, want[i].b);
        EXPECT_EQ(events[i].text, want[i].text);
    }
}

TEST_F(InputPlatformTest, MalformedLinesAreReportedAndSkipped) {
    // Each line breaks one rule: a missing, negative, non-numeric or overflowing frame, an unknown
    // verb, missing or extra arguments, a letter O inside a number, or a value out of range such
    // as key 0 or 256, button 8, axis 1001, pov index 4 or angle 36000, joystick button 128, and
    // char 0 or 256.
    const char* bad[] = {
        "keydown 30",      "-1 keydown 30",     "x keydown 30",    "5",
        "5 jump",          "5 keydown",         "5 keydown 0",     "5 keydown 256",
        "5 keydown 30 31", "5 keydown 3O",      "5 keydown 0x",    "5 mouse 1",
        "5 mouse 1 40000", "5 buttondown 8",    "5 buttondown -1", "5 wheel",
        "5 joyaxis w 0",   "5 joyaxis x 1001",  "5 joypov 4 0",    "5 joypov 0 36000",
        "5 joydown 128",   "5 char 0",          "5 char 256",      "5 text",
        "5 close now",     "99999999999 close", "5 focuslost 1",
    };
    std::string script = "1 keydown 2\n";
    for (const char* line : bad)
        script += std::string(line) + "\n";
    script += "3 keyup 2\n";
    std::vector<std::string> errors;
    auto events = plat::ParseInputScript(script, &errors);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].verb, plat::SV_KEYDOWN);
    EXPECT_EQ(events[1].verb, plat::SV_KEYUP);
    ASSERT_EQ(errors.size(), sizeof(bad) / sizeof(bad[0]));
    for (size_t i = 0; i < errors.size(); ++i)
        EXPECT_EQ(errors[i].rfind("line " + std::to_string(i + 2) + ": ", 0), 0u)
            << bad[i] << " -> " << errors[i];
}

TEST_F(InputPlatformTest, EventsOrderedByFrameKeepLineOrderWithinAFrame) {
    // Sorting is stable by frame: the frame 2 characters A then B come before C then D from frame
    // 4, each pair in its line order.
    auto events = plat::ParseInputScript("4 char 67\n2 char 65\n4 char 68\n2 char 66\n", nullptr);
    ASSERT_EQ(events.size(), 4u);
    const int want[] = {'A', 'B', 'C', 'D'};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(events[i].a, want[i]);
}

// The player runs each event at the start of its pass; keys reach the
// device, everything the window sees arrives as messages.
TEST_F(InputPlatformTest, ScriptPlaysEventsAtTheirPass) {
    UseScript("# keys\n"
              "0 keydown 0x1c\n"
              "2 keyup 28\n"
              "2 mouse 100 50\n"
              "3 mouserel -30 10\n"
              "3 buttondown 1\n"
              "3 buttondown 4\n"
              "3 wheel 240\n"
              "4 text a\xc3\xa9!\n"
              "4 char 13\n"
              "5 focuslost\n"
              "6 focusgained\n"
              "7 close\n"
              "7 bogus line\n");
    ::testing::internal::CaptureStderr();
    OpenDevices();
    plat::InputScriptFramePass(); // pass 0
    // The bad line is reported on the first pass, though its frame is 7, so the whole script is
    // read before any event plays.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("line 14: unknown event 'bogus'"),
              std::string::npos);
    EXPECT_TRUE(KeyDown(0x1C));
    plat::InputScriptFramePass(); // 1
    // A key stays held across passes until its keyup at pass 2; pass 1 has no events and queues
    // nothing.
    EXPECT_TRUE(KeyDown(0x1C));
    EXPECT_TRUE(TakeMessages().empty());
    plat::InputScriptFramePass(); // 2
    EXPECT_FALSE(KeyDown(0x1C));
    plat::InputScriptFramePass(); // 3
    // Nothing was drained after pass 2, so its absolute move is still queued ahead of pass 3's
    // relative move to 100-30, 50+10 = 70, 60, the button 1 press and the wheel; button 4 sends no
    // message but shows as held below.
    auto msgs = TakeMessages();
    struct M {
        int type, a, b;
    } want[] = {{plat::WMSG_MOUSEMOVE, 100, 50},
                {plat::WMSG_MOUSEMOVE, 70, 60},
                {plat::WMSG_MOUSEBUTTON, 1, 1},
                {plat::WMSG_MOUSEWHEEL, 240, 0}};
    ASSERT_EQ(msgs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(msgs[i].type, want[i].type) << i;
        EXPECT_EQ(msgs[i].a, want[i].a) << i;
        EXPECT_EQ(msgs[i].b, want[i].b) << i;
    }
    plat::MouseReading r;
    ASSERT_EQ(plat::MouseGetState(&r), plat::INPUT_OK);
    // The deltas add up both passes' travel: 100 then -30 across, 50 then +10 down, with the
    // wheel's 240.
    EXPECT_EQ(r.dx, 70);
    EXPECT_EQ(r.dy, 60);
    EXPECT_EQ(r.dz, 240);
    EXPECT_TRUE(r.buttons[1] & 0x80);
    EXPECT_TRUE(r.buttons[4] & 0x80);

    plat::InputScriptFramePass(); // 4
    // The text's two-byte UTF-8 sequence arrives as the single Latin-1 code 0xE9, between 'a' and
    // '!', followed by the char 13.
    EXPECT_EQ(TakeChars(), (std::vector<int>{'a', 0xE9, '!', 13}));

    plat::InputScriptFramePass(); // 5
    // Losing focus refuses acquisition and queues ACTIVATE then ACTIVATEAPP, each with 0;
    // regaining it sends the same pair with 1.
    EXPECT_FALSE(plat::InputHasFocus());
    EXPECT_EQ(plat::KeyboardAcquire(), plat::INPUT_DENIED);
    msgs = TakeMessages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].type, plat::WMSG_ACTIVATE);
    EXPECT_EQ(msgs[0].a, 0);
    EXPECT_EQ(msgs[1].type, plat::WMSG_ACTIVATEAPP);
    EXPECT_EQ(msgs[1].a, 0);
    plat::InputScriptFramePass(); // 6
    EXPECT_EQ(plat::KeyboardAcquire(), plat::INPUT_OK);
    msgs = TakeMessages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].a, 1);
    EXPECT_EQ(msgs[1].a, 1);
    plat::InputScriptFramePass(); // 7
    msgs = TakeMessages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].type, plat::WMSG_CLOSE);
    // Passes 0 through 7 make eight.
    EXPECT_EQ(plat::InputScriptPassCount(), 8);
}

TEST_F(InputPlatformTest, ScriptedControllerExistsOnlyWithJoystickLines) {
    UseScript("0 keydown 2\n");
    EXPECT_FALSE(plat::JoystickCreate());

    UseScript("1 joyaxis y 1000\n1 joypov 0 9000\n1 joydown 5\n2 joyunplug\n");
    // The rewritten script has joystick lines, so a controller is now created.
    ASSERT_TRUE(plat::JoystickCreate());
    ASSERT_EQ(plat::JoystickAcquire(), plat::INPUT_OK);
    plat::JoyState s;
    plat::InputScriptFramePass();
    ASSERT_EQ(plat::JoystickGetState(&s), plat::INPUT_OK);
    // Pass 0 plays nothing from frame 1, so the axis reads 0 and the pov is centred.
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.pov[0], plat::POV_CENTRED);
    plat::InputScriptFramePass();
    plat::JoystickGetState(&s);
    EXPECT_EQ(s.y, 1000);
    EXPECT_EQ(s.pov[0], 9000u);
    EXPECT_EQ(s.buttons[5], 0x80);
    // Pass 2's unplug returns the axis, pov and button to their rest values.
    plat::InputScriptFramePass();
    plat::JoystickGetState(&s);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.pov[0], plat::POV_CENTRED);
    EXPECT_EQ(s.buttons[5], 0);
}

TEST_F(InputPlatformTest, MissingScriptIsReportedAndPlaysNothing) {
    testsupport::SetHook("DRUSK_INPUT", "/nonexistent/input.txt");
    ::testing::internal::CaptureStderr();
    // The missing file is reported on stderr when the first pass tries to load it.
    plat::InputScriptFramePass();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read /nonexistent/input.txt"),
              std::string::npos);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(InputPlatformTest, KeyBufferHoldsTenEventsWhileAcquired) {
    OpenDevices();
    // Twelve presses of keys 2 to 13 while acquired; the buffer keeps the first KEY_EVENT_BUFFER
    // of them in order and drops the rest.
    for (int i = 0; i < 12; ++i)
        plat::InputKey(2 + i, true);
    plat::KeyEvent ev[16];
    int n = 0;
    ASSERT_EQ(plat::KeyboardGetEvents(ev, 16, &n), plat::INPUT_OK);
    ASSERT_EQ(n, plat::KEY_EVENT_BUFFER);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(ev[i].key, 2 + i);
    EXPECT_TRUE(KeyDown(13)); // the immediate state saw the dropped ones

    // Lost with the focus: no events are kept and reads report it.
    plat::InputSetFocus(false);
    plat::InputKey(40, true);
    EXPECT_EQ(plat::KeyboardGetEvents(ev, 16, &n), plat::INPUT_LOST);
    EXPECT_EQ(plat::MouseAcquire(), plat::INPUT_DENIED);
    plat::InputSetFocus(true);
    ASSERT_EQ(plat::KeyboardAcquire(), plat::INPUT_OK);
    ASSERT_EQ(plat::KeyboardGetEvents(ev, 16, &n), plat::INPUT_OK);
    // The buffer is empty once focus returns, but the immediate state shows key 40, pressed while
    // focus was lost.
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(KeyDown(40));
}

// What the window pump hands over from SDL.
TEST_F(InputPlatformTest, SdlEventsReachDevicesAndCharacters) {
    OpenDevices();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    plat::InputHandleSdlEvent(&e);
    // SDL_SCANCODE_A maps to key 0x1E.
    EXPECT_TRUE(KeyDown(0x1E));
    e.type = SDL_KEYUP;
    plat::InputHandleSdlEvent(&e);
    EXPECT_FALSE(KeyDown(0x1E));

    // Backspace and Enter type 8 and 13, repeating while held; the key state
    // ignores the repeats.
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    plat::InputHandleSdlEvent(&e);
    e.key.repeat = 1;
    // A repeat adds no key event, yet types Backspace's 8 a second time.
    plat::InputHandleSdlEvent(&e);
    e.key.repeat = 0;
    e.key.keysym.scancode = SDL_SCANCODE_KP_ENTER;
    plat::InputHandleSdlEvent(&e);
    e.key.keysym.scancode = SDL_SCANCODE_TAB;
    // Tab is a key event but types no character.
    plat::InputHandleSdlEvent(&e);
    plat::KeyEvent ev[16];
    int n = 0;
    plat::KeyboardGetEvents(ev, 16, &n);
    EXPECT_EQ(n, 5); // A down, A up, Backspace, keypad Enter, Tab

    // Text as Latin-1: characters beyond it are dropped, stray bytes kept.
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // z, a two-byte sequence for 0xFF, a three-byte character beyond Latin-1, and a lone lead
    // byte.
    std::snprintf(t.text.text, sizeof(t.text.text), "%s", "z\xc3\xbf\xe2\x82\xac\xc3");
    plat::InputHandleSdlEvent(&t);
    // Queued characters keep their order: both Backspaces, keypad Enter's 13, then the text.
    EXPECT_EQ(TakeChars(), (std::vector<int>{8, 8, 13, 'z', 0xFF, 0xC3}));

    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.xrel = 4;
    m.motion.yrel = -2;
    plat::InputHandleSdlEvent(&m);
    m.type = SDL_MOUSEWHEEL;
    m.wheel.y = 1;
    // One wheel step is 120 units and a flipped wheel negates it, so y = 1 becomes -120.
    m.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    plat::InputHandleSdlEvent(&m);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_RIGHT;
    plat::InputHandleSdlEvent(&b);
    b.button.button = SDL_BUTTON_X2;
    // The right button lands at index 1 and X2 at index 4, while index 2 stays up.
    plat::InputHandleSdlEvent(&b);
    plat::MouseReading r;
    ASSERT_EQ(plat::MouseGetState(&r), plat::INPUT_OK);
    EXPECT_EQ(r.dx, 4);
    EXPECT_EQ(r.dy, -2);
    EXPECT_EQ(r.dz, -120);
    EXPECT_EQ(r.buttons[1], 0x80);
    EXPECT_EQ(r.buttons[4], 0x80);
    EXPECT_EQ(r.buttons[2], 0);

    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    plat::InputHandleSdlEvent(&w);
    EXPECT_FALSE(plat::InputHasFocus());
    // With focus lost, state reads fail with INPUT_LOST until the device is acquired again.
    EXPECT_EQ(plat::MouseGetState(&r), plat::INPUT_LOST);
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    plat::InputHandleSdlEvent(&w);
    EXPECT_EQ(plat::MouseAcquire(), plat::INPUT_OK);
}

TEST_F(InputPlatformTest, EveryEventFormatsAsTheLineThatParsesBack) {
    auto events =
        plat::ParseInputScript("5 keydown 30\n5 keyup 30\n6 mouse 320 -240\n6 mouserel -3 4\n"
                               "7 buttondown 2\n7 buttonup 7\n8 wheel -120\n9 joyaxis slider1 -1000\n"
                               "9 joyaxis x 5\n9 joypov 3 -1\n9 joydown 127\n9 joyup 0\n9 joyunplug\n"
                               "10 text  two  words \n10 char 8\n11 focuslost\n11 focusgained\n12 close\n",
                               nullptr);
    ASSERT_EQ(events.size(), 18u);
    for (const plat::ScriptEvent& ev : events) {
        // The formatted line lacks the frame, so the frame is put in front before parsing it back.
        std::string line = std::to_string(ev.frame) + " " + plat::FormatScriptEvent(ev);
        std::vector<std::string> errors;
        auto back = plat::ParseInputScript(line, &errors);
        // Every event must survive the round trip with frame, verb, both numbers and text
        // unchanged, including doubled spaces and a pov of -1.
        ASSERT_EQ(back.size(), 1u) << line << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(back[0].frame, ev.frame) << line;
        EXPECT_EQ(back[0].verb, ev.verb) << line;
        EXPECT_EQ(back[0].a, ev.a) << line;
        EXPECT_EQ(back[0].b, ev.b) << line;
        EXPECT_EQ(back[0].text, ev.text) << line;
    }
}

// The player's events land in the record with the pass that read them, in
// the script's form: a held key goes down once, while Backspace types 8 on
// each repeat.
TEST_F(InputPlatformTest, RecordingWritesWhatThePlayerDidAsAScript) {
    std::string record = ::testing::TempDir() + std::to_string(getpid()) + "_recorded.txt";
    testsupport::SetHook("DRUSK_INPUT_RECORD", record.c_str());
    UseScript("1 char 65\n");
    OpenDevices();
    plat::InputScriptFramePass(); // pass 0
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    plat::InputHandleSdlEvent(&e);
    e.key.repeat = 1;
    // The held key is written once as keydown 14, while its repeat adds a second char 8.
    plat::InputHandleSdlEvent(&e);
    // Events handled between two passes are written under the later pass's number, so the
    // Backspace after pass 0 records as frame 1.
    plat::InputScriptFramePass(); // pass 1: the script's character
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 300;
    m.motion.y = 200;
    plat::InputHandleSdlEvent(&m);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_LEFT;
    // The left button records as button 0, and the absolute motion as a mouse line at 300, 200.
    plat::InputHandleSdlEvent(&b);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof(t.text.text), "%s", "hi there");
    plat::InputHandleSdlEvent(&t);
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    plat::InputHandleSdlEvent(&w);
    testsupport::SetHook("DRUSK_INPUT_RECORD", nullptr);
    plat::InputScriptFramePass(); // closes the record

    FILE* f = std::fopen(record.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    std::remove(record.c_str());
    // The script's own char 65 follows the SDL events of the same pass, and every event handled
    // after pass 1 lands as frame 2.
    EXPECT_EQ(
        text,
        "1 keydown 14\n1 char 8\n1 char 8\n1 char 65\n2 mouse 300 200\n2 buttondown 0\n2 text hi there\n"
        "2 focuslost\n");
}

} // namespace
