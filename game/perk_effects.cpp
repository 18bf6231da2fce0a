/*
 * Picks the level-up offer, applies a chosen perk and runs the perks that act over time.
 * PERK_GenerateChoices fills perkChoices by redrawing PERK_PickRandom until a draw passes the
 * offer rules. PERK_TakePick applies one of those choices through PERK_ApplyPicked and marks the
 * set stale for the next visit. PERK_UpdateTimedEffects runs each frame and keeps the Jinxed
 * timer, the Lean Mean tick and the Doctor target, which PERK_ResetEffects restores.
 */
#include "game/perk_effects.h"

#include <cmath>

#include "core/console.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "formats/game_mode.h"
#include "game/bonuses.h"
#include "game/creature.h"
#include "game/creature_ai.h"
#include "game/decals.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/perks.h"
#include "game/player.h"
#include "game/weapons.h"

int32_t perkChoices[PERK_CHOICE_COUNT] = {};
uint8_t g_perkChoicesStale = 1;
float g_leanMeanExpTick = 0.25f;
float g_jinxedTimer = 0.0f;
int32_t g_doctorTarget = -1;

namespace {

// "Hidden Evil", quest 3.4, where Monster Vision is offered first.
constexpr int kHiddenEvilTier = 3;
constexpr int kHiddenEvilNumber = 4;

bool Owned(int32_t perk) {
    return PERK_GetCount(perk) > 0;
}

int PlayerCount() {
    return g_config.playerCount < 1 ? 1 : (g_config.playerCount > 2 ? 2 : g_config.playerCount);
}

// One draw for choice slot i under the offer rules; false to draw again.
bool Acceptable(int32_t id, int slot, int tries) {
    // Pyromaniac is offered only while player 0 holds the flamethrower, and this rule never gives
    // way here.
    if (id == PERK_PYROMANIAC && g_players[0].weapon.weaponId != WEAPON_FLAMETHROWER) return false;
    if (id == PERK_JINXED || id == PERK_AMMUNITION_WITHIN || id == PERK_ANXIOUS_LOADER ||
        id == PERK_MONSTER_VISION) {
        if ((CRT_Rand() & 3) == 1) return false;
    }
    for (int j = 0; j < slot; ++j)
        if (perkChoices[j] == id) return false;
    // An owned perk is accepted again only if it is stackable, or from the 20000th draw on.
    return !Owned(id) || (g_perks[id].flags & PERK_STACKABLE) || tries > 19999;
}

void Pyrokinetic(Actor& c) {
    c.tickTimer -= g_frameDt;
    if (c.tickTimer >= 0.0f) return;
    // This is a per-creature cooldown: each half second under the aim, five flames of falling
    // intensity leave at random angles.
    c.tickTimer = 0.5f;
    const float intensities[5] = {0.8f, 0.6f, 0.4f, 0.3f, 0.2f};
    for (float intensity : intensities) {
        const float angle = static_cast<float>(CRT_Rand() % 628) / 100.0f;
        PARTICLE_Spawn(c.pos, angle, intensity);
    }
    DECAL_AddBloodSplat(c.pos);
}

void Jinxed() {
    // The timer runs down whether or not Jinxed is owned, so a freshly picked Jinxed may strike at
    // once.
    if (g_jinxedTimer >= 0.0f) g_jinxedTimer -= g_frameDt;
    if (g_jinxedTimer >= 0.0f || !Owned(PERK_JINXED)) return;
    Player& p0 = g_players[0];
    if (CRT_Rand() % 10 == 3) {
        p0.actor.health -= 5.0f;
        DECAL_AddBloodSplat(p0.actor.pos);
        DECAL_AddBloodSplat(p0.actor.pos);
    }
    // The next strike comes in 2.0 .. 3.9 s, added to the overshoot: -0.05 + 2.5 gives 2.45.
    g_jinxedTimer += 2.0f + static_cast<float>(CRT_Rand() % 20) * 0.1f;
    // Up to eleven draws over slots 0..382 look for a live creature. If none is found, the strike
    // ends here.
    int k = CRT_Rand() % 383;
    for (int more = 0; more < 10 && !g_creatures[k].active; ++more)
        k = CRT_Rand() % 383;
    Actor& c = g_creatures[k];
    if (!c.active) return;
    // The victim's health goes to -1, and player 0 receives its experience reward directly.
    c.health = -1.0f;
    c.lifePhase -= 20.0f * g_frameDt;
    p0.experience = static_cast<int32_t>(static_cast<float>(p0.experience) + c.xpReward);
    SFX_PlaySampleAt(sfx_perkHit, c.pos, 1.0f);
}

} // namespace

void PERK_GenerateChoices() {
    for (int32_t& c : perkChoices)
        c = 0;
    for (int i = 0; i < PERK_CHOICE_COUNT; ++i) {
        if (i == 0 && g_questTier == kHiddenEvilTier && g_questNumber == kHiddenEvilNumber &&
            !Owned(PERK_MONSTER_VISION)) {
            perkChoices[0] = PERK_MONSTER_VISION;
            continue;
        }
        int tries = 0;
        for (;;) {
            tries += 1;
            const int32_t id = PERK_PickRandom();
            perkChoices[i] = id;
            if (Acceptable(id, i, tries)) break;
            // Every rule gives way in the end, so a table with fewer perks
            // than choices cannot hang the game.
            if (tries > 19999) break;
        }
        if (tries > 14999)
            CON_Printf(g_console, "Perk Randomizer failed to generate random unpicked perks.\n");
    }
    // The tutorial's fixed set replaces the draws afterwards, so the random numbers are still
    // consumed.
    if (g_config.gameMode == GAME_MODE_TUTORIAL) {
        const int32_t fixed[PERK_CHOICE_COUNT] = {PERK_SHARPSHOOTER, PERK_LONG_DISTANCE_RUNNER,
                                                  PERK_EVIL_EYES,    PERK_RADIOACTIVE,
                                                  PERK_FASTSHOT,     PERK_FASTSHOT,
                                                  PERK_FASTSHOT};
        for (int i = 0; i < PERK_CHOICE_COUNT; ++i)
            perkChoices[i] = fixed[i];
    }
}

void PERK_ApplyPicked(int32_t id) {
    if (id < 0 || id >= PERK_COUNT_SLOTS) return;
    Player& p0 = g_players[0];
    p0.perkCounts[id] += 1;
    switch (id) {
    case PERK_INSTANT_WINNER:
        p0.experience += 2500;
        break;
    case PERK_FATAL_LOTTERY:
        if ((CRT_Rand() & 1) == 0)
            p0.experience += 10000;
        else
            p0.actor.health = -1.0f;
        break;
    case PERK_LIFELINE_50_50:
        // Only odd creature slots are checked, and creatures above 500 health and spawners stay.
        // Removal only deactivates the creature, so no experience is awarded.
        for (int i = 1; i < MAX_CREATURES; i += 2) {
            Actor& c = g_creatures[i];
            if (!c.active || c.health > 500.0f || (c.flags & CF_SPAWNER)) continue;
            c.active = 0;
            FX_SpawnPuffs(c.pos, 4);
        }
        break;
    case PERK_THICK_SKINNED:
        for (int i = 0; i < PlayerCount(); ++i) {
            float& h = g_players[i].actor.health;
            if (h <= 0.0f) continue;
            h -= h / 3.0f;
            if (h <= 0.0f) h = 1.0f;
        }
        break;
    case PERK_BREATHING_ROOM:
        for (int i = 0; i < PlayerCount(); ++i) {
            float& h = g_players[i].actor.health;
            // Keeps a third of health, so 90 becomes 30. Every active creature's lifePhase is then
            // cut by one frame time.
            h -= h * 2.0f / 3.0f;
        }
        for (int i = 0; i < MAX_CREATURES; ++i)
            if (g_creatures[i].active) g_creatures[i].lifePhase -= g_frameDt;
        bonusShotsActive = 0;
        break;
    case PERK_RANDOM_WEAPON: {
        int32_t weapon = WEAPON_PISTOL;
        // Up to 100 draws look for a weapon that is neither the pistol nor the one held. After 100
        // failures, the last draw is given anyway.
        for (int tries = 0; tries < 100; ++tries) {
            weapon = WEAPON_PickRandomAvailable();
            if (weapon != WEAPON_PISTOL && weapon != p0.weapon.weaponId) break;
        }
        WEAPON_GiveToPlayer(0, weapon);
        break;
    }
    case PERK_INFERNAL_CONTRACT:
        p0.actor.health = 0.1f;
        p0.level += 3;
        pendingPerkPicks += 3;
        break;
    case PERK_DRUSK_DEAL:
        // Adds 18% of current experience, truncated, so 5000 becomes 5900; then the player dies.
        p0.experience += static_cast<int32_t>(static_cast<float>(p0.experience) * 0.18f);
        p0.actor.health = -1.0f;
        break;
    case PERK_PLAGUEBEARER:
        p0.actor.plagueInfected = 1;
        break;
    default:
        break;
    }
}

void PERK_UpdateTimedEffects() {
    const float dt = g_frameDt;
    const int players = PlayerCount();
    // Regeneration acts on about half the frames (one random bit). It adds frame time to health,
    // capped at 100, and only for living players under 100.
    if (Owned(PERK_REGENERATION) && (CRT_Rand() & 1) == 1) {
        for (int i = 0; i < players; ++i) {
            float& h = g_players[i].actor.health;
            if (h > 0.0f && h < 100.0f) h = h + dt > 100.0f ? 100.0f : h + dt;
        }
    }

    // The tick runs even without the perk. Each 0.25 s it adds 10 experience per copy owned, which
    // is 0 when none is owned.
    g_leanMeanExpTick -= dt;
    if (g_leanMeanExpTick < 0.0f) {
        g_leanMeanExpTick = 0.25f;
        g_players[0].experience += 10 * PERK_GetCount(PERK_LEAN_MEAN_EXP_MACHINE);
    }

    for (int i = 0; i < players; ++i) {
        Player& p = g_players[i];
        for (float* t : {&p.shieldTimer, &p.fireBulletsTimer, &p.speedTimer})
            *t = *t > 0.0f ? *t - dt : 0.0f;
    }

    Player& p0 = g_players[0];
    // The Doctor target is cleared every frame. It is set again only while a creature lies within
    // 12 units of player 0's aim point.
    g_doctorTarget = -1;
    if (Owned(PERK_DOCTOR) || Owned(PERK_PYROKINETIC) || Owned(PERK_EVIL_EYES)) {
        p0.creatureUnderAim = -1;
        const int32_t c = CREATURE_FindAtPoint(p0.actor.goal, 12.0f, 0);
        if (c >= 0 && c < MAX_CREATURES) {
            if (Owned(PERK_DOCTOR)) g_doctorTarget = c;
            if (Owned(PERK_PYROKINETIC)) Pyrokinetic(g_creatures[c]);
            if (Owned(PERK_EVIL_EYES)) p0.creatureUnderAim = c;
        }
    }
    // Without Evil Eyes, the aimed creature is cleared even when none of the three perks ran the
    // lookup.
    if (!Owned(PERK_EVIL_EYES)) p0.creatureUnderAim = -1;

    Jinxed();
}

bool PERK_TakePick(int index) {
    // The screen's frame still runs in the frame its transition enters play.
    if (g_gameState != STATE_PERK_SELECT || !g_stateSettled) return false;
    if (pendingPerkPicks <= 0 || index < 0 || index >= PERK_CHOICE_COUNT) return false;
    SFX_PlaySample(sfx_ui_buttonClick, 1.0f);
    PERK_ApplyPicked(perkChoices[index]);
    // The order is: apply, use up the pick, request play, mark stale. An Infernal Contract applied
    // here adds three picks before this one is taken.
    pendingPerkPicks -= 1;
    MENU_RequestState(STATE_PLAYING);
    g_perkChoicesStale = 1;
    return true;
}

void PERK_ResetEffects() {
    g_perkChoicesStale = 1;
    g_jinxedTimer = 0.0f;
    g_doctorTarget = -1;
}
