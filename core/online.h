// The online score exchange: one worker thread at a time sends the plausible
// local records of the current score view and stores what the service sends
// back, marked as received. The high-score screen starts it and follows it
// through ONLINE_STATUS.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/scores.h"

constexpr int ONLINE_IDLE = 0;
constexpr int ONLINE_RUNNING = 1;
constexpr int ONLINE_DONE = 5;
constexpr int ONLINE_FAILED = 6;

// Written with release, read with acquire.
extern std::atomic<int> ONLINE_STATUS;
// Short closing pauses (20 ms instead of 300 ms) while exchanges are chained.
extern std::atomic<bool> ONLINE_FAST;

// The service's address and request tag are settings: console variables
// (for autoexec.txt) with these defaults.
constexpr char ONLINE_HOST_VAR[] = "cv_onlineScoreHost";
constexpr char ONLINE_TAG_VAR[] = "cv_onlineScoreTag";
constexpr char ONLINE_DEFAULT_HOST[] = "scores.torvash.invalid";
constexpr char ONLINE_DEFAULT_TAG[] = "54563236"; // the 4 bytes in hex, in sent order
constexpr int ONLINE_SCORE_PORT = 80;
constexpr char ONLINE_SCORE_PATH[] = "/torvash/scoring_v2_6.php";
void ONLINE_RegisterVars();

// What the worker works with, taken on the main thread as it starts: the
// view, the request tag, the service, and its own copies of the current
// record and of the random sequence.
struct OnlineJob {
    ScoreView view;
    uint8_t listSelected;
    char listName[CONFIG_LIST_NAME];
    uint8_t tag[4];
    std::string host;
    int port;
    ScoreRecord current;
    RandState rand;
    LocalTime localTime;
};
// The job of the current settings (the port is ONLINE_SCORE_PORT unless the
// host setting ends in ":port").
OnlineJob ONLINE_MakeJob();

// What one worker shares with the main thread (its job, abort flag, status
// hand-over); both own it.
struct OnlineWorker;
// The thread body: the exchange of the job that ONLINE_StartWorker put in `worker`.
void SCORE_OnlineThread(std::shared_ptr<OnlineWorker> worker);
// One exchange for `job` on the calling thread, from the first log line to
// the last status; hands its final table over.
void ONLINE_RunExchange(OnlineJob job);

// Starts a worker for `job` (the current settings when null) unless one is
// running (status 1 or 5). Takes over a pending table first.
bool ONLINE_StartWorker(const OnlineJob* job = nullptr);
// Main thread, each frame: the status (acquire); a table the worker handed
// over (status 5 or 6) becomes g_scoreTable, and the show-online-scores
// switch is turned on, as the exchange left it.
int ONLINE_PollStatus();
// Shut-down: waits up to `ms` for a running worker to end, then makes it
// abandon its transfer and waits briefly once more; a worker still running
// after that is left behind, and from then on touches nothing of the program
// (console, score files and tables, ONLINE_STATUS), so the program may exit;
// the status is left as the worker would have left it (failed, or idle after
// a success). True when no worker is left.
bool ONLINE_WaitForWorker(int ms = 3000);

// Back to program start (tests): waits for a worker, idle status.
void ONLINE_ResetState();
