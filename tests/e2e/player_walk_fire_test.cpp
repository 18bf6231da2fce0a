// A one-player Survival game driven by scripted input with the default
// controls: D walks the player right, the mouse aims and its left button fires
// the pistol. The world digest shows how far the player went and the pistol's
// clip; the draw trace shows where the bullets fly.
#include <gtest/gtest.h>

#include "e2e/game_run.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using e2e::DigestLine;
using e2e::TraceQuad;
using e2e::TraceText;

constexpr float kPi = 3.14159265358979f;
constexpr float kStep = 0.016f; // DRUSK_FIXED_STEP_MS=16

// Script frames (run-loop passes; play runs from about frame 1240 on).
constexpr int kWalkDown = 1500;  // D (scan code 0x20) goes down ...
constexpr int kWalkFrames = 125; // ... for 2 s
constexpr int kAimRight = 1690;  // the cursor goes up and to the right of the player
constexpr int kClicks[3] = {1700, 1760, 1820};
constexpr int kAimLeft = 1850;  // then down and to the left
constexpr int kHoldDown = 1880; // the fire button is held ...
constexpr int kHoldUp = 2180;   // ... until after the clip ran dry
constexpr int kQuit = 2300;

// A new game hands player 0 a pistol with 10 rounds of its clip of 10 (the
// pistol's shot interval 0.7117 s, reload 1.2 s), running speed 2.0 and the
// heading up the screen, at the centre of the 1024 x 1024 world.
constexpr float kClip = 10;
constexpr float kShotInterval = 0.7117f;
constexpr float kReloadTime = 1.2f;
constexpr float kPlayerSpeed = 2.0f;
constexpr float kStart = 512;

std::string WalkAimFireScript() {
    std::string s = e2e::StartSurvivalScript();
    auto add = [&](int frame, const std::string& what) { s += std::to_string(frame) + " " + what + "\n"; };
    add(kWalkDown, "keydown 0x20");
    add(kWalkDown + kWalkFrames, "keyup 0x20");
    // The cursor starts a game at (320, 140) of the screen.
    add(kAimRight, "mouserel 300 0");
    for (int f : kClicks) {
        add(f, "buttondown 0");
        add(f + 2, "buttonup 0");
    }
    add(kAimLeft, "mouserel -500 300");
    add(kHoldDown, "buttondown 0");
    add(kHoldUp, "buttonup 0");
    return s + e2e::QuitAt(kQuit);
}

// The walk as the movement rules have it for a Static-method player holding
// one direction key: each frame the heading closes 5 x d x dt of the distance
// d to the wanted heading, the running speed grows 5 per second up to 2.0, and
// the player goes runSpeed x (pi - d) x speed x 25/pi along the heading.
void ExpectedWalk(int frames, float& x, float& y) {
    double heading = 0, run = 0;
    const double target = kPi / 2, dt = kStep;
    x = y = kStart;
    for (int i = 0; i < frames; ++i) {
        const double d = std::fabs(target - heading);
        heading += 5 * d * dt;
        run = std::min(run + 5 * dt, 2.0);
        const double v = run * (kPi - d) * kPlayerSpeed * 25 / kPi;
        x += static_cast<float>(std::cos(heading - kPi / 2) * v * dt);
        y += static_cast<float>(std::sin(heading - kPi / 2) * v * dt);
    }
}

float Angle(float dx, float dy) {
    return std::atan2(dy, dx);
}

float AngleBetween(float a, float b) {
    float d = std::fabs(a - b);
    while (d > 2 * kPi)
        d -= 2 * kPi;
    return std::min(d, 2 * kPi - d);
}

TEST(PlayerWalkFireTest, DefaultKeysWalkTheSpeedAndThePistolSpendsItsClipAndReloads) {
    e2e::GameRunner runner;
    const e2e::RunOutput run = runner.Run(WalkAimFireScript(), "77", nullptr, true);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<DigestLine> lines = e2e::ParseDigest(run.digest);
    ASSERT_GT(lines.size(), 900u) << "the game did not start or ended early";
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].frame, static_cast<int>(i));
        ASSERT_EQ(lines[i].state, 9) << "line " << i;
        ASSERT_GT(lines[i].health, 0.0f) << "line " << i << ": the player died before the run ended";
        ASSERT_EQ(lines[i].weapon, 1) << "line " << i << ": the pistol left the player's hand";
    }

    // The first line in which the player moved is the frame D went down;
    // from there script frames and play lines go one for one.
    size_t walk = 0;
    while (walk < lines.size() && lines[walk].x == kStart && lines[walk].y == kStart)
        ++walk;
    ASSERT_LT(walk, lines.size()) << "D did not move the player";
    const int first = static_cast<int>(walk) - kWalkDown;
    auto at = [&](int scriptFrame) -> const DigestLine& {
        const int i = first + scriptFrame;
        EXPECT_TRUE(i >= 0 && i < static_cast<int>(lines.size())) << scriptFrame;
        return lines[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(lines.size()) - 1))];
    };
    ASSERT_GT(walk, 100u) << "the walk must start well into the game";

    // --- The walk: 2 s at the player's speed. -------------------------------
    const float fullSpeed = 2.0f * kPlayerSpeed * 25; // runSpeed 2 x speed x 25 px/s
    const float frameWorth = fullSpeed * kStep;
    const DigestLine& lastHeld = at(kWalkDown + kWalkFrames - 1);
    const float walked = lastHeld.x - kStart;
    float modelX = 0, modelY = 0;
    ExpectedWalk(kWalkFrames, modelX, modelY);
    EXPECT_NEAR(lastHeld.x, modelX, frameWorth) << "x after 2 s of D";
    EXPECT_NEAR(lastHeld.y, modelY, frameWorth) << "y after 2 s of D (the body turns right from facing up)";
    EXPECT_LE(walked, fullSpeed * kWalkFrames * kStep) << "faster than the player's speed";
    // Once turned and at full run, each frame is exactly speed x time.
    for (int f = kWalkDown + kWalkFrames - 40; f < kWalkDown + kWalkFrames; ++f) {
        EXPECT_NEAR(at(f).x - at(f - 1).x, frameWorth, 0.01f) << "script frame " << f;
        EXPECT_NEAR(at(f).y, at(f - 1).y, 0.01f) << "script frame " << f;
    }
    // Over the last second of the walk: 100 px within a frame's worth.
    EXPECT_NEAR(lastHeld.x - at(kWalkDown + kWalkFrames - 63).x, fullSpeed * 62 * kStep, frameWorth);
    // Let go, the player coasts to a stop within a few frames and stays.
    const DigestLine& stopped = at(kWalkDown + kWalkFrames + 20);
    EXPECT_GT(stopped.x, lastHeld.x);
    EXPECT_LT(stopped.x - lastHeld.x, fullSpeed * (2.0f / 15) / 2 + frameWorth)
        << "runSpeed falls 15 a second";
    EXPECT_EQ(at(kClicks[0] - 1).x, stopped.x);
    EXPECT_EQ(at(kClicks[0] - 1).y, stopped.y);

    // --- The pistol: the clip goes down one round a shot. ---------------------
    EXPECT_EQ(at(kClicks[0] - 1).ammo, kClip) << "a new game's pistol clip";
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(at(kClicks[k] - 1).ammo, kClip - k) << "click " << k;
        EXPECT_EQ(at(kClicks[k]).ammo, kClip - k - 1) << "click " << k << " fired at once";
        EXPECT_GT(at(kClicks[k]).projectiles, 0) << "click " << k << " sent a bullet";
    }
    // Held: a shot at once, then one every shot interval until the clip is dry.
    std::vector<int> drops; // script frames at which a round went
    for (int f = kHoldDown - 1; f < kQuit - 2; ++f)
        if (at(f + 1).ammo < at(f).ammo) {
            EXPECT_EQ(at(f + 1).ammo, at(f).ammo - 1) << "script frame " << f + 1;
            drops.push_back(f + 1);
        }
    ASSERT_EQ(drops.size(), static_cast<size_t>(kClip - 3)) << "the hold emptied the rest of the clip";
    EXPECT_EQ(drops.front(), kHoldDown);
    for (size_t k = 1; k < drops.size(); ++k) {
        const float gap = static_cast<float>(drops[k] - drops[k - 1]) * kStep;
        EXPECT_GE(gap, kShotInterval - 0.001f) << "shot " << k;
        EXPECT_LT(gap, kShotInterval + kStep) << "shot " << k;
    }
    const int dry = drops.back();
    ASSERT_LT(dry, kHoldUp - 5) << "the button is still held when the clip runs dry";
    EXPECT_EQ(at(dry).ammo, 0.0f);
    // The reload: the clip stays empty for the reload time, with the button
    // still held, then is full again; nothing fires after the release.
    int refill = -1;
    for (int f = dry; f < kQuit - 2 && refill < 0; ++f)
        if (at(f).ammo > 0) refill = f;
    ASSERT_GT(refill, 0) << "no reload after the clip ran out";
    EXPECT_EQ(at(refill).ammo, kClip);
    const float reload = static_cast<float>(refill - dry) * kStep;
    EXPECT_GE(reload, kReloadTime - 0.001f);
    EXPECT_LE(reload, kReloadTime + kStep + 0.001f);
    EXPECT_GT(refill, kHoldUp) << "the refill must show without a shot spending it";
    EXPECT_EQ(at(kQuit - 2).ammo, kClip);

    // --- The trace: each shot flashes the muzzle and its bullet flies toward
    // the cursor (up-right for the clicks, down-left for the held shots). ------
    std::vector<TraceQuad> quads;
    std::vector<TraceText> texts;
    const std::string kFlash = "game\\\\muzzleFlash.jpg", kBullet = "bullet_i", kAim = "ui\\\\ui_aim.jaz";
    e2e::ReadTrace(run.tracePath, {kFlash, kBullet, kAim}, quads, texts);
    auto inFrame = [&](int frame, const std::string& texture) {
        std::vector<TraceQuad> found;
        for (const TraceQuad& q : quads)
            if (q.frame == frame && q.texture == texture) found.push_back(q);
        return found;
    };
    struct Shot {
        int frame;
        float flashX, flashY;
    };
    std::vector<Shot> shots;
    float lastAlpha = 0;
    int lastFrame = -1;
    for (const TraceQuad& q : quads) {
        if (q.texture != kFlash) continue;
        EXPECT_NE(q.frame, lastFrame) << "one muzzle flash per frame in a one-player game";
        const float alpha = static_cast<float>(q.colour >> 24);
        if (alpha > lastAlpha) shots.push_back({q.frame, q.x + q.w / 2, q.y + q.h / 2});
        lastAlpha = alpha;
        lastFrame = q.frame;
    }
    ASSERT_EQ(shots.size(), static_cast<size_t>(kClip)) << "muzzle flashes drawn = rounds spent";
    for (size_t k = 0; k < shots.size(); ++k) {
        const Shot& s = shots[k];
        const std::vector<TraceQuad> aim = inFrame(s.frame, kAim);
        ASSERT_EQ(aim.size(), 1u) << "shot " << k;
        const float cx = aim[0].x + aim[0].w / 2, cy = aim[0].y + aim[0].h / 2;
        // The new bullet is the one at the muzzle; a frame later it is the
        // bullet nearest to where it was (other bullets are far off by then).
        auto nearest = [](const std::vector<TraceQuad>& bs, float x, float y) {
            const TraceQuad* best = nullptr;
            float bestD = 1e9f;
            for (const TraceQuad& b : bs) {
                const float d = std::hypot(b.x + b.w / 2 - x, b.y + b.h / 2 - y);
                if (d < bestD) {
                    bestD = d;
                    best = &b;
                }
            }
            return std::make_pair(best, bestD);
        };
        const std::vector<TraceQuad> now = inFrame(s.frame, kBullet), next = inFrame(s.frame + 1, kBullet);
        auto [b0, d0] = nearest(now, s.flashX, s.flashY);
        ASSERT_NE(b0, nullptr) << "shot " << k << " drew no bullet";
        EXPECT_LT(d0, 24.0f) << "shot " << k << ": the bullet starts at the muzzle";
        const float x0 = b0->x + b0->w / 2, y0 = b0->y + b0->h / 2;
        auto [b1, d1] = nearest(next, x0, y0);
        ASSERT_NE(b1, nullptr) << "shot " << k << ": the bullet vanished at once";
        const float flight = Angle(b1->x + b1->w / 2 - x0, b1->y + b1->h / 2 - y0);
        const float toCursor = Angle(cx - x0, cy - y0);
        // The spread disc around the aim point (at most 0.48 of half the aim
        // distance) keeps a shot within about 0.25 rad of the aim line.
        EXPECT_LT(AngleBetween(flight, toCursor), 0.3f)
            << "shot " << k << ": flew at " << flight << " rad, the cursor is at " << toCursor;
        const bool upRight = cx > x0 && cy < y0, downLeft = cx < x0 && cy > y0;
        EXPECT_TRUE(k < 3 ? upRight : downLeft) << "shot " << k << ": the cursor is up-right for the clicks, "
                                                << "down-left for the held shots";
    }
}

} // namespace
