// Test helper: a fresh temporary folder holding the placeholder data set,
// made the working directory so the engine finds its archive there.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/temp_files.h"
#include "tools/datagen/dataset.h"

namespace testsupport {

struct DataSetDir {
    std::filesystem::path dir, oldCwd;
    datagen::DataSet set;
};

// Builds and writes the set under $TMPDIR/torvash_<tag>_XXXXXX and enters it.
inline void EnterDataSetDir(DataSetDir& out, const std::string& tag) {
    const std::string made = MakeFreshFolder("torvash_" + tag + "_");
    ASSERT_FALSE(made.empty());
    out.dir = made;
    out.oldCwd = std::filesystem::current_path();
    ASSERT_TRUE(datagen::BuildDataSet(out.set, "/usr/share/fonts/truetype/dejavu"));
    ASSERT_TRUE(datagen::WriteDataSet(out.set, out.dir.string(), tag.c_str(), nullptr));
    std::filesystem::current_path(out.dir);
}

// Back to the previous working directory; the folder is removed.
inline void LeaveDataSetDir(const DataSetDir& d) {
    std::filesystem::current_path(d.oldCwd);
    std::error_code ec;
    std::filesystem::remove_all(d.dir, ec);
}

} // namespace testsupport
