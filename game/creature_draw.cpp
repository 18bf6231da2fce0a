/*
 * Draws the creature table each frame and frees finished corpses while doing so. CREATURE_DrawAll
 * first lays glows under the creatures, then draws the types in the fixed order 0, 3, 4, 2, 1, and
 * adds ice blocks on top while Freeze runs. Each CREATURE_DrawType call binds that type's texture
 * and makes up to three batches over the whole table: an optional darkening shadow, the tinted
 * body, and, under the parental lock, white hit flashes. CREATURE_AtlasCell picks the same cell
 * for all three. The body pass deactivates any record whose lifePhase has fallen below -10.
 */
#include "core/globals.h"
#include "core/textures.h"
#include "core/settings.h"
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/effects.h"
#include "game/perks.h"
#include "game/game_reset.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// Standing spawners have CF_SPAWNER without CF_SPAWNER_MOVES; they get their own cell cycle and a
// slower shadow fade.
bool StandingSpawner(const Actor& a) {
    return (a.flags & CF_SPAWNER) && !(a.flags & CF_SPAWNER_MOVES);
}

void SetBlend(int src, int dest) {
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(src));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(dest));
}

// A square of side `side` centred on the creature, in screen pixels.
void CentredQuad(const Actor& a, float side) {
    // Adding the camera offset turns world coordinates into screen pixels.
    g_engine->DrawQuad(a.pos[0] + g_cameraX - side * 0.5f, a.pos[1] + g_cameraY - side * 0.5f, side, side);
}

bool MonsterVision() {
    return PERK_GetCount(PERK_MONSTER_VISION) > 0;
}

// Glows under the creatures for Monster Vision, the plague and poison.
void DrawGlows(float alpha) {
    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    g_engine->BindTexture(g_texParticles, 0);
    FX_SelectAtlasCell(16);
    g_engine->SetRotation(0);
    const bool vision = MonsterVision();
    g_engine->BeginBatch();
    for (int i = 0; i < MAX_CREATURES; ++i) {
        const Actor& a = g_creatures[i];
        if (!a.active) continue;
        // Glow strength is 1 while alive and falls with lifePhase from 0 toward -10; for example,
        // lifePhase -5 gives 0.5. Only the Monster Vision glow clamps it to 0..1.
        const float g = a.lifePhase >= 0 ? 1.0f : (a.lifePhase + 10) * 0.1f;
        if (vision) {
            g_engine->SetColor(1, 1, 0, std::clamp(g, 0.0f, 1.0f) * alpha);
            CentredQuad(a, 90);
        }
        if (a.plagueInfected) {
            g_engine->SetColor(0, 0, 0, g * alpha);
            CentredQuad(a, 80);
        }
        if (a.flags & CF_POISONED) {
            g_engine->SetColor(1, 0, 0, g * alpha);
            CentredQuad(a, 60);
        }
    }
    g_engine->EndBatch();
}

// Ice blocks over every creature while Freeze runs.
void DrawIce(float alpha) {
    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    g_engine->BindTexture(g_texParticles, 0);
    FX_SelectAtlasCell(14);
    // The timer is clamped to 0..1, so the ice fades only over its last unit; for example, timer
    // 0.5 and alpha 1 give alpha 0.35.
    const float strength = std::max(std::min(g_freezeTimer, 1.0f), 0.0f) * alpha * 0.7f;
    g_engine->BeginBatch();
    for (int i = 0; i < MAX_CREATURES; ++i) {
        const Actor& a = g_creatures[i];
        if (!a.active) continue;
        g_engine->SetColor(1, 1, 1, strength);
        // Each block turns with the creature's heading plus 0.01 rad per record index, so blocks
        // differ slightly from one creature to the next.
        g_engine->SetRotation(static_cast<float>(i) * 0.01f + a.heading);
        CentredQuad(a, a.size);
    }
    g_engine->EndBatch();
    g_engine->SetRotation(0);
}

} // namespace

int32_t CREATURE_AtlasCell(const Actor& a) {
    // An out-of-range type uses type 0's table entry.
    const int32_t type = a.creatureType >= 0 && a.creatureType < CREATURE_TYPE_COUNT ? a.creatureType : 0;
    const CreatureType& ct = g_creatureTypes[type];
    const int32_t f = ct.deathFrame;
    if (StandingSpawner(a)) {
        // animPhase is rounded, taken mod 16 and folded so that 8..15 run back through 7..0. For
        // example, phase 10.6 rounds to 11, which folds to 4, giving cell deathFrame + 20.
        int32_t n = static_cast<int32_t>(a.animPhase + 0.5f) % 16;
        if (n > 7) n = 15 - n;
        return f + 16 + n;
    }
    int32_t cell;
    // While dying (lifePhase < 0) the cell holds at deathFrame + 15. From 0 to 16 it counts down
    // as lifePhase rises; for example, lifePhase 6 gives deathFrame + 9. Above 16 the walk cycle
    // runs from animPhase.
    if (a.lifePhase < 0) {
        cell = f + 15;
    } else if (a.lifePhase < 16) {
        cell = static_cast<int32_t>(static_cast<float>(f) + 15 - a.lifePhase);
    } else {
        cell = static_cast<int32_t>(a.animPhase + 0.5f);
        // Ping-pong types fold walk cells above 15 back down; for example, 20 becomes 11.
        if ((ct.typeFlags & CTF_PINGPONG) && cell > 15) cell = 31 - cell;
    }
    // Fixed shooters use the next 32 cells, for both the death and the walk frames.
    if (a.flags & CF_SHOOTER_FIXED) cell += 32;
    return cell;
}

void CREATURE_DrawType(int32_t type, float alpha) {
    if (type < 0 || type >= CREATURE_TYPE_COUNT) return;
    g_engine->BindTexture(g_creatureTypes[type].texture, 0);
    g_engine->SetUV(0, 0, 1, 1);

    // With Zero/InvSrcAlpha blending the shadow only darkens what lies beneath it, by its alpha.
    // Owning Monster Vision turns the shadow off.
    if (g_config.detailFlagA && !MonsterVision()) {
        SetBlend(BLEND_ZERO, BLEND_INVSRCALPHA);
        g_engine->BeginBatch();
        for (int i = 0; i < MAX_CREATURES; ++i) {
            const Actor& a = g_creatures[i];
            if (!a.active || a.creatureType != type) continue;
            float shade = a.tint[3] * 0.4f;
            // Shadow alpha is 0.4 of the tint alpha, reduced while dying. For example, tint alpha
            // 1 at lifePhase -0.5 gives 0.4 - 0.25 = 0.15.
            if (a.lifePhase < 0) shade += a.lifePhase * (StandingSpawner(a) ? 0.1f : 0.5f);
            shade = std::max(shade, 0.0f);
            g_engine->SetColor(a.tint[0], a.tint[1], a.tint[2], shade * alpha);
            g_engine->SetAtlasFrame(8, CREATURE_AtlasCell(a));
            g_engine->SetRotation(a.heading - kHalfPi);
            // The quad starts 0.7 px up-left of the body and is 1.07 times larger. For size 64 it
            // spans from pos - 32.7 to pos + 35.78, so it shows mostly at the right and bottom.
            const float corner = a.size * 0.5f + 0.7f;
            g_engine->DrawQuad(a.pos[0] + g_cameraX - corner, a.pos[1] + g_cameraY - corner, a.size * 1.07f,
                               a.size * 1.07f);
        }
        g_engine->EndBatch();
    }

    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    const float e = std::min(g_energizerTimer, 1.0f);
    g_engine->BeginBatch();
    for (int i = 0; i < MAX_CREATURES; ++i) {
        Actor& a = g_creatures[i];
        if (!a.active || a.creatureType != type) continue;
        float c[4] = {a.tint[0], a.tint[1], a.tint[2], a.tint[3]};
        if (g_energizerTimer > 0 && a.maxHealth < 500) {
            // Creatures the player could eat turn light blue.
            c[0] = c[0] * (1 - e) + 0.5f * e;
            c[1] = c[1] * (1 - e) + 0.5f * e;
            c[2] = c[2] * (1 - e) + e;
            c[3] = c[3] * (1 - e) + e;
        }
        // The body loses 0.1 alpha per unit of negative lifePhase, so a tint alpha of 1 is gone at
        // -10.
        if (a.lifePhase < 0) c[3] = std::max(c[3] + a.lifePhase * 0.1f, 0.0f);
        g_engine->SetColor(c[0], c[1], c[2], c[3] * alpha);
        g_engine->SetAtlasFrame(8, CREATURE_AtlasCell(a));
        g_engine->SetRotation(a.heading - kHalfPi);
        CentredQuad(a, a.size);
        // Records are freed here, after their last draw. CREATURE_DrawAll returns early when world
        // alpha is 0 or less, and then no corpse is freed.
        if (a.lifePhase < -10) {
            a.active = 0;
            CREATURE_ReleaseSpawnerSlot(a);
        }
    }
    g_engine->EndBatch();

    if (g_config.parentalLock) {
        // Without blood a hit shows as a white flash.
        SetBlend(BLEND_SRCALPHA, BLEND_ONE);
        g_engine->BeginBatch();
        for (int i = 0; i < MAX_CREATURES; ++i) {
            const Actor& a = g_creatures[i];
            if (!a.active || a.creatureType != type || !(a.hitFlash > 0)) continue;
            g_engine->SetColor(1, 1, 1, std::min(a.hitFlash * 5, 1.0f) * alpha);
            g_engine->SetAtlasFrame(8, CREATURE_AtlasCell(a));
            g_engine->SetRotation(a.heading - kHalfPi);
            CentredQuad(a, a.size);
            CentredQuad(a, a.size);
        }
        g_engine->EndBatch();
        // Later drawing expects the standard alpha blend back.
        SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    }
}

void CREATURE_DrawAll() {
    const float alpha = g_worldAlpha;
    if (alpha <= 0) return;
    DrawGlows(alpha);
    // Later types are drawn over earlier ones, so this order decides which types cover which.
    for (int32_t type : {0, 3, 4, 2, 1})
        CREATURE_DrawType(type, alpha);
    if (g_freezeTimer > 0) DrawIce(alpha);
    // DrawType leaves the last creature's rotation set, so it is cleared here.
    g_engine->SetRotation(0);
}
