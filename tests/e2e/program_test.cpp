// The real program, headless, in a fresh working directory.
#include <gtest/gtest.h>

#include "support/run_program.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::FileExists;
using testsupport::FileSize;
using testsupport::ReadFileText;
using testsupport::RunProgram;
using testsupport::WriteFileText;

const std::string kProgram = std::string(TORVASH_GAME_DIR) + "/torvash";

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("torvash-e2e");
        ASSERT_FALSE(dir.empty());
        env = {{"DRUSK_VIDEO", "null"},
               {"DRUSK_AUDIO", "null"},
               {"DRUSK_FIXED_STEP_MS", "16"},
               {"DRUSK_LAUNCHER", "play"},
               {"DRUSK_MSGBOX", "ok"},
               {"TORVASH_SEED", "1234"},
               {"XDG_CONFIG_HOME", dir + "/config"},
               {"DRUSK_INPUT", ""},
               {"DRUSK_DEVICE_FAULTS", ""}};
    }
    testsupport::ProgramResult Run(const std::string& program = kProgram) {
        return RunProgram(program, dir, env);
    }
    std::string Log() { return ReadFileText(dir + "/console.log"); }

    std::string dir;
    std::vector<std::pair<std::string, std::string>> env;
};

TEST_F(ProgramTest, StartsReachesTheMenuAndQuitsFromAutoexec) {
    // Written on Windows: lines end in CR LF.
    WriteFileText(dir + "/autoexec.txt", "cmdlist\r\nquit\r\n");
    auto r = Run();
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    std::string log = Log();
    // The built-in commands, then the game's in the order start-up registers them.
    EXPECT_NE(log.find("Executing 'autoexec.txt'\ncmdlist\nvars\necho\nset\nquit\nclear\nextendconsole\n"
                       "minimizeconsole\nexec\nsetGammaRamp\nsnd_addGameTune\ngenerateterrain\n"
                       "telltimesurvived\nsetresourcepaq\nloadtexture\nopenurl\nsndfreqadjustment\n"
                       "17 commands\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.rfind("Torvash\n-----------\n\nGame base path: '", 0), 0u) << log.substr(0, 200);
    EXPECT_NE(log.find("...interface created\n"), std::string::npos);
    EXPECT_NE(log.find("Core Init done.\n"), std::string::npos);
    EXPECT_NE(log.find("Entering Torvash..\n"), std::string::npos);
    // Shut-down in order, the last line last.
    size_t leaving = log.find("Leaving Torvash..\n");
    size_t shutdown = log.find("Shutdown Drusk..\n");
    const std::string last = "Waving the Drusk Reaper goodbye..\n";
    ASSERT_NE(leaving, std::string::npos);
    EXPECT_GT(shutdown, leaving);
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
    EXPECT_EQ(FileSize(dir + "/velkar.cfg"), 1152);
    EXPECT_TRUE(FileExists(dir + "/game.cfg"));
    EXPECT_TRUE(
        FileExists(dir + "/config/torvash/registry/Software/Ostrel entertainment/Torvash/timePlayed"));
}

TEST_F(ProgramTest, SettingsAndStatusFilesThatCannotBeReadAreLeftUnchanged) {
    // A player's files that this run cannot read (permissions): the run
    // starts from defaults and quits, writing over neither.
    const std::string settings(1152, 'S'), status(616, 'Q');
    WriteFileText(dir + "/velkar.cfg", settings);
    WriteFileText(dir + "/game.cfg", status);
    WriteFileText(dir + "/autoexec.txt", "quit\n");
    int runAs = -1;
    std::string program = kProgram;
    if (geteuid() == 0) {
        // Root reads everything: the run takes an unprivileged user that owns
        // the folder but not the two files. That user may not enter the
        // checkout (under /root, say), so it runs a copy of the program and
        // its engine from the temporary folder.
        runAs = 65534;
        ASSERT_EQ(chown(dir.c_str(), runAs, runAs), 0);
        ASSERT_EQ(chown((dir + "/autoexec.txt").c_str(), runAs, runAs), 0);
        std::filesystem::create_directories(dir + "/program");
        ASSERT_EQ(chmod((dir + "/program").c_str(), 0755), 0);
        program = dir + "/program/torvash";
        std::filesystem::copy_file(kProgram, program);
        std::filesystem::copy_file(std::string(TORVASH_GAME_DIR) + "/drusk.so", dir + "/program/drusk.so");
    }
    for (const char* name : {"/velkar.cfg", "/game.cfg"})
        ASSERT_EQ(chmod((dir + name).c_str(), 0), 0);
    auto r = RunProgram(program, dir, env, 120, runAs);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << "as user " << runAs << ": " << r.stderrText;
    for (const char* name : {"/velkar.cfg", "/game.cfg"})
        ASSERT_EQ(chmod((dir + name).c_str(), 0600), 0);
    EXPECT_EQ(ReadFileText(dir + "/velkar.cfg"), settings);
    EXPECT_EQ(ReadFileText(dir + "/game.cfg"), status);
    std::string log = Log();
    EXPECT_NE(log.find("Cannot read 'velkar.cfg'"), std::string::npos) << log.substr(0, 400);
    EXPECT_NE(log.find("GAME_LoadStatus FAILED, the file cannot be read\n"), std::string::npos);
    EXPECT_EQ(log.find("Generating new file.."), std::string::npos);
}

TEST_F(ProgramTest, MissingEngineShowsTheBox) {
    std::string copy = dir + "/torvash";
    WriteFileText(copy, ReadFileText(kProgram));
    ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
    auto r = Run(copy);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.stderrText.find("Drusk.dll is corrupted or missing."), std::string::npos) << r.stderrText;
    EXPECT_NE(Log().find("...DEV dll not found, trying to find REL dll\n"), std::string::npos);
}

// The development engine path is taken from the program's folder: an engine
// lying one folder above the working directory is not loaded.
TEST_F(ProgramTest, NoDisplayIsAnErrorNotAnInvisibleWindow) {
    env = {{"DRUSK_VIDEO", ""},
           {"DISPLAY", ""},
           {"WAYLAND_DISPLAY", ""},
           {"SDL_VIDEODRIVER", ""},
           // As in a chroot, under su or in a service.
           {"XDG_RUNTIME_DIR", ""},
           {"DRUSK_LAUNCHER", ""},
           {"DRUSK_AUDIO", "null"},
           {"XDG_CONFIG_HOME", dir + "/config"}};
    auto started = std::chrono::steady_clock::now();
    auto r = RunProgram(kProgram, dir, env, 10);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_FALSE(r.timedOut);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.exitCode, -1) << "ended by itself";
    // The console's heading and the program's message, nothing from a
    // display library before them.
    EXPECT_EQ(r.stderrText,
              "Torvash\n-----------\n\n"
              "no display: set DISPLAY or WAYLAND_DISPLAY, or DRUSK_VIDEO=null for headless runs\n");
    // About a third of a second on an idle machine. A program that waits
    // instead of answering is ended after 10 s; the bound leaves a loaded or
    // sanitizer-built run several seconds and still tells the two apart.
    EXPECT_LT(seconds, 6.0);
}

// The real sound backend, on a machine without a sound card here: the
// program's own message says sound is off, and the sound library's probe
// failures stay off standard error.
TEST_F(ProgramTest, SoundDeviceProbeLeavesStandardErrorClean) {
    env.push_back({"DRUSK_AUDIO", ""});
    // The sound server's client keeps its runtime folder under TMPDIR.
    env.push_back({"TMPDIR", dir});
    WriteFileText(dir + "/autoexec.txt", "quit\n");
    auto r = Run();
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("ALSA lib"), std::string::npos) << r.stderrText;
}

TEST_F(ProgramTest, EngineIsNotLoadedFromAFolderNearTheWorkingDirectory) {
    std::filesystem::create_directories(dir + "/bin");
    std::filesystem::create_directories(dir + "/work/engine");
    std::filesystem::create_directories(dir + "/work/run");
    std::filesystem::copy_file(kProgram, dir + "/bin/torvash");
    std::filesystem::copy_file(std::string(TORVASH_GAME_DIR) + "/drusk.so", dir + "/work/engine/drusk.so");
    auto r = RunProgram(dir + "/bin/torvash", dir + "/work/run", env);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.stderrText.find("Drusk.dll is corrupted or missing."), std::string::npos) << r.stderrText;
}

TEST_F(ProgramTest, CancelledLauncherStartsNothingButSavesSettings) {
    for (auto& kv : env)
        if (kv.first == "DRUSK_LAUNCHER") kv.second = "quit";
    auto r = Run();
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(FileSize(dir + "/velkar.cfg"), 1152);
    std::string log = Log();
    EXPECT_EQ(log.find("...initiating Drusk system\n"), std::string::npos);
    EXPECT_EQ(log.find("Leaving Torvash..\n"), std::string::npos);
}

TEST_F(ProgramTest, FailingEngineInitReportsTheEngineMessage) {
    for (auto& kv : env)
        if (kv.first == "DRUSK_DEVICE_FAULTS") kv.second = "notexfmt";
    auto r = Run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(Log().find("Critical failure.\n"), std::string::npos);
    EXPECT_NE(r.stderrText.find("D3D: Could not find any compatible texture formats."), std::string::npos)
        << r.stderrText;
}

// The terrain scale that start-up settles on is the one velkar.cfg keeps:
// doubled when only the second ground texture could be made, the old one
// when neither could.
TEST_F(ProgramTest, SettingsKeepTheTerrainScaleOfTheGroundTexture) {
    struct Case {
        const char* faults;
        float scale;
    } cases[] = {{"", 1.0f}, {"rtfail=1", 2.0f}, {"rtfail=2", 1.0f}};
    WriteFileText(dir + "/autoexec.txt", "quit\n");
    for (const Case& c : cases) {
        for (auto& kv : env)
            if (kv.first == "DRUSK_DEVICE_FAULTS") kv.second = c.faults;
        std::remove((dir + "/velkar.cfg").c_str());
        auto r = Run();
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        std::string cfg = ReadFileText(dir + "/velkar.cfg");
        ASSERT_EQ(cfg.size(), 1152u);
        float stored = 0;
        std::memcpy(&stored, cfg.data() + 0x070, sizeof(stored));
        EXPECT_EQ(stored, c.scale) << c.faults;
    }
}

// The stored play time is written back only by a run that read it: a run
// closed during the loading screen leaves it alone.
TEST_F(ProgramTest, PlayTimeSurvivesARunClosedBeforeItWasRead) {
    const std::string key = dir + "/config/torvash/registry/Software/Ostrel entertainment/Torvash";
    const std::string stored("\x39\x30\x00\x00", 4); // 12345
    struct Case {
        const char* what;
        const char* autoexec;
        const char* input;
    } cases[] = {{"closed while loading", "", "1 close\n"}, {"quit after loading", "quit\n", ""}};
    for (const Case& c : cases) {
        std::filesystem::create_directories(key);
        WriteFileText(key + "/timePlayed", stored);
        WriteFileText(dir + "/autoexec.txt", c.autoexec);
        WriteFileText(dir + "/input.txt", c.input);
        env.push_back({"DRUSK_INPUT", dir + "/input.txt"});
        auto r = Run();
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_NE(Log().find("Waving the Drusk Reaper goodbye..\n"), std::string::npos) << c.what;
        EXPECT_EQ(ReadFileText(key + "/timePlayed"), stored) << c.what;
    }
}

} // namespace

namespace {

// Escape taps through the intro's splash, then the lines given.
std::string ScriptAfterIntro(const std::string& lines) {
    std::string s;
    for (int f = 0; f < 3000; f += 20) {
        s += std::to_string(f) + " keydown 1\n";
        s += std::to_string(f + 2) + " keyup 1\n";
    }
    return s + lines;
}

TEST_F(ProgramTest, F12SavesNumberedScreenshotsSkippingExistingNames) {
    WriteFileText(dir + "/shot_001.bmp", "taken");
    WriteFileText(dir + "/input.txt", ScriptAfterIntro("5000 keydown 0x58\n5002 keyup 0x58\n"
                                                       "5010 keydown 0x58\n5012 keyup 0x58\n"
                                                       "5020 keydown 0x58\n5022 keyup 0x58\n"
                                                       "5100 keydown 0x38\n5101 keydown 0x10\n"));
    env.push_back({"DRUSK_INPUT", dir + "/input.txt"});
    auto r = Run();
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_GT(FileSize(dir + "/shot_000.bmp"), 54);
    EXPECT_EQ(ReadFileText(dir + "/shot_001.bmp"), "taken");
    EXPECT_GT(FileSize(dir + "/shot_002.bmp"), 54);
    EXPECT_GT(FileSize(dir + "/shot_003.bmp"), 54);
    EXPECT_FALSE(FileExists(dir + "/shot_004.bmp"));
}

// The console toggles the frequency-adjustment byte of velkar.cfg; only a
// quit by Alt+Q saves it, a closed window leaves the file as start-up wrote it.
// The console takes one typed character a frame, so the line is typed slowly.
std::string ToggleFrequencyThen(const std::string& ending) {
    std::string typing;
    int frame = 4010;
    for (char c : std::string("sndfreqadjustment\r")) {
        typing += std::to_string(frame) + " char " + std::to_string(c == '\r' ? 13 : c) + "\n";
        frame += 2;
    }
    return ScriptAfterIntro("4000 keydown 0x29\n4002 keyup 0x29\n" + typing +
                            "4080 keydown 0x29\n4082 keyup 0x29\n" + ending);
}

// The switch is on by default; the toggle turns it off.
unsigned char FrequencyByte(const std::string& cfg) {
    return cfg.size() == 1152 ? cfg[0x460] : 0xEE;
}

TEST_F(ProgramTest, AltQSavesTheSettings) {
    WriteFileText(dir + "/input.txt", ToggleFrequencyThen("4100 keydown 0x38\n4101 keydown 0x10\n"));
    env.push_back({"DRUSK_INPUT", dir + "/input.txt"});
    auto r = Run();
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(Log().find("Sound frequency adjustment is now"), std::string::npos);
    std::string cfg = ReadFileText(dir + "/velkar.cfg");
    EXPECT_EQ(FrequencyByte(cfg), 0) << "0x460 after the toggle and Alt+Q";
}

TEST_F(ProgramTest, ClosingTheWindowDoesNotSaveTheSettings) {
    WriteFileText(dir + "/input.txt", ToggleFrequencyThen("4100 close\n"));
    env.push_back({"DRUSK_INPUT", dir + "/input.txt"});
    auto r = Run();
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(Log().find("Sound frequency adjustment is now"), std::string::npos);
    EXPECT_NE(Log().find("Waving the Drusk Reaper goodbye..\n"), std::string::npos);
    std::string cfg = ReadFileText(dir + "/velkar.cfg");
    EXPECT_EQ(FrequencyByte(cfg), 1);
}

} // namespace

namespace {

// The game folder's data set, linked into a fresh working directory.
void LinkDataSet(const std::string& dir) {
    for (const char* name : {"velkar.paq", "sfx.paq", "music.paq", "music"}) {
        std::string from = std::string(TORVASH_GAME_DIR) + "/" + name;
        ASSERT_EQ(symlink(from.c_str(), (dir + "/" + name).c_str()), 0) << from;
    }
}

TEST_F(ProgramTest, DataSetLoadsWithoutAFailure) {
    LinkDataSet(dir);
    WriteFileText(dir + "/autoexec.txt", "set cv_silentloads 0\nquit\n");
    auto r = Run();
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::string log = Log();
    EXPECT_NE(log.find("Init Drusk SFX done\n"), std::string::npos);
    EXPECT_NE(log.find("...set sound resource paq 'sfx.paq'\n"), std::string::npos);
    EXPECT_NE(log.find("72 samples loaded to sound library in "), std::string::npos);
    EXPECT_NE(log.find("...loading texture 'load\\smallWhite.tga' ok\n"), std::string::npos);
    EXPECT_NE(log.find("...loading texture 'load\\splashostrel.jpg' ok\n"), std::string::npos);
    // A first run misses its status file, and no development engine is near.
    const std::string expected[] = {"GAME_LoadStatus FAILED!",
                                    "...DEV dll not found, trying to find REL dll"};
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(start, end - start);
        start = end + 1;
        if (line == expected[0] || line == expected[1]) continue;
        for (const char* bad : {"failed", "FAILED", "not found", "Cannot open"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
    }
    int tunes = 0;
    for (size_t at = log.find("SFX Tune "); at != std::string::npos; at = log.find("SFX Tune ", at + 1))
        ++tunes;
    EXPECT_EQ(tunes, 9) << "four named tunes and five game tunes";
}

} // namespace
