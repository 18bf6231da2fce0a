// Runs a program in a folder with extra environment variables, without a
// shell, and gives back its exit status and standard error.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_files.h"

namespace testsupport {

struct ProgramResult {
    int exitCode = -1; // -1: killed or did not start
    bool timedOut = false;
    std::string stderrText;
};

// A new folder TempRoot()/<prefix>-XXXXXX, removed when the test passes and
// kept (its path printed) when it fails; empty when it cannot be made.
inline std::string MakeTempDir(const char* prefix) {
    std::string dir = MakeFreshFolder(std::string(prefix) + "-");
    if (!dir.empty()) FoldersToRemove().push_back(dir);
    return dir;
}

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline long FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

inline void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Starts `program` in `dir` with the extra environment (an empty value unsets
// the variable) and its standard error in dir/.stderr.txt; the child's pid,
// or -1. runAsUser >= 0: the program runs as that user (and group of the same
// number).
inline pid_t StartProgram(const std::string& program, const std::string& dir,
                          const std::vector<std::pair<std::string, std::string>>& env, int runAsUser = -1) {
    const std::string errPath = dir + "/.stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 2);
            close(fd);
        }
        // A start that fails says why on standard error, where the test shows it.
        if (chdir(dir.c_str()) != 0) {
            dprintf(2, "cannot enter %s: %s\n", dir.c_str(), strerror(errno));
            _exit(127);
        }
        for (const auto& kv : env) {
            if (kv.second.empty())
                unsetenv(kv.first.c_str());
            else
                setenv(kv.first.c_str(), kv.second.c_str(), 1);
        }
        if (runAsUser >= 0 && (setgid(gid_t(runAsUser)) != 0 || setuid(uid_t(runAsUser)) != 0)) {
            dprintf(2, "cannot switch to user %d: %s\n", runAsUser, strerror(errno));
            _exit(126);
        }
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execv(program.c_str(), argv);
        if (runAsUser >= 0)
            dprintf(2, "cannot start %s as user %d: %s\n", program.c_str(), runAsUser, strerror(errno));
        else
            dprintf(2, "cannot start %s: %s\n", program.c_str(), strerror(errno));
        _exit(127);
    }
    return pid;
}

// Starts the program (StartProgram) and waits for it to end, killing it after
// timeoutSeconds. runAsUser serves tests run as root that need files the
// program cannot read.
inline ProgramResult RunProgram(const std::string& program, const std::string& dir,
                                const std::vector<std::pair<std::string, std::string>>& env,
                                int timeoutSeconds = 120, int runAsUser = -1) {
    ProgramResult result;
    const std::string errPath = dir + "/.stderr.txt";
    const pid_t pid = StartProgram(program, dir, env, runAsUser);
    if (pid < 0) return result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.stderrText = ReadFileText(errPath);
    return result;
}

using ProgramEnv = std::vector<std::pair<std::string, std::string>>;

// A run of the game in a real window on the machine's display: no sound, a
// fixed step, the launcher and message boxes answered at once, input from
// dir/input.txt and the settings store under dir/config; `extra` follows.
inline ProgramEnv WindowedGameEnv(const std::string& dir, const ProgramEnv& extra = {}) {
    ProgramEnv env = {{"DRUSK_VIDEO", ""},
                      {"DRUSK_AUDIO", "null"},
                      {"DRUSK_FIXED_STEP_MS", "16"},
                      {"DRUSK_LAUNCHER", "play"},
                      {"DRUSK_MSGBOX", "ok"},
                      {"DRUSK_INPUT", dir + "/input.txt"},
                      {"XDG_CONFIG_HOME", dir + "/config"}};
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

} // namespace testsupport
