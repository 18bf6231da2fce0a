// The frame of a running game: the order in which the simulation advances,
// draws, and hands over to the screens above it.
#include "app/frame.h"

#include <algorithm>

#include "core/console.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "core/snd_sound.h"
#include "formats/game_mode.h"
#include "frontend/hud.h"
#include "frontend/panels.h"
#include "frontend/perk_screen.h"
#include "frontend/states.h"
#include "frontend/tutorial_screen.h"
#include "frontend/widgets.h"
#include "game/bonuses.h"
#include "game/camera.h"
#include "game/creature_ai.h"
#include "game/digest.h"
#include "game/directors.h"
#include "game/effects.h"
#include "game/perk_effects.h"
#include "game/game_reset.h"
#include "game/world_draw.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/quests.h"

namespace {

constexpr int KEY_SPACE = 0x39;
constexpr int KEY_ADD = 0x4e;
constexpr int KEY_F1 = 0x3b;

// Mouse button 0 as it was at the end of the last play frame; while it was down, neither the sign
// nor a key opens perk selection.
bool g_mouseWasDown = false;
// Frame number for the digest; the first frame written is number 0.
int32_t g_playFrames = 0;

bool Paused() {
    return CON_IsOpen() || g_keyInfoShown;
}

// Scales this frame's step while reflex boost runs: 0.3 while the timer is 1 s or more, then
// easing back up, so t = 0.5 gives 0.65 and t = 0 gives 1. g_frameMs follows the scaled step.
void ApplySlowMotion() {
    if (!g_reflexBoostActive) return;
    const float t = g_reflexBoostTimer;
    g_timeScale = t < 1.0f ? 0.3f + 0.7f * (1.0f - t) : 0.3f;
    g_frameDt *= g_timeScale;
    g_frameMs = static_cast<int32_t>(g_frameDt * 1000.0f);
}

void RunDirector() {
    switch (g_config.gameMode) {
    case GAME_MODE_SURVIVAL:
        SURV_UpdateDirector();
        break;
    case GAME_MODE_RUSH:
        RUSH_UpdateSpawner();
        break;
    case GAME_MODE_QUESTS:
        QUEST_UpdateProgress();
        break;
    default:
        break;
    }
}

// Counts down only while positive, so a timer can end up to one frame's step below 0.
void CountDown(float& timer) {
    if (timer > 0.0f) timer -= g_frameDt;
}

void UpdateScoreAndTimers() {
    // The score follows player 0's experience on every frame, paused or not.
    g_currentScore.score = g_players[0].experience;
    if (Paused()) return;
    CountDown(g_weaponPowerUpTimer);
    CountDown(g_energizerTimer);
    // Active follows whether the timer was running before this frame's count, so the frame after
    // the one where it runs out is still scaled once, with t at or below 0.
    const bool wasRunning = g_reflexBoostTimer > 0.0f;
    CountDown(g_reflexBoostTimer);
    g_reflexBoostActive = wasRunning;
    g_currentScore.timeMs += g_frameMs;
    const int32_t weapon = g_players[0].weapon.weaponId;
    // Only weapon ids 0 to 63 are timed; any other id is skipped.
    if (weapon >= 0 && weapon < 64) g_weaponUseMs[weapon] += g_frameMs;
}

bool PlayerDeadAndDone(int i) {
    return g_players[i].actor.health <= 0.0f && g_players[i].actor.lifePhase < 0.0f;
}

// With one player the game ends when player 0 is dead and done; with two or more, when players 0
// and 1 both are. A quest goes to the failed screen, every other mode to game over.
void CheckEndOfGame() {
    if (!PlayerDeadAndDone(0)) return;
    if (g_config.playerCount >= 2 && !PlayerDeadAndDone(1)) return;
    g_gameRunning = false;
    MENU_RequestState(g_config.gameMode == GAME_MODE_QUESTS ? STATE_QUEST_FAILED : STATE_GAME_OVER);
    CON_DropKeyboardInput();
    SFX_MuteGameTunes();
    SFX_PlayTune(tune_varnok);
}

void GrantLevel() {
    if (g_config.gameMode == GAME_MODE_RUSH) return;
    Player& p = g_players[0];
    // Experience must exceed the current level's threshold, and at most one level is granted per
    // frame, so a large gain levels up over several frames.
    if (p.experience <= PLAYER_LevelThreshold(p.level)) return;
    pendingPerkPicks += 1;
    g_config.levelUpsSeen += 1;
    // After 50 level-ups the count starts over and infoTexts is set to 0.
    if (g_config.levelUpsSeen > 50) {
        g_config.levelUpsSeen = 0;
        g_config.infoTexts = 0;
    }
    SFX_PlaySample(sfx_ui_levelUp, 1.0f);
    p.level += 1;
}

void UpdateSignGlow() {
    if (Paused()) return;
    MenuPanel& sign = g_levelUpSign;
    // Glow rises 6 per ms while hovered and falls 2 per ms: at 16 ms a frame it climbs 96 a frame
    // and reaches 1000 in 11 frames.
    sign.glow += sign.hovered ? 6 * g_frameMs : -2 * g_frameMs;
    if (sign.glow < 0) sign.glow = 0;
    if (sign.glow > 1000) sign.glow = 1000;
}

void OpenPerkSelection() {
    // Choices are made again only when flagged stale, so reopening the screen otherwise shows the
    // same choices.
    if (g_perkChoicesStale) {
        PERK_GenerateChoices();
        g_perkChoicesStale = 0;
    }
    MENU_EnterState(STATE_PERK_SELECT);
}

bool AnyPlayerAlive() {
    if (g_players[0].actor.health > 0.0f) return true;
    return g_config.playerCount >= 2 && g_players[1].actor.health > 0.0f;
}

void CheckPerkSelection() {
    // No selection while key info is shown, while the button was down last frame, in Rush mode,
    // with no picks pending, with no player alive, or once it is already requested.
    if (g_keyInfoShown || g_mouseWasDown || g_config.gameMode == GAME_MODE_RUSH || pendingPerkPicks <= 0 ||
        !AnyPlayerAlive() || g_requestedState == STATE_PERK_SELECT)
        return;
    MenuPanel& sign = g_levelUpSign;
    // Keys typed into the open console are the console's.
    if (!CON_IsOpen() && (g_engine->IsInputCodeDown(g_config.levelUpKey) ||
                          g_engine->IsKeyPressedRepeat(KEY_SPACE) || g_engine->IsKeyPressedRepeat(KEY_ADD))) {
        sign.glow = 1000;
        OpenPerkSelection();
        return;
    }
    const float dx = g_cursorX - sign.x, dy = g_cursorY - sign.y;
    // The rectangle spanned by the second and fourth corners of the sign.
    const ScreenVertex& a = sign.body.vertices[1];
    const ScreenVertex& b = sign.body.vertices[3];
    // Strict comparisons put a cursor exactly on an edge outside; min and max make the order of
    // the two corners irrelevant.
    if (dx > std::min(a.x, b.x) && dx < std::max(a.x, b.x) && dy > std::min(a.y, b.y) &&
        dy < std::max(a.y, b.y)) {
        sign.hovered = 1;
        if (UI_Clicked()) OpenPerkSelection();
    } else {
        sign.hovered = 0;
    }
}

void UpdateKeyInfo() {
    if (g_engine->IsKeyPressedRepeat(KEY_F1)) g_keyInfoShown = !g_keyInfoShown;
    // Opening takes 0.5 s at 2 per ms up to 1000, closing 0.25 s at 4 per ms.
    g_keyInfoFade += g_keyInfoShown ? 2 * g_frameMs : -4 * g_frameMs;
    if (g_keyInfoFade < 0) g_keyInfoFade = 0;
    if (g_keyInfoFade > 1000) g_keyInfoFade = 1000;
    if (g_keyInfoFade > 0) {
        const float pos[2] = {g_screenWidth / 2 - 256, g_screenHeight / 2 - 128};
        HUD_DrawKeyInfo(pos, static_cast<float>(g_keyInfoFade) / 1000.0f);
    }
}

} // namespace

// One play frame: the slowed step drives the simulation, world, scoring and level-ups, then the
// real step is restored for the HUD, the state transition and the key info.
void GAME_PlayFrame() {
    const float d0 = g_frameDt;
    ApplySlowMotion();
    // With key info shown the step is zero, so effects and the director see no time pass, and
    // creatures, projectiles and players are not updated at all.
    if (g_keyInfoShown) {
        g_frameDt = 0.0f;
        g_frameMs = 0;
    }
    if (!Paused()) PERK_UpdateTimedEffects();
    FX_UpdateAll();
    // Anxious Loader's new press is followed in every frame, not only in
    // play, so neither a press held since before a reload nor one a screen
    // took before play resumed is a click.
    bool newPress = UI_NewPress();
    if (!g_keyInfoShown) {
        CREATURE_UpdateAll();
        PROJECTILE_UpdateAll();
        // PLAYER_Update reads g_currentPlayer; it is set back to 0 afterwards for the code that
        // follows.
        for (g_currentPlayer = 0; g_currentPlayer < g_config.playerCount; ++g_currentPlayer) {
            g_playerClicked = false;
            if (PLAYER_WantsClick()) {
                // The widgets' click latch is read only while the perk can
                // use a press, so a click stays for the level-up sign
                // otherwise, and one taken here does not open it too.
                UI_Clicked();
                // Only the first player who wants a click in a frame gets the new press; players
                // after it see none.
                g_playerClicked = newPress;
                newPress = false;
            }
            PLAYER_Update();
        }
        g_currentPlayer = 0;
    }
    RunDirector();
    UpdateScoreAndTimers();
    GAME_UpdateCamera();
    GAME_DrawWorld();
    if (g_config.gameMode == GAME_MODE_TUTORIAL) TUT_Update();
    g_engine->SetColor(1, 1, 1, 1);
    CheckEndOfGame();
    GrantLevel();
    UpdateSignGlow();
    CheckPerkSelection();
    g_mouseWasDown = g_engine->IsMouseButtonDown(0);
    BONUS_Update();

    // Restored to the unscaled step so the HUD, the state transition and the key info fade run at
    // real speed while play is slowed or frozen.
    g_frameDt = d0;
    g_frameMs = static_cast<int32_t>(d0 * 1000.0f);
    PERK_DrawLevelUpPrompt();
    HUD_DrawPlayerOverlays();
    HUD_Draw();
    MENU_UpdateStateTransition();
    UpdateKeyInfo();
    GAME_WriteDigestFrame();
}

void GAME_WriteDigestFrame() {
    DIGEST_WriteFrame(g_playFrames++);
}
