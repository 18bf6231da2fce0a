#include "core/online.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/settings.h"
#include "formats/game_mode.h"
#include "formats/online_records.h"
#include "platform/plat_env.h"
#include "platform/plat_http.h"

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

std::atomic<int> ONLINE_STATUS{ONLINE_IDLE};
std::atomic<bool> ONLINE_FAST{false};

namespace {

constexpr int kReadPiece = 1024;
constexpr int kPauseMs = 300;
constexpr int kFastPauseMs = 20;
constexpr int kAbandonWaitMs = 1000;
constexpr uint8_t kHardcoreRequestMode = 5;

const char* const kAcceptTypes[] = {"image/gif",
                                    "image/x-xbitmap",
                                    "image/jpeg",
                                    "image/pjpeg",
                                    "application/vnd.ms-powerpoint",
                                    "application/vnd.ms-excel",
                                    "application/msword",
                                    "application/x-comet",
                                    "application/octet-stream",
                                    "*/*",
                                    nullptr};
const char kExtraHeaders[] =
    "Content-Disposition: inline; filename=\"test\"\r\nContent-type: application/octet-stream";

} // namespace

// What a worker shares with the main thread, owned by both: a worker left
// behind at exit keeps it alive by itself, so nothing it touches from then on
// is destroyed by the exit.
struct OnlineWorker {
    OnlineJob job; // set before the thread starts; the worker takes it
    std::atomic<bool> abort{false};

    // `ended` and the handover, under `lock`.
    std::mutex lock;
    std::condition_variable endedCv;
    bool ended = false;
    // The final table of the exchange, until the main thread takes it.
    bool handoverPending = false;
    ScoreTable handover;

    // Held by the worker around each use of the program's shared state (the
    // console, the score files and tables, ONLINE_STATUS). The main thread
    // takes it to let a worker go; from then on the worker keeps to this
    // record and its own stack.
    std::mutex useLock;
    bool letGo = false;
};

namespace {

// Main thread only: the state of the last worker (or of exchanges run on the
// main thread), and the worker's thread.
std::shared_ptr<OnlineWorker> g_state;
std::thread g_worker;

OnlineWorker& MainState() {
    if (!g_state) g_state = std::make_shared<OnlineWorker>();
    return *g_state;
}

// Runs `use` unless the main thread has let the worker go.
template <typename F> void Use(OnlineWorker& w, F use) {
    std::lock_guard<std::mutex> hold(w.useLock);
    if (!w.letGo) use();
}

void Log(OnlineWorker& w, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Log(OnlineWorker& w, const char* format, ...) {
    char text[CON_PRINT_MAX];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof(text), format, ap);
    va_end(ap);
    Use(w, [&] { CON_Printf(g_console, "%s", text); });
}

void Publish(OnlineWorker& w, int status) {
    Use(w, [&] { ONLINE_STATUS.store(status, std::memory_order_release); });
}

void Flush(OnlineWorker& w) {
    Use(w, [] { CON_WriteLogFile(g_console, "console.log"); });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseTag(const char* text, uint8_t tag[4]) {
    if (!text || std::strlen(text) != 8) return false;
    for (int i = 0; i < 4; ++i) {
        int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        tag[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return true;
}

const char* VarText(const char* name, const char* fallback) {
    ConsoleVar* v = CON_FindVar(g_console, name);
    return v && v->text && v->text[0] ? v->text : fallback;
}

// The pause only shows the status to the screen: none once the worker is let
// go. Its length is settled while the program is there to ask; the sleep
// itself holds nothing, so letting the worker go never waits for it.
void Pause(OnlineWorker& w) {
    int ms = 0;
    Use(w, [&ms] {
        ms = ONLINE_FAST.load(std::memory_order_acquire) ? kFastPauseMs : kPauseMs;
        if (plat::GetHooks().fixedStepMs > 0) ms = 0; // tests do not wait
    });
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The network part of an exchange: send `length` bytes of `buffer`, read the
// reply into it and store the received records. True on success.
bool Exchange(OnlineWorker& w, const OnlineJob& job, std::vector<uint8_t>& buffer, size_t length, int sent,
              ScoreWork& work) {
    plat::HttpSession* session = plat::HttpOpen("Torvash", &w.abort);
    plat::HttpConnection* connection = nullptr;
    plat::HttpRequest* request = nullptr;
    auto close = [&] {
        plat::HttpClose(request);
        plat::HttpClose(connection);
        plat::HttpClose(session);
    };
    if (!session) {
        Log(w, "ONLINE Scores: InternetOpen failed.\n");
        return false;
    }
    connection = plat::HttpConnect(session, job.host.c_str(), job.port, "guest", "");
    if (!connection) {
        Log(w, "ONLINE Scores: InternetConnect failed.\n");
        close();
        return false;
    }
    request = plat::HttpOpenRequest(connection, "POST", ONLINE_SCORE_PATH, "HTTP/1.1", "none", kAcceptTypes);
    if (!request) {
        Log(w, "ONLINE Scores: HttpOpenRequest failed.\n");
        close();
        return false;
    }
    bool delivered = plat::HttpSendRequest(request, kExtraHeaders, buffer.data(), length);
    Log(w, "<-- Sending %d scores in %d bytes.\n", sent, static_cast<int>(length));
    if (!delivered) {
        Log(w, "ONLINE Scores: HttpSendRequest failed.\n");
        close();
        return false;
    }

    std::memset(buffer.data(), 0, buffer.size());
    size_t held = 0;
    for (;;) {
        if (held + kReadPiece > buffer.size()) {
            Log(w, "Warning: receiving too much data, breaking out..\n");
            break;
        }
        size_t got = 0;
        if (!plat::HttpReadFile(request, buffer.data() + held, kReadPiece, &got)) {
            Log(w, "ONLINE Scores: InternetReadFile failed.\n");
            Log(w, "Reason: %d\n", plat::HttpLastError(request));
            char* text = reinterpret_cast<char*>(buffer.data());
            plat::HttpLastResponseInfo(request, text, buffer.size());
            Log(w, "Or: %s\n", text);
            close();
            return false;
        }
        if (got == 0) break;
        held += got;
    }
    close();

    Log(w, "ONLINE Scores: Beginning to parse data..\n");
    const char* text = reinterpret_cast<const char*>(buffer.data());
    OnlineReply reply = OnlineReply_Parse(buffer.data(), held);
    if (reply.kind == OnlineReplyKind::Other) {
        Log(w, "invalid feedback (%d bytes).\n", static_cast<int>(held));
        Log(w, "<-- (%d %d)\n", buffer[0], buffer[1]);
        Log(w, "->%.512s<-\n", text);
    } else {
        Log(w, "<-- %d scores (%d+%d) received in %d bytes.\n", reply.a + reply.b, reply.a, reply.b,
            static_cast<int>(held));
        if (reply.kind == OnlineReplyKind::WrongSize) {
            Log(w, "! Invalid number of bytes received (%d should be %d).\n", reply.heldAfterHead,
                reply.expected);
            Log(w, "->%.512s<-\n", text);
            return false;
        }
        Log(w, "- Saving scores...\n");
        for (int i = 0; i < reply.a + reply.b; ++i) {
            ScoreRecord received = SCORE_FromReplyForm(OnlineReply_Record(reply, i), job.view.hardcore != 0);
            Use(w, [&] { SCORE_SaveWith(work, &received); });
        }
    }
    Log(w, "ONLINE Scores: Scores sent and received ok.\n");
    return true;
}

} // namespace

void ONLINE_RegisterVars() {
    if (!CON_FindVar(g_console, ONLINE_HOST_VAR)) CON_SetVar(g_console, ONLINE_HOST_VAR, ONLINE_DEFAULT_HOST);
    if (!CON_FindVar(g_console, ONLINE_TAG_VAR)) CON_SetVar(g_console, ONLINE_TAG_VAR, ONLINE_DEFAULT_TAG);
}

OnlineJob ONLINE_MakeJob() {
    OnlineJob job;
    job.view = SCORE_CurrentView();
    job.listSelected = job.view.selectedList != 0 ? 1 : 0;
    // With no list selected the request names list 0.
    const char* name = job.listSelected ? job.view.listName : g_config.listNames[0];
    size_t len = strnlen(name, CONFIG_LIST_NAME - 1);
    std::memcpy(job.listName, name, len);
    job.listName[len] = 0;
    if (!ParseTag(VarText(ONLINE_TAG_VAR, ONLINE_DEFAULT_TAG), job.tag))
        ParseTag(ONLINE_DEFAULT_TAG, job.tag);
    job.host = VarText(ONLINE_HOST_VAR, ONLINE_DEFAULT_HOST);
    job.port = ONLINE_SCORE_PORT;
    // "name:port" names another port (a local stand-in of the service).
    size_t colon = job.host.rfind(':');
    if (colon != std::string::npos && colon + 1 < job.host.size() && colon + 6 >= job.host.size() &&
        job.host.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
        int port = std::stoi(job.host.substr(colon + 1));
        if (port > 0 && port < 65536) {
            job.port = port;
            job.host.resize(colon);
        }
    }
    job.current = g_currentScore;
    job.rand = CRT_MainRandState();
    job.localTime = g_localTime;
    return job;
}

namespace {

// One exchange for `job`, on the calling thread, sharing `w` with the main thread.
void RunExchange(OnlineWorker& w, OnlineJob job) {
    Log(w, "beginthread () highscores thread.\n");
    Flush(w);
    // The worker's own table and record: the shared ones stay as the main
    // thread sees them until it takes the final table over.
    auto table = std::make_unique<ScoreTable>();
    ScoreRecord current = job.current;
    ScoreWork work{job.view, table.get(), &current, &job.rand, &job.localTime};
    Publish(w, ONLINE_RUNNING);

    // Records known only to the service are not sent back to it.
    work.view.showOnline = 0;
    Use(w, [&] { SCORE_LoadTableWith(work); });
    work.view.showOnline = 1;

    std::vector<uint8_t> buffer(ONLINE_BUFFER_SIZE);
    OnlineRequestHeader header = {};
    std::memcpy(header.tag, job.tag, sizeof(header.tag));
    header.listSelected = job.listSelected;
    header.gameMode = job.view.hardcore ? kHardcoreRequestMode : static_cast<uint8_t>(job.view.gameMode);
    header.questTier = static_cast<uint8_t>(job.view.questTier);
    header.questNumber = static_cast<uint8_t>(job.view.questNumber);
    header.playerCount = static_cast<uint8_t>(job.view.playerCount);
    header.listName = job.listName;
    size_t length = OnlineRequest_WriteHeader(header, buffer.data(), buffer.size());
    int sent = 0;
    for (int i = 0; i < table->count; ++i) {
        const ScoreRecord& r = table->entries[i];
        if (r.flags != 0 && !(r.flags & SCORE_FLAG_CONFIRMED)) continue;
        if (!SCORE_IsPlausible(&r)) {
            Log(w, "Detected a potential illegal score: refusing to send it online.\n");
            continue;
        }
        size_t longer = OnlineRequest_Append(buffer.data(), length, buffer.size(), r);
        if (longer != length) ++sent;
        length = longer;
    }

    bool ok = Exchange(w, job, buffer, length, sent, work);

    Log(w, "ONLINE Scores: CleanUp\n");
    buffer = std::vector<uint8_t>();
    Use(w, [&] { SCORE_LoadTableWith(work); });
    {
        std::lock_guard<std::mutex> lock(w.lock);
        w.handover = *table;
        w.handoverPending = true;
    }
    Pause(w);
    if (ok) {
        Publish(w, ONLINE_DONE);
        Pause(w);
        Publish(w, ONLINE_IDLE);
    } else {
        Publish(w, ONLINE_FAILED);
    }
    Log(w, "endthread ()  (High scores)\n");
}

} // namespace

void ONLINE_RunExchange(OnlineJob job) {
    RunExchange(MainState(), std::move(job));
}

void SCORE_OnlineThread(std::shared_ptr<OnlineWorker> worker) {
    RunExchange(*worker, std::move(worker->job));
    std::lock_guard<std::mutex> lock(worker->lock);
    worker->ended = true;
    worker->endedCv.notify_all();
}

int ONLINE_PollStatus() {
    int status = ONLINE_STATUS.load(std::memory_order_acquire);
    if (status == ONLINE_RUNNING || !g_state) return status;
    OnlineWorker& w = *g_state;
    std::lock_guard<std::mutex> lock(w.lock);
    if (w.handoverPending) {
        g_scoreTable = w.handover;
        w.handoverPending = false;
        g_config.showOnlineScores = 1;
    }
    return status;
}

bool ONLINE_StartWorker(const OnlineJob* job) {
    int status = ONLINE_PollStatus();
    if (status == ONLINE_RUNNING || status == ONLINE_DONE) return false;
    // The last worker has published its status: at most its final log line is left.
    if (g_worker.joinable()) g_worker.join();
    // The HTTP library is set up here, on the main thread: a worker left
    // behind at exit then holds none of the library's program-wide state.
    plat::HttpGlobalInit();
    auto worker = std::make_shared<OnlineWorker>();
    worker->job = job ? *job : ONLINE_MakeJob();
    g_state = worker;
    ONLINE_STATUS.store(ONLINE_RUNNING, std::memory_order_release);
    g_worker = std::thread(&SCORE_OnlineThread, std::move(worker));
    return true;
}

bool ONLINE_WaitForWorker(int ms) {
    if (!g_worker.joinable()) return true;
    OnlineWorker& w = MainState();
    bool ended;
    {
        std::unique_lock<std::mutex> lock(w.lock);
        ended = w.endedCv.wait_for(lock, std::chrono::milliseconds(ms), [&w] { return w.ended; });
        if (!ended) {
            w.abort.store(true, std::memory_order_release);
            ended =
                w.endedCv.wait_for(lock, std::chrono::milliseconds(kAbandonWaitMs), [&w] { return w.ended; });
        }
    }
    if (ended) {
        g_worker.join();
        return true;
    }
    // Left behind: once it is let go (after any use of the program's state
    // it is in the middle of), the worker keeps to its own record, which it
    // holds itself, and the exit may destroy everything else.
    {
        std::lock_guard<std::mutex> hold(w.useLock);
        w.letGo = true;
    }
    g_worker.detach();
    // What the worker would have published: the exchange ends as failed, or
    // after a success as idle, and its table is taken over if it got that far.
    int status = ONLINE_STATUS.load(std::memory_order_acquire);
    if (status == ONLINE_RUNNING) ONLINE_STATUS.store(ONLINE_FAILED, std::memory_order_release);
    if (status == ONLINE_DONE) ONLINE_STATUS.store(ONLINE_IDLE, std::memory_order_release);
    ONLINE_PollStatus();
    g_state.reset();
    return false;
}

void ONLINE_ResetState() {
    ONLINE_WaitForWorker();
    g_state.reset();
    ONLINE_STATUS.store(ONLINE_IDLE);
    ONLINE_FAST.store(false);
}
