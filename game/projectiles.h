// Projectiles in flight.
#pragma once
#include <cstdint>

// The projectile that carries a running Shock Chain (-1 for none) and how
// many further jumps it may make.
extern int32_t shockChainProjectile;
extern int32_t shockChainLinks;

// Every projectile and particle inactive (new-game reset, quest set-up).
void PROJECTILE_ClearAll();
// Every rocket inactive (new-game reset).
void ROCKET_ClearAll();
