// The real backend's controller, read from SDL's virtual devices (no
// hardware needed).
#include <gtest/gtest.h>

#include "platform/plat_input.h"
#include "support/null_env.h"

#include <SDL.h>

namespace {

class SdlJoystickTest : public ::testing::Test {
  protected:
    // Clearing both hooks after choosing the null backends is what selects the SDL input backend.
    // The reset drops controller state left by an earlier test, and the game-controller subsystem
    // must be up before a virtual device can be attached.
    void SetUp() override {
        testsupport::UseNullBackends();
        testsupport::SetHook("DRUSK_INPUT", nullptr);
        testsupport::SetHook("DRUSK_VIDEO", nullptr); // the real backend
        plat::ResetInputPlatform();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        // The platform is reset while SDL's subsystem is still running; device is -1 when the test
        // has already detached it.
        plat::ResetInputPlatform();
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        testsupport::UseNullBackends();
    }
    // Attaches a virtual device and opens it as the first controller.
    void Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        device = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        ASSERT_GE(device, 0) << SDL_GetError();
        // With a physical controller present, the first controller the platform opens may not be
        // the virtual one. GTEST_SKIP here only leaves Attach, so each test checks IsSkipped
        // itself.
        if (SDL_NumJoysticks() != 1) GTEST_SKIP() << "a real controller is attached";
        ASSERT_TRUE(plat::JoystickCreate());
        ASSERT_EQ(plat::JoystickAcquire(), plat::INPUT_OK);
        // The instance ID gives the handle the platform opened, so the virtual setters below
        // change what JoystickGetState reads.
        stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(stick, nullptr);
    }
    plat::JoyState Read() {
        plat::JoyState s;
        EXPECT_EQ(plat::JoystickGetState(&s), plat::INPUT_OK);
        return s;
    }
    int device = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(SdlJoystickTest, GameControllerFillsTheRecordAndUnplugsCentred) {
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    if (IsSkipped()) return;
    // The virtual controller's layout: a b x y back guide start lstick rstick
    // lshoulder rshoulder, then the pad as buttons 11..14; axes lx ly rx ry lt rt.
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);
    SDL_JoystickSetVirtualAxis(stick, 1, -32768);
    SDL_JoystickSetVirtualAxis(stick, 2, 16384);
    SDL_JoystickSetVirtualAxis(stick, 3, 0);
    SDL_JoystickSetVirtualAxis(stick, 4, 32767);          // left trigger
    SDL_JoystickSetVirtualAxis(stick, 5, -32768);         // right trigger at rest
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);  // A
    SDL_JoystickSetVirtualButton(stick, 9, SDL_PRESSED);  // left shoulder
    SDL_JoystickSetVirtualButton(stick, 11, SDL_PRESSED); // pad up
    SDL_JoystickSetVirtualButton(stick, 14, SDL_PRESSED); // pad right
    plat::JoyState s = Read();
    // Axes scale to -1000..1000: 32767 gives 1000, -32768 gives -1000 and 16384 gives 500; the
    // left trigger lands in z.
    EXPECT_EQ(s.x, 1000);
    EXPECT_EQ(s.y, -1000);
    EXPECT_EQ(s.rx, 500);
    EXPECT_EQ(s.ry, 0);
    EXPECT_EQ(s.z, 1000);
    // A pressed button reads 0x80. A is in slot 0 and the left shoulder in slot 4, while B in slot
    // 1 stays 0.
    EXPECT_EQ(s.buttons[0], 0x80);
    EXPECT_EQ(s.buttons[1], 0);
    EXPECT_EQ(s.buttons[4], 0x80);
    // The pad becomes hat 0 in hundredths of a degree, so up plus right is 4500; a game controller
    // fills no second hat.
    EXPECT_EQ(s.pov[0], 4500u);
    EXPECT_EQ(s.pov[1], plat::POV_CENTRED);

    SDL_JoystickDetachVirtual(device);
    // Setting device to -1 keeps TearDown from detaching a second time; the read still succeeds
    // and returns a centred, released record.
    device = -1;
    s = Read();
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.z, 0);
    EXPECT_EQ(s.buttons[0], 0);
    EXPECT_EQ(s.buttons[4], 0);
    EXPECT_EQ(s.pov[0], plat::POV_CENTRED);
}

TEST_F(SdlJoystickTest, PlainJoystickMapsAxesHatsAndButtons) {
    Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 8, 130, 5);
    if (IsSkipped()) return;
    // Order is x y z rx ry rz and the two sliders. -16384 gives -500, 8192 gives 250, and 1 and -1
    // both read 0.
    const Sint16 raw[8] = {-16384, 32767, 0, 1, -1, -32768, 8192, -8192};
    const int32_t want[8] = {-500, 1000, 0, 0, 0, -1000, 250, -250};
    for (int i = 0; i < 8; ++i)
        SDL_JoystickSetVirtualAxis(stick, i, raw[i]);
    const Uint8 hats[4] = {SDL_HAT_LEFT, SDL_HAT_RIGHTDOWN, SDL_HAT_CENTERED, SDL_HAT_UP};
    for (int i = 0; i < 4; ++i)
        SDL_JoystickSetVirtualHat(stick, i, hats[i]);
    SDL_JoystickSetVirtualButton(stick, 127, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(stick, 128, SDL_PRESSED); // beyond the record
    plat::JoyState s = Read();
    const int32_t got[8] = {s.x, s.y, s.z, s.rx, s.ry, s.rz, s.slider[0], s.slider[1]};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(got[i], want[i]) << "axis " << i;
    // Hats map to compass angles in hundredths of a degree: left 27000, right-down 13500, up 0.
    EXPECT_EQ(s.pov[0], 27000u);
    EXPECT_EQ(s.pov[1], 13500u);
    EXPECT_EQ(s.pov[2], plat::POV_CENTRED);
    EXPECT_EQ(s.pov[3], 0u);
    // Slot 127 is the last one in the record; slot 0 staying 0 shows that button 128 did not wrap
    // to the start.
    EXPECT_EQ(s.buttons[127], 0x80);
    EXPECT_EQ(s.buttons[0], 0);
}

} // namespace
