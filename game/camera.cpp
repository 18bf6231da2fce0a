#include "game/camera.h"

#include <algorithm>

#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "game/player.h"

float g_shakeTimer = 0.0f;
int32_t g_shakeCount = 0;
float g_shakeOffsetX = 0.0f;
float g_shakeOffsetY = 0.0f;

namespace {

// One offset of a shake step: its magnitude shrinks with the steps left, and
// a third draw picks the sign.
float ShakeOffset(int32_t count) {
    int magnitude = CRT_Rand() % (60 * count / 20);
    magnitude += CRT_Rand() % 10;
    return static_cast<float>((CRT_Rand() & 1) ? magnitude : -magnitude);
}

void UpdateShake() {
    if (g_shakeTimer <= 0.0f) {
        g_shakeOffsetX = g_shakeOffsetY = 0.0f;
        return;
    }
    g_shakeTimer -= 3.0f * g_frameDt;
    if (g_shakeTimer >= 0.0f) return;
    --g_shakeCount;
    if (g_shakeCount > 0) {
        g_shakeTimer = g_reflexBoostActive ? 0.06f : 0.1f;
        g_shakeOffsetX = ShakeOffset(g_shakeCount);
        g_shakeOffsetY = ShakeOffset(g_shakeCount);
    } else {
        // The last offsets stay for this frame; the next one clears them.
        g_shakeTimer = 0.0f;
    }
}

bool Alive(int i) {
    return g_players[i].actor.health > 0.0f;
}

} // namespace

void GAME_UpdateCamera() {
    UpdateShake();

    const int w = g_config.screenWidth, h = g_config.screenHeight;
    const float halfW = static_cast<float>(w / 2), halfH = static_cast<float>(h / 2);
    if (g_config.playerCount >= 2) {
        const float* p0 = g_players[0].actor.pos;
        const float* p1 = g_players[1].actor.pos;
        if (Alive(0) && Alive(1)) {
            g_cameraX = halfW - (p0[0] + p1[0]) * 0.5f;
            g_cameraY = halfH - (p0[1] + p1[1]) * 0.5f;
        } else if (Alive(0) || Alive(1)) {
            const float* p = Alive(0) ? p0 : p1;
            g_cameraX = halfW - p[0];
            g_cameraY = halfH - p[1];
        }
        // Both dead: the view stays where it was.
    } else {
        const int i = g_currentPlayer >= 0 && g_currentPlayer < MAX_PLAYERS ? g_currentPlayer : 0;
        g_cameraX = halfW - g_players[i].actor.pos[0];
        g_cameraY = halfH - g_players[i].actor.pos[1];
    }

    g_cameraX += g_shakeOffsetX;
    g_cameraY += g_shakeOffsetY;

    // Never show past the world's edge; on a screen wider than the world the
    // far edge wins.
    g_cameraX = std::min(g_cameraX, -1.0f);
    g_cameraY = std::min(g_cameraY, -1.0f);
    g_cameraX = std::max(g_cameraX, static_cast<float>(w - g_worldWidth));
    g_cameraY = std::max(g_cameraY, static_cast<float>(h - g_worldHeight));
}

void CAMERA_Reset() {
    g_cameraX = g_cameraY = 0.0f;
    g_shakeTimer = 0.0f;
    g_shakeCount = 0;
    g_shakeOffsetX = g_shakeOffsetY = 0.0f;
}
