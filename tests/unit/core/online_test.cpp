// The online exchange against a fake score service on 127.0.0.1 that each
// test starts: one connection, a bounded wait, then it stops by itself.
#include "unit/core/scores_fixture.h"

#include "core/online.h"
#include "support/null_env.h"
#include "unit/core/fake_service.h"
#include "formats/online_records.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace scoretest;

// Watches, at the very end of a process's exit, what a worker left behind
// still does once the exit has destroyed the program's static objects. Only
// plain values here: they outlive every destructor.
std::atomic<bool> g_watchExit{false};
std::atomic<pid_t> g_exitingThread{0};
std::atomic<int> g_statusLeft{0};
std::atomic<int> g_printsAfterLetGo{0};

void CountWorkerPrints(const char*) {
    if (::gettid() != g_exitingThread.load()) g_printsAfterLetGo.fetch_add(1);
}

int OtherThreads() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ++n;
        ::closedir(d);
    }
    return n - 1;
}

struct ExitWatch {
    ExitWatch() {}
    ~ExitWatch() {
        if (!g_watchExit.load()) return;
        // The abandoned transfer ends by itself within seconds; then the worker's last steps.
        for (int i = 0; i < 1000 && OtherThreads() > 0; ++i)
            ::usleep(10000);
        bool fault = false;
        auto report = [&fault](const char* what) {
            ssize_t n = ::write(2, what, std::strlen(what));
            (void)n;
            fault = true;
        };
        if (OtherThreads() > 0) report("the left worker never ended\n");
        if (g_printsAfterLetGo.load() != 0) report("the left worker printed during the exit\n");
        if (ONLINE_STATUS.load() != g_statusLeft.load())
            report("the left worker set the status during the exit\n");
        if (fault) std::_Exit(3);
    }
};
// Constructed before, so destroyed after, every other static object of the
// test program, the console and the online worker's included.
__attribute__((init_priority(101))) ExitWatch g_exitWatch;

class Online : public ScoreTest {
  protected:
    void SetUp() override {
        ScoreTest::SetUp();
        // The fake service is reached directly, never through a proxy.
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(v);
        ONLINE_ResetState();
        ONLINE_FAST = true;
        g_config.playerCount = 1;
    }
    void TearDown() override {
        ONLINE_ResetState();
        ScoreTest::TearDown();
    }
    OnlineJob Job(int port) {
        OnlineJob job = ONLINE_MakeJob();
        job.host = "127.0.0.1";
        job.port = port;
        return job;
    }
    bool Logged(const std::string& line) {
        for (const std::string& l : Log())
            if (l == line) return true;
        return false;
    }
    // Runs one exchange on this thread and takes the table over.
    int Run(FakeService& service) {
        ONLINE_RunExchange(Job(service.port()));
        return ONLINE_PollStatus();
    }
};

TEST_F(Online, SendsPlausibleLocalScoresAndStoresTheReply) {
    ScoreRecord local = Rec("Ana", 5000);
    ScoreRecord confirmed = Rec("Bo", 4000);
    confirmed.flags = SCORE_FLAG_CONFIRMED;
    ScoreRecord receivedOnly = Rec("Cy", 3000);
    receivedOnly.flags = SCORE_FLAG_RECEIVED;
    ScoreRecord cheat = Rec("Dee", 9000000, 1000000);
    cheat.shots = cheat.frags = 100000;
    Write("survival.hi", Entries({local, confirmed, receivedOnly, cheat}));
    g_config.hardcore = 1; // Survival with the switch on: the request says 5
    g_config.showOnlineScores = 0;
    std::strcpy(g_config.listNames[0], "default");

    ScoreRecord fresh = Rec("Eve", 7000);
    FakeService service(FakeService::Reply(ReplyOf({local}, {fresh})));
    const ScoreTable before = g_scoreTable;
    ONLINE_RunExchange(Job(service.port()));
    // The worker's table is not the shared one until the main thread takes it.
    EXPECT_EQ(std::memcmp(&before, &g_scoreTable, sizeof(before)), 0);
    EXPECT_EQ(ONLINE_PollStatus(), ONLINE_IDLE);

    std::string req = service.request();
    EXPECT_EQ(req.rfind("POST /torvash/scoring_v2_6.php HTTP/1.1\r\n", 0), 0u) << req;
    for (const char* header :
         {"User-Agent: Torvash\r\n", "Referer: none\r\n", "Content-type: application/octet-stream\r\n",
          "Content-Disposition: inline; filename=\"test\"\r\n",
          "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-powerpoint, "
          "application/vnd.ms-excel, application/msword, application/x-comet, application/octet-stream, "
          "*/*\r\n"})
        EXPECT_NE(req.find(header), std::string::npos) << header;

    std::string body = service.Body();
    Bytes head = {0x54, 0x56, 0x32, 0x36, 0, 2, 5, 1, 1, 1, 'd', 'e', 'f', 'a', 'u', 'l', 't', 0};
    ASSERT_EQ(body.size(), head.size() + 2 * 64);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + head.size()), head);
    ScoreUploadRecord up[2];
    std::memcpy(up, body.data() + head.size(), sizeof(up));
    EXPECT_STREQ(up[0].name, "Ana");
    EXPECT_STREQ(up[1].name, "Bo");
    EXPECT_EQ(up[0].gameMode, GAME_MODE_SURVIVAL); // the record keeps its own mode

    EXPECT_TRUE(Logged("Detected a potential illegal score: refusing to send it online.\n"));
    EXPECT_TRUE(Logged("<-- Sending 2 scores in 146 bytes.\n"));
    EXPECT_TRUE(Logged("<-- 2 scores (1+1) received in 139 bytes.\n"));
    EXPECT_TRUE(Logged("ONLINE Scores: Scores sent and received ok.\n"));
    EXPECT_EQ(Log().front(), "beginthread () highscores thread.\n");
    EXPECT_EQ(Log().back(), "endthread ()  (High scores)\n");

    // The local entry was confirmed in place; the new one appended as received.
    std::vector<ScoreRecord> file = Decode(Read("survival.hi"));
    ASSERT_EQ(file.size(), 5u);
    EXPECT_STREQ(file[0].name, "Ana");
    EXPECT_EQ(file[0].flags, SCORE_FLAG_CONFIRMED);
    EXPECT_STREQ(file[4].name, "Eve");
    EXPECT_EQ(file[4].flags, SCORE_FLAG_RECEIVED);
    EXPECT_EQ(file[4].hardcoreMark, 'u');

    // The handed-over view shows online records, and the switch stays on.
    EXPECT_EQ(g_config.showOnlineScores, 1);
    EXPECT_EQ(ViewNames(), (Lines{"Dee", "Eve", "Ana", "Bo", "Cy"}));
}

TEST_F(Online, RepliesThatSucceedWithoutRecords) {
    struct Case {
        Bytes reply;
        std::vector<std::string> lines;
    } cases[] = {
        {{0x15, 0, 0}, {"<-- 0 scores (0+0) received in 3 bytes.\n", "- Saving scores...\n"}},
        {{'O', 'K'}, {"invalid feedback (2 bytes).\n", "<-- (79 75)\n", "->OK<-\n"}},
    };
    for (const Case& c : cases) {
        CON_Reset(g_console);
        FakeService service(FakeService::Reply(c.reply));
        EXPECT_EQ(Run(service), ONLINE_IDLE);
        // An empty list is sent as the bare header: 11 + the list name's length.
        EXPECT_EQ(service.Body().size(), 11u + std::strlen(g_config.listNames[0]));
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Logged(line)) << line;
        EXPECT_TRUE(Logged("ONLINE Scores: Scores sent and received ok.\n"));
        EXPECT_TRUE(Read("survival.hi").empty());
    }
}

TEST_F(Online, FailuresEndAsFailed) {
    Bytes wrong(3 + 67, 'x');
    wrong[0] = 0x15, wrong[1] = 1, wrong[2] = 0;
    Bytes huge(40000, 0);
    huge[0] = 0x15, huge[1] = 1;
    struct Case {
        std::string answer;
        std::vector<std::string> lines;
    } cases[] = {
        {FakeService::Reply(wrong),
         {"! Invalid number of bytes received (67 should be 68).\n", "->\x15\x01<-\n"}},
        // Cut off before the announced length: refused, none of it stored.
        {FakeService::Reply(ReplyOf({Rec("Zed", 1)}, {}), 200, 500),
         {"ONLINE Scores: InternetReadFile failed.\n"}},
        {FakeService::Reply({0x15, 0, 0}, 500), {"ONLINE Scores: HttpSendRequest failed.\n"}},
        // Longer than the buffer: what was held is parsed as the whole reply.
        {FakeService::Reply(huge),
         {"Warning: receiving too much data, breaking out..\n",
          "<-- 1 scores (1+0) received in 32768 bytes.\n",
          "! Invalid number of bytes received (32765 should be 68).\n"}},
    };
    for (const Case& c : cases) {
        CON_Reset(g_console);
        FakeService service(c.answer);
        EXPECT_EQ(Run(service), ONLINE_FAILED);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Logged(line)) << line;
        EXPECT_TRUE(Logged("ONLINE Scores: CleanUp\n"));
        EXPECT_FALSE(Logged("ONLINE Scores: Scores sent and received ok.\n"));
        EXPECT_TRUE(Read("survival.hi").empty());
    }
}

TEST_F(Online, UnreachableOrMalformedServiceFails) {
    // A port that was bound and let go: nobody listens there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    ::close(fd);
    const int closedPort = ntohs(a.sin_port);
    OnlineJob job = Job(closedPort);
    ONLINE_RunExchange(job);
    EXPECT_EQ(ONLINE_PollStatus(), ONLINE_FAILED);
    EXPECT_TRUE(Logged("ONLINE Scores: HttpSendRequest failed.\n"));

    // A host setting that would add a user, a port or a path is refused.
    for (const char* host : {"127.0.0.1/x?", "guest@127.0.0.1", "127.0.0.1:81", ""}) {
        CON_Reset(g_console);
        job.host = host;
        ONLINE_RunExchange(job);
        EXPECT_EQ(ONLINE_PollStatus(), ONLINE_FAILED) << host;
        EXPECT_TRUE(Logged("ONLINE Scores: InternetConnect failed.\n")) << host;
    }
}

TEST_F(Online, SettingsGiveHostAndTag) {
    ONLINE_RegisterVars();
    OnlineJob job = ONLINE_MakeJob();
    EXPECT_EQ(job.host, ONLINE_DEFAULT_HOST);
    EXPECT_EQ(job.port, 80);
    EXPECT_EQ(Bytes(job.tag, job.tag + 4), (Bytes{0x54, 0x56, 0x32, 0x36}));
    CON_ExecuteLine(g_console, "set cv_onlineScoreHost scores.example.org");
    CON_ExecuteLine(g_console, "set cv_onlineScoreTag 0a0B0c0D");
    job = ONLINE_MakeJob();
    EXPECT_EQ(job.host, "scores.example.org");
    EXPECT_EQ(Bytes(job.tag, job.tag + 4), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
    // A port after the host name; anything else after a colon stays part of the name.
    struct {
        const char* setting;
        const char* host;
        int port;
    } hosts[] = {{"127.0.0.1:8123", "127.0.0.1", 8123},
                 {"scores.example.org:http", "scores.example.org:http", 80},
                 {"h:0", "h:0", 80},
                 {"h:70000", "h:70000", 80},
                 {"h:", "h:", 80}};
    for (const auto& h : hosts) {
        CON_ExecuteLine(g_console, (std::string("set cv_onlineScoreHost ") + h.setting).c_str());
        job = ONLINE_MakeJob();
        EXPECT_EQ(job.host, h.host) << h.setting;
        EXPECT_EQ(job.port, h.port) << h.setting;
    }
    CON_ExecuteLine(g_console, "set cv_onlineScoreTag nothex!!");
    EXPECT_EQ(ONLINE_MakeJob().tag[0], 0x54);

    // A selected list sends its name; an index outside the slots selects none.
    std::strcpy(g_config.listNames[0], "default");
    std::strcpy(g_config.listNames[3], "Club");
    g_config.selectedList = 3;
    job = ONLINE_MakeJob();
    EXPECT_EQ(job.listSelected, 1);
    EXPECT_STREQ(job.listName, "Club");
    g_config.selectedList = 99;
    job = ONLINE_MakeJob();
    EXPECT_EQ(job.listSelected, 0);
    EXPECT_STREQ(job.listName, "default");
}

TEST_F(Online, WorkerThreadPublishesItsStatusAndHandsOver) {
    // Real pauses, the long ones: the worker holds "done" for 300 ms.
    testsupport::SetHook("DRUSK_FIXED_STEP_MS", nullptr);
    ONLINE_FAST = false;
    Write("survival.hi", Entries({Rec("Ana", 5000)}));
    FakeService service(FakeService::Reply(ReplyOf({}, {Rec("Eve", 7000)})));
    OnlineJob job = Job(service.port());
    ASSERT_TRUE(ONLINE_StartWorker(&job));
    EXPECT_FALSE(ONLINE_StartWorker(&job)); // one at a time
    // Polls until `want`; the statuses seen on the way, that one last.
    std::vector<int> seen;
    auto waitFor = [&seen](int want) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            int s = ONLINE_PollStatus();
            if (seen.empty() || seen.back() != s) seen.push_back(s);
            if (s == want || s == ONLINE_IDLE || s == ONLINE_FAILED) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    waitFor(ONLINE_DONE);
    EXPECT_EQ(seen, (std::vector<int>{ONLINE_RUNNING, ONLINE_DONE}));
    EXPECT_EQ(ViewNames(), (Lines{"Eve", "Ana"})) << "taken over when the status is seen";
    waitFor(ONLINE_IDLE);
    EXPECT_EQ(seen, (std::vector<int>{ONLINE_RUNNING, ONLINE_DONE, ONLINE_IDLE}));
    EXPECT_TRUE(ONLINE_WaitForWorker(1000));
}

TEST_F(Online, ShutDownWaitIsBounded) {
    FakeService service("", true); // takes the request and never answers
    OnlineJob job = Job(service.port());
    ASSERT_TRUE(ONLINE_StartWorker(&job));
    auto start = std::chrono::steady_clock::now();
    // After 200 ms the transfer is abandoned and the worker gets a second to
    // notice; one that has not by then is left behind, never waited for.
    const bool ended = ONLINE_WaitForWorker(200);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(200 + 1000 + 3000)); // room for a loaded machine
    // Either way the abandoned exchange ends as failed, by itself.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ONLINE_PollStatus() != ONLINE_FAILED && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ONLINE_PollStatus(), ONLINE_FAILED) << (ended ? "joined" : "left behind");
    // A worker left behind may not log any more; one that ended said why.
    if (ended) {
        EXPECT_TRUE(Logged("ONLINE Scores: HttpSendRequest failed.\n"));
    }
}

TEST_F(Online, WorkerLeftBehindTouchesNothingTheExitDestroys) {
    // Real pauses, the long ones, as when a game ends.
    testsupport::SetHook("DRUSK_FIXED_STEP_MS", nullptr);
    ONLINE_FAST = false;
    // In a child that really exits: the worker runs on while the exit destroys
    // the console, the score store and the online state, and is watched after that.
    EXPECT_EXIT(
        {
            // Services that take the request and never answer; kept to the end.
            std::vector<std::unique_ptr<FakeService>> services;
            bool leftBehind = false;
            // The transfer looks at the abandon flag about once a second, so a
            // worker may still end within the wait; then it is tried again.
            for (int attempt = 0; attempt < 5 && !leftBehind; ++attempt) {
                services.push_back(std::make_unique<FakeService>("", true));
                OnlineJob job = Job(services.back()->port());
                if (!ONLINE_StartWorker(&job) || !services.back()->WaitForRequest(5000)) break;
                leftBehind = !ONLINE_WaitForWorker(300);
            }
            if (!leftBehind) {
                std::fprintf(stderr, "no worker was left behind\n");
                std::_Exit(2);
            }
            g_statusLeft = ONLINE_STATUS.load();
            g_exitingThread = ::gettid();
            CON_SetDebugSink(&CountWorkerPrints);
            g_watchExit = true;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
