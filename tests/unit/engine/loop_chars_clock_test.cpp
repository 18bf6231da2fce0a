// Typed characters, the text-input target, the engine clock and the window
// procedure's own state, driven without a device.
#include <gtest/gtest.h>

#include "engine/drusk.h"
#include "engine/eng_config.h"
#include "engine/eng_loop.h"
#include "platform/plat_clock.h"
#include "platform/plat_window.h"
#include "support/null_env.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a window message from a type and its two integer arguments, which default to zero, for
// handing straight to the window procedure or posting to the queue.
plat::WinMsg Msg(int type, int a = 0, int b = 0) {
    plat::WinMsg m;
    m.type = type;
    m.a = a;
    m.b = b;
    return m;
}

// Sends each code to the window procedure as a character message, in order, without going through
// the message queue, so the character queue and any text target change at once.
void Type(const std::vector<int>& codes) {
    for (int c : codes)
        drusk::HandleWindowMessage(Msg(plat::WMSG_CHAR, c));
}

// Reads the engine's character queue until GetChar returns 0, which is how it signals empty, and
// returns the codes in the order they were typed.
std::vector<int> DrainChars() {
    std::vector<int> out;
    for (int c = drusk::GetChar(); c != 0; c = drusk::GetChar())
        out.push_back(c);
    return out;
}

// UseNullBackends takes the step the null clock advances per tick: 16 ms here, as FixedStepClock
// shows. The engine state is reset before and after each test so that queued characters, the text
// target and the clock never carry over.
class LoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::UseNullBackends(16);
        drusk::ResetEngineState();
    }
    void TearDown() override { drusk::ResetEngineState(); }
};

// The whole buffer is filled with '#' so any write past the given capacity shows up. buf[0] = 0
// makes the target start as an empty string. The capacity passed to the engine may be smaller than
// the 16 bytes, and it counts the terminator.
struct TextTarget {
    char buf[16];
    int len = 0;
    explicit TextTarget(int capacity) {
        std::memset(buf, '#', sizeof(buf));
        buf[0] = 0;
        drusk::SetTextInputBuffer(buf, &len, capacity);
    }
};

// GetChar hands out queued codes first in, first out, and returns 0 once the queue is empty.
TEST_F(LoopTest, CharactersQueueInOrderAndGetCharEndsWithZero) {
    Type({'a', 'b'});
    EXPECT_EQ(drusk::GetChar(), 'a');
    EXPECT_EQ(drusk::GetChar(), 'b');
    EXPECT_EQ(drusk::GetChar(), 0);
}

// The queue holds seven codes, so the eighth is refused. The text target is edited independently,
// and with capacity 16 it stores all eight characters.
TEST_F(LoopTest, EighthCharacterIsNotQueuedButStillEditsTheBuffer) {
    TextTarget t(16);
    Type({'1', '2', '3', '4', '5', '6', '7', '8'});
    EXPECT_EQ(DrainChars(), (std::vector<int>{'1', '2', '3', '4', '5', '6', '7'}));
    EXPECT_STREQ(t.buf, "12345678");
    EXPECT_EQ(t.len, 8);
    // Once emptied the queue takes characters again.
    Type({'9'});
    EXPECT_EQ(DrainChars(), (std::vector<int>{'9'}));
}

// Capacity counts the terminator, so capacity 4 stores three characters, while all five codes
// still fit the queue. Code 8 (backspace) removes the last character and is queued. 0xA7 and Tab
// are neither stored nor queued. 13 (Enter) is queued only. Other control codes are stored like
// letters.
TEST_F(LoopTest, TextTargetEditing) {
    struct Case {
        const char* name;
        int capacity;
        std::vector<int> typed;
        const char* text;
        std::vector<int> queued;
    } cases[] = {
        {"capacity 4 takes three", 4, {'a', 'b', 'c', 'd', 'e'}, "abc", {'a', 'b', 'c', 'd', 'e'}},
        {"backspace removes the last", 16, {'a', 'b', 8}, "a", {'a', 'b', 8}},
        {"backspace on empty stays empty", 16, {8, 8}, "", {8, 8}},
        {"0xA7 and Tab go nowhere", 16, {0xA7, 'x', '\t'}, "x", {'x'}},
        {"Enter is queued but not stored", 16, {'x', 13, 'y'}, "xy", {'x', 13, 'y'}},
        {"other control codes are stored", 16, {1, 27}, "\x01\x1b", {1, 27}},
        {"capacity 1 holds only the terminator", 1, {'a', 8}, "", {'a', 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting per case empties the queue left by the previous case, and the new TextTarget
        // then replaces the previous target.
        drusk::ResetEngineState();
        TextTarget t(c.capacity);
        Type(c.typed);
        EXPECT_STREQ(t.buf, c.text);
        EXPECT_EQ(t.len, static_cast<int>(std::strlen(c.text)));
        // The queued list can differ from the stored text: the queue keeps codes the buffer
        // refused or never stores.
        EXPECT_EQ(DrainChars(), c.queued);
        // Nothing written past the capacity.
        for (int i = c.capacity; i < 16; ++i)
            EXPECT_EQ(t.buf[i], '#') << "byte " << i;
    }
}

// The engine goes by the length, not the buffer contents. With len 0, a backspace still writes the
// terminator at index 0 over the 'z'.
TEST_F(LoopTest, BackspaceOnEmptyTerminatesAtZero) {
    char buf[4] = {'z', 'z', 'z', 0};
    int len = 0;
    drusk::SetTextInputBuffer(buf, &len, 4);
    Type({8});
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(len, 0);
}

// A length of 100 is treated as capacity - 1 = 3, a full buffer, so 'a' is dropped and the
// backspace leaves len 2 with the terminator at index 2. A negative length is treated as 0, so 'b'
// goes to index 0 and is terminated.
TEST_F(LoopTest, CallerLengthOutOfRangeStaysInsideTheBuffer) {
    char buf[8];
    std::memset(buf, '#', sizeof(buf));
    int len = 100;
    drusk::SetTextInputBuffer(buf, &len, 4);
    Type({'a'}); // full: dropped
    Type({8});   // removes the last character that fits
    EXPECT_EQ(len, 2);
    EXPECT_EQ(buf[2], 0);
    EXPECT_EQ(buf[4], '#');
    len = -5;
    Type({'b'});
    EXPECT_EQ(len, 1);
    EXPECT_STREQ(buf, "b");
}

// A null buffer, a null length pointer or a negative capacity each make the target unusable.
// Typing then goes to an internal buffer instead of the earlier caller target.
TEST_F(LoopTest, UnusableTextTargetFallsBackToTheInternalBuffer) {
    char buf[8] = {};
    int len = 0;
    drusk::SetTextInputBuffer(buf, &len, 8);
    for (auto bad : {0, 1, 2}) {
        if (bad == 0) drusk::SetTextInputBuffer(nullptr, &len, 8);
        if (bad == 1) drusk::SetTextInputBuffer(buf, nullptr, 8);
        if (bad == 2) drusk::SetTextInputBuffer(buf, &len, -3);
        Type({'q', 8, 'r'});
    }
    // The caller's buffer is no longer edited; characters are still queued.
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(len, 0);
    // Three passes of three codes make nine attempts, and the seven-code queue keeps seven of
    // them.
    EXPECT_EQ(DrainChars().size(), 7u);
}

// ResetClock sets both time and frame time to zero. Each tick adds one 16 ms step and reports it
// as 0.016 s. SetTimeMs replaces the current time, and the next tick continues from it: 1000 + 16
// = 1016.
TEST_F(LoopTest, FixedStepClock) {
    drusk::ResetClock();
    EXPECT_EQ(drusk::GetTimeMs(), 0);
    EXPECT_EQ(drusk::GetFrameTime(), 0.0f);
    for (int i = 1; i <= 3; ++i) {
        drusk::TickClock();
        EXPECT_EQ(drusk::GetTimeMs(), 16 * i);
        EXPECT_FLOAT_EQ(drusk::GetFrameTime(), 0.016f);
    }
    drusk::SetTimeMs(1000);
    drusk::TickClock();
    EXPECT_EQ(drusk::GetTimeMs(), 1016);
}

// A 250 ms step still advances the time by 250, but the frame time is capped at 0.1 s.
TEST_F(LoopTest, LongFrameReadsAsOneTenth) {
    testsupport::UseNullBackends(250);
    drusk::ResetClock();
    drusk::TickClock();
    EXPECT_FLOAT_EQ(drusk::GetFrameTime(), 0.1f);
    EXPECT_EQ(drusk::GetTimeMs(), 250);
}

// In each phase the "off" message makes the engine inactive, and five ticks then change neither
// the time nor the frame time. After the "on" message a single tick adds one 16 ms step, not the
// time spent inactive. An activation with b = 1 counts as "off" even though a = 1.
TEST_F(LoopTest, InactiveWindowStopsTheClock) {
    drusk::ResetClock();
    drusk::TickClock();
    ASSERT_EQ(drusk::GetTimeMs(), 16);
    struct Phase {
        plat::WinMsg off, on;
    } phases[] = {
        {Msg(plat::WMSG_ACTIVATE, 0), Msg(plat::WMSG_ACTIVATE, 1)},
        {Msg(plat::WMSG_ACTIVATE, 1, 1), Msg(plat::WMSG_ACTIVATEAPP, 1)}, // minimised activation
        {Msg(plat::WMSG_ACTIVATEAPP, 0), Msg(plat::WMSG_ACTIVATE, 1)},
        {Msg(plat::WMSG_SIZE, plat::SIZE_MINIMIZED), Msg(plat::WMSG_SIZE, plat::SIZE_RESTORED)},
        {Msg(plat::WMSG_SIZE, plat::SIZE_HIDDEN), Msg(plat::WMSG_SIZE, plat::SIZE_MAXIMIZED)},
        {Msg(plat::WMSG_ENTERSIZEMOVE), Msg(plat::WMSG_EXITSIZEMOVE)},
    };
    int expected = 16;
    for (const Phase& p : phases) {
        // Traces each phase by the numeric type of its "off" message.
        SCOPED_TRACE(p.off.type);
        drusk::HandleWindowMessage(p.off);
        EXPECT_TRUE(drusk::IsInactive());
        for (int i = 0; i < 5; ++i) {
            drusk::TickClock();
            EXPECT_EQ(drusk::GetFrameTime(), 0.0f);
            EXPECT_EQ(drusk::GetTimeMs(), expected);
        }
        drusk::HandleWindowMessage(p.on);
        EXPECT_FALSE(drusk::IsInactive());
        drusk::TickClock();
        expected += 16;
        EXPECT_EQ(drusk::GetTimeMs(), expected);
        EXPECT_FLOAT_EQ(drusk::GetFrameTime(), 0.016f);
    }
}

// Fps is computed only once at least 500 ms have gathered. 31 ticks reach 496 ms and leave it at
// 0. The 32nd tick reaches 512 ms and gives 32 / 0.512 = 62.5.
TEST_F(LoopTest, FramesPerSecondUpdatesAfterHalfASecond) {
    drusk::ResetClock();
    for (int i = 0; i < 31; ++i)
        drusk::TickClock(); // 496 ms
    EXPECT_EQ(drusk::GetFps(), 0.0f);
    drusk::TickClock(); // 512 ms
    EXPECT_FLOAT_EQ(drusk::GetFps(), 32.0f / 0.512f);
    // The 12 ms beyond 500 carry over: 30 more frames make 492 ms, 31 make 508.
    for (int i = 0; i < 30; ++i)
        drusk::TickClock();
    EXPECT_FLOAT_EQ(drusk::GetFps(), 32.0f / 0.512f);
    drusk::TickClock();
    EXPECT_FLOAT_EQ(drusk::GetFps(), 31.0f / 0.508f);
}

// Two ResetClock calls take the timer-resolution request only once. Run gives it back when the
// loop ends, which returns the count to its starting value.
TEST_F(LoopTest, TimerResolutionIsHeldOnceUntilRunEnds) {
    int before = plat::TimerResolutionRequests();
    drusk::ResetClock();
    drusk::ResetClock();
    EXPECT_EQ(plat::TimerResolutionRequests(), before + 1);
    ASSERT_TRUE(drusk::CreateMainWindow());
    plat::PostQuitMessage();
    EXPECT_TRUE(drusk::Run());
    EXPECT_EQ(plat::TimerResolutionRequests(), before);
}

// The counter is static because a lambda with no captures is needed, and the + turns it into a
// plain function pointer that CV_Ptr can hold. Each case checks that the preceding messages are
// dispatched, so 'k' is queued, and that the close message ends Run and destroys the window before
// any frame is called.
TEST_F(LoopTest, CloseEndsTheLoopWithoutAFrame) {
    static int frames;
    frames = 0;
    drusk::SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(reinterpret_cast<void*>(+[]() -> bool {
                            ++frames;
                            return true;
                        })));
    struct Case {
        const char* name;
        plat::WinMsg msg;
    } cases[] = {
        {"close", Msg(plat::WMSG_CLOSE)},
        {"system close", Msg(plat::WMSG_SYSCOMMAND, plat::SYSCMD_CLOSE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the platform queue so that nothing left from the previous case is handled in
        // this run.
        plat::ClearMessages();
        ASSERT_TRUE(drusk::CreateMainWindow());
        // Messages that must change nothing come first: one per pass.
        plat::PostMessage(Msg(plat::WMSG_SYSKEYDOWN, 0x38));
        plat::PostMessage(Msg(plat::WMSG_SYSKEYUP, 0x38));
        plat::PostMessage(Msg(plat::WMSG_CHAR, 'k'));
        plat::PostMessage(c.msg);
        EXPECT_TRUE(drusk::Run());
        EXPECT_FALSE(drusk::HasMainWindow());
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(drusk::GetChar(), 'k');
    }
}

// The listed system commands post nothing in either fullscreen or windowed mode, except close,
// which posts one quit message. A single peek checks what was posted.
TEST_F(LoopTest, FullscreenSwallowsWindowSystemCommands) {
    for (bool windowed : {false, true}) {
        drusk::SetConfigVar(ECFG_WINDOWED, CV_Bool(windowed));
        for (int cmd : {plat::SYSCMD_SIZE, plat::SYSCMD_MOVE, plat::SYSCMD_MAXIMIZE, plat::SYSCMD_SCREENSAVE,
                        plat::SYSCMD_MONITORPOWER, plat::SYSCMD_CLOSE}) {
            plat::ClearMessages();
            drusk::HandleWindowMessage(Msg(plat::WMSG_SYSCOMMAND, cmd));
            plat::WinMsg out;
            bool posted = plat::PeekMessage(&out, true);
            // Only closing leads anywhere, in either mode.
            EXPECT_EQ(posted, cmd == plat::SYSCMD_CLOSE) << "cmd " << cmd << " windowed " << windowed;
            if (posted) {
                EXPECT_EQ(out.type, plat::WMSG_QUIT);
            }
        }
    }
}

// A quit already queued ends Run before any message is dispatched. Run still returns true and the
// window is gone, while the 'z' behind the quit never reaches the character queue.
TEST_F(LoopTest, QuitWaitingBeforeRunSkipsTheLoop) {
    ASSERT_TRUE(drusk::CreateMainWindow());
    plat::ClearMessages();
    plat::PostQuitMessage();
    plat::PostMessage(Msg(plat::WMSG_CHAR, 'z'));
    EXPECT_TRUE(drusk::Run());
    EXPECT_FALSE(drusk::HasMainWindow());
    EXPECT_EQ(drusk::GetChar(), 0); // nothing was dispatched
}

// A width of zero or a negative height makes CreateMainWindow fail. It sets the error message and
// leaves no window.
TEST_F(LoopTest, MainWindowRefusesAnEmptySize) {
    for (auto [w, h] : {std::pair{0, 480}, std::pair{640, -1}}) {
        drusk::SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(w));
        drusk::SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(h));
        EXPECT_FALSE(drusk::CreateMainWindow());
        EXPECT_STREQ(drusk::GetLastErrorMessage(), "WIN: Could not create the main window.");
        EXPECT_FALSE(drusk::HasMainWindow());
    }
}

} // namespace
