// Projectiles in flight.
#pragma once
#include <cstdint>

// The projectile that carries a running Shock Chain (-1 for none) and how
// many further jumps it may make.
extern int32_t shockChainProjectile;
extern int32_t shockChainLinks;

// Every projectile, rocket, sprite effect and particle inactive.
void PROJECTILE_ClearAll();
