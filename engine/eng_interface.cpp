// The library's one export and the interface object. The object holds no
// data: every operation reaches the global engine state of its module.
#include "drusk.h"
#include "eng_archive.h"
#include "eng_config.h"
#include "eng_device.h"
#include "eng_draw.h"
#include "eng_input.h"
#include "eng_launcher.h"
#include "eng_loop.h"
#include "eng_text.h"
#include "eng_texture.h"

#include <cstdarg>
#include <cstdio>
#include <new>

namespace drusk {

namespace {
// Returns false when the format is null or vsnprintf reports an encoding error. A result that did
// not fit still counts as success, because vsnprintf returns the untruncated length, which is not
// negative; the buffer then holds the cut, terminated text.
bool FormatText(char* buf, size_t size, const char* format, va_list ap) {
    return format && std::vsnprintf(buf, size, format, ap) >= 0;
}

// Each override forwards to the drusk free function of the same name with its arguments unchanged.
// All results come from module globals, so two Engine objects alive at once would read and change
// the same state.
class Engine final : public EngineInterface {
  public:
    // Self is cleared only when it still points at this object. Releasing an older object after
    // DRUSK__GetInterface has registered a newer one leaves the newer registration in place.
    // Nothing touches the object after the delete.
    void Release() override {
        if (Self() == this) SetSelf(nullptr);
        delete this;
    }
    // Empty overrides: calling either has no effect.
    void Reserved1() override {}
    void Reserved2() override {}
    void SetInputPollingPaused(bool paused) override { drusk::SetInputPollingPaused(paused); }
    // A fixed value, not read from any module state.
    float GetVersion() override { return 1.21f; }
    bool SaveScreenshot(const char* path) override { return drusk::SaveScreenshot(path); }
    bool RunLauncher() override { return drusk::RunLauncher(); }
    bool Init() override { return drusk::Init(); }
    void Shutdown() override { drusk::Shutdown(); }
    bool Run() override { return drusk::Run(); }
    // The value is passed by value; what a given id accepts is decided by drusk::SetConfigVar.
    void SetConfigVar(int id, ConfigValue value) override { drusk::SetConfigVar(id, value); }
    ConfigValue GetConfigVar(int id) override { return drusk::GetConfigVar(id); }
    const char* GetLastErrorMessage() override { return drusk::GetLastErrorMessage(); }
    bool Clear(float r, float g, float b, float a) override { return drusk::Clear(r, g, b, a); }
    bool SetRenderTarget(int textureIndex) override { return drusk::SetRenderTarget(textureIndex); }
    int GetTimeMs() override { return drusk::GetTimeMs(); }
    void SetTimeMs(int ms) override { drusk::SetTimeMs(ms); }
    float GetFrameTime() override { return drusk::GetFrameTime(); }
    float GetFps() override { return drusk::GetFps(); }
    bool IsKeyDown(int key) override { return drusk::IsKeyDown(key); }
    bool IsKeyPressedRepeat(int key) override { return drusk::IsKeyPressedRepeat(key); }
    void FlushKeyboard() override { drusk::FlushKeyboard(); }
    int GetChar() override { return drusk::GetChar(); }
    // The buffer, length and capacity pointers are handed on as given; this object keeps no copy
    // of them.
    void SetTextInputBuffer(char* buffer, int* length, int capacity) override {
        drusk::SetTextInputBuffer(buffer, length, capacity);
    }
    bool IsMouseButtonDown(int button) override { return drusk::IsMouseButtonDown(button); }
    bool IsMouseButtonPressed(int button) override { return drusk::IsMouseButtonPressed(button); }
    float GetMouseWheel() override { return drusk::GetMouseWheel(); }
    void SetMousePosition(float x, float y) override { drusk::SetMousePosition(x, y); }
    float GetMouseX() override { return drusk::GetMouseX(); }
    float GetMouseY() override { return drusk::GetMouseY(); }
    float GetMouseDeltaX() override { return drusk::GetMouseDeltaX(); }
    float GetMouseDeltaY() override { return drusk::GetMouseDeltaY(); }
    bool IsInputCodeDown(int code) override { return drusk::IsInputCodeDown(code); }
    float GetInputAxis(int code) override { return drusk::GetInputAxis(code); }
    int GetJoystickX() override { return drusk::GetJoystickX(); }
    int GetJoystickY() override { return drusk::GetJoystickY(); }
    int GetJoystickZ() override { return drusk::GetJoystickZ(); }
    int GetJoystickPov(int index) override { return drusk::GetJoystickPov(index); }
    bool IsJoystickButtonDown(int button) override { return drusk::IsJoystickButtonDown(button); }
    // The name is passed through unchanged; the texture index comes from GetTextureIndex.
    bool CreateRenderTexture(const char* name, int width, int height) override {
        return drusk::CreateRenderTexture(name, width, height);
    }
    bool MakeNormalMap(int textureIndex) override { return drusk::MakeNormalMap(textureIndex); }
    bool LoadTexture(const char* name, const char* path) override { return drusk::LoadTexture(name, path); }
    bool SaveTexture(int textureIndex, const char* path) override { return drusk::SaveTexture(textureIndex, path); }
    void DestroyTexture(int textureIndex) override { drusk::DestroyTexture(textureIndex); }
    int GetTextureIndex(const char* name) override { return drusk::GetTextureIndex(name); }
    void BindTexture(int textureIndex, int stage) override { drusk::BindTexture(textureIndex, stage); }
    void FillScreen(float r, float g, float b, float a) override { drusk::FillScreen(r, g, b, a); }
    void FillRect(const float* xy, float w, float h, const float* rgba) override { drusk::FillRect(xy, w, h, rgba); }
    void DrawRectOutline(const float* xy, float w, float h) override { drusk::DrawRectOutline(xy, w, h); }
    bool DrawCircleFilled(float x, float y, float radius) override { return drusk::DrawCircleFilled(x, y, radius); }
    bool DrawCircleOutline(float x, float y, float radius) override {
        return drusk::DrawCircleOutline(x, y, radius);
    }
    void DrawLine(const float* p0, const float* p1, float width) override { drusk::DrawLine(p0, p1, width); }
    void DrawQuadAlong(const float* p0, const float* p1, const float* offset) override {
        drusk::DrawQuadAlong(p0, p1, offset);
    }
    bool BeginBatch() override { return drusk::BeginBatch(); }
    bool FlushBatch() override { return drusk::FlushBatch(); }
    bool EndBatch() override { return drusk::EndBatch(); }
    bool SubmitVertex(const ScreenVertex* v) override { return drusk::SubmitVertex(v); }
    void SubmitQuadVertices(const ScreenVertex* v) override { drusk::SubmitQuadVertices(v); }
    void SetRotation(float radians) override { drusk::SetRotation(radians); }
    void SetUV(float u0, float v0, float u1, float v1) override { drusk::SetUV(u0, v0, u1, v1); }
    void SetAtlasFrame(int gridSize, int frame) override { drusk::SetAtlasFrame(gridSize, frame); }
    void SetAtlasSubRect(int gridSize, int cellsWide, int cellsHigh, int firstCell) override {
        drusk::SetAtlasSubRect(gridSize, cellsWide, cellsHigh, firstCell);
    }
    void SetUVPoint(int corner, float u, float v) override { drusk::SetUVPoint(corner, u, v); }
    void SetColorV(const float* rgba) override { drusk::SetColorV(rgba); }
    void SetColor(float r, float g, float b, float a) override { drusk::SetColor(r, g, b, a); }
    void SetColorPoint(int corner, float r, float g, float b, float a) override {
        drusk::SetColorPoint(corner, r, g, b, a);
    }
    bool DrawQuad(float x, float y, float w, float h) override { return drusk::DrawQuad(x, y, w, h); }
    void DrawQuadV(const float* xy, float w, float h) override { drusk::DrawQuadV(xy, w, h); }
    bool SubmitVerticesTransformed(const ScreenVertex* v, int count, const float* offset, float* matrix) override {
        return drusk::SubmitVerticesTransformed(v, count, offset, matrix);
    }
    bool SubmitVerticesOffset(const ScreenVertex* v, int count, const float* offset) override {
        return drusk::SubmitVerticesOffset(v, count, offset);
    }
    bool SubmitVerticesOffsetColor(const ScreenVertex* v, int count, const float* offset,
                                   const uint32_t* colour) override {
        return drusk::SubmitVerticesOffsetColor(v, count, offset, colour);
    }
    void SubmitVerticesTransformedColor(const ScreenVertex* v, int count, const float* offset, float* matrix,
                                        const uint32_t* colour) override {
        drusk::SubmitVerticesTransformedColor(v, count, offset, matrix, colour);
    }
    bool DrawQuadPoints(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) override {
        return drusk::DrawQuadPoints(x0, y0, x1, y1, x2, y2, x3, y3);
    }
    void DrawText(float x, float y, const char* text) override { drusk::DrawText(x, y, text); }
    // Formatted text is cut at 511 characters.
    void DrawTextF(float x, float y, const char* format, ...) override {
        char buf[512];
        va_list ap;
        va_start(ap, format);
        bool ok = FormatText(buf, sizeof(buf), format, ap);
        va_end(ap);
        if (ok) drusk::DrawText(x, y, buf);
    }
    bool DrawTextSmall(float x, float y, const char* text) override { return drusk::DrawTextSmall(x, y, text); }
    // Same formatting path as DrawTextF. The bool that drusk::DrawTextSmall returns is dropped
    // here, because this override returns nothing.
    void DrawTextSmallF(float x, float y, const char* format, ...) override {
        char buf[512];
        va_list ap;
        va_start(ap, format);
        bool ok = FormatText(buf, sizeof(buf), format, ap);
        va_end(ap);
        if (ok) drusk::DrawTextSmall(x, y, buf);
    }
    // Measures the text exactly as given. Formatted strings must be built by the caller first,
    // since no format variant exists for this call.
    int MeasureTextSmall(const char* text) override { return drusk::MeasureTextSmall(text); }
};
} // namespace

// Puts every module into its initial state.
void ResetEngineState() {
    // Each call returns one module's globals to their initial values. This runs every time
    // DRUSK__GetInterface succeeds in probing the graphics. A second interface therefore wipes the
    // state the first one was using, even if that first object has not been released.
    ResetConfig();
    ResetLoopState();
    ResetDeviceState();
    ResetTextureState();
    ResetArchiveState();
    ResetDrawState();
    ResetTextState();
    ResetInputState();
    ResetLauncherState();
}

} // namespace drusk

// C linkage and default visibility keep the symbol name unmangled and exported from the shared
// library, so it can be found by that exact name.
extern "C" __attribute__((visibility("default"))) EngineInterface* DRUSK__GetInterface(void) {
    using namespace drusk;
    // On a failed probe nothing is reset or allocated, and any existing self registration stays as
    // it was.
    if (!ProbeGraphics()) return nullptr;
    ResetEngineState();
    // With nothrow new a failed allocation yields null instead of throwing. SetSelf then records
    // null, and the caller gets null, the same as when the probe fails.
    EngineInterface* self = new (std::nothrow) Engine();
    // Registering the new object replaces any earlier one. Because of the check in Release, a
    // later Release of that earlier object will not clear this registration.
    SetSelf(self);
    return self;
}
