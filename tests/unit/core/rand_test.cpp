// The generator's first draws, written out: every other test computes its
// expected draws with the generator itself, so only this one would notice a
// wrong multiplier, increment or shift.
#include "core/rand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SeedCase {
    uint32_t seed;
    std::vector<int> draws;
    uint32_t stateAfter;
};

const SeedCase kSeeds[] = {
    {1, {41, 18467, 6334, 26500, 19169, 15724}, 1030492215u},
    {20261215, {6049, 12888, 17071, 16613, 1665, 19230}, 1260285157u},
};

TEST(Rand, FirstDrawsForTwoSeeds) {
    for (const SeedCase& c : kSeeds) {
        SCOPED_TRACE(c.seed);
        RandState r;
        r.state = c.seed;
        std::vector<int> got;
        for (size_t i = 0; i < c.draws.size(); ++i)
            got.push_back(RAND_Next(r));
        EXPECT_EQ(got, c.draws);
        EXPECT_EQ(r.state, c.stateAfter);
    }
    EXPECT_EQ(RandState{}.state, 1u) << "an unseeded state starts as seed 1";
}

TEST(Rand, MainSequenceIsTheSameGenerator) {
    RandState& main = CRT_MainRandState();
    const RandState saved = main;
    for (const SeedCase& c : kSeeds) {
        SCOPED_TRACE(c.seed);
        CRT_Srand(c.seed);
        std::vector<int> got;
        for (size_t i = 0; i < c.draws.size(); ++i)
            got.push_back(CRT_Rand());
        EXPECT_EQ(got, c.draws);
    }
    main = saved;
}

} // namespace
