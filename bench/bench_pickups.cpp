// The pickups and the travelling zones in a run: the real runner at 16 units per second with the
// culling and show zones riding on it, coin lines and power-ups laid ahead as densely as the
// track lays them, and a pool of obstacles re-laid ahead once the zone has switched them off
// behind. Reports the time per frame (mean, p50, p99 by nearest rank) and the heap allocations per frame in steady
// running, which must be none.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

#include "Percentile.hpp"
#include "SteadyAllocations.hpp"
#include "content/PickupContent.hpp"
#include "content/RigContent.hpp"
#include "content/RunnerContent.hpp"
#include "core/base/Pool.hpp"
#include "core/engine/EngineSystems.hpp"
#include "core/scene/Scene.hpp"
#include "game/Vocabulary.hpp"
#include "run/Playermuving.hpp"
#include "support/HeapCounter.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTrackLength = 200000.0f;
constexpr float kRunStartZ = 10.0f;
constexpr float kSpeed = 16.0f;
// Long enough for every pool to reach the most it ever holds at once (coins laid and removed in
// the same step, pairs in the zones).
constexpr int kWarmUpFrames = 20000;
constexpr int kMeasuredFrames = 60000;
// A coin line of five in each of two lanes every 24 frames (about every 5 units of track at a time
// scale of 0.8), and a power-up with every second line: more than any obstacle set carries.
constexpr int kFramesPerRow = 24;
constexpr int kCoinsPerLine = 5;
constexpr float kCoinSpacing = 1.5f;
constexpr float kLayAhead = 90.0f;
// Twelve obstacles, each a root with two tagged faces, laid again ahead once switched off.
constexpr int kObstacles = 12;
constexpr float kObstacleSpacing = 8.0f;

struct PickupsBench {
    core::Scene scene{11};
    std::array<core::ObjectRef, kObstacles> obstacles;
    long frame = 0;
    std::size_t nextKind = 0;

    PickupsBench() {
        core::installEngineSystems(scene);
        content::registerRunnerStatics();
        content::registerRigStatics();
        content::registerPickupStatics();
        content::registerPickupPrefabs(scene);
        scene.build([&] {
            content::buildRunSupport(scene);
            content::buildRunner(scene);
            content::buildTravellingZones(scene);
            content::buildCameraRig(scene);
            content::buildTestTrack(scene, kTrackLength);
            for (int i = 0; i < kObstacles; ++i)
                obstacles[static_cast<std::size_t>(i)] = &makeObstacle(i);
        });
        scene.time().timeScale = 0.8f;
        for (int i = 0; i < 3; ++i)
            scene.tick(kFrame);
        Playermuving::isplay = true;
        Playermuving::speedmuving = kSpeed;
        Playermuving::instance()->object().setPosition({-2.5f, 0.8f, kRunStartZ});
    }

    core::SceneObject& makeObstacle(int i) {
        core::SceneObject& root = scene.create(
            "obstacle", nullptr, {2.5f, 1.0f, kRunStartZ + kLayAhead + kObstacleSpacing * static_cast<float>(i)});
        core::SceneObject& front = scene.create("front", &root, {0.0f, 0.0f, -1.0f});
        front.setTag(tags::die);
        front.addBox({0.0f, 0.0f, 0.0f}, {2.2f, 2.0f, 0.4f});
        core::SceneObject& side = scene.create("side", &root);
        side.setTag(tags::thanhchan);
        side.addBox({0.0f, 0.0f, 0.0f}, {2.2f, 2.0f, 1.6f});
        return root;
    }

    float runnerZ() const { return Playermuving::instance()->object().position().z; }

    void layRow() {
        const float z = runnerZ() + kLayAhead;
        const core::Quat facing(1.0f, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < kCoinsPerLine; ++i) {
            const float along = z + kCoinSpacing * static_cast<float>(i);
            scene.instantiate(content::pickups::makeitemcoin, {0.0f, 0.5f, along}, facing);
            scene.instantiate(content::pickups::makeitemcoin, {2.5f, 3.6f, along}, facing);
        }
        // The double coins, which no zone removes, are left out: they wait for a clearing.
        if ((frame / kFramesPerRow) % 2 == 0) {
            std::string_view kind = content::pickups::kPowerUps[nextKind++ % content::pickups::kPowerUps.size()];
            if (kind == content::pickups::makeitemx2coin)
                kind = content::pickups::kPowerUps[nextKind++ % content::pickups::kPowerUps.size()];
            scene.instantiate(kind, {0.0f, 0.7f, z + kCoinSpacing * kCoinsPerLine}, facing);
        }
    }

    // Obstacles the zone switched off are laid again ahead, as a pool is.
    void relayObstacles() {
        for (const core::ObjectRef& ref : obstacles) {
            core::SceneObject* o = ref.get();
            if (!o || o->activeSelf()) continue;
            o->setPosition({2.5f, 1.0f, runnerZ() + kLayAhead});
            o->setActive(true);
        }
    }

    void tick() {
        if (frame % kFramesPerRow == 0) layRow();
        relayObstacles();
        scene.tick(kFrame);
        ++frame;
        Playermuving::isplay = true;
        Playermuving::speedmuving = kSpeed;
    }
};

void BM_PickupsFrame(benchmark::State& state) {
    PickupsBench bench;
    for (int i = 0; i < kWarmUpFrames; ++i)
        bench.tick();
    std::vector<double> micros;
    micros.reserve(kMeasuredFrames);
    const std::size_t heapBefore = testsupport::heapAllocations();
    const std::size_t poolBefore = core::Pool::heapAllocations();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench.tick();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    const double frames = static_cast<double>(micros.size());
    const double heap = static_cast<double>(testsupport::heapAllocations() - heapBefore);
    const double pool = static_cast<double>(core::Pool::heapAllocations() - poolBefore);
    state.counters["p50_us"] = bench::percentile(micros, 0.5);
    state.counters["p99_us"] = bench::percentile(micros, 0.99);
    state.counters["heap_allocs_per_frame"] = heap / frames;
    state.counters["pool_heap_allocs_per_frame"] = pool / frames;
    state.counters["objects"] = static_cast<double>(bench.scene.objectCount());
    state.counters["colliders"] = static_cast<double>(bench.scene.physics().colliderCount());
    bench::failOnSteadyAllocations(state, heap, pool);
}
BENCHMARK(BM_PickupsFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
