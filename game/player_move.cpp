// The player update's order, movement by moving method, aiming by aiming
// method, the Computer methods' automatic target and the small turning and
// vector helpers the creatures share.
#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "game/effects.h"
#include "game/perks.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "game/player_steps.h"
#include "game/weapons.h"

#include <algorithm>
#include <cmath>

// Holds the last heading change made by PLAYER_TurnTowards, so MoveStatic can turn the aim angle
// by the same amount as the body.
float g_headingChange = 0;
// Cleared whenever the update returns early, that is while the console is open or the player is
// dead.
bool g_playerClicked = false;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
constexpr float kWorldCentre = 512; // the standard world's centre, whatever the world size
constexpr float kLookAhead = 60;    // aim distance of the rotating aiming methods

// Time step of the movement of the running update (its own pace under
// Reflex Boost); the turn toward a heading uses it.
float s_dt = 0;
// True only while PLAYER_Update runs the movement switch. During that time PLAYER_TurnTowards
// scales its turn by s_dt instead of g_frameDt.
bool s_moving = false;

// Brings an angle into [0, 2pi]; for example, -7 becomes -0.717 and then 5.566. Non-finite values
// are returned unchanged, because adding 2pi to an infinity would never leave the loop. Huge
// values are first cut down with fmod so the loops run only a few times.
float WrapAngle(float a) {
    if (!std::isfinite(a)) return a;
    if (std::fabs(a) > 1e4f) a = std::fmod(a, kTwoPi);
    while (a < 0)
        a += kTwoPi;
    while (a > kTwoPi)
        a -= kTwoPi;
    return a;
}

float Distance(const float a[2], const float b[2]) {
    const float d[2] = {a[0] - b[0], a[1] - b[1]};
    return VEC2_Length(d);
}

bool CodeDown(int32_t code) {
    return g_engine->IsInputCodeDown(code);
}

// The range test comes first, so g_creatures is never indexed outside its bounds.
bool CreatureAlive(int32_t index) {
    return index >= 0 && index < MAX_CREATURES && g_creatures[index].active && g_creatures[index].health > 0;
}

// Without Long Distance Runner, runSpeed rises 5 per second up to 2. With the perk it rises 5 per
// second below 2, then 1 per second up to 2.8. For example, 1.9 with dt 0.1 gives 2.3, then 2.4.
// The Mean Minigun caps either result at 0.8.
void Accelerate(Player& p, float dt) {
    if (PERK_GetCount(PERK_LONG_DISTANCE_RUNNER) <= 0) {
        p.runSpeed = std::min(p.runSpeed + 5 * dt, 2.0f);
    } else {
        if (p.runSpeed < 2) p.runSpeed += 4 * dt;
        p.runSpeed = std::min(p.runSpeed + dt, 2.8f);
    }
    if (p.weapon.weaponId == WEAPON_MEAN_MINIGUN && p.runSpeed > 0.8f) p.runSpeed = 0.8f;
}

// Velocity is the heading's unit vector times scale, in pixels per second, because Step multiplies
// it by dt.
void SetVelocity(Player& p, float scale) {
    float d[2];
    PLAYER_Dir(p.actor.heading, d);
    p.actor.velocity[0] = d[0] * scale;
    p.actor.velocity[1] = d[1] * scale;
}

// runSpeed drops 15 per second to 0 while the player keeps sliding along the heading. From 2 it
// stops in about 0.13 s.
void Coast(Player& p, float dt) {
    p.runSpeed = std::max(p.runSpeed - 15 * dt, 0.0f);
    SetVelocity(p, p.runSpeed * p.actor.speed * 25);
}

// Full speed when facing the target, slower while still turning.
void Steer(Player& p, float target, float dt) {
    // d is the angular gap before this turn, 0 to pi. The factor (kPi - d) gives full speed when
    // facing the target and none when facing away.
    float d = PLAYER_TurnTowards(target);
    Accelerate(p, dt);
    SetVelocity(p, p.runSpeed * (kPi - d) * p.actor.speed * 7.957747f);
}

// Moves through PLAYER_Move, so spawner collision applies. The walk animation advances in
// proportion to runSpeed.
void Step(int32_t index, Player& p, float dt) {
    float delta[2] = {p.actor.velocity[0] * dt, p.actor.velocity[1] * dt};
    PLAYER_Move(index, p.actor.pos, delta);
    p.actor.animPhase += dt * p.runSpeed * 19;
}

// Tank steering. In a one-player game the second player's keys steer too.
void MoveRelative(int32_t index, Player& p, float dt) {
    const bool alone = PLAYER_Count() == 1;
    auto held = [&](int c) {
        return CodeDown(p.bindings[c]) || (alone && g_engine->IsKeyDown(g_players[1].bindings[c] & 0xFF));
    };
    // turnSpeed grows 10 per second while a turn key is held, so long turns speed up. It is kept
    // within 1..7 and goes back to 1 only when neither turning nor going forward.
    p.turnSpeed = std::clamp(p.turnSpeed, 1.0f, 7.0f);
    bool turned = false;
    // Binding 2 turns left and binding 3 turns right; left wins if both are held. The aim angle
    // turns with the body.
    if (held(2)) {
        p.turnSpeed += 10 * dt;
        p.actor.heading -= p.turnSpeed * dt * 0.5f;
        p.aimAngle -= p.turnSpeed * dt * 0.5f;
        turned = true;
    } else if (held(3)) {
        p.turnSpeed += 10 * dt;
        p.actor.heading += p.turnSpeed * dt * 0.5f;
        p.aimAngle += p.turnSpeed * dt * 0.5f;
        turned = true;
    }
    if (held(0)) {
        Accelerate(p, dt);
        SetVelocity(p, p.runSpeed * p.actor.speed * 25);
    } else {
        if (!turned) p.turnSpeed = 1;
        Coast(p, dt);
    }
    // The forward or coasting step is applied before the backward move below.
    Step(index, p, dt);
    // Backing up is a separate move at a fixed 15 x speed px/s against the heading, independent of
    // runSpeed. It leaves the velocity pointing backward.
    if (held(1)) {
        p.actor.animPhase += 26 * dt;
        SetVelocity(p, p.actor.speed * -15);
        float delta[2] = {p.actor.velocity[0] * dt, p.actor.velocity[1] * dt};
        PLAYER_Move(index, p.actor.pos, delta);
    }
}

// The direction keys pick one of eight compass headings.
void MoveStatic(int32_t index, Player& p, float dt) {
    // Unlike MoveRelative, the second player's bindings are checked as input codes here, not as
    // masked key codes.
    const bool alone = PLAYER_Count() == 1;
    auto held = [&](int c) {
        return CodeDown(p.bindings[c]) || (alone && CodeDown(g_players[1].bindings[c]));
    };
    const bool left = held(2), right = held(3);
    // -1 marks "no key". Right overrides left, and forward or back combine with either. For
    // example, forward plus right gives pi/4, up and to the right.
    float t = -1;
    if (left) t = 3 * kPi / 2;
    if (right) t = kPi / 2;
    if (held(0)) t = left ? 7 * kPi / 4 : right ? kPi / 4 : 0;
    if (held(1)) t = left ? 5 * kPi / 4 : right ? 3 * kPi / 4 : kPi;
    if (t == -1) {
        Coast(p, dt);
    } else {
        Steer(p, t, dt);
        // The aim follows the body by the same turn.
        p.aimAngle += g_headingChange;
    }
    Step(index, p, dt);
}

// Returns the heading whose PLAYER_Dir points opposite to (x, y), in [0, 2pi). For example, (1, 0)
// gives 3pi/2, whose direction is (-1, 0).
float UpAngleOf(float x, float y) {
    float t = std::atan2(y, x) - kPi / 2;
    while (t < 0)
        t += kTwoPi;
    return t;
}

// The move stick gives the direction; its deflection does not scale the speed.
void MovePad(int32_t index, Player& p, float dt) {
    // The axes are negated because UpAngleOf turns away from its vector, so the heading ends up
    // following the stick.
    float v[2] = {-g_engine->GetInputAxis(p.bindings[11]), -g_engine->GetInputAxis(p.bindings[12])};
    float len = VEC2_Length(v);
    // A dead zone of 0.2; the negated test also sends NaN to coasting. The vector is normalised,
    // so deflection only chooses the direction.
    if (!(len > 0.2f)) {
        Coast(p, dt);
    } else {
        Steer(p, UpAngleOf(v[0] / len, v[1] / len), dt);
    }
    Step(index, p, dt);
}

// The reload key sets the destination under the cursor; it stays set after arrival.
void MovePointClick(int32_t index, Player& p, float dt) {
    // The target is stored in world coordinates, the cursor minus the camera offset.
    if (CodeDown(g_config.reloadKey)) {
        p.moveTarget[0] = g_cursorX - g_cameraX;
        p.moveTarget[1] = g_cursorY - g_cameraY;
    }
    // A moveTarget x of -1 means there is no destination; within 20 px the player coasts.
    if (p.moveTarget[0] == -1 || Distance(p.actor.pos, p.moveTarget) < 20) {
        Coast(p, dt);
    } else {
        // pos minus target, so through UpAngleOf the heading points at the target.
        Steer(p, UpAngleOf(p.actor.pos[0] - p.moveTarget[0], p.actor.pos[1] - p.moveTarget[1]), dt);
    }
    Step(index, p, dt);
}

void MoveComputer(int32_t index, Player& p, float dt) {
    const float* pos = p.actor.pos;
    float t;
    const bool live =
        p.autoTarget >= 0 && p.autoTarget < MAX_CREATURES && g_creatures[p.autoTarget].health > 0;
    if (!live) {
        // With no live target, the heading is perpendicular to the line from the centre, so the
        // player circles the world centre.
        t = std::atan2(pos[1] - kWorldCentre, pos[0] - kWorldCentre) + kPi;
    } else {
        const float centre[2] = {kWorldCentre, kWorldCentre};
        // Within 300 px of the centre the player runs at the target creature; farther out it runs
        // back toward the centre.
        const float* to = Distance(pos, centre) < 300 ? g_creatures[p.autoTarget].pos : centre;
        t = std::atan2(pos[1] - to[1], pos[0] - to[0]) - kPi / 2;
    }
    Steer(p, t, dt);
    Step(index, p, dt);
}

// A new target must be more than 64 px nearer than the one held.
void ChooseAutoTarget(Player& p) {
    // A negative index is reset to 0 before the held-target check. If that creature is not alive,
    // best starts at 100000.
    if (p.autoTarget < 0) p.autoTarget = 0;
    float best =
        CreatureAlive(p.autoTarget) ? Distance(p.actor.pos, g_creatures[p.autoTarget].pos) : 100000.0f;
    for (int32_t c = 0; c < MAX_CREATURES; ++c) {
        if (!CreatureAlive(c)) continue;
        float d = Distance(p.actor.pos, g_creatures[c].pos);
        // A switch needs a margin of more than 64 px. Held at 200 px, a creature at 150 is ignored
        // but one at 130 is taken, and any later switch then needs under 66. The scan keeps the
        // first creature that beats the margin, which is not always the nearest.
        if (d < best - 64) {
            p.autoTarget = c;
            best = d;
        }
    }
}

// Puts the goal 60 px out along aimAngle, for the aiming methods that rotate an angle.
void SetGoalAhead(Player& p) {
    float d[2];
    PLAYER_Dir(p.aimAngle, d);
    p.actor.goal[0] = p.actor.pos[0] + kLookAhead * d[0];
    p.actor.goal[1] = p.actor.pos[1] + kLookAhead * d[1];
}

// Sets the aim point; true when the Computer aiming wants to fire.
bool Aim(Player& p, int32_t method, int32_t moveMethod, float dt) {
    Actor& a = p.actor;
    switch (method) {
    case AIM_MOUSE:
        a.goal[0] = g_cursorX - g_cameraX;
        a.goal[1] = g_cursorY - g_cameraY;
        return false;
    case AIM_KEYBOARD:
        // Keyboard aiming works only with the two key movement methods; otherwise the goal is left
        // as it was. Bindings 8 and 7 turn the aim at 3 rad/s.
        if (moveMethod != MOVE_RELATIVE && moveMethod != MOVE_STATIC) return false;
        if (CodeDown(p.bindings[8])) p.aimAngle += 3 * dt;
        if (CodeDown(p.bindings[7])) p.aimAngle -= 3 * dt;
        SetGoalAhead(p);
        return false;
    case AIM_MOUSE_RELATIVE: {
        // The cursor's offset from (200, 200) sets the aim, and the cursor is then pulled back
        // within 30 px of that point. For example, (260, 200) aims right (pi/2) and resets the
        // cursor to (230, 200).
        float o[2] = {g_cursorX - 200, g_cursorY - 200};
        if (o[0] != 0 || o[1] != 0) {
            p.aimAngle = std::atan2(o[1], o[0]) + kPi / 2;
            SetGoalAhead(p);
        }
        float len = VEC2_Length(o);
        if (len > 30) {
            g_cursorX = 200 + 30 * o[0] / len;
            g_cursorY = 200 + 30 * o[1] / len;
        }
        return false;
    }
    case AIM_DUAL_ACTION_PAD: {
        float v[2] = {g_engine->GetInputAxis(p.bindings[9]), g_engine->GetInputAxis(p.bindings[10])};
        float len = VEC2_Length(v);
        // reach = 42 + min(len, 1) x the multiplier, which is 96 if the cvar is missing. Half
        // deflection gives 42 + 48 = 90 px.
        float reach = std::min(len, 1.0f) * (cv_padAimDistMul ? cv_padAimDistMul->number : 96.0f) + 42;
        float n[2] = {0, 0}; // a centred stick puts the aim point on the player
        if (len > 0) {
            n[0] = v[0] / len;
            n[1] = v[1] / len;
        }
        a.goal[0] = a.pos[0] + n[0] * reach;
        a.goal[1] = a.pos[1] + n[1] * reach;
        return false;
    }
    case AIM_COMPUTER: {
        // An out-of-range index leaves the goal unchanged and never fires.
        if (p.autoTarget < 0 || p.autoTarget >= MAX_CREATURES) return false;
        const Actor& target = g_creatures[p.autoTarget];
        // The goal closes 6 x dt of its remaining gap each update, since normalising and
        // multiplying by the length cancel out; at dt 1/60 that is 10% per frame. Under 4 px it
        // snaps onto the target.
        float e[2] = {target.pos[0] - a.goal[0], target.pos[1] - a.goal[1]};
        float len = VEC2_Length(e);
        if (len < 4) {
            a.goal[0] = target.pos[0];
            a.goal[1] = target.pos[1];
        } else {
            // normalise(e) x |e| x 6 dt
            a.goal[0] += e[0] / len * len * 6 * dt;
            a.goal[1] += e[1] / len * len * 6 * dt;
        }
        // Fires while the gap, measured before this move, is under 128 px and the target has
        // health.
        return len < 128 && target.health > 0;
    }
    default: // the joystick hat, and any value not listed
        if (PLAYER_IsPovLeft()) p.aimAngle -= 4 * dt;
        if (PLAYER_IsPovRight()) p.aimAngle += 4 * dt;
        SetGoalAhead(p);
        return false;
    }
}

} // namespace

int32_t PLAYER_Count() {
    return g_config.playerCount >= 2 ? 2 : 1;
}

void PLAYER_Dir(float angle, float out[2]) {
    // Heading 0 gives (0, -1), up the screen with y growing downward; pi/2 gives (1, 0).
    out[0] = std::cos(angle - kPi / 2);
    out[1] = std::sin(angle - kPi / 2);
}

bool PLAYER_WantsClick() {
    if (CON_IsOpen() || g_currentPlayer < 0 || g_currentPlayer >= MAX_PLAYERS) return false;
    const Player& p = g_players[g_currentPlayer];
    // True only with the console closed, a valid current player who is alive, Anxious Loader taken
    // and a reload in progress.
    return p.actor.health > 0 && PERK_GetCount(PERK_ANXIOUS_LOADER) > 0 && p.weapon.reloadLeft > 0;
}

void PLAYER_Update() {
    if (CON_IsOpen()) {
        g_playerClicked = false;
        return;
    }
    // An out-of-range current player falls back to player 0.
    const int32_t index = g_currentPlayer >= 0 && g_currentPlayer < MAX_PLAYERS ? g_currentPlayer : 0;
    Player& p = g_players[index];
    Actor& a = p.actor;
    float dt = g_frameDt;
    // A dead player only runs down lifePhase at 20 per second, with no movement or firing.
    if (a.health <= 0) {
        a.lifePhase -= 20 * dt;
        g_playerClicked = false;
        return;
    }
    // The boost lasts one update. It is paired with the decrement near the end, and no return
    // comes between them.
    if (p.speedTimer > 0) a.speed += 1.0f;

    // Bleeding: while badly hurt a wound that has opened sprays every second.
    if (p.bleedTimer != 100.0f && a.health < 20) {
        p.bleedTimer -= dt;
        if (p.bleedTimer < 0) {
            float b = p.aimAngle + kPi / 2 - 0.5f;
            const float at[2] = {a.pos[0] - 6 * std::cos(b), a.pos[1] - 6 * std::sin(b)};
            for (int i = 0; i < 3; ++i)
                FX_SpawnBloodSpray(at, p.aimAngle, 0);
            // The parity of the random number picks one of the two spill sounds.
            int pick = CRT_Rand();
            SFX_PlaySampleAt(pick % 2 ? sfx_bloodSpill_02 : sfx_bloodSpill_01, a.pos, 1.0f);
            p.bleedTimer = 1.0f;
        }
    }

    // The firing timers use real time; only movement uses s_dt.
    PLAYER_FireTimers(p, dt);

    // Velocity is zeroed so that an unknown movement method leaves the player still.
    a.velocity[0] = a.velocity[1] = 0;
    // Under Reflex Boost the player moves at 0.6 of real time while the world runs at the time scale.
    s_dt = dt;
    // The guard avoids dividing by zero. At time scale 0.3 and dt 0.01, s_dt = 0.01 x 0.6 / 0.3 =
    // 0.02, so the player keeps pace while the world slows.
    if (g_reflexBoostActive && g_timeScale > 0) s_dt = dt * 0.6f / g_timeScale;
    s_moving = true;
    const int32_t moveMethod = g_config.moveMethod[index];
    const int32_t aimMethod = g_config.aimMethod[index];
    // The target is chosen before movement and aiming, so both see this update's choice.
    if (moveMethod == MOVE_COMPUTER || aimMethod == AIM_COMPUTER) ChooseAutoTarget(p);
    switch (moveMethod) {
    case MOVE_RELATIVE:
        MoveRelative(index, p, s_dt);
        break;
    case MOVE_STATIC:
        MoveStatic(index, p, s_dt);
        break;
    case MOVE_DUAL_ACTION_PAD:
        MovePad(index, p, s_dt);
        break;
    case MOVE_MOUSE_POINT_CLICK:
        MovePointClick(index, p, s_dt);
        break;
    case MOVE_COMPUTER:
        MoveComputer(index, p, s_dt);
        break;
    default: // an unknown method does not move the player
        break;
    }
    s_moving = false;

    PLAYER_FireReload(p, dt);

    bool autoFire = Aim(p, aimMethod, moveMethod, dt);
    // Every aiming method ends here: aimAngle is rebuilt from pos toward the goal, so
    // PLAYER_Dir(aimAngle) points at the goal.
    p.aimAngle = std::atan2(a.pos[1] - a.goal[1], a.pos[0] - a.goal[0]) - kPi / 2;

    // Not firing only skips the rest of the firing; the tail below always runs.
    PLAYER_FireShot(p, autoFire);

    // Keeps the walk animation phase within (0, 14].
    while (a.animPhase > 14)
        a.animPhase -= 14;
    if (p.speedTimer > 0) a.speed -= 1.0f;
    // Keeps the whole actor inside the world, half its size from each edge.
    const float half = a.size / 2;
    a.pos[0] = std::clamp(a.pos[0], half, static_cast<float>(g_worldWidth) - half);
    a.pos[1] = std::clamp(a.pos[1], half, static_cast<float>(g_worldHeight) - half);
    p.muzzleFlash = std::min(p.muzzleFlash, 0.8f);
}

float PLAYER_TurnTowards(float target) {
    // Always turns the current player's heading, whichever index the caller is moving.
    Actor& a = g_players[g_currentPlayer >= 0 && g_currentPlayer < MAX_PLAYERS ? g_currentPlayer : 0].actor;
    a.heading = WrapAngle(a.heading);
    // The heading is wrapped before comparing, but the target is not. Going the short way round
    // and turning 5 x gap per second, for example heading 0.2 to target 6.0, gives a 0.483 gap
    // across the seam, so the heading decreases.
    const float direct = std::fabs(target - a.heading);
    const float around = std::fabs(std::min(target, a.heading) + kTwoPi - std::max(target, a.heading));
    const float d = std::min(direct, around);
    const float c = 5 * d * (s_moving ? s_dt : g_frameDt);
    float change;
    if (around < direct)
        change = target >= a.heading ? -c : c; // across the 0/2pi seam
    else
        change = target > a.heading ? c : -c;
    a.heading += change;
    // The change is recorded for MoveStatic's aim follow.
    g_headingChange = change;
    return d;
}

// Moves pos in place; with Alternate Weapon it first shrinks the caller's delta array to 0.8. It
// always returns 0.
int32_t PLAYER_Move(int32_t player, float pos[2], float delta[2]) {
    if (PERK_GetCount(PERK_ALTERNATE_WEAPON) > 0) {
        delta[0] *= 0.8f;
        delta[1] *= 0.8f;
    }
    pos[0] += delta[0];
    pos[1] += delta[1];
    const float size = g_players[player >= 0 && player < MAX_PLAYERS ? player : 0].actor.size;
    for (const SpawnerSlot& slot : g_spawnerSlots) {
        const Actor* c = slot.owner;
        if (!c) continue;
        // Blocking radius is the sum of the two sizes over 3; for example, 64 and 50 give 38 px.
        const float r = (c->size + size) / 3;
        if (Distance(c->pos, pos) > r) continue;
        // Step back to tell a fresh overlap apart from one that started inside.
        pos[0] -= delta[0];
        pos[1] -= delta[1];
        if (Distance(c->pos, pos) > r) {
            // Slide along x when that alone is free, else along y, else stop.
            pos[0] += delta[0];
            if (Distance(c->pos, pos) <= r) {
                pos[0] -= delta[0];
                pos[1] += delta[1];
                if (Distance(c->pos, pos) <= r) pos[1] -= delta[1];
            }
        } else {
            // Caught inside already: let the player walk out.
            pos[0] += delta[0];
            pos[1] += delta[1];
        }
    }
    return 0;
}

// Unlike PLAYER_TurnTowards, the gap is capped at 1 and real frame time is used, so turns wider
// than 1 rad run at a constant rate per second. The return value is that capped gap.
float MATH_TurnAngleTowards(float& angle, float target, float rate) {
    angle = WrapAngle(angle);
    const float direct = std::fabs(target - angle);
    const float around = std::fabs(std::min(target, angle) + kTwoPi - std::max(target, angle));
    const float d = std::min(std::min(direct, around), 1.0f);
    const float step = g_frameDt * d * rate;
    if (direct <= around)
        angle += angle < target ? step : -step;
    else
        angle += target < angle ? step : -step;
    return d;
}

float VEC2_Length(const float v[2]) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1]);
}

// Adds b into a; the int argument is ignored and 0 is returned.
int32_t VEC2_Add(float a[2], const float b[2], int32_t) {
    a[0] += b[0];
    a[1] += b[1];
    return 0;
}

// Same as VEC2_Add, with the ignored int first.
int32_t VEC2_Add2(int32_t, float a[2], const float b[2]) {
    a[0] += b[0];
    a[1] += b[1];
    return 0;
}

bool PLAYER_IsPovLeft() {
    // True when the first joystick's POV equals the configured value.
    return g_engine->GetJoystickPov(0) == g_config.povLeft;
}

bool PLAYER_IsPovRight() {
    return g_engine->GetJoystickPov(0) == g_config.povRight;
}
