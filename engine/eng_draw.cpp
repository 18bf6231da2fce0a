// Not built yet.
#include "eng_draw.h"

namespace drusk {
void ResetDrawState() {}
void FillScreen(float, float, float, float) {}
void FillRect(const float*, float, float, const float*) {}
void DrawRectOutline(const float*, float, float) {}
bool DrawCircleFilled(float, float, float) { return false; }
bool DrawCircleOutline(float, float, float) { return false; }
void DrawLine(const float*, const float*, float) {}
void DrawQuadAlong(const float*, const float*, const float*) {}
bool BeginBatch() { return false; }
bool FlushBatch() { return false; }
bool EndBatch() { return false; }
bool SubmitVertex(const ScreenVertex*) { return false; }
void SubmitQuadVertices(const ScreenVertex*) {}
void SetRotation(float) {}
void SetUV(float, float, float, float) {}
void SetAtlasFrame(int, int) {}
void SetAtlasSubRect(int, int, int, int) {}
void SetUVPoint(int, float, float) {}
void SetColorV(const float*) {}
void SetColor(float, float, float, float) {}
void SetColorPoint(int, float, float, float, float) {}
bool DrawQuad(float, float, float, float) { return false; }
void DrawQuadV(const float*, float, float) {}
bool SubmitVerticesTransformed(const ScreenVertex*, int, const float*, float*) { return false; }
bool SubmitVerticesOffset(const ScreenVertex*, int, const float*) { return false; }
bool SubmitVerticesOffsetColor(const ScreenVertex*, int, const float*, const uint32_t*) { return false; }
void SubmitVerticesTransformedColor(const ScreenVertex*, int, const float*, float*, const uint32_t*) {}
bool DrawQuadPoints(float, float, float, float, float, float, float, float) { return false; }
bool InBatch() { return false; }
} // namespace drusk
