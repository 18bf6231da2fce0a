// A hit on a player through the Shield and the defensive perks, and the
// drawing of a player: aura, shadows, legs, torso, shield and muzzle flash,
// or the corpse.
#include "core/globals.h"
#include "core/textures.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "game/bonuses.h"
#include "game/creature_ai.h"
#include "game/directors.h"
#include "game/effects.h"
#include "game/perks.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "game/player_steps.h"
#include "game/weapons.h"

#include <algorithm>
#include <cmath>

namespace {

// Creatures within 512 px take (512 - d) x 5 blast damage: 2060 at 100 px and nothing at the edge.
constexpr float kRevengeRadius = 512;
constexpr int kTrooperType = 5; // the players wear the trooper's body

bool Owns(int32_t perk) {
    return PERK_GetCount(perk) > 0;
}

void Play(int id, const float* pos) {
    if (id >= 0) SFX_PlaySampleAt(id, pos, 1.0f);
}

// Every creature near the dying player takes damage that falls off with the distance.
void FinalRevenge(const Actor& a) {
    FX_SpawnBlast(a.pos, 1.8f);
    // bonusShotsActive is raised only while the blast damage is dealt, and is set back to 0
    // afterwards.
    bonusShotsActive = 1;
    const float noPush[2] = {0, 0};
    for (int32_t i = 0; i < MAX_CREATURES; ++i) {
        const Actor& c = g_creatures[i];
        if (!c.active) continue;
        const float dx = c.pos[0] - a.pos[0], dy = c.pos[1] - a.pos[1];
        if (std::fabs(dx) > kRevengeRadius || std::fabs(dy) > kRevengeRadius) continue;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < kRevengeRadius) CREATURE_Damage(i, (kRevengeRadius - d) * 5, DAMAGE_BLAST, noPush);
    }
    bonusShotsActive = 0;
    Play(sfx_explosion_large, a.pos);
    Play(sfx_shockwave, a.pos);
}

} // namespace

void PLAYER_Damage(int32_t player, float amount) {
    // This is set before the index check and the Shield, so even a blocked hit marks the player as
    // hurt.
    g_playerHasBeenHurt = 1;
    if (player < 0 || player >= MAX_PLAYERS) return;
    Player& p = g_players[player];
    Actor& a = p.actor;
    // An active Shield blocks the whole hit: no health loss, no sound and no knock.
    if (p.shieldTimer > 0) return;
    const bool wasDead = a.health <= 0;
    // With Thick Skinned, a hit of 30 removes 19.98 health.
    const float factor = Owns(PERK_THICK_SKINNED) ? 0.666f : 1.0f;

    bool dodged = false;
    // Ninja dodges one hit in three. Dodger, checked only without Ninja, dodges one in five.
    // Without either perk no random number is drawn.
    if (Owns(PERK_NINJA)) {
        int r = CRT_Rand();
        dodged = r % 3 == 0;
    } else if (Owns(PERK_DODGER)) {
        int r = CRT_Rand();
        dodged = r % 5 == 0;
    }
    if (!dodged) {
        // Highlander ignores both the amount and Thick Skinned: one hit in ten sets health to 0,
        // and the other nine do nothing.
        if (Owns(PERK_HIGHLANDER)) {
            int r = CRT_Rand();
            if (r % 10 == 0) a.health = 0;
        } else {
            a.health -= factor * amount;
        }
    }

    // Exactly 0 (Highlander) is dead for everyone else, but gets the pain
    // sound, not the death sound or Final Revenge.
    if (a.health >= 0) {
        int r = CRT_Rand();
        const int pain[3] = {sfx_trooper_inPain_01, sfx_trooper_inPain_02, sfx_trooper_inPain_03};
        Play(pain[r % 3], a.pos);
        if (wasDead) return;
    }
    // Each hit on a dead player lowers lifePhase, which moves the corpse frame toward 52 in
    // PLAYER_Draw. Only the killing hit plays the death sound or Final Revenge.
    if (a.health < 0) {
        a.lifePhase -= 28 * g_frameDt;
        if (wasDead) return;
        if (!Owns(PERK_FINAL_REVENGE)) {
            int r = CRT_Rand();
            Play(r % 2 ? sfx_trooper_die_02 : sfx_trooper_die_01, a.pos);
        } else {
            FinalRevenge(a);
        }
    }

    // A dodged hit has already made its sound, but it neither knocks the heading nor widens the
    // aim.
    if (dodged) return;
    if (!Owns(PERK_UNSTOPPABLE)) {
        int r = CRT_Rand();
        // For a nonnegative draw the knock is -50..49 x 0.04, up to 2 rad either way. A hit of 30
        // adds 0.3 to the spread, capped at 0.48.
        a.heading += static_cast<float>(r % 100 - 50) * 0.04f;
        p.aimSpread = std::min(p.aimSpread + amount * 0.01f, 0.48f);
    }
    // A player at 20 health or less starts bleeding on one hit in eight, and the killing hit
    // counts too.
    if (a.health <= 20) {
        int r = CRT_Rand();
        if ((r & 7) == 3) p.bleedTimer = 0; // the wound opens
    }
}

namespace {

void SetBlend(int src, int dest) {
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(src));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(dest));
}

// A quad of edge `size` centred on the screen point (x, y).
void Quad(float x, float y, float size) {
    g_engine->DrawQuad(x - size / 2, y - size / 2, size, size);
}

// One body cell of the trooper atlas, turned and centred.
void Body(int frame, float rotation, float x, float y, float size) {
    // The frame is clamped to 0..63, so an out-of-range phase draws an edge cell.
    g_engine->SetAtlasFrame(8, std::clamp(frame, 0, 63));
    g_engine->SetRotation(rotation);
    Quad(x, y, size);
}

void Tint(int32_t index, float alpha) {
    // Only a game where PLAYER_Count() is 2 gets a tint: player 0 blue, player 1 orange. It is
    // applied to the torso or the corpse, never to the legs.
    if (PLAYER_Count() == 2) {
        if (index == 0)
            g_engine->SetColor(0.3f, 0.3f, 1.0f, alpha);
        else
            g_engine->SetColor(1.0f, 0.55f, 0.35f, alpha);
    } else {
        g_engine->SetColor(1, 1, 1, alpha);
    }
}

} // namespace

void PLAYER_Draw() {
    const float alpha = g_worldAlpha;
    if (g_hidePlayers || !(alpha > 0)) return;
    // Any current player other than 1 draws player 0.
    const int32_t index = g_currentPlayer == 1 ? 1 : 0;
    const Player& p = g_players[index];
    const Actor& a = p.actor;
    const float t = g_timeSeconds;
    const float x = a.pos[0] + g_cameraX, y = a.pos[1] + g_cameraY;
    const float size = a.size;

    if (Owns(PERK_RADIOACTIVE)) {
        SetBlend(BLEND_SRCALPHA, BLEND_ONE);
        g_engine->BindTexture(g_texParticles, 0);
        g_engine->BeginBatch();
        FX_SelectAtlasCell(16);
        // The aura's opacity swings between 0.25 (sine -1) and 0.625 (sine 1), times the world
        // alpha.
        g_engine->SetColor(0.3f, 0.6f, 0.3f, ((std::sin(t) + 1) * 0.1875f + 0.25f) * alpha);
        g_engine->SetRotation(0);
        Quad(x, y, 100);
        g_engine->EndBatch();
    }

    g_engine->BindTexture(g_creatureTypes[kTrooperType].texture, 0);
    // A zero source and an inverse-source-alpha destination only darken what lies under the
    // texture; the shadow passes use this.
    SetBlend(BLEND_ZERO, BLEND_INVSRCALPHA);

    if (a.health <= 0) {
        // The corpse settles over frames 32..52.
        const int frame = a.lifePhase < 0 ? 52 : static_cast<int>(32 + 20 * (1 - a.lifePhase / 16));
        g_engine->BeginBatch();
        g_engine->SetColor(1, 1, 1, 0.35f * alpha);
        Body(frame, p.aimAngle, x + 1, y + 1, size * 1.03f);
        g_engine->EndBatch();
        SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
        g_engine->BeginBatch();
        Tint(index, alpha);
        Body(frame, p.aimAngle, x, y, size);
        g_engine->EndBatch();
        g_engine->SetRotation(0);
        return;
    }

    const int legs = static_cast<int>(a.animPhase + 0.5f);
    float aim[2];
    PLAYER_Dir(p.aimAngle, aim);
    // A full muzzle flash (1) pulls the torso 12 px back along the aim, while the legs stay put.
    const float recoil = 12 * p.muzzleFlash;
    const float tx = x - recoil * aim[0], ty = y - recoil * aim[1];

    g_engine->BeginBatch();
    g_engine->SetColor(1, 1, 1, 0.35f * alpha);
    Body(legs, a.heading, x + 1, y + 1, size * 1.02f);
    // Torso cells sit 16 after the leg cells and turn with the aim; the legs turn with the
    // heading.
    Body(legs + 16, p.aimAngle, tx + 1, ty + 1, size * 1.03f);
    g_engine->EndBatch();

    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    g_engine->BeginBatch();
    g_engine->SetColor(1, 1, 1, alpha);
    Body(legs, a.heading, x, y, size);
    Tint(index, alpha);
    Body(legs + 16, p.aimAngle, tx, ty, size);
    g_engine->EndBatch();

    if (p.shieldTimer > 0) {
        SetBlend(BLEND_SRCALPHA, BLEND_ONE);
        g_engine->BindTexture(g_texParticles, 0);
        g_engine->BeginBatch();
        FX_SelectAtlasCell(2);
        // Below one second the shield fades with its timer: at 0.5 s and sine 0 the strength is
        // (0.25 + 0.5) x 0.5 = 0.375. Two rings, 35 +/- 2 px and 48 +/- 8 px across, turn in
        // opposite directions.
        float v = (std::sin(t) + 1) * 0.25f + p.shieldTimer;
        if (p.shieldTimer < 1) v *= p.shieldTimer;
        v = std::min(v, 1.0f) * alpha;
        const float cx = x + 3 * aim[0], cy = y + 3 * aim[1];
        g_engine->SetColor(0.357f, 0.706f, 1.0f, 0.4f * v);
        g_engine->SetRotation(2 * t);
        Quad(cx, cy, 2 * (17.5f + std::sin(3 * t)));
        g_engine->SetColor(0.357f, 0.706f, 1.0f, 0.3f * v);
        g_engine->SetRotation(-2 * t);
        Quad(cx, cy, 2 * (24 + 4 * std::sin(3 * t)));
        g_engine->EndBatch();
        SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    }

    const WeaponDef& def =
        g_weapons[p.weapon.weaponId >= 0 && p.weapon.weaponId < WEAPON_TABLE_SIZE ? p.weapon.weaponId : 0];
    if (!(def.flags & WF_NO_MUZZLE_FLASH)) {
        SetBlend(BLEND_ONE, BLEND_ONE);
        g_engine->BindTexture(g_engine->GetTextureIndex("game\\muzzleFlash.jpg"), 0);
        g_engine->BeginBatch();
        g_engine->SetUV(0, 0, 1, 1);
        g_engine->SetColor(1, 1, 1, std::min(0.8f * p.muzzleFlash, 1.0f) * alpha);
        g_engine->SetRotation(p.aimAngle);
        // The flash sits 21 px ahead at rest and 9 px ahead at full flash, and is drawn
        // additively.
        const float reach = 21 - 12 * p.muzzleFlash;
        Quad(x + reach * aim[0], y + reach * aim[1], def.flags & WF_SMALL_MUZZLE_FLASH ? size / 2 : size);
        g_engine->EndBatch();
    }
    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    g_engine->SetRotation(0);
}
