// Shared set-up of the extras, credits and puzzle screen tests: no menu
// panels (every panel origin is 0, 0), a clean state machine, and clicks.
#pragma once
#include "frontend/panels.h"
#include "frontend/states.h"
#include "unit/frontend/ui_fake.h"

#include <functional>

class ExtrasTest : public UiTest {
  protected:
    MenuPanel* saved[PANEL_SLOT_COUNT];
    void SetUp() override {
        UiTest::SetUp();
        for (int i = 0; i < PANEL_SLOT_COUNT; ++i) {
            saved[i] = g_menuPanels[i];
            g_menuPanels[i] = nullptr;
        }
        MENU_ResetStateMachine();
        g_requestedState = -1;
        g_config.screenWidth = 800;
    }
    void TearDown() override {
        for (int i = 0; i < PANEL_SLOT_COUNT; ++i)
            g_menuPanels[i] = saved[i];
        UiTest::TearDown();
    }
    // One frame with the mouse pressed at (x, y), then the release.
    void ClickAt(float x, float y, const std::function<void()>& frame) {
        NextFrame();
        CursorAt(x, y);
        engine.mouseDown.insert(0);
        frame();
        engine.mouseDown.clear();
        UI_Clicked();
    }
    // A small-font text drawn this frame, or null.
    const FakeEngine::Text* Text(const std::string& s) const { return engine.FindText(s); }
};
