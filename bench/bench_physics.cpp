// One physics step of a run: the runner's capsule moving forward at 16 units/s along 600 m of track
// with about 1,500 solid boxes and 400 pickup triggers in the three lanes, and what touches it
// looked at as the game's callbacks look: the solid pairs it touches (within 1 cm) and the pickups
// it enters.
//   BM_OursPlacedStep, BM_BulletPlacedStep   the same workload in both engines: a kinematic
//       capsule set each step at the place its forward move takes it (placed, not swept), the
//       world's contact pass, and those queries (in Bullet by reading its contact manifolds)
//   BM_OursRunnerStep   ours as the game's runner is: a dynamic body with gravity on the ground,
//       moved by translating it, so each step sweeps the move in sub-steps of at most 0.2 m and
//       pushes the body out of the ground. It has no Bullet counterpart: a dynamic body in Bullet
//       is solved by impulses and its moves are not swept, which is other work than ours
// The summary prints the per-step times and Bullet / ours for the placed step; each side reports
// the solid pairs it touched per step and the pickups it entered per lap (the same workload finds
// the same), and ours its heap allocations per step.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

constexpr float kContactSkin = 0.01f; // a solid pair this close touches, as our contacts count it
constexpr float kStepMove = kSpeed * kStep;
constexpr double kStepsPerLap = (kLapEnd - kStartZ) / kStepMove;

// What a game behaviour would do with the callbacks: count them.
struct Tally : core::Behaviour {
    long touching = 0;
    long pickups = 0;
    void OnContactBegin(const core::Contact&) override { ++touching; }
    void OnContactStay(const core::Contact&) override { ++touching; }
    void OnTriggerEnter(core::Collider&) override { ++pickups; }
};

void reportFinds(benchmark::State& state, long steps, long touching, long pickups) {
    state.counters["touching_per_step"] = static_cast<double>(touching) / static_cast<double>(steps);
    state.counters["pickups_per_lap"] = static_cast<double>(pickups) * kStepsPerLap / static_cast<double>(steps);
}

// The track in our world, with the runner's capsule on a body of its own.
struct OursRun {
    core::Scene scene;
    core::SceneObject& runner;
    Tally& tally;
    core::PhysicsBody& body;

    OursRun() : runner(scene.create("runner")), tally(runner.add<Tally>()), body(runner.addBody()) {
        core::PhysicsWorld::gravity = core::PhysicsWorld::kDefaultGravity;
        for (const BoxSpec& b : makeTrack()) {
            core::SceneObject& o = scene.create(b.trigger ? "coin" : "box");
            o.setPosition(b.centre);
            o.addBox(Vec3(0.0f), b.size, b.trigger);
        }
        runner.setPosition(Vec3(0, kHeight / 2, kStartZ));
        runner.addCapsule(Vec3(0.0f), kRadius, kHeight);
    }
    core::PhysicsWorld& physics() { return scene.physics(); }
};

// Steps `run` through `state` (each step's own move and the world's step timed), the runner set
// back at the start of the track as a lap ends; the heap allocations of the steps.
template <typename Step, typename StartOver>
void stepOurs(benchmark::State& state, OursRun& run, Step step, StartOver startOver) {
    for (int i = 0; i < 200; ++i) // settle and warm the buffers
        step();
    const long touchingBefore = run.tally.touching, pickupsBefore = run.tally.pickups;
    std::size_t heap = 0;
    std::size_t pool = 0;
    long steps = 0;
    for (auto _ : state) {
        if (run.runner.position().z > kLapEnd) {
            state.PauseTiming();
            startOver();
            state.ResumeTiming();
        }
        const std::size_t heapBefore = testsupport::heapAllocations();
        const std::size_t poolBefore = core::Pool::heapAllocations();
        step();
        heap += testsupport::heapAllocations() - heapBefore;
        pool += core::Pool::heapAllocations() - poolBefore;
        ++steps;
    }
    state.counters["heap_allocs_per_step"] =
        benchmark::Counter(static_cast<double>(heap), benchmark::Counter::kAvgIterations);
    state.counters["pool_allocs_per_step"] =
        benchmark::Counter(static_cast<double>(pool), benchmark::Counter::kAvgIterations);
    state.counters["colliders"] = static_cast<double>(run.physics().colliderCount());
    reportFinds(state, steps, run.tally.touching - touchingBefore, run.tally.pickups - pickupsBefore);
}

void BM_OursPlacedStep(benchmark::State& state) {
    OursRun run;
    run.body.kinematic = true;
    run.body.useGravity = false;
    const auto place = [&run](float z) { run.physics().teleport(run.runner, Vec3(0, kHeight / 2, z)); };
    stepOurs(
        state, run,
        [&] {
            place(run.runner.position().z + kStepMove);
            run.physics().step(kStep);
        },
        [&] { place(kStartZ); });
}

void BM_OursRunnerStep(benchmark::State& state) {
    OursRun run;
    stepOurs(
        state, run,
        [&] {
            // the runner's own forward move; as the game's runner does, it keeps no speed along the
            // track that a seam between ground boxes pushed into it
            run.runner.translate(Vec3(0, 0, kStepMove));
            run.body.velocity.z = 0.0f;
            run.physics().step(kStep);
        },
        [&] {
            run.runner.setActive(false); // leaves and rejoins the world, so the jump back is not swept
            run.runner.setPosition(Vec3(0, kHeight / 2, kStartZ));
            run.runner.setActive(true);
        });
}

// The placed step in Bullet's collision world: static boxes that never move (asleep, so only the
// runner's bounds are updated), pickups that report overlaps without a response, and a kinematic
// capsule set at its place; after the contact pass, the manifolds touching the runner are read as
// our callbacks would report them.
struct BulletPlaced {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btCapsuleShape capsule{kRadius, kHeight - 2 * kRadius};
    btCollisionObject runner;
    // the pickups the runner is inside of, this step and the last
    std::vector<const btCollisionObject*> inside, wasInside;
    long touching = 0;
    long pickups = 0;

    BulletPlaced() {
        world.setForceUpdateAllAabbs(false);
        for (const BoxSpec& b : makeTrack()) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.centre.x, b.centre.y, b.centre.z)));
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o->setCollisionFlags(flags);
            o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
        }
        runner.setCollisionShape(&capsule);
        runner.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        runner.setActivationState(DISABLE_DEACTIVATION);
        place(kStartZ);
        world.addCollisionObject(&runner, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
        inside.reserve(objects.size());
        wasInside.reserve(objects.size());
    }
    ~BulletPlaced() {
        world.removeCollisionObject(&runner);
        for (const auto& o : objects)
            world.removeCollisionObject(o.get());
    }

    void place(float z) {
        runner.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, kHeight / 2, z)));
    }
    float z() const { return runner.getWorldTransform().getOrigin().z(); }

    void step() {
        place(z() + kStepMove);
        world.performDiscreteCollisionDetection();
        std::swap(inside, wasInside);
        inside.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* other = m->getBody0() == &runner ? m->getBody1() : m->getBody0();
            if (other == &runner || (m->getBody0() != &runner && m->getBody1() != &runner)) continue;
            const bool trigger = other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
            // a pickup is entered once it overlaps; a solid touches within the skin
            const float reach = trigger ? 0.0f : kContactSkin;
            bool touches = false;
            for (int k = 0; k < m->getNumContacts() && !touches; ++k)
                touches = m->getContactPoint(k).getDistance() <= reach;
            if (!touches) continue;
            if (!trigger) {
                ++touching;
                continue;
            }
            inside.push_back(other);
            if (std::find(wasInside.begin(), wasInside.end(), other) == wasInside.end()) ++pickups;
        }
    }
};

void BM_BulletPlacedStep(benchmark::State& state) {
    BulletPlaced run;
    for (int i = 0; i < 200; ++i)
        run.step();
    const long touchingBefore = run.touching, pickupsBefore = run.pickups;
    long steps = 0;
    for (auto _ : state) {
        if (run.z() > kLapEnd) {
            state.PauseTiming();
            run.place(kStartZ);
            state.ResumeTiming();
        }
        run.step();
        ++steps;
    }
    reportFinds(state, steps, run.touching - touchingBefore, run.pickups - pickupsBefore);
}

} // namespace

BENCHMARK(BM_OursPlacedStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BulletPlacedStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_OursRunnerStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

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
    const double ours = reporter.nanos("BM_OursPlacedStep");
    const double bullet = reporter.nanos("BM_BulletPlacedStep");
    const double runner = reporter.nanos("BM_OursRunnerStep");
    if (ours > 0.0 && bullet > 0.0)
        std::printf("\nthe placed step: ours %.2f us, Bullet %.2f us; Bullet / ours = %.1fx\n", ours / 1e3,
                    bullet / 1e3, bullet / ours);
    if (runner > 0.0) std::printf("the game's runner step (ours alone): %.2f us\n", runner / 1e3);
    benchmark::Shutdown();
    return 0;
}
