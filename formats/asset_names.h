// Every texture, sample and tune file the program loads by name, in the
// order it loads them. The program's loaders and the placeholder data-set
// builder share these lists, so the data set holds what the program asks
// for. Paths keep the program's backslashes: archive entries are stored and
// compared with them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace formats {

// Archives and loose files the program opens itself.
inline constexpr const char kTextureArchive[] = "velkar.paq";
inline constexpr const char kSampleArchive[] = "sfx.paq";
inline constexpr const char kMusicArchive[] = "music.paq";
inline constexpr const char kSmallFontWidths[] = "load\\smallFnt.dat";
inline constexpr const char kGameTuneScript[] = "music\\game_tunes.txt";

// When a texture is loaded.
enum AssetLoadTime : int8_t {
    ASSET_BOOT = -1,   // start-up, before the run loop
    ASSET_SPLASH = -2, // when the loading stages are done
    ASSET_MENU = -3,   // menu set-up (panel templates and title images)
    ASSET_STAGE_0 = 0, // loading stages 0..8 (the stage number itself)
};

// Which terrain mode loads a texture.
enum AssetTerrainMode : uint8_t {
    ASSET_ANY_MODE = 0,
    ASSET_NORMAL_MODE = 1, // only without safe mode
    ASSET_SAFE_MODE = 2,   // only in safe mode
};

struct TextureAsset {
    const char* name; // texture name: the path itself for plain path loads,
                      // the path without its extension for menu elements
    const char* path; // archive entry (or loose file)
    int8_t when;      // AssetLoadTime, or the loading stage 0..8
    uint8_t mode;     // AssetTerrainMode
};

// In load order: boot textures, stages 0..8, the splash, the menu set-up.
extern const TextureAsset kTextureAssets[];
extern const size_t kTextureAssetCount;

// The texture of `path`, or null.
const TextureAsset* FindTextureAsset(const char* path);

// Built-in samples in load order: entry i is sample id i when every load
// succeeds. Two files are loaded twice.
inline constexpr size_t kBuiltinSampleCount = 72;
extern const char* const kBuiltinSamples[kBuiltinSampleCount];

// Tunes the program loads by path, in load order (the game tunes of the
// script come between the second and the third).
inline constexpr size_t kFixedTuneCount = 4;
extern const char* const kFixedTunes[kFixedTuneCount];

// The game tunes that the shipped script adds (file names under "music\").
inline constexpr size_t kGameTuneCount = 5;
extern const char* const kGameTunes[kGameTuneCount];

} // namespace formats
