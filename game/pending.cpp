// Stand-ins for simulation parts not built yet. Each keeps the name and
// signature its owner will give it. The spawn stand-ins only fill the entry
// fields their callers rely on, with the spawn's own random draws, so that
// the player's shots can be followed before the shot tables are built.
#include "core/rand.h"
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/directors.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/play_frame.h"
#include "game/projectiles.h"

#include <cmath>

Projectile g_projectiles[MAX_PROJECTILES];
Rocket g_rockets[MAX_ROCKETS];
Particle g_particles[MAX_PARTICLES];
SpriteEffect g_spriteEffects[MAX_SPRITE_EFFECTS];
EffectQuad g_effectTemplate;

uint8_t g_hasBeenHurt = 0;
uint8_t g_hasFired = 0;
float g_weaponPowerUpTimer = 0;
uint8_t bonusShotsActive = 0;

float g_timeScale = 1.0f;
float g_worldAlpha = 1.0f;
bool g_hidePlayers = false;

int PROJECTILE_Spawn(const float pos[2], float angle, int type, int owner) {
    int i = 0;
    while (i < MAX_PROJECTILES - 1 && g_projectiles[i].active)
        ++i;
    Projectile& p = g_projectiles[i];
    p = {};
    p.active = 1;
    p.pos[0] = p.origin[0] = pos[0];
    p.pos[1] = p.origin[1] = pos[1];
    p.angle = angle;
    p.type = type;
    p.owner = owner;
    p.life = 0.4f;
    p.speedScale = 1.0f;
    return i;
}

int ROCKET_Spawn(const float pos[2], float angle, int kind) {
    int i = 0;
    while (i < MAX_ROCKETS - 1 && g_rockets[i].active)
        ++i;
    Rocket& r = g_rockets[i];
    r = {};
    r.active = 1;
    r.pos[0] = pos[0];
    r.pos[1] = pos[1];
    r.angle = angle;
    r.kind = kind;
    r.fuel = 2.0f;
    return i;
}

namespace {
int TakeParticle() {
    for (int i = 0; i < MAX_PARTICLES; ++i)
        if (!g_particles[i].active) return i;
    int r = CRT_Rand();
    return r % MAX_PARTICLES;
}
} // namespace

namespace {
// A live particle of `kind` at pos heading along angle, with its random spin.
int FillParticle(const float pos[2], float angle, float intensity, uint8_t kind) {
    int i = TakeParticle();
    Particle& p = g_particles[i];
    p.active = 1;
    p.canHit = 1;
    p.kind = kind;
    p.pos[0] = pos[0];
    p.pos[1] = pos[1];
    p.heading = angle;
    p.intensity = intensity;
    int spin = CRT_Rand();
    p.spin = static_cast<float>(spin % 628) * 0.01f;
    return i;
}
} // namespace

int PARTICLE_Spawn(const float pos[2], float angle, float intensity) {
    return FillParticle(pos, angle, intensity, 0);
}

int PARTICLE_SpawnSlow(const float pos[2], float angle) {
    int i = FillParticle(pos, angle, 1.0f, 8);
    g_particles[i].target = -1;
    return i;
}

int SPRITE_Spawn(const float pos[2], const float velocity[2], float size) {
    int i = 0;
    while (i < MAX_SPRITE_EFFECTS && g_spriteEffects[i].active)
        ++i;
    if (i == MAX_SPRITE_EFFECTS) {
        int r = CRT_Rand();
        i = 128 + (r & 255);
    }
    SpriteEffect& s = g_spriteEffects[i];
    s.active = 1;
    s.colour[0] = s.colour[1] = s.colour[2] = s.colour[3] = 1.0f;
    int rot = CRT_Rand();
    s.rotation = static_cast<float>(rot % 628) * 0.01f;
    s.pos[0] = pos[0];
    s.pos[1] = pos[1];
    s.velocity[0] = velocity[0];
    s.velocity[1] = velocity[1];
    s.size = size;
    return i;
}

EffectQuad* FX_Alloc(int kind, const float pos[2]) {
    static EffectQuad spare;
    spare = g_effectTemplate;
    spare.kind = static_cast<uint8_t>(kind);
    spare.pos[0] = pos[0];
    spare.pos[1] = pos[1];
    return &spare;
}

void FX_SpawnBloodSpray(const float*, float, float) {}
void FX_SpawnBlast(const float*, float) {}
void FX_SelectAtlasCell(int) {}

bool CREATURE_Damage(int32_t, float, int32_t, const float*) {
    return false;
}
