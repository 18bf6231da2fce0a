// The main frame callback: clocks, console, screenshots, cursor, dispatch
// to the current state's frame, sound, global keys and dated greetings.
#include "app/frame.h"

#include "app/startup.h"
#include "app/typo_frame.h"
#include "core/console.h"
#include "core/core_vars.h"
#include "core/globals.h"
#include "core/mods.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_sound.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "frontend/end_screens.h"
#include "frontend/panels.h"
#include "frontend/perk_screen.h"
#include "frontend/quest_results.h"
#include "frontend/states.h"
#include "frontend/ui_elements.h"
#include "frontend/widgets.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/quests.h"
#include "game/world_draw.h"
#include "game/terrain.h"
#include "platform/plat_audio.h"

#include <cmath>
#include <cstdio>

namespace {
struct GreetingState {
    int roll = -1;
    bool birthdayDismissed = false;
    bool holidaysDismissed = false;
    bool snowInitialised = false;
    float snow[640] = {};
};
GreetingState g_greet;

bool ShowFps() {
    return cv_showFPS && cv_showFPS->number != 0.0f;
}

bool KeyPressed(int key) {
    return g_engine->IsKeyPressedRepeat(key);
}

void TakeScreenshot() {
    char name[64];
    for (;;) {
        int n = g_screenshotCounter++;
        if (n < 10)
            std::snprintf(name, sizeof(name), "shot_00%d.bmp", n);
        else if (n < 100)
            std::snprintf(name, sizeof(name), "shot_0%d.bmp", n);
        else
            std::snprintf(name, sizeof(name), "shot_%d.bmp", n);
        FILE* f = std::fopen(name, "rb");
        if (!f) break;
        std::fclose(f);
        if (g_screenshotCounter < 0) return; // every number taken
    }
    g_engine->SaveScreenshot(name);
}

// In play with "Mouse relative" aiming the cursor is a stick that the aim
// pulls back to its centre, so only the pointer's motion may move it.
bool CursorIsAnAimStick() {
    if (g_gameState != STATE_PLAYING) return false;
    for (int i = 0; i < g_config.playerCount && i < MAX_PLAYERS; ++i)
        if (g_config.aimMethod[i] == AIM_MOUSE_RELATIVE) return true;
    return false;
}

void UpdateCursor() {
    float dx = g_engine->GetMouseDeltaX(), dy = g_engine->GetMouseDeltaY();
    if (dx != 0.0f && dy != 0.0f) {
        g_mouseMoved = true;
        g_uiMouseHoverBlocked = false;
        g_padCursor = false;
    } else {
        g_mouseMoved = false;
    }
    float a = g_engine->GetInputAxis(INPUT_CODE_JOY_Z);
    float b = g_engine->GetInputAxis(INPUT_CODE_JOY_RZ);
    if (std::sqrt(a * a + b * b) > 0.2f) g_padCursor = true;
    float s = g_config.mouseSensitivity;
    bool mouseMoves = true;
    if (g_gameState == STATE_PLAYING) {
        g_padCursor = false;
    } else if (g_padCursor) {
        mouseMoves = false;
        if (!CON_IsOpen()) {
            g_cursorX += a * s * g_frameDt * 540.0f;
            g_cursorY += b * s * g_frameDt * 540.0f;
        }
    }
    if (mouseMoves && g_engine->GetConfigVar(ECFG_ABSOLUTE_POINTER).x.b && !CursorIsAnAimStick()) {
        // A pointer that reports positions puts the cursor under itself
        // whenever it moves, whatever the sensitivity; until then the cursor
        // stays where it was put.
        if (dx != 0.0f || dy != 0.0f) {
            g_cursorX = g_engine->GetMouseX();
            g_cursorY = g_engine->GetMouseY();
        }
    } else if (mouseMoves) {
        g_cursorX += dx * s * 2.0f;
        g_cursorY += dy * s * 2.0f;
    }
    float maxX = static_cast<float>(g_config.screenWidth - 1),
          maxY = static_cast<float>(g_config.screenHeight - 1);
    if (g_cursorX < 0) g_cursorX = 0;
    if (g_cursorX > maxX) g_cursorX = maxX;
    if (g_cursorY < 0) g_cursorY = 0;
    if (g_cursorY > maxY) g_cursorY = maxY;
}

void DrawSnow() {
    if (!g_greet.snowInitialised) {
        for (float& p : g_greet.snow)
            p = static_cast<float>(CRT_Rand() % 128);
        g_greet.snowInitialised = true;
    }
    for (float& p : g_greet.snow) {
        p += 8.0f * g_frameDt;
        if (p > 128.0f) p = -32.0f;
    }
    int n = static_cast<int>(g_screenWidth / 6);
    if (n > 639) n = 639;
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.8f));
    for (int i = 0; i < n; ++i) {
        float y = g_greet.snow[i];
        float x = 6.0f * i + 14.0f * std::sin(2.0f * 3.14159265f * y / 128.0f);
        float alpha = y <= 90.0f ? 1.0f : 1.0f - (y - 90.0f) / 38.0f;
        alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
        g_engine->SetColor(1, 1, 1, alpha);
        g_engine->DrawText(x, y, ".");
    }
}

void DatedGreetings() {
    if (g_greet.roll == -1) g_greet.roll = CRT_Rand() % 32;
    int month = g_localTime.month, day = g_localTime.day;
    if (month == 3 && day == 3 && g_gameState == STATE_EXTRAS && !g_gameRunning && g_greet.roll == 3) {
        g_engine->SetColor(0.2f, 1.0f, 0.6f, 1.0f);
        g_engine->DrawTextSmall(static_cast<float>(16 + CRT_Rand() % 64), 5, "Orbes Volantes Exstare");
        g_greet.roll = -1;
    }
    bool birthday = (month == 9 && day == 12) || (month == 11 && day == 8) || (month == 12 && day == 18);
    if (birthday && !g_gameRunning && !g_greet.birthdayDismissed) {
        const char* text = "What a Nice Day For a Birth Day!";
        float m = static_cast<float>(g_engine->MeasureTextSmall(text));
        float sn = std::sin(g_uiClockMs * 0.00031415926f);
        float x = (g_screenWidth - m - 9) * sn * sn;
        float pos[2] = {x, 4};
        float fill[4] = {0, 0, 0, 0.5f};
        g_engine->FillRect(pos, m + 8, 16, fill);
        g_engine->SetColor(0.1f, 0.4f, 0.7f, 0.9f);
        g_engine->DrawRectOutline(pos, m + 8, 16);
        g_engine->SetColor(0.2f, 0.6f, 1.0f, 1.0f);
        g_engine->DrawTextSmall(x + 6, 5, text);
        if (g_engine->IsMouseButtonDown(0) && g_cursorY < 32) g_greet.birthdayDismissed = true;
    }
    if (month == 12 && day >= 24 && !g_gameRunning && !g_greet.holidaysDismissed) {
        g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(1.0f));
        g_engine->SetColor(1.0f, 0.2f, 0.2f, 1.0f);
        g_engine->DrawText(g_screenWidth / 2 - 120, 16, "Happy holidays!");
        g_engine->SetColor(1, 1, 1, 0.8f);
        if (g_cursorY < 128) {
            g_engine->DrawTextSmall(g_cursorX + 42, g_cursorY, "They're snow flakes!");
            if (g_engine->IsMouseButtonDown(0)) g_greet.holidaysDismissed = true;
        }
        DrawSnow();
    }
}
} // namespace

void GAME_ResetFrame() {
    g_greet = GreetingState();
}

void GAME_DrawFrameCounter() {
    if (!ShowFps()) return;
    g_engine->SetColor(1, 1, 1, 0.6f);
    g_engine->DrawTextSmallF(g_screenWidth - 45, g_screenHeight - 24, "%d",
                             static_cast<int>(g_engine->GetFps()));
}

// The frame of a state whose screen is drawn by the menu panels: the black
// fade over what lies behind the panels, then the transition driver.
void GAME_DefaultStateFrame() {
    // Menus float over the world of a game in progress, else over bare ground.
    if (g_gameRunning || g_gameState == STATE_PAUSE_MENU)
        GAME_DrawWorld();
    else
        TERRAIN_Draw();
    g_engine->FillScreen(0, 0, 0, g_screenFade);
    MENU_UpdateStateTransition();
    PERK_DrawLevelUpPrompt();
    UI_DrawMenuCursor();
}

bool GAME_Frame() {
    plat::AudioNullPass(g_engine->GetFrameTime());
    if (g_questsCompleted < 40) g_config.hardcore = 0;
    if (!g_suspended && g_engine->GetConfigVar(ECFG_RENDER_TARGETS_LOST).x.b) {
        GAME_RebuildGround();
        g_engine->SetConfigVar(ECFG_RENDER_TARGETS_LOST, CV_Bool(false));
    }
    if (g_suspended) {
        GAME_OnRestore();
        return true;
    }
    CON_RunMainThreadQueue();
    g_uiClockMs += g_frameMs;
    if (KeyPressed(KEY_GRAVE)) CON_SetOpen(g_console, !CON_IsOpen());
    CON_Update(g_console);
    if (KeyPressed(KEY_F12)) TakeScreenshot();

    g_frameDt = g_engine->GetFrameTime();
    bool playing = g_gameRunning && g_gameState == STATE_PLAYING;
    bool consoleOpen = CON_IsOpen();
    if (!consoleOpen && playing) g_status.playTimeMs += static_cast<uint32_t>(g_frameDt * 1000.0f);
    if (playing && GAME_ReflexBoostedOwned()) g_frameDt *= 0.9f;
    g_timeSeconds += g_frameDt;
    g_unpausedDt = g_frameDt;
    g_frameMs = static_cast<int32_t>(g_frameDt * 1000.0f);
    if (!consoleOpen && playing && g_config.gameMode != GAME_MODE_TUTORIAL)
        g_totalPlayMs += static_cast<uint32_t>(g_frameMs);
    g_screenFade += g_fadeToBlack ? 10.0f * g_frameDt : -2.0f * g_frameDt;
    if (g_screenFade < 0) g_screenFade = 0;
    if (g_screenFade > 1) g_screenFade = 1;
    if (consoleOpen) g_frameDt = 0.0f;

    UpdateCursor();

    // Only the play frame can lose the window mid-frame.
    if (GAME_DispatchStateFrame() && g_suspended) return true;

    g_engine->SetUV(0, 0, 2, 1);
    g_engine->SetColor(1, 1, 1, 0.6f);
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.45f));
    GAME_DrawFrameCounter();
    g_engine->SetColor(1, 1, 1, 0.6f);
    CON_Draw(g_console);
    // A draw whose number nobody uses: it moves the random sequence on once a
    // frame, and every replay and recorded game relies on that, so it stays.
    CRT_Rand();
    SFX_Update();

    if (KeyPressed(KEY_ESCAPE) && g_gameRunning &&
        (g_gameState == STATE_PLAYING || g_gameState == STATE_TYPO_PLAYING))
        MENU_RequestState(STATE_PAUSE_MENU);
    DatedGreetings();

    if (g_requestedState == STATE_QUIT) {
        int last = MENU_LastPanelStart();
        float f = last == 0 ? 1.0f : 1.0f - static_cast<float>(g_menuClock) / static_cast<float>(last);
        if (g_previousState == STATE_MOD_RUNNING) f = 1.0f - f;
        f = f < 0 ? 0 : (f > 1 ? 1 : f);
        g_engine->FillScreen(0, 0, 0, f);
    }
    if (g_engine->IsKeyDown(KEY_LMENU) && g_engine->IsKeyDown(KEY_Q)) g_quitRequested = true;
    if (g_quitRequested) {
        CFG_Save(false);
        return false;
    }
    return true;
}

namespace {
// The mod state's frame, and every state's while a mod runs: the mod, then
// the transition driver, then the cursor when the mod wants it or the state
// is still changing.
void ModStateFrame() {
    bool ran = VMOD_RunFrame();
    MENU_UpdateStateTransition();
    if (!ran) return;
    bool transition = g_gameState == STATE_MOD_RUNNING && !g_stateSettled;
    if (transition || VMOD_ShowsGameCursor()) UI_DrawMenuCursor();
}

struct StateFrame {
    int state;
    StateFrameFn frame;
};

// The states with a frame of their own; every other state's screen is drawn
// by the menu panels (GAME_DefaultStateFrame).
constexpr StateFrame kStateFrames[] = {
    {STATE_PLAYING, &GAME_PlayFrame},
    {STATE_PERK_SELECT, &PERK_SelectScreenFrame},
    {STATE_TYPO_PLAYING, &TYPO_Frame},
    {STATE_GAME_OVER, &GAME_GameOverFrame},
    {STATE_QUEST_FAILED, &GAME_QuestFailedFrame},
    {STATE_MOD_RUNNING, &ModStateFrame},
    {STATE_QUEST_COMPLETE, &GAME_QuestResultsFrame},
    {STATE_ALL_QUESTS_DONE, &GAME_AllQuestsDoneFrame},
};

StateFrameFn FrameOf(int state) {
    for (const StateFrame& s : kStateFrames)
        if (s.state == state) return s.frame;
    return &GAME_DefaultStateFrame;
}
} // namespace

bool GAME_DispatchStateFrame() {
    UI_FollowPress(); // in every state, before its frame reads the press
    int state = g_modRunning ? static_cast<int>(STATE_MOD_RUNNING) : g_gameState;
    FrameOf(state)();
    return state == STATE_PLAYING;
}

void GAME_RebuildGround() {
    // A quest in progress gets its own terrain back; anything else a new one.
    int quest = QUEST_Index(g_questTier, g_questNumber);
    TerrainSet set;
    if (g_gameRunning && g_config.gameMode == GAME_MODE_QUESTS && TERRAIN_QuestSet(quest, &set))
        TERRAIN_RenderLayers(&set);
    else
        TERRAIN_Generate();
}

bool GAME_ReflexBoostedOwned() {
    return PERK_GetCount(PERK_REFLEX_BOOSTED) > 0;
}
