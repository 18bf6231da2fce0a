// Player movement by moving method, aiming by aiming method, the update's
// order around them and the shared turning helpers.
#include "unit/game/player_fixture.h"

namespace {

using PlayerMoveTest = PlayerFixture;

constexpr float kStart = 512;

float Wrapped(float a) {
    while (a < 0)
        a += 2 * kPi;
    while (a >= 2 * kPi)
        a -= 2 * kPi;
    return a;
}

struct MoveCase {
    const char* name;
    int32_t method;
    void (*input)(PlayerMoveTest&);
    float heading, dx, dy;
};

TEST_F(PlayerMoveTest, EachMovingMethodAnswersOneInput) {
    // One 20 ms frame from rest, heading up, at the world centre.
    const float turn = 0.05f * kPi; // 5 x (pi/2) x dt toward a quarter turn
    const float sideStep = 2.5f * 0.02f;
    const MoveCase cases[] = {
        {"relative forward", MOVE_RELATIVE, [](PlayerMoveTest& t) { t.Hold(0); }, 0, 0, -0.1f},
        {"relative turn left", MOVE_RELATIVE, [](PlayerMoveTest& t) { t.Hold(2); }, -0.012f, 0, 0},
        {"relative backward", MOVE_RELATIVE, [](PlayerMoveTest& t) { t.Hold(1); }, 0, 0, 0.6f},
        {"relative, the second player's key", MOVE_RELATIVE,
         [](PlayerMoveTest& t) { t.engine.held.insert(g_players[1].bindings[0] & 0xFF); }, 0, 0, -0.1f},
        {"static right", MOVE_STATIC, [](PlayerMoveTest& t) { t.Hold(3); }, turn, sideStep * std::sin(turn),
         -sideStep * std::cos(turn)},
        {"static, the second player's control", MOVE_STATIC, [](PlayerMoveTest& t) { t.Hold(3, 1); }, turn,
         sideStep * std::sin(turn), -sideStep * std::cos(turn)},
        {"static, no key", MOVE_STATIC, [](PlayerMoveTest&) {}, 0, 0, 0},
        {"pad stick left", MOVE_DUAL_ACTION_PAD,
         [](PlayerMoveTest& t) { t.engine.axes[g_players[0].bindings[11]] = -1; }, -turn,
         -sideStep * std::sin(turn), -sideStep * std::cos(turn)},
        {"pad inside the dead zone", MOVE_DUAL_ACTION_PAD,
         [](PlayerMoveTest& t) { t.engine.axes[g_players[0].bindings[11]] = -0.2f; }, 0, 0, 0},
        {"point and click to the right", MOVE_MOUSE_POINT_CLICK,
         [](PlayerMoveTest& t) {
             t.engine.codesDown.insert(g_config.reloadKey);
             g_cursorX = kStart + 100;
             g_cursorY = kStart;
         },
         turn, sideStep * std::sin(turn), -sideStep * std::cos(turn)},
        {"point and click, no destination", MOVE_MOUSE_POINT_CLICK, [](PlayerMoveTest&) {}, 0, 0, 0},
        // No creature: toward the centre; standing on it the target is half a turn away.
        {"computer, nothing alive", MOVE_COMPUTER, [](PlayerMoveTest&) {}, 0.1f * kPi, 0, 0},
        {"unknown method", 6, [](PlayerMoveTest& t) { t.Hold(0); }, 0, 0, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_config.moveMethod[0] = c.method;
        P().actor.pos[0] = P().actor.pos[1] = kStart;
        c.input(*this);
        PLAYER_Update();
        EXPECT_NEAR(P().actor.heading, c.heading, 1e-4f);
        EXPECT_NEAR(P().actor.pos[0] - kStart, c.dx, 1e-4f);
        EXPECT_NEAR(P().actor.pos[1] - kStart, c.dy, 1e-4f);
        TearDown();
    }
    SetUp();
}

TEST_F(PlayerMoveTest, StaticKeyCombinationsPickTheirCompassHeading) {
    struct Combo {
        std::vector<int> keys;
        float heading;
    } combos[] = {
        {{2, 3}, kPi / 2},        {{0, 2, 3}, 7 * kPi / 4}, {{0, 1}, kPi},      {{0, 1, 2}, 5 * kPi / 4},
        {{0, 1, 3}, 3 * kPi / 4}, {{0, 3}, kPi / 4},        {{2}, 3 * kPi / 2}, {{0}, 0},
    };
    for (const Combo& c : combos) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        engine.codesDown.clear();
        P().actor.heading = 1.0f;
        for (int k : c.keys)
            Hold(k);
        Frames(300);
        float got = Wrapped(P().actor.heading);
        float diff = std::fabs(got - c.heading);
        EXPECT_LT(std::min(diff, 2 * kPi - diff), 1e-3f);
    }
}

TEST_F(PlayerMoveTest, RunningTwoSecondsCoversSpeedTimesTime) {
    // Facing right already, so the steering does not slow the run: the
    // running speed rises by 5/s to 2, and 2 x speed 2 x 25 px/s is 100 px/s.
    P().actor.heading = kPi / 2;
    Hold(3);
    Frames(100);
    EXPECT_NEAR(P().actor.pos[0] - 512, 181.0f, 0.05f); // 0.1 + 0.2 + ... + 2.0, then 80 frames at 2 px
    EXPECT_NEAR(P().actor.pos[1], 512, 1e-3f);
    EXPECT_FLOAT_EQ(P().runSpeed, 2.0f);
    EXPECT_GE(P().actor.animPhase, 0);
    EXPECT_LE(P().actor.animPhase, 14);
}

TEST_F(PlayerMoveTest, RunningSpeedCaps) {
    P().actor.heading = kPi / 2;
    Hold(3);
    Frames(200);
    EXPECT_FLOAT_EQ(P().runSpeed, 2.0f);
    Own(PERK_LONG_DISTANCE_RUNNER);
    Frames(200);
    EXPECT_FLOAT_EQ(P().runSpeed, 2.8f);
    // The Mean Minigun holds even a long-distance runner to 0.8.
    P().weapon.weaponId = 7;
    Frames(1);
    EXPECT_FLOAT_EQ(P().runSpeed, 0.8f);
}

TEST_F(PlayerMoveTest, ReflexBoostMovesThePlayerAtItsOwnPace) {
    // The world runs at 0.3 of the frame time; the player at 0.6 of it.
    P().actor.heading = kPi / 2;
    g_reflexBoostActive = true;
    g_timeScale = 0.3f;
    g_frameDt = 0.02f * 0.3f;
    Hold(3);
    PLAYER_Update();
    // 0.6 x 20 ms of movement: run speed 5 x 0.012 = 0.06, 0.06 x 2 x 25 x 0.012 px.
    EXPECT_NEAR(P().runSpeed, 0.06f, 1e-6f);
    EXPECT_NEAR(P().actor.pos[0] - 512, 0.06f * 50 * 0.012f, 1e-4f);
}

TEST_F(PlayerMoveTest, TheUpdateTailRunsWhenThePlayerDoesNotFire) {
    // No fire key: the shot is skipped, yet the Speed bonus is taken back,
    // the player is kept inside the world and the muzzle flash is capped.
    P().speedTimer = 3;
    P().actor.pos[0] = 5;
    P().actor.pos[1] = 2000;
    P().actor.animPhase = 30;
    P().muzzleFlash = 0.95f;
    PLAYER_Update();
    EXPECT_FLOAT_EQ(P().actor.speed, 2.0f);
    EXPECT_FLOAT_EQ(P().actor.pos[0], 24);
    EXPECT_FLOAT_EQ(P().actor.pos[1], 1000);
    EXPECT_FLOAT_EQ(P().actor.animPhase, 2);
    EXPECT_FLOAT_EQ(P().muzzleFlash, 0.8f);
    EXPECT_EQ(Count(g_projectiles, MAX_PROJECTILES), 0);
}

TEST_F(PlayerMoveTest, TheSpeedBonusRaisesTheSpeedForTheMove) {
    P().actor.heading = kPi / 2;
    P().speedTimer = 3;
    Hold(3);
    PLAYER_Update();
    EXPECT_NEAR(P().actor.pos[0] - 512, 0.1f * 3 * 25 * 0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(P().actor.speed, 2.0f);
}

// The fields an update may change, for comparing before and after.
std::vector<float> State(const Player& p) {
    const Actor& a = p.actor;
    return {a.pos[0],
            a.pos[1],
            a.heading,
            a.goal[0],
            a.goal[1],
            a.animPhase,
            a.speed,
            p.aimAngle,
            p.aimSpread,
            p.runSpeed,
            p.muzzleFlash,
            p.weapon.ammo,
            p.weapon.shotCooldown,
            p.weapon.reloadLeft,
            p.bleedTimer,
            p.hotTemperedTimer,
            a.health};
}

TEST_F(PlayerMoveTest, ConsoleOpenFreezesAndTheDeadOnlyFade) {
    Own(PERK_HOT_TEMPERED);
    P().actor.health = 10;
    P().bleedTimer = 0.01f;
    P().aimSpread = 0.3f;
    const float lifePhase = P().actor.lifePhase;
    Hold(3);
    Hold(4);
    P().weapon.shotCooldown = 0;
    const std::vector<float> ready = State(P());
    CON_SetOpen(g_console, true);
    Frames(5);
    EXPECT_EQ(State(P()), ready);
    EXPECT_EQ(P().actor.lifePhase, lifePhase);
    CON_SetOpen(g_console, false);

    P().actor.health = 0;
    P().actor.lifePhase = 0.1f;
    const std::vector<float> dead = State(P());
    Frames(3);
    EXPECT_NEAR(P().actor.lifePhase, 0.1f - 3 * 20 * 0.02f, 1e-5f);
    EXPECT_EQ(State(P()), dead);
    EXPECT_EQ(Count(g_projectiles, MAX_PROJECTILES), 0);
}

struct AimCase {
    const char* name;
    int32_t aim, move;
    void (*input)(PlayerMoveTest&);
    float goalX, goalY, aimAngle;
};

TEST_F(PlayerMoveTest, EachAimingMethodAnswersOneInput) {
    const float look = 60; // look-ahead of the rotating methods
    const AimCase cases[] = {
        {"mouse", AIM_MOUSE, MOVE_STATIC,
         [](PlayerMoveTest&) {
             g_cursorX = 300, g_cursorY = 100;
             g_cameraX = -50, g_cameraY = 20;
         },
         350, 80, std::atan2(512.0f - 80, 512.0f - 350) - kPi / 2},
        {"keyboard, aim right", AIM_KEYBOARD, MOVE_STATIC, [](PlayerMoveTest& t) { t.Hold(8); },
         512 + look * std::sin(0.06f), 512 - look * std::cos(0.06f), 0.06f},
        {"keyboard, aim left", AIM_KEYBOARD, MOVE_RELATIVE, [](PlayerMoveTest& t) { t.Hold(7); },
         512 - look * std::sin(0.06f), 512 - look * std::cos(0.06f), -0.06f},
        // With pad movement the aim point stays where it is in the world.
        {"keyboard with pad movement", AIM_KEYBOARD, MOVE_DUAL_ACTION_PAD,
         [](PlayerMoveTest& t) {
             t.Hold(8);
             g_players[0].actor.goal[0] = 600, g_players[0].actor.goal[1] = 512;
         },
         600, 512, kPi / 2},
        {"joystick hat right", AIM_JOYSTICK, MOVE_STATIC, [](PlayerMoveTest& t) { t.engine.pov = 9000; },
         512 + look * std::sin(0.08f), 512 - look * std::cos(0.08f), 0.08f},
        {"joystick hat left", AIM_JOYSTICK, MOVE_STATIC, [](PlayerMoveTest& t) { t.engine.pov = 27000; },
         512 - look * std::sin(0.08f), 512 - look * std::cos(0.08f), -0.08f},
        {"unlisted value aims as the joystick", 9, MOVE_STATIC,
         [](PlayerMoveTest& t) { t.engine.pov = 9000; }, 512 + look * std::sin(0.08f),
         512 - look * std::cos(0.08f), 0.08f},
        {"mouse relative", AIM_MOUSE_RELATIVE, MOVE_STATIC,
         [](PlayerMoveTest&) { g_cursorX = 240, g_cursorY = 200; }, 512 + look, 512, kPi / 2},
        {"mouse relative at the stick centre keeps the aim", AIM_MOUSE_RELATIVE, MOVE_STATIC,
         [](PlayerMoveTest&) {
             g_cursorX = 200, g_cursorY = 200;
             g_players[0].actor.goal[0] = 512 - 60, g_players[0].actor.goal[1] = 512;
         },
         512 - 60, 512, 3 * kPi / 2},
        {"pad stick half right", AIM_DUAL_ACTION_PAD, MOVE_STATIC,
         [](PlayerMoveTest& t) { t.engine.axes[g_players[0].bindings[9]] = 0.5f; }, 512 + 0.5f * 96 + 42, 512,
         kPi / 2},
        {"pad stick centred", AIM_DUAL_ACTION_PAD, MOVE_STATIC, [](PlayerMoveTest&) {}, 512, 512, -kPi / 2},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_config.aimMethod[0] = c.aim;
        g_config.moveMethod[0] = c.move;
        P().actor.pos[0] = P().actor.pos[1] = 512;
        P().actor.goal[0] = 512, P().actor.goal[1] = 452;
        P().aimAngle = 0;
        c.input(*this);
        PLAYER_Update();
        EXPECT_NEAR(P().actor.goal[0], c.goalX, 1e-3f);
        EXPECT_NEAR(P().actor.goal[1], c.goalY, 1e-3f);
        EXPECT_NEAR(Wrapped(P().aimAngle), Wrapped(c.aimAngle), 1e-4f);
        TearDown();
    }
    SetUp();
}

TEST_F(PlayerMoveTest, MouseRelativeAimingPullsTheCursorBack) {
    g_config.aimMethod[0] = AIM_MOUSE_RELATIVE;
    g_cursorX = 200 + 80;
    g_cursorY = 200 + 60;
    PLAYER_Update();
    EXPECT_NEAR(g_cursorX, 200 + 24, 1e-4f);
    EXPECT_NEAR(g_cursorY, 200 + 18, 1e-4f);
}

TEST_F(PlayerMoveTest, ComputerAimingChasesItsTargetAndFiresWhenClose) {
    g_config.aimMethod[0] = AIM_COMPUTER;
    P().weapon.shotCooldown = 0;
    P().actor.goal[0] = 512, P().actor.goal[1] = 512;
    // Creature 0 is far off; creature 3 is 100 px above the player.
    Actor& far = g_creatures[0];
    far.active = 1, far.health = 10, far.pos[0] = 900, far.pos[1] = 900;
    Actor& near = g_creatures[3];
    near.active = 1, near.health = 10, near.pos[0] = 512, near.pos[1] = 412;
    PLAYER_Update();
    EXPECT_EQ(P().autoTarget, 3);
    EXPECT_NEAR(P().actor.goal[1], 512 - 100 * 6 * 0.02f, 1e-3f); // |e| x 6 dt along e
    EXPECT_EQ(Count(g_projectiles, MAX_PROJECTILES), 1);          // fired without the fire key
    EXPECT_EQ(g_playerHasFired, 1);

    // A target only 40 px nearer than the one held is not taken.
    Actor& closer = g_creatures[5];
    closer.active = 1, closer.health = 10, closer.pos[0] = 512, closer.pos[1] = 472;
    PLAYER_Update();
    EXPECT_EQ(P().autoTarget, 3);
}

TEST_F(PlayerMoveTest, WalkingIntoASpawnerSlidesAlongAFreeAxis) {
    // A spawner 36 px to the right, 2 px up (the circle's radius is 32):
    // moving right collides, so the x part is tried alone (blocked), then
    // the y part alone (free).
    Actor& s = g_creatures[0];
    s.active = 1, s.size = 48, s.pos[0] = 548, s.pos[1] = 510;
    g_spawnerSlots[0].owner = &s;
    float pos[2] = {512, 512};
    float delta[2] = {6, 3};
    PLAYER_Move(0, pos, delta);
    EXPECT_FLOAT_EQ(pos[0], 512);
    EXPECT_FLOAT_EQ(pos[1], 515);

    // x alone free: y dropped for this frame.
    float pos2[2] = {512, 480};
    float delta2[2] = {3, 6};
    s.pos[0] = 512, s.pos[1] = 514; // straight below
    PLAYER_Move(0, pos2, delta2);
    EXPECT_FLOAT_EQ(pos2[0], 515);
    EXPECT_FLOAT_EQ(pos2[1], 480);

    // Caught inside the circle: the move is applied so the player can walk out.
    float pos3[2] = {512, 512};
    float delta3[2] = {1, 0};
    s.pos[0] = 515, s.pos[1] = 512;
    PLAYER_Move(0, pos3, delta3);
    EXPECT_FLOAT_EQ(pos3[0], 513);

    // Alternate Weapon slows the move, and the caller's delta with it.
    g_spawnerSlots[0].owner = nullptr;
    Own(PERK_ALTERNATE_WEAPON);
    float pos4[2] = {100, 100};
    float delta4[2] = {10, -5};
    PLAYER_Move(0, pos4, delta4);
    EXPECT_FLOAT_EQ(delta4[0], 8);
    EXPECT_FLOAT_EQ(pos4[1], 96);
}

TEST_F(PlayerMoveTest, TurningTakesTheShortWayAcrossTheSeam) {
    P().actor.heading = 0.2f;
    float d = PLAYER_TurnTowards(2 * kPi - 0.2f);
    EXPECT_NEAR(d, 0.4f, 1e-5f);
    EXPECT_NEAR(g_headingChange, -5 * 0.4f * 0.02f, 1e-6f);
    P().actor.heading = -0.5f; // wrapped into [0, 2pi] first
    PLAYER_TurnTowards(2 * kPi - 0.3f);
    EXPECT_GT(g_headingChange, 0);

    float angle = 6.0f;
    MATH_TurnAngleTowards(angle, 0.5f, 10); // across the seam, distance capped at 1
    EXPECT_NEAR(angle, 6.0f + 0.02f * 10 * std::min(1.0f, 0.5f + 2 * kPi - 6.0f), 1e-5f);
}

} // namespace
