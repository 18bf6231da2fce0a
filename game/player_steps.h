// The firing half of the player update, in the order PLAYER_Update runs it.
// Internal to the player module.
#pragma once
#include "game/player.h"

// Muzzle-flash fade, shot cooldown and the Hot Tempered burst.
void PLAYER_FireTimers(Player& p, float dt);
// Spread decay, Anxious Loader, reload progress and the manual reload key.
void PLAYER_FireReload(Player& p, float dt);
// May-fire test, the Alternate Weapon swap and the shot itself. Returns when
// the player may not or does not fire; the caller's update goes on either way.
void PLAYER_FireShot(Player& p, bool autoFire);

// The player count of the current game (1 or 2).
int32_t PLAYER_Count();
// dir(a): the unit vector of a heading or aim angle (0 points up the screen).
void PLAYER_Dir(float angle, float out[2]);
