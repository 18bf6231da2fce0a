/*
 * Holds the bonus panel table that the HUD slides and reads. Adding a bonus claims the first free
 * slot, starting off screen at x -184, and then prunes duplicates so that each timer drives one
 * active panel.
 */
#include "game/hud_data.h"

#include "core/settings.h"

BonusPanel g_bonusPanels[MAX_BONUS_PANELS];
float g_weaponPickupFlash[2] = {0.0f, 0.0f};

void HUD_InitBonusPanels() {
    for (BonusPanel& p : g_bonusPanels) {
        p.active = 0;
        p.slide = 0.0f;
        p.timer1 = nullptr;
        p.timer2 = nullptr;
        p.label = "Empty";
        p.icon = 1;
    }
}

void HUD_AddBonusPanel(const char* label, int32_t icon, float* timer1, float* timer2) {
    for (BonusPanel& p : g_bonusPanels) {
        if (p.active) continue;
        p.timer1 = timer1;
        // With one player or fewer, the second timer is always stored as null.
        p.timer2 = g_config.playerCount <= 1 ? nullptr : timer2;
        p.label = label;
        p.icon = icon;
        p.active = 1;
        p.slide = -184.0f;
        break;
    }
    for (int i = 0; i < MAX_BONUS_PANELS; ++i) {
        if (!g_bonusPanels[i].active) continue;
        for (int j = 0; j < MAX_BONUS_PANELS; ++j)
            if (j != i && g_bonusPanels[j].timer1 == g_bonusPanels[i].timer1) g_bonusPanels[j].active = 0;
    }
}
