/*
 * Runs every art maker into the set's texture list, then checks that list against the program's
 * texture table. Every table path must have been made, and nothing else may be apart from the
 * small-font widths entry.
 */
#include <cstdio>
#include <set>
#include <string>

#include "art.h"
#include "formats/asset_names.h"

namespace datagen {

bool BuildTextures(DataSet& set, const Fonts& fonts) {
    if (!(MakeLoadArt(set, fonts) && MakeCreatureArt(set, fonts) && MakeEffectArt(set, fonts) &&
          MakeUiArt(set, fonts) && MakeTerrainArt(set, fonts)))
        return false;
    // The set holds exactly the files the program loads.
    std::set<std::string> made;
    for (const auto& [name, bytes] : set.textures)
        made.insert(name);
    bool ok = true;
    for (size_t i = 0; i < formats::kTextureAssetCount; ++i)
        if (!made.erase(formats::kTextureAssets[i].path)) {
            std::fprintf(stderr, "datagen: no art for %s\n", formats::kTextureAssets[i].path);
            ok = false;
        }
    // The small-font widths entry is made but is not in the table, so it must not be reported as
    // extra.
    made.erase(formats::kSmallFontWidths);
    for (const std::string& extra : made) {
        std::fprintf(stderr, "datagen: %s is not loaded by the program\n", extra.c_str());
        ok = false;
    }
    return ok;
}

} // namespace datagen
