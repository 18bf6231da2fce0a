// How the quest scripts write their spawn entries: in order from index 0,
// bounded by the table, with heading 0 where a script sets none.
#pragma once
#include "core/console.h"
#include "game/quests.h"

// The table holds MAX_SPAWN_ENTRIES; a script that would write more stops
// there with a logged error. The count is stored when the writer ends.
class QuestEntryWriter {
  public:
    QuestEntryWriter(SpawnEntry* entries, int32_t* count) : entries_(entries), count_(count) { *count_ = 0; }
    ~QuestEntryWriter() { *count_ = n_; }
    QuestEntryWriter(const QuestEntryWriter&) = delete;
    QuestEntryWriter& operator=(const QuestEntryWriter&) = delete;

    void Add(int templateId, float x, float y, int count, int triggerMs, float heading = 0.0f) {
        if (n_ >= MAX_SPAWN_ENTRIES) {
            if (!overflow_)
                CON_Printf(g_console, "Quest script overflows the %d spawn entries.\n", MAX_SPAWN_ENTRIES);
            overflow_ = true;
            return;
        }
        entries_[n_++] = SpawnEntry{{x, y}, heading, templateId, triggerMs, count};
    }

  private:
    SpawnEntry* entries_;
    int32_t* count_;
    int32_t n_ = 0;
    bool overflow_ = false;
};
