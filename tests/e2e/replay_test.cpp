// Replays: the same seed, date and input give the same frames, drawn and
// recorded, from the loading screen through the menus.
#include <gtest/gtest.h>

#include "support/run_program.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using testsupport::ReadFileText;
using testsupport::RunProgram;
using testsupport::WriteFileText;

const std::string kProgram = std::string(TORVASH_GAME_DIR) + "/torvash";

// Escape through the loading screen and the splash, then the main menu:
// the mouse wanders over it and clicks, the console makes a new ground from
// the random sequence, and Alt+Q ends the run.
std::string Script() {
    std::string s;
    for (int f = 0; f < 400; f += 20)
        s += std::to_string(f) + " keydown 1\n" + std::to_string(f + 2) + " keyup 1\n";
    for (int i = 0; i < 40; ++i)
        s += std::to_string(500 + i * 3) + " mouserel " + std::to_string(7 - i % 5) + " " +
             std::to_string(i % 7 - 2) + "\n";
    s += "640 buttondown 0\n642 buttonup 0\n";
    s += "660 keydown 0x29\n662 keyup 0x29\n";
    int frame = 670;
    for (char c : std::string("generateterrain\r"))
        s += std::to_string(frame += 2) + " char " + std::to_string(c == '\r' ? 13 : c) + "\n";
    s += "720 keydown 0x29\n722 keyup 0x29\n";
    s += "800 keydown 0x38\n801 keydown 0x10\n";
    return s;
}

class ReplayTest : public ::testing::Test {
  protected:
    // One run in a fresh folder with the game's data; its trace.
    std::string RunOnce(const std::vector<std::pair<std::string, std::string>>& extra) {
        std::string dir = testsupport::MakeTempDir("torvash-replay");
        EXPECT_FALSE(dir.empty());
        dirs.push_back(dir);
        for (const char* name : {"velkar.paq", "sfx.paq", "music.paq", "music"}) {
            std::string from = std::string(TORVASH_GAME_DIR) + "/" + name;
            EXPECT_EQ(symlink(from.c_str(), (dir + "/" + name).c_str()), 0) << from;
        }
        std::vector<std::pair<std::string, std::string>> env = {{"DRUSK_VIDEO", "null"},
                                                                {"DRUSK_AUDIO", "null"},
                                                                {"DRUSK_FIXED_STEP_MS", "16"},
                                                                {"DRUSK_LAUNCHER", "play"},
                                                                {"DRUSK_MSGBOX", "ok"},
                                                                {"DRUSK_DEVICE_FAULTS", ""},
                                                                {"TORVASH_SEED", "4242"},
                                                                {"TORVASH_DATE", "2026-12-25"},
                                                                {"XDG_CONFIG_HOME", dir + "/config"},
                                                                {"DRUSK_TRACE", dir + "/trace.txt"},
                                                                {"DRUSK_INPUT_RECORD", ""}};
        for (const auto& kv : extra)
            env.push_back(kv);
        auto r = RunProgram(kProgram, dir, env);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        return ReadFileText(dir + "/trace.txt");
    }
    void TearDown() override {
        for (const std::string& dir : dirs)
            std::filesystem::remove_all(dir);
    }
    std::vector<std::string> dirs;
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(ReplayTest, SameSeedDateAndInputDrawTheSameFramesAndARecordingReplaysThem) {
    std::string scriptDir = testsupport::MakeTempDir("torvash-replay-script");
    ASSERT_FALSE(scriptDir.empty());
    dirs.push_back(scriptDir);
    const std::string script = scriptDir + "/input.txt", recording = scriptDir + "/recorded.txt";
    WriteFileText(script, Script());

    std::string first = RunOnce({{"DRUSK_INPUT", script}, {"DRUSK_INPUT_RECORD", recording}});
    // Through the loading screen and the splash to the menus and on to Alt+Q,
    // with the holiday greeting of the set date on the menu.
    ASSERT_GT(Count(first, "\nframe "), 700u);
    EXPECT_NE(first.find("Happy holidays!"), std::string::npos);

    std::string second = RunOnce({{"DRUSK_INPUT", script}});
    EXPECT_TRUE(first == second) << "two runs drew different frames";

    std::string recorded = ReadFileText(recording);
    EXPECT_NE(recorded.find("mouserel"), std::string::npos);
    EXPECT_NE(recorded.find(" char 13\n"), std::string::npos);
    std::string replayed = RunOnce({{"DRUSK_INPUT", recording}});
    EXPECT_TRUE(first == replayed) << "the recorded input replayed differently";
}

} // namespace
