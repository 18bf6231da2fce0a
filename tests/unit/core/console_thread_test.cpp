// The console used from the two worker threads while the main thread runs
// lines: nothing lost, nothing raced, engine commands kept on the main thread.
#include "unit/core/console_fixture.h"

#include "core/snd_sound.h"
#include "core/textures.h"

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

// Engine calls from every thread are collected here with the id of the calling thread; the lock
// keeps the vector whole under concurrent calls.
std::mutex g_callLock;
std::vector<std::pair<std::string, std::thread::id>> g_calls;

void RecordCall(const std::string& what) {
    std::lock_guard<std::mutex> g(g_callLock);
    g_calls.push_back({what, std::this_thread::get_id()});
}

// Records, with the calling thread, the engine work the commands ask for.
struct ThreadEngine : FakeEngine {
    // Chosen as the render target that counts as the ground, which CommandWorld installs as
    // g_groundTexture.
    static constexpr int kGround = 7;
    bool LoadTexture(const char* name, const char*) override {
        RecordCall(std::string("tex ") + name);
        return true;
    }
    // Only switches to the ground target are recorded, as "terrain".
    bool SetRenderTarget(int target) override {
        if (target == kGround) RecordCall("terrain");
        return true;
    }
};

// Points the engine, the ground and the sound at the test, and back.
struct CommandWorld {
    // Swaps in the test engine and ground texture, clears safe mode, and resets the sound state.
    // The destructor resets the sound again and restores the saved values in reverse order.
    explicit CommandWorld(ThreadEngine* e) : savedEngine(g_engine), savedGround(g_groundTexture) {
        g_engine = e;
        g_groundTexture = ThreadEngine::kGround;
        g_safeMode = false;
        SFX_ResetState();
    }
    ~CommandWorld() {
        SFX_ResetState();
        g_groundTexture = savedGround;
        g_engine = savedEngine;
    }
    EngineInterface* savedEngine;
    int savedGround;
};

// The settings the resource-archive and gamma commands made, in order (the
// terrain's render settings left out).
std::vector<int> CommandSettings(const FakeEngine& e) {
    // Keeps only archive and gamma settings, in the order they were made.
    std::vector<int> ids;
    for (const auto& [id, value] : e.configLog)
        if (id == ECFG_RESOURCE_ARCHIVE || id == ECFG_GAMMA) ids.push_back(id);
    return ids;
}

size_t GammaSets(const FakeEngine& e) {
    size_t n = 0;
    for (int id : CommandSettings(e))
        n += id == ECFG_GAMMA;
    return n;
}

} // namespace

// The loader prints 1200 lines and runs the script halfway through. The scores thread prints 1200
// lines and writes the log file every 100. Meanwhile the main thread runs its own lines and drains
// the queue of engine work.
TEST_F(ConsoleTest, WorkersPrintAndRunScriptsWhileMainExecutes) {
    ThreadEngine threadEngine;
    CommandWorld world(&threadEngine);
    CON_RegisterGameCommands();
    // The folder is named by process id; the script path given to exec is absolute.
    fs::path dir = fs::temp_directory_path() / ("con_threads_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "music");
    std::string script;
    for (int i = 0; i < 50; i++)
        script += "snd_addGameTune t" + std::to_string(i) + ".ogg\r\nloadtexture tex" + std::to_string(i) +
                  "\ngenerateterrain\nsetGammaRamp 2\n";
    std::ofstream(dir / "music" / "tunes.txt") << script;
    // g_basePath is a fixed array: it is copied aside here and copied back at the end.
    char savedBase[sizeof g_basePath];
    memcpy(savedBase, g_basePath, sizeof g_basePath);
    snprintf(g_basePath, sizeof g_basePath, "%s", dir.c_str());
    std::string scriptPath = (dir / "music" / "tunes.txt").string();

    g_calls.clear();

    // 2400 worker entries plus up to 1000 main lines and the script's output must stay below
    // CON_LOG_MAX; the check after the threads join relies on that.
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
    // The main thread keeps draining the queue until both workers have finished, so handlers
    // queued for the main thread get run while the workers are still going.
    while (done.load() < 2) {
        if (mainLines < 1000) {
            std::string line = "stress " + std::to_string(mainLines++);
            CON_ExecuteLine(g_console, line.c_str());
        }
        CON_RunMainThreadQueue();
    }
    soundLoader.join();
    scores.join();
    // One last drain runs any work queued after the loop's final pass.
    CON_RunMainThreadQueue();

    // Every entry once, each thread's in its order.
    std::vector<std::string> log = Log();
    // If the log had dropped entries, the in-order checks below could not tell a lost line from
    // one that fell out of the log.
    ASSERT_LT(log.size(), size_t(CON_LOG_MAX)) << "the test must not overflow the log";
    std::map<std::string, int> next;
    int mainSeen = 0;
    for (const std::string& e : log) {
        char who[16];
        int n;
        // %15s fits the 16-byte buffer; each worker's numbers must arrive 0, 1, 2 and so on with
        // none skipped.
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

    // Tunes load on the loader thread, inside its exec: all before its next line.
    int tunes = 0;
    bool loaderWentOn = false;
    // The loader runs exec at i = 600, so its next entry, "loader 601", marks where it went on.
    const std::string afterExec = "loader " + std::to_string(kPrints / 2 + 1) + "\n";
    for (const std::string& e : log) {
        if (e == afterExec) loaderWentOn = true;
        if (e.rfind("SFX Tune ", 0) == 0) {
            EXPECT_FALSE(loaderWentOn) << e;
            tunes++;
        }
    }
    EXPECT_EQ(tunes, 50);

    // Engine work waited for the main thread.
    int terrains = 0;
    std::set<std::string> textures; // the queued handlers kept their arguments
    // Every recorded engine call must carry the main thread's id, even though the script ran on
    // the loader thread.
    for (const auto& [what, id] : g_calls) {
        EXPECT_EQ(id, std::this_thread::get_id()) << what;
        if (what == "terrain")
            terrains++;
        else
            textures.insert(what);
    }
    EXPECT_EQ(textures.size(), 50u);
    EXPECT_EQ(textures.count("tex tex0"), 1u);
    EXPECT_EQ(textures.count("tex tex49"), 1u);
    EXPECT_EQ(terrains, 50);
    // Each of the 50 script lines set gamma to 2, so the value is 2 and there are 50 gamma
    // settings.
    EXPECT_FLOAT_EQ(threadEngine.config[ECFG_GAMMA].x.f, 2.0f);
    EXPECT_EQ(GammaSets(threadEngine), 50u);

    // The file written last holds complete entries, oldest first.
    ASSERT_TRUE(CON_WriteLogFile(g_console, "console.log"));
    std::ifstream f(dir / "console.log", std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string joined;
    for (const std::string& e : log)
        joined += e;
    EXPECT_EQ(body, joined);

    // Restores the base path before removing the folder.
    memcpy(g_basePath, savedBase, sizeof g_basePath);
    fs::remove_all(dir);
}

// Each line is run on a worker thread. Until the main thread drains the queue, none of them may
// reach the engine, the log or the quit flag.
TEST_F(ConsoleTest, EngineCommandsFromAWorkerRunOnTheMainThreadsNextFrame) {
    ThreadEngine threadEngine;
    CommandWorld world(&threadEngine);
    CON_RegisterGameCommands();
    fs::path paq = fs::temp_directory_path() / ("con_worker_" + std::to_string(getpid()) + ".paq");
    // The archive file exists, so setresourcepaq can report it as set.
    std::ofstream(paq) << "x";
    g_calls.clear();
    g_quitRequested = false;

    size_t mark = Log().size();
    const std::vector<std::string> lines = {"loadtexture a.jpg", "setresourcepaq " + paq.string(),
                                            "setGammaRamp 3",    "generateterrain",
                                            "openurl -x",        "quit"};
    // The worker is joined before any check, so anything seen afterwards comes from the drain
    // alone.
    std::thread worker([&] {
        for (const std::string& line : lines)
            CON_ExecuteLine(g_console, line.c_str());
    });
    worker.join();
    // Nothing reached the engine, the hooks or the log from the worker.
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(threadEngine.configLog.empty());
    EXPECT_TRUE(contest::LogSince(mark).empty());
    EXPECT_FALSE(g_quitRequested);

    // The drain runs the queued lines in their original order: the texture, archive, gamma,
    // terrain, the web-browser failure, then quit.
    CON_RunMainThreadQueue();
    const auto me = std::this_thread::get_id();
    EXPECT_EQ(g_calls,
              (std::vector<std::pair<std::string, std::thread::id>>{{"tex a.jpg", me}, {"terrain", me}}));
    EXPECT_EQ(CommandSettings(threadEngine), (std::vector<int>{ECFG_RESOURCE_ARCHIVE, ECFG_GAMMA}));
    // The log lines come from the archive, gamma and openurl handlers only; loadtexture and
    // generateterrain log nothing here.
    EXPECT_EQ(contest::LogSince(mark),
              (std::vector<std::string>{"Set resource paq to '" + paq.string() + "'\n",
                                        "Gamma ramp regenerated and multiplied with 3.000000\n",
                                        "Failed to launch web browser.\n"}));
    EXPECT_TRUE(g_quitRequested);
    g_quitRequested = false;
    fs::remove(paq);
}
