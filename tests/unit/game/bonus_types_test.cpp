/*
 * Checks the bonus type table and the random type picker BONUS_PickRandomType. It covers the
 * names, icons and default amounts that BONUS_InitTable fills in, which types are enabled before
 * and after BONUS_EnableAll, and the relative weights of the picks. It also covers the game states
 * that make the picker refuse a type. The fixture reinitialises the table for every test, so
 * enabling types in one test never carries into the next. Statistical tests take thousands of
 * picks with loose tolerances, while the last test compares random states to count the picker's
 * draws exactly.
 */
#include "unit/game/tables_fixture.h"

#include "game/bonuses.h"

#include <cstring>
#include <map>

namespace {

// Only reinitialises the bonus table on top of TablesTest, so each test starts with Points as the
// only enabled type (as TableValues checks).
class BonusTypesTest : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        BONUS_InitTable();
    }
    // How often each type comes in n picks.
    static std::map<int32_t, int> Picks(int n) {
        // A type that is never returned gets no key, which is why tests check absence with
        // count(): operator[] would insert a zero entry.
        std::map<int32_t, int> counts;
        for (int i = 0; i < n; ++i)
            ++counts[BONUS_PickRandomType()];
        return counts;
    }
};

// Before BONUS_EnableAll only Points is enabled; after it every type but BT_NONE is.
TEST_F(BonusTypesTest, TableValues) {
    struct {
        int32_t id;
        const char* name;
        int32_t icon, amount;
    } cases[] = {
        {BT_NONE, nullptr, -1, 1},
        {BT_POINTS, "Points", 12, 500},
        {BT_ENERGIZER, "Energizer", 10, 8},
        {BT_WEAPON, "Weapon", -1, 3},
        {BT_WEAPON_POWER_UP, "Weapon Power Up", 7, 10},
        {BT_NUKE, "Nuke", 1, 1},
        {BT_DOUBLE_EXPERIENCE, "Double Experience", 4, 1},
        {BT_SHOCK_CHAIN, "Shock Chain", 3, 1},
        {BT_FIREBLAST, "Fireblast", 2, 1},
        {BT_REFLEX_BOOST, "Reflex Boost", 5, 3},
        {BT_SHIELD, "Shield", 6, 7},
        {BT_FREEZE, "Freeze", 8, 5},
        {BT_MEDIKIT, "MediKit", 14, 10},
        {BT_SPEED, "Speed", 9, 8},
        {BT_FIRE_BULLETS, "Fire Bullets", 11, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const BonusType& b = g_bonusTypes[c.id];
        // The BT_NONE row has no name, so a null pointer is expected rather than a string.
        if (c.name) {
            EXPECT_STREQ(b.name, c.name);
        } else {
            EXPECT_EQ(b.name, nullptr);
        }
        EXPECT_EQ(b.icon, c.icon);
        EXPECT_EQ(b.defaultAmount, c.amount);
        EXPECT_EQ(b.enabled, c.id == BT_POINTS ? 1 : 0);
    }
    BONUS_EnableAll();
    for (int id = 0; id < BONUS_TYPE_COUNT; ++id)
        EXPECT_EQ(g_bonusTypes[id].enabled, id == BT_NONE ? 0 : 1) << id;
}

// counts.size() of 1 shows that no type other than Points was ever returned.
TEST_F(BonusTypesTest, BeforeAGameOnlyPointsDrop) {
    auto counts = Picks(300);
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[BT_POINTS], 300);
}

// The baseline is the mean count of the eleven types listed from Weapon Power Up to Fire Bullets,
// and Points and Weapon are measured as ratios to it with a tolerance of 0.08 over 40000 picks.
TEST_F(BonusTypesTest, WeightsOfTheTypes) {
    BONUS_EnableAll();
    const int n = 40000;
    auto counts = Picks(n);
    EXPECT_EQ(counts.count(BT_NONE), 0u);
    double others = 0;
    for (int id = BT_WEAPON_POWER_UP; id <= BT_FIRE_BULLETS; ++id)
        others += counts[id];
    others /= 11;
    // Points: 13 of 162 draws against 10 for every other type.
    EXPECT_NEAR(counts[BT_POINTS] / others, 1.3, 0.08);
    EXPECT_NEAR(counts[BT_WEAPON] / others, 1.1, 0.08);
    EXPECT_LT(counts[BT_ENERGIZER], 20); // about 1 in 64 of the one Weapon draw
}

TEST_F(BonusTypesTest, RunningEffectsRefuseTheirType) {
    BONUS_EnableAll();
    // Static so that the captureless lambdas below, which must convert to function pointers for
    // the hook and for set, can reach it; it is reset because its value outlives each run of the
    // test.
    static bool chain;
    chain = false;
    BONUS_Reset();
    // The shock chain counts as running only when this hook returns true, so the test controls it
    // through chain.
    g_bonusTypeHooks.shockChainRunning = [] { return chain; };

    struct {
        const char* what;
        void (*set)(bool on);
        int32_t refused;
    } cases[] = {
        {"freeze", [](bool on) { g_freezeTimer = on ? 2.5f : 0; }, BT_FREEZE},
        {"shield of player 0", [](bool on) { g_players[0].shieldTimer = on ? 1.0f : 0; }, BT_SHIELD},
        {"shield of player 1", [](bool on) { g_players[1].shieldTimer = on ? 1.0f : 0; }, BT_SHIELD},
        {"shock chain", [](bool on) { chain = on; }, BT_SHOCK_CHAIN},
        {"fire bullets on the ground", [](bool on) { g_bonuses[5].type = on ? BT_FIRE_BULLETS : 0; },
         BT_WEAPON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(true);
        auto counts = Picks(3000);
        EXPECT_EQ(counts.count(c.refused), 0u);
        // Speed still appearing shows that the picker moved on to another type instead of failing
        // outright.
        EXPECT_GT(counts[BT_SPEED], 0);
        c.set(false);
        EXPECT_GT(Picks(3000)[c.refused], 0);
    }
    // Only an untaken Fire Bullets bonus in a real slot holds weapons back.
    g_bonuses[5].type = BT_FIRE_BULLETS;
    // A Fire Bullets bonus already taken (picked set) no longer keeps Weapon from being picked.
    g_bonuses[5].picked = 1;
    EXPECT_GT(Picks(3000)[BT_WEAPON], 0);
    g_bonuses[5] = Bonus{};
    // The slot at MAX_BONUSES lies past the real slots, and a Fire Bullets bonus there is ignored.
    g_bonuses[MAX_BONUSES].type = BT_FIRE_BULLETS;
    EXPECT_GT(Picks(3000)[BT_WEAPON], 0);
    BONUS_Reset();
}

// EnterQuest sets mode, tier, quest number and hardcore, and its result labels the trace. From the
// table: tier 2 quest 10 refuses Nuke, and refuses Freeze only in hardcore. Tier 3 quest 10
// refuses Nuke only in hardcore. Tier 4 quest 10 refuses both when not hardcore. Tier 4 quest 9
// and Survival refuse neither.
TEST_F(BonusTypesTest, FinalQuestsRefuseNukeAndFreeze) {
    BONUS_EnableAll();
    struct {
        int mode, tier, number;
        bool hardcore, nuke, freeze;
    } cases[] = {
        {GAME_MODE_QUESTS, 2, 10, false, false, true},  {GAME_MODE_QUESTS, 2, 10, true, false, false},
        {GAME_MODE_QUESTS, 3, 10, false, true, true},   {GAME_MODE_QUESTS, 3, 10, true, false, true},
        {GAME_MODE_QUESTS, 4, 10, false, false, false}, {GAME_MODE_QUESTS, 4, 9, true, true, true},
        {GAME_MODE_SURVIVAL, 4, 10, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnterQuest(c.mode, c.tier, c.number, c.hardcore));
        auto counts = Picks(3000);
        EXPECT_EQ(counts.count(BT_NUKE) > 0, c.nuke);
        EXPECT_EQ(counts.count(BT_FREEZE) > 0, c.freeze);
    }
}

TEST_F(BonusTypesTest, AllAttemptsRefusedGivesPoints) {
    for (BonusType& b : g_bonusTypes)
        b.enabled = 0;
    // The main generator and ref start from the same seed, so replaying the picker's draws on ref
    // must land on the same state.
    CRT_Srand(3);
    RandState ref{3};
    // Each attempt costs one draw, plus a second one whenever the first draw modulo 162 is 13.
    for (int i = 0; i < 101; ++i)
        if (RAND_Next(ref) % 162 == 13) RAND_Next(ref); // the Energizer draw
    EXPECT_EQ(BONUS_PickRandomType(), BT_POINTS);
    EXPECT_EQ(CRT_MainRandState().state, ref.state); // exactly 101 attempts
}

} // namespace
