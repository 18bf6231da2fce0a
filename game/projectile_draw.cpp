// Drawing of everything that belongs to shots: laser sights, muzzle glows,
// trails and heads of every projectile type, rockets with glow and exhaust,
// and the blasts of exploding rockets.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/globals.h"
#include "core/textures.h"
#include "core/scores.h"
#include "core/settings.h"
#include "game/creature.h"
#include "game/effects.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/quests.h"
#include "game/weapons.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A life of exactly 0.4 is read as in flight; any other value is the post-impact fade.
// Clamp01(life x 2.5) gives 1 at 0.4.
constexpr float kInFlight = 0.4f;

struct Colour {
    float r, g, b;
};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

bool InFlight(const Projectile& p) {
    return p.life == kInFlight;
}

// Both draw entry points set the blend back to SRCALPHA / INVSRCALPHA when done.
void Blend(int src, int dest) {
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(src));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(dest));
}

// Opens one pass: its texture and blend mode.
void BeginPass(int texture, int src, int dest) {
    g_engine->BindTexture(texture, 0);
    Blend(src, dest);
    g_engine->BeginBatch();
}

// A w x h quad centred on a world point.
void Centred(float x, float y, float w, float h) {
    // World to screen by adding the camera offset, the reverse of the cursor-minus-camera step
    // used for goals.
    g_engine->DrawQuad(x + g_cameraX - w * 0.5f, y + g_cameraY - h * 0.5f, w, h);
}

// A band from world point a to world point b, `half` to each side; corners
// 0 and 1 lie at a, 2 and 3 at b.
void Band(const float a[2], const float b[2], const float half[2]) {
    const float p0[2] = {a[0] + g_cameraX, a[1] + g_cameraY};
    const float p1[2] = {b[0] + g_cameraX, b[1] + g_cameraY};
    g_engine->DrawQuadAlong(p0, p1, half);
}

// A point 15 px from the player, rotated a little from the aim by a fixed angle.
void MuzzlePoint(const Player& pl, float out[2]) {
    const float a = pl.aimAngle - kPi / 2.0f - 0.150915f;
    out[0] = pl.actor.pos[0] + 15.0f * std::cos(a);
    out[1] = pl.actor.pos[1] + 15.0f * std::sin(a);
}

void LaserSights(float alpha) {
    // Only with Sharpshooter. Each living player gets a band from the muzzle to 512 px along the
    // aim, red at the muzzle fading to dark at the far end, using the texture's upper half.
    if (PERK_GetCount(PERK_SHARPSHOOTER) <= 0) return;
    BeginPass(g_engine->GetTextureIndex("bulletTrail"), BLEND_SRCALPHA, BLEND_ONE);
    g_engine->SetUV(0, 0, 1, 0.5f);
    g_engine->SetRotation(0.0f);
    for (int i = 0; i < g_config.playerCount && i < MAX_PLAYERS; ++i) {
        const Player& pl = g_players[i];
        if (pl.actor.health <= 0.0f) continue;
        float from[2];
        MuzzlePoint(pl, from);
        const float a = pl.aimAngle - kPi / 2.0f;
        const float to[2] = {pl.actor.pos[0] + 512.0f * std::cos(a), pl.actor.pos[1] + 512.0f * std::sin(a)};
        // The perpendicular of the aim, 1.1 px to each side.
        const float half[2] = {-std::sin(a) * 1.1f, std::cos(a) * 1.1f};
        g_engine->SetColorPoint(0, 1, 0, 0, 0.5f * alpha);
        g_engine->SetColorPoint(1, 1, 0, 0, 0.5f * alpha);
        g_engine->SetColorPoint(2, 0, 0, 0, 0.2f * alpha);
        g_engine->SetColorPoint(3, 0, 0, 0, 0.2f * alpha);
        Band(from, to, half);
    }
    g_engine->EndBatch();
}

void BulletTrails(float alpha) {
    BeginPass(g_engine->GetTextureIndex("bulletTrail"), BLEND_SRCALPHA, BLEND_ONE);
    g_engine->SetUV(0, 0, 1, 1);
    for (Projectile& p : g_projectiles) {
        if (!p.active) continue;
        // Type 0 projectiles are switched off here, so no later pass draws them.
        if (p.type == 0) {
            p.active = 0;
            continue;
        }
        // The range test depends on the enum order of the bullet weapons.
        if (!((p.type >= WEAPON_PISTOL && p.type <= WEAPON_MEAN_MINIGUN) || p.type == WEAPON_SPLITTER_GUN))
            continue;
        float f = 0.7f;
        Colour head{0.5f, 0.5f, 0.5f};
        if (p.type == WEAPON_ASSAULT_RIFLE)
            f = 1.0f;
        else if (p.type == WEAPON_PISTOL)
            f = 1.2f;
        else if (p.type == WEAPON_GAUSS_GUN) {
            f = 1.1f;
            head = {0.2f, 0.5f, 1.0f};
        }
        const float half[2] = {p.side[0] * f, p.side[1] * f};
        // The tail corners at the origin are transparent; the head corners at pos carry the
        // colour.
        g_engine->SetColorPoint(0, 0.5f, 0.5f, 0.5f, 0.0f);
        g_engine->SetColorPoint(1, 0.5f, 0.5f, 0.5f, 0.0f);
        // In flight, life is 0.4, so the head is drawn at 0.4 x alpha.
        const float a = Clamp01(p.life) * alpha;
        g_engine->SetColorPoint(2, head.r, head.g, head.b, a);
        g_engine->SetColorPoint(3, head.r, head.g, head.b, a);
        Band(p.origin, p.pos, half);
    }
    g_engine->EndBatch();
}

void MuzzleGlows(float alpha) {
    BeginPass(g_texParticles, BLEND_SRCALPHA, BLEND_ONE);
    FX_SelectAtlasCell(13);
    g_engine->SetRotation(0.0f);
    for (int i = 0; i < g_config.playerCount && i < MAX_PLAYERS; ++i) {
        const Player& pl = g_players[i];
        // muzzleFlash serves directly as alpha; the update caps it at 0.8.
        if (pl.muzzleFlash <= 0.0f) continue;
        float at[2];
        MuzzlePoint(pl, at);
        g_engine->SetColor(1, 1, 1, pl.muzzleFlash * alpha);
        Centred(at[0], at[1], 160.0f, 160.0f);
    }
    g_engine->EndBatch();
}

void PlasmaGlows(float alpha) {
    BeginPass(g_texParticles, BLEND_SRCALPHA, BLEND_ONE);
    FX_SelectAtlasCell(13);
    g_engine->SetRotation(0.0f);
    for (const Projectile& p : g_projectiles) {
        if (!p.active) continue;
        if (p.type != WEAPON_PLASMA_RIFLE && p.type != WEAPON_PLASMA_MINIGUN &&
            p.type != WEAPON_SPIDER_PLASMA && p.type != WEAPON_SHRINKIFIER)
            continue;
        // After impact, a 56 px glow fades out as life runs down.
        if (!InFlight(p)) {
            g_engine->SetColor(1, 1, 1, Clamp01(p.life * 2.5f) * alpha);
            Centred(p.pos[0], p.pos[1], 56.0f, 56.0f);
            continue;
        }
        const bool rifle = p.type == WEAPON_PLASMA_RIFLE;
        const float k = rifle ? 2.5f : 2.1f;
        // A spacing that truncates to 0 counts as 1.
        const int div = std::max(static_cast<int>(k * p.speedScale), 1);
        int n = static_cast<int>(Length(p.pos[0] - p.origin[0], p.pos[1] - p.origin[1])) / div;
        n = std::min(n, rifle ? 8 : 3);
        Colour c{1, 1, 1};
        if (p.type == WEAPON_SPIDER_PLASMA)
            c = {0.3f, 1.0f, 0.3f};
        else if (p.type == WEAPON_SHRINKIFIER)
            c = {0.3f, 0.3f, 1.0f};
        const float trail = rifle ? 22.0f : 12.0f, head = rifle ? 56.0f : 16.0f,
                    glow = rifle ? 256.0f : 120.0f;
        const float headAlpha = rifle ? 0.45f : 1.0f, glowAlpha = rifle ? 0.3f : 0.15f;
        // The angle plus pi/2 points backward along the flight, the opposite of PLAYER_Dir's
        // forward.
        const float back[2] = {std::cos(p.angle + kPi / 2.0f), std::sin(p.angle + kPi / 2.0f)};
        g_engine->SetColor(c.r, c.g, c.b, 0.4f * alpha);
        for (int j = 0; j < n; ++j) {
            // Quad spacing uses the untruncated k x speedScale, not div.
            const float d = static_cast<float>(j) * k * p.speedScale;
            Centred(p.pos[0] + back[0] * d, p.pos[1] + back[1] * d, trail, trail);
        }
        g_engine->SetColor(c.r, c.g, c.b, headAlpha * alpha);
        Centred(p.pos[0], p.pos[1], head, head);
        // The large glow is drawn only with detailFlagB.
        if (g_config.detailFlagB) {
            g_engine->SetColor(c.r, c.g, c.b, glowAlpha * alpha);
            Centred(p.pos[0], p.pos[1], glow, glow);
        }
    }
    g_engine->EndBatch();
}

// Glow quads along the last stretch of an ion or fire-bullet path, fading
// in from the far end.
void IonTrail(const Projectile& p, float s, Colour c, float alpha) {
    const float dx = p.pos[0] - p.origin[0], dy = p.pos[1] - p.origin[1];
    const float dist = Length(dx, dy);
    // Returning at zero distance avoids dividing by it below.
    if (dist <= 0.0f) return;
    const float len = std::min(dist, 256.0f);
    // Length is capped at 256 px and spacing at 9 px. With s = 2.2, spacing is 6.82 px, giving 38
    // quads fading from full at the head to zero at the far end.
    const float spacing = std::min(3.1f * s, 9.0f);
    const float ux = dx / dist, uy = dy / dist;
    for (float t = 0.0f; t <= len; t += spacing) {
        const float a = (1.0f - t / len) * alpha;
        g_engine->SetColor(c.r, c.g, c.b, a);
        Centred(p.pos[0] - ux * t, p.pos[1] - uy * t, 32.0f * s, 32.0f * s);
    }
}

void IonArcs(const Projectile& p, float s, Colour c, float alpha) {
    const float reach = 40.0f * s;
    for (int i = 0; i < MAX_CREATURES; ++i) {
        const Actor& a = g_creatures[i];
        // Only active creatures with a lifePhase of exactly 16 within 40 x s px get arcs; a zero
        // distance is skipped to avoid dividing by it.
        if (!a.active || a.lifePhase != 16.0f) continue;
        const float dx = a.pos[0] - p.pos[0], dy = a.pos[1] - p.pos[1];
        const float d = Length(dx, dy);
        if (d >= reach || d <= 0.0f) continue;
        const float nx = -dy / d, ny = dx / d;
        g_engine->SetRotation(0.0f);
        // All four corners share one texture row, so the band samples a single strip.
        g_engine->SetUVPoint(0, 0.0f, 0.625f);
        g_engine->SetUVPoint(1, 0.25f, 0.625f);
        g_engine->SetUVPoint(2, 0.25f, 0.625f);
        g_engine->SetUVPoint(3, 0.0f, 0.625f);
        g_engine->SetColor(c.r, c.g, c.b, alpha);
        // A wide band and then a narrow band from the impact to the creature.
        for (float w : {10.0f * s, 4.0f * s}) {
            const float half[2] = {nx * w, ny * w};
            Band(p.pos, a.pos, half);
        }
        // The atlas frame is set again after the per-corner UVs, before the glow on the creature.
        g_engine->SetAtlasFrame(4, 2);
        Centred(a.pos[0], a.pos[1], 32.0f * s, 32.0f * s);
    }
}

void ProjsShots(float alpha) {
    BeginPass(g_engine->GetTextureIndex("projs"), BLEND_SRCALPHA, BLEND_ONE);
    for (int i = 0; i < MAX_PROJECTILES; ++i) {
        const Projectile& p = g_projectiles[i];
        if (!p.active) continue;
        const float dist = Length(p.pos[0] - p.origin[0], p.pos[1] - p.origin[1]);
        const bool flying = InFlight(p);
        // Each shot is rotated to its flight angle; the blade overrides this below.
        g_engine->SetRotation(p.angle);
        switch (p.type) {
        case WEAPON_PULSE_GUN:
            g_engine->SetAtlasFrame(2, 0);
            if (flying) {
                g_engine->SetColor(0.1f, 0.6f, 0.2f, 0.7f * alpha);
                // The pulse shot grows with distance: 16 px at 100 px, 48 px at 300 px.
                const float size = 16.0f * dist / 100.0f;
                Centred(p.pos[0], p.pos[1], size, size);
            } else {
                g_engine->SetColor(1, 1, 1, Clamp01(p.life * 2.5f) * alpha);
                Centred(p.pos[0], p.pos[1], 56.0f, 56.0f);
            }
            break;
        case WEAPON_SPLITTER_GUN:
            if (!flying) break;
            g_engine->SetAtlasFrame(4, 3);
            g_engine->SetColor(1, 1, 1, alpha);
            // Grows from nothing over its first 20 px, then stays at 20 px.
            Centred(p.pos[0], p.pos[1], std::min(dist, 20.0f), std::min(dist, 20.0f));
            break;
        case WEAPON_BLADE_GUN:
            if (!flying) break;
            g_engine->SetAtlasFrame(4, 6);
            g_engine->SetColor(0.8f, 0.8f, 0.8f, alpha);
            // Spin is taken from the slot index and quest time, so blades turn out of step.
            g_engine->SetRotation(0.1f * static_cast<float>(i - g_questTimeMs));
            Centred(p.pos[0], p.pos[1], std::min(dist, 20.0f), std::min(dist, 20.0f));
            break;
        case WEAPON_ION_RIFLE:
        case WEAPON_ION_MINIGUN:
        case WEAPON_ION_CANNON:
        case WEAPON_FIRE_BULLETS: {
            const bool fire = p.type == WEAPON_FIRE_BULLETS;
            // Fire bullets are drawn here only in flight; ion shots also fade out after impact.
            if (!flying && fire) break;
            const float s = p.type == WEAPON_ION_MINIGUN  ? 1.05f
                            : p.type == WEAPON_ION_RIFLE  ? 2.2f
                            : p.type == WEAPON_ION_CANNON ? 3.5f
                                                          : 0.8f;
            const Colour c = fire ? Colour{1.0f, 0.6f, 0.1f} : Colour{0.5f, 0.6f, 1.0f};
            g_engine->SetAtlasFrame(4, 2);
            if (flying) {
                IonTrail(p, s, c, alpha);
                g_engine->SetColor(1, 1, 0.7f, alpha);
                Centred(p.pos[0], p.pos[1], 32.0f * s, 32.0f * s);
            } else {
                const float fade = alpha * Clamp01(p.life * 2.5f);
                IonTrail(p, s, c, fade);
                g_engine->SetColor(c.r, c.g, c.b, fade);
                // The impact glow is 32 px whatever the scale.
                Centred(p.pos[0], p.pos[1], 32.0f, 32.0f);
                IonArcs(p, s, c, fade);
            }
            break;
        }
        default:
            break;
        }
    }
    g_engine->EndBatch();
    // Rotation is reset so later passes start unrotated.
    g_engine->SetRotation(0.0f);
}

void PlagueShots(float alpha) {
    // ZERO / INVSRCALPHA darkens: the destination is scaled by one minus the source alpha and the
    // colour is ignored.
    BeginPass(g_texParticles, BLEND_ZERO, BLEND_INVSRCALPHA);
    FX_SelectAtlasCell(13);
    // One spin from the score time is shared by all plague shots.
    const float spin = 0.009f * static_cast<float>(g_currentScore.timeMs);
    g_engine->SetRotation(spin);
    for (const Projectile& p : g_projectiles) {
        if (!p.active || p.type != WEAPON_PLAGUE_SPHREADER_GUN) continue;
        if (!InFlight(p)) {
            g_engine->SetColor(1, 1, 1, Clamp01(p.life * 2.5f) * alpha);
            // After impact the shot shrinks from 48 px at life 0.4 toward 32 px.
            const float size = 40.0f * p.life + 32.0f;
            Centred(p.pos[0], p.pos[1], size, size);
            continue;
        }
        g_engine->SetColor(1, 1, 1, alpha);
        Centred(p.pos[0], p.pos[1], 60.0f, 60.0f);
        const float back[2] = {std::cos(p.angle + kPi / 2.0f), std::sin(p.angle + kPi / 2.0f)};
        Centred(p.pos[0] + back[0] * 15.0f, p.pos[1] + back[1] * 15.0f, 60.0f, 60.0f);
        // Three lobes, 120 degrees apart, turn with the spin.
        const float lobes[3][2] = {{11.0f, 52.0f}, {10.0f, 62.0f}, {10.0f, 62.0f}};
        for (int k = 0; k < 3; ++k) {
            const float a = spin + static_cast<float>(k) * 2.0f * kPi / 3.0f;
            const float out = lobes[k][0], size = lobes[k][1];
            Centred(p.pos[0] + std::cos(a) * out, p.pos[1] + std::sin(a) * out, size, size);
        }
    }
    g_engine->EndBatch();
    g_engine->SetRotation(0.0f);
}

void FireBulletGlows(float alpha) {
    BeginPass(g_texParticles, BLEND_SRCALPHA, BLEND_ONE);
    FX_SelectAtlasCell(13);
    g_engine->SetColor(1, 1, 1, alpha);
    for (const Projectile& p : g_projectiles) {
        if (!p.active || p.type != WEAPON_FIRE_BULLETS || !InFlight(p)) continue;
        g_engine->SetRotation(p.angle);
        Centred(p.pos[0], p.pos[1], 64.0f, 64.0f);
    }
    g_engine->EndBatch();
    g_engine->SetRotation(0.0f);
}

void BulletHeads(float alpha) {
    BeginPass(g_texBulletI, BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetColor(0.8f, 0.8f, 0.8f, 0.9f * alpha);
    for (const Projectile& p : g_projectiles) {
        // Heads are drawn for every in-flight type except the plasma rifle, the plasma minigun and
        // the pulse gun.
        if (!p.active || !InFlight(p) || p.type == WEAPON_PLASMA_RIFLE || p.type == WEAPON_PLASMA_MINIGUN ||
            p.type == WEAPON_PULSE_GUN)
            continue;
        const float size = p.type == WEAPON_PISTOL ? 6.0f : p.type == WEAPON_SAWED_OFF_SHOTGUN ? 8.0f : 4.0f;
        g_engine->SetRotation(p.angle);
        Centred(p.pos[0], p.pos[1], size, size);
    }
    g_engine->EndBatch();
    g_engine->SetRotation(0.0f);
}

// A point `back` pixels behind a rocket.
void Behind(const Rocket& r, float back, float out[2]) {
    // PLAYER_Dir's forward is angle minus pi/2, so subtracting it gives a point behind the rocket.
    out[0] = r.pos[0] - std::cos(r.angle - kPi / 2.0f) * back;
    out[1] = r.pos[1] - std::sin(r.angle - kPi / 2.0f) * back;
}

void Rockets(float alpha) {
    // The under-glow pass checks only that a rocket is active, so exploding rockets get it too.
    if (g_config.detailFlagB) {
        BeginPass(g_texParticles, BLEND_SRCALPHA, BLEND_ONE);
        FX_SelectAtlasCell(13);
        g_engine->SetColor(1, 1, 1, 0.48f * alpha);
        for (const Rocket& r : g_rockets) {
            if (!r.active) continue;
            float at[2];
            Behind(r, 5.0f, at);
            Centred(at[0], at[1], 140.0f, 140.0f);
        }
        g_engine->EndBatch();
    }

    BeginPass(g_engine->GetTextureIndex("projs"), BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    g_engine->SetAtlasFrame(4, 3);
    g_engine->SetColor(0.8f, 0.8f, 0.8f, 0.9f * alpha);
    for (const Rocket& r : g_rockets) {
        if (!r.active || r.kind == ROCKET_EXPLODING) continue;
        // Accelerating rockets are 14 px, homing rockets 10 px, and all others 8 px.
        const float size = r.kind == ROCKET_ACCELERATING ? 14.0f : r.kind == ROCKET_HOMING ? 10.0f : 8.0f;
        g_engine->SetRotation(r.angle);
        Centred(r.pos[0], r.pos[1], size, size);
    }
    g_engine->EndBatch();
    g_engine->SetRotation(0.0f);

    // Exhaust is drawn 9 px behind, coloured and sized by kind, only with detailFlagB.
    if (g_config.detailFlagB) {
        BeginPass(g_texParticles, BLEND_SRCALPHA, BLEND_ONE);
        FX_SelectAtlasCell(13);
        for (const Rocket& r : g_rockets) {
            if (!r.active || r.kind == ROCKET_EXPLODING) continue;
            float at[2];
            Behind(r, 9.0f, at);
            float size;
            if (r.kind == ROCKET_SMALL) {
                g_engine->SetColor(0.7f, 0.7f, 1.0f, 0.158f * alpha);
                size = 30.0f;
            } else if (r.kind == ROCKET_ACCELERATING) {
                g_engine->SetColor(1, 1, 1, 0.68f * alpha);
                size = 60.0f;
            } else {
                g_engine->SetColor(1, 1, 1, 0.58f * alpha);
                size = 40.0f;
            }
            Centred(at[0], at[1], size, size);
        }
        g_engine->EndBatch();
    }
}

} // namespace

// Pass order is draw order: each pass draws over the ones before it.
void PROJECTILE_DrawAll(float alpha) {
    LaserSights(alpha);
    BulletTrails(alpha);
    MuzzleGlows(alpha);
    PlasmaGlows(alpha);
    ProjsShots(alpha);
    PlagueShots(alpha);
    FireBulletGlows(alpha);
    BulletHeads(alpha);
    Rockets(alpha);
    Blend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
}

// Exploding rockets reuse velocity as progress and scale. With progress 0.5 and scale 1, the core
// is 32 px at alpha 0.5 and the halo is 100 px at 0.15.
void ROCKET_DrawBlasts() {
    BeginPass(g_texParticles, BLEND_SRCALPHA, BLEND_ONE);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetRotation(0.0f);
    for (const Rocket& r : g_rockets) {
        if (!r.active || r.kind != ROCKET_EXPLODING) continue;
        const float progress = r.velocity[0], scale = r.velocity[1];
        g_engine->SetColor(1, 0.6f, 0.1f, 1.0f - progress);
        Centred(r.pos[0], r.pos[1], scale * progress * 64.0f, scale * progress * 64.0f);
        g_engine->SetColor(1, 0.6f, 0.1f, (1.0f - progress) * 0.3f);
        Centred(r.pos[0], r.pos[1], scale * progress * 200.0f, scale * progress * 200.0f);
    }
    g_engine->EndBatch();
    Blend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
}
