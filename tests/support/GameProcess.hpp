#pragma once
// The game's binary run as a player's process would be, for the tests that kill it: started with
// its arguments (its output thrown away), then killed with SIGKILL at a moment the test picks, or
// left to finish.

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct GameExit {
    bool killed = false; // ended by the kill rather than on its own
    int status = 0;      // the exit status when it ended on its own
};

// Runs RAILYARD_BINARY with `args`; kills it `after` from its start unless it has ended by then.
inline GameExit runGameUntilKilled(const std::vector<std::string>& args, std::chrono::microseconds after) {
    std::vector<char*> argv;
    std::string binary = RAILYARD_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    GameExit exit;
    if (child < 0) {
        exit.status = -1;
        return exit;
    }
    const auto deadline = std::chrono::steady_clock::now() + after;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return exit;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    exit.killed = WIFSIGNALED(status);
    if (!exit.killed) exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exit;
}

} // namespace testsupport
