// The whole game, headless, with the autopilot playing it from the menu: run after run through the
// real scene "mainlv" (track, pickups, screens, revive offers, results), as long as a player would
// play a long session. One benchmark, one session on one core, every figure:
//   game_s_per_wall_s      game time simulated per second of wall time (the autopilot included)
//   frame_p50/p99/max_us   the cost of a frame (logic + physics, the autopilot excluded) while the
//                          scene holds at least 90 % of the most objects it held
//   heap_allocs_per_frame  heap allocations per frame of the game in steady running (after the
//                          warm-up), pool_heap_allocs_per_frame its pools' growth;
//                          pilot_heap_allocs_per_frame the autopilot's own (any of the three
//                          fails the benchmark)
//   pilot_us_per_frame     the autopilot's own cost per frame, over the whole session
//   pilot_steady_mean_us   its mean in steady running (after the warm-up)
//   pilot_p99/max_us       its 99th percentile and worst frame in steady running
//   pilot_peak_mean/p99_us its mean and 99th percentile over the frames at the peak object count
//   pilot_run_mean/p99_us  its mean and 99th percentile over the frames of runs in steady running
//                          (the track laid to its full length), where it plans; the frames at the
//                          peak object count are mostly those of the screens after a crash, where
//                          it only presses buttons
//   peak_rss_kb            the process's peak resident memory
// and how much the autopilot played (runs, crashes, revives). A second benchmark plays the first run
// from the menu for twenty seeds (its median survival and time scale); a third times the process
// from its start to the end of its first frame; a fourth times whole ten-minute sessions of the
// game's own binary with the autopilot playing, start to exit, as a player's command line runs them
// (real_time_factor: simulated seconds per wall second of the process; real_time_factor_cpu per
// second of the processor time it used, which the machine's other work stretches less).
// Percentiles are by nearest rank, as in every benchmark (Percentile.hpp): the median of twenty
// survivals is the tenth shortest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Percentile.hpp"
#include "SteadyAllocations.hpp"
#include "bot/Autopilot.hpp"
#include "core/base/Pool.hpp"
#include "core/scene/Scene.hpp"
#include "support/HeadlessScene.hpp"
#include "support/HeapCounter.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFps = testsupport::HeadlessScene::kFps;
// Ten minutes of play; the first minute warms up (pools fill, the track is laid, caches grow).
constexpr int kSessionFrames = 10 * 60 * kFps;
constexpr int kWarmUpFrames = 60 * kFps;
// Frames counted "at the peak object count" hold at least this share of the peak.
constexpr double kPeakShare = 0.9;
constexpr int kStartRuns = 20;
// Whole sessions of the binary: ten minutes of play each, the median of several.
constexpr int kSessionSeconds = 600;
constexpr int kProcessRuns = 5;
constexpr std::uint64_t kSurvivalSeeds = 20;
// A first run still going after an hour of play ends there.
constexpr long kSurvivalMaxFrames = 60L * 60 * kFps;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Keeps the calling thread (and the processes it starts) on the core it runs on while it lives,
// so that what is timed is not moved between cores mid-way; the machine's other work stays on the
// others.
class PinnedToOneCore {
public:
    PinnedToOneCore() {
        pinned_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
        const int core = sched_getcpu();
        if (!pinned_ || core < 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~PinnedToOneCore() {
        if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
    }
    PinnedToOneCore(const PinnedToOneCore&) = delete;
    PinnedToOneCore& operator=(const PinnedToOneCore&) = delete;

private:
    cpu_set_t before_{};
    bool pinned_ = false;
};

// What a run of the game's binary took: the wall time from its start to its exit, and the
// processor time it used (user and system), in milliseconds; negative when it failed.
struct ProcessTime {
    double wallMs = -1.0;
    double cpuMs = -1.0;
};

// Runs the game's binary with these arguments (its output to /dev/null) and waits for it.
ProcessTime timeProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    int status = -1;
    rusage usage{};
    if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ) == 0) wait4(child, &status, 0, &usage);
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&files);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return {wallMs, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

void BM_AutopilotSession(benchmark::State& state) {
    for (auto _ : state) {
        const PinnedToOneCore pinned;
        testsupport::HeadlessScene game;
        bot::Autopilot pilot;
        std::vector<double> frameUs(kSessionFrames), pilotFrameUs(kSessionFrames), pilotSteadyUs, pilotRunUs;
        pilotSteadyUs.reserve(kSessionFrames);
        pilotRunUs.reserve(kSessionFrames);
        std::vector<std::size_t> objects(kSessionFrames);
        double pilotUs = 0.0;
        std::size_t allocations = 0, poolAllocations = 0, pilotAllocations = 0;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kSessionFrames; ++i) {
            const std::size_t before = testsupport::heapAllocations();
            const Clock::time_point a = Clock::now();
            pilot.beforeFrame(game.scene());
            const Clock::time_point b = Clock::now();
            const std::size_t between = testsupport::heapAllocations();
            const std::size_t poolBefore = core::Pool::heapAllocations();
            game.tick();
            const Clock::time_point c = Clock::now();
            if (i >= kWarmUpFrames) {
                pilotAllocations += between - before;
                allocations += testsupport::heapAllocations() - between;
                poolAllocations += core::Pool::heapAllocations() - poolBefore;
            }
            pilotFrameUs[i] = microseconds(b - a);
            pilotUs += pilotFrameUs[i];
            if (i >= kWarmUpFrames) {
                pilotSteadyUs.push_back(pilotFrameUs[i]);
                if (pilot.tally().inRun()) pilotRunUs.push_back(pilotFrameUs[i]);
            }
            frameUs[i] = microseconds(c - b);
            objects[i] = game.scene().objectCount();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        pilot.tally().endSession(game.scene());

        const std::size_t peak = *std::max_element(objects.begin(), objects.end());
        std::vector<double> atPeak, pilotAtPeak;
        for (int i = kWarmUpFrames; i < kSessionFrames; ++i)
            if (static_cast<double>(objects[i]) >= kPeakShare * static_cast<double>(peak)) {
                atPeak.push_back(frameUs[i]);
                pilotAtPeak.push_back(pilotFrameUs[i]);
            }
        int crashes = 0, revives = 0;
        for (const bot::RunSummary& r : pilot.tally().finished()) {
            crashes += r.crashes;
            revives += r.revives;
        }
        const double steadyFrames = kSessionFrames - kWarmUpFrames;
        state.counters["game_s_per_wall_s"] = game.scene().time().time / wall;
        state.counters["real_s_per_wall_s"] = game.scene().time().realTime / wall;
        state.counters["frame_p50_us"] = bench::percentile(atPeak, 0.5);
        state.counters["frame_p99_us"] = bench::percentile(atPeak, 0.99);
        state.counters["frame_max_us"] = bench::percentile(atPeak, 1.0);
        state.counters["frames_at_peak"] = static_cast<double>(atPeak.size());
        state.counters["peak_objects"] = static_cast<double>(peak);
        state.counters["heap_allocs_per_frame"] = static_cast<double>(allocations) / steadyFrames;
        state.counters["pool_heap_allocs_per_frame"] = static_cast<double>(poolAllocations) / steadyFrames;
        state.counters["pilot_heap_allocs_per_frame"] = static_cast<double>(pilotAllocations) / steadyFrames;
        state.counters["pilot_us_per_frame"] = pilotUs / kSessionFrames;
        state.counters["pilot_steady_mean_us"] = mean(pilotSteadyUs);
        state.counters["pilot_peak_mean_us"] = mean(pilotAtPeak);
        state.counters["pilot_peak_p99_us"] = bench::percentile(pilotAtPeak, 0.99);
        state.counters["pilot_p99_us"] = bench::percentile(pilotSteadyUs, 0.99);
        state.counters["pilot_max_us"] = bench::percentile(pilotSteadyUs, 1.0);
        state.counters["pilot_run_mean_us"] = mean(pilotRunUs);
        state.counters["pilot_run_p99_us"] = bench::percentile(pilotRunUs, 0.99);
        state.counters["peak_rss_kb"] = static_cast<double>(peakResidentKb());
        state.counters["runs"] = static_cast<double>(pilot.tally().finished().size());
        state.counters["crashes"] = crashes;
        state.counters["revives"] = revives;
        state.counters["game_seconds"] = game.scene().time().time;
        // Neither the game nor the autopilot allocates in steady running.
        bench::failOnSteadyAllocations(state, static_cast<double>(allocations + pilotAllocations),
                                       static_cast<double>(poolAllocations));
    }
}
BENCHMARK(BM_AutopilotSession)->Iterations(1)->Unit(benchmark::kMillisecond);

// The autopilot's first run from the menu (a first start: the tutorial's slower run), for twenty
// seeds: how long it survives (real seconds from setting off to the crash that ends the run, revives
// included), how far it gets and the time scale it has reached by then.
void BM_AutopilotSurvival(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> seconds, distances, scales, scores;
        for (std::uint64_t seed = 1; seed <= kSurvivalSeeds; ++seed) {
            testsupport::HeadlessScene game(seed);
            bot::Autopilot pilot;
            for (long frame = 0; frame < kSurvivalMaxFrames && pilot.tally().finished().empty(); ++frame) {
                pilot.beforeFrame(game.scene());
                game.tick();
            }
            pilot.tally().endSession(game.scene());
            const bot::RunSummary& run = pilot.tally().finished().front();
            seconds.push_back(run.seconds);
            distances.push_back(run.distance);
            scales.push_back(run.timeScale);
            scores.push_back(run.score);
        }
        state.counters["median_survival_s"] = bench::percentile(seconds, 0.5);
        state.counters["shortest_survival_s"] = bench::percentile(seconds, 0.0);
        state.counters["longest_survival_s"] = bench::percentile(seconds, 1.0);
        state.counters["median_distance"] = bench::percentile(distances, 0.5);
        state.counters["median_time_scale"] = bench::percentile(scales, 0.5);
        state.counters["median_score"] = bench::percentile(scores, 0.5);
    }
}
BENCHMARK(BM_AutopilotSurvival)->Iterations(1)->Unit(benchmark::kMillisecond);

// Wall time from starting the binary to the end of its first frame (and its exit, which follows at
// once): what a player waits for the first picture before the game's own loading screen.
void BM_StartToFirstFrame(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("railyard-start-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::vector<double> ms;
        for (int i = 0; i < kStartRuns; ++i) {
            const ProcessTime t =
                timeProcess({RAILYARD_BINARY, "--headless", "--offline", "--log-level", "off", "--seconds",
                             std::to_string(testsupport::HeadlessScene::kFrame), "--data-dir", data.string()});
            if (t.wallMs < 0.0) {
                state.SkipWithError("the game did not start");
                break;
            }
            ms.push_back(t.wallMs);
        }
        state.counters["start_p50_ms"] = bench::percentile(ms, 0.5);
        state.counters["start_max_ms"] = bench::percentile(ms, 1.0);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Ten minutes of play by the game's own binary, headless, the autopilot playing from a first start
// (a fresh data folder, offline), timed from the start of the process to its exit on one core:
// everything a player's `railyard --headless --bot --seconds 600` does, start-up included.
void BM_WholeGameRealTime(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("railyard-session-" + std::to_string(getpid()));
    for (auto _ : state) {
        const PinnedToOneCore pinned;
        std::vector<double> wall, cpu;
        for (int i = 0; i < kProcessRuns; ++i) {
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
            const ProcessTime t = timeProcess({RAILYARD_BINARY, "--headless", "--offline", "--bot", "--seconds",
                                               std::to_string(kSessionSeconds), "--data-dir", data.string()});
            if (t.wallMs < 0.0) {
                state.SkipWithError("the game's session failed");
                break;
            }
            wall.push_back(t.wallMs);
            cpu.push_back(t.cpuMs);
        }
        const double seconds = kSessionSeconds * 1000.0;
        state.counters["session_wall_p50_ms"] = bench::percentile(wall, 0.5);
        state.counters["real_time_factor"] = seconds / bench::percentile(wall, 0.5);
        // The slowest and the fastest session.
        state.counters["real_time_factor_min"] = seconds / bench::percentile(wall, 1.0);
        state.counters["real_time_factor_max"] = seconds / bench::percentile(wall, 0.0);
        // By the processor time the session used, which the machine's other work stretches less
        // than the wall time (its caches are still shared).
        state.counters["session_cpu_p50_ms"] = bench::percentile(cpu, 0.5);
        state.counters["real_time_factor_cpu"] = seconds / bench::percentile(cpu, 0.5);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_WholeGameRealTime)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
