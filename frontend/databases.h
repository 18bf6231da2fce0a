// The weapon and perk databases: the unlocked entries of the two tables,
// with the one under the cursor described on the side panel.
#pragma once

// Perks database keyboard index, 0..1: Enter leaves only while it is 0.
extern int g_perksDbKeyIndex;

// Content of the screen panel in the two database states.
void MENU_WeaponsDatabaseScreen();
void MENU_PerksDatabaseScreen();

// Back to program start: lists scrolled to the top, no selection (tests).
void DB_ResetState();
