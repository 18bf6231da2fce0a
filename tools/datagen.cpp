// datagen: builds the placeholder data set (textures, samples, tunes, the
// small font and the game-tune script) into the game folder.
//
//   datagen --out DIR [--fonts DIR]
//
// Files the user put in DIR (original data) are never replaced: the builder
// only rewrites what it wrote itself, which its stamp file records. When the
// folder already holds this builder's set, it does nothing.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/datagen/dataset.h"
#include "platform/plat_fs.h"

namespace {

// The builder's identity: a hash of its own program file, so a changed
// builder makes the set again.
std::string GeneratorId() {
    std::vector<uint8_t> self;
    if (!plat::ReadWholeFile("/proc/self/exe", self)) return "unknown";
    char id[32];
    std::snprintf(id, sizeof id, "%016llx",
                  static_cast<unsigned long long>(datagen::Fnv64(self.data(), self.size())));
    return id;
}

} // namespace

int main(int argc, char** argv) {
    std::string out, fonts = "/usr/share/fonts/truetype/dejavu";
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
        else if (!std::strcmp(argv[i], "--fonts") && i + 1 < argc)
            fonts = argv[++i];
        else
            usage = true;
    }
    if (usage || out.empty()) {
        std::fprintf(stderr, "usage: datagen --out DIR [--fonts DIR]\n");
        return 2;
    }
    const std::string id = GeneratorId();
    if (datagen::DataSetUpToDate(out, id)) return 0;
    datagen::DataSet set;
    if (!datagen::BuildDataSet(set, fonts)) return 1;
    datagen::WriteReport report;
    if (!datagen::WriteDataSet(set, out, id, &report)) return 1;
    for (const std::string& f : report.written)
        std::printf("datagen: wrote %s/%s\n", out.c_str(), f.c_str());
    for (const std::string& f : report.kept)
        std::printf("datagen: kept %s/%s (not made by datagen)\n", out.c_str(), f.c_str());
    return 0;
}
