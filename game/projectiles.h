// Shots and rockets.
#pragma once

// A shot of `type` leaving pos along `angle`; `owner` is a creature index or
// a player's negative id. Returns the entry taken.
int PROJECTILE_Spawn(const float pos[2], float angle, int type, int owner);
