/*
 * Checks that GAME_UpdateCamera centres the view on the living players, keeps it inside the world,
 * and adds the nuke shake on top. The shake lives in shared globals: a count of steps left, a step
 * timer, and two offsets added to the centred position. Each step draws its offsets from the main
 * random sequence. The tests copy that sequence in a private RandState with the same seed, so
 * every draw can be predicted and any extra draw shows up. CAMERA_Reset runs in both SetUp and
 * TearDown so shake state never carries from one test to the next.
 */
#include <gtest/gtest.h>

#include "game/camera.h"
#include "game_fixture.h"

#include <cstdlib>

namespace {

class CameraTest : public GameRecordsTest {
  protected:
    void SetUp() override {
        GameRecordsTest::SetUp();
        CAMERA_Reset();
        g_reflexBoostActive = false;
        g_currentPlayer = 0;
        g_frameDt = 0.0f;
        // One player on 800x600 puts the screen centre at (400, 300), the origin behind every
        // expected camera value below.
        SetScreen(800, 600, 1);
    }
    void TearDown() override {
        CAMERA_Reset();
        g_reflexBoostActive = false;
        GameRecordsTest::TearDown();
    }
    static void SetScreen(int w, int h, int players) {
        g_config.screenWidth = w;
        g_config.screenHeight = h;
        g_config.playerCount = players;
    }
    static void Place(int i, float x, float y, float health) {
        g_players[i].actor.pos[0] = x;
        g_players[i].actor.pos[1] = y;
        g_players[i].actor.health = health;
    }
    // One shake offset as the camera draws it from the sequence.
    static float ExpectedOffset(RandState& r, int count) {
        // The three draws must come in this order, and the third only picks the sign. With count
        // 19 the size is at most 56 + 9 = 65, which is the 3 x count + 8 bound checked in the step
        // loop.
        int m = RAND_Next(r) % (3 * count);
        m += RAND_Next(r) % 10;
        return (RAND_Next(r) & 1) ? static_cast<float>(m) : static_cast<float>(-m);
    }
};

// The camera is half the screen minus the focus point, cut to at most -1, then raised to at least
// the screen size minus 1024. Player at (512, 512) gives 400 - 512 = -112. On 1280x1100, 640 - 500
// = 140 is first cut to -1 and then raised to 1280 - 1024 = 256, so the lower bound wins when the
// screen is wider than the world.
TEST_F(CameraTest, CentresOnThePlayersAndStaysInsideTheWorld) {
    struct Case {
        const char* what;
        int w, h, players;
        float p0[3], p1[3]; // x, y, health
        float before[2];
        float camera[2];
    } cases[] = {
        {"near the top left: clamped to -1", 800, 600, 1, {100, 100, 100}, {0, 0, 0}, {0, 0}, {-1, -1}},
        {"near the bottom right", 800, 600, 1, {1000, 1000, 100}, {0, 0, 0}, {0, 0}, {-224, -424}},
        {"in the middle", 800, 600, 1, {512, 512, 100}, {0, 0, 0}, {0, 0}, {-112, -212}},
        {"odd sizes halve toward zero", 801, 601, 1, {512, 512, 100}, {0, 0, 0}, {0, 0}, {-112, -212}},
        {"screen wider than the world", 1280, 1100, 1, {500, 500, 100}, {0, 0, 0}, {0, 0}, {256, 76}},
        {"one player's health is ignored", 800, 600, 1, {512, 512, 0}, {0, 0, 0}, {0, 0}, {-112, -212}},
        {"two living players: midpoint", 800, 600, 2, {400, 500, 100}, {600, 700, 1}, {0, 0}, {-100, -300}},
        {"player 0 dead: follows player 1", 800, 600, 2, {400, 500, 0}, {600, 700, 1}, {0, 0}, {-200, -400}},
        {"player 1 dead: follows player 0", 800, 600, 2, {400, 500, 5}, {600, 700, -3}, {0, 0}, {-1, -200}},
        {"both dead: keeps its value", 800, 600, 2, {400, 500, 0}, {600, 700, 0}, {-50, -60}, {-50, -60}},
    };
    // Health above zero counts as alive, so 1 and 5 are alive while 0 and -3 are dead. The
    // starting camera is set each time because with both players dead the update keeps whatever
    // value was there.
    for (const Case& c : cases) {
        SetScreen(c.w, c.h, c.players);
        Place(0, c.p0[0], c.p0[1], c.p0[2]);
        Place(1, c.p1[0], c.p1[1], c.p1[2]);
        g_cameraX = c.before[0];
        g_cameraY = c.before[1];
        GAME_UpdateCamera();
        EXPECT_EQ(g_cameraX, c.camera[0]) << c.what;
        EXPECT_EQ(g_cameraY, c.camera[1]) << c.what;
    }
}

// The timer falls by three times the frame time, 0.05 x 3 = 0.15 a frame. From 0.2 the first frame
// leaves 0.05 and takes no step. After each reset to 0.1 the next frame runs the timer out, so
// every later frame takes exactly one step.
TEST_F(CameraTest, NukeShakeStepsShrinkAndEnd) {
    Place(0, 512, 512, 100); // camera (-112, -212): no clamping within the shake
    g_shakeCount = 20;
    g_shakeTimer = 0.2f;
    g_shakeOffsetX = 7.0f;
    g_shakeOffsetY = -3.0f;
    g_frameDt = 0.05f; // 0.15 timer seconds a frame: one step a frame after the first
    CRT_Srand(4242);
    // Seeded like the main sequence so that ExpectedOffset reproduces each of the camera's draws.
    RandState r{4242};

    GAME_UpdateCamera(); // the first step keeps the old offsets
    EXPECT_EQ(g_shakeCount, 20);
    EXPECT_EQ(g_shakeOffsetX, 7.0f);
    EXPECT_EQ(g_cameraX, -112.0f + 7.0f);
    EXPECT_EQ(g_cameraY, -212.0f - 3.0f);

    for (int count = 19; count >= 1; --count) {
        GAME_UpdateCamera();
        ASSERT_EQ(g_shakeCount, count);
        EXPECT_FLOAT_EQ(g_shakeTimer, 0.1f);
        const float x = ExpectedOffset(r, count), y = ExpectedOffset(r, count);
        EXPECT_EQ(g_shakeOffsetX, x) << count;
        EXPECT_EQ(g_shakeOffsetY, y) << count;
        EXPECT_LE(std::abs(g_shakeOffsetX), 3.0f * count + 8.0f);
        EXPECT_EQ(g_cameraX, -112.0f + x);
        EXPECT_EQ(g_cameraY, -212.0f + y);
    }
    // Equal states prove each step drew exactly three numbers per offset, six in all, and nothing
    // more.
    EXPECT_EQ(CRT_MainRandState().state, r.state);

    const float lastX = g_shakeOffsetX;
    // Going from count 1 to 0 leaves the timer at zero and keeps the offsets one more frame. The
    // next frame zeroes them without drawing.
    GAME_UpdateCamera(); // the count runs out: the last offsets stay this frame
    EXPECT_EQ(g_shakeCount, 0);
    EXPECT_EQ(g_shakeTimer, 0.0f);
    EXPECT_EQ(g_shakeOffsetX, lastX);
    GAME_UpdateCamera();
    EXPECT_EQ(g_shakeOffsetX, 0.0f);
    EXPECT_EQ(g_shakeOffsetY, 0.0f);
    EXPECT_EQ(g_cameraX, -112.0f);
    EXPECT_EQ(CRT_MainRandState().state, r.state);
}

// A timer of 0.01 always runs out within one frame. Reflex Boost resets it to 0.06 instead of 0.1,
// and a step that reaches count 0 leaves the timer at zero.
TEST_F(CameraTest, ShakeStepTimingAndStartRules) {
    Place(0, 512, 512, 100);
    g_frameDt = 0.05f;

    // A step ends: Reflex Boost makes the next one shorter; a hard hit that
    // raised the count of a running shake on its last step keeps it going.
    struct Step {
        bool reflex;
        int count, countAfter;
        float timerAfter;
    } steps[] = {
        {true, 5, 4, 0.06f},
        {false, 5, 4, 0.1f},
        {false, 1, 0, 0.0f},
        {false, 4, 3, 0.1f},
    };
    for (const Step& s : steps) {
        g_reflexBoostActive = s.reflex;
        g_shakeCount = s.count;
        g_shakeTimer = 0.01f;
        GAME_UpdateCamera();
        EXPECT_EQ(g_shakeCount, s.countAfter) << s.count;
        EXPECT_FLOAT_EQ(g_shakeTimer, s.timerAfter) << s.count;
    }
    g_reflexBoostActive = false;

    // ...but starts none while no timer runs.
    CAMERA_Reset();
    // After CAMERA_Reset the timer is zero, and a positive count alone does not start a shake or
    // draw any number.
    g_shakeCount = 4;
    const uint32_t before = CRT_MainRandState().state;
    GAME_UpdateCamera();
    EXPECT_EQ(g_shakeCount, 4);
    EXPECT_EQ(g_shakeOffsetX, 0.0f);
    EXPECT_EQ(g_cameraX, -112.0f);
    EXPECT_EQ(CRT_MainRandState().state, before);
}

} // namespace
