/*
 * Draws the in-game heads-up display. HUD_Draw computes a fade-in alpha from the timing panel and
 * sets the g_hudShow* flags from the game mode. HUD_DrawGameUI then paints the top strip (hearts,
 * weapon icons, health bars, ammunition), then the quest block or rush clock, then experience,
 * then the bonus panels and weapon-pickup flashes, passing one y cursor down the left edge. The
 * helpers change the engine's filter, colour, UV and rotation as they go, so each draw takes on
 * what the one before it left. HUD_DrawPlayerOverlays draws camera-offset aim circles, reload
 * clocks, arrows and cursors; HUD_ResetState clears the flags, the shown experience and the
 * flashes.
 */
#include "frontend/hud.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/core_vars.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/textures.h"
#include "core/scores.h"
#include "core/settings.h"
#include "formats/game_mode.h"
#include "core/input_names.h"
#include "frontend/panels.h"
#include "frontend/ui_elements.h"
#include "game/bonuses.h"
#include "game/creature.h"
#include "game/hud_data.h"
#include "game/perk_effects.h"
#include "game/player.h"
#include "game/quests.h"
#include "game/weapons.h"

// HUD_Draw rewrites these from the game mode every frame, HUD_DrawGameUI reads them, and
// HUD_ResetState clears them.
bool g_hudShowHealth = false, g_hudShowWeapon = false, g_hudShowXp = false, g_hudShowQuest = false,
     g_hudShowRushClock = false;
// The experience figure on screen; StepShownXp moves it toward the player's real experience a
// little each frame instead of jumping.
int g_shownXp = 0;

namespace {

constexpr float kPi = 3.14159265f;
// RGB of the level number in the experience block.
constexpr float kMenuText[3] = {0.584314f, 0.686275f, 0.776471f};
constexpr int kFilterPoint = 1;
constexpr int kFilterLinear = 2;
// Vertical space per bonus panel; a panel that has slid off screen still takes it.
constexpr float kPanelStep = 52.0f;
constexpr int kMoveMouseClick = 4; // MoveMethod: mouse point and click

// Any playerCount of 2 or more draws two players and anything less draws one, so the HUD only ever
// reads g_players[0] and g_players[1].
int PlayerCount() {
    return g_config.playerCount >= 2 ? 2 : 1;
}

void SetFilter(int mode) {
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(mode));
}
void SetTextScale(float s) {
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(s));
}
void Bind(const char* name) {
    g_engine->BindTexture(g_engine->GetTextureIndex(name), 0);
}

// Flushes each quad at once; DrawAmmunition instead queues a row of quads and ends the batch once.
void Quad(float x, float y, float w, float h) {
    g_engine->DrawQuad(x, y, w, h);
    g_engine->EndBatch();
}

// numerator / denominator, 0 when the denominator is 0 (never NaN).
float Ratio(float numerator, float denominator) {
    return denominator != 0.0f ? numerator / denominator : 0.0f;
}

void DrawPanelQuad(float x, float y, float a) {
    Bind("ui\\ui_indPanel.jaz");
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetColor(1, 1, 1, a);
    Quad(x, y, 182.0f, 53.0f);
}

// The two-cell icon of a weapon from the 8 x 8 weapon-icon atlas.
void DrawWeaponIcon(int32_t weapon, float x, float y, float w, float h) {
    Bind("ui_wicons");
    // Weapon n starts at cell 2n - 2, so weapon 1 uses cell 0 and weapon 3 cell 4.
    g_engine->SetAtlasSubRect(8, 2, 1, 2 * weapon - 2);
    Quad(x, y, w, h);
    // The UV goes back to the whole texture so later quads are not cut to the icon cell.
    g_engine->SetUV(0, 0, 1, 1);
}

// Half the heart's side: sin^4 pulses it between 14 (sin 0) and 18 (sin ±1), and below 30 health
// the beat runs at 5 instead of 2 radians per second.
float HeartSize(float health, float phase) {
    const float k = health < 30.0f ? 5.0f : 2.0f;
    const float s = std::sin(k * g_timeSeconds + phase);
    return s * s * s * s * 4.0f + 14.0f;
}

// Hearts are centred at x 27: one full-size heart at y 21, or two half-size ones at y 12 and 27.
// The second heart's phase is a quarter turn later, so the two do not pulse together.
void DrawHearts(float alpha) {
    SetFilter(kFilterLinear);
    g_engine->SetColor(1, 1, 1, 0.8f * alpha);
    Bind("iHeart");
    if (PlayerCount() == 1) {
        const float s = HeartSize(g_players[0].actor.health, 0.0f);
        Quad(27.0f - s, 21.0f - s, 2 * s, 2 * s);
    } else {
        const float s1 = HeartSize(g_players[0].actor.health, 0.0f) * 0.5f;
        Quad(27.0f - s1, 12.0f - s1, 2 * s1, 2 * s1);
        const float s2 = HeartSize(g_players[1].actor.health, kPi / 2.0f) * 0.5f;
        Quad(27.0f - s2, 27.0f - s2, 2 * s2, 2 * s2);
    }
    SetFilter(kFilterPoint);
}

// Ends on linear filtering, which DrawHealthBars then uses.
void DrawWeaponIcons(float alpha) {
    g_engine->SetColor(1, 1, 1, 0.8f * alpha);
    if (PlayerCount() == 1) {
        DrawWeaponIcon(g_players[0].weapon.weaponId, 220.0f, 2.0f, 64.0f, 32.0f);
    } else {
        DrawWeaponIcon(g_players[0].weapon.weaponId, 220.0f, 4.0f, 32.0f, 16.0f);
        DrawWeaponIcon(g_players[1].weapon.weaponId, 220.0f, 20.0f, 32.0f, 16.0f);
    }
    SetFilter(kFilterLinear);
}

// Each bar is a faint full-width background with the health part drawn on top. The width and the U
// coordinate are cut by the same fraction, so the texture is cropped, not squeezed: 45 health
// gives a 54-pixel bar with U from 0 to 0.45.
void DrawHealthBars(float alpha) {
    Bind("ui\\ui_indLife.jaz");
    for (int i = 0; i < PlayerCount(); ++i) {
        const float y = (PlayerCount() == 1 ? 16.0f : 6.0f) + 16.0f * static_cast<float>(i);
        g_engine->SetUV(0, 0, 1, 1);
        g_engine->SetColor(1, 1, 1, 0.5f * alpha);
        Quad(64.0f, y, 120.0f, 9.0f);
        float f = g_players[i].actor.health / 100.0f;
        f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
        g_engine->SetUV(0, 0, f, 1);
        g_engine->SetColor(1, 1, 1, 0.8f * alpha);
        Quad(64.0f, y, 120.0f * f, 9.0f);
    }
    g_engine->SetUV(0, 0, 1, 1);
}

// An out-of-range weapon id counts as bullets, and any ammo class other than bullets, fire or
// rockets gets the electric texture.
const char* AmmoTexture(int32_t weapon) {
    const int32_t cls =
        weapon >= 0 && weapon < WEAPON_TABLE_SIZE ? g_weapons[weapon].ammoClass : AMMO_BULLETS;
    switch (cls) {
    case AMMO_BULLETS:
        return "ui\\ui_indBullet.jaz";
    case AMMO_FIRE:
        return "ui\\ui_indFire.jaz";
    case AMMO_ROCKETS:
        return "ui\\ui_indRocket.jaz";
    default:
        return "ui\\ui_indElectric.jaz";
    }
}

void DrawAmmunition(float alpha) {
    const float x = PlayerCount() == 1 ? 300.0f : 290.0f;
    const float y0 = PlayerCount() == 1 ? 10.0f : 4.0f;
    for (int i = 0; i < PlayerCount(); ++i) {
        const WeaponSlot& w = g_players[i].weapon;
        const float y = y0 + 14.0f * static_cast<float>(i);
        int n = static_cast<int>(w.clipSize);
        // A clip over 30 shows 20 pips. Ammo beyond the pip count is written as "+ n": clip 50
        // with 35 rounds shows 20 lit pips and "+ 15".
        if (n > 30) n = 20;
        const int a = static_cast<int>(w.ammo);
        Bind(AmmoTexture(w.weaponId));
        g_engine->SetUV(0, 0, 1, 1);
        for (int j = 0; j < n; ++j) {
            // Pips past the rounds left are drawn at 30% alpha.
            g_engine->SetColor(1, 1, 1, j < a ? alpha : 0.3f * alpha);
            g_engine->DrawQuad(x + 6.0f * static_cast<float>(j), y, 6.0f, 16.0f);
        }
        g_engine->EndBatch();
        if (a > n) {
            SetTextScale(0.5f);
            g_engine->SetColor(1, 1, 1, 0.7f * alpha);
            g_engine->DrawTextSmallF(x + 6.0f * static_cast<float>(n) + 8.0f, y + 1.0f, "+ %d", a - n);
        }
    }
}

// Milliseconds to alpha. It rises from 0 to 1 over the first 500, holds until 1500, then falls to
// 0 at 2000: at 1750, 1 - (3500 - 3000) / 1000 = 0.5.
float TitleAlpha(int m) {
    if (m < 500) return 2.0f * static_cast<float>(m) / 1000.0f;
    if (m <= 1500) return 1.0f;
    if (m <= 2000) return 1.0f - (2.0f * static_cast<float>(m) - 3000.0f) / 1000.0f;
    return 0.0f;
}

// Rises over the first 500 ms. Between 1500 and 2000 the formula gives more than 1 and the clamp
// holds it at 1. It then falls to 0 at 2500: at 2250, 1 + (-250) * 0.002 = 0.5.
float CompleteAlpha(int c) {
    float b = 0.0f;
    if (c < 500)
        b = 0.002f * static_cast<float>(c);
    else if (c <= 1500)
        b = 1.0f;
    else if (c <= 2500)
        b = 1.0f + static_cast<float>(2000 - c) * 0.002f;
    return b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b);
}

void DrawQuestTitle(float alpha) {
    const float a = TitleAlpha(g_questTitleTimerMs);
    if (a <= 0.0f) return;
    int tier = g_questTier, number = g_questNumber;
    // A number above 10 moves into the next tier: tier 2, number 12 shows as 3.2.
    if (number > 10) {
        tier += 1;
        number -= 10;
    }
    const int index = QUEST_Index(tier, number);
    // An index outside the table, or an entry with no name, draws an empty title.
    const char* name =
        index >= 0 && index < QUEST_COUNT && g_questTable[index].name ? g_questTable[index].name : "";
    const float W = static_cast<float>(g_config.screenWidth), H = static_cast<float>(g_config.screenHeight);
    const float s = g_config.screenWidth <= 640 ? 0.75f : 0.8f;
    SetTextScale(s);
    g_engine->SetColor(1, 1, 1, a * alpha);
    // Centres the name by taking 8 * s pixels per character off the middle: 10 characters at s 0.8
    // start 64 pixels left of centre.
    const float nameX = W / 2.0f - 8.0f * s * static_cast<float>(std::strlen(name));
    g_engine->DrawText(nameX, H / 2.0f - 32.0f, name);
    char number_[32];
    std::snprintf(number_, sizeof(number_), "%d.%d", tier, number);
    const float t = s - 0.2f;
    SetTextScale(t);
    g_engine->SetColor(1, 1, 1, 0.5f * a * alpha);
    // The tier.number label sits left of the name, at a scale 0.2 smaller and half the alpha.
    g_engine->DrawText(nameX - 8.0f * t * static_cast<float>(std::strlen(number_)) - 32.0f * t - 4.0f,
                       H / 2.0f - 32.0f + 7.36f * t, number_);
}

void DrawQuestBlock(float alpha) {
    // Slides the clock panel in during the quest's first second: q is -128 at 0 ms, -64 at 500 ms,
    // and 0 from 1000 ms on.
    const float q = g_questTimeMs >= 1000 ? 0.0f : static_cast<float>(1000 - g_questTimeMs) * -0.128f;
    DrawPanelQuad(q - 90.0f, 67.0f, 0.7f * alpha);
    DrawPanelQuad(-80.0f, 107.0f, 0.7f * alpha);

    HUD_DrawClock(static_cast<int>(q + 2.0f), 78, g_questTimeMs, 0.9f * alpha);
    const int seconds = g_questTimeMs / 1000;
    SetTextScale(0.5f);
    // Pads seconds below 10 with a zero: 65 s shows as "1:05".
    g_engine->DrawTextSmallF(q + 32.0f, 86.0f, seconds % 60 < 10 ? "%d:0%d" : "%d:%d", seconds / 60,
                             seconds % 60);

    SetTextScale(0.45f);
    g_engine->DrawTextSmall(18.0f, 122.0f, "Progress");
    // Expected kills are the creatures spawned so far plus the counts still queued in the spawn
    // entries. Ratio turns zero expected into an empty bar.
    int32_t expected = g_creaturesSpawned;
    for (int i = 0; i < g_spawnEntryCount && i < MAX_SPAWN_ENTRIES; ++i)
        expected += g_spawnEntries[i].count;
    const float pos[2] = {10.0f, 139.0f};
    const float colour[4] = {0.2f, 0.8f, 0.3f, 0.8f * alpha};
    HUD_DrawProgressBar(
        pos, 70.0f, Ratio(static_cast<float>(g_currentScore.frags), static_cast<float>(expected)), colour);

    DrawQuestTitle(alpha);

    const int c = g_questCompleteTimerMs;
    if (c > 0) {
        const float b = CompleteAlpha(c);
        SetTextScale(1.0f);
        // The "level complete" banner grows slowly about the screen centre: scale 1.002 at 1000 ms
        // and 1.08 at 2500 ms.
        const float f = 0.95f + 0.000052f * static_cast<float>(c);
        Bind("ui\\ui_textLevComp.jaz");
        g_engine->SetUV(0, 0, 1, 1);
        g_engine->SetColor(1, 1, 1, b * alpha);
        Quad((g_screenWidth - 256.0f * f) / 2.0f, (g_screenHeight - 32.0f * f) / 2.0f, 256.0f * f, 32.0f * f);
    }
}

void DrawRushClock(float alpha) {
    HUD_DrawClock(220, 2, g_currentScore.timeMs, 0.9f * alpha);
    SetTextScale(0.5f);
    g_engine->SetColor(1, 1, 1, 0.7f * alpha);
    g_engine->DrawTextSmallF(255.0f, 10.0f, "%d seconds", g_currentScore.timeMs / 1000);
}

// A target of 0 snaps the figure to 0. Otherwise it moves by half the frame time, at least 1, and
// ten times that when more than 1000 away, stopping exactly on the target: 16 ms frames and a gap
// of 5000 move 80 per frame.
void StepShownXp(int32_t target) {
    if (target == 0) {
        g_shownXp = 0;
        return;
    }
    int step = g_frameMs / 2 > 1 ? g_frameMs / 2 : 1;
    const int gap = target - g_shownXp;
    if (gap > 1000 || gap < -1000) step *= 10;
    if (gap > 0)
        g_shownXp = g_shownXp + step > target ? target : g_shownXp + step;
    else if (gap < 0)
        g_shownXp = g_shownXp - step < target ? target : g_shownXp - step;
}

// The bar fills from the previous level's threshold to the current level's, with level 1 counting
// from 0. Only player 0 is shown. The return value is the y for the block below.
float DrawExperience(float y, float alpha) {
    DrawPanelQuad(-68.0f, y - 18.0f, 0.7f * alpha);
    const Player& p = g_players[0];
    StepShownXp(p.experience);
    g_engine->SetColor(1, 1, 1, 0.9f * alpha);
    SetTextScale(0.5f);
    g_engine->DrawTextSmall(4.0f, y, "Xp");
    g_engine->DrawTextSmallF(26.0f, y - 4.0f, "%d", g_shownXp);
    g_engine->SetColor(kMenuText[0], kMenuText[1], kMenuText[2], alpha);
    g_engine->DrawTextSmallF(85.0f, y + 1.0f, "%d", p.level);
    const float upper = static_cast<float>(PLAYER_LevelThreshold(p.level));
    const float lower = p.level <= 1 ? 0.0f : static_cast<float>(PLAYER_LevelThreshold(p.level - 1));
    const float pos[2] = {26.0f, y + 13.0f};
    const float colour[4] = {0.1f, 0.3f, 0.6f, 0.7f * alpha};
    HUD_DrawProgressBar(pos, 54.0f, Ratio(static_cast<float>(p.experience) - lower, upper - lower), colour);
    return y + 43.0f;
}

// Each flash timer counts down from about 2. Above 1 its alpha is 2 - t and falls at 1.4 per
// second, so it fades in; below 1 its alpha is t and falls at 0.5 per second. Drawing therefore
// also advances the global timers. Only active flashes take a 32-pixel row.
void DrawPickupFlashes(float y, float alpha) {
    float yy = std::trunc(y) + 1.0f;
    for (int i = 0; i < PlayerCount(); ++i) {
        float& t = g_weaponPickupFlash[i];
        if (t <= 0.0f) continue;
        float a = t > 1.0f ? 2.0f - t : t;
        a = (a < 0.0f ? 0.0f : a) * alpha;
        t -= g_frameDt * (t < 1.0f ? 0.5f : 1.4f);
        DrawPanelQuad(-12.0f, yy - 18.0f, 0.8f * a);
        const int32_t weapon = g_players[i].weapon.weaponId;
        g_engine->SetColor(1, 1, 1, 0.8f * a);
        DrawWeaponIcon(weapon, 105.0f, yy - 6.0f, 60.0f, 30.0f);
        SetTextScale(0.5f);
        g_engine->SetColor(1, 1, 1, a);
        g_engine->DrawTextSmall(8.0f, yy, WEAPON_GetName(weapon));
        yy += 32.0f;
    }
}

} // namespace

// A 4-pixel background at 60% colour and 40% alpha, with a 2-pixel fill inset by 1 pixel whose
// width is (width - 2) times the clamped fraction.
void HUD_DrawProgressBar(const float pos[2], float width, float fraction, const float colour[4]) {
    float f = fraction > 0.0f ? fraction : 0.0f; // NaN falls to 0 here
    if (f > 1.0f) f = 1.0f;
    const float back[4] = {0.6f * colour[0], 0.6f * colour[1], 0.6f * colour[2], 0.4f * colour[3]};
    g_engine->FillRect(pos, width, 4.0f, back);
    const float inner[2] = {pos[0] + 1.0f, pos[1] + 1.0f};
    g_engine->FillRect(inner, (width - 2.0f) * f, 2.0f, colour);
}

// slide is the panel's x. While either timer runs it moves right at 350 px/s, otherwise left at
// 320 px/s, and it never passes -2. Past -184 the panel is off screen. It is switched off only
// when no higher panel is active, and it still takes its slot, so the panels below keep their
// places.
void HUD_DrawBonusPanel(float* y, int index, float alpha) {
    if (index < 0 || index >= MAX_BONUS_PANELS) return;
    BonusPanel& p = g_bonusPanels[index];
    if (!p.active) return;
    // The second timer only counts with two or more configured players.
    const bool two = p.timer2 != nullptr && g_config.playerCount >= 2;
    const bool running = (p.timer1 && *p.timer1 > 0.0f) || (two && *p.timer2 > 0.0f);
    p.slide += running ? 350.0f * g_frameDt : -320.0f * g_frameDt;
    if (p.slide > -2.0f) p.slide = -2.0f;
    if (p.slide < -184.0f) {
        bool higherActive = false;
        for (int j = index + 1; j < MAX_BONUS_PANELS; ++j)
            higherActive = higherActive || g_bonusPanels[j].active;
        if (!higherActive) p.active = 0;
        *y += kPanelStep;
        return;
    }
    const float py = *y;
    // Small indicators use a half-height panel pushed 96 pixels further left, 32-pixel bars and no
    // label.
    const bool small = cv_uiSmallIndicators && cv_uiSmallIndicators->number != 0.0f;
    Bind("ui\\ui_indPanel.jaz");
    g_engine->SetRotation(0.0f);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetColor(1, 1, 1, 0.7f * alpha);
    if (!small)
        Quad(p.slide, py - 11.0f, 182.0f, 53.0f);
    else
        Quad(p.slide - 96.0f, py + 5.0f, 182.0f, 26.5f);

    g_engine->SetColor(1, 1, 1, alpha);
    g_engine->BindTexture(g_texBonuses, 0);
    g_engine->SetAtlasFrame(4, p.icon);
    Quad(p.slide - 1.0f, py, 32.0f, 32.0f);
    g_engine->SetUV(0, 0, 1, 1);

    const float colour[4] = {0.1f, 0.3f, 0.6f, alpha};
    const float width = small ? 32.0f : 100.0f;
    // Timers are scaled by 0.05, so 20 fills a bar and 10 half fills it.
    const float t1 = p.timer1 ? *p.timer1 * 0.05f : 0.0f;
    if (!two) {
        const float at[2] = {p.slide + 36.0f, py + 17.0f + (small ? 0.0f : 4.0f)};
        HUD_DrawProgressBar(at, width, t1, colour);
    } else {
        const float first[2] = {p.slide + 36.0f, py + (small ? 13.0f : 17.0f)};
        const float second[2] = {p.slide + 36.0f, py + (small ? 19.0f : 23.0f)};
        HUD_DrawProgressBar(first, width, t1, colour);
        HUD_DrawProgressBar(second, width, *p.timer2 * 0.05f, colour);
    }
    if (!small) {
        g_engine->SetColor(1, 1, 1, 0.7f * alpha);
        g_engine->DrawTextSmall(p.slide + 36.0f, py + (two ? 2.0f : 6.0f), p.label ? p.label : "");
    }
    *y += kPanelStep;
}

// The fade-in alpha is the menu clock over the timing panel's landing span: 500 ms without the
// panel, full at once when the span is 0 or less. On reaching 1 it clears g_gameJustStarted.
void HUD_Draw() {
    const MenuPanel* timing = g_menuPanels[PANEL_TIMING];
    const int span = timing ? timing->landingMs - timing->startMs : 500;
    float alpha = span > 0 ? static_cast<float>(g_menuClock) / static_cast<float>(span) : 1.0f;
    if (alpha >= 1.0f) {
        alpha = 1.0f;
        g_gameJustStarted = false;
    }

    if (g_doctorTarget >= 0 && g_doctorTarget < MAX_CREATURES) {
        const Actor& c = g_creatures[g_doctorTarget];
        // A bar 64 wide, centred under the creature and 32 pixels below it, placed in screen space
        // by adding the camera offset.
        const float pos[2] = {c.pos[0] + g_cameraX - 32.0f, c.pos[1] + g_cameraY + 32.0f};
        const float colour[4] = {0.8f, 0.3f, 0.2f, 0.7f};
        HUD_DrawProgressBar(pos, 64.0f, Ratio(c.health, c.maxHealth), colour);
        g_engine->SetColor(1, 1, 1, 1);
    }

    const int mode = g_config.gameMode;
    g_hudShowHealth = mode == GAME_MODE_QUESTS || mode == GAME_MODE_SURVIVAL || mode == GAME_MODE_RUSH ||
                      mode == GAME_MODE_TYPO;
    g_hudShowWeapon = mode == GAME_MODE_QUESTS || mode == GAME_MODE_SURVIVAL;
    g_hudShowXp = mode == GAME_MODE_QUESTS || mode == GAME_MODE_SURVIVAL || mode == GAME_MODE_TYPO;
    g_hudShowQuest = mode == GAME_MODE_QUESTS;
    g_hudShowRushClock = mode == GAME_MODE_RUSH || mode == GAME_MODE_TYPO;
    HUD_DrawGameUI(alpha);
}

void HUD_DrawGameUI(float alpha) {
    // The transparency setting only scales alpha when it lies between 0 and 1.
    if (cv_uiTransparency && cv_uiTransparency->number >= 0.0f && cv_uiTransparency->number <= 1.0f)
        alpha *= cv_uiTransparency->number;

    g_engine->SetRotation(0.0f);
    SetFilter(kFilterPoint);
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->SetColor(1, 1, 1, 0.7f * alpha);
    Bind("iGameUI");
    Quad(0.0f, 0.0f, 512.0f, 64.0f);

    if (g_hudShowHealth) DrawHearts(alpha);
    if (g_hudShowWeapon) DrawWeaponIcons(alpha);
    if (g_hudShowHealth) DrawHealthBars(alpha);
    if (g_hudShowWeapon) DrawAmmunition(alpha);

    SetFilter(kFilterLinear);
    // Bonus panels start below the experience block when it is drawn, otherwise at 78.
    float y = g_hudShowQuest ? 158.0f : 78.0f;
    if (g_hudShowQuest) DrawQuestBlock(alpha);
    if (g_hudShowRushClock) DrawRushClock(alpha);
    y = g_hudShowXp ? DrawExperience(y, alpha) : 78.0f;

    SetFilter(kFilterPoint);
    // Every slot is visited; inactive ones return without moving y.
    for (int i = 0; i < MAX_BONUS_PANELS; ++i)
        HUD_DrawBonusPanel(&y, i, alpha);
    DrawPickupFlashes(y, alpha);
    SetFilter(kFilterLinear);
}

// The fraction is taken as a share of a minute, so 0.25 draws a 15-second clock. Zero, negative
// and NaN draw nothing.
void HUD_DrawTimerClock(const float pos[2], float fraction) {
    if (!(fraction > 0.0f)) return;
    HUD_DrawClock(static_cast<int>(pos[0]), static_cast<int>(pos[1]), static_cast<int>(fraction * 60000.0f),
                  1.0f);
    g_engine->SetColor(1, 1, 1, 0.7f);
}

// Three passes, so every aim circle is drawn before any arrow, and every arrow before any cursor.
// Dead players are skipped in each pass.
void HUD_DrawPlayerOverlays() {
    g_engine->SetConfigVar(ECFG_SRC_BLEND, CV_Int(BLEND_SRCALPHA));
    g_engine->SetConfigVar(ECFG_DEST_BLEND, CV_Int(BLEND_INVSRCALPHA));
    const int players = PlayerCount();
    for (int i = 0; i < players; ++i) {
        const Player& p = g_players[i];
        if (p.actor.health <= 0.0f) continue;
        const float aim[2] = {p.actor.goal[0] + g_cameraX, p.actor.goal[1] + g_cameraY};
        const float dx = p.actor.goal[0] - p.actor.pos[0], dy = p.actor.goal[1] - p.actor.pos[1];
        // The circle radius is half the aim distance times the spread, at least 6; NaN also falls
        // to 6.
        float r = std::sqrt(dx * dx + dy * dy) * p.aimSpread * 0.5f;
        if (!(r > 6.0f)) r = 6.0f;
        Bind("bulletTrail");
        g_engine->SetUV(0.5f, 0.5f, 0.5f, 0.5f);
        g_engine->SetColor(0, 0, 0.1f, 0.3f);
        g_engine->DrawCircleFilled(aim[0], aim[1], r);
        g_engine->SetUV(0.5f, 0.0f, 0.5f, 1.0f);
        g_engine->SetColor(1, 1, 1, 0.55f);
        g_engine->DrawCircleOutline(aim[0], aim[1], r);
        g_engine->SetUV(0, 0, 1, 1);

        // With no reload duration, Ratio gives 0 and no clock is drawn.
        HUD_DrawTimerClock(aim, Ratio(p.weapon.reloadLeft, p.weapon.reloadDuration));
    }
    for (int i = 0; i < players; ++i) {
        const Player& p = g_players[i];
        if (p.actor.health <= 0.0f || !g_config.showArrow[i]) continue;
        const float h = p.actor.heading;
        float at[2];
        // With point-and-click movement the arrow marks the move target; otherwise it sits 60
        // pixels out along the heading, which is offset a quarter turn from the cos/sin zero
        // direction.
        if (g_config.moveMethod[i] == kMoveMouseClick) {
            at[0] = p.moveTarget[0];
            at[1] = p.moveTarget[1];
        } else {
            at[0] = p.actor.pos[0] + 60.0f * std::cos(h - kPi / 2.0f);
            at[1] = p.actor.pos[1] + 60.0f * std::sin(h - kPi / 2.0f);
        }
        g_engine->SetRotation(h);
        Bind("arrow");
        g_engine->SetUV(0, 0, 1, 1);
        // One player gets a faint white arrow; with two, player 1's is tinted blue and player 2's
        // orange.
        if (players == 1)
            g_engine->SetColor(1, 1, 1, 0.3f);
        else if (i == 0)
            g_engine->SetColor(0.8f, 0.9f, 1.0f, 0.6f);
        else
            g_engine->SetColor(1.0f, 0.9f, 0.8f, 0.6f);
        Quad(at[0] + g_cameraX - 16.0f, at[1] + g_cameraY - 16.0f, 32.0f, 32.0f);
        g_engine->SetRotation(0.0f);
    }
    for (int i = 0; i < players; ++i) {
        const Player& p = g_players[i];
        if (p.actor.health <= 0.0f) continue;
        const float aim[2] = {p.actor.goal[0] + g_cameraX, p.actor.goal[1] + g_cameraY};
        HUD_DrawAimCursor(aim);
    }
}

void HUD_DrawKeyInfo(const float pos[2], float alpha) {
    const float back[4] = {0, 0, 0, 0.8f * alpha};
    g_engine->FillRect(pos, 512.0f, 256.0f, back);
    g_engine->SetColor(1, 1, 1, alpha);
    g_engine->DrawRectOutline(pos, 512.0f, 256.0f);
    SetTextScale(0.8f);
    g_engine->DrawText(pos[0] + 16.0f, pos[1] + 16.0f, "key info");

    SetTextScale(0.5f);
    g_engine->SetColor(1, 1, 1, alpha);
    const float x = pos[0] + 32.0f;
    g_engine->DrawTextSmall(x, pos[1] + 50.0f, "Level Up:");
    g_engine->DrawTextSmallF(x + 128.0f, pos[1] + 50.0f, "%s or SPACE BAR or KeyPadAdd",
                             INPUT_GetKeyName(g_config.levelUpKey));
    g_engine->DrawTextSmall(x, pos[1] + 68.0f, "Reload:");
    g_engine->DrawTextSmallF(x + 128.0f, pos[1] + 68.0f, "%s", INPUT_GetKeyName(g_config.reloadKey));

    static const char* const kLabels[5] = {"Up:", "Down:", "Left:", "Right:", "Fire:"};
    // Bindings are read in the label order up, down, left, right, fire. Player 2's column starts 8
    // pixels higher.
    for (int player = 0; player < 2; ++player) {
        const float px = pos[0] + (player == 0 ? 32.0f : 288.0f);
        float py = pos[1] + (player == 0 ? 106.0f : 98.0f);
        g_engine->DrawTextSmallF(px, py, "Player %d", player + 1);
        py += 22.0f;
        for (int k = 0; k < 5; ++k) {
            g_engine->DrawTextSmall(px, py, kLabels[k]);
            g_engine->DrawTextSmallF(px + 64.0f, py, "%s", INPUT_GetKeyName(g_config.bindings[player][k]));
            py += 16.0f;
        }
    }
    g_engine->DrawTextSmall(pos[0] + 268.0f, pos[1] + 216.0f, "Press F1 to return to game");
}

void HUD_ResetState() {
    g_hudShowHealth = g_hudShowWeapon = g_hudShowXp = g_hudShowQuest = g_hudShowRushClock = false;
    g_shownXp = 0;
    g_weaponPickupFlash[0] = g_weaponPickupFlash[1] = 0.0f;
}
