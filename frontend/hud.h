// The heads-up display: top bar with hearts, health bars, weapon icon and
// ammunition, the quest block, the Rush clock, the experience block, the
// bonus-timer panels, the weapon pick-up flash, the player overlays and the
// key-information overlay.
#pragma once

// Which blocks HUD_DrawGameUI draws; set from the game mode by HUD_Draw.
extern bool g_hudShowHealth, g_hudShowWeapon, g_hudShowXp, g_hudShowQuest, g_hudShowRushClock;
// The experience figure shown, running after the real value.
extern int g_shownXp;

// A 4 px bar: background in the dimmed colour, fill by the fraction (clamped).
void HUD_DrawProgressBar(const float pos[2], float width, float fraction, const float colour[4]);
// Slides and draws bonus panel `index`; advances y by 52 while the panel is active.
void HUD_DrawBonusPanel(float* y, int index, float alpha);
// The heads-up entry, once per frame of play.
void HUD_Draw();
void HUD_DrawGameUI(float alpha);
// Aim circles, reload clocks, direction markers and aim cursors.
void HUD_DrawPlayerOverlays();
// A clock whose hand shows the fraction; nothing at 0 or less.
void HUD_DrawTimerClock(const float pos[2], float fraction);
void HUD_DrawKeyInfo(const float pos[2], float alpha);
// Flags, shown experience and flashes back to a new game's values.
void HUD_ResetState();
