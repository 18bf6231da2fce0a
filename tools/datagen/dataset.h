// The placeholder data set in memory: the three archives and the loose tune
// script, built by the art and sound makers, then written to the game folder
// without ever replacing a file the builder did not make itself.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace datagen {

using Bytes = std::vector<uint8_t>;

// Fonts the art is lettered with.
struct Fonts {
    Font regular; // DejaVu Sans
    Font bold;    // DejaVu Sans Bold
    bool Load(const std::string& dir);
};

struct DataSet {
    // Entry name -> file bytes, in the order added.
    std::vector<std::pair<std::string, Bytes>> textures; // velkar.paq
    std::vector<std::pair<std::string, Bytes>> samples;  // sfx.paq
    std::vector<std::pair<std::string, Bytes>> tunes;    // music.paq
    std::string gameTuneScript;                          // music\game_tunes.txt
    // Width and height of every image added, by entry name.
    std::map<std::string, std::pair<int, int>> imageSizes;
    // Files beside the archives in the game folder: relative path -> contents.
    std::map<std::string, Bytes> looseFiles;

    // Adds a texture encoded by the extension of its path (.jaz, .jpg, .tga).
    bool AddImage(const std::string& path, const Canvas& canvas);
    void AddTexture(const std::string& path, Bytes bytes);

    // The files of the game folder: relative path -> contents.
    std::map<std::string, Bytes> Files() const;
};

// Image files in memory.
Bytes EncodeTga(const plat::Image& img);
bool EncodeJpeg(const plat::Image& img, int quality, Bytes& out);

// Builds the whole set; false (with a message on standard error) when a part
// cannot be made.
bool BuildTextures(DataSet& set, const Fonts& fonts);
bool BuildSounds(DataSet& set);
bool BuildDataSet(DataSet& set, const std::string& fontDir);

// Writes the set into dir. A file there is replaced only when it is missing
// or still exactly what this builder wrote last time (recorded in a stamp
// file); anything else was put there by the user and is kept.
struct WriteReport {
    std::vector<std::string> written, kept;
};
bool WriteDataSet(const DataSet& set, const std::string& dir, const std::string& generatorId,
                  WriteReport* report);
// True when dir already holds this generator's set (or the user's files in
// its place), so nothing needs building.
bool DataSetUpToDate(const std::string& dir, const std::string& generatorId);

inline constexpr const char kStampFile[] = ".placeholder-data";

uint64_t Fnv64(const uint8_t* data, size_t size);

} // namespace datagen
