// Stored runs replayed against their recorded world digests: unlike the
// replay tests, which compare two runs of the same build, these catch a
// change that moves the world. Each folder of tests/e2e/records holds one
// run: run.txt (seed, date, fixed step and the settings fields that differ
// from the defaults), input.txt (the DRUSK_INPUT script) and digest.txt (the
// expected TORVASH_DIGEST lines).
//
// With TORVASH_RECORD_UPDATE=1 the test writes each run's digest over the
// stored one instead of comparing; the commit that does so says why the world
// moved.
#include <gtest/gtest.h>

#include "e2e/run_script.h"
#include "formats/config_block.h"
#include "support/run_program.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kRecords = std::string(TORVASH_SOURCE_DIR) + "/tests/e2e/records/";

// The settings fields a record may name; null for any other name.
int32_t* SettingField(ConfigBlock& c, const std::string& name) {
    if (name == "playerCount") return &c.playerCount;
    if (name == "moveMethod0") return &c.moveMethod[0];
    if (name == "moveMethod1") return &c.moveMethod[1];
    if (name == "aimMethod0") return &c.aimMethod[0];
    if (name == "aimMethod1") return &c.aimMethod[1];
    return nullptr;
}

struct RunSetUp {
    std::string seed, date, stepMs;
    int endState = -1; // the game state of the last digest line
    ConfigBlock settings;
};

// Reads run.txt: `seed N`, `date YYYY-MM-DD`, `step_ms N`, `end_state N` and
// `setting NAME VALUE` lines; `#` starts a comment. The settings start from
// the defaults.
bool ReadRunSetUp(const std::string& path, RunSetUp& setUp) {
    ConfigBlock_SetDefaults(setUp.settings);
    std::istringstream in(testsupport::ReadFileText(path));
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream f(line);
        std::string key;
        if (!(f >> key)) continue;
        if (key == "seed") {
            f >> setUp.seed;
        } else if (key == "date") {
            f >> setUp.date;
        } else if (key == "step_ms") {
            f >> setUp.stepMs;
        } else if (key == "end_state") {
            f >> setUp.endState;
        } else if (key == "setting") {
            std::string name;
            int32_t value = 0;
            f >> name >> value;
            int32_t* field = SettingField(setUp.settings, name);
            if (!field) {
                ADD_FAILURE() << path << ": unknown setting " << name;
                return false;
            }
            *field = value;
        } else {
            ADD_FAILURE() << path << ": unknown line " << line;
            return false;
        }
        if (f.fail()) {
            ADD_FAILURE() << path << ": malformed line " << line;
            return false;
        }
    }
    if (setUp.seed.empty() || setUp.date.empty() || setUp.stepMs.empty() || setUp.endState < 0) {
        ADD_FAILURE() << path << " needs seed, date, step_ms and end_state";
        return false;
    }
    return true;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The n-th space-separated field of a digest line (0 the frame, 1 the state).
std::string Field(const std::string& line, int n) {
    std::istringstream in(line);
    std::string field;
    for (int i = 0; i <= n; ++i)
        if (!(in >> field)) return {};
    return field;
}

// The first difference between the stored and the new digest, or empty.
std::string FirstDifference(const std::vector<std::string>& stored, const std::vector<std::string>& run) {
    for (size_t i = 0; i < stored.size() || i < run.size(); ++i) {
        if (i < stored.size() && i < run.size() && stored[i] == run[i]) continue;
        const std::string frame = Field(i < stored.size() ? stored[i] : run[i], 0);
        std::ostringstream out;
        out << "first difference at line " << i + 1 << " (frame " << frame << ")\n"
            << "  stored: " << (i < stored.size() ? stored[i] : "(the stored record ends here)") << "\n"
            << "  run:    " << (i < run.size() ? run[i] : "(the run ends here)") << "\n"
            << "  (" << stored.size() << " stored lines, " << run.size() << " in the run)";
        return out.str();
    }
    return {};
}

bool UpdateRequested() {
    const char* v = std::getenv("TORVASH_RECORD_UPDATE");
    return v && std::strcmp(v, "1") == 0;
}

class StoredRecordTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StoredRecordTest, ReplayGivesTheStoredDigest) {
    const std::string record = kRecords + GetParam() + "/";
    RunSetUp setUp;
    ASSERT_TRUE(ReadRunSetUp(record + "run.txt", setUp));
    ASSERT_TRUE(testsupport::FileExists(record + "input.txt")) << record;

    const std::string dir = e2e_script::MakeGameFolder();
    ASSERT_FALSE(dir.empty());
    e2e_script::WriteSettings(dir, setUp.settings);
    const auto r = testsupport::RunProgram(std::string(TORVASH_GAME_DIR) + "/torvash", dir,
                                           {{"DRUSK_VIDEO", "null"},
                                            {"DRUSK_AUDIO", "null"},
                                            {"DRUSK_FIXED_STEP_MS", setUp.stepMs},
                                            {"DRUSK_LAUNCHER", "play"},
                                            {"DRUSK_MSGBOX", "ok"},
                                            {"DRUSK_DEVICE_FAULTS", ""},
                                            {"DRUSK_TRACE", ""},
                                            {"DRUSK_INPUT_RECORD", ""},
                                            {"TORVASH_SEED", setUp.seed},
                                            {"TORVASH_DATE", setUp.date},
                                            {"XDG_CONFIG_HOME", dir + "/config"},
                                            {"DRUSK_INPUT", record + "input.txt"},
                                            {"TORVASH_DIGEST", dir + "/digest.txt"}},
                                           300);
    const std::string digest = testsupport::ReadFileText(dir + "/digest.txt");
    const std::vector<std::string> run = Lines(digest);
    // The run must still end the way it is stored to, so a re-recording
    // cannot take in a game that no longer gets there.
    const std::string endState = run.empty() ? "" : Field(run.back(), 1);
    bool passed = !r.timedOut && r.exitCode == 0 && endState == std::to_string(setUp.endState);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(endState, std::to_string(setUp.endState)) << "the state of the run's last digest line";

    if (UpdateRequested()) {
        if (passed) {
            testsupport::WriteFileText(record + "digest.txt", digest);
            std::cout << "recorded " << run.size() << " digest lines into " << record << "digest.txt\n";
        }
    } else {
        const std::string stored = testsupport::ReadFileText(record + "digest.txt");
        EXPECT_FALSE(stored.empty()) << record
                                     << "digest.txt is missing: record it with TORVASH_RECORD_UPDATE=1";
        const std::string difference = FirstDifference(Lines(stored), run);
        EXPECT_TRUE(difference.empty())
            << "the world moved against " << record << "digest.txt: " << difference
            << "\nIf the change is meant, re-record with TORVASH_RECORD_UPDATE=1 "
               "and say why in the commit.";
        passed = passed && difference.empty();
    }

    if (passed)
        std::filesystem::remove_all(dir);
    else
        std::cout << "the run's folder is kept: " << dir << "\n";
}

INSTANTIATE_TEST_SUITE_P(Records, StoredRecordTest,
                         ::testing::Values("survival_computer", "rush_computer", "quest_1_1"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
