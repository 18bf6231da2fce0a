// The console used from the two worker threads while the main thread runs
// lines: nothing lost, nothing raced, engine commands kept on the main thread.
#include "unit/core/console_fixture.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using contest::ConsoleTest;
using contest::Log;

namespace {

std::mutex g_callLock;
std::vector<std::pair<std::string, std::thread::id>> g_calls;

void Record(const std::string& what) {
    std::lock_guard<std::mutex> g(g_callLock);
    g_calls.push_back({what, std::this_thread::get_id()});
}

} // namespace

TEST_F(ConsoleTest, WorkersPrintAndRunScriptsWhileMainExecutes) {
    CON_RegisterGameCommands();
    fs::path dir = fs::temp_directory_path() / ("con_threads_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "music");
    std::string script;
    for (int i = 0; i < 50; i++)
        script += "snd_addGameTune t" + std::to_string(i) + ".ogg\r\nloadtexture tex" + std::to_string(i) +
                  "\ngenerateterrain\nsetGammaRamp 2\n";
    std::ofstream(dir / "music" / "tunes.txt") << script;
    char savedBase[sizeof g_basePath];
    memcpy(savedBase, g_basePath, sizeof g_basePath);
    snprintf(g_basePath, sizeof g_basePath, "%s", dir.c_str());
    std::string scriptPath = (dir / "music" / "tunes.txt").string();

    g_calls.clear();
    g_gameCommandHooks.loadTune = [](const char* path) {
        Record(std::string("tune ") + path);
        return 1;
    };
    g_gameCommandHooks.addGameTune = [](int) {};
    g_gameCommandHooks.loadTextureAs = [](const char* name, const char*) {
        Record(std::string("tex ") + name);
        return 0;
    };
    g_gameCommandHooks.generateTerrain = [] { Record("terrain"); };

    constexpr int kPrints = 1200;
    std::atomic<int> done{0};
    std::thread soundLoader([&] {
        for (int i = 0; i < kPrints; i++) {
            CON_Printf(g_console, "loader %d\n", i);
            if (i == kPrints / 2) CON_ExecuteLine(g_console, ("exec " + scriptPath).c_str());
        }
        done++;
    });
    std::thread scores([&] {
        for (int i = 0; i < kPrints; i++) {
            CON_Printf(g_console, "scores %d\n", i);
            if (i % 100 == 0) CON_WriteLogFile(g_console, "console.log");
        }
        done++;
    });
    int mainLines = 0;
    while (done.load() < 2) {
        if (mainLines < 1000) {
            std::string line = "stress " + std::to_string(mainLines++);
            CON_ExecuteLine(g_console, line.c_str());
        }
        CON_RunMainThreadQueue();
    }
    soundLoader.join();
    scores.join();
    CON_RunMainThreadQueue();

    // Every entry once, each thread's in its order.
    std::vector<std::string> log = Log();
    ASSERT_LT(log.size(), size_t(CON_LOG_MAX)) << "the test must not overflow the log";
    std::map<std::string, int> next;
    int mainSeen = 0;
    for (const std::string& e : log) {
        char who[16];
        int n;
        if (sscanf(e.c_str(), "%15s %d", who, &n) == 2 &&
            (!strcmp(who, "loader") || !strcmp(who, "scores"))) {
            EXPECT_EQ(n, next[who]) << who;
            next[who] = n + 1;
        } else if (e.rfind("Unknown command \"stress\"", 0) == 0) {
            mainSeen++;
        }
    }
    EXPECT_EQ(next["loader"], kPrints);
    EXPECT_EQ(next["scores"], kPrints);
    EXPECT_EQ(mainSeen, mainLines);

    // Tunes load on the loader thread; engine work waited for the main thread.
    int tunes = 0, terrains = 0;
    std::set<std::string> textures; // the queued handlers kept their arguments
    for (const auto& [what, id] : g_calls) {
        if (what.rfind("tune ", 0) == 0) {
            EXPECT_NE(id, std::this_thread::get_id());
            tunes++;
        } else {
            EXPECT_EQ(id, std::this_thread::get_id()) << what;
            if (what == "terrain")
                terrains++;
            else
                textures.insert(what);
        }
    }
    EXPECT_EQ(tunes, 50);
    EXPECT_EQ(textures.size(), 50u);
    EXPECT_EQ(textures.count("tex tex0"), 1u);
    EXPECT_EQ(textures.count("tex tex49"), 1u);
    EXPECT_EQ(terrains, 50);
    EXPECT_FLOAT_EQ(engine.config[ECFG_GAMMA].x.f, 2.0f);
    EXPECT_EQ(engine.configLog.size(), 50u);

    // The file written last holds complete entries, oldest first.
    ASSERT_TRUE(CON_WriteLogFile(g_console, "console.log"));
    std::ifstream f(dir / "console.log", std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string joined;
    for (const std::string& e : log)
        joined += e;
    EXPECT_EQ(body, joined);

    memcpy(g_basePath, savedBase, sizeof g_basePath);
    fs::remove_all(dir);
}

TEST_F(ConsoleTest, EngineCommandsFromAWorkerRunOnTheMainThreadsNextFrame) {
    CON_RegisterGameCommands();
    fs::path paq = fs::temp_directory_path() / ("con_worker_" + std::to_string(getpid()) + ".paq");
    std::ofstream(paq) << "x";
    g_calls.clear();
    g_gameCommandHooks.loadTextureAs = [](const char* name, const char*) {
        Record(std::string("tex ") + name);
        return 0;
    };
    g_gameCommandHooks.generateTerrain = [] { Record("terrain"); };
    g_quitRequested = false;

    size_t mark = Log().size();
    const std::vector<std::string> lines = {"loadtexture a.jpg", "setresourcepaq " + paq.string(),
                                            "setGammaRamp 3",    "generateterrain",
                                            "openurl -x",        "quit"};
    std::thread worker([&] {
        for (const std::string& line : lines)
            CON_ExecuteLine(g_console, line.c_str());
    });
    worker.join();
    // Nothing reached the engine, the hooks or the log from the worker.
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(engine.configLog.empty());
    EXPECT_TRUE(contest::LogSince(mark).empty());
    EXPECT_FALSE(g_quitRequested);

    CON_RunMainThreadQueue();
    const auto me = std::this_thread::get_id();
    EXPECT_EQ(g_calls,
              (std::vector<std::pair<std::string, std::thread::id>>{{"tex a.jpg", me}, {"terrain", me}}));
    ASSERT_EQ(engine.configLog.size(), 2u);
    EXPECT_EQ(engine.configLog[0].first, ECFG_RESOURCE_ARCHIVE);
    EXPECT_EQ(engine.configLog[1].first, ECFG_GAMMA);
    EXPECT_EQ(contest::LogSince(mark),
              (std::vector<std::string>{"Set resource paq to '" + paq.string() + "'\n",
                                        "Gamma ramp regenerated and multiplied with 3.000000\n",
                                        "Failed to launch web browser.\n"}));
    EXPECT_TRUE(g_quitRequested);
    g_quitRequested = false;
    fs::remove(paq);
}
