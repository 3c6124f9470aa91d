// One physics step of a run: the runner's capsule on the ground, moving forward at 16 units/s through
// 600 m of track with about 1,500 solid boxes and 400 pickup triggers in the three lanes. The same
// workload runs in Bullet beside ours; the summary prints both per-step times, their ratio and our
// heap allocations per step.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Pool.hpp"
#include "core/scene/Scene.hpp"
#include "support/HeapCounter.hpp"

namespace {

using core::Vec3;

constexpr float kStep = 0.02f;
constexpr float kSpeed = 16.0f; // the run's top forward speed
constexpr float kTrackLength = 600.0f;
constexpr float kLanes[] = {-2.5f, 0.0f, 2.5f};
constexpr int kSlabs = 60;       // 10 m ground slabs
constexpr int kObstacles = 1440; // with the slabs, 1,500 solid boxes
constexpr int kPickups = 400;
constexpr float kRadius = 0.46f;
constexpr float kHeight = 1.77f;
constexpr float kStartZ = 2.0f;
constexpr float kLapEnd = kTrackLength - 10.0f; // the runner starts over before the track ends

struct BoxSpec {
    Vec3 centre;
    Vec3 size;
    bool trigger;
};

// The track: ground slabs, obstacles of varied length in the side lanes at ground level and over
// the middle lane (bridges the runner passes under), and pickups in every lane.
std::vector<BoxSpec> makeTrack() {
    std::vector<BoxSpec> track;
    for (int i = 0; i < kSlabs; ++i)
        track.push_back({Vec3(0, -0.5f, 10.0f * static_cast<float>(i) + 5), Vec3(8, 1, 10), false});
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    const float spacing = kTrackLength / static_cast<float>(kObstacles);
    for (int i = 0; i < kObstacles; ++i) {
        const int lane = i % 3;
        const float length = 0.4f + 4.0f * next();
        const float height = lane == 1 ? 0.5f : 1.0f + 2.0f * next();
        const float bottom = lane == 1 ? 3.2f : 0.0f;
        track.push_back(
            {Vec3(kLanes[lane], bottom + height / 2, spacing * static_cast<float>(i)), Vec3(2, height, length), false});
    }
    const float gap = kTrackLength / static_cast<float>(kPickups);
    for (int i = 0; i < kPickups; ++i)
        track.push_back({Vec3(kLanes[i % 3], 0.8f, gap * static_cast<float>(i) + 1), Vec3(0.5f), true});
    return track;
}

// What a game behaviour would do with the callbacks: look at them.
struct Tally : core::Behaviour {
    long contacts = 0;
    long pickups = 0;
    void OnContactStay(const core::Contact&) override { ++contacts; }
    void OnTriggerEnter(core::Collider&) override { ++pickups; }
};

void BM_OursStep(benchmark::State& state) {
    core::PhysicsWorld::gravity = core::PhysicsWorld::kDefaultGravity;
    core::Scene scene;
    for (const BoxSpec& b : makeTrack()) {
        core::SceneObject& o = scene.create(b.trigger ? "coin" : "box");
        o.setPosition(b.centre);
        o.addBox(Vec3(0.0f), b.size, b.trigger);
    }
    core::SceneObject& runner = scene.create("runner");
    runner.setPosition(Vec3(0, kHeight / 2, kStartZ));
    runner.addBody();
    runner.addCapsule(Vec3(0.0f), kRadius, kHeight);
    Tally& tally = runner.add<Tally>();
    core::PhysicsWorld& physics = scene.physics();
    const auto startOver = [&] {
        runner.setActive(false); // leaves and rejoins the world, so the jump back is not swept
        runner.setPosition(Vec3(0, kHeight / 2, kStartZ));
        runner.setActive(true);
    };
    for (int i = 0; i < 200; ++i) { // settle on the ground and warm the buffers
        runner.translate(Vec3(0, 0, kSpeed * kStep));
        physics.step(kStep);
    }

    std::size_t heap = 0;
    std::size_t pool = 0;
    for (auto _ : state) {
        if (runner.position().z > kLapEnd) {
            state.PauseTiming();
            startOver();
            state.ResumeTiming();
        }
        const std::size_t heapBefore = testsupport::heapAllocations();
        const std::size_t poolBefore = core::Pool::heapAllocations();
        runner.translate(Vec3(0, 0, kSpeed * kStep)); // the runner's own forward move
        physics.step(kStep);
        heap += testsupport::heapAllocations() - heapBefore;
        pool += core::Pool::heapAllocations() - poolBefore;
    }
    state.counters["heap_allocs_per_step"] =
        benchmark::Counter(static_cast<double>(heap), benchmark::Counter::kAvgIterations);
    state.counters["pool_allocs_per_step"] =
        benchmark::Counter(static_cast<double>(pool), benchmark::Counter::kAvgIterations);
    state.counters["pickups"] = static_cast<double>(tally.pickups);
    state.counters["contact_stays"] = static_cast<double>(tally.contacts);
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}

// The same run in Bullet: static boxes, pickups that report overlaps without a response, and a
// dynamic capsule pushed forward by its velocity.
struct BulletRun {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btCapsuleShape capsule{kRadius, kHeight - 2 * kRadius};
    std::unique_ptr<btRigidBody> runner;

    BulletRun() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false); // Bullet's own advice for a world of static objects
        for (const BoxSpec& b : makeTrack()) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.centre.x, b.centre.y, b.centre.z)));
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o->setCollisionFlags(flags);
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
        }
        btVector3 inertia(0, 0, 0);
        capsule.calculateLocalInertia(1.0f, inertia);
        runner =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &capsule, inertia));
        runner->setAngularFactor(0.0f); // the runner never tips over
        runner->setActivationState(DISABLE_DEACTIVATION);
        startOver();
        world.addRigidBody(runner.get());
    }
    ~BulletRun() {
        world.removeRigidBody(runner.get());
        for (const auto& o : objects)
            world.removeCollisionObject(o.get());
    }

    void startOver() {
        runner->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, kHeight / 2, kStartZ)));
        runner->setLinearVelocity(btVector3(0, 0, kSpeed));
    }
    float z() const { return runner->getWorldTransform().getOrigin().z(); }

    // One step, then a look at every touching pair as the game's callbacks would.
    int step() {
        const btVector3 v = runner->getLinearVelocity();
        runner->setLinearVelocity(btVector3(0, v.y(), kSpeed));
        world.stepSimulation(kStep, 0);
        int touching = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            if (dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) ++touching;
        return touching;
    }
};

void BM_BulletStep(benchmark::State& state) {
    BulletRun run;
    for (int i = 0; i < 200; ++i)
        run.step();
    long touching = 0;
    for (auto _ : state) {
        if (run.z() > kLapEnd) {
            state.PauseTiming();
            run.startOver();
            state.ResumeTiming();
        }
        touching += run.step();
    }
    state.counters["touching_pairs"] =
        benchmark::Counter(static_cast<double>(touching), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_OursStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BulletStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Remembers each benchmark's time per step for the side-by-side summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {} // plain text: the numbers end up in logs
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) nanos_[r.run_name.function_name] = r.GetAdjustedRealTime() * 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
    double nanos(const std::string& name) const {
        const auto it = nanos_.find(name);
        return it == nanos_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> nanos_;
};

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.nanos("BM_OursStep");
    const double bullet = reporter.nanos("BM_BulletStep");
    if (ours > 0.0 && bullet > 0.0)
        std::printf("\nper step: ours %.2f us, Bullet %.2f us; Bullet / ours = %.1fx\n", ours / 1e3, bullet / 1e3,
                    bullet / ours);
    benchmark::Shutdown();
    return 0;
}
