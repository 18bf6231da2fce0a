#include "core/online.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/settings.h"
#include "formats/game_mode.h"
#include "formats/online_records.h"
#include "platform/plat_clock.h"
#include "platform/plat_http.h"

#include <chrono>
#include <condition_variable>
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

// Worker bookkeeping, all under g_lock.
std::mutex g_lock;
std::condition_variable g_endedCv;
std::thread g_worker;
bool g_workerEnded = true;
std::unique_ptr<OnlineJob> g_nextJob;
// The final table of the last exchange, until the main thread takes it.
bool g_handoverPending = false;
ScoreTable g_handover;

std::atomic<bool> g_abort{false};

void Flush() {
    CON_WriteLogFile(g_console, "console.log");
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

void Pause() {
    plat::SleepMs(ONLINE_FAST.load(std::memory_order_acquire) ? kFastPauseMs : kPauseMs);
}

// The network part of an exchange: send `length` bytes of `buffer`, read the
// reply into it and store the received records. True on success.
bool Exchange(const OnlineJob& job, std::vector<uint8_t>& buffer, size_t length, int sent, ScoreWork& work) {
    plat::HttpSession* session = plat::HttpOpen("Torvash", &g_abort);
    plat::HttpConnection* connection = nullptr;
    plat::HttpRequest* request = nullptr;
    auto close = [&] {
        plat::HttpClose(request);
        plat::HttpClose(connection);
        plat::HttpClose(session);
    };
    if (!session) {
        CON_Printf(g_console, "ONLINE Scores: InternetOpen failed.\n");
        return false;
    }
    connection = plat::HttpConnect(session, job.host.c_str(), job.port, "guest", "");
    if (!connection) {
        CON_Printf(g_console, "ONLINE Scores: InternetConnect failed.\n");
        close();
        return false;
    }
    request = plat::HttpOpenRequest(connection, "POST", ONLINE_SCORE_PATH, "HTTP/1.1", "none", kAcceptTypes);
    if (!request) {
        CON_Printf(g_console, "ONLINE Scores: HttpOpenRequest failed.\n");
        close();
        return false;
    }
    bool delivered = plat::HttpSendRequest(request, kExtraHeaders, buffer.data(), length);
    CON_Printf(g_console, "<-- Sending %d scores in %d bytes.\n", sent, static_cast<int>(length));
    if (!delivered) {
        CON_Printf(g_console, "ONLINE Scores: HttpSendRequest failed.\n");
        close();
        return false;
    }

    std::memset(buffer.data(), 0, buffer.size());
    size_t held = 0;
    for (;;) {
        if (held + kReadPiece > buffer.size()) {
            CON_Printf(g_console, "Warning: receiving too much data, breaking out..\n");
            break;
        }
        size_t got = 0;
        if (!plat::HttpReadFile(request, buffer.data() + held, kReadPiece, &got)) {
            CON_Printf(g_console, "ONLINE Scores: InternetReadFile failed.\n");
            CON_Printf(g_console, "Reason: %d\n", plat::HttpLastError(request));
            char* text = reinterpret_cast<char*>(buffer.data());
            plat::HttpLastResponseInfo(request, text, buffer.size());
            CON_Printf(g_console, "Or: %s\n", text);
            close();
            return false;
        }
        if (got == 0) break;
        held += got;
    }
    close();

    CON_Printf(g_console, "ONLINE Scores: Beginning to parse data..\n");
    const char* text = reinterpret_cast<const char*>(buffer.data());
    OnlineReply reply = OnlineReply_Parse(buffer.data(), held);
    if (reply.kind == OnlineReplyKind::Other) {
        CON_Printf(g_console, "invalid feedback (%d bytes).\n", static_cast<int>(held));
        CON_Printf(g_console, "<-- (%d %d)\n", buffer[0], buffer[1]);
        CON_Printf(g_console, "->%.512s<-\n", text);
    } else {
        CON_Printf(g_console, "<-- %d scores (%d+%d) received in %d bytes.\n", reply.a + reply.b, reply.a,
                   reply.b, static_cast<int>(held));
        if (reply.kind == OnlineReplyKind::WrongSize) {
            CON_Printf(g_console, "! Invalid number of bytes received (%d should be %d).\n",
                       reply.heldAfterHead, reply.expected);
            CON_Printf(g_console, "->%.512s<-\n", text);
            return false;
        }
        CON_Printf(g_console, "- Saving scores...\n");
        for (int i = 0; i < reply.a + reply.b; ++i) {
            ScoreRecord received = SCORE_FromReplyForm(OnlineReply_Record(reply, i), job.view.hardcore != 0);
            SCORE_SaveWith(work, &received);
        }
    }
    CON_Printf(g_console, "ONLINE Scores: Scores sent and received ok.\n");
    return true;
}

void WorkerBody() {
    std::unique_ptr<OnlineJob> job;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        job = std::move(g_nextJob);
    }
    // Started without ONLINE_StartWorker: the settings as they are now.
    if (!job) job = std::make_unique<OnlineJob>(ONLINE_MakeJob());
    ONLINE_RunExchange(std::move(*job));
    std::lock_guard<std::mutex> lock(g_lock);
    g_workerEnded = true;
    g_endedCv.notify_all();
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

void ONLINE_RunExchange(OnlineJob job) {
    CON_Printf(g_console, "beginthread () highscores thread.\n");
    Flush();
    // The worker's own table and record: the shared ones stay as the main
    // thread sees them until it takes the final table over.
    auto table = std::make_unique<ScoreTable>();
    ScoreRecord current = job.current;
    ScoreWork work{job.view, table.get(), &current, &job.rand, &job.localTime};
    ONLINE_STATUS.store(ONLINE_RUNNING, std::memory_order_release);

    // Records known only to the service are not sent back to it.
    work.view.showOnline = 0;
    SCORE_LoadTableWith(work);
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
            CON_Printf(g_console, "Detected a potential illegal score: refusing to send it online.\n");
            continue;
        }
        size_t longer = OnlineRequest_Append(buffer.data(), length, buffer.size(), r);
        if (longer != length) ++sent;
        length = longer;
    }

    bool ok = Exchange(job, buffer, length, sent, work);

    CON_Printf(g_console, "ONLINE Scores: CleanUp\n");
    buffer = std::vector<uint8_t>();
    SCORE_LoadTableWith(work);
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_handover = *table;
        g_handoverPending = true;
    }
    Pause();
    if (ok) {
        ONLINE_STATUS.store(ONLINE_DONE, std::memory_order_release);
        Pause();
        ONLINE_STATUS.store(ONLINE_IDLE, std::memory_order_release);
    } else {
        ONLINE_STATUS.store(ONLINE_FAILED, std::memory_order_release);
    }
    CON_Printf(g_console, "endthread ()  (High scores)\n");
}

void SCORE_OnlineThread() {
    WorkerBody();
}

int ONLINE_PollStatus() {
    int status = ONLINE_STATUS.load(std::memory_order_acquire);
    if (status == ONLINE_RUNNING) return status;
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_handoverPending) {
        g_scoreTable = g_handover;
        g_handoverPending = false;
        g_config.showOnlineScores = 1;
    }
    return status;
}

bool ONLINE_StartWorker(const OnlineJob* job) {
    int status = ONLINE_PollStatus();
    if (status == ONLINE_RUNNING || status == ONLINE_DONE) return false;
    {
        std::unique_lock<std::mutex> lock(g_lock);
        // The last worker has published its status: at most its final log line is left.
        g_endedCv.wait(lock, [] { return g_workerEnded; });
    }
    if (g_worker.joinable()) g_worker.join();
    std::lock_guard<std::mutex> lock(g_lock);
    g_nextJob = std::make_unique<OnlineJob>(job ? *job : ONLINE_MakeJob());
    g_workerEnded = false;
    g_abort.store(false, std::memory_order_release);
    ONLINE_STATUS.store(ONLINE_RUNNING, std::memory_order_release);
    g_worker = std::thread(&SCORE_OnlineThread);
    return true;
}

bool ONLINE_WaitForWorker(int ms) {
    if (!g_worker.joinable()) return true;
    std::unique_lock<std::mutex> lock(g_lock);
    bool ended = g_endedCv.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_workerEnded; });
    if (!ended) {
        g_abort.store(true, std::memory_order_release);
        ended =
            g_endedCv.wait_for(lock, std::chrono::milliseconds(kAbandonWaitMs), [] { return g_workerEnded; });
    }
    lock.unlock();
    if (ended) {
        g_worker.join();
    } else {
        g_worker.detach();
    }
    return ended;
}

void ONLINE_ResetState() {
    ONLINE_WaitForWorker();
    std::lock_guard<std::mutex> lock(g_lock);
    g_nextJob.reset();
    g_handoverPending = false;
    g_workerEnded = true;
    g_abort.store(false);
    ONLINE_STATUS.store(ONLINE_IDLE);
    ONLINE_FAST.store(false);
}
