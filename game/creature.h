// The creature records: the fixed table of actors, the six creature types and
// the spawner slots that let a standing creature produce further creatures.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MAX_CREATURES = 384;                     // records scanned, updated and drawn
constexpr int CREATURE_TABLE_SIZE = MAX_CREATURES + 1; // plus a spare that absorbs spawns when full
constexpr int CREATURE_TYPE_COUNT = 8;
constexpr int MAX_SPAWNER_SLOTS = 32;

// Bits of Actor::flags.
enum : uint32_t {
    CF_POISONED = 0x1,
    CF_POISONED_STRONG = 0x2,
    CF_SPAWNER = 0x4,
    CF_SPLITS = 0x8,
    CF_SHOOTER_FIXED = 0x10,
    CF_SPAWNER_MOVES = 0x40,
    CF_STOP_AND_GO = 0x80,
    CF_SHOOTER = 0x100,
    CF_CARRIES_BONUS = 0x400,
};

// Bits of CreatureType::typeFlags.
enum : uint32_t {
    CTF_PINGPONG = 0x1, // the 32-step walk cycle plays forwards then backwards over 16 cells
};

// One creature, or the leading part of a player. Angles in radians, positions
// in world pixels, times in seconds unless noted.
struct Actor {
    uint8_t active; // every loop over the table skips records where this is 0
    int32_t phaseSeed;
    uint8_t plagueInfected;
    float tickTimer;
    float lifePhase; // 16 alive; 16..0 dying; <= 0 corpse; below -10 freed
    float pos[2];
    float velocity[2];
    float health;
    float maxHealth;
    float heading;
    float desiredHeading;
    float size;
    float hitFlash;
    float tint[4];
    uint8_t chaseDirect;
    float goal[2];
    float meleeDamage;
    float speed;
    float attackCooldown;
    float xpReward;
    int32_t creatureType;
    int8_t targetPlayer;
    // Spawner slot (CF_SPAWNER), leader index (AI modes 3-5), stop-and-go
    // timer in ms (CF_STOP_AND_GO) or packed bonus (CF_CARRIES_BONUS).
    int32_t link;
    float formationOffset[2];
    float param1;
    union {
        float asFloat;
        int32_t asInt;
    } param2;
    uint32_t flags;
    int32_t aiMode;
    float animPhase;
};
static_assert(offsetof(Actor, phaseSeed) == 4);
static_assert(offsetof(Actor, tint) == 60);
static_assert(offsetof(Actor, targetPlayer) == 108);
static_assert(offsetof(Actor, link) == 112);
static_assert(offsetof(Actor, animPhase) == 140);
static_assert(sizeof(Actor) == 144);

struct CreatureType {
    int32_t texture; // 8 x 8 sprite atlas
    int32_t deathSamples[4];
    int32_t attackSamples[2];
    float animRate;
    int32_t deathFrame;  // first cell of the 16-cell death animation
    int32_t corpseFrame; // cell of the corpse atlas for the corpse stamp
    uint32_t typeFlags;
};

struct SpawnerSlot {
    Actor* owner; // null when free
    int32_t spawnedCount;
    int32_t spawnLimit;
    float interval;
    float timer;
    int32_t childTemplate;
};

extern Actor g_creatures[CREATURE_TABLE_SIZE];
extern CreatureType g_creatureTypes[CREATURE_TYPE_COUNT];
extern SpawnerSlot g_spawnerSlots[MAX_SPAWNER_SLOTS];
extern int32_t g_creaturesSpawned;
extern uint8_t g_noCreatureAlive; // result of the last CREATURE_CheckAllDead

// Program-start values of the creature records, the types and the spawner
// slots; also the reset for tests.
void CREATURE_InitTables();
// Fills the six creature types and the spare corpse cell of entry 7; the
// new-game reset runs it. Needs g_engine for the texture look-ups.
void CREATURE_FillTypes();

// First free record of 0..383, made ready for a spawn (flags, phase seed,
// animation phase); the caller fills it and sets `active`. 384, the spare,
// when the table is full.
int32_t CREATURE_FindFreeSlot();
// Frees every creature and the spawner slots that spawners hold.
void CREATURE_ClearAll();
// True (and kept in g_noCreatureAlive) when no creature is active.
bool CREATURE_CheckAllDead();
// First spawner slot without an owner; the last slot when all are owned.
int32_t CREATURE_FindFreeSpawnerSlot();
// Frees the spawner slot a spawner names, unless another spawner has taken
// that slot meanwhile.
void CREATURE_ReleaseSpawnerSlot(const Actor& a);
