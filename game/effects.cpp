/*
 * Keeps a fixed pool of short-lived textured quads, each cut from one cell of the particle atlas.
 * Spawn functions write the shared g_fxTemplate and then call FX_Alloc, which pops a record off
 * the free list threaded through next, copies the template into it and lays out its corners and
 * atlas coordinates. Template fields a spawn function leaves unset keep the last caller's values.
 * FX_UpdateAll ages and moves live records each frame, stamps some as decals and returns expired
 * ones to the list, and FX_DrawAll draws them in two blend passes. ATLAS_InitUvTables and
 * FX_InitPool must run before any allocation.
 */
#include "game/effects.h"

#include <cmath>
#include <numbers>

#include "core/globals.h"
#include "core/textures.h"
#include "core/rand.h"
#include "core/settings.h"
#include "game/decals.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Head of the free list; FX_InitPool links every pool record into it.
EffectQuad* g_freeHead = nullptr;
uint32_t g_requestCounter = 0; // low-detail thinning; survives games and detail changes

// R uses modulo and RAnd a bit mask, so RAnd(63) gives 0 to 63.
float R(int n) {
    return static_cast<float>(CRT_Rand() % n);
}
float RAnd(int mask) {
    return static_cast<float>(CRT_Rand() & mask);
}

// Truncates, so 0.5 becomes 127 and 1.0 becomes 255.
uint8_t ColourByte(float c) {
    return static_cast<uint8_t>(static_cast<int>(c * 255.0f));
}
// Packs alpha, red, green and blue from colour[3], [0], [1] and [2].
uint32_t PackArgb(const float c[4]) {
    return (uint32_t(ColourByte(c[3])) << 24) | (uint32_t(ColourByte(c[0])) << 16) |
           (uint32_t(ColourByte(c[1])) << 8) | uint32_t(ColourByte(c[2]));
}

// Grid size and top-left cell coordinates of a kind; kinds outside the
// table read as kind 0.
int KindGrid(int kind, const float** uv) {
    const EffectKind& k = g_effectKinds[(kind >= 0 && kind < EFFECT_KIND_COUNT) ? kind : 0];
    // Cell size 128 is a 2 by 2 grid of the atlas, 64 is 4, 32 is 8 and anything else is 16; uv
    // gets the cell's top-left coordinates.
    switch (k.cellSize) {
    case 128:
        *uv = g_atlasUv2[k.cell];
        return 2;
    case 64:
        *uv = g_atlasUv4[k.cell];
        return 4;
    case 32:
        *uv = g_atlasUv8[k.cell];
        return 8;
    default:
        *uv = g_atlasUv16[k.cell];
        return 16;
    }
}

// Blanks a record to white, unit scale and the default corner depth and colour.
void ResetRecord(EffectQuad& q) {
    q = EffectQuad{};
    q.scale = 1.0f;
    for (float& c : q.colour)
        c = 1.0f;
    for (ScreenVertex& v : q.corners) {
        v.z = 0.5f;
        v.rhw = 1.0f;
        v.diffuse = 0xFFFFFFFFu;
    }
}

void SetColour(float r, float g, float b, float a) {
    g_fxTemplate.colour[0] = r;
    g_fxTemplate.colour[1] = g;
    g_fxTemplate.colour[2] = b;
    g_fxTemplate.colour[3] = a;
}
void SetVelocity(float x, float y) {
    g_fxTemplate.velocity[0] = x;
    g_fxTemplate.velocity[1] = y;
}
void SetHalfSize(float h) {
    g_fxTemplate.halfWidth = h;
    g_fxTemplate.halfHeight = h;
}

// Draws either the alpha-blended or the additive records. Free records are skipped, as are those
// with negative age, which are still waiting to appear.
void DrawPass(bool alphaBlend) {
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(alphaBlend ? BLEND_INVSRCALPHA : BLEND_ONE));
    g_engine->BeginBatch();
    for (EffectQuad& q : g_fxPool) {
        if (q.flags == 0 || q.age < 0.0f) continue;
        if (((q.flags & FXF_ALPHA_BLEND) != 0) != alphaBlend) continue;
        // Rotation and scale go into one 2x2 matrix; the corners stay unscaled around the origin,
        // and the offset adds the camera.
        const float c = std::cos(q.rotation) * q.scale, s = std::sin(q.rotation) * q.scale;
        float m[4] = {c, -s, s, c};
        const float offset[2] = {q.pos[0] + g_cameraX, q.pos[1] + g_cameraY};
        const uint32_t colour = PackArgb(q.colour);
        g_engine->SubmitVerticesTransformedColor(q.corners, 4, offset, m, &colour);
    }
    g_engine->EndBatch();
}

} // namespace

EffectTemplate g_fxTemplate;
EffectQuad g_fxPool[FX_POOL_SIZE];
EffectQuad g_fxSpare;

// clang-format off
const EffectKind g_effectKinds[EFFECT_KIND_COUNT] = {
    {128, 2}, {128, 3}, {32, 0}, {32, 1}, {32, 2}, {32, 3}, {32, 4}, {32, 5}, {32, 8}, {32, 9},
    {32, 10}, {32, 11}, {64, 5}, {64, 3}, {64, 4}, {64, 5}, {64, 6}, {64, 7}, {16, 38},
};
// clang-format on

float g_atlasUv2[4][2];
float g_atlasUv4[16][2];
float g_atlasUv8[64][2];
float g_atlasUv16[256][2];
float g_atlasStrip16[16][2];

// Fills row-major top-left coordinates for square grids of 2, 4, 8 and 16 cells, and a single
// 16-cell strip along v 0. For example, cell 5 of the 4 grid is (0.25, 0.25).
void ATLAS_InitUvTables() {
    auto fill = [](float(*table)[2], int n) {
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) {
                table[row * n + col][0] = static_cast<float>(col) / static_cast<float>(n);
                table[row * n + col][1] = static_cast<float>(row) / static_cast<float>(n);
            }
    };
    fill(g_atlasUv2, 2);
    fill(g_atlasUv4, 4);
    fill(g_atlasUv8, 8);
    fill(g_atlasUv16, 16);
    for (int k = 0; k < 16; ++k) {
        g_atlasStrip16[k][0] = static_cast<float>(k) / 16.0f;
        g_atlasStrip16[k][1] = 0.0f;
    }
}

// Sets the template defaults and links record i to i+1, with the last record ending the list;
// calling it drops every live effect.
void FX_InitPool() {
    ResetRecord(g_fxTemplate);
    SetHalfSize(32.0f);
    g_fxTemplate.lifetime = 0.5f;
    g_fxTemplate.flags = FXF_ACTIVE;
    g_fxTemplate.spin = 1.0f;
    g_fxTemplate.growth = 1.0f;
    for (int i = 0; i < FX_POOL_SIZE; ++i) {
        ResetRecord(g_fxPool[i]);
        g_fxPool[i].next = i + 1 < FX_POOL_SIZE ? &g_fxPool[i + 1] : nullptr;
    }
    ResetRecord(g_fxSpare);
    g_freeHead = &g_fxPool[0];
}

EffectQuad* FX_Alloc(int kind, const float pos[2]) {
    // At detail 2 or below every second request goes to the spare, which is never updated or
    // drawn.
    if (g_config.detailLevel <= 2 && (g_requestCounter++ & 1u)) return &g_fxSpare;

    EffectQuad* q;
    // The head is taken only while another free record follows it, so the list never empties and
    // its last record stays unused; otherwise the spare takes the effect.
    if (g_freeHead && g_freeHead->next) {
        q = g_freeHead;
        g_freeHead = q->next;
    } else {
        q = &g_fxSpare;
    }
    // next and the corners are not copied from the template; the corners are rebuilt below.
    const EffectQuad& t = g_fxTemplate;
    q->velocity[0] = t.velocity[0];
    q->velocity[1] = t.velocity[1];
    q->rotation = t.rotation;
    q->scale = t.scale;
    q->halfWidth = t.halfWidth;
    q->halfHeight = t.halfHeight;
    q->age = t.age;
    q->lifetime = t.lifetime;
    q->flags = t.flags;
    for (int i = 0; i < 4; ++i)
        q->colour[i] = t.colour[i];
    q->spin = t.spin;
    q->growth = t.growth;
    q->pos[0] = pos[0];
    q->pos[1] = pos[1];
    q->kind = static_cast<uint8_t>(kind);

    const float* uv;
    const int n = KindGrid(kind, &uv);
    // The cell's extent minus 1/128 keeps neighbouring cells from bleeding in: 0.5 - 0.0078 for a
    // 2 grid, 0.0625 - 0.0078 for a 16 grid.
    const float e = 1.0f / static_cast<float>(n) - 1.0f / 128.0f;
    const float hw = q->halfWidth, hh = q->halfHeight;
    // Corners go clockwise from top-left around the origin; the position is added at draw time.
    const float xy[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const float st[4][2] = {{0, 0}, {e, 0}, {e, e}, {0, e}};
    for (int i = 0; i < 4; ++i) {
        ScreenVertex& v = q->corners[i];
        v.x = xy[i][0];
        v.y = xy[i][1];
        v.z = 0.5f;
        v.rhw = 1.0f;
        v.diffuse = 0xFFFFFFFFu;
        v.u = uv[0] + st[i][0];
        v.v = uv[1] + st[i][1];
    }
    return q;
}

// The spare and null are ignored; flags 0 is what update and draw read as free.
void FX_Release(EffectQuad* fx) {
    if (!fx || fx == &g_fxSpare) return;
    fx->flags = 0;
    fx->next = g_freeHead;
    g_freeHead = fx;
}

void FX_SelectAtlasCell(int kind) {
    const EffectKind& k = g_effectKinds[(kind >= 0 && kind < EFFECT_KIND_COUNT) ? kind : 0];
    // 256 / cellSize gives the grid count, so cell size 32 gives 8.
    g_engine->SetAtlasFrame(256 / k.cellSize, k.cell);
}

void FX_UpdateAll() {
    const float dt = g_frameDt;
    // Walks the array, not the free list, so releasing a record inside the loop does not disturb
    // the walk.
    for (EffectQuad& q : g_fxPool) {
        if (q.flags == 0) continue;
        q.age += dt;
        // A record that reaches its lifetime leaves this frame. Stamped records first queue a
        // decal of full width and height with alpha 0.35 or 0.8.
        if (q.age >= q.lifetime) {
            if (q.flags & FXF_STAMP) {
                q.colour[3] = (q.flags & FXF_STAMP_FAINT) ? 0.35f : 0.8f;
                DECAL_Queue(q.kind, q.pos, 2.0f * q.halfWidth, 2.0f * q.halfHeight, q.rotation, q.colour);
            }
            FX_Release(&q);
        } else if (q.age >= 0.0f) {
            q.pos[0] += q.velocity[0] * dt;
            q.pos[1] += q.velocity[1] * dt;
            if (q.flags & FXF_ROTATE) q.rotation += q.spin * dt;
            if (q.flags & FXF_GROW) q.scale += q.growth * dt;
            // Alpha falls linearly, reaching 0.75 at a quarter of the lifetime.
            if (q.flags & FXF_FADE) q.colour[3] = 1.0f - q.age / q.lifetime;
        }
    }
}

// The source blend is set once. The alpha-blended pass runs first with inverse source alpha, then
// the additive pass with ONE, and the destination blend is restored afterwards.
void FX_DrawAll() {
    g_engine->BindTexture(g_texParticles, 0);
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_SRCALPHA));
    DrawPass(true);
    DrawPass(false);
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(BLEND_INVSRCALPHA));
}

void FX_SpawnBloodSpray(const float pos[2], float angle, float startAge) {
    // With the parental lock on, nothing is spawned and no number is drawn.
    if (g_config.parentalLock) return;
    EffectTemplate& t = g_fxTemplate;
    t.flags = 0xC9;
    SetColour(1, 1, 1, 0.5f);
    t.age = startAge;
    // Age runs from startAge to 0.25 - startAge, so a start of 0.1 leaves 0.05 s.
    t.lifetime = 0.25f - startAge;
    t.spin = 0.0f;
    const float back = angle + kPi;
    for (int i = 0; i < 2; ++i) {
        // Two droplets fly opposite to angle at 100 to 163 units per second, each quad turned -3.2
        // to +3.1 rad from that direction.
        t.rotation = back + (RAnd(63) - 32.0f) * 0.1f;
        SetHalfSize(RAnd(7) + 1.0f);
        const float vx = (RAnd(63) + 100.0f) * std::cos(back);
        const float vy = (RAnd(63) + 100.0f) * std::sin(back);
        SetVelocity(vx, vy);
        t.growth = RAnd(127) * 0.03f + 0.1f;
        FX_Alloc(7, pos);
    }
}

void FX_SpawnShard(const float pos[2], float angle) {
    EffectTemplate& t = g_fxTemplate;
    // Kinds 8, 9 or 10, with lifetime 0.2 to 0.35 s, half size 7 to 11, spin -4 to 3.6 and growth
    // 0 to -1.5, so shards shrink.
    const int kind = 8 + CRT_Rand() % 3;
    t.flags = 0x1CD;
    SetColour(1, 1, 1, 0.5f);
    t.age = 0.0f;
    t.lifetime = 0.2f + RAnd(15) * 0.01f;
    SetHalfSize(7.0f + R(5));
    t.rotation = angle + kPi + R(100) * 0.01f;
    SetVelocity(114.0f * std::cos(angle + kPi), 114.0f * std::sin(angle + kPi));
    t.spin = (R(20) * 0.1f - 1.0f) * 4.0f;
    t.growth = -RAnd(15) * 0.1f;
    FX_Alloc(kind, pos);
}

void FX_SpawnBurst(const float pos[2], float angle) {
    EffectTemplate& t = g_fxTemplate;
    t.flags = 0x5D;
    SetColour(1, 1, 1, 0.5f);
    t.age = 0.0f;
    t.lifetime = 1.1f;
    t.growth = 0.0f;
    // Four kind-14 quads at right angles from angle, each moving at 42 units per second.
    for (int i = 0; i < 4; ++i) {
        t.rotation = angle + static_cast<float>(i) * kPi / 2.0f;
        SetVelocity(42.0f * std::cos(t.rotation), 42.0f * std::sin(t.rotation));
        SetHalfSize(18.0f + R(10));
        t.spin = (R(20) * 0.1f - 1.0f) * 1.9f;
        FX_Alloc(14, pos);
    }
    // Four shards follow in random directions of 0 to 6.11 rad; FX_SpawnShard rewrites the
    // template.
    for (int i = 0; i < 4; ++i) {
        const float a = R(612) * 0.01f;
        FX_SpawnShard(pos, a);
    }
}

namespace {

// Random rotation, velocity v x ((rand() AND 127) - 64) per axis and growth
// g x ((rand() mod 100) x 0.01 + 0.1): the draws every puff takes.
void AllocPuff(const float pos[2], float v, float g) {
    EffectTemplate& t = g_fxTemplate;
    t.rotation = RAnd(127) * 2.0f * kPi / 128.0f;
    const float vx = (RAnd(127) - 64.0f) * v;
    const float vy = (RAnd(127) - 64.0f) * v;
    SetVelocity(vx, vy);
    t.growth = g * (R(100) * 0.01f + 0.1f);
    FX_Alloc(0, pos);
}

void SetPuffLook() {
    g_fxTemplate.flags = 0x1D;
    SetColour(0.4f, 0.5f, 1.0f, 0.5f);
}

} // namespace

// Spin is not set here and carries over from the last template user.
void FX_SpawnPuffs(const float pos[2], int count) {
    SetPuffLook();
    g_fxTemplate.age = 0.0f;
    g_fxTemplate.lifetime = 0.5f;
    SetHalfSize(32.0f);
    for (int i = 0; i < count; ++i)
        AllocPuff(pos, 1.0f, 1.0f);
}

void FX_SpawnExplosion(const float pos[2]) {
    EffectTemplate& t = g_fxTemplate;
    // A kind-1 flash shrinking at 4 per second, then 4 puffs (2 at detail 2 or below) moving 1.4
    // times as fast.
    t.flags = 0x19;
    SetColour(0.3f, 0.6f, 0.9f, 1.0f);
    t.age = 0.0f;
    t.lifetime = 0.3f;
    SetHalfSize(36.0f);
    t.rotation = 0.0f;
    SetVelocity(0, 0);
    t.growth = -4.0f;
    FX_Alloc(1, pos);

    const int n = g_config.detailLevel > 2 ? 4 : 2;
    SetPuffLook();
    t.lifetime = 0.3f;
    SetHalfSize(32.0f);
    for (int i = 0; i < n; ++i)
        AllocPuff(pos, 1.4f, 1.0f);
}

// Lifetime scales with strength; from half size 4 the quad grows by 45 x size per second.
void FX_SpawnFlash(const float pos[2], float size, float strength) {
    EffectTemplate& t = g_fxTemplate;
    t.flags = 0x19;
    SetColour(0.6f, 0.6f, 0.9f, 1.0f);
    t.age = 0.0f;
    t.lifetime = strength * 0.8f;
    SetHalfSize(4.0f);
    SetVelocity(0, 0);
    t.rotation = 0.0f;
    t.growth = size * 45.0f;
    FX_Alloc(1, pos);
}

void FX_SpawnRing(const float pos[2], float radius, int count) {
    EffectTemplate& t = g_fxTemplate;
    t.flags = 0x19;
    SetColour(1.0f, 0.9f, 0.1f, 1.0f);
    SetHalfSize(4.0f);
    SetVelocity(0, 0);
    t.rotation = 0.0f;
    t.growth = 55.0f;
    // A radius below 1 would divide by zero in the distance draw.
    const int r = radius >= 1.0f ? static_cast<int>(radius) : 1;
    for (int i = 0; i < count; ++i) {
        // d is 0 to r-1, so a radius of 1.9 gives r 1 and puts every quad at the centre.
        const float d = R(r);
        const float dir = RAnd(511) / 512.0f * 2.0f * kPi;
        const float p[2] = {pos[0] + d * std::cos(dir), pos[1] + d * std::sin(dir)};
        // Start delays run from 0 to about 0.31 s. A lifetime of 0.1 - age keeps each quad visible
        // for 0.1 s plus its delay, so a delay of 0.12 gives 0.22 s.
        t.age = -RAnd(255) * 0.0012f;
        t.lifetime = 0.1f - t.age;
        FX_Alloc(0, p);
    }
}

void FX_SpawnSmoke(const float pos[2], float size) {
    EffectTemplate& t = g_fxTemplate;
    const float s = size * 0.8f;
    // Size 1 gives s 0.8 and 4 puffs, or 2 below detail 3; lifetime is 0.7 s per unit of s, capped
    // at 1.1.
    int n = static_cast<int>(5.0f * s);
    if (g_config.detailLevel < 3) n /= 2;
    SetPuffLook();
    t.age = 0.0f;
    t.lifetime = s * 0.7f > 1.1f ? 1.1f : s * 0.7f;
    SetHalfSize(32.0f * s);
    for (int i = 0; i < n; ++i)
        AllocPuff(pos, s * 1.4f, s);
}

void FX_SpawnBlast(const float pos[2], float size) {
    EffectTemplate& t = g_fxTemplate;
    t.flags = 0x19;
    SetColour(0.6f, 0.6f, 0.6f, 1.0f);
    // The kind-1 flash waits 0.1 s before it appears.
    t.age = -0.1f;
    t.lifetime = 0.35f;
    SetHalfSize(32.0f);
    SetVelocity(0, 0);
    t.rotation = 0.0f;
    t.growth = size * 25.0f;
    FX_Alloc(1, pos);

    const int detail = g_config.detailLevel;
    // Above detail 3, two dark kind-17 quads join, waiting 0.5 and 0.3 s and expiring at ages 0.6
    // and 0.8.
    if (detail > 3) {
        t.flags = 0x5D;
        SetColour(0.1f, 0.1f, 0.1f, 1.0f);
        for (int i = 0; i < 2; ++i) {
            t.age = 0.2f * static_cast<float>(i) - 0.5f;
            t.lifetime = 0.2f * static_cast<float>(i) + 0.6f;
            t.spin = 1.4f;
            t.growth = size * 5.0f;
            t.rotation = R(614) * 0.02f;
            FX_Alloc(17, pos);
        }
    }

    t.flags = 0x19;
    SetColour(1, 1, 1, 1);
    t.age = 0.0f;
    t.lifetime = 0.3f;
    t.growth = size * 45.0f;
    FX_Alloc(0, pos);

    // Debris count is 1 below detail 2, 3 at detail 2 or 3, and 4 above.
    const int n = detail < 2 ? 1 : (detail <= 3 ? 3 : 4);
    t.flags = 0x1D;
    t.lifetime = 0.7f;
    for (int i = 0; i < n; ++i) {
        t.rotation = R(314) * 0.02f;
        const float vx = RAnd(63) * 2.0f - 64.0f;
        const float vy = RAnd(63) * 2.0f - 64.0f;
        SetVelocity(vx, vy);
        // Growth is size times 0 to 7, and spin is 0 to 7, both from masked draws.
        t.growth = size * static_cast<float>((CRT_Rand() - 3) & 7);
        t.spin = static_cast<float>((CRT_Rand() + 3) & 7);
        FX_Alloc(12, pos);
    }
}

void FX_ResetRequestCounter() {
    g_requestCounter = 0;
}

// Counts live pool records; the spare is not included.
int FX_CountLive() {
    int n = 0;
    for (const EffectQuad& q : g_fxPool)
        n += q.flags != 0;
    return n;
}
