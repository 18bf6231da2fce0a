/*
 * Builds a per-frame fingerprint of game state so that two runs can be compared. DIGEST_Hash feeds
 * the main random state, players, creature table, spawner slots, camera, timers, score and the
 * effect, bonus, quest and perk values into a DigestHash. DIGEST_Line puts the hash beside a few
 * readable values, and DIGEST_WriteFrame appends that line to a file named by the platform hooks.
 * Inactive records add only their active flag. The order of the Add calls is part of the result,
 * so reordering them changes every hash. DIGEST_Reset closes the file, and the next write opens it
 * afresh.
 */
#include "game/digest.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "game/camera.h"
#include "game/creature.h"
#include "game/bonus_types.h"
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/directors.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/perk_effects.h"
#include "game/projectiles.h"
#include "game/quests.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "platform/plat_env.h"

void DigestHash::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        // Each byte is XORed in and the value then multiplied by the 64-bit FNV prime, the FNV-1a
        // step. Bytes are taken in order, so the same bytes in a different order give a different
        // value.
        value ^= p[i];
        value *= 1099511628211ull;
    }
}

namespace {

FILE* g_digestFile = nullptr;
// This records whether opening was already tried, so an empty path or a failed fopen is not
// retried every frame.
bool g_digestOpened = false;

// Elements are added in index order.
template <typename T, size_t N> void AddArray(DigestHash& h, const T (&a)[N]) {
    for (const T& v : a)
        h.Add(v);
}

void AddActor(DigestHash& h, const Actor& a) {
    h.Add(a.active);
    if (!a.active) return; // a free record's leftovers decide nothing
    h.Add(a.phaseSeed);
    h.Add(a.plagueInfected);
    h.Add(a.tickTimer);
    h.Add(a.lifePhase);
    AddArray(h, a.pos);
    AddArray(h, a.velocity);
    h.Add(a.health);
    h.Add(a.maxHealth);
    h.Add(a.heading);
    h.Add(a.desiredHeading);
    h.Add(a.size);
    h.Add(a.hitFlash);
    AddArray(h, a.tint);
    h.Add(a.chaseDirect);
    AddArray(h, a.goal);
    h.Add(a.meleeDamage);
    h.Add(a.speed);
    h.Add(a.attackCooldown);
    h.Add(a.xpReward);
    h.Add(a.creatureType);
    h.Add(a.targetPlayer);
    h.Add(a.link);
    AddArray(h, a.formationOffset);
    h.Add(a.param1);
    h.Add(a.param2.asInt);
    h.Add(a.flags);
    h.Add(a.aiMode);
    h.Add(a.animPhase);
}

void AddWeapon(DigestHash& h, const WeaponSlot& w) {
    h.Add(w.weaponId);
    h.Add(w.clipSize);
    h.Add(w.reloading);
    h.Add(w.ammo);
    h.Add(w.reloadLeft);
    h.Add(w.shotCooldown);
    h.Add(w.reloadDuration);
}

void AddPlayer(DigestHash& h, const Player& p) {
    Actor a = p.actor;
    a.active = 1; // a player's fields count whether or not the flag is set
    AddActor(h, a);
    h.Add(p.runSpeed);
    h.Add(p.hotTemperedTimer);
    h.Add(p.experience);
    h.Add(p.level);
    AddArray(h, p.perkCounts);
    h.Add(p.aimSpread);
    AddWeapon(h, p.weapon);
    AddWeapon(h, p.altWeapon);
    h.Add(p.muzzleFlash);
    h.Add(p.aimAngle);
    h.Add(p.turnSpeed);
    h.Add(p.creatureUnderAim);
    h.Add(p.bleedTimer);
    h.Add(p.speedTimer);
    h.Add(p.shieldTimer);
    h.Add(p.fireBulletsTimer);
    h.Add(p.autoTarget);
    AddArray(h, p.moveTarget);
}

void AddScore(DigestHash& h, const ScoreRecord& s) {
    h.Add(s.timeMs);
    h.Add(s.score);
    h.Add(s.gameMode);
    h.Add(s.questTier);
    h.Add(s.questNumber);
    h.Add(s.shots);
    h.Add(s.hits);
    h.Add(s.frags);
    h.Add(s.randomId);
}

void AddProjectile(DigestHash& h, const Projectile& p) {
    h.Add(p.active);
    if (!p.active) return;
    h.Add(p.angle);
    AddArray(h, p.pos);
    AddArray(h, p.origin);
    AddArray(h, p.side);
    h.Add(p.type);
    h.Add(p.life);
    h.Add(p.speedScale);
    h.Add(p.damagePool);
    h.Add(p.hitRadius);
    h.Add(p.speedSteps);
    h.Add(p.owner);
}

void AddRocket(DigestHash& h, const Rocket& r) {
    h.Add(r.active);
    if (!r.active) return;
    h.Add(r.angle);
    h.Add(r.fuel);
    AddArray(h, r.pos);
    AddArray(h, r.velocity);
    h.Add(r.kind);
    h.Add(r.trailTimer);
    h.Add(r.target);
}

void AddParticle(DigestHash& h, const Particle& p) {
    h.Add(p.active);
    if (!p.active) return;
    h.Add(p.canHit);
    AddArray(h, p.pos);
    AddArray(h, p.velocity);
    AddArray(h, p.colour);
    h.Add(p.intensity);
    h.Add(p.heading);
    h.Add(p.spin);
    h.Add(p.kind);
    h.Add(p.target);
}

void AddSprite(DigestHash& h, const SpriteEffect& e) {
    h.Add(e.active);
    if (!e.active) return;
    AddArray(h, e.colour);
    h.Add(e.rotation);
    AddArray(h, e.pos);
    AddArray(h, e.velocity);
    h.Add(e.size);
}

// An effect record, or the spawn template (whose leftovers shape later spawns).
void AddEffect(DigestHash& h, const EffectQuad& q) {
    h.Add(q.flags);
    if (!q.flags) return;
    AddArray(h, q.pos);
    h.Add(q.kind);
    AddArray(h, q.velocity);
    h.Add(q.rotation);
    h.Add(q.scale);
    h.Add(q.halfWidth);
    h.Add(q.halfHeight);
    h.Add(q.age);
    h.Add(q.lifetime);
    AddArray(h, q.colour);
    h.Add(q.spin);
    h.Add(q.growth);
}

void AddBonus(DigestHash& h, const Bonus& b) {
    h.Add(b.type);
    if (!b.type) return;
    h.Add(b.picked);
    h.Add(b.timeLeft);
    h.Add(b.lifetime);
    AddArray(h, b.pos);
    h.Add(b.amount);
}

void AddTables(DigestHash& h) {
    for (const Projectile& p : g_projectiles)
        AddProjectile(h, p);
    for (const Rocket& r : g_rockets)
        AddRocket(h, r);
    for (const Particle& p : g_particles)
        AddParticle(h, p);
    for (const SpriteEffect& e : g_spriteEffects)
        AddSprite(h, e);
    for (const EffectQuad& q : g_fxPool)
        AddEffect(h, q);
    // The template is hashed from a copy, so the flag change leaves g_fxTemplate untouched.
    EffectQuad t = g_fxTemplate;
    t.flags |= 1; // the template counts whether or not it was ever used
    AddEffect(h, t);
    for (int i = 0; i < MAX_BONUSES; ++i)
        AddBonus(h, g_bonuses[i]);
    h.Add(shockChainProjectile);
    h.Add(shockChainLinks);
    h.Add(g_freezeTimer);
    h.Add(g_weaponPowerUpTimer);
    h.Add(g_energizerTimer);
    h.Add(g_doubleExperienceTimer);
    h.Add(bonusShotsActive);
    AddArray(h, g_bonusAimMs);
    h.Add(g_spawnTimerMs);
    h.Add(g_survivalWaveStage);
    h.Add(g_secretWeaponGiven);
    h.Add(g_playerHasBeenHurt);
    h.Add(g_playerHasFired);
    h.Add(g_questTimeMs);
    h.Add(g_questCompleteTimerMs);
    h.Add(g_questTitleTimerMs);
    h.Add(QUEST_GetIdleMs());
    h.Add(g_spawnEntryCount);
    // The count itself is hashed above; only entries below both the count and the table size are
    // read.
    for (int i = 0; i < g_spawnEntryCount && i < MAX_SPAWN_ENTRIES; ++i) {
        const SpawnEntry& e = g_spawnEntries[i];
        AddArray(h, e.pos);
        h.Add(e.heading);
        h.Add(e.templateId);
        h.Add(e.triggerMs);
        h.Add(e.count);
    }
    h.Add(g_plagueKills);
    h.Add(g_creatureUpdateCount);
    h.Add(g_firstKills.killCount);
    for (const auto& pos : g_firstKills.positions)
        AddArray(h, pos);
    h.Add(g_firstKills.fewerThanThree);
    AddArray(h, perkChoices);
    h.Add(g_perkChoicesStale);
    h.Add(g_leanMeanExpTick);
    h.Add(g_jinxedTimer);
    h.Add(g_doctorTarget);
}

// These counts appear only in the readable part of the line and do not feed the hash.
int CountActiveProjectiles() {
    int n = 0;
    for (const Projectile& p : g_projectiles)
        n += p.active ? 1 : 0;
    return n;
}

int CountActiveBonuses() {
    int n = 0;
    for (int i = 0; i < MAX_BONUSES; ++i)
        n += g_bonuses[i].type != BT_NONE ? 1 : 0;
    return n;
}

int CountActiveCreatures() {
    int n = 0;
    for (int i = 0; i < MAX_CREATURES; ++i)
        n += g_creatures[i].active ? 1 : 0;
    return n;
}

} // namespace

uint64_t DIGEST_Hash() {
    DigestHash h;
    // Hashing the random state first makes a different number of random draws show up even when
    // all visible state matches.
    h.Add(CRT_MainRandState().state);
    for (const Player& p : g_players)
        AddPlayer(h, p);
    h.Add(g_currentPlayer);
    h.Add(pendingPerkPicks);
    for (int i = 0; i < CREATURE_TABLE_SIZE; ++i)
        AddActor(h, g_creatures[i]);
    for (const SpawnerSlot& s : g_spawnerSlots) {
        // The owner as a record index: addresses differ between runs.
        const int32_t owner = s.owner ? static_cast<int32_t>(s.owner - g_creatures) : -1;
        h.Add(owner);
        h.Add(s.spawnedCount);
        h.Add(s.spawnLimit);
        h.Add(s.interval);
        h.Add(s.timer);
        h.Add(s.childTemplate);
    }
    h.Add(g_creaturesSpawned);
    h.Add(g_cameraX);
    h.Add(g_cameraY);
    h.Add(g_shakeTimer);
    h.Add(g_shakeCount);
    h.Add(g_timeScale);
    h.Add(g_reflexBoostActive);
    h.Add(g_reflexBoostTimer);
    h.Add(g_keyInfoShown);
    AddArray(h, g_weaponUseMs);
    AddScore(h, g_currentScore);
    AddTables(h);
    return h.value;
}

std::string DIGEST_Line(int32_t frame) {
    char buf[160];
    std::string line;
    // The line starts with the frame, the game state and the hash as 16 hex digits. snprintf cuts
    // any piece that is too long to the 160-byte buffer.
    std::snprintf(buf, sizeof buf, "%d %d %016llx", frame, g_gameState,
                  static_cast<unsigned long long>(DIGEST_Hash()));
    line += buf;
    // The loop is bounded by both the configured player count and the table size.
    for (int i = 0; i < g_config.playerCount && i < MAX_PLAYERS; ++i) {
        const Player& p = g_players[i];
        std::snprintf(buf, sizeof buf, " %.3f %.3f %.3f %d %.2f %d %d", p.actor.pos[0], p.actor.pos[1],
                      p.actor.health, p.weapon.weaponId, p.weapon.ammo, g_players[0].experience,
                      g_players[0].level);
        line += buf;
    }
    std::snprintf(buf, sizeof buf, " %d %d %d %d %d", CountActiveCreatures(), CountActiveProjectiles(),
                  CountActiveBonuses(), g_currentScore.score, g_currentScore.timeMs);
    line += buf;
    return line;
}

void DIGEST_WriteFrame(int32_t frame) {
    if (!g_digestOpened) {
        g_digestOpened = true;
        const std::string& path = plat::GetHooks().digestFile;
        // Mode "w" empties an existing file. With an empty path no file is opened, and none is
        // tried until DIGEST_Reset.
        if (!path.empty()) g_digestFile = std::fopen(path.c_str(), "w");
    }
    if (!g_digestFile) return;
    const std::string line = DIGEST_Line(frame);
    std::fprintf(g_digestFile, "%s\n", line.c_str());
    // Each line is flushed, so the file is complete up to the last written frame even if the
    // process stops.
    std::fflush(g_digestFile);
}

void DIGEST_Reset() {
    if (g_digestFile) std::fclose(g_digestFile);
    g_digestFile = nullptr;
    // Clearing the flag makes the next DIGEST_WriteFrame look up the path and open the file again.
    g_digestOpened = false;
}
