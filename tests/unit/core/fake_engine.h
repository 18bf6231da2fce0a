// A scripted engine for console tests: typed characters and key presses are
// queued by the test, drawing and configuration calls are recorded.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/drusk.h"

// Answers every EngineInterface call with a fixed value, except text input, key state, config
// variables and text and rectangle drawing, which it scripts or records so a test can assert on
// them afterwards.
struct FakeEngine : EngineInterface {
    // One recorded text call: whether the small font was used, the position, the final formatted
    // string, and the current color as it was at the moment of the call.
    struct Text {
        bool small;
        float x, y;
        std::string text;
        float rgba[4];
    };
    // One FillRect call; its color is the rgba passed to that call, not the current color set by
    // SetColor.
    struct Rect {
        float x, y, w, h;
        float rgba[4];
    };

    // Characters GetChar hands out, front first; Type fills it.
    std::deque<int> chars;
    // Keys IsKeyDown reports as down; unlike pressed, no query ever clears them.
    std::set<int> pressed; // answered once by IsKeyPressedRepeat, then cleared
    std::set<int> held;
    // Every key IsKeyPressedRepeat was asked about, in call order, whether or not it answered
    // true.
    std::vector<int> pressQueries;
    int flushes = 0;
    // Current config values. GetConfigVar on an id never set inserts a value-initialized
    // ConfigValue through operator[] and returns it.
    std::map<int, ConfigValue> config;
    // Every SetConfigVar call in order, repeats included, so tests can check the order of writes
    // and not only the final values.
    std::vector<std::pair<int, ConfigValue>> configLog;
    std::vector<Text> texts;
    std::vector<Rect> rects;
    // The draw color, white until a SetColor call; Record stamps it onto each Text.
    float color[4] = {1, 1, 1, 1};

    // Each byte goes through unsigned char, so characters above 127 queue as 128 to 255 rather
    // than as negative ints.
    void Type(const std::string& s) {
        for (unsigned char c : s)
            chars.push_back(c);
    }
    // Returns the first recorded text equal to s, or nullptr; the pointer is only good until texts
    // grows again.
    const Text* FindText(const std::string& s) const {
        for (const Text& t : texts)
            if (t.text == s) return &t;
        return nullptr;
    }

    void Release() override {}
    void Reserved1() override {}
    void Reserved2() override {}
    void SetInputPollingPaused(bool) override {}
    float GetVersion() override { return 0; }
    bool SaveScreenshot(const char*) override { return false; }
    bool RunLauncher() override { return false; }
    bool Init() override { return false; }
    void Shutdown() override {}
    bool Run() override { return false; }
    void SetConfigVar(int id, ConfigValue v) override {
        config[id] = v;
        configLog.push_back({id, v});
    }
    ConfigValue GetConfigVar(int id) override { return config[id]; }
    const char* GetLastErrorMessage() override { return ""; }
    bool Clear(float, float, float, float) override { return true; }
    bool SetRenderTarget(int) override { return true; }
    int GetTimeMs() override { return 0; }
    void SetTimeMs(int) override {}
    float GetFrameTime() override { return 0; }
    float GetFps() override { return 0; }
    bool IsKeyDown(int key) override { return held.count(key) > 0; }
    // erase returns how many entries it removed, so a key in pressed answers true once and false
    // on every later query until the test adds it again.
    bool IsKeyPressedRepeat(int key) override {
        pressQueries.push_back(key);
        return pressed.erase(key) > 0;
    }
    void FlushKeyboard() override { flushes++; }
    int GetChar() override {
        // 0 stands for no character waiting, so an empty queue ends the caller's read loop.
        if (chars.empty()) return 0;
        int c = chars.front();
        chars.pop_front();
        return c;
    }
    void SetTextInputBuffer(char*, int*, int) override {}
    bool IsMouseButtonDown(int) override { return false; }
    bool IsMouseButtonPressed(int) override { return false; }
    float GetMouseWheel() override { return 0; }
    void SetMousePosition(float, float) override {}
    float GetMouseX() override { return 0; }
    float GetMouseY() override { return 0; }
    float GetMouseDeltaX() override { return 0; }
    float GetMouseDeltaY() override { return 0; }
    bool IsInputCodeDown(int) override { return false; }
    float GetInputAxis(int) override { return 0; }
    int GetJoystickX() override { return 0; }
    int GetJoystickY() override { return 0; }
    int GetJoystickZ() override { return 0; }
    int GetJoystickPov(int) override { return 0; }
    bool IsJoystickButtonDown(int) override { return false; }
    bool CreateRenderTexture(const char*, int, int) override { return false; }
    bool MakeNormalMap(int) override { return false; }
    bool LoadTexture(const char*, const char*) override { return false; }
    bool SaveTexture(int, const char*) override { return false; }
    void DestroyTexture(int) override {}
    int GetTextureIndex(const char*) override { return -1; }
    void BindTexture(int, int) override {}
    void FillScreen(float, float, float, float) override {}
    void FillRect(const float* xy, float w, float h, const float* rgba) override {
        rects.push_back({xy[0], xy[1], w, h, {rgba[0], rgba[1], rgba[2], rgba[3]}});
    }
    void DrawRectOutline(const float*, float, float) override {}
    bool DrawCircleFilled(float, float, float) override { return true; }
    bool DrawCircleOutline(float, float, float) override { return true; }
    void DrawLine(const float*, const float*, float) override {}
    void DrawQuadAlong(const float*, const float*, const float*) override {}
    bool BeginBatch() override { return true; }
    bool FlushBatch() override { return true; }
    bool EndBatch() override { return true; }
    bool SubmitVertex(const ScreenVertex*) override { return true; }
    void SubmitQuadVertices(const ScreenVertex*) override {}
    void SetRotation(float) override {}
    void SetUV(float, float, float, float) override {}
    void SetAtlasFrame(int, int) override {}
    void SetAtlasSubRect(int, int, int, int) override {}
    void SetUVPoint(int, float, float) override {}
    // Forwards to SetColor so both color entry points change the same state.
    void SetColorV(const float* rgba) override { SetColor(rgba[0], rgba[1], rgba[2], rgba[3]); }
    void SetColor(float r, float g, float b, float a) override {
        color[0] = r;
        color[1] = g;
        color[2] = b;
        color[3] = a;
    }
    void SetColorPoint(int, float, float, float, float) override {}
    bool DrawQuad(float, float, float, float) override { return true; }
    void DrawQuadV(const float*, float, float) override {}
    bool SubmitVerticesTransformed(const ScreenVertex*, int, const float*, float*) override { return true; }
    bool SubmitVerticesOffset(const ScreenVertex*, int, const float*) override { return true; }
    bool SubmitVerticesOffsetColor(const ScreenVertex*, int, const float*, const uint32_t*) override {
        return true;
    }
    void SubmitVerticesTransformedColor(const ScreenVertex*, int, const float*, float*,
                                        const uint32_t*) override {}
    bool DrawQuadPoints(float, float, float, float, float, float, float, float) override { return true; }
    // The string is copied into the record and the four color floats are copied by value, so later
    // SetColor calls never change texts already recorded.
    void Record(bool small, float x, float y, const char* text) {
        texts.push_back({small, x, y, text, {color[0], color[1], color[2], color[3]}});
    }
    void RecordF(bool small, float x, float y, const char* format, va_list ap) {
        char buf[1024];
        // vsnprintf writes at most 1023 characters plus the terminator, so longer formatted output
        // is recorded cut short.
        vsnprintf(buf, sizeof buf, format, ap);
        Record(small, x, y, buf);
    }
    void DrawText(float x, float y, const char* text) override { Record(false, x, y, text); }
    void DrawTextF(float x, float y, const char* format, ...) override {
        va_list ap;
        va_start(ap, format);
        RecordF(false, x, y, format, ap);
        va_end(ap);
    }
    bool DrawTextSmall(float x, float y, const char* text) override {
        Record(true, x, y, text);
        return true;
    }
    void DrawTextSmallF(float x, float y, const char* format, ...) override {
        va_list ap;
        va_start(ap, format);
        RecordF(true, x, y, format, ap);
        va_end(ap);
    }
    // Six pixels per character.
    int MeasureTextSmall(const char* text) override { return 6 * static_cast<int>(strlen(text)); }
};
