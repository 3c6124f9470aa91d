// The frame and routine semantics the game's timing rules stand on.

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/Log.hpp"
#include "core/base/Pool.hpp"
#include "core/scene/Scene.hpp"
#include "support/HeapCounter.hpp"

namespace {

using core::Routine;
using core::Scene;
using core::WaitNextFrame;
using core::WaitPhysicsStep;
using core::WaitRealSeconds;
using core::WaitSeconds;

// Pins down when a coroutine routine resumes within a frame, how long its waits last, and what
// ends it. Each scene test starts routines on a behaviour, moves time by hand with scene.tick,
// then compares an event list, a counter or captured log lines with exact expectations. The first
// part of a routine runs inside startRoutine, before any tick, so counters may already be at 1
// when ticking begins. A frame here is shorter than the 0.02 s physics step, so the first tick
// runs no step and the second runs the first one.
constexpr float kFrame = 1.0f / 60.0f;

// A behaviour whose hooks and routines write what happened, tagged with the frame number.
struct Recorder : core::Behaviour {
    // Must be set before the first hook or routine runs, since note() dereferences it unchecked.
    // recorder() sets it; tests that add a subclass themselves set it by hand.
    std::vector<std::string>* events = nullptr;
    void note(const std::string& what) { events->push_back(what + "@" + std::to_string(scene().time().frame)); }
    void FixedUpdate() override { note("fixed"); }
    void Update() override { note("update"); }
    void LateUpdate() override { note("late"); }
};

// GoogleTest builds a new fixture for every test, so the scene's frame count starts afresh and the
// first tick is frame 1. Recorders made through recorder() share one event list, which keeps their
// relative order.
struct RoutineTest : ::testing::Test {
    Scene scene;
    std::vector<std::string> events;
    Recorder& recorder(const char* name = "r") {
        auto& r = scene.create(name).add<Recorder>();
        r.events = &events;
        return r;
    }
};

TEST_F(RoutineTest, FrameRunsPhysicsStepsThenUpdateThenRoutinesThenLateUpdate) {
    Recorder& r = recorder();
    // The lambda captures nothing and takes what it needs as parameters. The closure is a
    // temporary that dies at the end of this statement, while the coroutine frame keeps its
    // parameters; a capture read after the first co_await would dangle.
    r.startRoutine([](Recorder& self) -> Routine {
        co_await WaitPhysicsStep{};
        self.note("routine-after-step");
        // Begun during frame 2's physics step, this wait is not satisfied by the routine phase
        // later in that same frame. It resumes in frame 3, between Update and LateUpdate.
        co_await WaitNextFrame{};
        self.note("routine-after-frame");
    }(r));
    scene.tick(kFrame); // frame 1: 0.0167 s is less than one 0.02 s step
    scene.tick(kFrame); // frame 2: one step
    // The accumulated time is 0.05 s by now; the 0.02 s used in frame 2 leaves 0.03 s, enough for
    // one more step.
    scene.tick(kFrame); // frame 3
    const std::vector<std::string> expected = {"update@1",
                                               "late@1", //
                                               "fixed@2",
                                               "routine-after-step@2",
                                               "update@2",
                                               "late@2", //
                                               "fixed@3",
                                               "update@3",
                                               "routine-after-frame@3",
                                               "late@3"};
    EXPECT_EQ(events, expected);
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
    Recorder& r = recorder();
    bool ran = false;
    r.startRoutine([](bool& flag) -> Routine {
        flag = true;
        co_await WaitNextFrame{};
    }(ran));
    // No tick has happened yet, so only the starting call can have set the flag.
    EXPECT_TRUE(ran);
}

// How many frames a scaled wait lasts, by wait length, frame time and time scale.
struct WaitCase {
    double wait;
    float frameTime;
    float timeScale;
    // Ticks until the routine resumes. 1000 is the loop's limit in the test, so it stands for a
    // wait that did not end.
    int frames;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WaitCase. Without it a failing case is shown as raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << "wait " << c.wait << " s at frame time " << c.frameTime << " and scale " << c.timeScale;
}

class ScaledWaitFrames : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ScaledWaitFrames, EndsOnTheFrameItsTimeIsReached) {
    const WaitCase c = GetParam();
    Scene scene;
    // Set before the routine starts so that the whole wait runs at the case's scale: 0.2 s at
    // scale 0.5 gains 1/120 s a frame and takes 24 frames.
    scene.time().timeScale = c.timeScale;
    auto& holder = scene.create("holder").add<core::Behaviour>();
    bool done = false;
    holder.startRoutine([](double s, bool& flag) -> Routine {
        co_await WaitSeconds{s};
        flag = true;
    }(c.wait, done));
    int frames = 0;
    // The tick that sets the flag is counted too, so a wait ending on the first tick gives 1. The
    // limit keeps the case with zero frame time from looping forever.
    while (!done && frames < 1000) {
        scene.tick(c.frameTime);
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Waits, ScaledWaitFrames,
                         ::testing::Values(WaitCase{0.001, kFrame, 1.0f, 1},  // a tiny wait lasts one frame
                                           WaitCase{0.0, kFrame, 1.0f, 1},    // even a zero wait
                                           WaitCase{0.2, kFrame, 1.0f, 12},   // whole frames end on time
                                           WaitCase{0.2, kFrame, 0.5f, 24},   // scaled by the time scale
                                           WaitCase{0.001, 0.5f, 1.0f, 1},    // long frames: still one
                                           WaitCase{1.0, 0.0f, 1.0f, 1000})); // zero frame time: never

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroAndRealWaitsDoNot) {
    auto& holder = scene.create("holder").add<core::Behaviour>();
    bool scaledDone = false, realDone = false;
    holder.startRoutine([](bool& flag) -> Routine {
        co_await WaitSeconds{0.001};
        flag = true;
    }(scaledDone));
    holder.startRoutine([](bool& flag) -> Routine {
        co_await WaitRealSeconds{0.5};
        flag = true;
    }(realDone));
    scene.time().timeScale = 0.0f;
    // Sixty ticks pass one second of unscaled time, twice what the real wait needs, while scaled
    // time stands still and even 0.001 s is not reached.
    for (int i = 0; i < 60; ++i)
        scene.tick(kFrame);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    scene.time().timeScale = 1.0f;
    // One frame at normal scale adds about 0.0167 s, more than the 0.001 s left, so the frozen
    // wait picks up where it stood.
    scene.tick(kFrame);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, WaitBegunInsideAResumedRoutineOrAFixedUpdateEndsNextFrame) {
    struct Starter : Recorder {
        void FixedUpdate() override {
            // Frame 2 is the first with a physics step. Frame 3 has one too, and this check keeps
            // it from starting another routine.
            if (scene().time().frame != 2) return;
            startRoutine([](Recorder& self) -> Routine {
                co_await WaitSeconds{0.0001};
                self.note("in-step");
            }(*this));
        }
    };
    auto& s = scene.create("s").add<Starter>();
    s.events = &events;
    s.startRoutine([](Recorder& self) -> Routine {
        co_await WaitNextFrame{};
        self.note("first");
        co_await WaitNextFrame{};
        self.note("second");
    }(s));
    scene.tick(kFrame);
    scene.tick(kFrame);
    scene.tick(kFrame);
    // Keeps only what the routines wrote, by dropping the hook entries. A new routine note must
    // not contain "update", "late" or "fixed@", or it would be dropped as well.
    std::vector<std::string> routineEvents;
    for (const auto& e : events)
        if (e.find("update") == std::string::npos && e.find("late") == std::string::npos &&
            e.find("fixed@") == std::string::npos)
            routineEvents.push_back(e);
    EXPECT_EQ(routineEvents, (std::vector<std::string>{"first@1", "second@2", "in-step@3"}));
}

TEST_F(RoutineTest, WaitBegunInsideAPhysicsCallbackEndsNextFrame) {
    // The runner's pickup trigger meets a coin in a physics step; the routine it starts there
    // waits at least until the next frame, however short its wait.
    struct Picker : Recorder {
        void OnTriggerEnter(core::Collider&) override {
            note("enter");
            startRoutine([](Recorder& self) -> Routine {
                co_await WaitSeconds{0.0001};
                self.note("after-enter");
            }(*this));
        }
    };
    auto& runner = scene.create("runner");
    // Without gravity the runner stays at the origin, overlapping the coin from the first step on.
    runner.addBody().useGravity = false;
    runner.addSphere(core::Vec3(0.0f), 0.5f, true);
    auto& p = runner.add<Picker>();
    p.events = &events;
    scene.create("coin").addSphere(core::Vec3(0.0f), 0.5f, true);
    for (int i = 0; i < 4; ++i)
        scene.tick(kFrame);
    // A prefix match, as rfind from position 0 can only match at the start. Steps also run in
    // frames 3 and 4 while the spheres still overlap, so the single "enter" shows that the
    // callback fires on entry and not on every step.
    std::vector<std::string> picked;
    for (const auto& e : events)
        if (e.rfind("enter", 0) == 0 || e.rfind("after", 0) == 0) picked.push_back(e);
    EXPECT_EQ(picked, (std::vector<std::string>{"enter@2", "after-enter@3"}));
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        void (*stop)(Scene&, core::SceneObject&);
    };
    const Case cases[] = {{"deactivated", [](Scene&, core::SceneObject& o) { o.setActive(false); }},
                          {"destroyed", [](Scene& s, core::SceneObject& o) { s.destroy(o); }},
                          {"parent deactivated", [](Scene&, core::SceneObject& o) { o.parent()->setActive(false); }}};
    for (const Case& c : cases) {
        auto& parent = scene.create("parent");
        auto& o = scene.create("o", &parent);
        auto& b = o.add<core::Behaviour>();
        // The routine keeps a reference to this local, so it must have ended before the loop body
        // is left.
        int ticks = 0;
        b.startRoutine([](int& n) -> Routine {
            for (;;) {
                ++n;
                co_await WaitNextFrame{};
            }
        }(ticks));
        scene.tick(kFrame);
        c.stop(scene, o);
        scene.tick(kFrame);
        // Read one tick after the stop, so the test does not demand that the count freeze at the
        // very moment of the call, only that the next two ticks leave it alone.
        const int after = ticks;
        scene.tick(kFrame);
        scene.tick(kFrame);
        EXPECT_EQ(ticks, after) << c.name;
        // Clears the case's objects so that the routine count after the loop covers all three
        // cases.
        scene.destroy(parent);
        scene.tick(kFrame);
    }
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectIsNotStarted) {
    auto& b = scene.create("off").add<core::Behaviour>();
    b.object().setActive(false);
    bool ran = false;
    core::LogCapture log;
    // Calling the lambda only creates the coroutine; its body would first run inside startRoutine.
    // The refusal therefore leaves the flag unset and returns an empty handle.
    const core::RoutineHandle h = b.startRoutine([](bool& flag) -> Routine {
        flag = true;
        co_await WaitNextFrame{};
    }(ran));
    EXPECT_FALSE(h);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.contains("routine not started: \"off\" is inactive"));
}

TEST_F(RoutineTest, RoutineStartedForAnotherObjectBelongsToItAndOutlivesTheCaller) {
    // The coin starts the runner's routine and destroys itself: the routine runs on the runner.
    auto& runner = scene.create("runner").add<core::Behaviour>();
    auto& coin = scene.create("coin");
    int steps = 0;
    runner.startRoutine([](int& n) -> Routine {
        for (int i = 0; i < 5; ++i) {
            ++n;
            co_await WaitSeconds{0.05};
        }
    }(steps));
    scene.destroy(coin);
    // The first step runs at the start and the other four follow waits of about three frames each,
    // so some 12 frames suffice. The remaining ticks show that the loop ends at 5.
    for (int i = 0; i < 30; ++i)
        scene.tick(kFrame);
    EXPECT_EQ(steps, 5);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesAfterItEnds) {
    auto& b = scene.create("b").add<core::Behaviour>();
    std::vector<int> order;
    const core::RoutineHandle inner = b.startRoutine([](std::vector<int>& o) -> Routine {
        co_await WaitSeconds{0.05};
        o.push_back(1);
    }(order));
    b.startRoutine([](std::vector<int>& o, core::RoutineHandle h) -> Routine {
        // The handle is a by-value parameter, so the coroutine frame owns its copy and does not
        // depend on the test's local.
        co_await core::WaitRoutine{h};
        o.push_back(2);
    }(order, inner));
    for (int i = 0; i < 10; ++i)
        scene.tick(kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, StoppingARoutineFromInsideItselfIsSafe) {
    auto& b = scene.create("b").add<core::Behaviour>();
    int after = 0;
    b.startRoutine([](core::Behaviour& self, int& n) -> Routine {
        co_await WaitNextFrame{};
        self.object().setActive(false); // ends this very routine
        // Still runs: ending a routine from within takes effect at its next suspension, not in the
        // middle of its code. The increment after the following co_await is never reached, hence
        // the expected 1.
        ++n;
        co_await WaitNextFrame{};
        ++n;
    }(b, after));
    for (int i = 0; i < 4; ++i)
        scene.tick(kFrame);
    EXPECT_EQ(after, 1);
}

// A routine owner whose class the log names.
struct SignalBox : core::Behaviour {};

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedOnceWithItsOwnerAndEndedWhileTheOthersGoOn) {
    core::LogCapture log;
    auto& box = scene.create("signal box").add<SignalBox>();
    int steady = 0, starter = 0;
    box.startRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await WaitNextFrame{};
        }
    }(steady));
    const core::RoutineHandle jams = box.startRoutine([]() -> Routine {
        co_await WaitNextFrame{};
        throw std::runtime_error("points jammed");
    }());
    // One that throws in its first step, inside the starting call made from another routine.
    box.startRoutine([](SignalBox& self, int& n) -> Routine {
        self.startRoutine([]() -> Routine {
            throw std::logic_error("lever stuck");
            // Never reached, but its presence makes the lambda a coroutine. Without it the lambda
            // would be a plain function that throws while the argument is evaluated, before
            // startRoutine is entered.
            co_return;
        }());
        ++n;
        co_await WaitNextFrame{};
        ++n;
    }(box, starter));
    EXPECT_EQ(starter, 1) << "the starting routine goes on past the failure";
    for (int i = 0; i < 5; ++i)
        scene.tick(kFrame);

    EXPECT_EQ(log.count("threw and was ended"), 2u) << "each failure once";
    EXPECT_TRUE(log.contains("SignalBox on \"signal box\" threw and was ended: points jammed"));
    EXPECT_TRUE(log.contains("SignalBox on \"signal box\" threw and was ended: lever stuck"));
    EXPECT_FALSE(box.isRunning(jams));
    // One run inside the starting call plus one for each of the five ticks.
    EXPECT_EQ(steady, 6) << "the others resumed every frame";
    EXPECT_EQ(starter, 2);
    // Only the endless routine is left: two were ended by their exceptions and the starting one
    // ran to its end.
    EXPECT_EQ(scene.routines().count(), 1u);

    // The scheduler's bookkeeping is whole: new routines run and end, and the owner's end ends all.
    int later = 0;
    box.startRoutine([](int& n) -> Routine {
        co_await WaitSeconds{0.05};
        ++n;
    }(later));
    for (int i = 0; i < 5; ++i)
        scene.tick(kFrame);
    EXPECT_EQ(later, 1);
    box.object().setActive(false);
    scene.tick(kFrame);
    EXPECT_EQ(scene.routines().count(), 0u);
    // Ending a routine by deactivating its owner adds no failure line.
    EXPECT_EQ(log.count("threw and was ended"), 2u);
}

TEST(TimeScale, SteppingByFiveHundredthsInSinglePrecisionTakesSevenStepsToPassEleven) {
    // The run's difficulty steps 0.8 -> 1.15 by 0.05 while the scale is at most 1.1.
    float scale = 0.8f;
    int steps = 0;
    while (scale <= 1.1f) {
        // Repeated float addition is the point here. Six additions bring the scale to about 1.1,
        // and the seventh happens only because the rounded sum does not exceed 1.1f; rounding
        // upwards would stop the loop at six steps, near 1.10.
        scale += 0.05f;
        ++steps;
    }
    EXPECT_EQ(steps, 7);
    EXPECT_NEAR(scale, 1.15f, 1e-5f);
}

TEST_F(RoutineTest, PhysicsStepsFollowScaledTimeAndStopAtZero) {
    struct Counter : core::Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& c = scene.create("c").add<Counter>();
    for (int i = 0; i < 60; ++i)
        scene.tick(kFrame);
    EXPECT_EQ(c.steps, 50); // one second of 0.02 s steps
    scene.time().timeScale = 0.0f;
    for (int i = 0; i < 60; ++i)
        scene.tick(kFrame);
    EXPECT_EQ(c.steps, 50);
    scene.time().timeScale = 1.0f;
    // A third of a second would hold 16 whole steps of 0.02 s, so it is the limit of 8 that
    // decides: 50 + 8 = 58.
    scene.tick(5.0f); // clamped to 1/3 s, at most 8 steps
    EXPECT_EQ(c.steps, 58);
}

// Two kinds of routine with frames of one size, and a size no other routine has, so the pool's
// free blocks of it are only what the reserve left there.
Routine holdsALargeFrame(int& ended) {
    std::array<char, 700> scratch{};
    // Written before the wait and read after it, so the array has to outlive the suspension and
    // belongs in the coroutine frame, which makes that frame large. The value also adds 1 to the
    // counter for each routine that ends.
    scratch[0] = 1;
    co_await WaitNextFrame{};
    ended += scratch[0];
}
Routine holdsALargeFrameToo(int& ended) {
    std::array<char, 700> scratch{};
    scratch[0] = 1;
    co_await WaitNextFrame{};
    ended += scratch[0];
}

TEST_F(RoutineTest, RoutinesReservedAtLoadRunSideBySideWithoutAllocating) {
    auto& owner = recorder();
    constexpr int kEach = 40;
    int ended = 0;
    {
        // The reserve lives only in this block. What it set aside has to remain available after it
        // is gone, because the routines start later.
        core::RoutineReserve reserve(scene.routines());
        reserve.add(kEach, [&ended] { return holdsALargeFrame(ended); });
        // These frames have the same size as the first kind's, so 80 blocks are needed at once.
        // Had this call merely reused the 40 from the first, half of the starts below would
        // allocate.
        reserve.add(kEach, [&ended] { return holdsALargeFrameToo(ended); });
    }
    EXPECT_EQ(scene.routines().count(), 0u) << "nothing of a reserved routine runs";
    EXPECT_EQ(ended, 0);

    // Both counters are running totals, so they are read after the reserve and compared as
    // differences.
    const std::size_t pool = core::Pool::heapAllocations();
    const std::size_t heap = testsupport::heapAllocations();
    for (int i = 0; i < kEach; ++i) {
        owner.startRoutine(holdsALargeFrame(ended));
        owner.startRoutine(holdsALargeFrameToo(ended));
    }
    // Both kinds at once: what the reserve held of each adds up.
    EXPECT_EQ(core::Pool::heapAllocations() - pool, 0u);
    // Checked before the tick, because the Recorder's hooks build strings and grow the event list,
    // which may allocate.
    EXPECT_EQ(testsupport::heapAllocations() - heap, 0u);
    EXPECT_EQ(scene.routines().count(), 2u * kEach);
    scene.tick(kFrame);
    EXPECT_EQ(ended, 2 * kEach);
}

} // namespace
