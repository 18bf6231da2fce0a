/*
 * Passes each defined quest's weapon and perk unlock, in table order, up to the completed count
 * capped at 40.
 */
#include "game/quest_unlocks.h"

#include "core/status.h"
#include "game/quests.h"

void QUEST_ForEachCompletedUnlock(void (*fn)(const QuestUnlock& unlock)) {
    int n = g_questsCompleted;
    if (n > QUEST_UNLOCK_COUNT) n = QUEST_UNLOCK_COUNT;
    for (int i = 0; i < n; ++i) {
        const QuestRecord& q = g_questTable[i];
        if (q.name) fn(QuestUnlock{q.unlockWeapon, q.unlockPerk});
    }
}
