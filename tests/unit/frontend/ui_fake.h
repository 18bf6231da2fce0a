// The scripted engine of the console tests, extended for the front end:
// mouse buttons, input codes, the wheel, named textures, loads and the
// vertex batches that panels submit.
#pragma once
#include <gtest/gtest.h>

#include "core/console.h"
#include "core/globals.h"
#include "core/settings.h"
#include "frontend/panels.h"
#include "frontend/widgets.h"
#include "game/player.h"
#include "unit/core/fake_engine.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Records all that the front end asks of the engine. Tests fill its input sets and read the
// recorded vectors, which ClearFrame empties between frames.
struct UiFakeEngine : FakeEngine {
    // One vertex batch with the texture bound when it was sent; the matrix stays identity and the
    // colour 0 unless the call gave them.
    struct Submit {
        int texture;
        float offset[2];
        bool rotated;
        float matrix[4];
        bool coloured;
        uint32_t colour;
        std::vector<ScreenVertex> vertices;
    };
    struct Quad {
        int texture;
        float x, y, w, h;
        float rgba[4];
    };
    std::set<int> mouseDown;
    std::set<int> codesDown;
    float wheel = 0;
    std::map<int, float> axes;           // input axis values other than 0
    std::map<std::string, int> textures; // names that exist
    std::set<std::string> missing;       // loads that fail
    std::vector<std::string> loads;
    std::map<std::string, int> widths; // text widths other than 6 px per character
    std::vector<Submit> submits;
    std::vector<Quad> quads;
    std::vector<float> rotations;
    // Texture last passed to BindTexture; DrawQuad and Record tag their entries with it.
    int bound = -1;
    char* inputBuffer = nullptr;
    int* inputLength = nullptr;
    int inputCapacity = 0;

    bool IsMouseButtonDown(int b) override { return mouseDown.count(b) > 0; }
    bool IsInputCodeDown(int code) override { return codesDown.count(code) > 0; }
    float GetMouseWheel() override { return wheel; }
    float GetInputAxis(int code) override {
        auto it = axes.find(code);
        return it == axes.end() ? 0.0f : it->second;
    }
    // Each load is logged as name <- path. A path in missing fails; otherwise a new name gets 100
    // plus the number of names already known (first 100, then 101), and a name loaded again keeps
    // its index.
    bool LoadTexture(const char* name, const char* path) override {
        loads.push_back(std::string(name) + " <- " + path);
        if (missing.count(path)) return false;
        if (!textures.count(name)) {
            int index = static_cast<int>(textures.size()) + 100;
            textures[name] = index;
        }
        return true;
    }
    int GetTextureIndex(const char* name) override {
        auto it = textures.find(name);
        return it == textures.end() ? -1 : it->second;
    }
    void BindTexture(int t, int) override { bound = t; }
    void SetRotation(float r) override { rotations.push_back(r); }
    bool DrawQuad(float x, float y, float w, float h) override {
        // Takes the base engine's current colour at the moment of drawing.
        quads.push_back({bound, x, y, w, h, {color[0], color[1], color[2], color[3]}});
        return true;
    }
    void SetTextInputBuffer(char* b, int* length, int capacity) override {
        inputBuffer = b;
        inputLength = length;
        inputCapacity = capacity;
    }
    // What the engine's text input does with typed characters: appended to
    // the buffer handed over last, within its capacity.
    void TypeIntoBuffer(const std::string& text) {
        // Stops one byte short of capacity so the terminating zero fits; without a buffer and
        // length nothing is written.
        for (char c : text)
            if (inputBuffer && inputLength && *inputLength < inputCapacity - 1) {
                inputBuffer[(*inputLength)++] = c;
                inputBuffer[*inputLength] = 0;
            }
    }
    int MeasureTextSmall(const char* text) override {
        auto it = widths.find(text);
        return it != widths.end() ? it->second : FakeEngine::MeasureTextSmall(text);
    }
    void Record(const ScreenVertex* v, int n, const float* off, const float* m, const uint32_t* c) {
        // The vertices are copied into the record, so the caller's array can change after the call
        // without touching it.
        Submit s{bound, {off[0], off[1]}, m != nullptr, {1, 0, 0, 1}, c != nullptr, c ? *c : 0, {v, v + n}};
        if (m)
            for (int i = 0; i < 4; ++i)
                s.matrix[i] = m[i];
        submits.push_back(s);
    }
    bool SubmitVerticesTransformed(const ScreenVertex* v, int n, const float* off, float* m) override {
        Record(v, n, off, m, nullptr);
        return true;
    }
    bool SubmitVerticesOffset(const ScreenVertex* v, int n, const float* off) override {
        Record(v, n, off, nullptr, nullptr);
        return true;
    }
    bool SubmitVerticesOffsetColor(const ScreenVertex* v, int n, const float* off,
                                   const uint32_t* c) override {
        Record(v, n, off, nullptr, c);
        return true;
    }
    void SubmitVerticesTransformedColor(const ScreenVertex* v, int n, const float* off, float* m,
                                        const uint32_t* c) override {
        Record(v, n, off, m, c);
    }
    // Quads drawn with one texture.
    std::vector<Quad> QuadsOf(int texture) const {
        std::vector<Quad> out;
        for (const Quad& q : quads)
            if (q.texture == texture) out.push_back(q);
        return out;
    }
    // Clears this fake's per-frame records and the base's texts, rects and config log; loads,
    // textures and input sets persist.
    void ClearFrame() {
        texts.clear();
        rects.clear();
        quads.clear();
        submits.clear();
        rotations.clear();
        configLog.clear();
    }
};

// Fixture that installs the fake as g_engine for each test; TearDown clears the pointer so nothing
// reaches the fake once it is gone.
class UiTest : public ::testing::Test {
  protected:
    UiFakeEngine engine;
    void SetUp() override {
        g_engine = &engine;
        UI_ResetWidgets();
        CON_SetOpen(g_console, false);
        g_uiClockMs = 0;
        g_frameMs = 16;
        // The cursor starts far off screen, so no widget hovers until a test places it.
        g_cursorX = g_cursorY = -1000;
        g_uiMouseHoverBlocked = false;
        for (Player& p : g_players)
            p.bindings[4] = 0;
    }
    void TearDown() override { g_engine = nullptr; }
    // The next frame: a new stamp for the focus ring.
    void NextFrame() {
        // Steps the UI clock by one frame before clearing, so focus code sees a new frame.
        g_uiClockMs += g_frameMs;
        engine.ClearFrame();
    }
    void CursorAt(float x, float y) {
        g_cursorX = x;
        g_cursorY = y;
    }
};
