// The game's console commands and core variables.
#include "unit/core/console_fixture.h"

#include "core/scores.h"
#include "core/settings.h"
#include "core/snd_sound.h"
#include "core/textures.h"
#include "support/null_env.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using contest::ConsoleTest;
using contest::Log;
using Lines = std::vector<std::string>;

namespace {

// Adds the game commands and then the core variables on top of the console fixture, so every test
// here starts with both lists filled and the variables at their defaults.
class ConsoleGameTest : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        CON_RegisterGameCommands();
        CON_RegisterCoreVars();
    }
};

} // namespace

// `cmdlist` prints one name per line in the order the commands were registered, then a count line.
// The 17 names listed here must match the "17 commands" total.
TEST_F(ConsoleGameTest, CommandListInRegistrationOrder) {
    EXPECT_EQ(Run({"cmdlist"}),
              (Lines{"cmdlist\n", "vars\n", "echo\n", "set\n", "quit\n", "clear\n", "extendconsole\n",
                     "minimizeconsole\n", "exec\n", "setGammaRamp\n", "snd_addGameTune\n",
                     "generateterrain\n", "telltimesurvived\n", "setresourcepaq\n", "loadtexture\n",
                     "openurl\n", "sndfreqadjustment\n", "17 commands\n"}));
}

// Walks `g_console->vars` node by node against the table. The `ASSERT_NE` stops before a null node
// is dereferenced if the list is short. The final `EXPECT_EQ(v, nullptr)` catches any extra
// variable.
TEST_F(ConsoleGameTest, CoreVariablesInOrderWithDefaults) {
    const std::pair<const char*, const char*> want[] = {
        {"version", "0.7"},
        {"con_monoFont", "1"},
        {"cv_silentloads", "1"},
        {"cv_terrainFilter", "1"},
        {"cv_bodiesFade", "1"},
        {"cv_uiTransparency", "1"},
        {"cv_uiPointFilterPanels", "0"},
        {"cv_enableMousePointAndClickMovement", "0"},
        {"cv_verbose", "0"},
        {"cv_terrainBodiesTransparency", "0"},
        {"cv_uiSmallIndicators", "0"},
        {"cv_aimEnhancementFade", "0.7"},
        {"cv_friendlyFire", "0"},
        {"cv_showFPS", "0"},
        {"cv_padAimDistMul", "96"},
    };
    ConsoleVar* v = g_console->vars;
    for (const auto& [name, text] : want) {
        ASSERT_NE(v, nullptr) << name;
        EXPECT_STREQ(v->name, name);
        EXPECT_STREQ(v->text, text);
        v = v->next;
    }
    EXPECT_EQ(v, nullptr);
    // The number field holds the parsed text: "0.7" gives 0.7f and "96" gives 96.0f.
    EXPECT_FLOAT_EQ(cv_aimEnhancementFade->number, 0.7f);
    EXPECT_FLOAT_EQ(cv_padAimDistMul->number, 96.0f);
    // Registering again puts the defaults back on the same nodes.
    ConsoleVar* verbose = cv_verbose;
    Run({"cv_verbose 1"});
    CON_RegisterCoreVars();
    EXPECT_EQ(cv_verbose, verbose);
    EXPECT_FLOAT_EQ(cv_verbose->number, 0.0f);
}

// Each wrong argument count, whether too few or too many, must log only the usage text.
// `setGammaRamp` adds a second explanatory line.
TEST_F(ConsoleGameTest, UsageLinesOnWrongArgumentCounts) {
    struct Case {
        const char* line;
        Lines log;
    };
    const Case cases[] = {
        {"loadtexture", {"loadtexture <texturefileid>\n"}},
        {"loadtexture a b", {"loadtexture <texturefileid>\n"}},
        {"setresourcepaq", {"setresourcepaq <resourcepaq>\n"}},
        {"openurl a b", {"openurl <url>\n"}},
        {"snd_addGameTune", {"snd_addGameTune <tuneName.ogg>\n"}},
        {"setGammaRamp",
         {"setGammaRamp <scalar > 0>\n",
          "Command adjusts gamma ramp linearly by multiplying with given scalar\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run({c.line}), c.log);
    }
    // No usage case may reach the engine's configuration.
    EXPECT_TRUE(engine.configLog.empty());
}

// The argument is read as a number with no check. A word such as "bright" becomes 0 and a negative
// value passes through. Each value lands in the engine's gamma setting and is logged with six
// decimals.
TEST_F(ConsoleGameTest, GammaTakesAnyNumberWordsBeingZero) {
    struct Case {
        const char* line;
        float gamma;
        const char* log;
    };
    const Case cases[] = {
        {"setGammaRamp 1.5", 1.5f, "Gamma ramp regenerated and multiplied with 1.500000\n"},
        {"setGammaRamp 0", 0.0f, "Gamma ramp regenerated and multiplied with 0.000000\n"},
        {"setGammaRamp bright", 0.0f, "Gamma ramp regenerated and multiplied with 0.000000\n"},
        {"setGammaRamp -2", -2.0f, "Gamma ramp regenerated and multiplied with -2.000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run({c.line}), (Lines{c.log}));
        EXPECT_FLOAT_EQ(engine.config[ECFG_GAMMA].x.f, c.gamma);
    }
}

TEST_F(ConsoleGameTest, ResourceArchiveMustExist) {
    // The folder name carries the process id so that test runs at the same time do not share
    // files.
    fs::path dir = fs::temp_directory_path() / ("con_paq_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string paq = (dir / "extra.paq").string();
    // First the archive does not exist, so the engine setting stays unset.
    EXPECT_EQ(Run({("setresourcepaq " + paq).c_str()}), (Lines{"File '" + paq + "' not found.\n"}));
    EXPECT_EQ(engine.config.count(ECFG_RESOURCE_ARCHIVE), 0u);
    // A device or a pipe nobody writes to is refused at once.
    std::string pipe = (dir / "pipe.paq").string();
    // This FIFO has no writer, so opening it for reading could block. The command must refuse it,
    // like `/dev/zero`, with the same "not found" line.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    for (const std::string& special : {std::string("/dev/zero"), pipe})
        EXPECT_EQ(Run({("setresourcepaq " + special).c_str()}),
                  (Lines{"File '" + special + "' not found.\n"}));
    EXPECT_EQ(engine.config.count(ECFG_RESOURCE_ARCHIVE), 0u);
    // Writing one byte makes the path an existing regular file, which the command then accepts.
    std::ofstream(paq) << "x";
    EXPECT_EQ(Run({("setresourcepaq " + paq).c_str()}), (Lines{"Set resource paq to '" + paq + "'\n"}));
    fs::remove_all(dir);
}

// Records the engine work the commands ask for.
struct CommandEngine : FakeEngine {
    // Each engine call the commands make, in order, as text.
    std::vector<std::string> calls;
    // Records the name and path and reports success, so the command goes on as after a real load.
    bool LoadTexture(const char* name, const char* path) override {
        calls.push_back(std::string("tex ") + name + " " + path);
        return true;
    }
    // Only the target equal to `kGround` is recorded. Any other render target is accepted
    // silently.
    bool SetRenderTarget(int target) override {
        if (target == kGround) calls.push_back("terrain");
        return true;
    }
    // The value the test puts in `g_groundTexture`, so the fake can tell the ground target apart.
    static constexpr int kGround = 7;
};

// Points `g_engine` at the recording engine and sets the globals the commands read. These are
// restored at the end so later tests see the fixture's engine again.
TEST_F(ConsoleGameTest, CommandsReachTheirSubsystems) {
    CommandEngine commandEngine;
    g_engine = &commandEngine;
    SFX_ResetState();
    g_safeMode = false;
    const int savedGround = g_groundTexture;
    g_groundTexture = CommandEngine::kGround;
    // 12999 ms is reported as "12 seconds": 12999 / 1000 truncates to 12.
    g_currentScore.timeMs = 12999;
    g_config.soundFreqAdjust = 1;

    Lines log =
        Run({"loadtexture ter\\a.jpg", "snd_addGameTune x.ogg", "snd_addGameTune bad.ogg",
             "generateterrain extra", "telltimesurvived extra", "sndfreqadjustment", "sndfreqadjustment x"});
    // One argument serves as both texture name and path. `generateterrain` renders into the ground
    // texture even with an extra word.
    EXPECT_EQ(commandEngine.calls, (Lines{"tex ter\\a.jpg ter\\a.jpg", "terrain"}));
    // The tune loader is reached with the path under music (no such file here;
    // adding loaded tunes is the music tests' part).
    EXPECT_EQ(log, (Lines{"SFX Tune 0 <- 'music\\x.ogg' FAILED\n", "SFX Tune 0 <- 'music\\bad.ogg' FAILED\n",
                          "Survived: 12 seconds.\n", "Sound frequency adjustment is now disabled.\n",
                          "Sound frequency adjustment is now enabled.\n"}));
    // Two toggles, 1 to 0 to 1; the extra word on the second is ignored.
    EXPECT_EQ(g_config.soundFreqAdjust, 1);

    SFX_ResetState();
    g_currentScore.timeMs = 0;
    g_groundTexture = savedGround;
    g_engine = &engine;
}

TEST_F(ConsoleGameTest, AutoexecSettingVerboseTakesEffect) {
    // The script uses CRLF line ends and starts with a `//` line. The variable must still take the
    // value 1, so neither the comment nor the CR may spoil the command.
    fs::path script = fs::temp_directory_path() / ("con_autoexec_" + std::to_string(getpid()) + ".txt");
    std::ofstream(script) << "// start-up settings\r\ncv_verbose 1\r\n";
    Run({("exec " + script.string()).c_str()});
    EXPECT_NE(cv_verbose->number, 0.0f);
    fs::remove(script);
}

// A fake `xdg-open`, alone on PATH, writes each argument it gets in brackets to a .tmp file and
// then moves it into place. The result file therefore appears only when complete.
TEST_F(ConsoleGameTest, OpenUrlPassesTheAddressAsOneArgument) {
    fs::path dir = fs::temp_directory_path() / ("con_url_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path out = dir / "args";
    {
        std::ofstream opener(dir / "xdg-open");
        opener << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" << out.string()
               << ".tmp'\n/bin/mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* oldPath = getenv("PATH");
    std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", dir.c_str(), 1);

    // The URL holds shell metacharacters. Getting back exactly one bracketed argument equal to it
    // shows that no shell split or ran it.
    const std::string url = "http://example.invalid/a;touch${IFS}x&b=$(id)|'q'";
    EXPECT_EQ(Run({("openurl " + url).c_str()}), (Lines{"Launching web browser..\n"}));
    // The opener may run after the command returns, so the test polls for up to 500 × 10 ms = 5 s.
    for (int i = 0; i < 500 && !fs::exists(out); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream f(out);
    std::stringstream got;
    got << f.rdbuf();
    EXPECT_EQ(got.str(), "[" + url + "]");

    const Lines failed{"Failed to launch web browser.\n"};
    // Three refusals: a leading dash, a 260-character address, and a PATH with no opener.
    EXPECT_EQ(Run({"openurl --help"}), failed);                             // would be read as an option
    EXPECT_EQ(Run({("openurl " + std::string(260, 'u')).c_str()}), failed); // too long
    setenv("PATH", (dir / "none").c_str(), 1);
    EXPECT_EQ(Run({"openurl http://example.invalid/"}), failed); // no opener
    // PATH is restored before the folder goes, whatever the earlier checks gave.
    setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(dir);
}

// With null backends the real engine is created without a window. The console command must reach
// its configuration, not the fake's.
TEST_F(ConsoleGameTest, RealEngineTakesTheSettings) {
    testsupport::UseNullBackends();
    EngineInterface* real = DRUSK__GetInterface();
    ASSERT_NE(real, nullptr);
    g_engine = real;
    Run({"setGammaRamp 1.25"});
    EXPECT_FLOAT_EQ(real->GetConfigVar(ECFG_GAMMA).x.f, 1.25f);
    // Without a window the console still opens, edits and draws.
    CON_SetOpen(g_console, true);
    g_console->slide = 0.0f;
    CON_Update(g_console);
    CON_Draw(g_console);
    EXPECT_FLOAT_EQ(real->GetConfigVar(ECFG_TEXT_SCALE).x.f, 0.5f); // the band was drawn
    // `g_engine` is pointed back at the fake before `Release`, so nothing keeps using the released
    // engine.
    g_engine = &engine;
    real->Release();
}
