// Batched 2D drawing through the 256-vertex buffer.
#pragma once
#include "drusk.h"

#include "../platform/plat_gfx.h"

namespace drusk {

// Initial quad state and the atlas cell tables.
void ResetDrawState();

void FillScreen(float r, float g, float b, float a);
void FillRect(const float* xy, float w, float h, const float* rgba);
void DrawRectOutline(const float* xy, float w, float h);
bool DrawCircleFilled(float x, float y, float radius);
bool DrawCircleOutline(float x, float y, float radius);
void DrawLine(const float* p0, const float* p1, float width);
void DrawQuadAlong(const float* p0, const float* p1, const float* offset);
bool BeginBatch();
bool FlushBatch();
bool EndBatch();
bool SubmitVertex(const ScreenVertex* v);
void SubmitQuadVertices(const ScreenVertex* v);
void SetRotation(float radians);
void SetUV(float u0, float v0, float u1, float v1);
void SetAtlasFrame(int gridSize, int frame);
void SetAtlasSubRect(int gridSize, int cellsWide, int cellsHigh, int firstCell);
void SetUVPoint(int corner, float u, float v);
void SetColorV(const float* rgba);
void SetColor(float r, float g, float b, float a);
void SetColorPoint(int corner, float r, float g, float b, float a);
bool DrawQuad(float x, float y, float w, float h);
void DrawQuadV(const float* xy, float w, float h);
bool SubmitVerticesTransformed(const ScreenVertex* v, int count, const float* offset, float* matrix);
bool SubmitVerticesOffset(const ScreenVertex* v, int count, const float* offset);
bool SubmitVerticesOffsetColor(const ScreenVertex* v, int count, const float* offset, const uint32_t* colour);
void SubmitVerticesTransformedColor(const ScreenVertex* v, int count, const float* offset, float* matrix,
                                    const uint32_t* colour);
bool DrawQuadPoints(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

bool InBatch();
// Vertices waiting in the open batch.
int QueuedVertexCount();

// One colour component as the device wants it: (int)(c x 255), low 8 bits.
uint32_t ColorByte(float c);
uint32_t ColorArgb(float r, float g, float b, float a);

// Current corner colour (0..3) of the quad state.
uint32_t CornerColor(int corner);

// Test aid: sees every primitive handed to the device, before it is drawn.
using DrawObserver = void (*)(plat::GfxPrimitive prim, const ScreenVertex* vertices, int count, void* user);
void SetDrawObserver(DrawObserver observer, void* user);

} // namespace drusk
