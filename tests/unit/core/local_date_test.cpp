// TORVASH_DATE: the date the program reads, the same in every run.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "platform/plat_env.h"
#include "support/null_env.h"

namespace {

// The cases put Sunday at 0: 1999-09-12 gives 0 and 2026-12-25 gives 5. A leap day counts only in
// a leap year, and a trailing character, another layout or an empty value is refused.
TEST(LocalDateTest, SetDateIsReadAtNoonAndOnlyRealDatesCount) {
    struct {
        const char* value;
        bool taken;
        int year, month, day, dayOfWeek;
    } cases[] = {
        {"2026-12-25", true, 2026, 12, 25, 5}, {"2024-02-29", true, 2024, 2, 29, 4},
        {"1999-09-12", true, 1999, 9, 12, 0},  {"2023-02-29", false, 0, 0, 0, 0}, // no such day
        {"2026-13-01", false, 0, 0, 0, 0},     {"2026-12-25x", false, 0, 0, 0, 0},
        {"25.12.2026", false, 0, 0, 0, 0},     {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The hook is set before each case, so haveDate shows whether that value alone was taken.
        testsupport::SetHook("TORVASH_DATE", c.value);
        EXPECT_EQ(plat::GetHooks().haveDate, c.taken);
        LocalTime t = GAME_GetLocalTime();
        if (!c.taken) {
            // A refused value falls back to the real clock, whose date is unknown, so only a lower
            // bound on the year can be checked.
            EXPECT_GE(t.year, 2020) << "the real date";
            continue;
        }
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
        EXPECT_EQ(t.dayOfWeek, c.dayOfWeek);
        EXPECT_EQ(t.hour, 12);
        EXPECT_EQ(t.minute + t.second + t.milliseconds, 0);
    }
    // Clears the hook so later tests read the real date again.
    testsupport::SetHook("TORVASH_DATE", nullptr);
}

} // namespace
