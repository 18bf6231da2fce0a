/*
 * Turns the in-memory placeholder set into game-folder files and writes them without overwriting
 * the user's own. AddImage picks an encoder from the path's extension and adds the result to the
 * texture list. Files packs that list, the samples and the tunes into three archives, and adds the
 * tune script and the loose files. WriteDataSet and DataSetUpToDate share a stamp file in the
 * target folder that holds the generator ID and each written file's FNV-1a hash and size. A file
 * already present is replaced only while its bytes still match its stamp entry.
 */
#include "dataset.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "formats/asset_names.h"
#include "formats/jaz_encode.h"
#include "formats/paq.h"
#include "platform/plat_fs.h"

namespace datagen {

namespace fs = std::filesystem;

namespace {

// The size check comes first so that compare never starts before the string, e.g. "a" tested
// against ".tga".
bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Entries go into the archive in vector order, so the order of AddTexture calls sets the archive
// layout.
Bytes Pack(const std::vector<std::pair<std::string, Bytes>>& entries) {
    formats::PaqWriter paq;
    for (const auto& [name, bytes] : entries)
        paq.Add(name, bytes.data(), bytes.size());
    return paq.Bytes();
}

bool ReadFile(const fs::path& p, Bytes& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Stamp lines: "generator ID", then "HASH SIZE PATH" per file written.
struct Stamp {
    std::string generator;
    // Relative path -> (hash, size) of the bytes last written there.
    std::map<std::string, std::pair<uint64_t, uint64_t>> files;
};

// A missing stamp yields an empty Stamp, with no generator and no files, so nothing counts as
// ours. Lines starting with "generator " keep the text after those 10 characters. Other lines need
// a hex hash, a decimal size and a path, and lines that fail to parse are skipped.
Stamp ReadStamp(const fs::path& dir) {
    Stamp s;
    std::ifstream f(dir / kStampFile);
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        if (line.rfind("generator ", 0) == 0) {
            s.generator = line.substr(10);
            continue;
        }
        std::string hash, path;
        uint64_t size = 0;
        if (in >> hash >> size >> path) s.files[path] = {std::stoull(hash, nullptr, 16), size};
    }
    return s;
}

// The file is ours when it is exactly what the stamp recorded.
bool MadeByUs(const Stamp& stamp, const fs::path& dir, const std::string& rel) {
    const auto it = stamp.files.find(rel);
    if (it == stamp.files.end()) return false;
    Bytes b;
    if (!ReadFile(dir / rel, b)) return false;
    return b.size() == it->second.second && Fnv64(b.data(), b.size()) == it->second.first;
}

} // namespace

// 64-bit FNV-1a: starting from the offset basis, each byte is XORed in and then multiplied by the
// FNV prime. An empty buffer returns the basis unchanged.
uint64_t Fnv64(const uint8_t* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

bool Fonts::Load(const std::string& dir) {
    bool ok = regular.Load(dir + "/DejaVuSans.ttf") && bold.Load(dir + "/DejaVuSans-Bold.ttf");
    if (!ok)
        std::fprintf(stderr, "datagen: cannot read the DejaVu fonts in %s (fonts-dejavu-core)\n",
                     dir.c_str());
    return ok;
}

Bytes EncodeTga(const plat::Image& img) {
    // An 18-byte header with little-endian width and height at offsets 12 and 14; e.g. width 300
    // gives bytes 0x2C, 0x01.
    Bytes b(18, 0);
    b[2] = 2; // uncompressed true colour
    b[12] = uint8_t(img.width & 0xFF);
    b[13] = uint8_t(img.width >> 8);
    b[14] = uint8_t(img.height & 0xFF);
    b[15] = uint8_t(img.height >> 8);
    b[16] = 32;
    b[17] = 0x28; // 8 alpha bits, rows top first
    for (uint32_t p : img.argb)
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(p >> (8 * i))); // B, G, R, A
    return b;
}

bool EncodeJpeg(const plat::Image& img, int quality, Bytes& out) {
    std::vector<uint8_t> rgb;
    rgb.reserve(img.argb.size() * 3);
    // Drops alpha and keeps R, G and B from bits 16, 8 and 0 for a 3-channel compressor.
    for (uint32_t p : img.argb) {
        rgb.push_back(uint8_t(p >> 16));
        rgb.push_back(uint8_t(p >> 8));
        rgb.push_back(uint8_t(p));
    }
    return formats::JpegCompress(rgb.data(), img.width, img.height, 3, quality, out);
}

void DataSet::AddTexture(const std::string& path, Bytes bytes) {
    textures.emplace_back(path, std::move(bytes));
}

bool DataSet::AddImage(const std::string& path, const Canvas& canvas) {
    const plat::Image img = canvas.ToImage();
    Bytes bytes;
    bool ok = false;
    // Any other extension leaves ok false, so the path is reported and nothing is added.
    if (EndsWith(path, ".jaz")) {
        ok = formats::JazEncode(img.argb.data(), img.width, img.height, 92, bytes);
    } else if (EndsWith(path, ".jpg")) {
        ok = EncodeJpeg(img, 92, bytes);
    } else if (EndsWith(path, ".tga")) {
        bytes = EncodeTga(img);
        ok = true;
    }
    if (!ok) {
        std::fprintf(stderr, "datagen: cannot encode %s\n", path.c_str());
        return false;
    }
    AddTexture(path, std::move(bytes));
    // Sizes are recorded only after a successful encode, under the same key as the texture entry.
    imageSizes[path] = {img.width, img.height};
    return true;
}

std::map<std::string, Bytes> DataSet::Files() const {
    std::map<std::string, Bytes> files;
    files[formats::kTextureArchive] = Pack(textures);
    files[formats::kSampleArchive] = Pack(samples);
    files[formats::kMusicArchive] = Pack(tunes);
    files["music/game_tunes.txt"] = Bytes(gameTuneScript.begin(), gameTuneScript.end());
    // Loose files are stored last, so one with the same path as an archive or the tune script
    // replaces it.
    for (const auto& [path, bytes] : looseFiles)
        files[path] = bytes;
    return files;
}

bool BuildDataSet(DataSet& set, const std::string& fontDir) {
    Fonts fonts;
    if (!fonts.Load(fontDir)) return false;
    return BuildTextures(set, fonts) && BuildSounds(set);
}

bool DataSetUpToDate(const std::string& dirName, const std::string& generatorId) {
    const fs::path dir(dirName);
    const Stamp stamp = ReadStamp(dir);
    // A different generator ID, or no stamp at all, means a rebuild.
    if (stamp.generator != generatorId) return false;
    // Files that are missing need building; anything present is either ours
    // or the user's, and both stay.
    for (const char* rel :
         {formats::kTextureArchive, formats::kSampleArchive, formats::kMusicArchive, "music/game_tunes.txt"})
        if (!fs::exists(dir / rel)) return false;
    return true;
}

bool WriteDataSet(const DataSet& set, const std::string& dirName, const std::string& generatorId,
                  WriteReport* report) {
    const fs::path dir(dirName);
    // The old stamp is read before anything is written, because MadeByUs must compare against what
    // the previous run recorded.
    const Stamp old = ReadStamp(dir);
    Stamp stamp;
    stamp.generator = generatorId;
    std::error_code ec;
    // Errors here are ignored; a folder that cannot be made shows up as a failed write below.
    fs::create_directories(dir, ec);
    for (const auto& [rel, bytes] : set.Files()) {
        const fs::path p = dir / rel;
        // A file the user added or edited is skipped and left out of the new stamp, so later runs
        // keep treating it as the user's.
        if (fs::exists(p) && !MadeByUs(old, dir, rel)) {
            if (report) report->kept.push_back(rel);
            continue;
        }
        fs::create_directories(p.parent_path(), ec);
        // Returning here skips the stamp, so the previous stamp stays on disk.
        if (!plat::WriteFileAtomic(p.c_str(), bytes.data(), bytes.size())) {
            std::fprintf(stderr, "datagen: cannot write %s\n", p.c_str());
            return false;
        }
        stamp.files[rel] = {Fnv64(bytes.data(), bytes.size()), bytes.size()};
        if (report) report->written.push_back(rel);
    }
    std::ostringstream out;
    out << "generator " << stamp.generator << "\n";
    for (const auto& [rel, hs] : stamp.files) {
        char hash[32];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(hs.first));
        out << hash << " " << hs.second << " " << rel << "\n";
    }
    const std::string text = out.str();
    // The stamp is written last, after every file has been written.
    return plat::WriteFileAtomic((dir / kStampFile).c_str(), text.data(), text.size());
}

} // namespace datagen
