/*
 * Stands in for the creature layer in the shot tests. Each damage, kill, radius-damage and
 * positional sample call is logged to a global vector, and damage and kill also change
 * `g_creatures`, so tests can check health and corpses. The two find queries scan that table. The
 * fixture's `SetUp` empties the logs through `FAKE_ResetCreatureCalls`.
 */
#include "unit/shots/fake_creatures.h"

#include <cmath>

#include "core/snd_samples.h"
#include "game/creature.h"
#include "game/creature_ai.h"

std::vector<DamageCall> g_damageCalls;
std::vector<KillCall> g_killCalls;
std::vector<RadiusCall> g_radiusCalls;
std::vector<int> g_samplesPlayed;

void FAKE_ResetCreatureCalls() {
    g_damageCalls.clear();
    g_killCalls.clear();
    g_radiusCalls.clear();
    g_samplesPlayed.clear();
}

namespace {
float HitRadius(const Actor& a) {
    // Size 35 gives 35/7 + 3 = 8 px.
    return a.size * 0.142857149f + 3.0f;
}
float Dist(const Actor& a, float x, float y) {
    return std::hypot(a.pos[0] - x, a.pos[1] - y);
}
} // namespace

// Health falls by the amount; a creature brought to 0 is killed once.
bool CREATURE_Damage(int32_t index, float amount, int32_t kind, const float push[2]) {
    g_damageCalls.push_back({index, amount, kind, {push[0], push[1]}});
    Actor& a = g_creatures[index];
    // A creature already at or below zero is not killed a second time.
    const bool wasAlive = a.health > 0.0f;
    a.health -= amount;
    if (wasAlive && a.health <= 0.0f) CREATURE_Kill(index, true);
    return a.health <= 0.0f;
}

void CREATURE_Kill(int32_t index, bool keepCorpse) {
    g_killCalls.push_back({index, keepCorpse});
    Actor& a = g_creatures[index];
    if (keepCorpse)
        a.lifePhase -= 0.01f;
    else
        a.active = 0;
}

void CREATURE_DamageInRadius(const float centre[2], float radius, float amount, int32_t kind) {
    g_radiusCalls.push_back({centre[0], centre[1], radius, amount, kind});
}

int32_t CREATURE_FindAtPoint(const float point[2], float radius, int32_t first) {
    const float x = point[0], y = point[1];
    for (int32_t i = first; i < MAX_CREATURES; ++i) {
        const Actor& a = g_creatures[i];
        // The probe radius widens the test: a hit needs distance < radius + hit circle.
        if (a.active && a.lifePhase > 5.0f && Dist(a, x, y) - radius < HitRadius(a)) return i;
    }
    return -1;
}

int32_t CREATURE_FindNearest(const float pos[2], int32_t exclude, float minDistance) {
    const float x = pos[0], y = pos[1];
    // With no candidate, 0 is returned, not -1.
    int32_t best = 0;
    float bestDist = 1000000.0f;
    for (int32_t i = 0; i < MAX_CREATURES; ++i) {
        const Actor& a = g_creatures[i];
        if (!a.active) continue;
        // With `exclude == -1`, only lifePhase exactly 16 counts. Otherwise every active creature
        // but `exclude` counts, and `minDistance` applies.
        if (exclude == -1 ? a.lifePhase != 16.0f : i == exclude) continue;
        const float d = Dist(a, x, y);
        if (exclude != -1 && d <= minDistance) continue;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

int SFX_PlaySampleAt(int id, const float*, float) {
    g_samplesPlayed.push_back(id);
    return -1;
}
