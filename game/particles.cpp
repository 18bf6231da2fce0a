/*
 * Runs two fixed pools. Particles (flames, torches, bubbles) steer, fade and touch creatures, and
 * sprite puffs drift, spin, grow and fade. Spawning takes the first free slot, or overwrites a
 * busy one when none is free. Each frame PARTICLE_UpdateAll moves the particles and resolves their
 * first creature contact, which may spawn puffs, and SPRITE_UpdateAll advances the puffs. The draw
 * functions batch both pools from the particle texture. A bubble that catches a creature holds it
 * and kills it when the bubble fades.
 */
#include "game/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/globals.h"
#include "core/textures.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "game/creature.h"
#include "game/creature_ai.h"
#include "game/decals.h"
#include "game/effects.h"

Particle g_particles[MAX_PARTICLES];
SpriteEffect g_spriteEffects[MAX_SPRITE_EFFECTS];

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

int FreeParticle() {
    for (int i = 0; i < MAX_PARTICLES; ++i)
        if (!g_particles[i].active) return i;
    // With no free slot, a random busy particle is overwritten in place.
    return CRT_Rand() % MAX_PARTICLES;
}

float Wrap(float a) {
    a = std::fmod(a, kTwoPi);
    return a < 0.0f ? a + kTwoPi : a;
}

void SetBlend(int src, int dest) {
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(src));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(dest));
}

// A quad of half size (hw, hh) centred on a world point.
void DrawCentred(const float pos[2], float hw, float hh) {
    g_engine->DrawQuad(pos[0] + g_cameraX - hw, pos[1] + g_cameraY - hh, 2.0f * hw, 2.0f * hh);
}

// A bubble ends: the creature it holds dies on the spot, wherever it went.
void ReleaseBubbleTarget(const Particle& p) {
    const int32_t c = p.target;
    // Indices outside the creature table are ignored, and this covers the -1 "no target" value.
    if (c < 0 || c >= MAX_CREATURES) return;
    Actor& a = g_creatures[c];
    // A record freed meanwhile is not killed again.
    if (!a.active) return;
    const int type = a.creatureType;
    const int pick = CRT_Rand() % 3;
    if (type >= 0 && type < CREATURE_TYPE_COUNT)
        SFX_PlaySampleAt(g_creatureTypes[type].deathSamples[pick], a.pos, 1.0f);
    CREATURE_Kill(c, false);
}

// A flame touches creature c: it turns away, slows and burns c.
void FlameContact(Particle& p, int index, int32_t c) {
    const float dt = g_frameDt;
    Actor& a = g_creatures[c];
    p.heading = Wrap(p.heading);
    const float prev[2] = {p.pos[0] - p.velocity[0] * dt, p.pos[1] - p.velocity[1] * dt};
    const float t = Wrap(std::atan2(prev[1] - a.pos[1], prev[0] - a.pos[0]));
    // The heading turns by a fifth of a circle (72°). It adds when the heading is at or below the
    // angle from the creature to the flame's spot one frame back, and subtracts otherwise.
    if (p.heading <= t)
        p.heading += kTwoPi / 5.0f;
    else
        p.heading -= kTwoPi / 5.0f;
    // The new speed is 82 × 0.0 .. 0.9, so 0 to 73.8 units per second.
    const float speed = 82.0f * static_cast<float>(CRT_Rand() % 10) * 0.1f;
    p.velocity[0] = std::cos(p.heading) * speed;
    p.velocity[1] = std::sin(p.heading) * speed;

    const float noPush[2] = {0.0f, 0.0f};
    CREATURE_Damage(c, 10.0f * p.intensity, DAMAGE_FIRE, noPush);
    // Burning darkens the creature only while its tint sum is above 1.6. At intensity 0.5, each
    // channel is scaled by 0.995 per contact.
    if (a.tint[0] + a.tint[1] + a.tint[2] > 1.6f) {
        const float f = 1.0f - 0.01f * p.intensity;
        for (int k = 0; k < 3; ++k)
            a.tint[k] *= f;
        for (float& v : a.tint)
            v = std::clamp(v, 0.0f, 1.0f);
    }
    // Only particles in every third slot add smoke: a 13-unit sprite at 0.7 alpha drifting at
    // -30..29 per axis, which fades out within 0.7 s.
    if (index % 3 == 0) {
        const float vx = static_cast<float>(CRT_Rand() % 60 - 30);
        const float vy = static_cast<float>(CRT_Rand() % 60 - 30);
        const float v[2] = {vx, vy};
        const int s = SPRITE_Spawn(a.pos, v, 13.0f);
        g_spriteEffects[s].colour[3] = 0.7f;
    }
    DECAL_AddBloodSplat(a.pos);
    a.pos[0] += p.velocity[0] * dt;
    a.pos[1] += p.velocity[1] * dt;
}

} // namespace

namespace {

// Takes a table entry and starts it at pos along angle.
Particle& Launch(int i, const float pos[2], float angle, float speed, uint8_t kind, float intensity) {
    // The target field is left untouched, so callers that need it cleared set it themselves. Alpha
    // starts at 0 and is set from intensity by the first update.
    Particle& p = g_particles[i];
    p.active = 1;
    p.canHit = 1;
    p.kind = kind;
    p.pos[0] = pos[0];
    p.pos[1] = pos[1];
    p.heading = angle;
    p.velocity[0] = std::cos(angle) * speed;
    p.velocity[1] = std::sin(angle) * speed;
    p.intensity = intensity;
    p.colour[0] = p.colour[1] = p.colour[2] = 1.0f;
    p.colour[3] = 0.0f;
    p.spin = static_cast<float>(CRT_Rand() % 628) * 0.01f;
    return p;
}

} // namespace

int PARTICLE_Spawn(const float pos[2], float angle, float intensity) {
    const int i = FreeParticle();
    Launch(i, pos, angle, 90.0f, PARTICLE_FLAME, intensity); // the target is left as it was
    return i;
}

int PARTICLE_SpawnSlow(const float pos[2], float angle) {
    const int i = FreeParticle();
    Launch(i, pos, angle, 30.0f, PARTICLE_BUBBLE, 1.0f).target = -1;
    return i;
}

int SPRITE_Spawn(const float pos[2], const float velocity[2], float size) {
    int i = 0;
    while (i < MAX_SPRITE_EFFECTS && g_spriteEffects[i].active)
        ++i;
    if (i == MAX_SPRITE_EFFECTS) i = 128 + (CRT_Rand() & 255);
    SpriteEffect& s = g_spriteEffects[i];
    s.active = 1;
    for (float& c : s.colour)
        c = 1.0f;
    s.rotation = static_cast<float>(CRT_Rand() % 628) * 0.01f;
    s.pos[0] = pos[0];
    s.pos[1] = pos[1];
    s.velocity[0] = velocity[0];
    s.velocity[1] = velocity[1];
    s.size = size;
    return i;
}

void SPRITE_UpdateAll() {
    const float dt = g_frameDt;
    for (SpriteEffect& s : g_spriteEffects) {
        if (!s.active) continue;
        s.pos[0] += s.velocity[0] * dt;
        s.pos[1] += s.velocity[1] * dt;
        s.rotation += 3.0f * dt;
        // Alpha falls by 1 per second, so a sprite spawned at full alpha lasts one second while
        // its size grows by 60 per second.
        s.colour[3] -= dt;
        if (s.colour[3] <= 0.0f) s.active = 0;
        s.size += 60.0f * dt;
    }
}

void PARTICLE_UpdateAll() {
    const float dt = g_frameDt;
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        Particle& p = g_particles[i];
        if (!p.active) continue;
        const bool bubble = p.kind == PARTICLE_BUBBLE;

        if (bubble) {
            // Bubbles fade slowly (0.11 per second). Once holding a creature (canHit cleared),
            // they no longer move.
            p.intensity -= 0.11f * dt;
            p.spin += 5.0f * dt;
            if (p.canHit) {
                p.pos[0] += p.velocity[0] * dt * p.intensity;
                p.pos[1] += p.velocity[1] * dt * p.intensity;
            }
        } else {
            // Flames fade at 0.9 per second. Their step is scaled by intensity but never by less
            // than 0.15, so dying flames keep creeping.
            p.intensity -= 0.9f * dt;
            p.spin += dt;
            const float f = dt * 2.5f * std::max(p.intensity, 0.15f);
            p.pos[0] += p.velocity[0] * f;
            p.pos[1] += p.velocity[1] * f;
        }

        // Flames live until intensity reaches 0, and any other kind ends at 0.8. A bubble spawned
        // at 1.0 therefore lasts about (1 - 0.8) / 0.11 ≈ 1.8 s.
        const float end = p.kind == PARTICLE_FLAME ? 0.0f : 0.8f;
        if (p.intensity <= end) {
            p.active = 0;
            if (bubble && p.target != -1) ReleaseBubbleTarget(p);
            continue;
        }

        if (p.canHit) {
            // The heading drifts by a random -50..49 turn scaled by intensity and frame time.
            // Flames wander 1.96/1.1 times as hard, and bubbles are held to speed 62 instead of
            // 82.
            float w = 1.1f, v = 82.0f;
            if (p.kind == PARTICLE_FLAME)
                w = 1.96f;
            else if (bubble)
                v = 62.0f;
            const float turn = static_cast<float>(CRT_Rand() % 100 - 50);
            p.heading -= turn * 0.06f * p.intensity * dt * w;
            p.velocity[0] = std::cos(p.heading) * v;
            p.velocity[1] = std::sin(p.heading) * v;
        }

        // Alpha follows intensity capped at 1. Red and green fall toward 0.05 as intensity rises,
        // for example 0.525 at intensity 0.5.
        p.colour[3] = std::min(p.intensity, 1.0f);
        p.colour[0] = p.colour[1] = 1.0f - 0.95f * p.intensity;

        if (!p.canHit) continue;
        // The contact radius shrinks with intensity and is 8 units at 1.0. Clearing canHit makes
        // each particle touch at most one creature, once.
        const int32_t c = CREATURE_FindAtPoint(p.pos, 8.0f * p.intensity, 0);
        if (c < 0) continue;
        p.canHit = 0;
        if (bubble) {
            p.pos[0] = g_creatures[c].pos[0];
            p.pos[1] = g_creatures[c].pos[1];
            p.velocity[0] = p.velocity[1] = 0.0f;
            p.target = c;
        } else {
            FlameContact(p, i, c);
        }
    }
}

void PARTICLE_DrawAll() {
    g_engine->BindTexture(g_texParticles, 0);
    SetBlend(BLEND_SRCALPHA, BLEND_ONE);
    g_engine->BeginBatch();
    // An optional glow pass runs over even slots only, at 0.065 alpha. Its half size grows from a
    // floor of 16 at intensity 1 to 64.5 at intensity 0.
    if (g_config.detailFlagB) {
        FX_SelectAtlasCell(13);
        g_engine->SetRotation(0.0f);
        g_engine->SetColor(1, 1, 1, 0.065f);
        for (int i = 0; i < MAX_PARTICLES; i += 2) {
            const Particle& p = g_particles[i];
            if (!p.active || p.kind == PARTICLE_BUBBLE) continue;
            const float h =
                std::max((std::sin((1.0f - p.intensity) * kPi / 2.0f) + 0.1f) * 55.0f + 4.0f, 16.0f);
            DrawCentred(p.pos, h, h);
        }
    }
    FX_SelectAtlasCell(12);
    for (const Particle& p : g_particles) {
        if (!p.active || p.kind == PARTICLE_BUBBLE) continue;
        g_engine->SetRotation(p.spin);
        g_engine->SetColorV(p.colour);
        // The flame core grows as it fades: half size 0 at intensity 1 and 24 at intensity 0, 80%
        // of that for torches, and never under 2.
        float h = std::sin((1.0f - p.intensity) * kPi / 2.0f) * 24.0f;
        if (p.kind == PARTICLE_TORCH) h *= 0.8f;
        h = std::max(h, 2.0f);
        DrawCentred(p.pos, h, h);
    }
    FX_SelectAtlasCell(2);
    g_engine->SetRotation(0.0f);
    for (const Particle& p : g_particles) {
        if (!p.active || p.kind != PARTICLE_BUBBLE) continue;
        g_engine->SetColor(1, 1, 1, p.colour[3]);
        const float s = std::sin(p.spin);
        // Bubbles wobble by trading 3 units between width and height with sin(spin), scaled by the
        // red channel times 7. At intensity 0.9 that gives about 15 × 0.145 × 7 ≈ 15.
        DrawCentred(p.pos, (15.0f - 3.0f * s) * p.colour[0] * 7.0f, (15.0f + 3.0f * s) * p.colour[0] * 7.0f);
    }
    g_engine->EndBatch();
    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
}

void SPRITE_DrawAll() {
    // Puffs are drawn only with detailFlagC set, using atlas cell 7 as a quarter-by-quarter UV
    // rectangle.
    if (!g_config.detailFlagC) return;
    g_engine->BindTexture(g_texParticles, 0);
    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    g_engine->SetUV(g_atlasUv4[7][0], g_atlasUv4[7][1], g_atlasUv4[7][0] + 0.25f, g_atlasUv4[7][1] + 0.25f);
    g_engine->BeginBatch();
    for (const SpriteEffect& s : g_spriteEffects) {
        if (!s.active) continue;
        g_engine->SetRotation(s.rotation);
        g_engine->SetColorV(s.colour);
        DrawCentred(s.pos, s.size * 0.5f, s.size * 0.5f);
    }
    g_engine->EndBatch();
    g_engine->SetRotation(0.0f);
}

void PARTICLE_InitTables() {
    for (Particle& p : g_particles) {
        p = Particle{};
        p.canHit = 1;
        for (float& c : p.colour)
            c = 1.0f;
        p.intensity = 1.0f;
        p.target = -1;
        p.spin = static_cast<float>(CRT_Rand() % 628) * 0.01f;
    }
    SPRITE_ClearAll();
    for (SpriteEffect& s : g_spriteEffects)
        for (float& c : s.colour)
            c = 1.0f;
}

void SPRITE_ClearAll() {
    for (SpriteEffect& s : g_spriteEffects)
        s.active = 0;
}
