/*
 * Holds the id of every built-in sound effect and loads them all in one pass. SFX_LoadSamples sets
 * sfx.paq as the archive, starts predecoding the built-in list on worker threads, then loads each
 * entry in list order through SFX_LoadSample, stores its slot in the matching variable of
 * kSampleIds and ends the predecode. Playback goes through StartVoice, which rejects unloaded or
 * cooling-down ids, sets the shared playback frequency from the reflex boost timer, and applies
 * pan and effect volume.
 */
#include "core/snd_samples.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/snd_paq.h"
#include "core/snd_predecode.h"
#include "core/snd_sound.h"
#include "formats/asset_names.h"
#include "platform/plat_audio.h"
#include "platform/plat_clock.h"
#include "platform/plat_env.h"

#include <cmath>
#include <cstring>

// Each holds a sample slot, or -1 until the load gives one.
int sfx_trooper_inPain_01 = -1, sfx_trooper_inPain_02 = -1, sfx_trooper_inPain_03 = -1;
int sfx_trooper_die_01 = -1, sfx_trooper_die_02 = -1, sfx_trooper_die_03 = -1;
int sfx_zombie_die_01 = -1, sfx_zombie_die_02 = -1, sfx_zombie_die_03 = -1, sfx_zombie_die_04 = -1;
int sfx_zombie_attack_01 = -1, sfx_zombie_attack_02 = -1;
int sfx_alien_die_01 = -1, sfx_alien_die_02 = -1, sfx_alien_die_03 = -1, sfx_alien_die_04 = -1;
int sfx_alien_attack_01 = -1, sfx_alien_attack_02 = -1;
int sfx_lizard_die_01 = -1, sfx_lizard_die_02 = -1, sfx_lizard_die_03 = -1, sfx_lizard_die_04 = -1;
int sfx_lizard_attack_01 = -1, sfx_lizard_attack_02 = -1;
int sfx_spider_die_01 = -1, sfx_spider_die_02 = -1, sfx_spider_die_03 = -1, sfx_spider_die_04 = -1;
int sfx_spider_attack_01 = -1, sfx_spider_attack_02 = -1;
int sfx_pistol_fire = -1, sfx_pistol_reload = -1, sfx_shotgun_fire = -1, sfx_shotgun_reload = -1,
    sfx_autorifle_fire = -1, sfx_autorifle_reload = -1, sfx_gauss_fire = -1, sfx_hrpm_fire = -1;
int sfx_shock_fire = -1, sfx_plasmaMinigun_fire = -1, sfx_plasmaShotgun_fire = -1, sfx_pulse_fire = -1,
    sfx_flamer_fire_01 = -1, sfx_flamer_fire_02 = -1;
int sfx_shock_reload = -1, sfx_shock_fire_2 = -1, sfx_shockMinigun_fire = -1, sfx_rocket_fire = -1,
    sfx_rocketmini_fire = -1, sfx_autorifle_reload_2 = -1;
int sfx_bullet_hit_01 = -1, sfx_bullet_hit_02 = -1, sfx_bullet_hit_03 = -1, sfx_bullet_hit_04 = -1,
    sfx_bullet_hit_05 = -1, sfx_bullet_hit_06 = -1;
int sfx_shock_hit_01 = -1, sfx_explosion_small = -1, sfx_explosion_medium = -1, sfx_explosion_large = -1,
    sfx_shockwave = -1, sfx_questHit = -1;
int sfx_ui_bonus = -1, sfx_ui_buttonClick = -1, sfx_ui_panelClick = -1, sfx_ui_levelUp = -1,
    sfx_ui_typeClick_01 = -1, sfx_ui_typeClick_02 = -1, sfx_ui_typeEnter = -1, sfx_ui_clink_01 = -1;
int sfx_bloodSpill_01 = -1, sfx_bloodSpill_02 = -1;
int sfx_perkHit = -1;

namespace {
// The id variable of each entry of the load list, in load order.
int* const kSampleIds[] = {
    &sfx_trooper_inPain_01,  &sfx_trooper_inPain_02,  &sfx_trooper_inPain_03, &sfx_trooper_die_01,
    &sfx_trooper_die_02,     &sfx_trooper_die_03,     &sfx_zombie_die_01,     &sfx_zombie_die_02,
    &sfx_zombie_die_03,      &sfx_zombie_die_04,      &sfx_zombie_attack_01,  &sfx_zombie_attack_02,
    &sfx_alien_die_01,       &sfx_alien_die_02,       &sfx_alien_die_03,      &sfx_alien_die_04,
    &sfx_alien_attack_01,    &sfx_alien_attack_02,    &sfx_lizard_die_01,     &sfx_lizard_die_02,
    &sfx_lizard_die_03,      &sfx_lizard_die_04,      &sfx_lizard_attack_01,  &sfx_lizard_attack_02,
    &sfx_spider_die_01,      &sfx_spider_die_02,      &sfx_spider_die_03,     &sfx_spider_die_04,
    &sfx_spider_attack_01,   &sfx_spider_attack_02,   &sfx_pistol_fire,       &sfx_pistol_reload,
    &sfx_shotgun_fire,       &sfx_shotgun_reload,     &sfx_autorifle_fire,    &sfx_autorifle_reload,
    &sfx_gauss_fire,         &sfx_hrpm_fire,          &sfx_shock_fire,        &sfx_plasmaMinigun_fire,
    &sfx_plasmaShotgun_fire, &sfx_pulse_fire,         &sfx_flamer_fire_01,    &sfx_flamer_fire_02,
    &sfx_shock_reload,       &sfx_shock_fire_2,       &sfx_shockMinigun_fire, &sfx_rocket_fire,
    &sfx_rocketmini_fire,    &sfx_autorifle_reload_2, &sfx_bullet_hit_01,     &sfx_bullet_hit_02,
    &sfx_bullet_hit_03,      &sfx_bullet_hit_04,      &sfx_bullet_hit_05,     &sfx_bullet_hit_06,
    &sfx_shock_hit_01,       &sfx_explosion_small,    &sfx_explosion_medium,  &sfx_explosion_large,
    &sfx_shockwave,          &sfx_questHit,           &sfx_ui_bonus,          &sfx_ui_buttonClick,
    &sfx_ui_panelClick,      &sfx_ui_levelUp,         &sfx_ui_typeClick_01,   &sfx_ui_typeClick_02,
    &sfx_ui_typeEnter,       &sfx_ui_clink_01,        &sfx_bloodSpill_01,     &sfx_bloodSpill_02,
};
// Keeps the id list and the built-in load list the same length, so one index serves both in
// SFX_LoadSamples.
static_assert(sizeof(kSampleIds) / sizeof(kSampleIds[0]) == formats::kBuiltinSampleCount,
              "one id variable per built-in sample load");

// Returns the id, not the voice, or -1 when the id is out of range, not loaded, sounds are off or
// its cooldown is above 0.
int StartVoice(int id, float volumeScale, int32_t pan) {
    if (id < 0 || id >= SOUND_SAMPLE_SLOTS || !SFX_SampleIsLoaded(id) || g_config.noSounds ||
        sampleCooldown[id] > 0.0f)
        return -1;
    // The shared playback frequency follows the reflex boost timer: 44100 at 0 or less, 22050 at 1
    // or more, linear between; at 0.5 it is 1.5 × 22050 = 33075.
    float t = g_reflexBoostTimer;
    if (t <= 0.0f)
        sampleFrequency = 44100;
    else if (t >= 1.0f)
        sampleFrequency = 22050;
    else
        sampleFrequency = static_cast<int>((2.0f - t) * 22050.0f);
    // While this is above 0 the id cannot start again: 0.44 for flamer fire, 0.05 for every other
    // sample.
    sampleCooldown[id] = (id == sfx_flamer_fire_01 || id == sfx_flamer_fire_02) ? 0.44f : 0.05f;
    SoundObject* o = &g_sampleObjects[id];
    int voice = SND_PlayObject(o);
    // Only the voice that started gets the pan; the volume below is set on the whole object.
    if (voice >= 0 && voice < SOUND_VOICES && o->voices[voice]) plat::AudioSetPan(o->voices[voice], pan);
    SND_SetObjectVolume(o, g_config.sfxVolume * volumeScale);
    return id;
}
} // namespace

// sfx_perkHit is not in the list, so it is cleared on its own.
void SFX_ResetSampleIds() {
    for (int* id : kSampleIds)
        *id = -1;
    sfx_perkHit = -1;
}

void SFX_LoadSamples() {
    if (g_config.noSounds) return;
    if (PAQ_SetArchive("sfx.paq"))
        CON_Printf(g_console, "...set sound resource paq 'sfx.paq'\n");
    else
        CON_Printf(g_console, "...failed to set sound resource paq 'sfx.paq'\n");
    // On the fixed clock the whole load falls between two of its ticks, so
    // the run's log (which the console shows) is the same in every run.
    const bool fixedClock = plat::GetHooks().fixedStepMs > 0;
    const uint32_t start = fixedClock ? 0 : plat::TimeMs();
    // Decoded on every core ahead of the loads, which stay in order.
    SND_PredecodeSamples(formats::kBuiltinSamples, formats::kBuiltinSampleCount);
    // Loads stay in list order, so each takes its predecoded sample and gets the same slot as in a
    // one-thread load.
    for (size_t i = 0; i < formats::kBuiltinSampleCount; ++i)
        *kSampleIds[i] = SFX_LoadSample(formats::kBuiltinSamples[i]);
    // Frees any predecoded sample that no load took.
    SND_EndPredecode();
    // Shares the slot of the first trooper pain sample.
    sfx_perkHit = sfx_trooper_inPain_01;
    int count = 0;
    // Counts slots from 0 up to the first one not loaded, so a slot after a gap is not counted.
    while (count < SOUND_SAMPLE_SLOTS && SFX_SampleIsLoaded(count))
        ++count;
    CON_Printf(g_console, "%d samples loaded to sound library in %.2f seconds.\n", count,
               (fixedClock ? 0 : plat::TimeMs() - start) * 0.001);
}

int SFX_PlaySample(int id, float volumeScale) {
    return StartVoice(id, volumeScale, 0);
}

// Pans by the screen column of camera offset plus x: width 800, camera 0, x 0 gives -850, x 400
// gives 0, x 800 gives 850. A width of 0 or less counts as 1 and a null position as x 0.
int SFX_PlaySampleAt(int id, const float* worldPos, float volumeScale) {
    float width = static_cast<float>(g_config.screenWidth > 0 ? g_config.screenWidth : 1);
    float x = worldPos ? worldPos[0] : 0.0f;
    double pan = std::trunc(((g_cameraX + x) / width - 0.5) * 1700.0);
    if (!(pan >= -10000.0)) pan = -10000.0; // also NaN
    if (pan > 10000.0) pan = 10000.0;
    return StartVoice(id, volumeScale, static_cast<int32_t>(pan));
}
