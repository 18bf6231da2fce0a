// Marks that stay on the ground: blood splats, stains, scorch marks and the
// bodies of dead creatures. They are queued during a frame and painted into
// the ground texture at the start of the next world drawing.
#pragma once
#include <cstdint>

constexpr int MAX_TERRAIN_DECALS = 128; // the last entry is always dropped
constexpr int MAX_CORPSE_STAMPS = 63;

// A cell of the particle atlas, centred on pos, in world pixels.
struct TerrainDecal {
    int32_t kind; // effect kind whose atlas cell is painted
    float rotation;
    float pos[2];
    float height;
    float width;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

// A cell of the corpse atlas with a drop shadow, top left at pos.
struct CorpseStamp {
    float pos[2];
    float colour[4]; // alpha already scaled by the bodies transparency
    float rotation;  // the creature's heading
    float size;
    int32_t creatureType;
};

extern TerrainDecal g_terrainDecals[MAX_TERRAIN_DECALS];
extern int32_t g_terrainDecalCount;
extern CorpseStamp g_corpseStamps[MAX_CORPSE_STAMPS];
extern int32_t g_corpseStampCount;

// Appends a decal; false when the queue was full and the decal is dropped.
bool DECAL_Queue(int kind, const float pos[2], float width, float height, float rotation,
                 const float colour[4]);
// One random blood splat centred on pos; nothing while the parental lock is on.
void DECAL_AddBloodSplat(const float pos[2]);
// Queues a corpse stamp; false when the queue is full (retry next frame).
// In safe mode nothing is queued and the result is true.
bool DECAL_QueueCorpse(const float topLeft[2], const float colour[4], float rotation, float size,
                       int creatureType);
// Paints both queues into the ground texture and empties them.
void DECAL_BakeQueued();

// Queues back to program start (tests).
void DECAL_Reset();
