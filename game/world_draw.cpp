/*
 * Draws the playing field once per frame. It first stores the world's opacity in g_worldAlpha from
 * the current and requested game states, then runs two steps that change the world. It then paints
 * terrain, dead players, creatures, living players, projectiles and bonuses in that order, each
 * layer over the earlier ones. A black overlay of strength g_screenFade tops the frame when it is
 * positive.
 */
#include "core/game_state.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/status.h"
#include "game/decals.h"
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/directors.h"
#include "game/projectiles.h"
#include "game/game_reset.h"
#include "game/world_draw.h"
#include "game/player.h"
#include "game/terrain.h"
#include "game/weapons.h"

namespace {

bool Settled(int state) {
    return g_gameState == state && g_stateSettled;
}

bool IsOneOf(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (value == v) return true;
    return false;
}

float MenuClockAlpha() {
    return static_cast<float>(g_menuClock) / static_cast<float>(WORLD_FADE_MS);
}

} // namespace

// Opacity starts as the menu clock's share of WORLD_FADE_MS, so 250 ms gives 0.5. It jumps to 1 in
// the listed play, pause, options, controls and quest-end states unless the game has just started.
// The result is clamped to 0..1.
float GAME_ComputeWorldAlpha() {
    float alpha = MenuClockAlpha();
    if (!g_gameJustStarted) {
        const int s = g_gameState, r = g_requestedState;
        if (s == STATE_PLAYING || s == STATE_PERK_SELECT || Settled(STATE_QUEST_COMPLETE) ||
            Settled(STATE_QUEST_FAILED) || Settled(STATE_GAME_OVER) ||
            IsOneOf(r, {STATE_PLAYING, STATE_PERK_SELECT, STATE_PAUSE_MENU, STATE_OPTIONS, STATE_CONTROLS}) ||
            (s == STATE_PAUSE_MENU && r != STATE_MAIN_MENU) || s == STATE_OPTIONS || s == STATE_CONTROLS ||
            IsOneOf(r, {STATE_ALL_QUESTS_DONE, STATE_GAME_OVER, STATE_QUEST_COMPLETE, STATE_QUEST_FAILED}))
            alpha = 1.0f;
    }
    // The world fades out with the pause menu on the way to the main menu.
    if (g_gameState == STATE_PAUSE_MENU && g_requestedState == STATE_MAIN_MENU) alpha = MenuClockAlpha();
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    return alpha;
}

namespace {

// alive picks which players draw. Each index is passed to PLAYER_Draw through g_currentPlayer,
// which is reset to 0 afterwards.
void DrawPlayers(bool alive) {
    for (int i = 0; i < g_config.playerCount && i < MAX_PLAYERS; ++i) {
        if ((g_players[i].actor.health > 0.0f) != alive) continue;
        g_currentPlayer = i;
        PLAYER_Draw();
    }
    g_currentPlayer = 0;
}

} // namespace

void GAME_DrawWorld() {
    g_worldAlpha = GAME_ComputeWorldAlpha();
    // These change the world, so they keep their place before the layers.
    GAME_TakeBackSecretWeapons();
    DECAL_BakeQueued();

    TERRAIN_Draw();
    // Dead players lie under the creatures and living ones above them.
    DrawPlayers(false);
    CREATURE_DrawAll();
    DrawPlayers(true);
    PROJECTILE_DrawAll(g_worldAlpha);
    BONUS_DrawAll();
    if (g_screenFade > 0.0f) g_engine->FillScreen(0.0f, 0.0f, 0.0f, g_screenFade);
}
