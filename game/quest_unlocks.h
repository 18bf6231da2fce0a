// What completing each quest unlocks, as the weapon and perk availability
// reads it from the quest table; a quest not defined yet unlocks nothing.
#pragma once
#include <cstdint>

constexpr int QUEST_UNLOCK_COUNT = 40;

struct QuestUnlock {
    int32_t weaponId; // 0 when the quest unlocks a perk
    int32_t perkId;   // 0 (AntiPerk) when it unlocks a weapon
};

// Calls `fn` with the unlocks of the first `g_questsCompleted` quests (at most
// 40) in table order.
void QUEST_ForEachCompletedUnlock(void (*fn)(const QuestUnlock& unlock));
