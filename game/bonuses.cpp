/*
 * Keeps the pool of bonuses lying on the ground: it places them, ages them, hands their effects to
 * players and draws them. g_bonuses holds MAX_BONUSES real slots plus one spare record at the end.
 * Functions that cannot place a bonus return that spare, so callers may write into it without
 * checking, and the ageing, search and draw loops stop before it. A slot whose type is 0 is free.
 * Timed effects add to shared timers that the HUD panels opened here point at. Pick-up happens by
 * walking over a bonus in BONUS_Update, and by aiming at one with the Telekinetic perk while
 * labels are drawn in BONUS_DrawAll.
 */
#include "game/bonuses.h"

#include <cmath>
#include <cstdio>

#include "core/core_vars.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/textures.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "formats/game_mode.h"
#include "game/bonus_types.h"
#include "game/camera.h"
#include "game/creature.h"
#include "game/creature_ai.h"
#include "game/effects.h"
#include "game/hud_data.h"
#include "game/particles.h"
#include "game/perks.h"
#include "game/game_reset.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/weapons.h"

// The last record is the spare returned when no real slot can be used.
Bonus g_bonuses[MAX_BONUSES + 1];
float g_freezeTimer = 0.0f;
float g_weaponPowerUpTimer = 0.0f;
float g_energizerTimer = 0.0f;
float g_doubleExperienceTimer = 0.0f;
// Raised only while a bonus spawns its shots or deals its blast damage, and lowered right after.
uint8_t bonusShotsActive = 0;
// Milliseconds that each player's aim has rested on one bonus during play; it is cleared when the
// aim leaves every bonus.
int32_t g_bonusAimMs[2] = {0, 0};
// Phase of the icon size pulse, advanced by 1.3 per second of frame time in BONUS_DrawAll.
float g_bonusPulse = 0.0f;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMargin = 32.0f;
constexpr int kOwnerNoPlayer = -100; // a shot that can hit no player

Bonus* Dummy() {
    return &g_bonuses[MAX_BONUSES];
}

// The configured count clamped to 1..2, e.g. 0 gives 1 and 3 gives 2.
int PlayerCount() {
    return g_config.playerCount < 1 ? 1 : (g_config.playerCount > 2 ? 2 : g_config.playerCount);
}

float Dist(const float a[2], const float b[2]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1];
    return std::sqrt(dx * dx + dy * dy);
}

bool Owned(int32_t perk) {
    return PERK_GetCount(perk) > 0;
}

// True within 32 units of any world edge; random drops are not placed there.
bool OutsideMargin(const float pos[2]) {
    return pos[0] < kMargin || pos[0] > static_cast<float>(g_worldWidth) - kMargin || pos[1] < kMargin ||
           pos[1] > static_cast<float>(g_worldHeight) - kMargin;
}

// Another bonus (not `self`, not the dummy) of this type lies on the ground.
bool OtherOfTypeOnGround(const Bonus* self, int32_t type) {
    for (int i = 0; i < MAX_BONUSES; ++i)
        if (&g_bonuses[i] != self && g_bonuses[i].type == type) return true;
    return false;
}

void SetTemplateColour(float r, float g, float b, float a) {
    EffectQuad& t = g_fxTemplate;
    t.colour[0] = r;
    t.colour[1] = g;
    t.colour[2] = b;
    t.colour[3] = a;
}

// Blue puffs of kind 0. With random growth they are made as the pool's puff
// spawn makes them, except that the template's age is left as the last spawn
// set it; the puffs of a taken bonus grow by 0.1 and keep age and spin.
void SpawnBluePuffs(const float pos[2], int count, float lifetime, bool randomGrowth) {
    EffectQuad& t = g_fxTemplate;
    t.flags = 0x1D;
    SetTemplateColour(0.4f, 0.5f, 1.0f, 0.5f);
    t.lifetime = lifetime;
    t.halfWidth = t.halfHeight = 32.0f;
    if (!randomGrowth) t.growth = 0.1f;
    for (int i = 0; i < count; ++i) {
        t.rotation = static_cast<float>(CRT_Rand() & 127) * 2.0f * kPi / 128.0f;
        t.velocity[0] = static_cast<float>((CRT_Rand() & 127) - 64);
        t.velocity[1] = static_cast<float>((CRT_Rand() & 127) - 64);
        if (randomGrowth) t.growth = static_cast<float>(CRT_Rand() % 100) * 0.01f + 0.1f;
        FX_Alloc(0, pos);
    }
}

// A still, growing flash of kind 1 at the bonus (Reflex Boost, Freeze).
void SpawnFlash(const float pos[2], float r, float g, float b) {
    EffectQuad& t = g_fxTemplate;
    SetTemplateColour(r, g, b, 1.0f);
    t.flags = 0x19;
    t.lifetime = 0.25f;
    t.halfWidth = t.halfHeight = 32.0f;
    t.growth = 50.0f;
    t.velocity[0] = t.velocity[1] = 0.0f;
    FX_Alloc(1, pos);
}

// Fills the clip and cancels any reload. Reflex Boost leaves the shot cooldown as it is, while the
// other callers clear it too.
void Refill(WeaponSlot& w, bool cooldownToo) {
    w.ammo = w.clipSize;
    w.reloadLeft = 0.0f;
    if (cooldownToo) w.shotCooldown = 0.0f;
}

// With friendly fire on, player 0's shots get owner -1 and player 1's get -2; otherwise the owner
// is one that can hit no player. A missing variable counts as off.
int PlayerShotOwner(int player) {
    const bool friendlyFire = cv_friendlyFire && cv_friendlyFire->number != 0.0f;
    return friendlyFire ? -1 - player : kOwnerNoPlayer;
}

// Opens the HUD panel of a timed bonus that is not running yet.
void OpenPanel(int32_t type, float* timer) {
    // Taking the bonus again while its timer runs only extends the timer, so each run has one
    // panel.
    if (*timer > 0.0f) return;
    HUD_AddBonusPanel(g_bonusTypes[type].name, g_bonusTypes[type].icon, timer, nullptr);
}

// The same for a per-player timer: only when neither player's runs, bound to both.
void OpenPlayerPanel(int32_t type, float Player::*timer) {
    if (g_players[0].*timer > 0.0f || g_players[1].*timer > 0.0f) return;
    HUD_AddBonusPanel(g_bonusTypes[type].name, g_bonusTypes[type].icon, &(g_players[0].*timer),
                      &(g_players[1].*timer));
}

// Spawns 4 to 7 pistol shots at random angles in 0..6.27 rad, each with its speed scaled by
// 0.5..0.99, plus two gauss shots. Every active creature within 256 units then takes blast damage
// of (256 − distance) × 5, e.g. 1000 at distance 56. The square test skips distant creatures
// before the square root is taken.
void Nuke(const float pos[2]) {
    const int count = 4 + (CRT_Rand() & 3);
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(CRT_Rand() % 628) * 0.01f;
        const int index = PROJECTILE_Spawn(pos, angle, WEAPON_PISTOL, kOwnerNoPlayer);
        const float scale = 0.5f + static_cast<float>(CRT_Rand() % 50) * 0.01f;
        if (index >= 0 && index < MAX_PROJECTILES) g_projectiles[index].speedScale *= scale;
    }
    for (int i = 0; i < 2; ++i) {
        const float angle = static_cast<float>(CRT_Rand() % 628) * 0.01f;
        PROJECTILE_Spawn(pos, angle, WEAPON_GAUSS_GUN, kOwnerNoPlayer);
    }
    FX_SpawnBlast(pos, 1.0f);
    g_shakeCount = 20;
    g_shakeTimer = 0.2f;
    bonusShotsActive = 1;
    const float noPush[2] = {0.0f, 0.0f};
    for (int i = 0; i < MAX_CREATURES; ++i) {
        const Actor& c = g_creatures[i];
        if (!c.active) continue;
        const float dx = c.pos[0] - pos[0], dy = c.pos[1] - pos[1];
        if (std::fabs(dx) > 256.0f || std::fabs(dy) > 256.0f) continue;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < 256.0f) CREATURE_Damage(i, (256.0f - d) * 5.0f, DAMAGE_BLAST, noPush);
    }
    bonusShotsActive = 0;
    SFX_PlaySampleAt(sfx_explosion_large, pos, 1.0f);
    SFX_PlaySampleAt(sfx_shockwave, pos, 1.0f);
}

// Starts a 32-link chain with one ion shot aimed at the nearest creature. If no valid index comes
// back, creature 0's position is used as the target. While links remain, Refused rejects a new
// Shock Chain.
void ShockChain(int player, const float pos[2]) {
    bonusShotsActive = 1;
    shockChainLinks = 32;
    const int32_t target = CREATURE_FindNearest(pos, -1, 0.0f);
    const float* at = g_creatures[target >= 0 && target < MAX_CREATURES ? target : 0].pos;
    const float angle = std::atan2(at[1] - pos[1], at[0] - pos[0]) + kPi / 2.0f;
    shockChainProjectile = PROJECTILE_Spawn(pos, angle, WEAPON_ION_RIFLE, PlayerShotOwner(player));
    bonusShotsActive = 0;
    SFX_PlaySampleAt(sfx_shock_hit_01, pos, 1.0f);
}

// Sixteen plasma shots evenly spaced, pi/8 rad (22.5°) apart, around the pick-up point.
void Fireblast(int player, const float pos[2]) {
    bonusShotsActive = 1;
    const int owner = PlayerShotOwner(player);
    for (int i = 0; i < 16; ++i)
        PROJECTILE_Spawn(pos, static_cast<float>(i) * kPi / 8.0f, WEAPON_PLASMA_RIFLE, owner);
    bonusShotsActive = 0;
    SFX_PlaySampleAt(sfx_explosion_medium, pos, 1.0f);
}

// Active creatures whose health is already at or below zero are shattered at once into shards and
// a burst, then deactivated. Living creatures are left to the freeze timer.
void Freeze(const float pos[2]) {
    for (int i = 0; i < MAX_CREATURES; ++i) {
        Actor& c = g_creatures[i];
        if (!c.active || c.health > 0.0f) continue;
        for (int s = 0; s < 8; ++s) {
            const float angle = static_cast<float>(CRT_Rand() % 612) * 0.01f;
            FX_SpawnShard(c.pos, angle);
        }
        const float angle = static_cast<float>(CRT_Rand() % 612) * 0.01f;
        FX_SpawnBurst(c.pos, angle);
        c.active = 0;
    }
    SpawnFlash(pos, 0.3f, 0.5f, 0.8f);
    SFX_PlaySample(sfx_shockwave, 1.0f);
}

// Takes an untaken bonus for a player, as walking over it does.
void Take(int player, Bonus* b) {
    BONUS_ApplyPickup(player, b);
    b->picked = 1;
    b->timeLeft = 0.5f;
}

// Marks the record untaken with a 10 s lifetime; the caller sets type and amount.
void FillRecord(Bonus* b, const float pos[2]) {
    b->picked = 0;
    b->pos[0] = pos[0];
    b->pos[1] = pos[1];
    b->timeLeft = b->lifetime = 10.0f;
}

void SetBlend(int src, int dest) {
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(src));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(dest));
}

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Size factor of a bonus appearing (first 0.5 s) or shrinking away (last 0.5 s).
float GrowFactor(const Bonus& b) {
    const float age = b.lifetime - b.timeLeft;
    if (b.timeLeft < 0.5f) return 2.0f * b.timeLeft;
    if (age < 0.5f) return 2.0f * age;
    return 1.0f;
}

// Draws disc frame 0 under each bonus, then its icon cell; a 1000-point bonus uses the cell after
// the Points icon. During the last 2 s the disc blinks three times a second between a quarter and
// a half of timeLeft, e.g. 0.25 or 0.5 at 1 s left. It fades in over the first 0.5 s. Icons pulse
// between 0.75 and 1.0 of 32 units, with the slot index offsetting both the phase and a ±0.2 rad
// sway.
void DrawDiscsAndIcons(float alpha) {
    SetBlend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    g_engine->BindTexture(g_texBonuses, 0);
    g_engine->BeginBatch();
    // The game clock: the icons stand still while the game is paused.
    const float gameMs = static_cast<float>(g_currentScore.timeMs);
    for (int i = 0; i < MAX_BONUSES; ++i) {
        const Bonus& b = g_bonuses[i];
        if (b.type == BT_NONE) continue;
        const float age = b.lifetime - b.timeLeft;
        float a = 1.0f;
        if (b.timeLeft < 2.0f)
            a = std::sin(b.timeLeft * 6.0f * kPi) > 0.0f ? b.timeLeft * 0.25f : b.timeLeft * 0.5f;
        if (age < 0.5f) a = 2.0f * age;
        const float x = b.pos[0] + g_cameraX, y = b.pos[1] + g_cameraY;
        g_engine->SetAtlasFrame(4, 0);
        g_engine->SetRotation(0.0f);
        g_engine->SetColor(1, 1, 1, Clamp01(a * 0.9f * alpha));
        g_engine->DrawQuad(x - 16.0f, y - 16.0f, 32.0f, 32.0f);

        const int32_t icon = b.type > 0 && b.type < BONUS_TYPE_COUNT ? g_bonusTypes[b.type].icon : -1;
        if (icon < 0) continue;
        const int cell = b.type == BT_POINTS && b.amount == 1000 ? icon + 1 : icon;
        const float fi = static_cast<float>(i);
        const float pulse = std::sin(fi + g_bonusPulse);
        const float edge = 32.0f * (0.75f + 0.25f * pulse * pulse) * GrowFactor(b) * alpha;
        g_engine->SetAtlasFrame(4, cell);
        g_engine->SetColor(1, 1, 1, Clamp01(alpha));
        g_engine->SetRotation(0.2f * std::sin(fi - 0.003f * gameMs));
        g_engine->DrawQuad(x - edge / 2.0f, y - edge / 2.0f, edge, edge);
    }
    g_engine->EndBatch();
    g_engine->SetRotation(0.0f);
}

// Draws a weapon picture chosen by the weapon id in amount, 60 by 30 units scaled by the pulse,
// the grow factor and alpha. Unlike the icons, every picture shares one pulse phase. The UV reset
// at the end leaves later draws with the whole texture.
void DrawWeaponPictures(float alpha) {
    g_engine->BindTexture(g_engine->GetTextureIndex("ui_wicons"), 0);
    g_engine->SetRotation(0.0f);
    for (int i = 0; i < MAX_BONUSES; ++i) {
        const Bonus& b = g_bonuses[i];
        if (b.type != BT_WEAPON) continue;
        const float c = GrowFactor(b);
        const float pulse = std::sin(g_bonusPulse);
        const float s = (0.75f + 0.25f * pulse * pulse) * c * alpha;
        g_engine->SetAtlasSubRect(8, 2, 1, 2 * b.amount - 2);
        g_engine->SetColor(1, 1, 1, c * alpha);
        g_engine->DrawQuad(b.pos[0] + g_cameraX - 30.0f * s, b.pos[1] + g_cameraY - 15.0f * s, 60.0f * s,
                           30.0f * s);
    }
    g_engine->EndBatch();
    g_engine->SetUV(0, 0, 1, 1);
}

// For each living player, finds the first bonus within 24 units of the aim point and draws its
// label to the right, pulled left to fit the screen. Aim time grows only in the playing state.
// After 650 ms, a player with Telekinetic takes an untaken bonus and the count restarts.
void DrawLabelsAndTelekinetic() {
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));
    for (int p = 0; p < PlayerCount(); ++p) {
        Player& player = g_players[p];
        if (player.actor.health <= 0.0f) continue;
        Bonus* aimed = nullptr;
        for (int i = 0; i < MAX_BONUSES && !aimed; ++i)
            if (g_bonuses[i].type != BT_NONE && Dist(g_bonuses[i].pos, player.actor.goal) < 24.0f)
                aimed = &g_bonuses[i];
        if (!aimed) {
            g_bonusAimMs[p] = 0;
            continue;
        }
        if (g_gameState == STATE_PLAYING) g_bonusAimMs[p] += g_frameMs;
        const char* label = BONUS_GetLabel(aimed);
        float x = player.actor.goal[0] + g_cameraX + 16.0f;
        const float y = player.actor.goal[1] + g_cameraY - 7.0f;
        const float width = static_cast<float>(g_engine->MeasureTextSmall(label));
        if (x + width > g_screenWidth) x = g_screenWidth - width;
        g_engine->SetColor(1, 1, 1, 0.7f);
        g_engine->DrawTextSmall(x, y, label);
        if (g_bonusAimMs[p] > 650 && Owned(PERK_TELEKINETIC) && !aimed->picked) {
            Take(p, aimed);
            g_bonusAimMs[p] = 0;
        }
    }
}

} // namespace

// Returns the first slot whose type is 0; a full pool yields the spare, which is never aged or
// drawn.
Bonus* BONUS_FindFreeSlot() {
    for (int i = 0; i < MAX_BONUSES; ++i)
        if (g_bonuses[i].type == BT_NONE) return &g_bonuses[i];
    return Dummy();
}

// Clamps the caller's position array in place to the 32-unit margin, even in Rush mode, where
// nothing is placed. An amount of -1 takes the type's default, e.g. Shield gives 7.
Bonus* BONUS_Spawn(float pos[2], int type, int amount) {
    const float w = static_cast<float>(g_worldWidth), h = static_cast<float>(g_worldHeight);
    pos[0] = pos[0] < kMargin ? kMargin : (pos[0] > w - kMargin ? w - kMargin : pos[0]);
    pos[1] = pos[1] < kMargin ? kMargin : (pos[1] > h - kMargin ? h - kMargin : pos[1]);
    if (g_config.gameMode == GAME_MODE_RUSH) return Dummy();
    Bonus* b = BONUS_FindFreeSlot();
    FillRecord(b, pos);
    b->type = type;
    b->amount =
        amount == -1 && type >= 0 && type < BONUS_TYPE_COUNT ? g_bonusTypes[type].defaultAmount : amount;
    SpawnBluePuffs(pos, 16, 0.5f, true);
    return b;
}

// Unlike BONUS_Spawn, it refuses positions near an edge instead of clamping them. A live bonus
// within 32 units diverts the new one into the spare, which is still filled and typed so callers
// can read it. Points are worth 1000 with chance 3/8, else 500. No puffs are made here.
Bonus* BONUS_SpawnRandom(const float pos[2]) {
    if (OutsideMargin(pos) || g_config.gameMode == GAME_MODE_RUSH) return Dummy();
    Bonus* b = BONUS_FindFreeSlot();
    for (int i = 0; i < MAX_BONUSES; ++i)
        if (g_bonuses[i].type != BT_NONE && Dist(g_bonuses[i].pos, pos) < 32.0f) b = Dummy();
    FillRecord(b, pos);
    b->type = BONUS_PickRandomType();
    if (b->type == BT_WEAPON) {
        b->amount = WEAPON_PickRandomAvailable();
    } else if (b->type == BT_POINTS) {
        b->amount = (CRT_Rand() & 7) < 3 ? 1000 : 500;
    } else {
        b->amount = g_bonusTypes[b->type].defaultAmount;
    }
    return b;
}

// If either player (the second only in two-player games) holds the pistol, a weapon drop is forced
// 3 times in 4. A pistol result is rerolled once, and the drop is cancelled if it is still the
// pistol or another weapon bonus lies on the ground. Otherwise the drop chance is 1 in 8, with
// further tries of 1 in 3 if player 0 holds the pistol and 1 in 10 with Bonus Magnet. Cancelling
// sets type 0, which frees the slot.
void BONUS_TryDropOnKill(const float pos[2]) {
    const int mode = g_config.gameMode;
    if (mode == GAME_MODE_TYPO || mode == GAME_MODE_RUSH || mode == GAME_MODE_TUTORIAL) return;

    const bool p0Pistol = g_players[0].weapon.weaponId == WEAPON_PISTOL;
    const bool pistolHelp = p0Pistol || (PlayerCount() == 2 && g_players[1].weapon.weaponId == WEAPON_PISTOL);
    Bonus* b = nullptr;
    if (pistolHelp && (CRT_Rand() & 3) < 3) {
        b = BONUS_SpawnRandom(pos);
        b->type = BT_WEAPON;
        b->amount = WEAPON_PickRandomAvailable();
        if (b->amount == WEAPON_PISTOL) b->amount = WEAPON_PickRandomAvailable();
        if (OtherOfTypeOnGround(b, BT_WEAPON) || b->amount == WEAPON_PISTOL) b->type = BT_NONE;
    } else {
        bool drop = (CRT_Rand() & 7) == 1;
        if (!drop && p0Pistol) drop = CRT_Rand() % 3 == 1;
        if (!drop && Owned(PERK_BONUS_MAGNET)) drop = CRT_Rand() % 10 == 2;
        if (!drop) return;
        b = BONUS_SpawnRandom(pos);
        // A weapon landing within 56 units of player 0 is turned into 100 points.
        if (b->type == BT_WEAPON && Dist(b->pos, g_players[0].actor.pos) < 56.0f) {
            b->type = BT_POINTS;
            b->amount = 100;
        }
        if ((b->type != BT_POINTS && OtherOfTypeOnGround(b, b->type)) ||
            (b->type == BT_WEAPON && b->amount == g_players[0].weapon.weaponId))
            b->type = BT_NONE;
    }
    if (b != Dummy() && b->type != BT_NONE) SpawnBluePuffs(b->pos, 16, 0.5f, true);
}

// Bonus Economist scales every timer gain by 1.5, e.g. a Shield of 7 adds 10.5 s. Energizer,
// Double Experience and Fire Bullets add fixed times rather than the amount. Each panel is opened
// before its timer grows, so the running check sees the old value.
void BONUS_ApplyPickup(int player, Bonus* bonus) {
    if (player < 0 || player >= MAX_PLAYERS || !bonus) return;
    SFX_PlaySample(sfx_ui_bonus, 1.0f);
    const float f = Owned(PERK_BONUS_ECONOMIST) ? 1.5f : 1.0f;
    Player& p = g_players[player];
    const float amount = static_cast<float>(bonus->amount);
    const float* pos = bonus->pos;
    switch (bonus->type) {
    case BT_POINTS:
        // Points always go to player 0's experience, whichever player took the bonus.
        g_players[0].experience += bonus->amount;
        break;
    case BT_ENERGIZER:
        OpenPanel(BT_ENERGIZER, &g_energizerTimer);
        g_energizerTimer += 8.0f * f;
        break;
    case BT_WEAPON:
        WEAPON_GiveToPlayer(player, bonus->amount);
        break;
    case BT_WEAPON_POWER_UP:
        OpenPanel(BT_WEAPON_POWER_UP, &g_weaponPowerUpTimer);
        g_weaponPowerUpTimer += amount * f;
        Refill(p.weapon, true);
        break;
    case BT_NUKE:
        Nuke(pos);
        return; // the blast is its own effect: no pick-up puffs
    case BT_DOUBLE_EXPERIENCE:
        OpenPanel(BT_DOUBLE_EXPERIENCE, &g_doubleExperienceTimer);
        g_doubleExperienceTimer += 6.0f * f;
        break;
    case BT_SHOCK_CHAIN:
        ShockChain(player, pos);
        break;
    case BT_FIREBLAST:
        Fireblast(player, pos);
        break;
    case BT_REFLEX_BOOST:
        OpenPanel(BT_REFLEX_BOOST, &g_reflexBoostTimer);
        g_reflexBoostTimer += amount * f;
        for (int i = 0; i < PlayerCount(); ++i)
            Refill(g_players[i].weapon, false);
        SpawnFlash(pos, 0.6f, 0.6f, 1.0f);
        break;
    case BT_SHIELD:
        OpenPlayerPanel(BT_SHIELD, &Player::shieldTimer);
        p.shieldTimer += amount * f;
        break;
    case BT_FREEZE:
        OpenPanel(BT_FREEZE, &g_freezeTimer);
        g_freezeTimer += amount * f;
        Freeze(pos);
        break;
    case BT_MEDIKIT:
        // Adds 10 health and caps at 100, e.g. 95 becomes 100; nothing happens at 100 or more.
        if (p.actor.health < 100.0f) {
            p.actor.health += 10.0f;
            if (p.actor.health > 100.0f) p.actor.health = 100.0f;
        }
        break;
    case BT_SPEED:
        OpenPlayerPanel(BT_SPEED, &Player::speedTimer);
        p.speedTimer += amount * f;
        break;
    case BT_FIRE_BULLETS:
        OpenPlayerPanel(BT_FIRE_BULLETS, &Player::fireBulletsTimer);
        p.fireBulletsTimer += 5.0f * f;
        Refill(p.weapon, true);
        break;
    default:
        break;
    }
    SpawnBluePuffs(pos, 12, 0.4f, false);
}

// A taken bonus ages three times as fast, so its 0.5 s fade lasts about 0.17 s. Tutorial mode
// holds untaken bonuses at 5 s. When time runs out the slot is freed. Of all the timers, only
// Freeze and Double Experience count down here, and both stop at zero.
void BONUS_Update() {
    if (!g_gameRunning) return;
    const float dt = g_frameDt;
    for (int i = 0; i < MAX_BONUSES; ++i) {
        Bonus& b = g_bonuses[i];
        if (b.type == BT_NONE) continue;
        b.timeLeft -= b.picked ? 3.0f * dt : dt;
        if (g_config.gameMode == GAME_MODE_TUTORIAL && !b.picked) b.timeLeft = 5.0f;
        if (b.timeLeft < 0.0f) {
            b.type = BT_NONE;
            continue;
        }
        if (b.picked) continue;
        for (int p = 0; p < PlayerCount(); ++p) {
            if (Dist(g_players[p].actor.pos, b.pos) < 26.0f) {
                BONUS_ApplyPickup(p, &b);
                b.picked = 1;
                b.timeLeft = 0.5f;
            }
        }
    }
    g_freezeTimer = g_freezeTimer > 0.0f ? g_freezeTimer - dt : 0.0f;
    g_doubleExperienceTimer = g_doubleExperienceTimer > 0.0f ? g_doubleExperienceTimer - dt : 0.0f;
}

// Returns a static buffer that the next call overwrites. A weapon shows its weapon's name, and
// Points show e.g. "Points: 500". An out-of-range type or a missing name gives an empty name.
const char* BONUS_GetLabel(const Bonus* bonus) {
    static char buffer[96];
    const int32_t type = bonus->type;
    const char* name =
        type > 0 && type < BONUS_TYPE_COUNT && g_bonusTypes[type].name ? g_bonusTypes[type].name : "";
    if (type == BT_WEAPON)
        std::snprintf(buffer, sizeof(buffer), "%s", WEAPON_GetName(bonus->amount));
    else if (type == BT_POINTS)
        std::snprintf(buffer, sizeof(buffer), "%s: %d", name, bonus->amount);
    else
        std::snprintf(buffer, sizeof(buffer), "%s", name);
    return buffer;
}

// Nothing is drawn while the world alpha is zero or below, so the pulse and telekinetic pick-ups
// also pause. Bonuses are drawn before the particles, blasts, sprites and effects.
void BONUS_DrawAll() {
    const float alpha = g_worldAlpha;
    if (alpha <= 0.0f) return;
    g_bonusPulse += 1.3f * g_frameDt;
    DrawDiscsAndIcons(alpha);
    DrawWeaponPictures(alpha);
    DrawLabelsAndTelekinetic();
    PARTICLE_DrawAll();
    ROCKET_DrawBlasts();
    SPRITE_DrawAll();
    FX_DrawAll();
}

// Clears every record including the spare, along with the shared timers, the shot flag, the aim
// times and the pulse; players' own timers are left untouched.
void BONUS_Reset() {
    for (Bonus& b : g_bonuses)
        b = Bonus{};
    g_freezeTimer = g_weaponPowerUpTimer = g_energizerTimer = g_doubleExperienceTimer = 0.0f;
    g_reflexBoostTimer = 0.0f;
    bonusShotsActive = 0;
    g_bonusAimMs[0] = g_bonusAimMs[1] = 0;
    g_bonusPulse = 0.0f;
}
