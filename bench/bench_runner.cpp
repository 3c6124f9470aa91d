// The runner, its input, the camera rig and the police chaser, one frame at a time, with a swipe
// every half second (lane changes both ways, jumps, rolls). Reports the time per frame and the
// heap allocations per frame in steady running, which must be none.

#include <benchmark/benchmark.h>

#include <cmath>

#include "SteadyAllocations.hpp"
#include "content/RigContent.hpp"
#include "content/RunnerContent.hpp"
#include "core/base/Pool.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "run/Playermuving.hpp"
#include "support/HeapCounter.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Long enough for the warm-up and the measured frames at 16 units per second (0.21 per frame).
constexpr float kTrackLength = 100000.0f;
constexpr float kRunStartZ = 10.0f;
constexpr int kFramesPerSwipe = 30;
constexpr int kWarmUpFrames = 1200;
constexpr int kMeasuredFrames = 200000;
constexpr float kAirborneY = 1.2f;

struct RunnerBench {
    core::Scene scene{7};
    long frame = 0;
    // Frames spent changing lanes and in the air: the swipes do move the runner.
    long changing = 0;
    long airborne = 0;

    RunnerBench() {
        core::installEngineSystems(scene);
        content::registerRunnerStatics();
        content::registerRigStatics();
        scene.build([&] {
            content::buildRunSupport(scene);
            content::buildRunner(scene);
            content::buildCameraRig(scene);
            content::buildChaser(scene);
            content::buildTestTrack(scene, kTrackLength);
        });
        scene.time().timeScale = 0.8f;
        for (int i = 0; i < 3; ++i)
            scene.tick(kFrame);
        Playermuving::isplay = true;
        Playermuving::speedmuving = 16.0f;
        Playermuving::instance()->object().setPosition({0.0f, 0.8f, kRunStartZ});
    }

    // One frame, with the finger doing a cycle of swipes: right, up, left, down, left, right.
    void tick() {
        static constexpr core::Vec2 kMoves[] = {{300, 0}, {0, 400}, {-300, 0}, {0, -400}, {-300, 0}, {300, 0}};
        const core::Vec2 from{540.0f, 800.0f};
        const long step = frame % kFramesPerSwipe;
        const core::Vec2 move = kMoves[(frame / kFramesPerSwipe) % 6];
        if (step == 0) scene.input().setPointer(from, true);
        if (step == 1) scene.input().setPointer(from + move, true);
        if (step == 2) scene.input().setPointer(from + move, false);
        scene.tick(kFrame);
        ++frame;
        const Playermuving& runner = *Playermuving::instance();
        if (std::fabs(runner.rb->velocity.x) > Playermuving::kSettledLateralSpeed) ++changing;
        if (runner.object().position().y > kAirborneY) ++airborne;
        // Keep the run going whatever happened (a stumble into a side wall may have been a catch).
        Playermuving::isplay = true;
        Playermuving::speedmuving = 16.0f;
    }
};

void BM_RunnerFrame(benchmark::State& state) {
    RunnerBench bench;
    for (int i = 0; i < kWarmUpFrames; ++i)
        bench.tick();
    const long changingBefore = bench.changing;
    const long airborneBefore = bench.airborne;
    const std::size_t heapBefore = testsupport::heapAllocations();
    const std::size_t poolBefore = core::Pool::heapAllocations();
    long frames = 0;
    for (auto _ : state) {
        bench.tick();
        ++frames;
    }
    const double heap = static_cast<double>(testsupport::heapAllocations() - heapBefore);
    const double pool = static_cast<double>(core::Pool::heapAllocations() - poolBefore);
    state.counters["heap_allocs_per_frame"] = frames ? heap / static_cast<double>(frames) : 0.0;
    state.counters["pool_heap_allocs_per_frame"] = frames ? pool / static_cast<double>(frames) : 0.0;
    state.counters["changing_lanes"] =
        static_cast<double>(bench.changing - changingBefore) / static_cast<double>(frames);
    state.counters["airborne"] = static_cast<double>(bench.airborne - airborneBefore) / static_cast<double>(frames);
    state.counters["objects"] = static_cast<double>(bench.scene.objectCount());
    bench::failOnSteadyAllocations(state, heap, pool);
}
BENCHMARK(BM_RunnerFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
