// SIGTERM and SIGINT end the game promptly whatever it is doing (playing, waiting on a script's
// condition, in the window, with named pipes where its kept files should be): one line says so,
// the exit status is the signal's, and the saved store is closed cleanly (its journal folded away,
// every value there at the next start).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/services/SavedStore.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Mesa's drivers keep allocations past their unloading at exit (as the desktop tests say): the
// window's runs are not checked for leaks.
constexpr const char* kWindowSanitizer = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";
// Longer than any of these runs could take by itself.
constexpr auto kPromptly = std::chrono::seconds(5);

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Stopped {
    int status = -1;   // the exit status, or -1 when it did not exit
    int endedBy = 0;   // the signal that ended it instead, if one did
    bool hung = false; // still running when given up on
    double seconds = 0.0;
    std::string err;
};

// Starts the game with `args` (and `environment`), lets it play until `ready`, sends `signal` and
// waits for it to end.
Stopped stop(const std::vector<std::string>& args, const std::vector<std::string>& environment,
             const std::function<bool()>& ready, int signal, const fs::path& errFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (const std::string& e : environment)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(RAILYARD_BINARY)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, STDERR_FILENO);
        const int out = ::open("/dev/null", O_WRONLY);
        ::dup2(out, STDOUT_FILENO);
        ::execv(RAILYARD_BINARY, argv.data());
        ::_exit(127);
    }
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (!ready() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // well into it
    ::kill(child, signal);
    const auto sent = Clock::now();
    Stopped s;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() - sent > kPromptly) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            s.hung = true;
            s.err = readFile(errFile);
            return s;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    s.seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    if (WIFEXITED(status)) s.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) s.endedBy = WTERMSIG(status);
    s.err = readFile(errFile);
    return s;
}

TEST(StopSignals, EndTheGamePromptlyInEveryStateAndCloseTheStoreCleanly) {
    struct Case {
        const char* what;
        int signal;
        std::vector<std::string> args;
        bool window;
        bool pipesAsKeptFiles;
    } cases[] = {
        {"the autopilot playing headless", SIGTERM, {"--headless", "--bot", "--seconds", "100000"}, false, false},
        {"a script waiting on what never comes", SIGINT, {"--headless", "--script", "SCRIPT"}, false, false},
        {"the window with the autopilot", SIGTERM, {"--bot", "--seconds", "100000"}, true, false},
        {"the window, named pipes where its kept files are", SIGINT, {"--seconds", "100000"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::TempDir dir;
        const fs::path data = dir.path() / "data";
        const fs::path cache = dir.path() / "cache";
        const fs::path script = dir.path() / "wait.script";
        std::ofstream(script) << "wait-until statics.UImanager.coin == -1 timeout 100000\n";
        std::vector<std::string> args = {"--offline", "--data-dir", data.string()};
        for (const std::string& a : c.args)
            args.push_back(a == "SCRIPT" ? script.string() : a);
        std::vector<std::string> environment = {"XDG_CACHE_HOME=" + cache.string()};
        if (c.window) {
            environment.push_back("SDL_VIDEODRIVER=offscreen");
            environment.push_back(kWindowSanitizer);
        }
        if (c.pipesAsKeptFiles) {
            // A first start keeps its atlas and programs; each becomes a named pipe.
            const std::string first = "XDG_CACHE_HOME='" + cache.string() + "' " + kWindowSanitizer +
                                      " SDL_VIDEODRIVER=offscreen '" + RAILYARD_BINARY + "' --offline --data-dir '" +
                                      data.string() + "' --screenshot '" + (dir.path() / "first.png").string() +
                                      "' --at 0.2 2>/dev/null";
            ASSERT_EQ(std::system(first.c_str()), 0);
            int pipes = 0;
            for (const auto& kept : fs::directory_iterator(cache / "railyard")) {
                fs::remove(kept.path());
                pipes += ::mkfifo(kept.path().c_str(), 0600) == 0;
            }
            ASSERT_GT(pipes, 0);
        }
        // It has started once its saved data is there.
        const auto ready = [&] { return fs::exists(data / core::SavedStore::kFileName); };
        const Stopped s = stop(args, environment, ready, c.signal, dir.path() / "err");
        ASSERT_FALSE(s.hung) << "still running " << kPromptly.count() << " s after the signal: " << s.err;
        ASSERT_NE(s.status, -1) << "ended by signal " << s.endedBy << ": " << s.err;
        EXPECT_EQ(s.status, 128 + c.signal);
        const std::string name = c.signal == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_NE(s.err.find("railyard: stopped by " + name), std::string::npos) << s.err;
        EXPECT_FALSE(fs::exists(data / "save.db-wal")) << "the store was closed cleanly";
        EXPECT_EQ(core::SavedStore::open(data)->getString("nowcharacter"), "nvgirl");
    }
}

} // namespace
