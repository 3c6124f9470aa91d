// The track at full load: ten minutes of game time in the whole game as the headless front end
// sets it up, the run started from the menu through the pointer and the runner kept running (its
// solid collider switched off after every frame, so it meets no obstacle and the assembler lays,
// places, clears and culls for the whole ten minutes; its fall stopped at the floor, as the ground
// would, so it runs along the track and takes what its pickup trigger meets). A frame is the whole
// of it, from the start of one to the start of the next: the scene's tick (logic + physics) and
// what the benchmark does for the runner. One benchmark, one run, every figure (percentiles by
// nearest rank, Percentile.hpp):
//   frame_p50/p99/max_us   the cost of a frame while the scene holds at least 90 % of the most
//                          objects it held
//   steady_p50/p99/max_us  the same over every frame after the first minute
//   heap_allocs_per_frame  heap allocations per frame after the first minute (pools included)
//   game_s_per_wall_s      game time simulated per second of wall time, over the ten minutes'
//                          whole frames
//   peak_objects           the most objects the scene held

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Percentile.hpp"
#include "SteadyAllocations.hpp"
#include "core/base/Pool.hpp"
#include "core/scene/Scene.hpp"
#include "run/Playermuving.hpp"
#include "support/HeadlessScene.hpp"
#include "support/HeapCounter.hpp"
#include "support/RunFromMenu.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRunSeconds = 600.0;   // of game time
constexpr double kWarmUpSeconds = 60.0; // pools fill, the first sets are laid
constexpr double kPeakShare = 0.9;
constexpr float kFrame = testsupport::HeadlessScene::kFrame;
constexpr float kSlowestTimeScale = 0.6f;

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

void BM_TrackTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        testsupport::HeadlessScene game;
        core::Scene& scene = game.scene();
        if (!testsupport::startRunFromMenu(scene, kFrame)) {
            state.SkipWithError("the run did not start");
            return;
        }
        testsupport::keepRunnerRunning();
        const double start = scene.time().time;
        // Room for every frame of the run at the slowest time scale, so the figures allocate nothing.
        const auto mostFrames = static_cast<std::size_t>(kRunSeconds / (kFrame * kSlowestTimeScale)) + 1;
        std::vector<double> frameUs;
        std::vector<std::size_t> objects;
        frameUs.reserve(mostFrames);
        objects.reserve(mostFrames);
        std::size_t heapAtWarm = 0, poolAtWarm = 0;
        long warmFrames = 0;
        const auto begun = Clock::now();
        auto frameBegun = begun;
        while (scene.time().time - start < kRunSeconds && Playermuving::isplay) {
            scene.tick(kFrame);
            testsupport::keepRunnerRunning();
            testsupport::holdRunnerOnTheFloor();
            const bool warm = scene.time().time - start >= kWarmUpSeconds;
            if (warm && warmFrames++ == 0) {
                heapAtWarm = testsupport::heapAllocations();
                poolAtWarm = core::Pool::heapAllocations();
            }
            const std::size_t objectCount = scene.objectCount();
            // the frame ends as the next one begins, so what it kept for the figures counts too
            const auto frameEnded = Clock::now();
            if (warm) {
                frameUs.push_back(std::chrono::duration<double, std::micro>(frameEnded - frameBegun).count());
                objects.push_back(objectCount);
            }
            frameBegun = frameEnded;
        }
        const double wallSeconds = std::chrono::duration<double>(Clock::now() - begun).count();
        if (!Playermuving::isplay) {
            state.SkipWithError("the run was stopped");
            return;
        }
        const double heap = static_cast<double>(testsupport::heapAllocations() - heapAtWarm);
        const double pool = static_cast<double>(core::Pool::heapAllocations() - poolAtWarm);
        const std::size_t peak = objects.empty() ? 0 : *std::max_element(objects.begin(), objects.end());
        std::vector<double> atPeak;
        for (std::size_t i = 0; i < frameUs.size(); ++i)
            if (static_cast<double>(objects[i]) >= kPeakShare * static_cast<double>(peak)) atPeak.push_back(frameUs[i]);
        state.counters["frame_p50_us"] = bench::percentile(atPeak, 0.5);
        state.counters["frame_p99_us"] = bench::percentile(atPeak, 0.99);
        state.counters["frame_max_us"] = maximum(atPeak);
        state.counters["frames_at_peak"] = static_cast<double>(atPeak.size());
        state.counters["steady_p50_us"] = bench::percentile(frameUs, 0.5);
        state.counters["steady_p99_us"] = bench::percentile(frameUs, 0.99);
        state.counters["steady_max_us"] = maximum(frameUs);
        state.counters["steady_frames"] = static_cast<double>(frameUs.size());
        state.counters["heap_allocs_per_frame"] = warmFrames ? heap / static_cast<double>(warmFrames) : 0.0;
        state.counters["pool_heap_allocs_per_frame"] = warmFrames ? pool / static_cast<double>(warmFrames) : 0.0;
        state.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? (scene.time().time - start) / wallSeconds : 0.0;
        state.counters["peak_objects"] = static_cast<double>(peak);
        state.counters["runner_z"] = Playermuving::instance()->object().position().z;
        bench::failOnSteadyAllocations(state, heap, pool);
    }
}
BENCHMARK(BM_TrackTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
