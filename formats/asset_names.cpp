/*
 * Lists every texture, built-in sample and tune file the program loads, in load order, and looks
 * up a texture entry by its archive path. The loaders walk kTextureAssets in order, using each
 * entry's `when` to pick the boot, stage, splash or menu pass and its `mode` to choose terrain
 * layers or the static grounds. kTextureAssetCount is the only way other files learn the texture
 * table's length, since the header declares the array without a size. The sample and tune arrays
 * are sized by header constants, so the two files must agree on those counts.
 */
#include "asset_names.h"

#include <cstring>

namespace formats {

// Entries sharing a `when` value are contiguous, and the groups run boot, stages 0 to 8 in rising
// order, splash, then menu, which is the order the loaders visit them. In stage 5 only one terrain
// set applies: a normal run loads the eight ASSET_NORMAL_MODE ter_q files and safe mode loads the
// four ASSET_SAFE_MODE fb_q files. Where `name` differs from `path`, the texture is looked up by
// that short name; otherwise the name is the path itself.
const TextureAsset kTextureAssets[] = {
    // Start-up.
    {"backplasma", "load\\backplasma.jpg", ASSET_BOOT, ASSET_ANY_MODE},
    {"mockup", "load\\mockup.jaz", ASSET_BOOT, ASSET_ANY_MODE},
    {"logo_esrb", "load\\esrb_mature.jpg", ASSET_BOOT, ASSET_ANY_MODE},
    {"loading", "load\\loading.jpg", ASSET_BOOT, ASSET_ANY_MODE},
    {"tv_logo", "load\\logo_torvash.tga", ASSET_BOOT, ASSET_ANY_MODE},
    // Stage 0: the small font and the creature atlases.
    {"DRUSK_Font2", "load\\smallWhite.tga", 0, ASSET_ANY_MODE},
    {"trooper", "game\\trooper.jaz", 0, ASSET_ANY_MODE},
    {"zombie", "game\\zombie.jaz", 0, ASSET_ANY_MODE},
    {"spider_sp1", "game\\spider_sp1.jaz", 0, ASSET_ANY_MODE},
    {"spider_sp2", "game\\spider_sp2.jaz", 0, ASSET_ANY_MODE},
    {"alien", "game\\alien.jaz", 0, ASSET_ANY_MODE},
    {"lizard", "game\\lizard.jaz", 0, ASSET_ANY_MODE},
    // Stage 1.
    {"arrow", "load\\arrow.tga", 1, ASSET_ANY_MODE},
    {"bullet_i", "load\\bullet16.tga", 1, ASSET_ANY_MODE},
    {"bulletTrail", "load\\bulletTrail.tga", 1, ASSET_ANY_MODE},
    {"bodyset", "game\\bodyset.jaz", 1, ASSET_ANY_MODE},
    {"projs", "game\\projs.jaz", 1, ASSET_ANY_MODE},
    // Stage 2: widgets and the bonus atlas.
    {"ui_iconAim", "ui\\ui_iconAim.jaz", 2, ASSET_ANY_MODE},
    {"ui_buttonSm", "ui\\ui_button_82x32.jaz", 2, ASSET_ANY_MODE},
    {"ui_buttonMd", "ui\\ui_button_145x32.jaz", 2, ASSET_ANY_MODE},
    {"ui_checkOn", "ui\\ui_checkOn.jaz", 2, ASSET_ANY_MODE},
    {"ui_checkOff", "ui\\ui_checkOff.jaz", 2, ASSET_ANY_MODE},
    {"ui_rectOff", "ui\\ui_rectOff.jaz", 2, ASSET_ANY_MODE},
    {"ui_rectOn", "ui\\ui_rectOn.jaz", 2, ASSET_ANY_MODE},
    {"bonuses", "game\\bonuses.jaz", 2, ASSET_ANY_MODE},
    // Stage 3: ammunition cells and the particle atlas.
    {"ui\\ui_indBullet.jaz", "ui\\ui_indBullet.jaz", 3, ASSET_ANY_MODE},
    {"ui\\ui_indRocket.jaz", "ui\\ui_indRocket.jaz", 3, ASSET_ANY_MODE},
    {"ui\\ui_indElectric.jaz", "ui\\ui_indElectric.jaz", 3, ASSET_ANY_MODE},
    {"ui\\ui_indFire.jaz", "ui\\ui_indFire.jaz", 3, ASSET_ANY_MODE},
    {"game\\particles.jaz", "game\\particles.jaz", 3, ASSET_ANY_MODE},
    // Stage 4: heads-up parts and cursors.
    {"ui\\ui_indLife.jaz", "ui\\ui_indLife.jaz", 4, ASSET_ANY_MODE},
    {"ui\\ui_indPanel.jaz", "ui\\ui_indPanel.jaz", 4, ASSET_ANY_MODE},
    {"ui\\ui_arrow.jaz", "ui\\ui_arrow.jaz", 4, ASSET_ANY_MODE},
    {"ui\\ui_cursor.jaz", "ui\\ui_cursor.jaz", 4, ASSET_ANY_MODE},
    {"ui\\ui_aim.jaz", "ui\\ui_aim.jaz", 4, ASSET_ANY_MODE},
    // Stage 5: terrain layers, or the static grounds in safe mode.
    {"ter\\ter_q1_base.jaz", "ter\\ter_q1_base.jaz", 5, ASSET_NORMAL_MODE},
    {"ter\\ter_q1_tex1.jaz", "ter\\ter_q1_tex1.jaz", 5, ASSET_NORMAL_MODE},
    {"ter\\ter_q2_base.jaz", "ter\\ter_q2_base.jaz", 5, ASSET_NORMAL_MODE},
    {"ter\\ter_q2_tex1.jaz", "ter\\ter_q2_tex1.jaz", 5, ASSET_NORMAL_MODE},
    {"ter\\ter_q3_base.jaz", "ter\\ter_q3_base.jaz", 5, ASSET_NORMAL_MODE},
    {"ter\\ter_q3_tex1.jaz", "ter\\ter_q3_tex1.jaz", 5, ASSET_NORMAL_MODE},
    {"ter\\ter_q4_base.jaz", "ter\\ter_q4_base.jaz", 5, ASSET_NORMAL_MODE},
    {"ter\\ter_q4_tex1.jaz", "ter\\ter_q4_tex1.jaz", 5, ASSET_NORMAL_MODE},
    {"ter\\fb_q1.jpg", "ter\\fb_q1.jpg", 5, ASSET_SAFE_MODE},
    {"ter\\fb_q2.jpg", "ter\\fb_q2.jpg", 5, ASSET_SAFE_MODE},
    {"ter\\fb_q3.jpg", "ter\\fb_q3.jpg", 5, ASSET_SAFE_MODE},
    {"ter\\fb_q4.jpg", "ter\\fb_q4.jpg", 5, ASSET_SAFE_MODE},
    // Stage 6: quest captions and stage tabs.
    {"ui\\ui_textLevComp.jaz", "ui\\ui_textLevComp.jaz", 6, ASSET_ANY_MODE},
    {"ui\\ui_textQuest.jaz", "ui\\ui_textQuest.jaz", 6, ASSET_ANY_MODE},
    {"ui\\ui_num1.jaz", "ui\\ui_num1.jaz", 6, ASSET_ANY_MODE},
    {"ui\\ui_num2.jaz", "ui\\ui_num2.jaz", 6, ASSET_ANY_MODE},
    {"ui\\ui_num3.jaz", "ui\\ui_num3.jaz", 6, ASSET_ANY_MODE},
    {"ui\\ui_num4.jaz", "ui\\ui_num4.jaz", 6, ASSET_ANY_MODE},
    // Stage 7: weapon icons, top bar, hearts, quest clock.
    {"ui_wicons", "ui\\ui_wicons.jaz", 7, ASSET_ANY_MODE},
    {"iGameUI", "ui\\ui_gameTop.jaz", 7, ASSET_ANY_MODE},
    {"iHeart", "ui\\ui_lifeHeart.jaz", 7, ASSET_ANY_MODE},
    {"ui\\ui_clockTable.jaz", "ui\\ui_clockTable.jaz", 7, ASSET_ANY_MODE},
    {"ui\\ui_clockPointer.jaz", "ui\\ui_clockPointer.jaz", 7, ASSET_ANY_MODE},
    // Stage 8.
    {"game\\muzzleFlash.jpg", "game\\muzzleFlash.jpg", 8, ASSET_ANY_MODE},
    {"ui_dropOn", "ui\\ui_dropDownOn.jaz", 8, ASSET_ANY_MODE},
    {"ui_dropOff", "ui\\ui_dropDownOff.jaz", 8, ASSET_ANY_MODE},
    // The maker's splash, loaded when the stages are done.
    {"splashOstrel", "load\\splashostrel.jpg", ASSET_SPLASH, ASSET_ANY_MODE},
    // Menu set-up: element templates (named without the extension), then the
    // title images (named by their path).
    {"ui\\ui_signVelkar", "ui\\ui_signVelkar.jaz", ASSET_MENU, ASSET_ANY_MODE},
    {"ui\\ui_menuItem", "ui\\ui_menuItem.jaz", ASSET_MENU, ASSET_ANY_MODE},
    {"ui\\ui_menuPanel", "ui\\ui_menuPanel.jaz", ASSET_MENU, ASSET_ANY_MODE},
    {"ui\\ui_itemTexts.jaz", "ui\\ui_itemTexts.jaz", ASSET_MENU, ASSET_ANY_MODE},
    {"ui\\ui_textReaper.jaz", "ui\\ui_textReaper.jaz", ASSET_MENU, ASSET_ANY_MODE},
    {"ui\\ui_textControls.jaz", "ui\\ui_textControls.jaz", ASSET_MENU, ASSET_ANY_MODE},
    {"ui\\ui_textPickAPerk.jaz", "ui\\ui_textPickAPerk.jaz", ASSET_MENU, ASSET_ANY_MODE},
    {"ui\\ui_textWellDone.jaz", "ui\\ui_textWellDone.jaz", ASSET_MENU, ASSET_ANY_MODE},
    {"ui\\ui_textLevelUp", "ui\\ui_textLevelUp.jaz", ASSET_MENU, ASSET_ANY_MODE},
};
// Derived from the initializer, so adding or removing a row above updates the count with no other
// change.
const size_t kTextureAssetCount = sizeof(kTextureAssets) / sizeof(kTextureAssets[0]);

// Returns the first entry whose `path` matches byte for byte, so the match is case-sensitive and
// must use the same backslashes. It returns null for a null path or for a path not in the table,
// and it never compares against `name`.
const TextureAsset* FindTextureAsset(const char* path) {
    if (!path) return nullptr;
    for (const TextureAsset& t : kTextureAssets)
        if (std::strcmp(t.path, path) == 0) return &t;
    return nullptr;
}

// The array size is fixed by kBuiltinSampleCount (72, eighteen rows of four). An extra initializer
// fails to compile, and a missing one leaves a null pointer at the end. The repeated files sit at
// ids 45 (shock_fire, also id 38) and 49 (autorifle_reload, also id 35). Each copy keeps its own
// id only because every later entry's id is its position.
const char* const kBuiltinSamples[kBuiltinSampleCount] = {
    "trooper_inPain_01.ogg",  "trooper_inPain_02.ogg", "trooper_inPain_03.ogg", "trooper_die_01.ogg",
    "trooper_die_02.ogg",     "trooper_die_03.ogg",    "zombie_die_01.ogg",     "zombie_die_02.ogg",
    "zombie_die_03.ogg",      "zombie_die_04.ogg",     "zombie_attack_01.ogg",  "zombie_attack_02.ogg",
    "alien_die_01.ogg",       "alien_die_02.ogg",      "alien_die_03.ogg",      "alien_die_04.ogg",
    "alien_attack_01.ogg",    "alien_attack_02.ogg",   "lizard_die_01.ogg",     "lizard_die_02.ogg",
    "lizard_die_03.ogg",      "lizard_die_04.ogg",     "lizard_attack_01.ogg",  "lizard_attack_02.ogg",
    "spider_die_01.ogg",      "spider_die_02.ogg",     "spider_die_03.ogg",     "spider_die_04.ogg",
    "spider_attack_01.ogg",   "spider_attack_02.ogg",  "pistol_fire.ogg",       "pistol_reload.ogg",
    "shotgun_fire.ogg",       "shotgun_reload.ogg",    "autorifle_fire.ogg",    "autorifle_reload.ogg",
    "gauss_fire.ogg",         "hrpm_fire.ogg",         "shock_fire.ogg",        "plasmaMinigun_fire.ogg",
    "plasmaShotgun_fire.ogg", "pulse_fire.ogg",        "flamer_fire_01.ogg",    "flamer_fire_02.ogg",
    "shock_reload.ogg",       "shock_fire.ogg",        "shockMinigun_fire.ogg", "rocket_fire.ogg",
    "rocketmini_fire.ogg",    "autorifle_reload.ogg",  "bullet_hit_01.ogg",     "bullet_hit_02.ogg",
    "bullet_hit_03.ogg",      "bullet_hit_04.ogg",     "bullet_hit_05.ogg",     "bullet_hit_06.ogg",
    "shock_hit_01.ogg",       "explosion_small.ogg",   "explosion_medium.ogg",  "explosion_large.ogg",
    "shockwave.ogg",          "questHit.ogg",          "ui_bonus.ogg",          "ui_buttonClick.ogg",
    "ui_panelClick.ogg",      "ui_levelUp.ogg",        "ui_typeClick_01.ogg",   "ui_typeClick_02.ogg",
    "ui_typeEnter.ogg",       "ui_clink_01.ogg",       "bloodSpill_01.ogg",     "bloodSpill_02.ogg",
};

// Indices here are not load positions past entry 1. With the five shipped game tunes loading in
// between, velkar_theme is the eighth tune loaded and velkarquest the ninth.
const char* const kFixedTunes[kFixedTuneCount] = {
    "music\\intro.ogg",
    "music\\varnok.ogg",
    "music\\velkar_theme.ogg",
    "music\\velkarquest.ogg",
};

// Unlike kFixedTunes, these are bare file names without the "music\\" folder, so any code that
// opens them must prefix the folder itself.
const char* const kGameTunes[kGameTuneCount] = {
    "game_tune_1.ogg", "game_tune_2.ogg", "game_tune_3.ogg", "game_tune_4.ogg", "game_tune_5.ogg",
};

} // namespace formats
