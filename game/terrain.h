// The ground: a render texture painted with a base colour and three layers
// of scattered, rotated tiles from the stage's terrain images, or in safe
// mode one static image, tiled.
#pragma once

// A terrain set as a quest record carries it: the stage (1..4) and three
// layer indices into g_terrainTextures.
struct TerrainSet {
    int tier;
    int layers[3];
};

// The terrain set of quest index 0..39 from the quest table; false when that
// quest is not defined.
bool TERRAIN_QuestSet(int questIndex, TerrainSet* out);
// Chooses and renders the terrain of a new game.
void TERRAIN_Generate();
// Renders a terrain set into the ground texture (safe mode: switches the
// static image instead).
void TERRAIN_RenderLayers(const TerrainSet* set);
// Draws the ground under everything else.
void TERRAIN_Draw();
