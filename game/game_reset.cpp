#include <cstdio>
#include <cstring>

#include "core/globals.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "formats/game_mode.h"
#include "game/bonus_types.h"
#include "game/camera.h"
#include "game/creature.h"
#include "game/decals.h"
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/directors.h"
#include "game/effects.h"
#include "game/hud_data.h"
#include "game/particles.h"
#include "game/tutorial_stages.h"
#include "game/typo.h"
#include "game/perk_effects.h"
#include "game/projectiles.h"
#include "game/quests.h"
#include "game/perks.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "game/terrain.h"
#include "game/weapons.h"

float g_timeScale = 1.0f;
bool g_keyInfoShown = false;
int32_t g_keyInfoFade = 0;
float g_worldAlpha = 1.0f;
bool g_hidePlayers = false;

char* GAME_GetModeName() {
    static char name[68];
    const char* text = "Unknown";
    switch (g_config.gameMode) {
    case GAME_MODE_SURVIVAL:
        text = "Survival";
        break;
    case GAME_MODE_RUSH:
        text = "Rush";
        break;
    case GAME_MODE_QUESTS:
        text = "Quests";
        break;
    case GAME_MODE_TYPO:
        text = "Raz'u'Deduzez";
        break;
    default:
        break; // the tutorial has no name of its own
    }
    std::snprintf(name, sizeof name, "%s", text);
    return name;
}

void GAME_ClearCurrentScore() {
    ScoreRecord& s = g_currentScore;
    s.timeMs = 0;
    s.score = 0;
    s.gameMode = 0;
    s.questTier = 0;
    s.questNumber = 0;
    s.weaponId = 0;
    s.shots = 0;
    s.hits = 0;
    s.frags = 0;
    s.day = 0;
    s.isoWeek = 0;
    s.month = 0;
    s.year = 0;
    s.flags = 0;
    s.hardcoreMark = 0;
    const int r = CRT_Rand();
    s.randomId = r & 0xFEE050F;
}

void GAME_Reset() {
    // The HUD's bonus panels and the per-game values of the other parts.
    // Their record tables (bonuses, shots, rockets, sprite effects) empty here
    // too, earlier than they might: nothing before the players are reset adds
    // to them or draws a number, so the random sequence is the same.
    HUD_InitBonusPanels();
    g_hidePlayers = false;
    QUEST_ResetForNewGame();
    shockChainLinks = 0;
    SURV_ResetDirector();
    g_creaturesSpawned = 0;
    g_noCreatureAlive = 0;
    CREATURE_ResetGameState();
    TUT_ResetForNewGame();
    BONUS_Reset();
    g_weaponPickupFlash[0] = g_weaponPickupFlash[1] = 0.0f;
    PERK_ResetEffects();
    TYPO_ResetForNewGame();
    ROCKET_ClearAll();
    SPRITE_ClearAll();
    g_shakeCount = 0;

    // Every bonus may drop again; the creature types; no weapon used yet.
    BONUS_EnableAll();
    CREATURE_FillTypes();
    std::memset(g_weaponUseMs, 0, sizeof g_weaponUseMs);

    // The camera at the middle of the world; the next camera update clamps it.
    g_cameraX = static_cast<float>(g_worldWidth / 2);
    g_cameraY = static_cast<float>(g_worldHeight / 2);

    // Weapons, perks and the effect pool as a new game has them.
    WEAPON_InitTable();
    WEAPON_UpdateAvailability();
    PERK_ResetAvailability();
    FX_InitPool();

    // Picks, slow motion and the bonus timers.
    pendingPerkPicks = 0;
    g_reflexBoostActive = false;
    g_timeScale = 1.0f;
    g_reflexBoostTimer = 0.0f;

    // A blank score record with a new random id.
    GAME_ClearCurrentScore();

    // No shots; both players fresh, not bleeding, with no move-to point.
    PROJECTILE_ClearAll();
    PLAYER_ResetAll();
    for (Player& p : g_players) {
        p.bleedTimer = 100.0f;
        p.fireBulletsTimer = 0.0f;
        p.moveTarget[0] = -1.0f;
        p.moveTarget[1] = -1.0f;
    }

    // Creatures alternate their target player by index.
    const int32_t players = g_config.playerCount;
    for (int i = 0; i < MAX_CREATURES; ++i) {
        Actor& a = g_creatures[i];
        a.active = 0;
        a.hitFlash = 0.0f;
        a.flags = 0;
        a.targetPlayer = static_cast<int8_t>(players > 0 ? i % players : 0);
        const int phase = CRT_Rand();
        a.animPhase = static_cast<float>(phase % 31);
    }

    // Spawner slots empty, and no corpse stamp or decal waiting.
    for (SpawnerSlot& slot : g_spawnerSlots)
        slot.owner = nullptr;
    g_corpseStampCount = 0;
    g_terrainDecalCount = 0;

    // The score record cleared again with a new random id, and a new ground.
    GAME_ClearCurrentScore();
    TERRAIN_Generate();
}
