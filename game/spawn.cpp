/*
 * Builds creatures from numbered templates. CREATURE_SpawnTemplate takes a free record and resets
 * its per-life fields. FillTemplate applies the fixed values of kRows, then FillDrawn overwrites
 * them or adds drawn values from kSizedRows or its own cases, and SpawnFollowers adds any
 * formation members. Spawner templates also claim a SpawnerSlot, whose index is kept in the
 * actor's link. Finish then applies the world-edge puffs, the type-3 movement rule and the
 * Hardcore or failure-streak scaling to the last record written. Every random value comes from the
 * shared CRT_Rand sequence, so the order of draws is part of each template's result.
 */
#include "game/spawn.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "game/effects.h"

#include <algorithm>
#include <cmath>

namespace {

// One fresh draw 0..n-1; every call advances the shared sequence, so callers
// draw in separate statements to keep the order fixed.
float R(int n) {
    // n must be positive; Draw skips the call when its count is 0. For example, R(628) * 0.01f
    // gives a heading of 0 to 6.27.
    return static_cast<float>(CRT_Rand() % n);
}

// Start values that FillTemplate copies into a SpawnerSlot as timer, spawnLimit, interval and
// childTemplate. Row 0, for instance, gives a limit of 812 children of template 58 at interval
// 0.7, before Finish changes the interval.
struct SlotInit {
    float timer;
    int32_t limit;
    float interval;
    int32_t child;
};

// A template whose values are fixed; drawn values are filled afterwards.
struct Row {
    // FindRow matches this against the SpawnTemplateId. type becomes creatureType, bite becomes
    // meleeDamage, ai becomes aiMode, and flags are OR'ed into the actor's flags.
    int8_t id;
    int8_t type;
    float health, speed, size, xp, bite;
    float tint[4];
    int8_t ai;
    uint32_t flags;
    SlotInit slot; // used when flags hold CF_SPAWNER
};

constexpr uint32_t SPAWNER = CF_SPAWNER;

// clang-format off
constexpr Row kRows[] = {
    // id type health speed size  xp    bite  tint                          ai flags
    {0,  0, 8500, 1.3f, 64, 6600, 50,  {0.6f, 0.6f, 1, 0.8f},         0, CF_SPAWNER | CF_SPAWNER_MOVES, {1, 812, 0.7f, 58}},
    {1,  4, 400,  2,    80, 1000, 17,  {0.8f, 0.7f, 0.4f, 1},         0, CF_SPLITS, {}},
    {3,  2, 1000, 2,    50, 3000, 0,   {1, 1, 1, 1},                  0, SPAWNER, {1, 100, 2.2f, 22}},
    {4,  2, 1000, 2,    50, 3000, 0,   {1, 1, 1, 1},                  0, SPAWNER, {1, 100, 2.8f, 22}},
    {5,  2, 450,  2,    40, 1000, 0,   {1, 1, 1, 1},                  0, SPAWNER, {1, 16, 2, 22}},
    {6,  2, 1000, 1.5f, 55, 3000, 0,   {0.8f, 0.7f, 0.4f, 1},         0, SPAWNER, {2, 100, 5, 43}},
    {7,  2, 3500, 1.5f, 65, 5000, 0,   {0.9f, 0.1f, 0.1f, 1},         0, SPAWNER, {2, 100, 6, 53}},
    {8,  2, 50,   2.8f, 32, 1000, 0,   {0.9f, 0.8f, 0.4f, 1},         0, SPAWNER, {1.5f, 100, 2, 42}},
    {9,  2, 50,   1.3f, 32, 1000, 0,   {0.9f, 0.8f, 0.4f, 1},         0, SPAWNER, {2, 100, 6, 42}},
    {10, 2, 50,   2.8f, 32, 5000, 0,   {0.9f, 0.8f, 0.4f, 1},         0, SPAWNER, {1.5f, 64, 1.05f, 21}},
    {11, 2, 20,   2.9f, 50, 60,   35,  {0.665f, 0.385f, 0.259f, 0.56f}, 0, 0, {}},
    {12, 2, 50,   2.8f, 32, 800,  0,   {0.9f, 0.8f, 0.4f, 1},         0, SPAWNER, {1.5f, 100, 2.3f, 43}},
    {13, 1, 1500, 2.1f, 69, 1000, 150, {0.99f, 0.99f, 0.21f, 1},      1, 0, {}},
    {14, 2, 200,  2.2f, 55, 600,  14,  {0.65f, 0.85f, 0.97f, 1},      0, 0, {}},
    {15, 2, 200,  2,    40, 600,  20,  {0.6f, 0.8f, 0.91f, 1},        5, 0, {}},
    {16, 2, 1500, 2,    50, 600,  40,  {0.7f, 0.8f, 0.31f, 1},        2, 0, {}},
    {17, 2, 500,  2,    40, 600,  40,  {0.7f, 0.8f, 0.31f, 1},        2, 0, {}},
    {18, 2, 50,   3.8f, 55, 300,  40,  {0.95f, 0.55f, 0.37f, 1},      0, 0, {}},
    {19, 2, 50,   2.4f, 50, 125,  5,   {0, 0, 1, 1},                  1, 0, {}},
    {20, 3, 40,   2.4f, 50, 125,  5,   {0, 0, 1, 1},                  1, 0, {}},
    {21, 1, 50,   2.4f, 50, 125,  5,   {0, 0, 1, 1},                  1, 0, {}},
    {26, 2, 53,   1.7f, 55, 120,  8,   {0.7f, 0.1f, 0.51f, 0.5f},     0, 0, {}},
    {27, 2, 25,   1.7f, 50, 150,  8,   {0.1f, 0.7f, 0.51f, 0.05f},    0, 0, {}},
    {28, 2, 5,    1.7f, 45, 180,  8,   {0.1f, 0.7f, 0.51f, 0.04f},    0, 0, {}},
    {29, 2, 20,   2,    50, 110,  4,   {0.1f, 0.7f, 0.11f, 1},        0, 0, {}},
    {30, 2, 25,   2.5f, 30, 125,  3,   {0.1f, 0.8f, 0.11f, 1},        0, 0, {}},
    {31, 2, 50,   2.2f, 45, 125,  10,  {0.6f, 0.8f, 0.6f, 1},         0, 0, {}},
    {32, 2, 50,   2.1f, 45, 125,  10,  {1, 0.8f, 0.1f, 1},            0, CF_CARRIES_BONUS, {}},
    {33, 2, 50,   1.7f, 55, 150,  8,   {0.7f, 0.1f, 0.51f, 1},        0, 0, {}},
    {34, 2, 800,  2.5f, 70, 450,  20,  {0.8f, 0.8f, 0.8f, 1},         0, 0, {}},
    {35, 2, 50,   3.1f, 60, 300,  8,   {0.3f, 0.3f, 0.3f, 1},         0, 0, {}},
    {36, 2, 30,   3.6f, 35, 450,  20,  {1, 0.3f, 0.3f, 1},            0, 0, {}},
    {37, 2, 3800, 2,    80, 1500, 40,  {0.85f, 0.2f, 0.2f, 1},        0, 0, {}},
    {38, 2, 45,   3.1f, 38, 200,  3,   {0, 0.9f, 0.8f, 1},            2, 0, {}},
    {40, 1, 20,   2.5f, 45, 150,  4,   {0.8f, 0.8f, 0.8f, 1},         0, 0, {}},
    {41, 1, 1000, 2,    65, 400,  10,  {0.9f, 0.8f, 0.1f, 1},         0, 0, {}},
    {47, 2, 10,   1.8f, 50, 150,  40,  {0.65f, 0, 0.95f, 1},          6, 0, {}},
    {48, 4, 50,   3.2f, 0,  433,  10,  {1, 0.75f, 0.1f, 1},           0, CF_SHOOTER, {}},
    {49, 3, 50,   4.8f, 0,  433,  10,  {1, 0.75f, 0.1f, 1},           0, CF_STOP_AND_GO, {}},
    {50, 3, 4,    4.8f, 0,  50,   10,  {0.8f, 0.65f, 0.1f, 1},        0, CF_STOP_AND_GO, {}},
    {51, 3, 4500, 2,    64, 4500, 50,  {1, 1, 1, 1},                  0, CF_SHOOTER_FIXED, {}},
    {52, 3, 1200, 2,    70, 4000, 20,  {0.9f, 0, 0, 1},               0, 0, {}},
    {53, 3, 200,  2,    40, 200,  20,  {0.9f, 0.1f, 0.1f, 1},         2, CF_SHOOTER, {}},
    {55, 3, 1000, 2.8f, 64, 500,  40,  {1, 1, 1, 1},                  0, 0, {}},
    {56, 3, 200,  2.3f, 35, 210,  20,  {0.7f, 0.4f, 0.1f, 1},         0, 0, {}},
    {57, 3, 70,   2.2f, 45, 160,  5,   {0.5f, 0.6f, 0.9f, 1},         0, 0, {}},
    {59, 0, 200,  1.7f, 45, 160,  15,  {0.9f, 0.9f, 0.9f, 1},         0, 0, {}},
    {60, 0, 2000, 2.1f, 70, 460,  15,  {0.2f, 0.6f, 0.1f, 1},         0, 0, {}},
};
// clang-format on

const Row* FindRow(SpawnTemplateId id) {
    // Linear scan that returns the first row with this id. Ids found only in kSizedRows or in
    // FillDrawn's switch, such as 22 or 54, give nullptr.
    for (const Row& r : kRows)
        if (r.id == id) return &r;
    return nullptr;
}

void SetTint(Actor& a, float r, float g, float b, float alpha) {
    a.tint[0] = r;
    a.tint[1] = g;
    a.tint[2] = b;
    a.tint[3] = alpha;
}

void SetStats(Actor& a, int32_t type, float health, float speed, float size, float xp, float bite) {
    a.creatureType = type;
    a.health = health;
    a.speed = speed;
    a.size = size;
    a.xpReward = xp;
    a.meleeDamage = bite;
}

// base + R(n) x step, or base alone when n is 0.
struct Range {
    float base;
    int n;
    float step;
};

// With {35, 20, 1} the result is 35 plus a draw of 0..19, so 35..54.
float Draw(const Range& r) {
    return r.n ? r.base + R(r.n) * r.step : r.base;
}

// A template whose size is drawn and whose other values are drawn or follow
// from the size. Tint channels in `sharedTint` (bit 0 red, 1 green, 2 blue)
// take one common draw, made at the first of them.
struct SizedRow {
    int8_t id, type;
    Range size;
    // Health is size × healthPerSize + healthBase; template 24 with a drawn size of 50 gets 50 ×
    // 3.7142856 + 30 ≈ 215.7.
    float healthPerSize, healthBase;
    bool speedFromSize; // s x 0.0025 + 0.9
    Range speed;
    bool xpFromSize; // 2s + 50
    Range xp;
    // Among the channels that share, only the first one's Range is read; the Ranges of the later
    // shared channels are ignored.
    uint8_t sharedTint;
    Range tint[3];
    bool biteFromSize; // s x 0.14 + 4
    Range bite;
};

// clang-format off
constexpr SizedRow kSizedRows[] = {
    {22, 2, {35, 20, 1}, 1.1428572f, 10, false, {1.1f, 15, 0.1f}, false, {50, 100, 1}, 0,
     {{0.6f, 50, 0.001f}, {0.5f, 50, 0.01f}, {0.6f, 50, 0.001f}}, false, {4, 10, 1}},
    {23, 2, {35, 30, 1}, 2.2857144f, 10, false, {1.5f, 17, 0.1f}, false, {50, 200, 1}, 0,
     {{0.6f, 50, 0.001f}, {0.6f, 50, 0.001f}, {0.5f, 50, 0.01f}}, false, {4, 30, 1}},
    {24, 2, {45, 30, 1}, 3.7142856f, 30, false, {1.6f, 21, 0.1f}, false, {80, 200, 1}, 0,
     {{0.5f, 50, 0.01f}, {0.6f, 50, 0.001f}, {0.6f, 50, 0.001f}}, false, {8, 35, 1}},
    {25, 2, {40, 30, 1}, 1.1428572f, 20, false, {1.1f, 18, 0.1f}, true, {}, 0,
     {{0.3f, 0, 0}, {0.6f, 40, 0.01f}, {0.3f, 0, 0}}, false, {4, 10, 1}},
    {39, 1, {40, 30, 1}, 1.1428572f, 20, false, {1.1f, 18, 0.1f}, true, {}, 0,
     {{0.6f, 40, 0.01f}, {0.6f, 40, 0.01f}, {0.6f, 40, 0.01f}}, false, {4, 10, 1}},
    {42, 1, {40, 30, 1}, 1.1428572f, 10, false, {1.1f, 18, 0.1f}, true, {}, 0x3,
     {{0.6f, 30, 0.01f}, {0.6f, 30, 0.01f}, {0.38f, 0, 0}}, true, {}},
    {43, 3, {40, 25, 1}, 1, 10, false, {1.1f, 17, 0.1f}, true, {}, 0x7,
     {{0.6f, 40, 0.01f}, {0.6f, 40, 0.01f}, {0.6f, 40, 0.01f}}, true, {}},
    {44, 3, {45, 15, 1}, 1.1428572f, 20, false, {1.1f, 18, 0.1f}, true, {}, 0,
     {{0.6f, 40, 0.01f}, {0.5f, 0, 0}, {0.5f, 0, 0}}, false, {4, 10, 1}},
    {45, 3, {40, 20, 1}, 1.1428572f, 20, false, {1.1f, 18, 0.1f}, true, {}, 0,
     {{0.5f, 0, 0}, {0.6f, 40, 0.01f}, {0.5f, 0, 0}}, false, {4, 10, 1}},
    {46, 4, {30, 10, 1}, 1.1428572f, 20, false, {1.1f, 18, 0.1f}, true, {}, 0,
     {{0.8f, 0, 0}, {0.8f, 20, 0.01f}, {0.8f, 0, 0}}, false, {4, 10, 1}},
    {58, 0, {40, 30, 1}, 1.1428572f, 10, true, {}, true, {}, 0x7,
     {{0.6f, 40, 0.01f}, {0.6f, 40, 0.01f}, {0.6f, 40, 0.01f}}, false, {4, 10, 1}},
};
// clang-format on

// Draws run in the order size, speed, experience, tint red-green-blue, bite.
void FillSized(Actor& a, const SizedRow& row) {
    // Template 58 with a drawn size of 40 gets health ≈ 55.7, speed 40 × 0.0025 + 0.9 = 1.0 and
    // experience 2 × 40 + 50 = 130. All three tint channels come from one draw of 0.6..0.99, and
    // bite is 4..13 from its Range.
    const float s = Draw(row.size);
    a.creatureType = row.type;
    a.size = s;
    a.health = s * row.healthPerSize + row.healthBase;
    a.speed = row.speedFromSize ? s * 0.0025f + 0.9f : Draw(row.speed);
    a.xpReward = row.xpFromSize ? s * 2 + 50 : Draw(row.xp);
    bool sharedDrawn = false;
    float shared = 0;
    for (int i = 0; i < 3; ++i) {
        if (row.sharedTint & (1u << i)) {
            // Template 42 (mask 0x3): red and green both take 0.6 + R(30) × 0.01 from the red
            // entry, and blue stays at 0.38 with no draw because its count is 0.
            if (!sharedDrawn) shared = Draw(row.tint[i]);
            sharedDrawn = true;
            a.tint[i] = shared;
        } else {
            a.tint[i] = Draw(row.tint[i]);
        }
    }
    // Alpha is 1 for every sized template, unlike the fixed rows, which carry their own.
    a.tint[3] = 1;
    // With biteFromSize, a size of 50 gives 50 × 0.14 + 4 = 11.
    a.meleeDamage = row.biteFromSize ? s * 0.14f + 4 : Draw(row.bite);
}

// The drawn parts of the remaining templates. Returns false for ids that draw
// nothing.
bool FillDrawn(Actor& a, SpawnTemplateId id) {
    // Sized ids never appear in kRows, so these templates take every stat from FillSized alone.
    for (const SizedRow& row : kSizedRows)
        if (row.id == id) {
            FillSized(a, row);
            return true;
        }
    // One drawn value held in c can go to several channels.
    float c;
    switch (id) {
    case 19:
    case 20:
    case 21:
        // Red and green get 0.5..0.89, with blue and alpha fixed at 1.
        c = 0.5f + R(40) * 0.01f;
        SetTint(a, c, c, 1, 1);
        return true;
    case 47:
        // Only green is drawn (0.65..0.69). Red, blue and alpha keep the values row 47 set before
        // this call, which is why FillTemplate applies the row first.
        a.tint[1] = 0.65f + R(5) * 0.01f;
        a.param2.asFloat = 1.5f; // stands this long before it walks
        return true;
    case 48:
    case 49:
        // A size of 41..44 replaces the row's size of 0.
        a.size = 41 + R(4);
        if (id == 48) {
            // The shooter template names no shot interval or projectile: it
            // takes those of the other free-moving shooter (template 53),
            // so it neither fires every frame nor never.
            a.param1 = 0.4f;
            a.param2.asInt = 26;
        }
        // link is cleared for these templates; no spawner slot is involved.
        a.link = 0;
        return true;
    case 50:
        a.size = 26 + R(4);
        a.link = 0;
        return true;
    // Template 54 has no row, so SetStats supplies every stat; a size of 50 gives a bite of 50 ×
    // 0.22 = 11.
    case 54: {
        // The tint is drawn before the size here.
        c = 0.8f + R(20) * 0.01f;
        const float s = 45 + R(7);
        SetStats(a, 3, 70, 2.6f, s, 120, s * 0.22f);
        SetTint(a, c, c, c, 1);
        return true;
    }
    default:
        // Returning false here makes FillTemplate fail only when kRows has no row for the id
        // either.
        return false;
    }
}

// Fills the main creature; false for an unlisted id.
bool FillTemplate(Actor& a, int32_t index, SpawnTemplateId id) {
    // The order is fixed row values, then drawn values on top, then per-id parameters, then the
    // spawner slot. Calling FillDrawn before applying the row would let the row overwrite the
    // drawn values.
    const Row* row = FindRow(id);
    if (row) {
        SetStats(a, row->type, row->health, row->speed, row->size, row->xp, row->bite);
        SetTint(a, row->tint[0], row->tint[1], row->tint[2], row->tint[3]);
        a.flags |= row->flags;
    }
    // When the id is in neither table, this returns with nothing written, and the caller then
    // applies its fallback stats.
    if (!FillDrawn(a, id) && !row) return false;
    // Templates without a row keep the aiMode of 0 that the caller set.
    if (row) a.aiMode = row->ai;

    switch (id) {
    case 15:
        // The leader takes the ring's place at angle 0. It orbits its last
        // follower at no angle offset and no radius: an unused record's values.
        a.pos[0] += 256;
        a.param1 = 0;
        a.param2.asFloat = 0;
        break;
    case 32:
        a.link = (5 << 16) | 3; // a Weapon bonus of amount 5
        break;
    // These have the same meaning as for template 53 in FillDrawn: a shot interval of 0.9 and
    // projectile 9.
    case 51:
        a.param1 = 0.9f;
        a.param2.asInt = 9;
        break;
    case 53:
        a.param1 = 0.4f;
        a.param2.asInt = 26;
        break;
    default:
        break;
    }

    // For spawners, link holds the slot index, which Finish reads to adjust the interval.
    if (row && (row->flags & CF_SPAWNER)) {
        // A spawner lost in the spare record would hold its slot for good.
        if (index == MAX_CREATURES) {
            // index == MAX_CREATURES is the spare record returned when no creature record is free;
            // a link of -1 makes Finish skip the slot.
            a.link = -1;
        } else {
            // The slot's owner points back at this record, so the record and its slot stay paired
            // through link.
            a.link = CREATURE_FindFreeSpawnerSlot();
            SpawnerSlot& slot = g_spawnerSlots[a.link];
            slot.owner = &a;
            slot.spawnedCount = 0;
            slot.timer = row->slot.timer;
            slot.spawnLimit = row->slot.limit;
            slot.interval = row->slot.interval;
            slot.childTemplate = row->slot.child;
        }
    }
    return true;
}

struct FollowerStats {
    int32_t type;
    float health, speed, size, xp, bite;
    float tint[4];
};

// Each follower takes its own free record, and only the fields written here are set. maxHealth is
// taken from health here because only the last follower passes through Finish.
int32_t NewFollower(const FollowerStats& st, int32_t ai, int32_t link, float x, float y) {
    int32_t index = CREATURE_FindFreeSlot();
    Actor& f = g_creatures[index];
    f.active = 1;
    f.lifePhase = 16;
    f.attackCooldown = 0;
    f.plagueInfected = 0;
    f.tickTimer = 0;
    f.velocity[0] = f.velocity[1] = 0;
    SetStats(f, st.type, st.health, st.speed, st.size, st.xp, st.bite);
    SetTint(f, st.tint[0], st.tint[1], st.tint[2], st.tint[3]);
    f.maxHealth = f.health;
    f.aiMode = ai;
    f.link = link;
    f.pos[0] = x;
    f.pos[1] = y;
    // Followers face up until they move; the last one takes the spawn heading.
    f.heading = 0;
    f.animPhase = 0;
    return index;
}

void SetOffset(int32_t index, float x, float y) {
    g_creatures[index].formationOffset[0] = x;
    g_creatures[index].formationOffset[1] = y;
}

// Creates the followers of a formation template; returns the last record
// written (the leader when the template has none).
int32_t SpawnFollowers(SpawnTemplateId id, int32_t leader, const float pos[2]) {
    const float x = pos[0], y = pos[1];
    // link names the record a follower follows: the leader in the rings, grids and the star of 18,
    // or the previous follower in the chains of 13 and 15.
    int32_t last = leader;
    switch (id) {
    case 10:
    case 14: {
        // A ring of offsets 100 from the leader; they start on the spawn point.
        const FollowerStats guard{2, 40, 4, 35, 350, 30, {1, 0.3f, 0.3f, 1}};
        const FollowerStats escort{2, 40, 2.4f, 50, 60, 4, {0.32f, 0.588f, 0.426f, 1}};
        // Template 10 places 24 followers at π/12 steps, a full circle; template 14 places 8 at
        // π/4 steps. Follower 6 of template 10 sits at angle π/2, offset (0, 100).
        const int count = id == 10 ? 24 : 8;
        const float step = id == 10 ? 0.2617994f : 0.7853982f;
        for (int k = 0; k < count; ++k) {
            last = NewFollower(id == 10 ? guard : escort, 3, leader, x, y);
            float a = static_cast<float>(k) * step;
            SetOffset(last, std::cos(a) * 100, std::sin(a) * 100);
        }
        break;
    }
    case 13: {
        const FollowerStats st{1, 60, 2.4f, 50, 60, 14, {0.6f, 0.6f, 0.31f, 1}};
        for (int k = 0; k < 4; ++k) {
            // Angles are π/4, π/2, 3π/4 and π, 256 from the spawn point, and the offsets run
            // (-256, -256), (-192, -256), (-128, -256), (-64, -256). Each follower links to the
            // one before it, and the first links to the leader.
            float a = static_cast<float>(2 * (k + 1)) * 0.3926991f;
            last = NewFollower(st, 3, last, x + std::cos(a) * 256, y + std::sin(a) * 256);
            SetOffset(last, static_cast<float>(-256 + 64 * k), -256);
        }
        break;
    }
    case 15: {
        const FollowerStats st{2, 60, 2, 50, 60, 4, {0.4f, 0.7f, 0.11f, 1}};
        for (int k = 0; k < 10; ++k) {
            // Angles step by 2π/9 starting from 2π/9, and each follower links to the previous one.
            // Read as FillTemplate's comment reads them, param1 and param2 are an orbit angle
            // offset of π and a radius of 10.
            float a = static_cast<float>(2 * k + 2) * 0.34906587f;
            last = NewFollower(st, 5, last, x + std::cos(a) * 256, y + std::sin(a) * 256);
            g_creatures[last].param1 = 3.1415927f;
            g_creatures[last].param2.asFloat = 10;
        }
        // This is set only after the loop, so the leader links to the last follower and the chain
        // closes into a ring.
        g_creatures[leader].link = last;
        break;
    }
    case 16:
    case 17: {
        const FollowerStats st16{2, 40, 2, 50, 60, 4, {0.4f, 0.7f, 0.11f, 1}};
        const FollowerStats st17{2, 260, 3.8f, 50, 60, 35, {0.7125f, 0.4125f, 0.2775f, 0.6f}};
        // 9 columns (x offset 0 down to -512) by 3 rows (y 128, 192, 256) give 27 followers, each
        // starting at its offset; template 16 uses AI 4 and template 17 uses AI 3.
        for (int ox = 0; ox >= -512; ox -= 64)
            for (int oy = 128; oy <= 256; oy += 64) {
                float fx = static_cast<float>(ox), fy = static_cast<float>(oy);
                last = NewFollower(id == 16 ? st16 : st17, id == 16 ? 4 : 3, leader, x + fx, y + fy);
                SetOffset(last, fx, fy);
            }
        break;
    }
    case 18: {
        const FollowerStats st{2, 220, 3.8f, 50, 60, 35, {0.7125f, 0.4125f, 0.2775f, 0.6f}};
        for (int k = 0; k < 5; ++k) {
            // Five followers at 2π/5 steps, 110 from the leader.
            float a = static_cast<float>(k) * 1.2566371f;
            float ox = std::cos(a) * 110, oy = std::sin(a) * 110;
            last = NewFollower(st, 4, leader, x + ox, y + oy);
            SetOffset(last, ox, oy);
        }
        break;
    }
    default:
        break;
    }
    // CREATURE_SpawnTemplate passes last to Finish and also returns it.
    return last;
}

struct Easing {
    float xp, speed, bite, health;
};

// Easing after repeated quest failures, by streak 1..5 (5 and more).
constexpr Easing kEasing[5] = {
    {0.9f, 0.95f, 0.95f, 0.95f}, {0.85f, 0.9f, 0.9f, 0.9f}, {0.85f, 0.8f, 0.8f, 0.8f},
    {0.8f, 0.7f, 0.7f, 0.7f},    {0.8f, 0.6f, 0.5f, 0.5f},
};

// Puffs appear only when the position lies strictly inside the world, so creatures placed off an
// edge arrive without them.
void Finish(Actor& a, SpawnTemplateId id, float heading) {
    if (a.pos[0] > 0 && a.pos[0] < static_cast<float>(g_worldWidth) && a.pos[1] > 0 &&
        a.pos[1] < static_cast<float>(g_worldHeight))
        FX_SpawnPuffs(a.pos, 8);
    a.maxHealth = a.health;
    // A type-3 creature that is neither a fixed shooter nor already stop-and-go becomes
    // stop-and-go, gets a link of 0 and moves 20% faster; template 52 goes from a speed of 2 to
    // 2.4.
    if (a.creatureType == 3 && !(a.flags & (CF_SHOOTER_FIXED | CF_STOP_AND_GO))) {
        a.flags |= CF_STOP_AND_GO;
        a.link = 0;
        a.speed *= 1.2f;
    }
    const bool hardcore = g_config.hardcore != 0;
    // In Hardcore, template 49 ends at 0.7 × 1.05 = 0.735 of its row speed.
    if (id == 49 && hardcore) a.speed *= 0.7f;
    a.heading = heading;

    SpawnerSlot* slot = nullptr;
    // A spawner placed in the spare record has a link of -1, so it gets no slot here.
    if ((a.flags & CF_SPAWNER) && a.link >= 0 && a.link < MAX_SPAWNER_SLOTS) slot = &g_spawnerSlots[a.link];

    if (!hardcore) {
        // Streak 3 uses the third row: experience × 0.85; speed, bite and health × 0.8; and
        // interval + 0.2 + 1.05 = + 1.25. Streaks of 5 and above share the last row.
        if (slot) slot->interval += 0.2f;
        const int32_t f = g_questFailStreak;
        if (f > 0) {
            const Easing& e = kEasing[std::min(f, 5) - 1];
            a.xpReward *= e.xp;
            a.speed *= e.speed;
            a.meleeDamage *= e.bite;
            a.health *= e.health;
            // The cap of 3 applies from streak 9 onward, since 9 × 0.35 = 3.15.
            if (slot) slot->interval += std::min(static_cast<float>(f) * 0.35f, 3.0f);
        }
    } else {
        // Hardcore clears the streak on every spawn. A spawner interval of 0.7 drops to 0.5 and
        // never goes below 0.1.
        g_questFailStreak = 0;
        a.speed *= 1.05f;
        a.meleeDamage *= 1.4f;
        a.health *= 1.2f;
        if (slot) slot->interval = std::max(slot->interval - 0.2f, 0.1f);
    }
}

} // namespace

// Draws happen in this order: the random heading when one is asked for, then the starting facing,
// then the template's own draws. Adding a draw earlier shifts every value drawn after it.
Actor* CREATURE_SpawnTemplate(SpawnTemplateId id, const float pos[2], float heading) {
    const int32_t index = CREATURE_FindFreeSlot();
    Actor& a = g_creatures[index];
    // The heading is 0..6.27 radians.
    if (heading == SPAWN_HEADING_RANDOM) heading = R(628) * 0.01f;

    a.aiMode = 0;
    a.pos[0] = pos[0];
    a.pos[1] = pos[1];
    a.velocity[0] = a.velocity[1] = 0;
    a.plagueInfected = 0;
    a.tickTimer = 0;
    a.active = 1;
    a.chaseDirect = 0;
    a.lifePhase = 16;
    a.attackCooldown = 0;
    // Every record starts with a drawn facing of 0..3.13. Finish replaces it with heading only on
    // the last record written.
    a.heading = R(314) * 0.01f;

    int32_t last = index;
    // Followers are added only after a successful fill.
    if (FillTemplate(a, index, id)) {
        last = SpawnFollowers(id, index, pos);
    } else {
        // Unlisted ids still produce a type-2 creature with 20 health, which still goes through
        // Finish.
        a.creatureType = 2;
        a.health = 20;
        CON_Printf(g_console, "Unhandled creatureType.\n");
    }
    // With followers, this is the last follower; the leader and the other followers keep their
    // unscaled stats and their drawn facing.
    Finish(g_creatures[last], id, heading);
    return &g_creatures[last];
}
