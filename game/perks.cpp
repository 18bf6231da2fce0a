/*
 * Builds the perk table from fixed texts and decides which perks may be drawn. PERK_InitTable
 * wraps every name and description into heap strings owned by the records. It then picks perk 1's
 * pair for the parental lock and resets availability from the fixed range and completed quest
 * unlocks. PERK_PickRandom draws ids that are available and pass PERK_IsAllowed, and ownership
 * counts come from player 0 only. A static object sets up the records at start-up and frees the
 * texts at exit.
 */
#include "game/perks.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "game/player.h"
#include "game/quest_unlocks.h"
#include "game/text_wrap.h"

#include <cstdlib>
#include <cstring>

// Indexed by perk id. The first PERK_COUNT entries are filled from kPerkTexts, and any further
// slots keep the default record.
PerkRecord g_perks[PERK_TABLE_SIZE];

namespace {

constexpr int32_t kDefaultFlags = PERK_QUEST_MODE | PERK_TWO_PLAYERS;

// One perk's raw text, flags and prerequisite, listed in id order.
struct PerkText {
    const char* name;
    const char* description;
    int32_t flags;
    // The id of a perk that must be owned first, or -1. For example, Toxic Avenger needs perk 36,
    // Veins of Poison, and Ninja needs 26, Dodger.
    int32_t prerequisite;
};

// clang-format off
const PerkText kPerkTexts[PERK_COUNT] = {
    {"AntiPerk", "You shouldn't be seeing this..", 3, -1},
    {"Bloody Mess", "More the merrier. More blood guarantees a 30% better experience. You spill more blood and gain more experience points.", 3, -1},
    {"Sharpshooter", "Miraculously your aim becomes steady as a rock and a laser sight shows where your shots go. Your firing slows down a little though.", 3, -1},
    {"Fastloader", "Man, you sure know how to load a gun. Your reloads take 30% less time.", 3, -1},
    {"Lean Mean Exp Machine", "Why kill for experience when you can make some of it yourself? You gain experience points slowly but steadily all the time.", 3, -1},
    {"Long Distance Runner", "You move like a train that has just left the station: the longer you run, the faster you go.", 3, -1},
    {"Pyrokinetic", "You see flames everywhere. Monsters you aim at long enough start to heat up and burn.", 3, -1},
    {"Instant Winner", "2500 experience points. Right away. Take it or leave it.", 7, -1},
    {"Drusk Deal", "I'll make you a deal: I'll give you 18% more experience points, and you'll give me your life. So you'll die but score higher. Ponder that one for a sec.", 0, -1},
    {"Alternate Weapon", "Ever fancied about having two weapons available for use? This might be your lucky day; with this perk you'll get an extra weapon slot for another gun! Carrying around two guns slows you down slightly though. (You can switch the weapon slots with RELOAD key)", 1, -1},
    {"Plaguebearer", "You carry a sickness that does you no harm. Monsters that come close catch it and spread it among themselves until it kills them.", 3, -1},
    {"Evil Eyes", "No living thing can move under your gaze. The monster you aim at stands frozen on the spot.", 3, -1},
    {"Ammo Maniac", "You squeeze a quarter more shots into every clip of every weapon you pick up.", 3, -1},
    {"Radioactive", "You glow a sickly green. Monsters that stay close to you take damage from your radiation.", 3, -1},
    {"Fastshot", "Funny how you pull the trigger faster than before. Every weapon fires 12% faster.", 3, -1},
    {"Fatal Lottery", "Fifty-fifty chance of dying OR gaining 10k experience points. Place your bets. Interested, anyone?", 4, -1},
    {"Random Weapon", "Here, have this weapon. No questions asked.", 5, -1},
    {"Mr. Melee", "You know how to hit back. Every monster that attacks you up close gets a beating in return.", 3, -1},
    {"Anxious Loader", "When you can't stand waiting for the reload to finish, just keep pulling the trigger: every click makes it a little shorter.", 3, -1},
    {"Final Revenge", "Pick this and you'll get your revenge. It's a promise.", 0, -1},
    {"Telekinetic", "You can pick up bonuses just by aiming at them for a while. No need to walk over there.", 3, -1},
    {"Perk Expert", "You know your perks. From now on you get six perks to choose from instead of five.", 3, -1},
    {"Unstoppable", "Monsters can still hurt you, but their hits no longer knock you around or throw off your aim.", 3, -1},
    {"Regression Bullets", "Keep firing while your gun reloads: the shots still leave, paid for with your experience points.", 3, -1},
    {"Infernal Contract", "In exchange for your soul, a dark stranger offers you three new levels and three more perks right now. Your health drops to almost nothing.", 3, -1},
    {"Poison Bullets", "Your bullets are dipped in poison. Monsters you hit may be poisoned and slowly lose their health.", 3, -1},
    {"Dodger", "It seems so stupid just to take the hits. You dodge one attack in five.", 3, -1},
    {"Bonus Magnet", "You somehow attract bonuses. Killed monsters drop bonuses more often.", 3, -1},
    {"Uranium Filled Bullets", "Your bullets are filled with depleted uranium and do double damage.", 3, -1},
    {"Doctor", "With a doctor's eye you see how much health the monster you aim at has left.", 3, -1},
    {"Monster Vision", "With your newly found eyes you see every monster clearly, even in the dark.", 3, -1},
    {"Hot Tempered", "Your temper boils over every now and then, throwing a ring of plasma shots all around you.", 3, -1},
    {"Bonus Economist", "Your bonuses last 50% longer than before.", 3, -1},
    {"Thick Skinned", "Your skin becomes thick as leather and you take less damage from attacks. Getting it costs you a third of your health.", 3, -1},
    {"Barrel Greaser", "After studying your weapons closely you greased the barrels: your bullets fly faster and do 40% more damage.", 3, -1},
    {"Ammunition Within", "Your body is a source of ammunition. Keep firing while your gun reloads and the shots are paid for with your own health.", 3, -1},
    {"Veins of Poison", "A poison runs in your veins. Monsters that bite you are poisoned and slowly lose their health.", 3, -1},
    {"Toxic Avenger", "You started out just by being poisonous. The next logical step for you is to become highly toxic -- the ULTIMATE TOXIC AVENGER. Most monsters touching you will just drop dead within seconds!", 3, 36},
    {"Regeneration", "Your wounds heal by themselves. Your health slowly replenishes over time.", 3, -1},
    {"Pyromaniac", "You just love fire. Your flames burn the monsters harder than before.", 3, -1},
    {"Ninja", "You've taken your dodging abilities to the next level; monsters have really hard time hitting you.", 3, 26},
    {"Highlander", "You are immortal. Well, almost immortal. Instead of actually losing health on attacks you've got a 10% chance of just dropping dead whenever a monster attacks you. There really can be only one, you know.", 0, -1},
    {"Jinxed", "Things happen near you. Every now and then a monster nearby just drops dead, but watch out: sometimes bad luck strikes you as well.", 3, -1},
    {"Perk Master", "Being the Perk Expert taught you a few things and now you are ready to take your training to the next level doubling the ability effect.", 3, 21},
    {"Reflex Boosted", "Your reflexes are so fast that the world seems to move 10% slower around you.", 3, -1},
    {"Greater Regeneration", "Your health replenishes faster than ever.", 3, 38},
    {"Breathing Room", "Trade 2/3rds of your health for the killing of every single creature on the screen. No, you don't get the experience.", 2, -1},
    {"Lifeline 50-50", "The computer removes half of the wrong monsters for you. You don't gain any experience.", 3, -1},
};
// clang-format on

const char* const kLockedName = "Quick Learner";
// Shown in place of perk 1's own text when the parental lock is on.
const char* const kLockedDescription =
    "You learn things faster than a regular Joe from now on gaining 30% more "
    "experience points from everything you do.";

// Perk 1's two wrapped pairs; its record points at one of them.
char* s_perk1Normal[2] = {nullptr, nullptr};
// Both pairs stay wrapped for the whole run, so switching the lock only repoints perk 1's record.
char* s_perk1Locked[2] = {nullptr, nullptr};

// Constructed at program start; the texts are released at exit.
struct TableLifetime {
    // Sets every record to the default state when the static object is built.
    TableLifetime() {
        for (PerkRecord& r : g_perks)
            PERK_InitRecord(r);
    }
    ~TableLifetime() { PERK_FreeTable(); }
} s_tableLifetime;

} // namespace

// Leaves no texts, default flags, unavailable and no prerequisite. It does not free existing
// texts, so call PERK_FreeRecord first on a filled record.
void PERK_InitRecord(PerkRecord& record) {
    record.name = nullptr;
    record.description = nullptr;
    record.flags = kDefaultFlags;
    record.available = 0;
    record.prerequisite = -1;
}

void PERK_FreeRecord(PerkRecord& record) {
    // The texts are heap strings from UI_WrapText and are released with free. Both pointers are
    // nulled, so freeing again does nothing.
    free(record.name);
    free(record.description);
    record.name = nullptr;
    record.description = nullptr;
}

void PERK_FreeTable() {
    // Perk 1's record only borrows one of the kept pairs.
    g_perks[PERK_BLOODY_MESS].name = nullptr;
    g_perks[PERK_BLOODY_MESS].description = nullptr;
    // Each kept pair is freed once here and nulled, so later calls find nothing to free.
    for (char** pair : {s_perk1Normal, s_perk1Locked}) {
        free(pair[0]);
        free(pair[1]);
        pair[0] = pair[1] = nullptr;
    }
    // Every record, perk 1's included, then returns to the default state.
    for (PerkRecord& r : g_perks) {
        PERK_FreeRecord(r);
        PERK_InitRecord(r);
    }
}

void PERK_InitTable() {
    // Freeing first lets the table be rebuilt any number of times without keeping old texts.
    PERK_FreeTable();
    for (int id = 0; id < PERK_COUNT; ++id) {
        const PerkText& t = kPerkTexts[id];
        PerkRecord& r = g_perks[id];
        r.flags = t.flags;
        r.prerequisite = t.prerequisite;
        // Perk 1 gets no texts of its own. Both its normal and locked pairs are wrapped and kept
        // aside.
        if (id == PERK_BLOODY_MESS) {
            s_perk1Normal[0] = UI_WrapText(t.name, PERK_TEXT_WIDTH);
            s_perk1Normal[1] = UI_WrapText(t.description, PERK_TEXT_WIDTH);
            s_perk1Locked[0] = UI_WrapText(kLockedName, PERK_TEXT_WIDTH);
            s_perk1Locked[1] = UI_WrapText(kLockedDescription, PERK_TEXT_WIDTH);
        } else {
            r.name = UI_WrapText(t.name, PERK_TEXT_WIDTH);
            r.description = UI_WrapText(t.description, PERK_TEXT_WIDTH);
        }
    }
    // The order matters: perk 1's record only gets texts from this call, and availability is set
    // last over the fresh records.
    PERK_ApplyParentalLockTexts();
    PERK_ResetAvailability();
}

void PERK_ApplyParentalLockTexts() {
    // Reads the lock setting at call time. Calling again after the setting changes swaps perk 1's
    // texts without wrapping anything.
    char** pair = g_config.parentalLock ? s_perk1Locked : s_perk1Normal;
    g_perks[PERK_BLOODY_MESS].name = pair[0];
    g_perks[PERK_BLOODY_MESS].description = pair[1];
}

void PERK_ResetAvailability() {
    for (int id = 0; id < PERK_COUNT; ++id)
        g_perks[id].available = 0;
    // Ids 1..27, Bloody Mess through Bonus Magnet, are always available. Later perks become
    // available only through completed quest unlocks, and out-of-range ids are ignored.
    for (int id = 1; id <= 27; ++id)
        g_perks[id].available = 1;
    QUEST_ForEachCompletedUnlock([](const QuestUnlock& u) {
        if (u.perkId >= 0 && u.perkId < PERK_COUNT) g_perks[u.perkId].available = 1;
    });
    // AntiPerk is switched off last, so even a quest unlock naming id 0 cannot make it drawable.
    g_perks[PERK_ANTIPERK].available = 0;
}

bool PERK_IsAllowed(int32_t id) {
    // Range-checked against the whole table, not only the text entries.
    if (id < 0 || id >= PERK_TABLE_SIZE) return false;
    const PerkRecord& r = g_perks[id];
    const bool quests = g_config.gameMode == GAME_MODE_QUESTS;
    // Hardcore quest 2.10 bars three perks: Poison Bullets, Veins of Poison and Plaguebearer.
    if (quests && g_config.hardcore && g_questTier == 2 && g_questNumber == 10 &&
        (id == PERK_POISON_BULLETS || id == PERK_VEINS_OF_POISON || id == PERK_PLAGUEBEARER)) {
        return false;
    }
    // Two players need the two-player flag, and quest mode needs the quest flag. With any other
    // player count or mode, these flags are ignored.
    if (g_config.playerCount == 2 && !(r.flags & PERK_TWO_PLAYERS)) return false;
    if (quests && !(r.flags & PERK_QUEST_MODE)) return false;
    // When a prerequisite is set, that perk must be owned by player 0.
    return r.prerequisite == -1 || PERK_GetCount(r.prerequisite) > 0;
}

int32_t PERK_PickRandom() {
    for (int tries = 0; tries < 1000; ++tries) {
        // Draws ids 1..47, so AntiPerk (0) is never drawn. Each id has about a 1 in 47 chance per
        // try.
        int32_t id = CRT_Rand() % 47 + 1;
        if (g_perks[id].available && PERK_IsAllowed(id)) return id;
    }
    CON_Printf(g_console, "Perk Randomizer failed generate a random perk!\n");
    // After 1000 rejected tries, Instant Winner is returned regardless of its own rules.
    return PERK_INSTANT_WINNER;
}

int32_t PERK_GetCount(int32_t id) {
    // Counts are player 0's only, even in two-player games. Out-of-range ids count as 0.
    if (id < 0 || id >= PERK_COUNT_SLOTS) return 0;
    return g_players[0].perkCounts[id];
}
