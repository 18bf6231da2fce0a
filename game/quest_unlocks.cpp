#include "game/quest_unlocks.h"

#include "core/status.h"

bool (*g_questUnlockLookup)(int32_t questIndex, QuestUnlock* out) = nullptr;

void QUEST_ForEachCompletedUnlock(void (*fn)(const QuestUnlock& unlock)) {
    if (!g_questUnlockLookup) return;
    int n = g_questsCompleted;
    if (n > QUEST_UNLOCK_COUNT) n = QUEST_UNLOCK_COUNT;
    for (int i = 0; i < n; ++i) {
        QuestUnlock u = {0, 0};
        if (g_questUnlockLookup(i, &u)) fn(u);
    }
}
