// The built-in sample set and the rules every sound effect is played by:
// per-sample cooldown, Reflex Boost pitch, SFX volume and screen pan.
#pragma once

// Sample ids of the built-in set, -1 until loaded (or when a load failed).
extern int sfx_trooper_inPain_01, sfx_trooper_inPain_02, sfx_trooper_inPain_03;
extern int sfx_trooper_die_01, sfx_trooper_die_02, sfx_trooper_die_03;
extern int sfx_zombie_die_01, sfx_zombie_die_02, sfx_zombie_die_03, sfx_zombie_die_04;
extern int sfx_zombie_attack_01, sfx_zombie_attack_02;
extern int sfx_alien_die_01, sfx_alien_die_02, sfx_alien_die_03, sfx_alien_die_04;
extern int sfx_alien_attack_01, sfx_alien_attack_02;
extern int sfx_lizard_die_01, sfx_lizard_die_02, sfx_lizard_die_03, sfx_lizard_die_04;
extern int sfx_lizard_attack_01, sfx_lizard_attack_02;
extern int sfx_spider_die_01, sfx_spider_die_02, sfx_spider_die_03, sfx_spider_die_04;
extern int sfx_spider_attack_01, sfx_spider_attack_02;
extern int sfx_pistol_fire, sfx_pistol_reload, sfx_shotgun_fire, sfx_shotgun_reload, sfx_autorifle_fire,
    sfx_autorifle_reload, sfx_gauss_fire, sfx_hrpm_fire;
extern int sfx_shock_fire, sfx_plasmaMinigun_fire, sfx_plasmaShotgun_fire, sfx_pulse_fire, sfx_flamer_fire_01,
    sfx_flamer_fire_02;
extern int sfx_shock_reload, sfx_shock_fire_2, sfx_shockMinigun_fire, sfx_rocket_fire, sfx_rocketmini_fire,
    sfx_autorifle_reload_2;
extern int sfx_bullet_hit_01, sfx_bullet_hit_02, sfx_bullet_hit_03, sfx_bullet_hit_04, sfx_bullet_hit_05,
    sfx_bullet_hit_06;
extern int sfx_shock_hit_01, sfx_explosion_small, sfx_explosion_medium, sfx_explosion_large, sfx_shockwave,
    sfx_questHit;
extern int sfx_ui_bonus, sfx_ui_buttonClick, sfx_ui_panelClick, sfx_ui_levelUp, sfx_ui_typeClick_01,
    sfx_ui_typeClick_02, sfx_ui_typeEnter, sfx_ui_clink_01;
extern int sfx_bloodSpill_01, sfx_bloodSpill_02;
extern int sfx_perkHit;

// Loads the built-in set (on the sound loader thread).
void SFX_LoadSamples();
// Plays a sample centred; the id, or -1 when nothing was played.
int SFX_PlaySample(int id, float volumeScale);
// Plays a sample panned by the screen x of a world point (x, y).
int SFX_PlaySampleAt(int id, const float* worldPos, float volumeScale);

// Every built-in id back to -1 (tests).
void SFX_ResetSampleIds();
