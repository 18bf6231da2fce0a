// The quest table: one record per quest, indexed (tier - 1) * 10 + (number - 1).
#pragma once
#include <cstdint>

constexpr int QUEST_COUNT = 40;

struct QuestRecord {
    int32_t tier = 0;
    int32_t number = 0;
    char* name = nullptr; // null until the quest is defined
    int32_t terrainLayers[3] = {0, 1, 2};
    int32_t unlockPerk = 0;
    int32_t unlockWeapon = 0;
    int32_t startWeapon = 1;
};

extern QuestRecord g_questTable[QUEST_COUNT];

// Prepares the world for quest tier.number, after the new-game reset.
void QUEST_Setup(int tier, int number);

// Mode clock of quests, Survival and the tutorial.
extern int32_t g_questTimeMs;
