// The effect pool: short-lived quads cut from the particle atlas.
#pragma once

// Selects the particle-atlas cell of effect kind `kind` for the following quads.
void FX_SelectAtlasCell(int kind);
// `count` rising puffs at a world point.
void FX_SpawnPuffs(const float pos[2], int count);
// Ages, moves and frees the effect quads; once per frame.
void FX_UpdateAll();
