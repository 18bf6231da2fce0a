// The tutorial's stages, goals, waves, carriers and hints.
#include "game/tutorial_stages.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/snd_samples.h"
#include "game/bonus_types.h"
#include "game/bonuses.h"
#include "game/effects.h"
#include "game/player.h"
#include "game/quests.h"
#include "game/spawn.h"
#include "game/weapons.h"

#include <cstring>

// This is -1 before the first stage, and the first close advances it to 0.
int32_t g_tutorialStage = -1;
// Below -1, a close counts up to -1 and then advances the stage. From 0 to 1000, the new stage's
// text fades in. At exactly -1, the stage is steady and its goal is checked. Close sets -1000,
// which makes a close last one second.
int32_t g_tutorialTransitionMs = -1000;
// Milliseconds of tutorial time, advanced only while the console is closed; the goals of stage 0
// and the stage 5 text fade read it.
int32_t g_tutorialClockMs = 0;
int32_t g_tutorialWave = 0;
// The creature carrying the current wave's bonus; its death shows the next hint.
Actor* g_tutorialCarrier = nullptr;
// Nonzero once the current carrier's hint has been taken; each wave clears it.
uint8_t g_tutorialHintShown = 0;
// Index into g_tutorialHintTexts, advanced once per carrier death; -1 shows nothing.
int32_t g_tutorialHintIndex = -1;
// Kept within 0..1000 by TUT_UpdateHintFade.
int32_t g_tutorialHintFadeMs = 0;

const char* const g_tutorialStageTexts[TUT_STAGE_COUNT] = {
    "In this tutorial you'll learn how to play Torvash",
    "First learn to move by pushing the arrow keys.",
    "Now pick up the bonuses by walking over them",
    "Now learn to shoot and move at the same time.\nClick the left Mouse button to shoot.",
    "Now, move the mouse to aim at the monsters",
    "It will help you to move and shoot and aim at the same time, so practice!",
    "Now let's learn about Perks. You can pick a Perk by clicking\nthe 'level up' sign at the upper right "
    "corner "
    "of the screen.",
    "Perks can give you extra abilities that help\nyou survive in Torvash.",
    "Great! Now you are ready to start playing Torvash!",
};

// The last two carriers' hints are a single 0xA7 byte: no hint.
const char* const g_tutorialHintTexts[TUT_HINT_COUNT] = {
    "This is the speed powerup, it makes you move faster for\na limited amount of time.",
    "This is a weapon powerup. Picking it you gets\nyou another weapon. This one is a submachine gun.",
    "This powerup doubles all experience points gained when\nx2 powerup is active.",
    "This is the nuke powerup, picking it up causes a huge\nexposion harming all monsters nearby!",
    "Reflex Boost powerup slows down time giving you a chance to react better",
    "\xA7",
    "\xA7",
};

namespace {

constexpr float kPi = 3.14159265358979f;

struct Placement {
    SpawnTemplateId id;
    float x, y;
};
// Three creatures placed beyond the left edge; kRightGroup mirrors them beyond the right edge.
constexpr Placement kLeftGroup[] = {{29, -164, 412}, {31, -184, 512}, {29, -154, 612}};
constexpr Placement kRightGroup[] = {{29, 1188, 412}, {31, 1208, 512}, {29, 1178, 612}};
// Only the first creature differs from kRightGroup; the other two use the right group's places.
constexpr Placement kLowRightGroup[] = {{29, 1188, 1136}, {31, 1208, 512}, {29, 1178, 612}};

// The carriers' bonuses by wave 1..5: type and amount (-1 the type's default;
// for a weapon bonus, the weapon id).
constexpr int32_t kCarrierBonus[5][2] = {{BT_SPEED, -1},
                                         {BT_WEAPON, WEAPON_SUBMACHINE_GUN},
                                         {BT_DOUBLE_EXPERIENCE, -1},
                                         {BT_NUKE, -1},
                                         {BT_REFLEX_BOOST, -1}};

// Every tutorial creature starts facing π.
Actor* Spawn(SpawnTemplateId id, float x, float y) {
    const float pos[2] = {x, y};
    return CREATURE_SpawnTemplate(id, pos, kPi);
}

template <size_t N> void SpawnGroup(const Placement (&group)[N]) {
    for (const Placement& p : group)
        Spawn(p.id, p.x, p.y);
}

// Starts a one-second close; the stage advances when TUT_AdvanceClocks sees the close run out.
void Close(bool sound) {
    g_tutorialTransitionMs = -1000;
    if (sound) SFX_PlaySample(sfx_ui_levelUp, 1.0f);
}

bool AllBonusSlotsFree() {
    for (int i = 0; i < MAX_BONUSES; ++i)
        if (g_bonuses[i].type != BT_NONE) return false;
    return true;
}

// Binding indices first..last are checked inclusively, for every player.
bool AnyBindingDown(int first, int last) {
    for (const Player& p : g_players)
        for (int b = first; b <= last; ++b)
            if (g_engine->IsInputCodeDown(p.bindings[b])) return true;
    return false;
}

// Writes straight into bonus slots 0..2, replacing whatever they held; stage 2 ends when every
// slot is free again.
void PlacePointsBonuses() {
    const struct {
        float x, y;
        int32_t amount;
    } points[3] = {{260, 260, 500}, {600, 400, 1000}, {300, 400, 500}};
    for (int i = 0; i < 3; ++i) {
        Bonus& b = g_bonuses[i];
        b.type = BT_POINTS;
        b.picked = 0;
        b.timeLeft = 100;
        b.lifetime = 100;
        b.pos[0] = points[i].x;
        b.pos[1] = points[i].y;
        b.amount = points[i].amount;
        FX_SpawnPuffs(b.pos, 12);
    }
}

// Odd waves bring the carrier and kLeftGroup from the left; even waves bring them from the right
// with kLowRightGroup. Waves 1..5 each get a carrier, while waves 6 and 7 leave g_tutorialCarrier
// unchanged.
void ReleaseWave(int32_t w) {
    g_tutorialHintShown = 0;
    const bool odd = w % 2 == 1;
    if (w < 6) {
        g_tutorialCarrier = odd ? Spawn(32, -32, 1056) : Spawn(32, 1056, 1056);
        if (g_tutorialCarrier && w >= 1) {
            const int32_t type = kCarrierBonus[w - 1][0], amount = kCarrierBonus[w - 1][1];
            // The amount goes in the high 16 bits and the type in the low 16; wave 2 gives
            // WEAPON_SUBMACHINE_GUN << 16 | BT_WEAPON.
            g_tutorialCarrier->link = static_cast<int32_t>((static_cast<uint32_t>(amount) << 16) |
                                                           static_cast<uint32_t>(type & 0xFFFF));
        }
    }
    if (odd)
        SpawnGroup(kLeftGroup);
    else
        SpawnGroup(kLowRightGroup);
    if (w == 4) Spawn(57, 512, 1056);
}

// A wave is released only once every bonus is gone and every creature is dead. Waves 1..7 are
// released, and reaching 8 ends stage 5.
void Stage5Waves() {
    if (!AllBonusSlotsFree() || !CREATURE_CheckAllDead()) return;
    const int32_t w = ++g_tutorialWave;
    if (w >= 8) {
        // The counter keeps rising on later calls, but the close runs only while the stage is
        // steady, so it and the experience grant happen once.
        if (g_tutorialTransitionMs != -1) return;
        Close(true);
        g_players[0].experience = 3000;
        return;
    }
    ReleaseWave(w);
}

} // namespace

// Leaves the wave, carrier and hint state as they are; TUT_ResetState clears those too.
void TUT_ResetForNewGame() {
    g_tutorialStage = -1;
    g_tutorialClockMs = 0;
    g_tutorialTransitionMs = -1000;
}

void TUT_ResetState() {
    TUT_ResetForNewGame();
    g_tutorialWave = 0;
    g_tutorialCarrier = nullptr;
    g_tutorialHintShown = 0;
    g_tutorialHintIndex = -1;
    g_tutorialHintFadeMs = 0;
}

// Returns false and advances nothing while the console is open. Otherwise it keeps player 0 at 100
// health and holds experience at 0 in every stage but 6.
bool TUT_AdvanceClocks() {
    if (CON_IsOpen()) return false;
    g_tutorialClockMs += g_frameMs;
    g_questTimeMs += g_frameMs;
    g_players[0].actor.health = 100;
    if (g_tutorialStage != 6) g_players[0].experience = 0;
    int32_t& t = g_tutorialTransitionMs;
    if (t < -1) {
        t += g_frameMs;
        if (t >= -1) {
            // After the last stage, the count wraps to 0.
            g_tutorialStage = g_tutorialStage + 1 >= TUT_STAGE_COUNT ? 0 : g_tutorialStage + 1;
            t = 0;
        }
    } else if (t >= 0) {
        t += g_frameMs;
        // After 1000 ms of fade-in the stage becomes steady.
        if (t > 1000) t = -1;
    }
    return true;
}

float TUT_StageTextAlpha() {
    const int32_t t = g_tutorialTransitionMs;
    // t = -400, midway through a close, gives 0.4; t = 300, during a fade-in, gives 0.3.
    float a = t >= 0 ? static_cast<float>(t) * 0.001f : (t < -1 ? static_cast<float>(-t) * 0.001f : 1.0f);
    // The stage 5 text then fades out over clock 5000..6000: 5500 gives 0.5, and after 6000 the
    // text stays hidden.
    if (g_tutorialStage == 5) {
        if (a >= 1 && t >= -1 && g_tutorialClockMs > 5000)
            a = 1.0f - static_cast<float>(g_tutorialClockMs - 5000) * 0.001f;
        if (g_tutorialClockMs > 6000) a = 0;
    }
    return a < 0 ? 0 : (a > 1 ? 1 : a);
}

const char* TUT_StageText() {
    if (g_tutorialStage < 0 || g_tutorialStage >= TUT_STAGE_COUNT) return nullptr;
    // The stage 6 text shows only while a perk pick is pending.
    if (g_tutorialStage == 6 && pendingPerkPicks < 1) return nullptr;
    return g_tutorialStageTexts[g_tutorialStage];
}

void TUT_CheckHint() {
    const Actor* c = g_tutorialCarrier;
    if (g_tutorialHintShown || !c) return;
    // A carrier counts as killed when it is inactive, has no health and still carries the bonus
    // flag; each kill shows one hint and adds creatures 29 and 31.
    if (c->active || c->health > 0 || !(c->flags & CF_CARRIES_BONUS)) return;
    g_tutorialHintShown = 1;
    Spawn(29, 128, 128);
    Spawn(31, 152, 160);
    // The first five kills give indices 0..4, in kCarrierBonus order. Waves 6 and 7 clear
    // g_tutorialHintShown without replacing the carrier, so later checks can move the index to 5
    // and 6, which show no hint.
    ++g_tutorialHintIndex;
}

void TUT_UpdateHintFade() {
    // At 3 per millisecond, the hint fades fully in or out in about 333 ms.
    g_tutorialHintFadeMs += (g_tutorialHintShown ? 3 : -3) * g_frameMs;
    if (g_tutorialHintFadeMs < 0) g_tutorialHintFadeMs = 0;
    if (g_tutorialHintFadeMs > 1000) g_tutorialHintFadeMs = 1000;
}

const char* TUT_HintText() {
    if (g_tutorialHintIndex < 0 || g_tutorialHintIndex >= TUT_HINT_COUNT) return nullptr;
    const char* text = g_tutorialHintTexts[g_tutorialHintIndex];
    // The 0xA7 marker means no hint is shown.
    return static_cast<unsigned char>(text[0]) == 0xA7 ? nullptr : text;
}

// Stage 5 runs its waves whatever the transition state; the other stages check their goal only
// while steady. Stage 8 has no goal.
void TUT_CheckGoal() {
    if (g_tutorialStage == 5) {
        Stage5Waves();
        return;
    }
    if (g_tutorialTransitionMs != -1) return;
    switch (g_tutorialStage) {
    case 0:
        // Stage 0 waits until the clock passes 6000, then clears the wave and hint state for the
        // run ahead.
        if (g_tutorialClockMs <= 6000) return;
        g_tutorialWave = 0;
        g_tutorialHintIndex = -1;
        g_tutorialHintShown = 0;
        Close(false);
        break;
    case 1:
        if (!AnyBindingDown(0, 3)) return;
        Close(true);
        PlacePointsBonuses();
        break;
    case 2:
        if (!AllBonusSlotsFree()) return;
        Close(true);
        break;
    case 3:
        if (!AnyBindingDown(4, 4)) return;
        Close(true);
        SpawnGroup(kLeftGroup);
        break;
    case 4:
        if (!CREATURE_CheckAllDead()) return;
        // The clock restarts at 1000 before stage 5, whose text fade-out reads it.
        g_tutorialClockMs = 1000;
        Close(true);
        g_tutorialWave = 0;
        SpawnGroup(kRightGroup);
        break;
    case 6:
        // Stage 6 ends once every pending perk is picked, then releases both groups plus creature
        // 33.
        if (pendingPerkPicks > 0) return;
        Close(false);
        SpawnGroup(kLeftGroup);
        Spawn(33, -32, -32);
        SpawnGroup(kRightGroup);
        break;
    case 7:
        if (!AllBonusSlotsFree() || !CREATURE_CheckAllDead()) return;
        Close(false);
        break;
    default:
        break;
    }
}

// Resets the level and perks and starts a close from the current stage. From the last stage the
// close wraps to stage 0, whose goal then waits for the clock to pass 6000.
void TUT_Repeat() {
    g_players[0].level = 1;
    std::memset(g_players[0].perkCounts, 0, sizeof(g_players[0].perkCounts));
    g_tutorialTransitionMs = -1000;
    pendingPerkPicks = 0;
    g_tutorialClockMs = 2000;
}
