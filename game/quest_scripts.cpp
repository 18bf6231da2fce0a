// The spawn scripts of the 40 quests: straight-line code and loops writing
// each quest's entries in firing order.
#include "game/quests.h"
#include "game/quest_writer.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/settings.h"

#include <algorithm>
#include <cmath>

namespace {

using Writer = QuestEntryWriter;

constexpr float kPi = 3.14159265358979f;

int Players() {
    // Any playerCount below 2 gives 1, and 2 or more gives 2.
    return g_config.playerCount >= 2 ? 2 : 1;
}
bool Hardcore() {
    return g_config.hardcore != 0;
}
// Edges just outside the world and its middle.
float Right() {
    // 64 units past the far edge, matching the -64 the scripts use for the near edges.
    return static_cast<float>(g_worldWidth + 64);
}
float Bottom() {
    return static_cast<float>(g_worldHeight + 64);
}
float MidX() {
    // Integer halving, so a width of 1025 gives 512.
    return static_cast<float>(g_worldWidth / 2);
}
float MidY() {
    return static_cast<float>(g_worldHeight / 2);
}

float RandomAngle() {
    // 0..6.11 in steps of 0.01, just under a full turn.
    return static_cast<float>(CRT_Rand() % 612) * 0.01f;
}

// Heading that faces away from the centre of the world.
float Outward(float x, float y) {
    // Measured from the fixed point (512, 512) rather than from MidX/MidY, then turned back a
    // quarter turn.
    return std::atan2(y - 512.0f, x - 512.0f) - kPi / 2.0f;
}

// Sweep Stakes and Deja vu: waves of four along a random ray from the centre.
void RayWaves(Writer& w, int waves, int templateId, bool heading) {
    // Each wave puts four entries at 84, 126, 168 and 210 units along one ray, all at one time.
    // The gap shrinks by 80 per wave, so waves start at 2000, 4000, 5920, 7760 and so on.
    int t = 2000;
    for (int wave = 0; wave < waves; ++wave) {
        const float a = RandomAngle();
        for (float d : {84.0f, 126.0f, 168.0f, 210.0f}) {
            const float x = 512.0f + d * std::cos(a);
            const float y = 512.0f + d * std::sin(a);
            w.Add(templateId, x, y, 1, t, heading ? Outward(x, y) : 0.0f);
        }
        t += 2000 - 80 * wave;
    }
}

} // namespace

// ---- Tier 1 ----

void QUEST_ScriptLandHostile(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    // Four single entries at bottom-middle, then bottom-left, top-left and top-right, with gaps of
    // 2000, 4000 and 5000.
    w.Add(31, MidX(), Bottom(), 1, 500);
    w.Add(31, -64, Bottom(), 2, 2500);
    w.Add(31, -64, -64, 3, 6500);
    w.Add(31, Right(), -64, 4, 11500);
}

void QUEST_ScriptMinorAlienBreach(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    w.Add(31, 256, 256, 2, 1000);
    w.Add(31, 256, 128, 2, 1700);
    // Sixteen waves 3.6 s apart from time 0. Right-middle comes every wave, right at y 256 from
    // the sixth wave, and left at y 768 from the tenth. One template 34 comes from the bottom at
    // 39600.
    for (int k = 0; k < 16; ++k) {
        const int t = 3600 * k;
        w.Add(31, Right(), MidY(), 1, t);
        if (k >= 5) w.Add(31, Right(), 256, 1, t);
        if (k == 11) w.Add(34, MidX(), Bottom(), 1, t);
        if (k >= 9) w.Add(31, -64, 768, 1, t);
    }
}

void QUEST_ScriptTargetPractice(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    int t = 2000;
    for (int k = 0; k < 30; ++k) {
        const float a = RandomAngle();
        // The radius is (0..7 + 2)·32, which is 64..288 in steps of 32.
        const int r = ((CRT_Rand() & 7) + 2) * 32;
        const float x = 512.0f + static_cast<float>(r) * std::cos(a);
        const float y = 512.0f + static_cast<float>(r) * std::sin(a);
        w.Add(47, x, y, 1, t, Outward(x, y));
        // The gap shrinks by 50 per target until k = 18 (2000 - 900 = 1100), then holds at 1100.
        t += std::max(2000 - 50 * k, 1100);
    }
}

void QUEST_ScriptFrontlineAssault(SpawnEntry* entries, int32_t* count) {
    // Gaps shrink by 100 from 2350 down to 1050 (22750 to 23800), then hold at 1800.
    static const int kWaves[20] = {0,     2350,  4600,  6750,  8800,  10750, 12600, 14350, 16000, 17550,
                                   19000, 20350, 21600, 22750, 23800, 25600, 27400, 29200, 31000, 32800};
    Writer w(entries, count);
    for (int k = 0; k < 20; ++k) {
        const int t = kWaves[k];
        // Waves 3 to 7 send template 19 from the bottom instead of 31. Top-left joins from wave 3
        // and top-right from wave 9, and wave 8 adds template 34 on both sides.
        w.Add(k >= 3 && k <= 7 ? 19 : 31, MidX(), Bottom(), 1, t);
        if (k >= 3) w.Add(31, -64, -64, 1, t);
        if (k == 8) {
            w.Add(34, Right(), MidY(), 1, t);
            w.Add(34, -64, MidY(), 1, t);
        }
        if (k >= 9) w.Add(31, Right(), -64, 1, t);
    }
}

void QUEST_ScriptAlienDens(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    w.Add(4, 256, 256, 1, 1500);
    w.Add(4, 768, 768, 1, 1500);
    // Only the middle entry's fourth argument follows the player count.
    w.Add(4, 512, 512, Players(), 23500);
    w.Add(4, 256, 768, 1, 38500);
    w.Add(4, 768, 256, 1, 38500);
}

void QUEST_ScriptTheRandomFactor(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    const int p = Players();
    for (int k = 0; k < 10; ++k) {
        const int t = 1500 + 10000 * k;
        // The right side gets 2p+4 (6 or 8) and the left side always 6, 200 later.
        w.Add(22, Right(), MidY(), 2 * p + 4, t);
        w.Add(22, -64, MidY(), 6, t + 200);
        // One draw per wave, taken in wave order. A result of 3 (one in five) adds a 34 at the
        // bottom.
        if (CRT_Rand() % 5 == 3) w.Add(34, MidX(), Bottom(), p, t);
    }
}

void QUEST_ScriptSpiderWaveSyndrome(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int k = 0; k < 18; ++k)
        w.Add(57, -64, MidY(), 2 * Players() + 6, 1500 + 5500 * k);
}

void QUEST_ScriptAlienSquads(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    // Eight single entries at points 256 outside the world. From 35800, 26 pairs follow on
    // opposite corners, 400 apart within a pair.
    w.Add(14, -256, 256, 1, 1500);
    w.Add(14, -256, 768, 1, 2500);
    w.Add(14, 768, -256, 1, 5500);
    w.Add(14, 768, 1280, 1, 8500);
    w.Add(14, 1280, 1280, 1, 14500);
    w.Add(14, 1280, 768, 1, 18500);
    w.Add(14, -256, 256, 1, 25000);
    w.Add(14, -256, 768, 1, 30000);
    for (int k = 0; k < 26; ++k) {
        w.Add(31, -64, -64, 1, 35800 + 1800 * k);
        w.Add(31, Right(), Bottom(), 1, 36200 + 1800 * k);
    }
}

void QUEST_ScriptNestingGrounds(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    const int p = Players();
    w.Add(22, MidX(), Bottom(), 2 * p + 6, 1500);
    w.Add(5, 256, 256, 1, 8000);
    w.Add(5, 512, 512, 1, 13000);
    w.Add(5, 768, 768, 1, 18000);
    w.Add(22, MidX(), Bottom(), 2 * p + 6, 25000);
    w.Add(22, MidX(), Bottom(), 3 * p + 3, 39000);
    w.Add(5, 384, 512, 1, 41100);
    w.Add(5, 640, 512, 1, 42100);
    w.Add(5, 512, 640, 1, 43100);
    w.Add(4, 512, 512, 1, 44100);
    w.Add(23, MidX(), Bottom(), 2 * p + 5, 50000);
    w.Add(24, MidX(), Bottom(), 2 * p + 2, 55000);
}

void QUEST_ScriptEightLeggedTerror(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    const int p = Players();
    // Corners lie 25 units outside the world. The two left-side corners scale with players, while
    // the right ones stay at 1.
    const float far = static_cast<float>(g_worldWidth + 25), farY = static_cast<float>(g_worldHeight + 25);
    w.Add(51, 768, 512, 1, 1000);
    for (int k = 0; k < 14; ++k) {
        const int t = 6000 + 2200 * k;
        w.Add(54, -25, -25, p, t);
        w.Add(54, far, -25, 1, t);
        w.Add(54, -25, farY, p, t);
        w.Add(54, far, farY, 1, t);
    }
}

// ---- Tier 2 ----

void QUEST_ScriptEverredPastures(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int m = 1; m <= 8; ++m) {
        const int t = 1500 + 13000 * (m - 1);
        w.Add(43, Right(), MidY(), m, t);
        w.Add(44, -64, MidY(), m, t);
        w.Add(45, MidX(), Bottom(), m, t);
        w.Add(46, MidX(), -64, m, t);
        if (m == 4) {
            // Written inside the m == 4 pass; 40500 equals that pass's time, 1500 + 13000·3.
            w.Add(20, MidX(), -64, 8, 40500);
            w.Add(20, MidX(), Bottom(), 8, 40500);
        }
    }
}

void QUEST_ScriptSpiderSpawns(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    w.Add(12, 128, 128, 1, 1500);
    w.Add(12, 896, 896, 1, 1500);
    w.Add(12, 896, 128, 1, 1500);
    w.Add(12, 128, 896, 1, 1500);
    w.Add(49, -64, MidY(), 2, 3000);
    w.Add(6, 512, 512, 1, 18000);
    w.Add(12, 448, 448, 1, 20500);
    w.Add(12, 576, 448, 1, 26000);
    w.Add(49, Right(), MidY(), 2, 21000);
    w.Add(12, 576, 576, 1, 31500);
    w.Add(12, 448, 576, 1, 22000);
}

void QUEST_ScriptArachnoidFarm(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    const int p = Players();
    // Each of the first two rows has p+4 entries (5 or 6), 102.4 apart, from x 256 up to 665.6 for
    // one player. The third row has p+7 entries at 64 spacing, 3.5 s apart.
    for (int i = 0; i <= p + 3; ++i)
        w.Add(6, 256.0f + 102.4f * static_cast<float>(i), 256, 1, 500 + 500 * i);
    for (int i = 0; i <= p + 3; ++i)
        w.Add(6, 256.0f + 102.4f * static_cast<float>(i), 768, 1, 10500 + 500 * i);
    for (int i = 0; i <= p + 6; ++i)
        w.Add(12, 256.0f + 64.0f * static_cast<float>(i), 512, 1, 40500 + 3500 * i);
}

void QUEST_ScriptTwoFronts(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int k = 0; k < 40; ++k) {
        // Right-side entries come at odd thousands and left-side ones at even thousands,
        // alternating every second.
        w.Add(19, Right(), MidY(), 1, 1000 + 2000 * k);
        const int t = 2000 + 2000 * k;
        w.Add(20, -64, MidY(), 1, t);
        // Extra pairs come at 22000 and 42000 (k = 10 and 20), and a mirrored pair at 62000 (k =
        // 30), each half a second after the left entry.
        if (t == 22000 || t == 42000) {
            w.Add(6, 256, 256, 1, t + 500);
            w.Add(3, 768, 768, 1, t + 500);
        } else if (t == 62000) {
            w.Add(6, 768, 256, 1, t + 500);
            w.Add(3, 256, 768, 1, t + 500);
        }
    }
}

void QUEST_ScriptSweepStakes(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    RayWaves(w, 16, 47, true);
}

void QUEST_ScriptEvilZombiesAtLarge(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int k = 0; k < 10; ++k) {
        const int t = 1500 + 5500 * k;
        w.Add(58, Right(), MidY(), k + 4, t);
        w.Add(58, -64, MidY(), k + 4, t);
        w.Add(58, MidX(), Bottom(), k + 4, t);
        w.Add(58, MidX(), -64, k + 4, t);
    }
}

void QUEST_ScriptSurvivalOfTheFastest(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    int j = 0;
    // j counts every post, so each post comes 900 after the one before.
    auto post = [&](float x, float y) { w.Add(12, x, y, 1, 500 + 900 * j++); };
    // The posts trace a spiral: seven along y 256, six down x 688, four back along y 688, four up
    // x 400, then (472, 400). That is 22 posts, the last at 500 + 900·21 = 19400.
    for (int i = 0; i <= 6; ++i)
        post(256.0f + 72.0f * i, 256);
    for (int i = 1; i <= 6; ++i)
        post(688, 256.0f + 72.0f * i);
    for (int i = 1; i <= 4; ++i)
        post(688.0f - 72.0f * i, 688);
    for (int i = 1; i <= 4; ++i)
        post(400, 688.0f - 72.0f * i);
    post(472, 400);
    // The four corners follow once the spiral is done.
    w.Add(12, 128, 128, 1, 22300);
    w.Add(3, 896, 128, 1, 22300);
    w.Add(3, 128, 896, 1, 24300);
    w.Add(12, 896, 896, 1, 24300);
}

void QUEST_ScriptLandOfLizards(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    w.Add(10, 256, 256, 1, 2000);
    w.Add(10, 768, 256, 1, 12000);
    w.Add(10, 256, 768, 1, 22000);
    w.Add(10, 768, 768, 1, 32000);
}

void QUEST_ScriptGhostPatrols(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    // 128 units past the right edge, twice the usual margin.
    const float right = static_cast<float>(g_worldWidth + 128);
    w.Add(36, right, MidY(), 2, 1500);
    for (int k = 0; k < 6; ++k) {
        w.Add(18, -128, MidY(), 1, 2500 + 5000 * k);
        w.Add(18, right, MidY(), 1, 5000 + 5000 * k);
    }
    w.Add(36, -264, MidY(), 1, 27500);
    w.Add(17, -128, MidY(), 1, 37500);
}

void QUEST_ScriptSpideroids(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    w.Add(1, Right(), MidY(), 1, 1000);
    w.Add(1, -64, MidY(), 1, 3000);
    w.Add(1, Right(), 256, 1, 6000);
    // Hardcore adds two entries at 9000. A second player or hardcore adds a third at the left, y
    // 762.
    if (Hardcore()) {
        w.Add(1, Right(), 762, 1, 9000);
        w.Add(1, MidX(), Bottom(), 1, 9000);
    }
    if (Players() >= 2 || Hardcore()) w.Add(1, -64, 762, 1, 9000);
}

// ---- Tier 3 ----

void QUEST_ScriptTheBlighting(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    const float right = static_cast<float>(g_worldWidth + 128);
    w.Add(36, right, MidY(), 2, 1500);
    w.Add(36, -128, MidY(), 2, 1500);
    w.Add(3, 896, 128, 1, 2000);
    w.Add(3, 128, 128, 1, 2000);
    w.Add(3, 128, 896, 1, 2000);
    w.Add(3, 896, 896, 1, 2000);
    w.Add(19, Right(), MidY(), 12, 4000);
    w.Add(21, -64, MidY(), 12, 20000);
    w.Add(36, -128, MidY(), 4, 36000);
    w.Add(19, MidX(), Bottom(), 12, 36000);
    w.Add(36, right, MidY(), 4, 52000);
    w.Add(21, MidX(), -64, 12, 52000);
    w.Add(36, -128, MidY(), 4, 68000);
    w.Add(36, right, MidY(), 4, 69000);
    w.Add(21, Right(), MidY(), 12, 69000);
    w.Add(19, -64, MidY(), 12, 85000);
    w.Add(21, MidX(), Bottom(), 12, 101000);
}

void QUEST_ScriptLizardKings(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    const float right = static_cast<float>(g_worldWidth + 128);
    w.Add(13, right, MidY(), 1, 1500);
    w.Add(13, -128, MidY(), 1, 1500);
    w.Add(13, right, 896, 1, 1500);
    for (int k = 0; k < 28; ++k) {
        // Eighteen steps of 0.34906587 make a full turn (≈ 6.2832). Entries k and k+18 therefore
        // share a spot on the radius-256 ring, and each faces -a.
        const float a = static_cast<float>(k) * 0.34906587f;
        w.Add(42, 512.0f + 256.0f * std::cos(a), 512.0f + 256.0f * std::sin(a), 1, 1500 + 900 * k, -a);
    }
}

void QUEST_ScriptTheKilling(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int k = 0; k < 10; ++k) {
        const int t = 2000 + 6000 * k;
        // Two draws whose numbers go unused: the later draws, and so every
        // replay and recorded game of this quest, depend on them; they stay.
        CRT_Rand();
        CRT_Rand();
        // Templates cycle 19, 20 and 21, and the side cycles every five waves. Waves 4 and 9
        // instead put three template-3 entries at random points in 128..895, 1 s apart, drawing y
        // before x.
        const int templateId = 19 + k % 3;
        switch (k % 5) {
        case 0:
            w.Add(templateId, Right(), MidY(), 12, t);
            break;
        case 1:
            w.Add(templateId, -64, MidY(), 12, t);
            break;
        case 2:
            w.Add(templateId, MidX(), Bottom(), 12, t);
            break;
        case 3:
            w.Add(templateId, MidX(), -64, 12, t);
            break;
        default:
            for (int i = 0; i < 3; ++i) {
                const float y = static_cast<float>(CRT_Rand() % 768 + 128);
                const float x = static_cast<float>(CRT_Rand() % 768 + 128);
                w.Add(3, x, y, 3, t + 1000 * i);
            }
            break;
        }
    }
}

void QUEST_ScriptHiddenEvil(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    w.Add(26, MidX(), Bottom(), 50, 500);
    w.Add(27, MidX(), Bottom(), 30, 15000);
    w.Add(28, MidX(), Bottom(), 20, 25000);
    w.Add(28, MidX(), Bottom(), 30, 30000);
    w.Add(27, MidX(), Bottom(), 30, 35000);
}

void QUEST_ScriptSurroundedByReptiles(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int i = 0; i < 5; ++i) {
        // Columns at x 256 and 768 come first, then rows at y 256 and 768 from 8000. The 102.4
        // spacing puts the five points at 256..665.6.
        const float d = 256.0f + 102.4f * static_cast<float>(i);
        w.Add(9, 256, d, 1, 1000 + 800 * i);
        w.Add(9, 768, d, 1, 1000 + 800 * i);
    }
    for (int i = 0; i < 5; ++i) {
        const float d = 256.0f + 102.4f * static_cast<float>(i);
        w.Add(9, d, 256, 1, 8000 + 800 * i);
        w.Add(9, d, 768, 1, 8000 + 800 * i);
    }
}

void QUEST_ScriptTheLizquidation(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    auto pair = [&](int k) {
        const int t = 1500 + 8000 * k;
        w.Add(39, Right(), MidY(), k + 6, t);
        w.Add(39, -64, MidY(), k + 6, t);
    };
    for (int k = 0; k < 5; ++k)
        pair(k);
    // Written between the fifth and sixth pairs, with the same time, 1500, as the first pair.
    w.Add(36, static_cast<float>(g_worldWidth + 128), MidY(), 2, 1500);
    for (int k = 5; k < 10; ++k)
        pair(k);
}

void QUEST_ScriptSpidersInc(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    w.Add(49, MidX(), Bottom(), 1, 500);
    w.Add(49, 576, Bottom(), 1, 500);
    w.Add(57, MidX(), -64, 4, 500);
    for (int j = 0; j < 15; ++j) {
        const int t = 17000 + 6000 * j;
        // 3 + j/2 in integers runs 3, 3, 4, 4 and so on, up to 10 at j = 14.
        w.Add(49, MidX(), Bottom(), 3 + j / 2, t);
        w.Add(49, MidX(), -64, 3 + j / 2, t);
    }
}

void QUEST_ScriptLizardRaze(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int k = 0; k < 15; ++k) {
        const int t = 1500 + 6000 * k;
        w.Add(39, Right(), MidY(), 6, t);
        w.Add(39, -64, MidY(), 6, t);
    }
    w.Add(8, 128, 256, 1, 10000);
    w.Add(8, 128, 384, 1, 10000);
    w.Add(8, 128, 512, 1, 10000);
}

void QUEST_ScriptDejaVu(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    // The same ray pattern as Sweep Stakes, but 18 waves of template 9 with no heading.
    RayWaves(w, 18, 9, false);
}

void QUEST_ScriptZombieMasters(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    w.Add(0, 256, 256, Players(), 1000);
    w.Add(0, 512, 256, 1, 6000);
    w.Add(0, 768, 256, Players(), 14000);
    w.Add(0, 768, 768, 1, 18000);
}

// ---- Tier 4 ----

void QUEST_ScriptMajorAlienBreach(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    int t = 4000;
    for (int wave = 0; wave < 100; ++wave) {
        w.Add(25, Right(), MidY(), 2, t);
        w.Add(25, MidX(), -64, 2, t);
        // The gap shrinks by 15 each wave, so the last wave comes at 4000 + 99·2000 - 15·4851 =
        // 129235.
        t += 2000 - 15 * wave;
    }
}

void QUEST_ScriptZombieTime(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int k = 0; k < 12; ++k) {
        const int t = 1500 + 8000 * k;
        w.Add(58, Right(), MidY(), 8, t);
        w.Add(58, -64, MidY(), 8, t);
    }
}

void QUEST_ScriptLizardZombiePact(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int k = 0; k < 16; ++k) {
        const int t = 1500 + 7000 * k;
        w.Add(58, Right(), MidY(), 6, t);
        w.Add(58, -64, MidY(), 6, t);
        // Waves k = 0, 5, 10 and 15 add a pair at x 356, moving 180 down per m. At m = 3 the pair
        // sits at y 796 and 924, with 4 and 5.
        if (k % 5 == 0) {
            const int m = k / 5;
            w.Add(8, 356, 256.0f + 180.0f * m, m + 1, t);
            w.Add(8, 356, 384.0f + 180.0f * m, m + 2, t);
        }
    }
}

void QUEST_ScriptTheCollaboration(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int k = 0; k < 16; ++k) {
        const int t = 1500 + 11000 * k;
        const int n = 8 * k / 10 + 7; // integer part of 0.8k + 7
        w.Add(19, Right(), MidY(), n, t);
        w.Add(20, MidX(), Bottom(), n, t);
        w.Add(21, -64, MidY(), n, t);
        w.Add(58, MidX(), -64, n, t);
    }
}

void QUEST_ScriptTheMassacre(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    for (int k = 0; k < 18; ++k) {
        const int t = 1500 + 5000 * k;
        w.Add(58, Right(), MidY(), k + 3, t);
        // Even waves add a template 36 from 128 past the right edge, with fourth argument k+1.
        if (k % 2 == 0) w.Add(36, static_cast<float>(g_worldWidth + 128), MidY(), k + 1, t);
    }
}

void QUEST_ScriptTheUnblitzkrieg(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    // Spacing per side: 1800, 1500, 1200 and 800 on the first lap, then 800, 700, 700 and 800.
    static const int kSteps[2][4] = {{1800, 1500, 1200, 800}, {800, 700, 700, 800}};
    int t = 500;
    for (int lap = 0; lap < 2; ++lap) {
        for (int side = 0; side < 4; ++side) {
            // The centre entry comes as the third side of the first lap begins, at 500 + 10·1800 +
            // 10·1500 = 33500.
            if (lap == 0 && side == 2) w.Add(3, 512, 512, 1, t);
            for (int i = 0; i < 10; ++i) {
                // 624·i/10 in integers gives 0, 62, 124 ... 561, so each side runs from 200 or 824
                // toward the next corner without reaching it.
                const float s = static_cast<float>(624 * i / 10);
                float x = 0, y = 0;
                switch (side) {
                case 0:
                    x = 824, y = 200 + s;
                    break;
                case 1:
                    x = 824 - s, y = 824;
                    break;
                case 2:
                    x = 200, y = 824 - s;
                    break;
                default:
                    x = 200 + s, y = 200;
                    break;
                }
                // Even points on a side get template 3 and odd points template 9.
                w.Add(i % 2 == 0 ? 3 : 9, x, y, 1, t);
                t += kSteps[lap][side];
            }
        }
    }
}

void QUEST_ScriptGauntlet(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    // n is 10 or 11 by player count, or 14 or 15 in hardcore.
    const int n = Players() + (Hardcore() ? 13 : 9);
    for (int k = 0; k < n; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
        // The inner ring has n points at radius 158, entering 200 apart from time 0.
        w.Add(6, 512.0f + 158.0f * std::cos(a), 512.0f + 158.0f * std::sin(a), 1, 200 * k);
    }
    // n waves, m = 2 to n+1, come 5.5 s apart from all four sides, each with fourth argument m.
    for (int m = 2; m <= n + 1; ++m) {
        const int t = 4000 + 5500 * (m - 2);
        w.Add(58, Right(), MidY(), m, t);
        w.Add(58, -64, MidY(), m, t);
        w.Add(58, MidX(), Bottom(), m, t);
        w.Add(58, MidX(), -64, m, t);
    }
    // The outer ring has eight more points than the inner one, at radius 258, 500 apart from
    // 42500.
    const int outer = n + 8;
    for (int k = 0; k < outer; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(outer);
        w.Add(6, 512.0f + 258.0f * std::cos(a), 512.0f + 258.0f * std::sin(a), 1, 42500 + 500 * k);
    }
}

void QUEST_ScriptSyntaxTerror(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    const int n = Players() + (Hardcore() ? 13 : 9);
    for (int wave = 0; wave < 4; ++wave) {
        for (int i = 0; i < n; ++i) {
            // Fixed integer formulas set the positions instead of CRT_Rand, so they are the same
            // every play, and the modulo keeps them in 64..959. For example, i = 1 in wave 0 gives
            // x = 312 % 896 + 64 = 376 and y = 1242 % 896 + 64 = 410.
            const int x = ((76 * i * i + 236) * i + (5321 + 53 * wave) * wave) % 896 + 64;
            const int y = ((1221 + 21 * i) * i + (76 * wave * wave + 27) * wave) % 896 + 64;
            // Waves come 30 s apart, and entries 300 apart within a wave.
            w.Add(3, static_cast<float>(x), static_cast<float>(y), 1, 1500 + 30000 * wave + 300 * i);
        }
    }
}

void QUEST_ScriptTheAnnihilation(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    w.Add(36, 128, 512, 2, 500);
    for (int i = 0; i < 12; ++i)
        w.Add(3, i % 2 == 0 ? 832.0f : 896.0f, 128.0f + 64.0f * i, 1, 500 + 500 * i);
    for (int i = 0; i < 12; ++i)
        w.Add(3, i % 2 == 0 ? 896.0f : 832.0f, 128.0f + 64.0f * i, 1, 45000 + 300 * i);
}

void QUEST_ScriptTheEndOfAll(SpawnEntry* entries, int32_t* count) {
    Writer w(entries, count);
    // Places one template 3 at the given radius and angle around (512, 512).
    auto ring = [&](float radius, float a, int t) {
        w.Add(3, 512.0f + radius * std::cos(a), 512.0f + radius * std::sin(a), 1, t);
    };
    auto flankers = [&](int t0) {
        const float right = static_cast<float>(g_worldWidth + 128);
        w.Add(53, -128, 256, 2, t0);
        w.Add(53, right, 384, 2, t0 + 1000);
        w.Add(53, -128, 512, 2, t0 + 2000);
        w.Add(53, right, 640, 2, t0 + 3000);
    };
    // Corners come 3 s apart. Then six ring points at 60° steps from 13000, then the template 7 at
    // the centre at 14800.
    w.Add(53, 128, 128, 1, 3000);
    w.Add(53, 896, 128, 1, 6000);
    w.Add(53, 128, 896, 1, 9000);
    w.Add(53, 896, 896, 1, 12000);
    for (int k = 0; k < 6; ++k)
        ring(80, static_cast<float>(k) * kPi / 3.0f, 13000 + 300 * k);
    w.Add(7, 512, 512, 1, 14800);
    flankers(18000);
    for (int k = 0; k < 6; ++k)
        ring(80, kPi / 6.0f + static_cast<float>(k) * kPi / 3.0f, 43000 + 300 * k);
    if (Hardcore())
        for (int k = 0; k < 12; ++k)
            ring(180, static_cast<float>(k + 1) * kPi / 6.0f, 62800 + 500 * k);
    // Flankers alternate left (x -128) and right, at y 256, 384, 512 and 640, 1 s apart.
    flankers(48000);
}
