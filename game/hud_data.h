// What the simulation leaves for the heads-up display: the bonus timer panels
// and the weapon pick-up flash. The display (front end) reads and slides them.
#pragma once
#include <cstdint>

constexpr int MAX_BONUS_PANELS = 16;

struct BonusPanel {
    uint8_t active;
    float slide;   // x of the panel: -184 when added, -2 when fully shown
    float* timer1; // the bonus timer of player 1, or the game-wide timer
    float* timer2; // player 2's timer; null with one player
    const char* label;
    int32_t icon; // cell of the 4 x 4 bonus-icon atlas
};

extern BonusPanel g_bonusPanels[MAX_BONUS_PANELS];
// Per player: 2.0 when a weapon is handed over, run down by the display.
extern float g_weaponPickupFlash[2];

// Every panel inactive, slide 0, label "Empty", icon 1 (start-up and new game).
void HUD_InitBonusPanels();
// Takes the first inactive panel (none free: nothing happens); then of the
// panels bound to one timer only the lowest slot stays active.
void HUD_AddBonusPanel(const char* label, int32_t icon, float* timer1, float* timer2);
