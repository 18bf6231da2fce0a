// Raz'u'Deduzez: the typed line and its shots, the word generator, the spawn
// clock of the creature pairs and the words drawn over the creatures.
#include "game/typo.h"

#include "core/console.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/rand.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_samples.h"
#include "core/snd_sound.h"
#include "game/bonuses.h"
#include "game/camera.h"
#include "game/creature_ai.h"
#include "game/directors.h"
#include "game/effects.h"
#include "game/particles.h"
#include "game/perk_effects.h"
#include "game/game_reset.h"
#include "game/world_draw.h"
#include "game/player.h"
#include "game/projectiles.h"
#include "game/weapons.h"

#include <algorithm>
#include <cmath>
#include <cstring>

char g_typoWords[CREATURE_TABLE_SIZE][TYPO_WORD_SIZE];
char g_typoLine[TYPO_LINE_MAX + 1];
int32_t g_typoLineLength = 0;
uint8_t g_typoLineReset = 0;
float g_typoAimTarget[2];
bool g_typoAimTargetSet = false;
int32_t g_typoShots = 0;
int32_t g_typoHits = 0;
char g_typoNames[TYPO_NAME_MAX][TYPO_NAME_SIZE];
int32_t g_typoNameCount = 0;
uint8_t g_typoNamesBuilt = 0;

// TYPO_RandomWord leaves out the last entry when mayBeThe is false by taking its draw modulo one
// less than the size, so "the" has to stay the final entry.
const char* const g_typoWordList[TYPO_WORD_LIST_SIZE] = {
    "lamb",   "gun",  "head",  "tail", "leg",  "nose",   "road", "stab", "high",  "low",   "hat",
    "pie",    "hand", "jack",  "cube", "ice",  "cow",    "king", "lord", "mate",  "mary",  "dick",
    "bill",   "cat",  "harry", "tom",  "fly",  "call",   "shot", "gate", "quick", "brown", "fox",
    "jumper", "over", "lazy",  "dog",  "zeta", "unique", "nerd", "earl", "the"};

namespace {

constexpr float kPi = 3.14159265358979f;
// The word of last resort: BuildNameList stores it in slot 0 when no high-score name qualifies,
// and TYPO_RandomPlayerName returns it directly while the count is 0.
constexpr const char* kFallbackName = "quickbrownfox";
// Redraws of a word that another creature carries before the generator
// settles for a two-word compound, then for a duplicate.
constexpr int kBusyRedraws = 1000;
// A free word of kLongWord (16) characters or more is redrawn, up to kLongRedraws times per call;
// after that any free word is accepted, whatever its length.
constexpr int kLongRedraws = 100;
constexpr size_t kLongWord = 16;

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Keeps out terminated inside TYPO_WORD_SIZE: with out holding 60 characters and part 5, only 3
// are copied and the terminator lands at index 63. out must already be a terminated string shorter
// than the buffer.
void AppendWord(char* out, const char* part) {
    size_t len = std::strlen(out);
    size_t add = std::strlen(part);
    if (len + add >= TYPO_WORD_SIZE) add = TYPO_WORD_SIZE - 1 - len;
    std::memcpy(out + len, part, add);
    out[len + add] = '\0';
}

// `parts` list words written together; the first may be "the".
void Compound(char* out, int parts) {
    // Emptied first because AppendWord always appends to what is there; only the first part may
    // draw "the".
    out[0] = '\0';
    for (int i = 0; i < parts; ++i)
        AppendWord(out, TYPO_RandomWord(i == 0));
}

// A draw of random mod 100 below `percent`.
bool Chance(int percent) {
    int r = CRT_Rand();
    // With percent 10, only the remainders 0..9 pass.
    return r % 100 < percent;
}

// (s >= high and a first chance) or (s >= low and a second), each draw made
// only when its test is reached.
bool EitherChance(int32_t s, int32_t high, int highPercent, int32_t low, int lowPercent) {
    // The short-circuit decides how many random draws are used: with s = 70 the high test fails
    // without a draw, and only the 40 percent draw is made.
    if (s >= high && Chance(highPercent)) return true;
    return s >= low && Chance(lowPercent);
}

// One draw of the word generator's kind rules with score s.
void DrawWord(char* out, int32_t s) {
    // The score picks the word length. From 121, a player name comes at 10 percent, otherwise a
    // four-word compound at 80 percent, and failing both the tests fall through. With s = 50
    // neither three-word test passes (50 < 61). The two-word one passes at 40 percent, and
    // otherwise a single word is drawn, never "the".
    if (s >= 121) {
        if (Chance(10)) {
            out[0] = '\0';
            AppendWord(out, TYPO_RandomPlayerName());
            return;
        }
        if (Chance(80)) {
            Compound(out, 4);
            return;
        }
    }
    if (EitherChance(s, 81, 80, 61, 40)) {
        Compound(out, 3);
        return;
    }
    if (EitherChance(s, 41, 80, 21, 40)) {
        Compound(out, 2);
        return;
    }
    out[0] = '\0';
    AppendWord(out, TYPO_RandomWord(false));
}

bool NameChars(const char* name) {
    if (!*name) return false; // an empty word could never be typed
    for (const char* c = name; *c; ++c) {
        // Only ASCII letters and dots pass, so a name with spaces or digits is skipped.
        bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
        if (!letter && *c != '.') return false;
    }
    return true;
}

void BuildNameList() {
    // Set before anything else so the list is built once per run even when it ends up empty.
    g_typoNamesBuilt = 1;
    g_typoNameCount = 0;
    SCORE_Reload();
    // Only the loaded entries: the empty slots hold the default name.
    for (int i = 0; i < g_scoreTable.count && i < SCORE_TABLE_SIZE; ++i) {
        // Bounded copy: a damaged entry may fill the name without a terminator.
        char name[TYPO_NAME_SIZE];
        const char* src = g_scoreTable.entries[i].name;
        // The bound of 31 characters leaves room for the terminator within TYPO_NAME_SIZE.
        size_t n = strnlen(src, TYPO_NAME_SIZE - 1);
        std::memcpy(name, src, n);
        name[n] = '\0';
        if (!NameChars(name)) continue;
        bool known = false;
        for (int k = 0; k < g_typoNameCount && !known; ++k)
            known = std::strcmp(g_typoNames[k], name) == 0;
        // Duplicate names, and names beyond TYPO_NAME_MAX (100), are dropped.
        if (known || g_typoNameCount >= TYPO_NAME_MAX) continue;
        std::memcpy(g_typoNames[g_typoNameCount], name, n + 1);
        ++g_typoNameCount;
        CON_Printf(g_console, "%d. unique: %s\n", g_typoNameCount, name);
    }
    if (g_typoNameCount == 0) std::strcpy(g_typoNames[0], kFallbackName);
}

void FireShotgun(Player& p) {
    // The muzzle point lies 16 units from the player, at the aim angle less a quarter turn and a
    // further 0.150915 radians.
    const float a = p.aimAngle - kPi / 2;
    const float m[2] = {p.actor.pos[0] + 16 * std::cos(a - 0.150915f),
                        p.actor.pos[1] + 16 * std::sin(a - 0.150915f)};
    const WeaponDef& w =
        g_weapons[p.weapon.weaponId >= 0 && p.weapon.weaponId < WEAPON_TABLE_SIZE ? p.weapon.weaponId : 0];
    p.muzzleFlash = std::min(p.muzzleFlash, 1.0f) + w.spreadPerShot;
    if (w.fireSound >= 0) SFX_PlaySampleAt(w.fireSound, p.actor.pos, 1.0f);
    // The sound plays for any weapon, but smoke and pellets only for the shotgun, which
    // TYPO_FrameSimulation sets every frame.
    if (p.weapon.weaponId != WEAPON_SHOTGUN) return;
    const float dir[2] = {std::cos(p.aimAngle), std::sin(p.aimAngle)};
    // Two grey smoke sprites: the first at speed 25 and alpha 0.25, the second at 15 and 0.223.
    const float alphas[2] = {0.25f, 0.223f};
    const float speeds[2] = {25, 15};
    for (int i = 0; i < 2; ++i) {
        const float v[2] = {speeds[i] * dir[0], speeds[i] * dir[1]};
        int s = SPRITE_Spawn(m, v, static_cast<float>(i + 1));
        if (s < 0) continue;
        g_spriteEffects[s].colour[0] = g_spriteEffects[s].colour[1] = g_spriteEffects[s].colour[2] = 0.5f;
        g_spriteEffects[s].colour[3] = alphas[i];
    }
    for (int i = 0; i < 12; ++i) {
        // Both draws of a pellet are made even when no projectile slot is free, so the random
        // sequence does not depend on free slots. The angle offset is (draw mod 200 - 100) *
        // 0.0013: a draw of 250 gives -50, that is -0.065 radians.
        int angleDraw = CRT_Rand();
        int index = PROJECTILE_Spawn(m, p.aimAngle + static_cast<float>(angleDraw % 200 - 100) * 0.0013f, 3,
                                     PROJECTILE_OWNER_NO_PLAYER);
        int speedDraw = CRT_Rand();
        if (index >= 0) g_projectiles[index].speedScale = 1.0f + static_cast<float>(speedDraw % 100) / 100.0f;
    }
}

bool AllPlayersGone() {
    int count = g_config.playerCount >= 2 ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        const Actor& a = g_players[i].actor;
        // A player is gone only when health is down and lifePhase has fallen below 0. TYPO_FireAt
        // lowers lifePhase by 20 per second after death, so the end waits for the death to play
        // out.
        if (a.health > 0 || a.lifePhase >= 0) return false;
    }
    return true;
}

} // namespace

void TYPO_ResetForNewGame() {
    // Only the counters are reset; the words, the typed line and the name list carry over.
    g_typoShots = 0;
    g_typoHits = 0;
}

void TYPO_ResetState() {
    std::memset(g_typoWords, 0, sizeof(g_typoWords));
    std::memset(g_typoLine, 0, sizeof(g_typoLine));
    g_typoLineLength = 0;
    g_typoLineReset = 0;
    g_typoAimTarget[0] = g_typoAimTarget[1] = 0;
    g_typoAimTargetSet = false;
    g_typoShots = g_typoHits = 0;
    std::memset(g_typoNames, 0, sizeof(g_typoNames));
    g_typoNameCount = 0;
    // Cleared so the next player-name request rebuilds the list from the score table.
    g_typoNamesBuilt = 0;
}

const char* TYPO_RandomWord(bool mayBeThe) {
    int r = CRT_Rand();
    return g_typoWordList[r % (mayBeThe ? TYPO_WORD_LIST_SIZE : TYPO_WORD_LIST_SIZE - 1)];
}

const char* TYPO_RandomPlayerName() {
    if (!g_typoNamesBuilt) BuildNameList();
    if (g_typoNameCount == 0) return kFallbackName;
    int r = CRT_Rand();
    return g_typoNames[r % g_typoNameCount];
}

bool TYPO_WordIsFree(const char* word, int32_t slot) {
    for (int i = 0; i < MAX_CREATURES; ++i)
        if (i != slot && g_creatures[i].active && std::strcmp(g_typoWords[i], word) == 0) return false;
    return true;
}

int32_t TYPO_FindCreatureByWord(const char* word) {
    for (int i = 0; i < MAX_CREATURES; ++i)
        if (g_creatures[i].active && std::strcmp(g_typoWords[i], word) == 0) return i;
    return -1;
}

void TYPO_MakeWord(int32_t slot) {
    if (slot < 0 || slot >= CREATURE_TABLE_SIZE) return;
    char* out = g_typoWords[slot];
    const int32_t s = g_currentScore.score;
    char word[TYPO_WORD_SIZE];
    int longRedraws = 0;
    // busy counts only taken draws; a free long word raises longRedraws instead. After 100 of
    // those, the next free word is returned, so the loop ends after at most 1100 draws.
    for (int busy = 0; busy < kBusyRedraws;) {
        DrawWord(word, s);
        if (!TYPO_WordIsFree(word, slot)) {
            ++busy;
            continue;
        }
        if (std::strlen(word) < kLongWord || longRedraws >= kLongRedraws) {
            std::strcpy(out, word);
            return;
        }
        ++longRedraws;
    }
    // Crowded: every word of the allowed kind is taken. A compound of two
    // words is longer and far more varied; failing that, share a word.
    for (int i = 0; i < kBusyRedraws; ++i) {
        Compound(word, 2);
        if (TYPO_WordIsFree(word, slot)) break;
    }
    std::strcpy(out, word);
}

int32_t TYPO_SpawnCreature(const float pos[2], const float colour[4], int32_t type) {
    int32_t slot = CREATURE_FindFreeSlot();
    Actor& a = g_creatures[slot];
    a.active = 1;
    a.pos[0] = pos[0];
    a.pos[1] = pos[1];
    a.velocity[0] = a.velocity[1] = 0;
    a.aiMode = 2;
    a.creatureType = type;
    a.lifePhase = 16;
    a.health = a.maxHealth = 1;
    a.speed = 1.7f;
    a.xpReward = 1;
    a.attackCooldown = 0;
    a.meleeDamage = 100;
    int headingDraw = CRT_Rand();
    // The heading runs from 0 to 3.13 radians in steps of 0.01, and the size below from 47 to 66.
    a.heading = static_cast<float>(headingDraw % 314) * 0.01f;
    for (int i = 0; i < 4; ++i)
        a.tint[i] = colour[i];
    int sizeDraw = CRT_Rand();
    a.size = static_cast<float>(47 + sizeDraw % 20);
    a.plagueInfected = 0;
    a.tickTimer = 0;
    a.chaseDirect = 0;
    // Types 3 and 4 stop and go, move 1.2 times faster (2.04) and shrink to 0.8 of their size.
    // TYPO_UpdateSpawning uses type 4 for the creatures from the right.
    if (type == 3 || type == 4) {
        a.flags |= CF_STOP_AND_GO;
        a.speed *= 1.2f;
        a.size *= 0.8f;
    }
    return slot;
}

void TYPO_FireAt(const float target[2], bool fire, bool reload) {
    if (CON_IsOpen()) return;
    Player& p = g_players[g_currentPlayer];
    const float dt = g_frameDt;
    if (p.actor.health <= 0) {
        // This falling lifePhase is what AllPlayersGone waits for.
        p.actor.lifePhase -= 20 * dt;
        return;
    }
    p.muzzleFlash = std::max(p.muzzleFlash - 2 * dt, 0.0f);
    // Cooldown, ammo and reload state are reset every frame, so an Enter on a creature word fires
    // at once, and a reload starts only when "reload" is typed.
    p.weapon.shotCooldown = 0;
    p.actor.velocity[0] = p.actor.velocity[1] = 0;
    p.aimSpread = 0;
    p.weapon.ammo = p.weapon.clipSize;
    p.weapon.reloadLeft = 0;
    if (reload) PLAYER_StartReload();
    p.actor.goal[0] = target[0];
    p.actor.goal[1] = target[1];
    // The aim comes from the vector pointing from the target to the player, less a quarter turn;
    // FireShotgun uses the same angle.
    p.aimAngle = std::atan2(p.actor.pos[1] - target[1], p.actor.pos[0] - target[0]) - kPi / 2;
    if (p.weapon.shotCooldown <= 0 && p.weapon.reloadLeft == 0) {
        p.weapon.reloading = 0;
        if (fire) FireShotgun(p);
    }
    // Wraps animPhase by 14: 31 becomes 17, then 3.
    while (p.actor.animPhase > 14)
        p.actor.animPhase -= 14;
    if (p.actor.animPhase < 0) p.actor.animPhase = 0;
    const float half = p.actor.size / 2;
    // The centre stays half the size away from each edge, so the whole body remains inside the
    // world.
    p.actor.pos[0] = std::clamp(p.actor.pos[0], half, static_cast<float>(g_worldWidth) - half);
    p.actor.pos[1] = std::clamp(p.actor.pos[1], half, static_cast<float>(g_worldHeight) - half);
    p.muzzleFlash = std::min(p.muzzleFlash, 0.8f);
}

void TYPO_HandleTyping(bool* fire, bool* reload) {
    *fire = *reload = false;
    // The reset flag is handled before Enter, so a line left from an earlier visit is never shot.
    if (g_typoLineReset) {
        g_typoLineLength = 0;
        g_typoLine[0] = '\0';
        g_typoLineReset = 0;
    }
    // Enter is read as a held key, but the line is emptied at once, so holding it counts one shot
    // until new characters are typed.
    if (g_engine->IsKeyDown(KEY_RETURN) && g_typoLineLength > 0) {
        SFX_PlaySample(sfx_ui_typeEnter, 1.0f);
        ++g_typoShots;
        int32_t c = TYPO_FindCreatureByWord(g_typoLine);
        if (c == -1) {
            // A miss is simply cleared, except the exact line "reload", which requests a reload.
            if (std::strcmp(g_typoLine, "reload") == 0) *reload = true;
        } else {
            *fire = true;
            // The target is where the creature stands now, and the player keeps aiming there until
            // the next hit.
            g_typoAimTarget[0] = g_creatures[c].pos[0];
            g_typoAimTarget[1] = g_creatures[c].pos[1];
            g_typoAimTargetSet = true;
            ++g_typoHits;
        }
        g_typoLineLength = 0;
        g_typoLine[0] = '\0';
    }
    int ch = CON_PollTypedChar();
    // The Enter character is dropped here because Enter is handled through the key state above.
    if (ch != 0 && ch != CH_ENTER) {
        if (ch == CH_BACKSPACE) {
            if (g_typoLineLength > 0) --g_typoLineLength;
            g_typoLine[g_typoLineLength] = '\0';
        } else if (g_typoLineLength < TYPO_LINE_MAX) {
            g_typoLine[g_typoLineLength++] = static_cast<char>(ch);
            g_typoLine[g_typoLineLength] = '\0';
        }
        int pick = CRT_Rand();
        SFX_PlaySample(pick % 2 ? sfx_ui_typeClick_02 : sfx_ui_typeClick_01, 1.0f);
    }
}

void TYPO_UpdateSpawning() {
    if (CON_IsOpen()) return;
    // The clock runs playerCount times faster, so two players get pairs twice as often.
    g_spawnTimerMs -= g_config.playerCount * g_frameMs;
    while (g_spawnTimerMs < 0) {
        const int32_t t = g_currentScore.timeMs;
        // The interval shrinks by 1 ms per 800 ms of play, from 3500 ms at the start to its floor
        // of 100 ms from 2,720,000 ms on. A long frame can release several pairs in one call.
        g_spawnTimerMs += std::max(3500 - t / 800, 100);
        const float u = static_cast<float>(t + 1);
        // Red reaches 1 at about 84,000 ms, green is 1 from the first pair on, and blue follows a
        // slow sine of the time.
        const float colour[4] = {Clamp01(0.3f + u * 0.000008333333f), Clamp01(0.3f + u * 10000.0f),
                                 Clamp01(0.3f + std::sin(u * 0.0001f)), 1.0f};
        // Both creatures of a pair enter at the same height, swinging 256 above and below the
        // middle over about 6283 ms.
        const float y =
            static_cast<float>(g_worldHeight) / 2 + 256 * std::cos(static_cast<float>(t) * 0.001f);
        const float right[2] = {static_cast<float>(g_worldWidth) + 64, y};
        // The word is built after the spawn, so the second creature of the pair avoids the first
        // one's word.
        TYPO_MakeWord(TYPO_SpawnCreature(right, colour, 4));
        const float left[2] = {-64, y};
        TYPO_MakeWord(TYPO_SpawnCreature(left, colour, 2));
    }
}

void TYPO_FrameSimulation() {
    bool fire = false, reload = false;
    // The first frame of a run aims 128 units to the right of player 0.
    if (!g_typoAimTargetSet) {
        g_typoAimTarget[0] = g_players[0].actor.pos[0] + 128;
        g_typoAimTarget[1] = g_players[0].actor.pos[1];
        g_typoAimTargetSet = true;
    }
    TYPO_HandleTyping(&fire, &reload);

    PERK_UpdateTimedEffects();
    // The unscaled frame time, restored at the end of the frame after the reflex boost may have
    // cut it to 0.3.
    const float d0 = g_frameDt;
    if (g_reflexBoostActive) {
        g_frameDt *= 0.3f;
        g_timeScale = 0.3f;
        g_frameMs = static_cast<int32_t>(g_frameDt * 1000.0f);
    }

    FX_UpdateAll();
    if (g_gameState == STATE_TYPO_PLAYING) {
        CREATURE_UpdateAll();
        PROJECTILE_UpdateAll();
        // Checked again because the creature and projectile updates can change the state.
        if (g_gameState == STATE_TYPO_PLAYING) {
            int count = g_config.playerCount >= 2 ? 2 : 1;
            // g_currentPlayer selects the player that TYPO_FireAt works on; it is left at 0
            // afterwards.
            for (g_currentPlayer = 0; g_currentPlayer < count; ++g_currentPlayer)
                TYPO_FireAt(g_typoAimTarget, fire, reload);
            g_currentPlayer = 0;
        }
    }

    // Set directly: handing the weapon over would count it, sound and flash every frame.
    WeaponSlot& w = g_players[0].weapon;
    w.weaponId = WEAPON_SHOTGUN;
    w.clipSize = 30;
    w.ammo = 30;

    TYPO_UpdateSpawning();
    // The score follows player 0's experience, and through it the kinds of words drawn.
    g_currentScore.score = g_players[0].experience;
    if (!CON_IsOpen()) {
        g_weaponPowerUpTimer = 0;
        g_reflexBoostTimer = 0;
        g_reflexBoostActive = false;
        // Play time, which drives the spawn interval and colours, advances only with the console
        // closed.
        g_currentScore.timeMs += g_frameMs;
        int id = g_players[0].weapon.weaponId;
        if (id >= 0 && id < 64) g_weaponUseMs[id] += g_frameMs;
    }
    GAME_UpdateCamera();
    GAME_DrawWorld();
    TYPO_DrawWords();
    // Bonuses are cleared after drawing every frame, so none remain in this mode.
    std::memset(g_bonuses, 0, sizeof(Bonus) * MAX_BONUSES);

    // The end comes once: repeating it while the state changes would mute
    // the closing tune again every frame.
    if (g_gameRunning && AllPlayersGone()) {
        g_gameRunning = false;
        MENU_RequestState(STATE_GAME_OVER);
        g_engine->FlushKeyboard();
        SFX_MuteGameTunes();
        SFX_PlayTune(tune_varnok);
    }
    g_frameDt = d0;
    g_frameMs = static_cast<int32_t>(d0 * 1000.0f);
}

void TYPO_DrawWords() {
    g_engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));
    for (int i = 0; i < MAX_CREATURES; ++i) {
        const Actor& c = g_creatures[i];
        if (!c.active) continue;
        const char* w = g_typoWords[i];
        const float n = static_cast<float>(g_engine->MeasureTextSmall(w));
        // Words fade with the body: fully opaque while lifePhase is at least 0, then down to
        // nothing at -10; -5 gives 0.5.
        const float a = c.lifePhase >= 0 ? 1.0f : Clamp01((c.lifePhase + 10) * 0.1f);
        const float x = c.pos[0] + g_cameraX, y = c.pos[1] + g_cameraY;
        // A dark box 4 units wider on each side and 15 high, 50 above the creature's centre,
        // placed in screen coordinates through the camera offset.
        const float box[2] = {x - n / 2 - 4, y - 50};
        const float fill[4] = {0, 0, 0, 0.67f * a};
        g_engine->FillRect(box, n + 8, 15, fill);
        g_engine->SetColor(1, 1, 1, a);
        g_engine->DrawTextSmall(x - n / 2, y - 50, w);
    }
}

void TYPO_DrawTypingBox() {
    const float y0 = g_screenHeight - 128;
    g_engine->BindTexture(g_engine->GetTextureIndex("ui\\ui_indPanel.jaz"), 0);
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1)); // point
    g_engine->SetColor(1, 1, 1, 0.7f);
    g_engine->BeginBatch();
    g_engine->SetUV(0, 0, 1, 1);
    g_engine->DrawQuad(-1, y0 - 16, 182, 53);
    g_engine->EndBatch();
    g_engine->SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(2)); // linear
    g_engine->DrawTextSmallF(6, y0 + 1, ">%s", g_typoLine);
    const float width = static_cast<float>(g_engine->MeasureTextSmall(g_typoLine));
    // The cursor switches between 0.4 and full opacity, with a period of π/2 in g_timeSeconds.
    g_engine->SetColor(1, 1, 1, std::sin(4 * g_timeSeconds) > 0 ? 0.4f : 1.0f);
    g_engine->DrawTextSmall(width + 14, y0 + 1, "_");
}

void TYPO_StoreCounters() {
    g_currentScore.shots = g_typoShots;
    g_currentScore.hits = g_typoHits;
}
