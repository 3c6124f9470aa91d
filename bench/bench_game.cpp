// The whole game, headless, with the autopilot playing it from the menu: run after run through the
// real scene "mainlv" (track, pickups, screens, revive offers, results), as long as a player would
// play a long session. One benchmark, one session, every figure:
//   game_s_per_wall_s      game time simulated per second of wall time (the autopilot included)
//   frame_p50/p99/max_us   the cost of a frame (logic + physics, the autopilot excluded) while the
//                          scene holds at least 90 % of the most objects it held
//   heap_allocs_per_frame  heap allocations per frame in steady running (after the warm-up)
//   pilot_us_per_frame     the autopilot's own cost per frame
//   peak_rss_kb            the process's peak resident memory
// and how much the autopilot played (runs, crashes, revives). A second benchmark times the process
// from its start to the end of its first frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/MainScene.hpp"
#include "bot/Autopilot.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/physics/PhysicsWorld.hpp"
#include "core/platform/Platform.hpp"
#include "core/scene/Scene.hpp"
#include "core/scene/Statics.hpp"
#include "core/services/HttpClient.hpp"
#include "core/services/SavedStore.hpp"
#include "core/services/ServicePollSystem.hpp"
#include "support/HeapCounter.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFps = 60;
// Ten minutes of play; the first minute warms up (pools fill, the track is laid, caches grow).
constexpr int kSessionFrames = 10 * 60 * kFps;
constexpr int kWarmUpFrames = 60 * kFps;
// Frames counted "at the peak object count" hold at least this share of the peak.
constexpr double kPeakShare = 0.9;
constexpr int kStartRuns = 20;

// A fresh data folder, removed at the end.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "railyard-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The game as the headless front end sets it up: a first start, offline, on a phone's screen.
struct Game {
    DataFolder data;
    core::Scene scene{7};
    bot::Autopilot pilot;

    Game() {
        core::Statics::resetAll();
        core::PhysicsWorld::gravity = core::PhysicsWorld::kDefaultGravity;
        core::SavedStore::openInstance(data.path());
        core::PlatformSettings platform;
        platform.offline = true;
        core::Platform::instance().configure(platform);
        core::HttpClient::instance().setOffline(true);
        core::installEngineSystems(scene);
        scene.addSystem(std::make_unique<core::ServicePollSystem>());
        scene.input().setScreenSize(1080, 1920);
        scene.time().targetFrameRate = kFps;
        app::registerGame();
        app::buildMainScene(scene);
    }
};

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

void BM_AutopilotSession(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        std::vector<double> frameUs(kSessionFrames);
        std::vector<std::size_t> objects(kSessionFrames);
        double pilotUs = 0.0;
        std::size_t allocations = 0;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kSessionFrames; ++i) {
            const std::size_t before = testsupport::heapAllocations();
            const Clock::time_point a = Clock::now();
            game.pilot.beforeFrame(game.scene);
            const Clock::time_point b = Clock::now();
            game.scene.tick(kFrame);
            const Clock::time_point c = Clock::now();
            if (i >= kWarmUpFrames) allocations += testsupport::heapAllocations() - before;
            pilotUs += microseconds(b - a);
            frameUs[i] = microseconds(c - b);
            objects[i] = game.scene.objectCount();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        game.pilot.tally().endSession(game.scene);

        const std::size_t peak = *std::max_element(objects.begin(), objects.end());
        std::vector<double> atPeak;
        for (int i = kWarmUpFrames; i < kSessionFrames; ++i)
            if (static_cast<double>(objects[i]) >= kPeakShare * static_cast<double>(peak)) atPeak.push_back(frameUs[i]);
        int crashes = 0, revives = 0;
        for (const bot::RunSummary& r : game.pilot.tally().finished()) {
            crashes += r.crashes;
            revives += r.revives;
        }
        const double steadyFrames = kSessionFrames - kWarmUpFrames;
        state.counters["game_s_per_wall_s"] = game.scene.time().time / wall;
        state.counters["real_s_per_wall_s"] = game.scene.time().realTime / wall;
        state.counters["frame_p50_us"] = percentile(atPeak, 0.5);
        state.counters["frame_p99_us"] = percentile(atPeak, 0.99);
        state.counters["frame_max_us"] = percentile(atPeak, 1.0);
        state.counters["frames_at_peak"] = static_cast<double>(atPeak.size());
        state.counters["peak_objects"] = static_cast<double>(peak);
        state.counters["heap_allocs_per_frame"] = static_cast<double>(allocations) / steadyFrames;
        state.counters["pilot_us_per_frame"] = pilotUs / kSessionFrames;
        state.counters["peak_rss_kb"] = static_cast<double>(peakResidentKb());
        state.counters["runs"] = static_cast<double>(game.pilot.tally().finished().size());
        state.counters["crashes"] = crashes;
        state.counters["revives"] = revives;
        state.counters["game_seconds"] = game.scene.time().time;
    }
}
BENCHMARK(BM_AutopilotSession)->Iterations(1)->Unit(benchmark::kMillisecond);

// Wall time from starting the binary to the end of its first frame (and its exit, which follows at
// once): what a player waits for the first picture before the game's own loading screen.
void BM_StartToFirstFrame(benchmark::State& state) {
    DataFolder data;
    std::string binary = RAILYARD_BINARY, seconds = std::to_string(kFrame), folder = data.path().string();
    std::string headless = "--headless", offline = "--offline", logLevel = "--log-level", off = "off",
                secondsOption = "--seconds", dataOption = "--data-dir";
    char* argv[] = {binary.data(), headless.data(), offline.data(), logLevel.data(), off.data(), secondsOption.data(),
                    seconds.data(), dataOption.data(), folder.data(), nullptr};
    for (auto _ : state) {
        std::vector<double> ms;
        for (int i = 0; i < kStartRuns; ++i) {
            const Clock::time_point start = Clock::now();
            pid_t child = 0;
            int status = -1;
            if (posix_spawn(&child, binary.c_str(), nullptr, nullptr, argv, environ) == 0) waitpid(child, &status, 0);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the game did not start");
        }
        state.counters["start_p50_ms"] = percentile(ms, 0.5);
        state.counters["start_max_ms"] = percentile(ms, 1.0);
    }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
