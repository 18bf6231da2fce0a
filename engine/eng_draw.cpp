// Batched 2D drawing. Quads and raw vertices are queued into one buffer of
// 256 vertices and handed to the device 64 quads at a time; the device draws
// them as quads (k, k+1, k+2, k+2, k+3, k). Shapes (fills, outlines, lines,
// circles) are built on the quad path, except the circles, which use the
// buffer on their own outside a batch.
#include "eng_draw.h"
#include "eng_config.h"
#include "eng_device.h"
#include "eng_trace.h"

#include <cmath>
#include <cstring>

namespace drusk {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kQuarterPi = kPi / 4.0f;

ScreenVertex* const g_batch = BatchVertices(); // the device's 256 vertices
int g_queued = 0;                              // 0..256
bool g_inBatch = false;

// Corner k's template: z, rhw, colour and texture coordinate; x and y are
// filled in per quad.
ScreenVertex g_corner[4];
float g_rotation = 0.0f;
float g_rotCos = 0.0f; // of rotation + pi/4
float g_rotSin = 0.0f;

// Top-left (u, v) of each cell of the 2-, 4-, 8- and 16-cell grids, and the
// lookup by grid size (null where there is no table).
float g_atlas2[4][2];
float g_atlas4[16][2];
float g_atlas8[64][2];
float g_atlas16[256][2];
const float (*g_atlasByGrid[17])[2];

DrawObserver g_observer = nullptr;
void* g_observerUser = nullptr;

bool Suppressed() {
    return g_eng.suppressDrawing;
}

bool DrawPrimitive(plat::GfxPrimitive prim, const ScreenVertex* v, int count) {
    if (g_observer) g_observer(prim, v, count, g_observerUser);
    return plat::GfxDraw(prim, v, count);
}

// A failed lock means the device went away; the run loop tests and resets it.
bool Lock() {
    if (plat::GfxLockVertices()) return true;
    SetDeviceReady(false);
    return false;
}

void FillAtlas(float (*table)[2], int n) {
    for (int k = 0; k < n * n; ++k) {
        table[k][0] = static_cast<float>(k % n) / static_cast<float>(n);
        table[k][1] = static_cast<float>(k / n) / static_cast<float>(n);
    }
}

// Makes room for n more vertices in the open batch, flushing first when they
// do not fit behind those already queued. False when there is still no room
// (the flush could not lock the buffer again).
bool MakeRoom(int n) {
    if (g_queued + n <= BATCH_VERTEX_CAPACITY) return true;
    FlushBatch();
    return g_queued + n <= BATCH_VERTEX_CAPACITY;
}

void FlushWhenFull() {
    if (g_queued >= BATCH_VERTEX_CAPACITY) FlushBatch();
}

// Opens a batch for the quad operations; false when they must queue nothing.
bool OpenForQuad() {
    if (!IsDeviceReady()) return false;
    if (!g_inBatch && !BeginBatch()) return false;
    return MakeRoom(4);
}

// The bit-level reciprocal square root estimate with one Newton step.
float ReciprocalSqrt(float s) {
    uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    bits = 0x5F3759DFu - (bits >> 1);
    float r;
    std::memcpy(&r, &bits, sizeof r);
    return r * (1.5f - 0.5f * s * r * r);
}

void QueueCorners(const float (&px)[4], const float (&py)[4]) {
    ScreenVertex* v = g_batch + g_queued;
    for (int k = 0; k < 4; ++k) {
        v[k] = g_corner[k];
        v[k].x = px[k];
        v[k].y = py[k];
    }
    g_queued += 4;
}

void SelectDiffuse() {
    plat::GfxSetTexture(0, nullptr);
    plat::GfxSetStageState(0, plat::TSS_COLOROP, plat::TOP_SELECTARG2);
    plat::GfxSetStageState(0, plat::TSS_ALPHAOP, plat::TOP_SELECTARG2);
}

void ModulateTexture() {
    plat::GfxSetStageState(0, plat::TSS_COLOROP, plat::TOP_MODULATE);
    plat::GfxSetStageState(0, plat::TSS_ALPHAOP, plat::TOP_MODULATE);
}

enum VertexMode { MOVE, TRANSFORM };

// Shared body of the SubmitVertices operations.
bool QueueVertices(const ScreenVertex* v, int count, const float* offset, const float* m,
                   const uint32_t* colour, VertexMode mode) {
    if (Suppressed()) return true;
    if (!g_inBatch || !IsDeviceReady()) return false;
    if (!v || !offset || count <= 0 || count > BATCH_VERTEX_CAPACITY) return false;
    if (mode == TRANSFORM && !m) return false;
    if (!MakeRoom(count)) return false;
    ScreenVertex* out = g_batch + g_queued;
    const float ox = offset[0], oy = offset[1];
    for (int i = 0; i < count; ++i) {
        out[i] = v[i];
        if (mode == TRANSFORM) {
            out[i].x = v[i].x * m[0] + v[i].y * m[1] + ox;
            out[i].y = v[i].x * m[2] + v[i].y * m[3] + oy;
        } else {
            out[i].x = v[i].x + ox;
            out[i].y = v[i].y + oy;
        }
        if (colour) out[i].diffuse = *colour;
    }
    g_queued += count;
    FlushWhenFull();
    return true;
}

// Opens a scene and locks the buffer for a circle; false when nothing may be
// drawn (the device is not ready or the lock failed).
bool BeginCircle() {
    if (!IsDeviceReady()) return false;
    plat::GfxBeginScene();
    if (!Lock()) {
        plat::GfxEndScene();
        return false;
    }
    return true;
}

bool EndCircle(plat::GfxPrimitive prim, int count) {
    if (IsDeviceReady()) DrawPrimitive(prim, g_batch, count);
    return plat::GfxEndScene();
}

ScreenVertex CircleVertex(float x, float y, float u, float v) {
    ScreenVertex s = g_corner[0];
    s.x = x;
    s.y = y;
    s.u = u;
    s.v = v;
    return s;
}

// Circles with no size, or with a size that is not a number, draw nothing.
bool UsableRadius(float radius) {
    return radius > 0.0f && std::isfinite(radius);
}

} // namespace

uint32_t ColorByte(float c) {
    float f = c * 255.0f;
    // Beyond the int range the conversion has no value; the device's own
    // conversion yields 0x80000000 there, whose low byte is 0.
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(f)) & 0xFFu;
}

uint32_t ColorArgb(float r, float g, float b, float a) {
    return (ColorByte(a) << 24) | (ColorByte(r) << 16) | (ColorByte(g) << 8) | ColorByte(b);
}

void ResetDrawState() {
    g_queued = 0;
    g_inBatch = false;
    static const float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        g_corner[k] = ScreenVertex{0.0f, 0.0f, 0.5f, 1.0f, 0xFFFFFFFFu, kUV[k][0], kUV[k][1]};
    }
    SetRotation(0.0f);
    FillAtlas(g_atlas2, 2);
    FillAtlas(g_atlas4, 4);
    FillAtlas(g_atlas8, 8);
    FillAtlas(g_atlas16, 16);
    for (auto& t : g_atlasByGrid)
        t = nullptr;
    g_atlasByGrid[2] = g_atlas2;
    g_atlasByGrid[4] = g_atlas4;
    g_atlasByGrid[8] = g_atlas8;
    g_atlasByGrid[16] = g_atlas16;
    ResetTraceState();
}

bool InBatch() {
    return g_inBatch;
}
int QueuedVertexCount() {
    return g_queued;
}
uint32_t CornerColor(int corner) {
    return corner >= 0 && corner < 4 ? g_corner[corner].diffuse : 0;
}

void SetDrawObserver(DrawObserver observer, void* user) {
    g_observer = observer;
    g_observerUser = user;
}

// --- batch control ---

bool BeginBatch() {
    if (Suppressed() || g_inBatch) return true;
    if (!IsDeviceReady()) return false;
    plat::GfxBeginScene();
    if (!Lock()) {
        // Keep scenes paired: nothing will end this one.
        plat::GfxEndScene();
        return false;
    }
    g_queued = 0;
    g_inBatch = true;
    return true;
}

bool FlushBatch() {
    if (Suppressed()) return true;
    if (!g_inBatch) return false;
    // After a failed lock the device is gone and what is queued was drawn.
    if (IsDeviceReady() && g_queued > 0) DrawPrimitive(plat::PRIM_QUADLIST, g_batch, g_queued);
    if (!Lock()) return false;
    g_queued = 0;
    return true;
}

bool EndBatch() {
    if (Suppressed()) return true;
    if (!g_inBatch) return false;
    if (IsDeviceReady() && g_queued > 0) DrawPrimitive(plat::PRIM_QUADLIST, g_batch, g_queued);
    g_queued = 0;
    g_inBatch = false;
    return plat::GfxEndScene();
}

// --- quad state ---

void SetColor(float r, float g, float b, float a) {
    a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    uint32_t c = ColorArgb(r, g, b, a);
    for (auto& k : g_corner)
        k.diffuse = c;
}

void SetColorV(const float* rgba) {
    if (!rgba) return;
    uint32_t c = ColorArgb(rgba[0], rgba[1], rgba[2], rgba[3]);
    for (auto& k : g_corner)
        k.diffuse = c;
}

void SetColorPoint(int corner, float r, float g, float b, float a) {
    if (corner < 0 || corner > 3) return;
    g_corner[corner].diffuse = ColorArgb(r, g, b, a);
}

void SetUV(float u0, float v0, float u1, float v1) {
    g_corner[0].u = u0;
    g_corner[0].v = v0;
    g_corner[1].u = u1;
    g_corner[1].v = v0;
    g_corner[2].u = u1;
    g_corner[2].v = v1;
    g_corner[3].u = u0;
    g_corner[3].v = v1;
}

void SetUVPoint(int corner, float u, float v) {
    if (corner < 0 || corner > 3) return;
    g_corner[corner].u = u;
    g_corner[corner].v = v;
}

void SetAtlasSubRect(int gridSize, int cellsWide, int cellsHigh, int firstCell) {
    if (gridSize < 0 || gridSize > 16 || !g_atlasByGrid[gridSize]) return;
    if (firstCell < 0 || firstCell >= gridSize * gridSize) return;
    const float u = g_atlasByGrid[gridSize][firstCell][0];
    const float v = g_atlasByGrid[gridSize][firstCell][1];
    const float n = static_cast<float>(gridSize);
    SetUV(u, v, u + static_cast<float>(cellsWide) / n, v + static_cast<float>(cellsHigh) / n);
}

void SetAtlasFrame(int gridSize, int frame) {
    SetAtlasSubRect(gridSize, 1, 1, frame);
}

void SetRotation(float radians) {
    g_rotation = radians;
    g_rotCos = std::cos(radians + kQuarterPi);
    g_rotSin = std::sin(radians + kQuarterPi);
}

// --- quads and vertices ---

bool DrawQuad(float x, float y, float w, float h) {
    if (Suppressed()) return true;
    if (!OpenForQuad()) return false;
    if (g_rotation == 0.0f) {
        if (g_traceOn) TraceQuad(x, y, w, h, g_corner[0].diffuse);
        const float px[4] = {x, x + w, x + w, x};
        const float py[4] = {y, y, y + h, y + h};
        QueueCorners(px, py);
    } else {
        // Turned about the centre: the square whose diagonal is the quad's.
        const float cx = x + w / 2.0f, cy = y + h / 2.0f;
        const float s = w * w + h * h;
        const float d = s * ReciprocalSqrt(s) / 2.0f;
        // Sides whose squares overflow leave no diagonal to turn.
        if (!std::isfinite(d)) return true;
        if (g_traceOn) TraceQuad(x, y, w, h, g_corner[0].diffuse);
        const float a = d * g_rotCos, b = d * g_rotSin;
        const float px[4] = {cx - a, cx + b, cx + a, cx - b};
        const float py[4] = {cy - b, cy - a, cy + b, cy + a};
        QueueCorners(px, py);
    }
    FlushWhenFull();
    return true;
}

void DrawQuadV(const float* xy, float w, float h) {
    if (xy) DrawQuad(xy[0], xy[1], w, h);
}

bool DrawQuadPoints(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    if (Suppressed()) return true;
    if (!OpenForQuad()) return false;
    if (g_traceOn) {
        const float l = std::fmin(std::fmin(x0, x1), std::fmin(x2, x3));
        const float t = std::fmin(std::fmin(y0, y1), std::fmin(y2, y3));
        const float r = std::fmax(std::fmax(x0, x1), std::fmax(x2, x3));
        const float b = std::fmax(std::fmax(y0, y1), std::fmax(y2, y3));
        TraceQuad(l, t, r - l, b - t, g_corner[0].diffuse);
    }
    const float px[4] = {x0, x1, x2, x3};
    const float py[4] = {y0, y1, y2, y3};
    QueueCorners(px, py);
    FlushWhenFull();
    return true;
}

bool SubmitVertex(const ScreenVertex* v) {
    if (Suppressed()) return true;
    if (!v || !IsDeviceReady()) return false;
    if (!g_inBatch && !BeginBatch()) return false;
    if (!MakeRoom(1)) return false;
    g_batch[g_queued++] = *v;
    FlushWhenFull();
    return true;
}

void SubmitQuadVertices(const ScreenVertex* v) {
    static const float kNoOffset[2] = {0.0f, 0.0f};
    QueueVertices(v, 4, kNoOffset, nullptr, nullptr, MOVE);
}

bool SubmitVerticesOffset(const ScreenVertex* v, int count, const float* offset) {
    return QueueVertices(v, count, offset, nullptr, nullptr, MOVE);
}

bool SubmitVerticesOffsetColor(const ScreenVertex* v, int count, const float* offset,
                               const uint32_t* colour) {
    if (!colour) return false;
    return QueueVertices(v, count, offset, nullptr, colour, MOVE);
}

bool SubmitVerticesTransformed(const ScreenVertex* v, int count, const float* offset, float* matrix) {
    return QueueVertices(v, count, offset, matrix, nullptr, TRANSFORM);
}

void SubmitVerticesTransformedColor(const ScreenVertex* v, int count, const float* offset, float* matrix,
                                    const uint32_t* colour) {
    if (colour) QueueVertices(v, count, offset, matrix, colour, TRANSFORM);
}

// --- shapes ---

void FillRect(const float* xy, float w, float h, const float* rgba) {
    if (!xy || !rgba || !(rgba[3] > 0.0f)) return;
    SelectDiffuse();
    SetColorV(rgba);
    SetRotation(0.0f);
    BeginBatch();
    DrawQuad(xy[0], xy[1], w, h);
    EndBatch();
    ModulateTexture();
}

void FillScreen(float r, float g, float b, float a) {
    if (!(a > 0.0f)) return;
    SelectDiffuse();
    SetColor(r, g, b, a);
    SetRotation(0.0f);
    BeginBatch();
    DrawQuad(0.0f, 0.0f, static_cast<float>(g_eng.screenWidth), static_cast<float>(g_eng.screenHeight));
    EndBatch();
    ModulateTexture();
}

void DrawRectOutline(const float* xy, float w, float h) {
    if (!xy) return;
    const float x = xy[0], y = xy[1];
    SelectDiffuse();
    SetRotation(0.0f);
    BeginBatch();
    if (h == 1.0f) {
        DrawQuad(x, y, w, 1.0f);
    } else if (w == 1.0f) {
        DrawQuad(x, y, 1.0f, h);
    } else {
        DrawQuad(x, y, w, 1.0f);
        DrawQuad(x, y, 1.0f, h);
        DrawQuad(x, y + h, w + 1.0f, 1.0f);
        DrawQuad(x + w, y, 1.0f, h);
    }
    EndBatch();
    ModulateTexture();
}

void DrawQuadAlong(const float* p0, const float* p1, const float* offset) {
    if (!p0 || !p1 || !offset) return;
    DrawQuadPoints(p0[0] - offset[0], p0[1] - offset[1], p0[0] + offset[0], p0[1] + offset[1],
                   p1[0] + offset[0], p1[1] + offset[1], p1[0] - offset[0], p1[1] - offset[1]);
}

void DrawLine(const float* p0, const float* p1, float width) {
    if (!p0 || !p1) return;
    const float dx = p1[0] - p0[0], dy = p1[1] - p0[1];
    const float len = std::sqrt(dx * dx + dy * dy);
    // A segment without length has no direction to draw a band along.
    if (!(len > 0.0f) || !std::isfinite(len)) return;
    const float ux = dx / len, uy = dy / len;
    const float offset[2] = {uy * width, -ux * width};
    DrawQuadAlong(p0, p1, offset);
}

bool DrawCircleFilled(float x, float y, float radius) {
    if (Suppressed() || g_inBatch) return true;
    if (!IsDeviceReady()) return false;
    if (!UsableRadius(radius)) return true;
    if (!BeginCircle()) return false;
    plat::GfxSetTexture(0, nullptr);
    // Counted in float first: a huge radius must not overflow the int.
    const float segments = std::fmin(radius * 0.125f + 12.0f, 254.0f);
    const int n = static_cast<int>(segments);
    const float u = g_corner[0].u, v = g_corner[0].v;
    g_batch[0] = CircleVertex(x, y, u, v);
    for (int i = 0; i <= n; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        g_batch[1 + i] = CircleVertex(x + radius * std::cos(angle), y + radius * std::sin(angle), u, v);
    }
    return EndCircle(plat::PRIM_TRIANGLEFAN, n + 2);
}

bool DrawCircleOutline(float x, float y, float radius) {
    if (Suppressed() || g_inBatch) return true;
    if (!IsDeviceReady()) return false;
    if (!UsableRadius(radius)) return true;
    if (!BeginCircle()) return false;
    const float segments = std::fmin(radius * 0.2f + 14.0f, 127.0f);
    const int n = static_cast<int>(segments);
    const float u = g_corner[0].u;
    const float outer = radius + 2.0f;
    for (int i = 0; i <= n; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float c = std::cos(angle), s = std::sin(angle);
        g_batch[2 * i] = CircleVertex(x + radius * c, y + radius * s, u, 0.0f);
        g_batch[2 * i + 1] = CircleVertex(x + outer * c, y + outer * s, u, 1.0f);
    }
    return EndCircle(plat::PRIM_TRIANGLESTRIP, 2 * (n + 1));
}

} // namespace drusk
